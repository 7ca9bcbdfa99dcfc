/*
 * Supplies the behaviour that molecules share: stored geometry and flags, defaults for the virtual
 * hooks, the info button's lifetime, and the common window messages. A message enters through
 * handleCommonMessage with the control it concerns. Drawing and colour requests go on to private
 * helpers, which check that the control is the sender before they touch it. The info button is
 * created, changed or removed by updateInfoButton as a feature's state changes, and a click on it
 * looks the message up anew through the feature services. Tooltips have to be set before a button
 * can appear.
 */
#include "uicomponent/framework/UIMolecule.h"

#include <memory>
#include <vector>
#include "uicomponent/controls/IComboListControl.h"
#include "uicomponent/controls/InfoButton.h"
#include "uicomponent/controls/UIBitmapButtonControl.h"
#include "uicomponent/controls/UIControlIdAllocator.h"
#include "uicomponent/ground/UIDllMain.h"
#include "uicomponent/ground/UIImageUtility.h"
#include "uicomponent/datalayer/UIMoleculeData.h"
#include "uicomponent/controls/UIToolTips.h"
#include "constraintengine/rules/features/InterpretedState.h"
#include "datamodel/datamodeldll/capabilities/CapabilitiesNode.h"
#include "datamodel/datamodeldll/featureservices/FeatureServices.h"
#include "utilities/utilitiesdll/machine/OperatingSystem.h"
#include "platform/controls/WinListBox.h"
#include "platform/gdi/WinPaint.h"
#include "platform/gdi/WinUserDraw.h"

namespace {
// Info button ids are allocated from here up. The number serves only as a first filter on
// WM_COMMAND; the window handle decides whose button it is.
constexpr int kFirstInfoButtonId = 60000;

bool IsHighContrastOn() {
    HIGHCONTRASTW contrast{};
    // The call needs the structure size filled in beforehand. A failed query counts as high
    // contrast being off.
    contrast.cbSize = sizeof contrast;
    return SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof contrast, &contrast, 0) != FALSE &&
           (contrast.dwFlags & HCF_HIGHCONTRASTON) != 0;
}

// The item's text, however long: the length is asked first.
std::u16string ListItemText(const DRAWITEMSTRUCT& item) {
    const bool combo = item.CtlType == ODT_COMBOBOX;
    const LRESULT length =
        SendMessageW(item.hwndItem, combo ? CB_GETLBTEXTLEN : LB_GETTEXTLEN, item.itemID, 0);
    // The list messages answer -1 on error, so this one test covers both an empty text and a
    // failed request.
    if (length <= 0) return std::u16string();
    // The reported length leaves out the terminating null, hence one extra element.
    std::vector<WCHAR> buffer(static_cast<size_t>(length) + 1, 0);
    const LRESULT copied = SendMessageW(item.hwndItem, combo ? CB_GETLBTEXT : LB_GETTEXT, item.itemID,
                                        reinterpret_cast<LPARAM>(buffer.data()));
    if (copied <= 0) return std::u16string();
    // The reported length may exceed the text really copied, so the smaller number counts: 12
    // reported and 10 copied gives a string of 10 characters.
    return std::u16string(buffer.data(), static_cast<size_t>(copied < length ? copied : length));
}
}  // namespace

UIMolecule::UIMolecule(const _UIMoleculeInitStruct& init)
    : m_definition(init.definition),
      m_idAllocator(init.idAllocator),
      m_x(0),
      m_y(0),
      m_columnWidth(0),
      m_width(0),
      m_height(0),
      m_eventProcessor(init.eventProcessor),
      m_services(init.services),
      m_dataUpdater(init.dataUpdater),
      m_featureServices(init.featureServices),
      m_stringGenerator(init.stringGenerator),
      m_productData(init.productData),
      m_infoButton(nullptr),
      m_themeEnabled(false),
      m_readOnly(false),
      m_toolTips(nullptr),
      m_container(init.container),
      m_features(init.features) {}

// A derived molecule has deleted its controls by now.
UIMolecule::~UIMolecule() {
    // Has to come before the delete: deleting the button otherwise puts its control back, as
    // deleteInfoButton relies on, and here that control no longer exists.
    if (m_infoButton != nullptr) m_infoButton->releaseControl();
    delete m_infoButton;
}

bool UIMolecule::handleMessage(const _UIWindowsMessage&) { return false; }
void UIMolecule::dump() const {}
bool UIMolecule::hasSideImage() { return false; }

void UIMolecule::setPosition(int x, int y) {
    m_x = x;
    m_y = y;
}

void UIMolecule::setSize(int width, int height) {
    m_width = width;
    m_height = height;
}

// Unlike setPosition this also records the column width; m_width keeps what setSize gave it.
void UIMolecule::place(int x, int y, int columnWidth) {
    m_x = x;
    m_y = y;
    m_columnWidth = columnWidth;
}

void UIMolecule::setThemeEnabled(bool enabled) { m_themeEnabled = enabled; }
void UIMolecule::setToolTips(UIToolTips* toolTips) { m_toolTips = toolTips; }
void UIMolecule::setReadOnly(bool readOnly) { m_readOnly = readOnly; }
bool UIMolecule::validate() { return true; }
void UIMolecule::savePageState() {}
void UIMolecule::commitPendingInput() {}
void UIMolecule::registerForNotifications() {}
void UIMolecule::unregisterForNotifications() {}
// Every value but 1 becomes 2, so a definition that says 0 still answers 2 here. A molecule that
// wants to be dropped by the container must override this.
int UIMolecule::getAvailability() { return m_definition->getAvailability() == 1 ? 1 : 2; }

void UIMolecule::setShow(bool show) {
    if (m_infoButton != nullptr) m_infoButton->setShow(show);
}

void UIMolecule::setFocus() {}
void UIMolecule::collectSettingIds(SetOfSettingIds&, std::set<DialogId>&, std::set<DialogId>&) {}

// Shows only in molecules whose definition does not use the top-level features; for the others
// getFeatures keeps asking the feature services.
void UIMolecule::retarget(ListOfFeaturesRef features) { m_features = features; }

ListOfFeaturesRef UIMolecule::getFeatures() {
    return m_definition->usesTopLevelFeatures() ? m_featureServices->GetFeatures() : m_features;
}

// Null means no image: drawListItem then keeps no room for one and draws none. An override should
// come with a matching getItemImageSize, whose answer sets the drawn size.
HBITMAP UIMolecule::getItemImage(const DRAWITEMSTRUCT*) { return nullptr; }

void UIMolecule::getItemImageSize(SIZE* size, const DRAWITEMSTRUCT*) { *size = SIZE{0, 0}; }

bool UIMolecule::hasInfoMessage(const InterpretedState& state) { return state.HasInfoBtnMsg(); }
bool UIMolecule::hasRestrictionMessage(const InterpretedState& state) { return state.HasCbrBtnMsg(); }

CZString UIMolecule::getInfoButtonMessage(InfoButton* button) {
    std::unique_ptr<FeatureRef> feature = m_featureServices->GetFeature(button->getFeature());
    std::unique_ptr<CapabilitiesNode> capabilities = feature->GetCapabilities();
    // The state is a reference obtained from the capabilities node, so the node has to stay alive
    // until the message has been taken from it.
    const InterpretedState& state = capabilities->GetInterpretedState();
    return hasRestrictionMessage(state) ? state.GetCbrBtnMsg() : state.GetInfoBtnMsg();
}

CZString UIMolecule::formatInfoButtonMessage(const CZString& text) { return text; }

void UIMolecule::ProcessNotification(const INotification&, unsigned) { dump(); }

void UIMolecule::updateInfoButton(FeatureIdWithContext feature, const InterpretedState& state, UIControl* control) {
    // A restriction outranks plain information when a state has both; 0 stands for no message and
    // so no button.
    const int kind = hasRestrictionMessage(state) ? InfoButton::kRestriction
                     : hasInfoMessage(state)      ? InfoButton::kInformation
                                                  : 0;
    if (m_infoButton != nullptr) {
        if (kind == 0) {
            deleteInfoButton();
        } else {
            // An existing button changes only its kind. The feature and control arguments are not
            // used on this path, so the button stays tied to those it was created with.
            m_infoButton->update(kind);
            m_infoButton->invalidateArea();
        }
        return;
    }
    // Without tooltips no button is made, so calls that come before setToolTips have no effect. A
    // later call with a message can still create it.
    if (kind == 0 || !m_definition->hasInfoButton() || m_toolTips == nullptr || control == nullptr) return;
    m_infoButton = new InfoButton(m_toolTips, GetUIDllModuleHandle(), GetParent(control->getHwnd()), control,
                                  m_idAllocator->allocateIdFrom(kFirstInfoButtonId), m_services, kind);
    // Puts the button directly behind the control in the z-order, which dialogs also use as tab
    // order, so Tab moves from the control to its button. The flags leave position, size and
    // activation alone.
    SetWindowPos(m_infoButton->getHwnd(), control->getHwnd(), 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    m_infoButton->setFeature(feature);
    // A button made for a hidden control must start hidden too, or it would stand alone on the
    // page.
    if (!control->getIsVisable()) m_infoButton->setShow(false);
}

void UIMolecule::deleteInfoButton() {
    // Needs an existing button and tooltip object. The tool is identified by the button's window,
    // so it is removed while the handle can still be asked for; the null afterwards lets
    // updateInfoButton create a new button later.
    m_toolTips->DeleteToolFromToolTip(m_infoButton->getHwnd());
    delete m_infoButton;  // puts the control back and repaints
    m_infoButton = nullptr;
}

bool UIMolecule::handleCommonMessage(const _UIWindowsMessage& message, UIControl* control) {
    switch (message.message) {
        case WM_DRAWITEM:
            return handleDrawItem(message, control);
        case WM_COMMAND:
            // Only this molecule's own button: another molecule's id may be
            // 60000 or more too.
            if (LOWORD(message.wParam) >= kFirstInfoButtonId && HIWORD(message.wParam) == 0 &&
                m_infoButton != nullptr && reinterpret_cast<HWND>(message.lParam) == m_infoButton->getHwnd()) {
                m_infoButton->showMessage(formatInfoButtonMessage(getInfoButtonMessage(m_infoButton)));
                return true;
            }
            return false;
        case WM_CTLCOLORSTATIC:
            return handleControlColour(message, control);
        case WM_QUERYNEWPALETTE:
            InvalidateRect(message.hwnd, nullptr, FALSE);
            return true;
        case WM_PALETTECHANGED: {
            HWND changer = reinterpret_cast<HWND>(message.wParam);
            // A window that answered its own palette change, or a child's, by repainting could set
            // off the same message again without end, so those senders are left out.
            if (changer != message.hwnd && IsChild(message.hwnd, changer) == FALSE) {
                InvalidateRect(message.hwnd, nullptr, FALSE);
            }
            return false;
        }
        case WM_THEMECHANGED:
            // Refreshes the flag that the info button is drawn with, yet reports the message as
            // not handled.
            m_themeEnabled = OperatingSystem().IsUiThemeEnabled();
            message.result = 0;
            return false;
        default:
            return false;
    }
}

bool UIMolecule::handleDrawItem(const _UIWindowsMessage& message, UIControl* control) {
    const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(message.lParam);
    if (item == nullptr) return false;
    const bool ownControl = control != nullptr && static_cast<int>(item->CtlID) == control->getId();
    if (item->CtlType == ODT_COMBOBOX || item->CtlType == ODT_LISTBOX) {
        // An empty list sends item id 0xFFFFFFFF, which the cast turns into -1. There is no text
        // or record to draw then.
        if (!ownControl || static_cast<int>(item->itemID) < 0) return false;
        return drawListItem(*item, *control, message.result);
    }
    if (item->CtlType == ODT_BUTTON) {
        // An info button only when it is this molecule's own: other buttons
        // reach ids of 60000 and more too.
        if (m_infoButton != nullptr && item->hwndItem == m_infoButton->getHwnd()) {
            m_infoButton->draw(item, m_themeEnabled);
            message.result = TRUE;
            return true;
        }
        if (ownControl) {
            // A control with the right id that is not a bitmap button falls through and is
            // reported as not handled.
            if (auto* bitmapButton = dynamic_cast<UIBitmapButtonControl*>(control)) {
                bitmapButton->Draw(*item);
                message.result = TRUE;
                return true;
            }
        }
    }
    return false;
}

bool UIMolecule::drawListItem(const DRAWITEMSTRUCT& item, UIControl& control, LRESULT& result) {
    HDC dc = item.hDC;
    // A pure focus change skips all this and only touches the focus rectangle below.
    if ((item.itemAction & (ODA_DRAWENTIRE | ODA_SELECT)) != 0) {
        const std::u16string text = ListItemText(item);
        // The item data is taken as a UIComboListItem pointer, so lists drawn here must store that
        // or null. Null counts as an enabled item.
        const auto* record = reinterpret_cast<const UIComboListItem*>(item.itemData);
        const bool windowEnabled = IsWindowEnabled(item.hwndItem) != FALSE;
        const bool enabled = windowEnabled && (record == nullptr || !record->disabled);
        // The device context's own colours unless disabled or selected.
        COLORREF textColour = GetTextColor(dc);
        COLORREF backColour = 0;
        bool coloured = true;
        if (!enabled) {
            // With clear-on-disable, a disabled window gets its text in the background's colour,
            // which hides it. A single disabled item in an enabled window stays readable in grey.
            textColour = GetSysColor(!windowEnabled && control.getClearOnDisable() ? COLOR_WINDOW : COLOR_GRAYTEXT);
            backColour = GetSysColor(COLOR_WINDOW);
        } else if ((item.itemState & ODS_SELECTED) != 0) {
            textColour = GetSysColor(COLOR_HIGHLIGHTTEXT);
            backColour = GetSysColor(COLOR_HIGHLIGHT);
        } else {
            coloured = false;
        }
        const COLORREF oldText = SetTextColor(dc, textColour);
        const COLORREF oldBack = coloured ? SetBkColor(dc, backColour) : 0;
        HBITMAP image = getItemImage(&item);
        SIZE imageSize{0, 0};
        getItemImageSize(&imageSize, &item);
        SIZE zero{0, 0};
        GetTextExtentPoint32W(dc, u"0", 1, &zero);
        const int itemHeight = item.rcItem.bottom - item.rcItem.top;
        // An image takes a square as wide as the row is high, and a third of a digit's width pads
        // the text. With left 0, row height 16 and a digit 7 wide, text starts at 18 with an image
        // and at 2 without.
        const int textLeft = item.rcItem.left + (image != nullptr ? itemHeight : 0) + zero.cx / 3;
        // The opaque flag fills the whole row with the background colour, even for an empty text.
        // The image must therefore be drawn after it, or it would be painted over.
        ExtTextOutW(dc, textLeft, item.rcItem.top, ETO_OPAQUE, &item.rcItem, text.c_str(),
                    static_cast<UINT>(text.size()), nullptr);
        if (image != nullptr) {
            UIImageUtility::TransBlt(image, dc, item.rcItem.left, item.rcItem.top, imageSize.cx, imageSize.cy);
        }
        // The device context belongs to the sender, so its colours go back as they were; the
        // background only if it was changed.
        SetTextColor(dc, oldText);
        if (coloured) SetBkColor(dc, oldBack);
    }
    // DrawFocusRect inverts pixels, so a second call on the same rectangle erases it. That is how
    // a lost focus clears the frame, while a freshly filled row that has focus gets it drawn
    // again.
    if ((item.itemAction & ODA_FOCUS) != 0 || (item.itemState & ODS_FOCUS) != 0) DrawFocusRect(dc, &item.rcItem);
    result = 1;
    return true;
}

bool UIMolecule::handleControlColour(const _UIWindowsMessage& message, UIControl* control) {
    HDC dc = reinterpret_cast<HDC>(message.wParam);
    if (control == nullptr || dc == nullptr || reinterpret_cast<HWND>(message.lParam) != control->getHwnd()) {
        return false;
    }
    // Holds 20 characters and the terminator. A longer class name is cut, but still cannot equal
    // the short names compared below.
    WCHAR className[21] = {};
    GetClassNameW(control->getHwnd(), className, 21);
    const CZString name(className);
    const bool listOrCombo = name.CompareNoCase(u"ComboBox") == 0 || name.CompareNoCase(u"ListBox") == 0;
    // Disabled and read-only edit controls ask for their colours through the static message as
    // well. Under high contrast they are left to the default handling.
    const bool edit = name.CompareNoCase(u"Edit") == 0 && !IsHighContrastOn();
    if (!listOrCombo && !edit) return false;
    SetBkMode(dc, TRANSPARENT);
    if (control->getClearOnDisable()) SetTextColor(dc, GetSysColor(COLOR_WINDOW));
    // The answer is the brush that paints the control's background. It is a system brush, so
    // nobody may delete it.
    message.result = reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW));
    return true;
}
