/*
 * Feeds a drop-down list from an option feature and turns the combo box's notifications into
 * feature values. Reading the definition settles the height and whether the action button is
 * wanted; createControl then builds the combo and hands it to the base class as its list. After
 * that, filling, selecting and applying values run through the base, while
 * handleSelectionNotification decides which entry a change ends on. Two flags carried between
 * notifications tell a choice from the open list apart from a keyboard step.
 */
#include "uicomponent/molecules/UIComboBoxMolecule.h"

#include "uicomponent/controls/UIComboBoxControl.h"
#include "uicomponent/datalayer/UIControlData.h"
#include "platform/controls/WinListBox.h"

namespace {
constexpr int kComboHeight = 12;
constexpr int kComboHeightWithLabel = 21;
constexpr int kComboDropHeight = 144;
constexpr int kComboBitmapButtonRoom = 15;
}  // namespace

UIComboBoxMolecule::UIComboBoxMolecule(const _UIMoleculeInitStruct& init)
    : UIComboListBaseMolecule(init), m_combo(nullptr), m_chosenPending(false), m_chosenFromList(false) {
    readComboDefinition();
}

UIComboBoxMolecule::~UIComboBoxMolecule() { delete m_combo; }

UIMolecule* UIComboBoxMolecule::Create(const _UIMoleculeInitStruct& init, int) { return new UIComboBoxMolecule(init); }

void UIComboBoxMolecule::readDefinition() { readComboDefinition(); }

void UIComboBoxMolecule::readComboDefinition() {
    readControls(kComboKind);
    // The button survives only if the feature is available and some offered option carries an
    // action; otherwise createControl gives its room back to the combo.
    if (m_bitmapButtonWanted) {
        bool anyAction = false;
        if (getAvailability() != 0) {
            std::vector<UIListItem> items = makeItems();
            if (m_state) {
                UIOptionFeatureState::buildItems(items, m_feature, *m_featureServices, m_state->getCapability(),
                                                 UIOptionFeatureState::kComboOrList, addsMissingValues(),
                                                 m_stringGenerator);
            }
            for (const UIListItem& item : items) {
                const UIOptionData* option = findOptionOf(item.value);
                if ((item.supported || !hasFeature()) && option != nullptr && option->getActionKind() != 0) {
                    anyAction = true;
                }
            }
        }
        m_bitmapButtonWanted = anyAction;
    }
    const int height = hasLabel() ? kComboHeightWithLabel : kComboHeight;
    setSize(0, height > m_pictureHeight ? height : m_pictureHeight);
}

int UIComboBoxMolecule::getSelectionCode() { return CBN_SELCHANGE; }

bool UIComboBoxMolecule::honoursHiddenState() {
    return m_mainDefinition != nullptr && m_mainDefinition->getKindByte16() != 0;
}

bool UIComboBoxMolecule::hideWhenSingleValue() {
    return m_mainDefinition != nullptr && m_mainDefinition->getKindByte9() != 0 && hasFeature() &&
           offersFewerThanTwoValues();
}

// A result of 1 makes fillList sort the entries by text; 0 keeps the definition's order.
int UIComboBoxMolecule::getSortMode() { return m_mainDefinition != nullptr ? m_mainDefinition->getKindWord3() : 0; }

bool UIComboBoxMolecule::addsMissingValues() const {
    return m_mainDefinition != nullptr && m_mainDefinition->getKindByte8() != 0;
}

void UIComboBoxMolecule::createControl(HWND dialog, HFONT font, int id) {
    const int width = m_width - (m_bitmapButtonWanted ? kComboBitmapButtonRoom : 0);
    // The 9 matches the drop the base class uses for the button's row, so both must change
    // together. The height of 144 exceeds the 12 or 21 reserved above because a Win32 combo box's
    // height includes its opened list.
    m_combo = new UIComboBoxControl(dialog, id, *m_services, font, POINT{m_x, m_y + (hasLabel() ? 9 : 0)},
                                    SIZE{width, kComboDropHeight}, true);
    // Both pointers name one control, which this class deletes. The assignment must come before
    // fillList, which returns at once without a list.
    m_list = m_combo;
    fillList();
}

void UIComboBoxMolecule::handleSelectionNotification(const _UIWindowsMessage& message) {
    switch (HIWORD(message.wParam)) {
        case CBN_SELENDOK:
            m_chosenPending = true;
            return;
        case CBN_CLOSEUP:
            // Only an accepted selection followed by the list closing counts as chosen from the
            // list; a cancel clears both flags.
            if (m_chosenPending) m_chosenFromList = true;
            return;
        case CBN_SELENDCANCEL:
            m_chosenPending = false;
            m_chosenFromList = false;
            return;
        case CBN_SELCHANGE:
            break;
        default:
            return;
    }
    const int count = m_combo->getCount();
    int index = m_combo->getCurSel(true);
    if (index >= 0 && !m_combo->isItemEnabled(index)) {
        if (m_chosenFromList) {
            updatePictures(selectCurrentValue());
            return;
        }
        // With entry 2 disabled, a forward step tries 3, then 4; a backward step tries 1, then 0.
        // The search stops at either end without wrapping, and the current value is then selected
        // again.
        const int step = m_combo->getForward() ? 1 : -1;
        bool found = false;
        for (int moves = 0; moves < count; ++moves) {
            index += step;
            if (index < 0 || index >= count) break;
            if (m_combo->isItemEnabled(index)) {
                found = true;
                break;
            }
        }
        if (!found) {
            updatePictures(selectCurrentValue());
            return;
        }
        m_combo->setCurSel(index);
    }
    const UIComboListItem* entry = index >= 0 ? m_combo->getItemData(index) : nullptr;
    const int value = entry != nullptr ? entry->value : kUnspecified;
    applyValue(message.hwnd, value, m_chosenFromList);
    m_chosenPending = false;
    m_chosenFromList = false;
}
