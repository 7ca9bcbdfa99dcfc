/*
 * Runs a popup from window creation to its closing. WM_INITDIALOG sizes the window, runs the open
 * actions and makes the molecules' controls; after that, commands and data model events drive it
 * until OK or Cancel ends it. m_dialog gates messages and events, and m_changed gathers user
 * changes until OK announces them. The open and OK actions themselves come from the popup's
 * definition.
 */
#include "uicomponent/framework/UIPopupDialog.h"

#include <algorithm>

#include "uicomponent/framework/UIDialogProcedures.h"
#include "uicomponent/framework/UIEventProcessor.h"
#include "uicomponent/framework/UILayoutManager.h"
#include "uicomponent/ground/UIServices.h"
#include "datamodel/datamodeldll/events/EventNotification.h"
#include "datamodel/datamodeldll/featureservices/FeatureServices.h"
#include "datamodel/datamodeldll/featureservices/OptionFeatureRef.h"
#include "utilities/utilitiesdll/ui/HotKeyHandler.h"
#include "platform/windows/WinDialog.h"
#include "datamodel/ground/ValueIds.h"

namespace {
constexpr int kPopupIdBase = 500;
constexpr unsigned kPopupOrderKey = 26022;
constexpr int kSeeNoMolecules = 3;  // popup kind that asks no molecule on init or validation events
constexpr WORD kCloseConfirmedCommand = 1000;
}  // namespace

UIPopupDialog::UIPopupDialog(const _UIPopupDialogInitStruct& init)
    : UIMoleculeContainer(init.featureServices, init.stringGenerator, init.eventProcessor, init.services,
                          init.features, init.productData, kPopupIdBase),
      m_callerValue(init.callerValue),
      m_dialogId(init.definition->getId()),
      m_changed(false),
      m_foregroundHotKey(init.foregroundHotKey),
      m_hotKey(0),
      m_ownerWindow(nullptr),
      m_newItem(init.newItem),
      m_customData(init.customData) {
    setDefinition(init.definition);
    buildColumns();
    // Without layOutNow the settings set stays empty and m_ownerWindow stays null. Code that needs
    // an owner must then fall back to the window's parent, as preparePrintWith does.
    if (init.layOutNow) {
        collectAllSettingIds(m_settings);
        layOut();
        m_ownerWindow = init.ownerWindow;
    }
}

void UIPopupDialog::layOut() {
    setSize(m_definition->getSize().first, m_definition->getSize().second);
    setMargins(m_definition->getTopMargin(), m_definition->getBottomMargin());
    UILayoutManager().layout(*this, true, 0, 0);
}

UIPopupDialog::~UIPopupDialog() = default;

int UIPopupDialog::popupKind() const { return m_definition != nullptr ? m_definition->getValidationKind() : 0; }

void UIPopupDialog::notifyUserChange() { m_changed = true; }

// Pending input is committed first so that validation and the OK actions see what was just typed.
// A molecule that fails in kinds 3 and 4 stops everything after it, so neither the change notice
// nor an OK action runs.
bool UIPopupDialog::onOK() {
    for (UIMolecule* molecule : m_molecules) molecule->commitPendingInput();
    if (popupKind() == 3 || popupKind() == 4) {
        for (UIMolecule* molecule : m_molecules) {
            if (!molecule->validate()) return false;
        }
    }
    // The qualified call is needed: this class's override only sets m_changed and would announce
    // nothing.
    if (m_changed) UIMoleculeContainer::notifyUserChange();
    return validateAndCommit();
}

void UIPopupDialog::publishValidationState() {
    int failing = 0;
    // Asks each molecule without stopping at the first failure, since observers receive the full
    // count. With three molecules of which two fail, failing is 2.
    for (UIMolecule* molecule : m_molecules) {
        if (!molecule->validate()) ++failing;
    }
    // The state lives on this stack frame, so its address is good only while notifyDataModel runs.
    UIValidationState state{m_dialog, failing};
    m_eventProcessor->notifyDataModel(DataModelIds::EVENT_DRIVER_UI_VALIDATION_UPDATE, &state);
}

bool UIPopupDialog::handleMessage(const _UIWindowsMessage& message) {
    // Before the window is known only WM_INITDIALOG passes, and afterwards only messages for that
    // same window.
    if (message.hwnd != m_dialog && !(message.message == WM_INITDIALOG && m_dialog == nullptr)) return false;
    switch (message.message) {
        case WM_CLOSE:
            EndDialog(message.hwnd, 0);
            return false;
        case WM_DESTROY:
            savePageState();
            // The launcher commits or rolls back after the window is gone:
            // a molecule still listening would answer the rollback's
            // notifications by writing again, past the undo.
            unregisterMolecules();
            break;
        case WM_INITDIALOG: {
            HWND window = message.hwnd;
            m_services->getDialogConversion().initDialogConversions(window);
            SetWindowTextW(window, m_definition->getTitle().c_str());
            const SIZE client = m_services->getDialogConversion().dialogUnitsToPixels(SIZE{m_width, m_height});
            RECT outer{}, inner{};
            GetWindowRect(window, &outer);
            GetClientRect(window, &inner);
            // The difference between outer and inner size is the frame and caption. If the window
            // is 316 wide with a client width of 300 and the molecules need 400, the new width is
            // 400 + 316 - 300 = 416.
            const int width = client.cx + (outer.right - outer.left) - (inner.right - inner.left);
            const int height = client.cy + (outer.bottom - outer.top) - (inner.bottom - inner.top);
            POINT origin{0, 0};
            // The popup opens at the top left of its owner's client area, or at 0,0 when it has no
            // owner.
            if (HWND owner = GetParent(window)) ClientToScreen(owner, &origin);
            // Moved back onto the screen where it would reach past it, so
            // that its buttons stay in reach; never past its left or top.
            RECT screen{0, 0, 0, 0};
            GetWindowRect(GetDesktopWindow(), &screen);
            const auto inside = [](LONG from, LONG size, LONG low, LONG high) {
                // On a 1920 wide screen, a popup 400 wide at 1800 moves to 1520. One 2000 wide
                // would get -80, which max raises to 0.
                return from + size <= high ? from : std::max(low, high - size);
            };
            origin.x = inside(origin.x, width, screen.left, screen.right);
            origin.y = inside(origin.y, height, screen.top, screen.bottom);
            MoveWindow(window, origin.x, origin.y, width, height, TRUE);
            // Set before the open actions run, because they use m_dialog to change the caption and
            // to find the window their message boxes and popups belong to.
            m_dialog = window;
            try {
                runOpenActions();
                if (m_foregroundHotKey) m_hotKey = HotKeyHandler::RegisterSetForegroundWindowHotKey(window);
                const auto* block = reinterpret_cast<const UIRoutingBlock*>(message.lParam);
                // A routing block in lParam supplies the id for initDialog; without one the
                // definition's id is used.
                if (initDialog(message, block != nullptr ? static_cast<int>(block->id) : m_dialogId)) {
                    registerMolecules();
                    for (DataModelIds::EventEnum event : {DataModelIds::EVENT_DRIVER_UI_VALIDATE,
                                                          DataModelIds::EVENT_DRIVER_UI_DEFAULT,
                                                          DataModelIds::EVENT_DRIVER_UI_HELP}) {
                        m_featureServices->RegisterObserver(*this, EventId(event), kPopupOrderKey);
                    }
                    // Published once the controls exist, so observers start with a correct count
                    // instead of waiting for the first validate event.
                    if (popupKind() != kSeeNoMolecules) publishValidationState();
                }
            } catch (...) {
                // A popup whose molecules cannot be shown does not stay open
                // half made: it closes unconfirmed and the launcher passes
                // the failure on to the opener.
                m_openFailure = std::current_exception();
                EndDialog(window, 0);
                return true;
            }
            // The molecules made their controls only now, after the template
            // chose none for the focus: the dialog takes it, so that Enter
            // and Escape reach it.
            HWND focus = GetFocus();
            if (focus != window && !IsChild(window, focus)) SetFocus(window);
            return true;
        }
        case WM_COMMAND:
            if (LOWORD(message.wParam) == IDOK) {
                if (onOK()) EndDialog(message.hwnd, IDOK);
                return true;
            }
            if (LOWORD(message.wParam) == IDCANCEL) {
                EndDialog(message.hwnd, 0);
                return true;
            }
            if (LOWORD(message.wParam) == kCloseConfirmedCommand) {
                EndDialog(message.hwnd, IDOK);
                return true;
            }
            break;
        default:
            break;
    }
    // Comes after the IDOK, IDCANCEL and 1000 tests, so those commands win over a hot key of the
    // same number. A zero m_hotKey means none was registered.
    if ((message.message == WM_COMMAND || message.message == WM_HOTKEY) && m_hotKey != 0 &&
        message.wParam == m_hotKey) {
        HotKeyHandler::HandleSetForegroundHotKey(message.hwnd, m_hotKey);
        return true;
    }
    // Molecules are asked in order and the first to handle the message ends the search.
    for (UIMolecule* molecule : m_molecules) {
        if (molecule->handleMessage(message)) return true;
    }
    return false;
}

void UIPopupDialog::ProcessNotification(const INotification& notification, unsigned) {
    const auto* event = dynamic_cast<const EventNotification*>(&notification);
    if (event == nullptr) return;
    switch (event->GetEventId().GetEventEnum()) {
        case DataModelIds::EVENT_DRIVER_UI_VALIDATE:
            if (popupKind() != kSeeNoMolecules) publishValidationState();
            break;
        case DataModelIds::EVENT_DRIVER_UI_DEFAULT: {
            // The parameter names the window meant, so a popup ignores a default request for
            // another one. The null test keeps a request without a window from matching a popup
            // that has no window yet.
            if (event->GetParam() != m_dialog || m_dialog == nullptr) break;
            m_featureServices->SetToDefaultValues(m_settings, static_cast<DataModelIds::FeaturesParticipatingInFormatEnum>(213),
                                                  DataModelIds::IOECONTEXT_EXCLUSIVE, DataModelIds::IOEFE_INCLUSIVE);
            FeatureIdWithContext saved;
            saved.PushFeature(FeatureId(CZString(u"zdrv-saved-settings")));
            ValueId value;
            m_featureServices->GetOptionFeature(saved).GetValue(value, FeatureRef::UFAE_NO_ASSERT);
            // Read after the reset, so it reflects the values just set. Any saved setting other
            // than the default one marks the popup changed, and OK then announces it.
            if (value.GetValueEnum() != ValueIds::kZdrvSavedSettings_DrvSavedSettingsDefaultSettings) m_changed = true;
            break;
        }
        case DataModelIds::EVENT_DRIVER_UI_HELP:
            if (event->GetParam() == m_dialog && m_dialog != nullptr) m_eventProcessor->launchHelp(m_definition->getHelpId());
            break;
        default:
            break;
    }
}
