/*
 * Lays out one radio per supported entry in a column and keeps an optional picture to its left in
 * step with the chosen value. The constructor only reads the definition and works out the size;
 * the windows are made later by initialize. Clicks on the picture are handled here and other
 * messages go to the base. Visibility combines the caller's last setShow with the hidden flag of
 * the interpreted state.
 */
#include "uicomponent/molecules/UIRadioButtonMolecule.h"

#include "uicomponent/controls/InfoButton.h"
#include "uicomponent/datalayer/UIControlData.h"
#include "uicomponent/ground/UIDllMain.h"
#include "uicomponent/controls/UIImageControl.h"
#include "uicomponent/controls/UIRadioButtonControl.h"
#include "uicomponent/controls/UITextControl.h"
#include "uicomponent/controls/UIToolTips.h"
#include "constraintengine/rules/features/InterpretedState.h"
#include "datamodel/datamodeldll/featureservices/FeatureServices.h"
#include "utilities/utilitiesdll/texts/TextResourceLoader.h"
#include "platform/windows/WinDialog.h"
#include "platform/gdi/WinPaint.h"
#include "datamodel/ground/ValueIds.h"

namespace {
// This value's radio and those after it have no room for a caption.
constexpr int kRadioNarrowWidth = 9;
}  // namespace

// readDefinition compares m_pictureHeight even when no picture is defined, so the members need
// their start values first. Called from a constructor, it runs this class's version, not that of a
// derived class.
UIRadioButtonMolecule::UIRadioButtonMolecule(const _UIMoleculeInitStruct& init)
    : UIRadioBaseMolecule(init, 8, 3), m_picture(nullptr), m_pictureDefinition(nullptr), m_pictureHeight(0),
      m_shown(true) {
    readDefinition();
}

UIRadioButtonMolecule::~UIRadioButtonMolecule() { delete m_picture; }

UIMolecule* UIRadioButtonMolecule::Create(const _UIMoleculeInitStruct& init, int) {
    return new UIRadioButtonMolecule(init);
}

// readControls has to come first, because hideWhenSingleValue, reached through getAvailability,
// reads the radio definition.
void UIRadioButtonMolecule::readDefinition() {
    readControls([this](const UIControlData& control) {
        if (const auto* picture = dynamic_cast<const UIImageControlData*>(&control)) {
            m_pictureDefinition = picture;
            m_pictureHeight = control.getKindWord2();
        }
    });
    // With availability 0 no entries are built, so the height comes from the label and picture
    // alone.
    const int count = getAvailability() != 0 ? buildEntries() : 0;
    int height = m_labelDefinition != nullptr ? labelRoom() : 0;
    if (count > 0 && m_radioDefinition != nullptr) {
        // Gaps lie only between rows: label room 10 and three rows of 10 with gaps of 2 give 10 +
        // 30 + 4 = 44. A taller picture sets the height instead.
        height += count * m_radioDefinition->getButtonHeight() + (count - 1) * m_radioDefinition->getButtonGap();
    }
    setSize(0, height > m_pictureHeight ? height : m_pictureHeight);
}

bool UIRadioButtonMolecule::removeEntry(int value) {
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
        if (it->value != value) continue;
        // Read before the erase, which invalidates the iterator; the loop is then left at once.
        const bool shown = it->supported;
        m_entries.erase(it);
        // Only a shown entry had a row.
        if (shown && m_radioDefinition != nullptr) {
            setSize(m_width, m_height - (m_radioDefinition->getButtonHeight() + m_radioDefinition->getKindWord3()));
        }
        return true;
    }
    return false;
}

int UIRadioButtonMolecule::getAvailability() {
    if (!hasFeature()) return 2;
    return m_featureServices->IsFeatureSupported(m_feature, true) && !hideWhenSingleValue() ? 1 : 0;
}

bool UIRadioButtonMolecule::hideWhenSingleValue() {
    return m_radioDefinition != nullptr && m_radioDefinition->getKindByte20() != 0 && hasFeature() &&
           offersFewerThanTwoValues();
}

int UIRadioButtonMolecule::createRadios(HWND dialog, HFONT font, int firstId) {
    const int height = m_radioDefinition->getButtonHeight();
    const int gap = m_radioDefinition->getButtonGap();
    int id = firstId;
    int y = m_y + (m_labelDefinition != nullptr ? labelRoom() : 0);
    bool narrow = false;
    for (const UIListItem& entry : m_entries) {
        if (entry.supported) {
            // The flag stays set, so the entry order decides which radios are narrow. The others
            // lose 3 in width because they start 3 to the right of m_x.
            if (entry.value == ValueIds::kUndefinedSourceRgbImages_ZdrvCustomColorCorrection) narrow = true;
            const int width = narrow ? kRadioNarrowWidth : m_width - 3;
            auto* radio = new UIRadioButtonControl(dialog, id, *m_services, font, POINT{m_x + 3, y},
                                                   SIZE{width, height}, true, entry.value,
                                                   radioStyle(m_radios.empty()));
            addRadio(radio, entry);
            y += height + gap;
        }
        // Unsupported entries use up an id too, so an id always matches an entry's place: with the
        // second of three unsupported and firstId 100, the radios get 100 and 102, and 102 is
        // returned.
        ++id;
    }
    return id - 1;
}

void UIRadioButtonMolecule::initialize(HWND dialog, HFONT font, HFONT boldFont, UIToolTips* toolTips) {
    UIRadioBaseMolecule::initialize(dialog, font, boldFont, toolTips);
    if (m_pictureDefinition != nullptr) {
        const int width = m_pictureDefinition->getKindWord1();
        // Ends 4 to the left of the column: with m_x 100 and a width of 30 the picture starts at
        // 66.
        m_picture = new UIImageControl(dialog, m_baseId + 1, *m_services, font, POINT{m_x - width - 4, m_y},
                                       SIZE{width, m_pictureHeight}, true, false, false);
        if (m_pictureDefinition->hasCursor()) m_picture->setCursor(m_pictureDefinition->getCursorType());
        if (m_pictureDefinition->getTooltipId() != 0 && toolTips != nullptr) {
            toolTips->AddToolAndTipMessage(m_picture->getHwnd(), TextResourceLoader::GetInstance(),
                                           MAKEINTRESOURCEW(m_pictureDefinition->getTooltipId()));
        }
    }
    // showValuePicture does nothing until m_picture exists, so the first image has to be set here,
    // after the picture is made.
    showValuePicture(getCurrentValue());
}

bool UIRadioButtonMolecule::handleMessage(const _UIWindowsMessage& message) {
    if (message.message == WM_COMMAND && m_picture != nullptr && LOWORD(message.wParam) == m_picture->getId() &&
        m_pictureDefinition->hasCursor() && (HIWORD(message.wParam) == 0 || HIWORD(message.wParam) == 1)) {
        cyclePicture();
        return true;
    }
    return UIRadioBaseMolecule::handleMessage(message);
}

// Steps to the next id that has an enabled radio, wrapping after the last. With ids 100 to 103,
// 100 checked and no radio at 101, the choice goes to 102 if that is enabled.
void UIRadioButtonMolecule::cyclePicture() {
    const int count = m_lastId - m_firstId + 1;
    if (count <= 0) return;
    // With nothing checked the search starts at the last id, so the first step wraps to m_firstId.
    int id = m_lastId;
    const int checked = getSelectionControlId();
    if (checked != -1) id = checked;
    // At most one full round, which ends the loop even when no radio is enabled.
    for (int step = 0; step < count; ++step) {
        id = id >= m_lastId ? m_firstId : id + 1;
        UIRadioButtonControl* radio = radioOfId(id);
        if (radio != nullptr && IsWindowEnabled(radio->getHwnd())) break;
    }
    if (UIRadioButtonControl* radio = radioOfId(id)) SetFocus(radio->getHwnd());
    choose(id, m_dialog);
}

void UIRadioButtonMolecule::showValuePicture(int value) {
    if (m_picture == nullptr) return;
    // A value without an option leaves the previous image in place.
    if (const UIOptionData* option = findOptionOf(value)) {
        m_picture->setImage(GetUIDllModuleHandle(), m_pictureDefinition->getKindWord0(), option->getIcon());
    }
}

bool UIRadioButtonMolecule::applyInterpretedState() {
    if (!hasFeature() || !m_state) return false;
    const bool enabled = UIRadioBaseMolecule::applyInterpretedState();
    if (m_picture != nullptr) {
        m_picture->setEnable(enabled);
        InvalidateRect(m_picture->getHwnd(), nullptr, TRUE);
    }
    const InterpretedState* state = m_state->getInterpretedState();
    // Calls showControls, not setShow, so that a hidden state leaves m_shown alone and the
    // caller's wish takes effect again once the state is no longer hidden.
    showControls((state == nullptr || !state->IsHidden()) && m_shown);
    return enabled;
}

void UIRadioButtonMolecule::setLabelText(const CZString& text) {
    if (m_label != nullptr) m_label->UIControl::setText(text);
}

void UIRadioButtonMolecule::setShow(bool show) {
    m_shown = show;
    showControls(show);
}

void UIRadioButtonMolecule::showControls(bool show) {
    if (m_label != nullptr) m_label->UIControl::setShow(show);
    if (m_picture != nullptr) m_picture->setShow(show);
    for (UIRadioButtonControl* radio : m_radios) radio->setShow(show);
    // The qualified call matters: a plain setShow would come back through this class's override
    // and recurse without end.
    UIRadioBaseMolecule::setShow(show);
}

void UIRadioButtonMolecule::setPosition(int x, int y) {
    // The picture moves by the difference from the old position, so this precedes the base call
    // that takes the new one. From m_x 20 to x 50 it shifts by 30.
    if (m_picture != nullptr) m_picture->move(POINT{x - m_x, y - m_y}, false);
    UIRadioBaseMolecule::setPosition(x, y);
}
