/*
 * Shows a time of day as an hour box, a minute box and an AM/PM list that share one spin, and
 * writes the chosen time back to the settings. Initialization builds the controls from the
 * definition and fills them from stored or default values. Message handling then corrects what is
 * typed and points the spin at whichever control has the focus, and the commit converts the hour
 * back to its 24-hour form. The highlight in the AM/PM list comes and goes with the focus, so the
 * choice is kept in a separate index. Unless the molecule is standalone, the controls are enabled
 * only while the fax send option holds its "send at" value.
 */
#include "uicomponent/featuremolecules/UIDelayPrintMolecule.h"

#include "uicomponent/framework/UIChildPlacement.h"
#include "uicomponent/datalayer/UIControlData.h"
#include "uicomponent/controls/UIControlIdAllocator.h"
#include "uicomponent/controls/UIEditControl.h"
#include "uicomponent/molecules/UIImageMolecule.h"
#include "uicomponent/controls/UIListBoxControl.h"
#include "uicomponent/datalayer/UIMoleculeData.h"
#include "uicomponent/molecules/UINumberFeatureState.h"
#include "uicomponent/controls/UISpinControl.h"
#include "uicomponent/molecules/UITextMolecule.h"
#include "uicomponent/datalayer/UITvTabData.h"
#include "datamodel/attributes/SetOfSettingIds.h"
#include "datamodel/datamodeldll/featureservices/FeatureServices.h"
#include "datamodel/datamodeldll/featureservices/OptionFeatureRef.h"
#include "datamodel/datamodeldll/featureservices/ScalarFeatureRefs.h"
#include "platform/windows/WinDialog.h"
#include "platform/controls/WinEdit.h"
#include "platform/controls/WinListBox.h"
#include "platform/system/WinLocale.h"
#include "platform/controls/WinUpDown.h"
#include "datamodel/ground/FeatureIds.h"

namespace {
// Registering and unregistering the observer must pass this same key.
constexpr unsigned kDelayOrderKey = 26017;
constexpr int kDelayAmValue = 20318;       // "zdrv-priv-ui-am"
constexpr int kDelayPmValue = 20319;       // "zdrv-priv-ui-pm"
constexpr int kDelayFaxSendAt = 20321;     // "zdrv-priv-ui-fax-send-at"
constexpr int kDelayFaxSendFeature = 2327;

// Builds the placeholder path that the hour, minute and AM/PM features hold until initialize finds
// their controls in the definition.
FeatureIdWithContext DelayWildcard() {
    FeatureIdWithContext feature;
    feature.PushFeature(FeatureId(DataModelIds::FEATURE_ANY));
    return feature;
}

// The format must take exactly one int, since value is the only argument passed.
CZString DelayNumber(const char16_t* format, int value) {
    CZString text;
    text.Format(format, value);
    return text;
}

// Reads the leading digits and stops at the first other character, so "07" gives 7 and "5x" gives
// 5. Empty text gives 0, which callers can't tell from a typed zero.
int DelayNumberOf(const CZString& text) {
    int value = 0;
    for (int i = 0; i < text.GetLength() && text[i] >= u'0' && text[i] <= u'9'; ++i) value = value * 10 + (text[i] - u'0');
    return value;
}
}  // namespace

// Shared by all instances: the hour or minute box that had the focus last. The spin's scroll
// messages use it to find the box to rewrite. Focus on the AM/PM list does not change it.
HWND UIDelayPrintMolecule::s_lastFocusedBox = nullptr;

UIDelayPrintMolecule::UIDelayPrintMolecule(const _UIMoleculeInitStruct& init, bool standalone)
    : UICompositeMolecule(init),
      m_picture(nullptr),
      m_text(nullptr),
      m_standalone(standalone),
      m_twentyFourHour(false),
      m_frame(nullptr),
      m_hour(nullptr),
      m_separator(nullptr),
      m_minute(nullptr),
      m_list(nullptr),
      m_spin(nullptr),
      m_hourFeature(DelayWildcard()),
      m_minuteFeature(DelayWildcard()),
      m_amPmFeature(DelayWildcard()),
      m_amPmIndex(0),
      m_registered(false),
      m_writingBox(false) {
    readOwnDefinition();
}

// The handle is compared before the boxes are deleted, because getHwnd needs a live control.
// Clearing it keeps a destroyed window's handle, which Windows may reuse, from matching a box of
// another instance. The picture and text are not deleted here, as they come from the composite's
// children.
UIDelayPrintMolecule::~UIDelayPrintMolecule() {
    for (UIEditControl* box : {m_hour, m_minute}) {
        if (box != nullptr && s_lastFocusedBox == box->getHwnd()) s_lastFocusedBox = nullptr;
    }
    delete m_frame;
    delete m_hour;
    delete m_separator;
    delete m_minute;
    delete m_list;
    delete m_spin;
}

UIMolecule* UIDelayPrintMolecule::Create(const _UIMoleculeInitStruct& init, int argument) {
    // Any nonzero argument makes the molecule standalone, which leaves its controls independent of
    // the fax send option.
    return new UIDelayPrintMolecule(init, argument != 0);
}

// After the composite's children are made.
void UIDelayPrintMolecule::readOwnDefinition() {
    setSize(0, 19);
    // Only the first image and the first text among the children are taken. Either pointer stays
    // null when the definition has no such child.
    for (UIMolecule* child : getChildren()) {
        if (m_picture == nullptr && dynamic_cast<UIImageMolecule*>(child) != nullptr) m_picture = child;
        if (m_text == nullptr && dynamic_cast<UITextMolecule*>(child) != nullptr) m_text = child;
    }
}

int UIDelayPrintMolecule::getAvailability() {
    // With no children there is nothing for the composite to judge by, so the plain molecule's
    // answer is used.
    return getChildren().empty() ? UIMolecule::getAvailability() : UICompositeMolecule::getAvailability();
}

// The picture gets a 20-unit strip on the left, and the time controls start 9 units below the top
// of the text. For x = 10, y = 5 and a column of 150, the picture goes to (10, 5), the text to
// (30, 5) with width 130, and the corner handed to the base is (30, 14).
void UIDelayPrintMolecule::place(int x, int y, int columnWidth) {
    UIChildPlacement::PlaceChild(m_picture, x, y, 16);
    x += 20;
    columnWidth -= 20;
    UIChildPlacement::PlaceChild(m_text, x, y, columnWidth);
    y += 9;
    // What lies right of the picture keeps within the column.
    if (m_width > columnWidth) m_width = columnWidth;
    UIMolecule::place(x, y, columnWidth);
}

void UIDelayPrintMolecule::setPosition(int x, int y) {
    // The offset has to be taken before the base call, which is given the new position. The
    // controls and children are moved by this difference, so they keep their places relative to
    // each other.
    const POINT offset{x - m_x, y - m_y};
    UIMolecule::setPosition(x, y);
    if (offset.x == 0 && offset.y == 0) return;
    for (UIControl* control : {static_cast<UIControl*>(m_frame), static_cast<UIControl*>(m_hour),
                               static_cast<UIControl*>(m_separator), static_cast<UIControl*>(m_minute),
                               static_cast<UIControl*>(m_list), static_cast<UIControl*>(m_spin)}) {
        if (control != nullptr) control->move(offset, false);
    }
    for (UIMolecule* child : {m_picture, m_text}) UIChildPlacement::MoveChild(child, offset.x, offset.y);
}

// Turns the stored 24-hour text into what the box shows. On a 12-hour clock "00" becomes "12",
// "09" stays "09" and "15" becomes "03". Empty text counts as 0 and so shows "12" too, while a
// 24-hour clock shows the text unchanged.
CZString UIDelayPrintMolecule::ShownHour(const CZString& stored, bool twentyFourHour) {
    if (twentyFourHour) return stored;
    int hour = DelayNumberOf(stored);
    if (hour == 0) hour = 12;
    if (hour > 12) hour -= 12;
    return DelayNumber(hour < 10 ? u"%02d" : u"%d", hour);
}

// The reverse of ShownHour, which needs the AM/PM choice to restore the half of the day. "03" with
// PM becomes "15", "12" with PM stays "12", and "12" with AM becomes "00".
CZString UIDelayPrintMolecule::StoredHour(const CZString& typed, bool twentyFourHour, bool pm) {
    if (twentyFourHour) return typed;
    int hour = DelayNumberOf(typed);
    if (hour < 12 && pm) hour += 12;
    if (hour == 12 && !pm) hour = 0;
    return DelayNumber(hour > 9 ? u"%d" : u"%02d", hour);
}

// 0 (AM) only when the stored choice, else the default, is AM; no choice
// at all counts as PM.
int UIDelayPrintMolecule::amPmIndexOfSettings() {
    ValueId value;
    OptionFeatureRef amPm = m_featureServices->GetOptionFeature(m_amPmFeature);
    // The default is asked for only when no value is stored, so a stored choice wins. The index
    // returned is also a row of the list, which relies on the definition giving the AM option
    // first and PM second.
    if (!amPm.GetValue(value, FeatureRef::UFAE_NO_ASSERT) && !amPm.GetDefaultValue(value, FeatureRef::UFAE_NO_ASSERT))
        return 1;
    return value.GetValueEnum() == kDelayAmValue ? 0 : 1;
}

// The stored text, else the default; empty when there is neither.
CZString UIDelayPrintMolecule::storedOrDefault(const FeatureIdWithContext& feature) {
    CZString text;
    StringFeatureRef ref = m_featureServices->GetStringFeature(feature);
    if (!ref.GetValue(text)) ref.GetDefaultValue(text, FeatureRef::UFAE_NO_ASSERT);
    return text;
}

// Limits for the spin. On a 12-hour clock the lowest hour is 1, because midnight and noon both
// show as 12.
void UIDelayPrintMolecule::hourRange(int& minimum, int& maximum) const {
    minimum = m_twentyFourHour ? 0 : 1;
    maximum = m_twentyFourHour ? 23 : 12;
}

void UIDelayPrintMolecule::initialize(HWND dialog, HFONT font, HFONT boldFont, UIToolTips* toolTips) {
    m_toolTips = toolTips;
    WCHAR clock[3] = {};
    // LOCALE_ITIME is "1" for a 24-hour clock. If the call fails, the 12-hour clock is used. The
    // answer is read once here, and the layout, the conversions and the commit all depend on it.
    m_twentyFourHour = GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_ITIME, clock, 3) > 0 && clock[0] == u'1';
    // The six controls take the ids base to base + 5, and handleMessage tells their notifications
    // apart by these ids.
    const int base = m_idAllocator->allocateId(2324, 48, -1, -1);
    const int x = m_x, y = m_y;
    int boxes = 0;
    for (const UIControlData* control : m_definition->getControls()) {
        if (control->getType() == 9) {
            // The edit boxes are recognized by their order alone: frame, hour, separator, minute.
            // Reordering them in the definition would give the hour and minute the wrong features.
            // Further boxes are ignored.
            switch (boxes++) {
                case 0:
                    // The frame is created disabled, since it is only the border around the other
                    // boxes. It is 39 wide on a 24-hour clock and 78 otherwise, which leaves room
                    // for the AM/PM list that starts at x + 37.
                    m_frame = new UIEditControl(dialog, base, *m_services, font, POINT{x, y},
                                                SIZE{m_twentyFourHour ? 39 : 78, 14}, true,
                                                WS_CHILD | WS_DISABLED | WS_BORDER | ES_AUTOVSCROLL, 0, 1, CZString(),
                                                false);
                    break;
                case 1:
                    m_hour = new UIEditControl(dialog, base + 1, *m_services, font, POINT{x + 2, y + 2}, SIZE{16, 8},
                                               true, WS_CHILD | WS_TABSTOP | ES_NUMBER | ES_AUTOVSCROLL | ES_RIGHT,
                                               UIEditControl::kNumeric, 2, CZString(), false);
                    m_hourFeature = control->getFeatureIdWithContext(getFeatures());
                    break;
                case 2:
                    m_separator = new UIEditControl(dialog, base + 2, *m_services, font, POINT{x + 18, y + 2},
                                                    SIZE{5, 8}, true, WS_CHILD | ES_AUTOVSCROLL | ES_CENTER, 0, 1,
                                                    CZString(), false);
                    break;
                case 3:
                    m_minute = new UIEditControl(dialog, base + 3, *m_services, font, POINT{x + 23, y + 2},
                                                 SIZE{14, 8}, true, WS_CHILD | WS_TABSTOP | ES_NUMBER | ES_AUTOVSCROLL,
                                                 UIEditControl::kNumeric, 2, CZString(), false);
                    m_minuteFeature = control->getFeatureIdWithContext(getFeatures());
                    break;
                default:
                    break;
            }
        } else if (control->getType() == 2 && m_list == nullptr) {
            // The list is created on a 24-hour clock as well and hidden further down, so m_list
            // being set does not mean that it is visible.
            m_list = new UIListBoxControl(dialog, base + 4, *m_services, font, POINT{x + 37, y + 2}, SIZE{39, 10},
                                          true, WS_CHILD | WS_TABSTOP | LBS_NOTIFY | LBS_HASSTRINGS, false);
            m_amPmFeature = control->getFeatureIdWithContext(getFeatures());
            if (const auto* list = dynamic_cast<const UIOptionsControlData*>(control)) {
                for (const UIOptionData& option : list->getOptions()) m_list->addString(option.getText());
            }
            // The remembered choice starts as the stored one, so that a
            // confirmed popup keeps PM when the list was never touched.
            m_amPmIndex = amPmIndexOfSettings();
            m_list->setCurSel(m_amPmIndex);
        } else if (control->getType() == 7 && m_spin == nullptr) {
            // With UDS_SETBUDDYINT the spin writes its position into its buddy, and UDS_WRAP takes
            // it from the maximum back to the minimum, such as from 23 to 0. The range 0 to 59
            // given here is replaced below once the hour box becomes the buddy.
            m_spin = new UISpinControl(dialog, base + 5, *m_services, font, POINT{m_twentyFourHour ? x + 37 : x + 76, y},
                                       SIZE{13, 14}, true, 0, 59,
                                       WS_CHILD | WS_BORDER | WS_TABSTOP | UDS_WRAP | UDS_SETBUDDYINT | UDS_AUTOBUDDY |
                                           UDS_ARROWKEYS | UDS_NOTHOUSANDS,
                                       false);
        }
    }
    UICompositeMolecule::initialize(dialog, font, boldFont, toolTips);
    if (m_separator != nullptr) m_separator->setText(CZString(u":"));
    if (m_spin != nullptr && m_hour != nullptr && m_minute != nullptr) {
        int minimum = 0, maximum = 0;
        hourRange(minimum, maximum);
        // The spin starts on the hour box, which also gets the focus at the end of this method.
        // The buddy set here replaces the one chosen through UDS_AUTOBUDDY.
        m_spin->setBuddy(m_hour->getHwnd());
        if (m_list != nullptr) m_list->setShow(!m_twentyFourHour);
        m_spin->setRange(minimum, maximum);
    }
    // With no hour stored nor given as default a 12-hour clock shows 12.
    m_writingBox = true;
    // Setting the text can raise EN_UPDATE. While m_writingBox is true, handleMessage does not
    // treat such a change as typing.
    if (m_hour != nullptr) m_hour->setText(ShownHour(storedOrDefault(m_hourFeature), m_twentyFourHour));
    if (m_minute != nullptr) m_minute->setText(storedOrDefault(m_minuteFeature));
    m_writingBox = false;
    if (m_hour != nullptr) {
        SetFocus(m_hour->getHwnd());
        // The whole hour is selected, so the first digit typed replaces it.
        m_hour->setSelection(0, -1);
    }
}

// Builds the path from the molecule's own features down to the fax send option. Registering,
// unregistering and the change test all use it, so they refer to the same setting.
FeatureIdWithContext UIDelayPrintMolecule::faxSendFeature() const {
    FeatureIdWithContext path = m_features.GetFeatureIdWithContextRef();
    path.PushFeature(FeatureId(FeatureIds::kFaxOutCol));
    path.PushFeature(FeatureId(static_cast<DataModelIds::tagFeatureEnum>(kDelayFaxSendFeature)));
    return path;
}

void UIDelayPrintMolecule::registerForNotifications() {
    UICompositeMolecule::registerForNotifications();
    // Removes the highlight until the list gets the focus. The choice itself stays in m_amPmIndex.
    if (m_list != nullptr) m_list->setCurSel(-1);
    if (!m_standalone) {
        // The observer reports later changes only, so the present state is applied here first.
        updateEnableState();
        m_featureServices->RegisterObserver(*this, SettingsInstanceId(DataModelIds::SETTINGS_CURRENT),
                                            faxSendFeature(), kDelayOrderKey);
    }
    m_registered = true;
}

void UIDelayPrintMolecule::unregisterForNotifications() {
    // commitPendingInput unregisters too, so a second call must do nothing.
    if (!m_registered) return;
    m_registered = false;
    UICompositeMolecule::unregisterForNotifications();
    if (!m_standalone) {
        m_featureServices->UnregisterObserver(*this, SettingsInstanceId(DataModelIds::SETTINGS_CURRENT),
                                              faxSendFeature(), kDelayOrderKey);
    }
}

void UIDelayPrintMolecule::ProcessNotification(const INotification& notification, unsigned) {
    if (m_standalone) return;
    const FeatureIdWithContext send = faxSendFeature();
    if (UINumberFeatureState::HasChange(notification, DataModelIds::SETTINGS_CURRENT, 0, &send)) updateEnableState();
}

// The controls are enabled only when the option has a value and that value is "send at"; with no
// value they are disabled. The frame is left out because it stays disabled throughout.
void UIDelayPrintMolecule::updateEnableState() {
    ValueId value;
    const bool set = m_featureServices->GetOptionFeature(faxSendFeature()).GetValue(value, FeatureRef::UFAE_NO_ASSERT);
    const bool enabled = set && value.GetValueEnum() == kDelayFaxSendAt;
    for (UIControl* control : {static_cast<UIControl*>(m_hour), static_cast<UIControl*>(m_separator),
                               static_cast<UIControl*>(m_minute), static_cast<UIControl*>(m_list),
                               static_cast<UIControl*>(m_spin)}) {
        if (control != nullptr) control->setEnable(enabled);
    }
    // Moves the focus to the hour so that a time can be typed at once. This has to follow the
    // enabling, as a disabled window takes no keyboard input. It also happens on registration if
    // the option is already set to "send at".
    if (enabled && m_hour != nullptr) {
        SetFocus(m_hour->getHwnd());
        m_hour->setSelection(0, -1);
    }
}

void UIDelayPrintMolecule::collectSettingIds(SetOfSettingIds& settings, std::set<DialogId>& dialogs,
                                             std::set<DialogId>& propertySheets) {
    UICompositeMolecule::collectSettingIds(settings, dialogs, propertySheets);
    for (const FeatureIdWithContext* feature : {&m_hourFeature, &m_minuteFeature, &m_amPmFeature}) {
        // A feature is still the placeholder if the definition had no control for it, and it must
        // not be collected as a setting.
        if (!UINumberFeatureState::IsNoFeature(*feature)) settings.InsertSetting(*feature);
    }
}

void UIDelayPrintMolecule::commitPendingInput() {
    // Comes first so that the values written below don't notify this molecule. Afterwards it no
    // longer follows the send option until it is registered again.
    unregisterForNotifications();
    // The list has no selection while it lacks the focus. Without this line getCurSel below would
    // find no row, and anything but row 0 is stored as PM.
    if (m_list != nullptr) m_list->setCurSel(m_amPmIndex);
    if (m_hour != nullptr) {
        // On a 12-hour clock "09" with PM selected is stored as "21". Without a list the hour is
        // taken as AM.
        m_featureServices->GetStringFeature(m_hourFeature)
            .SetValue(StoredHour(m_hour->getText(), m_twentyFourHour, m_list != nullptr && m_amPmIndex == 1));
    }
    if (m_minute != nullptr) m_featureServices->GetStringFeature(m_minuteFeature).SetValue(m_minute->getText());
    if (m_list != nullptr) {
        const int index = m_list->getCurSel(false);
        m_featureServices->GetOptionFeature(m_amPmFeature)
            .SetValue(ValueId(static_cast<DataModelIds::tagValueEnum>(index == 0 ? kDelayAmValue : kDelayPmValue)));
    }
}

int UIDelayPrintMolecule::boxValue(const UIEditControl* box) const { return DelayNumberOf(box->getText()); }

// Pads to two digits, so 7 is written as "07". A 12-hour box must not show "00", so callers write
// "12" themselves for an hour of zero.
void UIDelayPrintMolecule::setBoxNumber(UIEditControl* box, int value, bool selectAll) {
    m_writingBox = true;
    box->setText(DelayNumber(u"%02d", value));
    m_writingBox = false;
    if (selectAll) box->setSelection(0, -1);
}

// Buddy and range are changed together, because a range left from the previous control would let
// the spin step to values the new one can't hold.
void UIDelayPrintMolecule::useSpinFor(HWND buddy, int minimum, int maximum) {
    if (m_spin == nullptr) return;
    m_spin->setBuddy(buddy);
    m_spin->setRange(minimum, maximum);
}

bool UIDelayPrintMolecule::handleMessage(const _UIWindowsMessage& message) {
    if (message.message == WM_COMMAND) {
        const int id = LOWORD(message.wParam);
        const int code = HIWORD(message.wParam);
        if (m_list != nullptr && id == m_list->getId()) {
            if (code == LBN_SELCHANGE) {
                // The remembered choice is the stored one from the start, so
                // the user's first choice counts like every later one.
                if (m_list->getCurSel(true) >= 0) m_amPmIndex = m_list->getCurSel(true);
            } else if (code == LBN_SETFOCUS) {
                // Brings back the highlight that was removed when the focus left. An up-down whose
                // buddy is a list box sets the list's selection, so the range 0 to 1 steps between
                // AM and PM.
                m_list->setCurSel(m_amPmIndex);
                useSpinFor(m_list->UIControl::getHwnd(), 0, 1);
            } else if (code == LBN_KILLFOCUS) {
                // The choice has to be saved before the highlight is removed. The test for a
                // negative index keeps an empty selection from overwriting it.
                if (m_list->getCurSel(true) >= 0) m_amPmIndex = m_list->getCurSel(true);
                m_list->setCurSel(-1);
            }
        } else if (m_hour != nullptr && id == m_hour->getId()) {
            m_hour->handleMessage(message);
            if (code == EN_SETFOCUS) {
                s_lastFocusedBox = m_hour->getHwnd();
                int minimum = 0, maximum = 0;
                hourRange(minimum, maximum);
                useSpinFor(m_hour->getHwnd(), minimum, maximum);
            } else if (code == EN_KILLFOCUS) {
                const int hour = boxValue(m_hour);
                // On leaving the box, an empty or zero hour becomes 12 on a 12-hour clock.
                // Otherwise the number is padded, and an empty box on a 24-hour clock becomes
                // "00".
                if (!m_twentyFourHour && hour == 0) {
                    m_writingBox = true;
                    m_hour->setText(CZString(u"12"));
                    m_writingBox = false;
                } else {
                    setBoxNumber(m_hour, hour, false);
                }
            } else if (code == EN_UPDATE && !m_writingBox) {
                const CZString text = m_hour->getText();
                const int hour = DelayNumberOf(text);
                CZString wanted = text;
                // An hour beyond the clock's limit is cut back to its first digit: "25" becomes
                // "2" on a 24-hour clock, and "13" becomes "1" on a 12-hour one. A single "0" is
                // allowed on both, as it may be the start of "07".
                if ((m_twentyFourHour && hour > 23) || (!m_twentyFourHour && hour > 12)) wanted = text.Left(1);
                if (!m_twentyFourHour && wanted == CZString(u"00")) wanted = CZString(u"0");
                if (wanted != text) {
                    m_writingBox = true;
                    // The text is written only if it differs from what was typed, since rewriting
                    // it would disturb the caret. The caret then goes behind the remaining digit,
                    // ready for the next one.
                    m_hour->setText(wanted);
                    m_writingBox = false;
                    m_hour->setSelection(1, 1);
                }
            }
        } else if (m_minute != nullptr && id == m_minute->getId()) {
            m_minute->handleMessage(message);
            if (code == EN_SETFOCUS) {
                s_lastFocusedBox = m_minute->getHwnd();
                useSpinFor(m_minute->getHwnd(), 0, 59);
            } else if (code == EN_KILLFOCUS) {
                // Pads the minute on leaving, so "5" becomes "05" and an empty box "00".
                setBoxNumber(m_minute, boxValue(m_minute), false);
            } else if (code == EN_UPDATE && !m_writingBox && boxValue(m_minute) > 59) {
                m_writingBox = true;
                // Works like the hour's limit: "75" is cut back to "7".
                m_minute->setText(m_minute->getText().Left(1));
                m_writingBox = false;
                m_minute->setSelection(1, 1);
            }
        } else if (m_separator != nullptr && id == m_separator->getId() && code == EN_SETFOCUS && m_minute != nullptr) {
            // The colon is not meant for input, so focus landing on it is passed to the minute box
            // with its text selected.
            s_lastFocusedBox = m_minute->getHwnd();
            useSpinFor(m_minute->getHwnd(), 0, 59);
            SetFocus(m_minute->getHwnd());
            m_minute->setSelection(0, -1);
        }
    }
    if (message.message == WM_VSCROLL && m_spin != nullptr &&
        reinterpret_cast<HWND>(message.lParam) == m_spin->getHwnd()) {
        // While the spin steps the AM/PM list, its choice is the one kept and
        // the time boxes stay as they are.
        if (m_list != nullptr &&
            reinterpret_cast<HWND>(SendMessageW(m_spin->getHwnd(), UDM_GETBUDDY, 0, 0)) == m_list->UIControl::getHwnd()) {
            // This case must come before the tests of the last focused box, which still names the
            // hour or minute box while the list is being stepped.
            if (m_list->getCurSel(true) >= 0) m_amPmIndex = m_list->getCurSel(true);
            message.result = 0;
            return true;
        }
        if (m_hour != nullptr && s_lastFocusedBox == m_hour->getHwnd()) {
            const int hour = boxValue(m_hour);
            if (!m_twentyFourHour && hour == 0) {
                m_writingBox = true;
                m_hour->setText(CZString(u"12"));
                m_writingBox = false;
            } else {
                // The spin has already put its number into the box. Rewriting it restores the two
                // digits, "5" becoming "05", and selects the text for typing over.
                setBoxNumber(m_hour, hour, true);
            }
            message.result = 0;
            return true;
        }
        if (m_minute != nullptr && s_lastFocusedBox == m_minute->getHwnd()) {
            setBoxNumber(m_minute, boxValue(m_minute), true);
            message.result = 0;
            return true;
        }
    }
    // WM_COMMAND messages reach this point even after being acted on above, and false is returned
    // for them. Only the spin's scroll messages end early with true.
    handleCommonMessage(message, m_hour);
    handleCommonMessage(message, m_minute);
    handleCommonMessage(message, m_list);
    return false;
}
