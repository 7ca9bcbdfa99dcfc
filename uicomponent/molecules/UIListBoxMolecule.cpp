/*
 * Shows the values of an option feature in an open list box and turns a new selection into a value
 * change. The constructor reads the definition to size the molecule, createControl later makes and
 * fills the list from the same definition, and a selection message ends in applyValue or, for a
 * disabled entry, back at the current value.
 */
#include "uicomponent/molecules/UIListBoxMolecule.h"

#include "uicomponent/datalayer/UIControlData.h"
#include "uicomponent/controls/UIListBoxControl.h"
#include "platform/controls/WinListBox.h"

namespace {
constexpr int kListBoxDefaultHeight = 75;
constexpr int kListBoxLabelRoom = 9;
}  // namespace

UIListBoxMolecule::UIListBoxMolecule(const _UIMoleculeInitStruct& init)
    : UIComboListBaseMolecule(init), m_listBox(nullptr) {
    readDefinition();
}

UIListBoxMolecule::~UIListBoxMolecule() { delete m_listBox; }

UIMolecule* UIListBoxMolecule::Create(const _UIMoleculeInitStruct& init, int) { return new UIListBoxMolecule(init); }

void UIListBoxMolecule::readDefinition() {
    readControls(kListKind);
    // The taller of list and picture decides: the default 75 with a label gives 84, so a picture
    // of 100 makes the molecule 100 high.
    int height = m_mainDefinition != nullptr ? m_mainDefinition->getKindWord3() : kListBoxDefaultHeight;
    if (hasLabel()) height += kListBoxLabelRoom;
    setSize(0, height > m_pictureHeight ? height : m_pictureHeight);
}

int UIListBoxMolecule::getSelectionCode() { return LBN_SELCHANGE; }

bool UIListBoxMolecule::addsMissingValues() const {
    return m_mainDefinition != nullptr && m_mainDefinition->getKindByte8() != 0;
}

void UIListBoxMolecule::createControl(HWND dialog, HFONT font, int id) {
    const int height = m_mainDefinition != nullptr ? m_mainDefinition->getKindWord3() : kListBoxDefaultHeight;
    m_listBox = new UIListBoxControl(dialog, id, *m_services, font, POINT{m_x, m_y + (hasLabel() ? 9 : 0)},
                                     SIZE{m_width, height}, true, 0, true);
    m_list = m_listBox;
    fillList();
}

void UIListBoxMolecule::handleSelectionNotification(const _UIWindowsMessage& message) {
    if (HIWORD(message.wParam) != LBN_SELCHANGE) return;
    const int index = m_listBox->getCurSel(true);
    if (index >= 0 && !m_listBox->isItemEnabled(index)) {
        updatePictures(selectCurrentValue());
        return;
    }
    // No selection, or an entry without data, applies kUnspecified.
    const UIComboListItem* entry = index >= 0 ? m_listBox->getItemData(index) : nullptr;
    applyValue(message.hwnd, entry != nullptr ? entry->value : kUnspecified, true);
}
