/*
 * Puts a number feature on screen as an edit box with spin arrows, with optional label, trailing
 * text, check box and picture, and keeps both sides in step. Constructing a molecule reads its
 * definition and sets its height, initialize creates the child controls, and
 * registerForNotifications starts observing the feature and fills them. User input enters through
 * handleMessage, is held to the range and goes out through m_dataUpdater; a change notification
 * comes back through refreshValue, which runs refreshState and then showInBox. The dimension
 * variant reuses this path but stores thousandths of a millimetre and shows them in a unit chosen
 * by a second feature.
 */
#include "uicomponent/molecules/UISpinMolecule.h"


#include "uicomponent/datalayer/IDataUpdater.h"
#include "uicomponent/controls/UICheckBoxControl.h"
#include "uicomponent/datalayer/UIControlData.h"
#include "uicomponent/controls/UIControlIdAllocator.h"
#include "uicomponent/datalayer/UIDataDrivenStringGenerator.h"
#include "uicomponent/ground/UIDllMain.h"
#include "uicomponent/controls/UIEditControl.h"
#include "uicomponent/framework/UIEventProcessor.h"
#include "uicomponent/controls/UIImageControl.h"
#include "uicomponent/datalayer/UIMoleculeData.h"
#include "uicomponent/molecules/UINumberFeatureState.h"
#include "uicomponent/controls/UISpinControl.h"
#include "uicomponent/controls/UITextControl.h"
#include "uicomponent/controls/UIToolTips.h"
#include "constraintengine/rules/features/InterpretedState.h"
#include "datamodel/attributes/SetOfSettingIds.h"
#include "datamodel/datamodeldll/featureservices/FeatureServices.h"
#include "datamodel/datamodeldll/featureservices/OptionFeatureRef.h"
#include "datamodel/datamodeldll/capabilities/RangeCapability.h"
#include "datamodel/datamodeldll/featureservices/ScalarFeatureRefs.h"
#include "utilities/utilitiesdll/strings/Number.h"
#include "platform/windows/WinDialog.h"
#include "platform/controls/WinEdit.h"
#include "platform/gdi/WinPaint.h"
#include "platform/controls/WinUpDown.h"
#include "datamodel/ground/ValueIds.h"

namespace {
// Registering and unregistering must pass the same key, or the second call would not name the
// observer entry the first one made.
constexpr unsigned kSpinOrderKey = 26017;
constexpr int kSpinMoleculeNumber = 12;
constexpr double kSpinHalfAdjust = 0.499999;
// Marks m_minimum in the dimension variant as not read yet. A real minimum of 11111 would merely
// be read again at each getRange call.
constexpr int kSpinNotComputed = 11111;
// The mask applyUnits clears before it sets the decimals of the new unit.
constexpr DWORD kSpinDecimalBits =
    UIEditControl::kOneDecimal | UIEditControl::kTwoDecimals | UIEditControl::kThreeDecimals;

// The dialogs a clamped box value opens, by the box's reason code 1 to 4.
constexpr DialogId kSpinClampDialogs[] = {231, 244, 245, 246};


// Converts a length between units and returns a whole count of the target unit: 25400 thousandths
// of a millimetre become 100 hundredths of an inch. Limits and shown values both pass through
// here, so they are rounded alike.
int SpinConverted(double value, Dimension::UnitsEnum from, Dimension::UnitsEnum to) {
    return Number(Dimension(value, from).GetDoubleValue(to)).GetIntValue(kSpinHalfAdjust);
}

// The box holds a whole count of the display unit, and the flag says how many of its digits are
// decimals: 850 hundredths of an inch is 8.50. A unit not named here gets no decimal flag.
DWORD InchDecimals(int unit) {
    if (unit == Dimension::TENTHS_OF_INCHES || unit == Dimension::TENTHS_OF_POINTS) return UIEditControl::kOneDecimal;
    if (unit == Dimension::HUNDREDTHS_OF_INCHES) return UIEditControl::kTwoDecimals;
    return 0;
}

DWORD MillimetreDecimals(int unit) {
    if (unit == Dimension::TENTHS_OF_MILLIMETERS || unit == Dimension::TENTHS_OF_POINTS) {
        return UIEditControl::kOneDecimal;
    }
    if (unit == Dimension::HUNDREDTHS_OF_MILLIMETERS) return UIEditControl::kTwoDecimals;
    if (unit == Dimension::THOUSANDTHS_OF_MILLIMETERS) return UIEditControl::kThreeDecimals;
    return 0;
}

// Checks the definition's word before the cast. A word outside the enumerators falls back to
// thousandths of a millimetre, the unit values are stored in, so conversion is then one to one.
Dimension::UnitsEnum SpinUnit(int word) {
    return word >= Dimension::INCHES && word <= Dimension::HUNDREDTHS_OF_POINTS ? static_cast<Dimension::UnitsEnum>(word)
                                                                               : Dimension::THOUSANDTHS_OF_MILLIMETERS;
}
}  // namespace

// ---- UISpinMolecule ---------------------------------------------------------------------

UISpinMolecule::UISpinMolecule(const _UIMoleculeInitStruct& init)
    : UIMolecule(init),
      m_spin(nullptr),
      m_box(nullptr),
      m_label(nullptr),
      m_trailing(nullptr),
      m_check(nullptr),
      m_picture(nullptr),
      m_labelDefinition(nullptr),
      m_trailingDefinition(nullptr),
      m_spinDefinition(nullptr),
      m_boxDefinition(nullptr),
      m_checkDefinition(nullptr),
      m_pictureDefinition(nullptr),
      m_parent(nullptr),
      m_hasPicture(false),
      m_cleared(false),
      m_shown(true),
      m_commitOnEveryChange(false),
      m_enabled(true),
      m_writingBox(false) {
    // This placeholder must be in place before readDefinition, which replaces it only when it
    // finds a spin entry of the expected class.
    m_feature.PushFeature(FeatureId(DataModelIds::FEATURE_ANY));
    // Called from a constructor, so this version runs for derived objects too. Derived
    // constructors can therefore rely on m_spinDefinition and m_feature being filled in.
    readDefinition();
}

// The molecule owns its six controls. Those that initialize never created are still null, which
// delete accepts. The definitions belong to m_definition and are left alone.
UISpinMolecule::~UISpinMolecule() {
    delete m_spin;
    delete m_box;
    delete m_label;
    delete m_trailing;
    delete m_check;
    delete m_picture;
}

UIMolecule* UISpinMolecule::Create(const _UIMoleculeInitStruct& init, int) { return new UISpinMolecule(init); }

// Sorts the definition's entries by type number into the definition pointers, then works out the
// height that initialize will fill. It creates no window.
void UISpinMolecule::readDefinition() {
    const std::vector<UIControlData*>& controls = m_definition->getControls();
    for (size_t i = 0; i < controls.size(); ++i) {
        const UIControlData* control = controls[i];
        switch (control->getType()) {
            // Position decides the role of a text: the entry at index 0 is the label, a text at a
            // later index is the trailing one, and the last of those wins.
            case 12:
                (i == 0 ? m_labelDefinition : m_trailingDefinition) = control;
                break;
            case 7:
            case 20:
                // The cast yields null for an entry of another class. The feature then stays
                // unbound and initialize creates neither arrows nor box.
                m_spinDefinition = dynamic_cast<const UISpinControlData*>(control);
                if (m_spinDefinition != nullptr) m_feature = control->getFeatureIdWithContext(getFeatures());
                break;
            case 9:
                m_boxDefinition = control;
                break;
            case 6:
                m_checkDefinition = control;
                break;
            case 17:
                m_pictureDefinition = control;
                m_hasPicture = true;
                break;
            default:
                break;
        }
    }
    // The label's height, a gap of 1 and the 11 high box row: a label of 8 gives 20. Without a
    // label only the row remains.
    int height = m_labelDefinition != nullptr ? m_labelDefinition->getKindWord2() + 12 : 11;
    // With layout flag 1 the trailing text sits beside the box and adds no height. Otherwise it
    // gets its own line: a text of 8 takes the 20 above to 29.
    if (m_spinDefinition != nullptr && m_trailingDefinition != nullptr && (m_spinDefinition->getLayoutFlags() & 1) == 0) {
        height += m_trailingDefinition->getKindWord2() + 1;
    }
    if (m_checkDefinition != nullptr) {
        // A required feature cannot be left unspecified, so its check box is dropped here, before
        // initialize could create it. This needs m_feature, hence the place after the loop.
        if (UINumberFeatureState(*m_featureServices, m_feature).isRequired()) {
            m_checkDefinition = nullptr;
        } else if (m_checkDefinition->getKindWord4() >= 3) {
            // Placements from 3 up give the check box a line of its own; below that it adds no
            // height.
            height += 10;
        }
    }
    if (m_pictureDefinition != nullptr && m_pictureDefinition->getKindWord2() > height) {
        height = m_pictureDefinition->getKindWord2();
    }
    setSize(-1, height);
}

CZString UISpinMolecule::textOf(const UIControlData& text) const {
    return UINumberFeatureState::LabelText(text, m_stringGenerator, m_features);
}

// Creates the child windows from the top down, with y as the next free row. The control ids are
// offsets 0 to 5 from one allocated base, so a new control needs an offset not yet taken. Position
// and width must be set beforehand.
void UISpinMolecule::initialize(HWND dialog, HFONT font, HFONT boldFont, UIToolTips* toolTips) {
    m_parent = dialog;
    m_toolTips = toolTips;
    const int x0 = m_x;
    int y = m_y;
    const int width = m_width;
    const int base = m_idAllocator->allocateId(m_feature.GetFeatureId().GetFeatureEnum(), kSpinMoleculeNumber, 0, 0);
    const int checkPlacement = m_checkDefinition != nullptr ? m_checkDefinition->getKindWord4() : 0;
    // From placement 6 the check box takes the top row, so everything below starts 11 lower. The
    // box itself is placed at m_x, m_y further down.
    if (checkPlacement >= 6) y += 11;
    if (m_labelDefinition != nullptr) {
        const int height = m_labelDefinition->getKindWord2();
        m_label = new UITextControl(dialog, base + 1, *m_services, font, boldFont, POINT{x0, y}, SIZE{width, height},
                                    true, m_labelDefinition->getKindWord3());
        m_label->boldText(m_labelDefinition->isBold());
        m_label->ITextControl::setText(textOf(*m_labelDefinition));
        y += height + 1;
    }
    // Kept because y moves on, while a trailing text or check box beside the box still needs the
    // top of this row.
    const int spinY = y;
    int boxWidth = 0;
    if (m_spinDefinition != nullptr) {
        // The pair is (maximum, minimum), so second goes in as the lower limit. The dimension
        // variant answers in its display unit.
        const std::pair<int, int> range = getRange();
        m_spin = new UISpinControl(dialog, base, *m_services, font, POINT{x0, y}, SIZE{10, 11}, true, range.second,
                                   range.first, static_cast<DWORD>(m_spinDefinition->getStyleBits()), true);
        UINumberFeatureState::AddTip(toolTips, m_spin->getHwnd(), m_spinDefinition->getTooltipId());
        if (m_boxDefinition != nullptr) {
            // A width word of -1 means the full width of the molecule; otherwise the box is 10
            // wider than the word, so 30 gives 40.
            boxWidth = m_boxDefinition->getKindWord0() == -1 ? width : m_boxDefinition->getKindWord0() + 10;
            m_box = new UIEditControl(dialog, base + 3, *m_services, font, POINT{x0, y}, SIZE{boxWidth, 11}, true,
                                      m_boxDefinition->getKindWord3() | ES_AUTOHSCROLL,
                                      static_cast<DWORD>(m_boxDefinition->getKindWord4()),
                                      m_boxDefinition->getKindWord2(), m_boxDefinition->getTextAtWord5(), true);
            m_spin->setBuddy(m_box->getHwnd());
            int minimum = 0, maximum = 0;
            // The limits are read back from the arrows, so the box is held to what they really
            // accept.
            m_spin->getRange(minimum, maximum);
            m_box->setRange(minimum, maximum);
            UINumberFeatureState::AddTip(toolTips, m_box->getHwnd(), m_boxDefinition->getTooltipId());
            // Chooses the write mode: set, each change of the text is written at once; clear, the
            // box is written when it loses the focus and the arrows when they have moved.
            m_commitOnEveryChange = m_boxDefinition->getKindWord4Bit20();
        }
        y += 12;
    }
    if (m_trailingDefinition != nullptr) {
        const int height = m_trailingDefinition->getKindWord2();
        const int style = m_trailingDefinition->getKindWord3();
        POINT at{x0, y};
        // Beside the box, 5 to its right. It shares the row, so y does not advance.
        if (m_spinDefinition != nullptr && (m_spinDefinition->getLayoutFlags() & 1) != 0) {
            at = POINT{x0 + boxWidth + 5, spinY};
        } else if ((style & 1) != 0) {
            // Centred text keeps its full width and is shifted so that its middle falls under the
            // box and the 10 beside it. With width 100 and a box of 40 it moves left by (100 - 50)
            // / 2 = 25, which puts its middle 25 right of x0.
            at = POINT{x0 - (width - (boxWidth + 10)) / 2, y};
            y += height + 1;
        } else {
            y += height + 1;
        }
        m_trailing = new UITextControl(dialog, base + 4, *m_services, font, boldFont, at, SIZE{width, height}, true,
                                       style);
        m_trailing->boldText(m_trailingDefinition->isBold());
        m_trailing->ITextControl::setText(textOf(*m_trailingDefinition));
    }
    if (m_checkDefinition != nullptr) {
        POINT at{x0, y};
        int checkWidth = width;
        // Placement 1 shares the box's row and takes what is left of the width: with width 120 and
        // a box of 40 it starts 51 in and is 69 wide.
        if (checkPlacement == 1) {
            at = POINT{x0 + 10 + boxWidth + 1, spinY};
            checkWidth = width - (10 + boxWidth + 1);
        } else if (checkPlacement >= 6) {
            at = POINT{m_x, m_y};
        }
        m_check = UINumberFeatureState::MakeCheckBox(dialog, base + 5, *m_services, font, boldFont, at,
                                                     SIZE{checkWidth, 10}, *m_checkDefinition, m_stringGenerator,
                                                     m_features, toolTips);
    }
    if (m_pictureDefinition != nullptr) {
        const int pictureWidth = m_pictureDefinition->getKindWord1();
        // The picture hangs to the left of m_x with a gap of 4, outside the molecule's own width,
        // so the layout must leave room there.
        m_picture = new UIImageControl(dialog, base + 2, *m_services, font, POINT{x0 - pictureWidth - 4, m_y},
                                       SIZE{pictureWidth, m_pictureDefinition->getKindWord2()}, true, false, false);
        UINumberFeatureState::AddTip(toolTips, m_picture->getHwnd(), m_pictureDefinition->getTooltipId());
        if (const uint32_t* item = m_pictureDefinition->getItem(0)) {
            m_picture->setImage(GetUIDllModuleHandle(), m_pictureDefinition->getKindWord0(), static_cast<int>(*item));
        }
    }
    if (!UINumberFeatureState::IsNoFeature(m_feature)) {
        setReadOnly(UINumberFeatureState(*m_featureServices, m_feature).isReadOnly());
    }
}

void UISpinMolecule::setPosition(int x, int y) {
    // The controls move by the difference between old and new position, so it has to be taken
    // before the base class is given the new one. Before initialize there are no controls to move.
    const POINT offset{x - m_x, y - m_y};
    UIMolecule::setPosition(x, y);
    if (offset.x == 0 && offset.y == 0) return;
    for (UIControl* control : {static_cast<UIControl*>(m_spin), static_cast<UIControl*>(m_box),
                               static_cast<UIControl*>(m_label), static_cast<UIControl*>(m_trailing),
                               static_cast<UIControl*>(m_check), static_cast<UIControl*>(m_picture)}) {
        if (control != nullptr) control->move(offset, false);
    }
}

int UISpinMolecule::getAvailability() {
    // 2 means that no feature is bound; with a feature the answer is 1 when it is supported and 0
    // when it is not.
    if (UINumberFeatureState::IsNoFeature(m_feature)) return 2;
    return m_featureServices->IsFeatureSupported(m_feature, true) ? 1 : 0;
}

void UISpinMolecule::setShow(bool show) {
    // Remembered because refreshState shows the controls again at each refresh; without it, the
    // next notification would bring back a molecule its owner has hidden.
    m_shown = show;
    for (UIControl* control : {static_cast<UIControl*>(m_spin), static_cast<UIControl*>(m_box),
                               static_cast<UIControl*>(m_label), static_cast<UIControl*>(m_trailing),
                               static_cast<UIControl*>(m_check), static_cast<UIControl*>(m_picture)}) {
        if (control != nullptr) control->setShow(show);
    }
    UIMolecule::setShow(show);
}

void UISpinMolecule::collectSettingIds(SetOfSettingIds& settings, std::set<DialogId>&, std::set<DialogId>&) {
    if (!UINumberFeatureState::IsNoFeature(m_feature)) settings.InsertSetting(m_feature);
}

bool UISpinMolecule::isCheckedUnspecified() const { return m_check != nullptr && m_check->getCheck() == BST_CHECKED; }

// Reads the box through its range check and reports a clamped entry. Reason 2, for instance, opens
// dialog 244; a code outside 1 to 4 opens none. The value is returned in either case, and the
// caller has yet to write it.
int UISpinMolecule::readBoxValue() {
    int reason = 0;
    const int value = m_box->getValue(true, &reason);
    if (reason >= 1 && reason <= 4 && m_eventProcessor != nullptr) {
        m_eventProcessor->displayDialog(kSpinClampDialogs[reason - 1], getFeatures(), m_parent);
    }
    return value;
}

// The box sees each message first. Arrow steps, the box's own notifications, check box clicks and
// scrolling are then handled here, and the remainder goes to handleCommonMessage.
bool UISpinMolecule::handleMessage(const _UIWindowsMessage& message) {
    if (m_box != nullptr) m_box->handleMessage(message);
    if (message.message == WM_NOTIFY && m_spin != nullptr) {
        auto* notify = reinterpret_cast<NMUPDOWN*>(message.lParam);
        // This notification arrives before the arrows move, so the step can still be changed here.
        if (notify != nullptr && notify->hdr.hwndFrom == m_spin->getHwnd() && notify->hdr.code == UDN_DELTAPOS) {
            if (m_box != nullptr) {
                // Text typed but not yet committed is the starting point of the step. With the
                // arrows at 5 and 20 in the box, one step up must lead to 21, not 6.
                const int boxValue = readBoxValue();
                if (boxValue != notify->iPos) {
                    m_spin->setPosition(boxValue);
                    notify->iPos = boxValue;
                }
            }
            int minimum = 0, maximum = 0;
            m_spin->getRange(minimum, maximum);
            // An up-down control may carry its limits reversed, so they are put in order before
            // the comparison.
            if (minimum > maximum) std::swap(minimum, maximum);
            // Added in 64 bits, because a position near the limits of int plus the step could
            // overflow before it is clamped.
            const long long wanted = static_cast<long long>(notify->iPos) + notify->iDelta;
            const int clamped = static_cast<int>(wanted < minimum ? minimum : wanted > maximum ? maximum : wanted);
            // If the step leads from 10 to 11 but landingOf answers 20, iDelta becomes 10 and the
            // box shows 20.
            const int next = landingOf(notify->iPos, clamped);
            // The arrows add the step themselves once this notification
            // returns: over a gap between the feature's ranges, all of it.
            if (next != clamped) notify->iDelta = next - notify->iPos;
            if (m_box != nullptr) {
                // Setting the text raises EN_UPDATE while this call is still running. The flag
                // keeps that handler from taking it for typing and writing the value a second
                // time.
                m_writingBox = true;
                m_box->setNumericText(next, true);
                m_writingBox = false;
            }
            if (m_commitOnEveryChange) {
                // The arrows have not moved yet, so the write has to take its value from the box,
                // which already shows the new number. In the other mode, WM_VSCROLL does the
                // writing after the move.
                commitFromControls();
                // The refresh the write caused moved the arrows already; they
                // add the step themselves once this notification returns.
                m_spin->setPosition(notify->iPos);
                if (m_eventProcessor != nullptr) m_eventProcessor->notifyDataModel(DataModelIds::EVENT_DRIVER_UI_VALIDATE, nullptr);
            }
            // Zero lets the up-down control carry out the step.
            message.result = 0;
            return true;
        }
    }
    if (message.message == WM_COMMAND) {
        const HWND from = reinterpret_cast<HWND>(message.lParam);
        if (m_box != nullptr && from == m_box->getHwnd()) {
            if (HIWORD(message.wParam) == EN_KILLFOCUS && m_spin != nullptr) {
                // Leaving an untouched blank box must not replace a stored value that the box
                // could not show.
                if (keepsValueBeyondRange()) return true;
                // The arrows are set first, because commitFromControls reads them when changes are
                // not written at once.
                m_spin->setPosition(readBoxValue());
                commitFromControls();
                return true;
            }
            if (HIWORD(message.wParam) == EN_UPDATE && m_commitOnEveryChange) {
                // Only text the user changed is written; updates made by this class carry the
                // flag. commitFromControls does not go through readBoxValue, so no dialog opens in
                // the middle of typing.
                if (!m_writingBox) {
                    commitFromControls();
                    if (m_eventProcessor != nullptr) {
                        m_eventProcessor->notifyDataModel(DataModelIds::EVENT_DRIVER_UI_VALIDATE, nullptr);
                    }
                }
                return true;
            }
        }
        if (m_check != nullptr && from == m_check->getHwnd() && HIWORD(message.wParam) == BN_CLICKED) {
            if (std::unique_ptr<FeatureRef> feature = m_featureServices->GetFeature(m_feature)) {
                // A checked box means unspecified, hence the negation. The refresh below then
                // blanks or refills the box and switches the value controls.
                feature->SetIsSpecified(!isCheckedUnspecified());
            }
            refreshValue();
            return true;
        }
    }
    // Sent once the arrows have moved, so their position is now the value to write.
    if (message.message == WM_VSCROLL && m_spin != nullptr &&
        reinterpret_cast<HWND>(message.lParam) == m_spin->getHwnd()) {
        commitFromControls();
        return true;
    }
    return handleCommonMessage(message, m_box);
}

// The source depends on the write mode: the box when each change is written at once, otherwise the
// arrows, which callers must have brought up to date. The check box state is written after the
// value, so it has the last word.
void UISpinMolecule::commitFromControls() {
    if (UINumberFeatureState::IsNoFeature(m_feature)) return;
    const int value = m_commitOnEveryChange && m_box != nullptr ? m_box->getValue(false)
                      : m_spin != nullptr                        ? m_spin->getPosition()
                                                                 : 0;
    m_dataUpdater->setIntegerValue(m_feature, value);
    if (m_check != nullptr) m_featureServices->GetIntegerFeature(m_feature).SetIsSpecified(!isCheckedUnspecified());
}

// An empty box over a value beyond the range: nothing was typed.
bool UISpinMolecule::keepsValueBeyondRange() const {
    // showInBox sets m_beyondRange and blanks the box; as soon as something is typed the text is
    // no longer empty and is committed as usual.
    return m_beyondRange && m_box != nullptr && m_box->getText().IsEmpty();
}

// Takes over text that has not been committed by a loss of focus. The arrows follow the box in
// either case, but the feature is written only if it holds a value and that value differs.
void UISpinMolecule::commitPendingInput() {
    if (m_box == nullptr || m_spin == nullptr || UINumberFeatureState::IsNoFeature(m_feature)) return;
    if (keepsValueBeyondRange()) return;
    const int position = readBoxValue();
    m_spin->setPosition(position);
    IntegerFeatureRef integer = m_featureServices->GetIntegerFeature(m_feature);
    int value = 0;
    if (integer.GetValue(value) && value != position) m_dataUpdater->setIntegerValue(m_feature, position);
}

void UISpinMolecule::registerForNotifications() {
    if (UINumberFeatureState::IsNoFeature(m_feature)) return;
    m_featureServices->RegisterObserver(*this, SettingsInstanceId(DataModelIds::SETTINGS_ANY), m_feature, kSpinOrderKey);
    // Fills the controls for the first time. Registering comes first, so a change made after this
    // read is still notified.
    refreshValue();
}

void UISpinMolecule::unregisterForNotifications() {
    if (UINumberFeatureState::IsNoFeature(m_feature)) return;
    m_featureServices->UnregisterObserver(*this, SettingsInstanceId(DataModelIds::SETTINGS_ANY), m_feature,
                                          kSpinOrderKey);
}

void UISpinMolecule::ProcessNotification(const INotification& notification, unsigned) {
    if (UINumberFeatureState::HasChange(notification, DataModelIds::SETTINGS_CURRENT, 0) ||
        UINumberFeatureState::HasChange(notification, DataModelIds::SETTINGS_CAPABILITIES, DataModelIds::FEAT_CHANGE_STATE_CHANGED)) {
        refreshValue();
    }
}

// Recomputes m_enabled and m_cleared and applies them to the controls. showInBox and enableByValue
// depend on both, so this has to run before them. The wide enabling comes first and is narrowed
// afterwards for an unspecified feature.
void UISpinMolecule::refreshState() {
    if (UINumberFeatureState::IsNoFeature(m_feature)) return;
    const UINumberFeatureState state(*m_featureServices, m_feature);
    m_enabled = !m_readOnly && !m_disabledByOwner && state.isEnabled();
    // With a check box, unspecified counts as cleared too, so showInBox leaves the box blank.
    m_cleared = state.isCleared() || (m_check != nullptr && !state.isSpecified());
    if (m_label != nullptr) m_label->UIControl::setEnable(m_enabled);
    if (state.getInterpretedState() != nullptr) updateInfoButton(m_feature, *state.getInterpretedState(), m_label);
    for (UIControl* control : {static_cast<UIControl*>(m_trailing), static_cast<UIControl*>(m_box),
                               static_cast<UIControl*>(m_spin), static_cast<UIControl*>(m_check),
                               static_cast<UIControl*>(m_picture)}) {
        if (control != nullptr) control->setEnable(m_enabled);
    }
    if (m_picture != nullptr) InvalidateRect(m_picture->getHwnd(), nullptr, TRUE);
    // While unspecified, only the value's controls are switched off. The check box stays usable,
    // as it is the way back to a specified value.
    if (m_enabled) {
        const bool specified = state.isSpecified();
        for (UIControl* control : {static_cast<UIControl*>(m_label), static_cast<UIControl*>(m_trailing),
                                   static_cast<UIControl*>(m_box), static_cast<UIControl*>(m_spin)}) {
            if (control != nullptr) control->setEnable(specified);
        }
    } else if (m_cleared && m_box != nullptr) {
        m_writingBox = true;
        m_box->clearText();
        m_writingBox = false;
    }
    // Both conditions must agree: the feature's state must not hide it and the owner must want the
    // molecule shown.
    const bool visible = !state.isHidden() && m_shown;
    for (UIControl* control : {static_cast<UIControl*>(m_spin), static_cast<UIControl*>(m_box),
                               static_cast<UIControl*>(m_label), static_cast<UIControl*>(m_trailing),
                               static_cast<UIControl*>(m_check), static_cast<UIControl*>(m_picture)}) {
        if (control != nullptr) control->setShow(visible);
    }
}

// The value's controls: enabled only while the feature holds a value.
void UISpinMolecule::enableByValue(bool hasValue) {
    // Without this test, a feature that holds a value would switch on controls that refreshState
    // has just disabled, for instance in a read-only molecule.
    if (!m_enabled) return;
    for (UIControl* control : {static_cast<UIControl*>(m_label), static_cast<UIControl*>(m_trailing),
                               static_cast<UIControl*>(m_box), static_cast<UIControl*>(m_spin)}) {
        if (control != nullptr) control->setEnable(hasValue);
    }
}

// Puts a value into arrows, box and check box without it counting as input. With a range of 1 to
// 100 and a stored 150, the box is blanked and the arrows keep their position;
// keepsValueBeyondRange then protects the 150 until something is typed.
void UISpinMolecule::showInBox(int value, bool hasValue) {
    // Reset at each call, so a value that is back in range is shown and committed normally again.
    m_beyondRange = false;
    if (m_blankBeyondRange && m_spin != nullptr && m_box != nullptr && hasValue) {
        int minimum = 0, maximum = 0;
        m_spin->getRange(minimum, maximum);
        if (minimum > maximum) std::swap(minimum, maximum);
        m_beyondRange = value < minimum || value > maximum;
    }
    if (m_spin != nullptr && !m_beyondRange) m_spin->setPosition(value);
    if (m_box != nullptr) {
        m_writingBox = true;
        if (m_cleared || m_beyondRange) {
            m_box->clearText();
        } else {
            m_box->setNumericText(value, false);
        }
        m_writingBox = false;
    }
    if (m_check != nullptr) m_check->setCheck(hasValue ? BST_UNCHECKED : BST_CHECKED);
    enableByValue(hasValue);
}

void UISpinMolecule::refreshValue() {
    if (UINumberFeatureState::IsNoFeature(m_feature)) return;
    // Must come first: showInBox reads the m_cleared and m_enabled set here.
    refreshState();
    int value = 0;
    const bool hasValue = m_featureServices->GetIntegerFeature(m_feature).GetValue(value);
    showInBox(value, hasValue);
}

int UISpinMolecule::landingOf(int from, int to) {
    return UINumberFeatureState::HeldStep(*m_featureServices, m_feature, from, to);
}

// Returns (maximum, minimum), the reverse of the order DeclaredIntegerRange fills in. The
// feature's declared range comes before the definition's limits, and without either the pair is
// (0, 0).
std::pair<int, int> UISpinMolecule::getRange() {
    int lower = 0, upper = 0;
    if (UINumberFeatureState::DeclaredIntegerRange(*m_featureServices, m_feature, lower, upper)) return {upper, lower};
    return m_spinDefinition != nullptr ? std::make_pair(m_spinDefinition->getMaximum(), m_spinDefinition->getMinimum())
                                       : std::make_pair(0, 0);
}

// ---- UIDimensionSpinMolecule ------------------------------------------------------------

UIDimensionSpinMolecule::UIDimensionSpinMolecule(const _UIMoleculeInitStruct& init)
    : UISpinMolecule(init),
      m_inchUnit(Dimension::HUNDREDTHS_OF_INCHES),
      m_millimetreUnit(Dimension::MILLIMETERS),
      m_displayUnit(Dimension::THOUSANDTHS_OF_MILLIMETERS),
      m_inchDecimals(0),
      m_millimetreDecimals(0),
      m_storedAsDimension(true),
      m_unitsApplied(false),
      m_maximum(-kSpinNotComputed * 10 - 1),
      m_minimum(kSpinNotComputed) {
    // Lengths beyond the range are shown as they are, so keepsValueBeyondRange never holds back a
    // commit here.
    m_blankBeyondRange = false;
    m_unitsFeature.PushFeature(FeatureId(DataModelIds::FEATURE_ANY));
    // With a plain spin definition the cast gives null: no units feature is bound and the display
    // unit stays thousandths of a millimetre.
    if (const auto* dimension = dynamic_cast<const UIDimensionSpinControlData*>(m_spinDefinition)) {
        m_unitsFeature = dimension->getUnitsFeatureIdWithContext(getFeatures());
        m_inchUnit = SpinUnit(dimension->getInchDisplayUnit());
        m_millimetreUnit = SpinUnit(dimension->getMillimetreDisplayUnit());
        m_inchDecimals = InchDecimals(dimension->getInchDisplayUnit());
        m_millimetreDecimals = MillimetreDecimals(dimension->getMillimetreDisplayUnit());
    }
    // The unit is chosen already here because initialize asks getRange for limits in the display
    // unit. Whatever is not millimetres counts as inches. The decimals follow later, in
    // applyUnits.
    if (!UINumberFeatureState::IsNoFeature(m_unitsFeature)) {
        ValueId units;
        m_featureServices->GetOptionFeature(m_unitsFeature).GetValue(units, FeatureRef::UFAE_NO_ASSERT);
        m_displayUnit =
            units.GetValueEnum() == ValueIds::kZdrvUnits_DrvUnitsMillimeters ? m_millimetreUnit : m_inchUnit;
    }
    if (!UINumberFeatureState::IsNoFeature(m_feature)) {
        std::unique_ptr<FeatureRef> feature = m_featureServices->GetFeature(m_feature);
        // Only a feature known to be an integer is stored as a plain count of thousandths of a
        // millimetre; if none is returned, it is treated as a dimension.
        m_storedAsDimension = !feature || feature->GetFeatureRefType() != FeatureRef::FEATURE_REF_INTEGER_FEATURE;
    }
}

UIDimensionSpinMolecule::~UIDimensionSpinMolecule() = default;

UIMolecule* UIDimensionSpinMolecule::Create(const _UIMoleculeInitStruct& init, int) {
    return new UIDimensionSpinMolecule(init);
}

// Reads the limits once, keeps them in thousandths of a millimetre and converts them at each call,
// so a change of unit needs no new read. A maximum of 215900 comes out as 850 in hundredths of an
// inch.
std::pair<int, int> UIDimensionSpinMolecule::getRange() {
    if (m_minimum == kSpinNotComputed) {
        bool found = false;
        if (!UINumberFeatureState::IsNoFeature(m_feature)) {
            if (m_storedAsDimension) {
                std::unique_ptr<const RangeOfDimensionCapability> range =
                    m_featureServices->GetDimensionFeature(m_feature).GetRangeOfDimensionCapabilities();
                Dimension lower, upper;
                if (range) range->GetRangeValues(lower, upper);
                // Equal limits count as no declared range, and the definition's limits are used
                // instead.
                if (range && lower != upper) {
                    m_minimum = Number(lower.GetDoubleValue(Dimension::THOUSANDTHS_OF_MILLIMETERS)).GetIntValue(kSpinHalfAdjust);
                    m_maximum = Number(upper.GetDoubleValue(Dimension::THOUSANDTHS_OF_MILLIMETERS)).GetIntValue(kSpinHalfAdjust);
                    found = true;
                }
            } else {
                found = UINumberFeatureState::DeclaredIntegerRange(*m_featureServices, m_feature, m_minimum, m_maximum);
            }
        }
        if (!found) {
            // The definition's limits are taken as thousandths of a millimetre too, like those of
            // the feature.
            m_minimum = m_spinDefinition != nullptr ? m_spinDefinition->getMinimum() : 0;
            m_maximum = m_spinDefinition != nullptr ? m_spinDefinition->getMaximum() : 0;
        }
    }
    // The arrows count in the display unit.
    return {SpinConverted(m_maximum, Dimension::THOUSANDTHS_OF_MILLIMETERS, m_displayUnit),
            SpinConverted(m_minimum, Dimension::THOUSANDTHS_OF_MILLIMETERS, m_displayUnit)};
}

// Brings arrows, box and trailing text to the unit the units feature now asks for. Without a units
// feature, the unit and flags set at creation stay.
void UIDimensionSpinMolecule::applyUnits() {
    if (UINumberFeatureState::IsNoFeature(m_unitsFeature)) return;
    ValueId units;
    m_featureServices->GetOptionFeature(m_unitsFeature).GetValue(units, FeatureRef::UFAE_NO_ASSERT);
    const bool millimetres = units.GetValueEnum() == ValueIds::kZdrvUnits_DrvUnitsMillimeters;
    const Dimension::UnitsEnum wanted = millimetres ? m_millimetreUnit : m_inchUnit;
    // The constructor has already chosen the unit, so a comparison alone would skip the first call
    // and leave the box without its decimal flags. m_unitsApplied forces that first pass.
    if (!m_unitsApplied || m_displayUnit != wanted) {
        // Set before getRange, which converts the limits into this unit.
        m_displayUnit = wanted;
        const std::pair<int, int> range = getRange();
        if (m_spin != nullptr) m_spin->setRange(range.second, range.first);
        if (m_box != nullptr) {
            // The old decimal flags are cleared first; otherwise a change from two decimals to one
            // would leave both set. Other flags are kept.
            m_box->setFlags((m_box->getFlags() & ~kSpinDecimalBits) |
                            (millimetres ? m_millimetreDecimals : m_inchDecimals));
            m_box->setRange(range.second, range.first);
        }
    }
    if (m_trailing != nullptr && m_trailingDefinition->getStringKind() != 0) {
        m_trailing->ITextControl::setText(textOf(*m_trailingDefinition));
    }
    m_unitsApplied = true;
}

// Belongs before registerForNotifications, which observes the units feature held at that moment.
void UIDimensionSpinMolecule::setUnitsFeature(FeatureIdWithContext feature) {
    m_unitsFeature = feature;
    applyUnits();
}

// Hides the two ways of storing: the result is in thousandths of a millimetre either way. False
// means the feature holds no value, and the number is then not to be relied on.
bool UIDimensionSpinMolecule::readStored(double& thousandths) const {
    if (m_storedAsDimension) {
        Dimension value;
        const bool has = m_featureServices->GetDimensionFeature(m_feature).GetValue(value);
        thousandths = value.GetDoubleValue(Dimension::THOUSANDTHS_OF_MILLIMETERS);
        return has;
    }
    int value = 0;
    const bool has = m_featureServices->GetIntegerFeature(m_feature).GetValue(value);
    thousandths = value;
    return has;
}

void UIDimensionSpinMolecule::refreshValue() {
    if (UINumberFeatureState::IsNoFeature(m_feature)) return;
    refreshState();
    // The units come before the value, as both the conversion below and the box's decimals and
    // range depend on them.
    applyUnits();
    double thousandths = 0;
    const bool hasValue = readStored(thousandths);
    showInBox(SpinConverted(thousandths, Dimension::THOUSANDTHS_OF_MILLIMETERS, m_displayUnit), hasValue);
}

// The reverse of what refreshValue shows: 850 in hundredths of an inch is written as 215900
// thousandths of a millimetre, as a dimension or as an integer depending on the feature.
void UIDimensionSpinMolecule::writeShown(int shown) {
    const Dimension length(Dimension(static_cast<double>(shown), m_displayUnit)
                               .GetDoubleValue(Dimension::THOUSANDTHS_OF_MILLIMETERS),
                           Dimension::THOUSANDTHS_OF_MILLIMETERS);
    if (m_storedAsDimension) {
        m_dataUpdater->setDimensionValue(m_feature, length);
    } else {
        m_dataUpdater->setIntegerValue(m_feature, SpinConverted(shown, m_displayUnit, Dimension::THOUSANDTHS_OF_MILLIMETERS));
    }
}

void UIDimensionSpinMolecule::commitFromControls() {
    if (UINumberFeatureState::IsNoFeature(m_feature)) return;
    writeShown(m_commitOnEveryChange && m_box != nullptr ? m_box->getValue(false)
               : m_spin != nullptr                        ? m_spin->getPosition()
                                                          : 0);
    // Unlike the base class, which writes the check box state to the feature, this only clears the
    // mark: a value has just been entered.
    if (m_check != nullptr) m_check->setCheck(BST_UNCHECKED);
}

void UIDimensionSpinMolecule::commitPendingInput() {
    if (m_box == nullptr || m_spin == nullptr || UINumberFeatureState::IsNoFeature(m_feature)) return;
    double stored = 0;
    // A feature without a value is not given one merely because pending input is collected.
    if (!readStored(stored)) return;
    const int shown = readBoxValue();
    if (shown != m_spin->getPosition()) m_spin->setPosition(shown);
    writeShown(shown);
    if (m_check != nullptr) {
        if (std::unique_ptr<FeatureRef> feature = m_featureServices->GetFeature(m_feature)) {
            // Follows the write, so the check box decides whether the feature ends up specified.
            feature->SetIsSpecified(!isCheckedUnspecified());
        }
    }
}

// Observes the units feature as well, so that switching units refreshes the number on screen.
void UIDimensionSpinMolecule::registerForNotifications() {
    if (!UINumberFeatureState::IsNoFeature(m_unitsFeature)) {
        m_featureServices->RegisterObserver(*this, SettingsInstanceId(DataModelIds::SETTINGS_ANY), m_unitsFeature,
                                            kSpinOrderKey);
    }
    // The base class returns early when no value feature is bound; this call still applies the
    // units then.
    applyUnits();
    UISpinMolecule::registerForNotifications();
}

void UIDimensionSpinMolecule::unregisterForNotifications() {
    if (!UINumberFeatureState::IsNoFeature(m_unitsFeature)) {
        m_featureServices->UnregisterObserver(*this, SettingsInstanceId(DataModelIds::SETTINGS_ANY), m_unitsFeature,
                                              kSpinOrderKey);
    }
    UISpinMolecule::unregisterForNotifications();
}

void UIDimensionSpinMolecule::collectSettingIds(SetOfSettingIds& settings, std::set<DialogId>& dialogs,
                                                std::set<DialogId>& sheets) {
    UISpinMolecule::collectSettingIds(settings, dialogs, sheets);
    // The display depends on the units feature too, so it is reported along with the value's own.
    if (!UINumberFeatureState::IsNoFeature(m_unitsFeature)) settings.InsertSetting(m_unitsFeature);
}

void UIDimensionSpinMolecule::ProcessNotification(const INotification& notification, unsigned) {
    if (UINumberFeatureState::HasChange(notification, DataModelIds::SETTINGS_CURRENT, 0) ||
        UINumberFeatureState::HasChange(notification, DataModelIds::SETTINGS_CAPABILITIES, DataModelIds::FEAT_CHANGE_STATE_CHANGED)) {
        refreshValue();  // applies the units first
    }
}
