#include "uicomponent/framework/UITvTabManager.h"

#include <algorithm>
#include "uicomponent/datalayer/UIContainerData.h"
#include "uicomponent/datalayer/UIDataDrivenStringGenerator.h"
#include "uicomponent/ground/UIDllMain.h"
#include "uicomponent/framework/UIEventProcessor.h"
#include "uicomponent/framework/UITreeViewTab.h"
#include "datamodel/attributes/SetOfSettingIds.h"
#include "datamodel/datamodeldll/events/EventNotification.h"
#include "datamodel/datamodeldll/featureservices/FeatureRef.h"
#include "datamodel/datamodeldll/featureservices/FeatureServices.h"
#include "datamodel/datamodeldll/featureservices/ListOfFeaturesRef.h"
#include "datamodel/datamodeldll/featureservices/OptionFeatureRef.h"
#include "environment/User.h"
#include "utilities/ground/ZelorException.h"
#include "utilities/ground/UtilitiesDllPerThreadStorage.h"
#include "platform/gdi/WinGdi.h"
#include "platform/windows/WinInput.h"
#include "platform/gdi/WinPaint.h"
#include "platform/controls/WinPropSheet.h"
#include "platform/process/WinThread.h"
#include "datamodel/ground/ValueIds.h"

namespace {
constexpr unsigned kTvTabOrderKey = 26022;
constexpr int kTvDefaultSettingsEntry = ValueIds::kZdrvSavedSettings_DrvSavedSettingsDefaultSettings;
constexpr int kTvApplyButtonId = 0x3021;
constexpr WPARAM kTvHotKeyCharacter = 24;  // Ctrl with the 24th letter
const char16_t* const kTvPreviousProc = u"TvTabWin";
const char16_t* const kTvManager = u"TvTabManager";
const char16_t* const kTvAreaPreviousProc = u"TvSubClassWin";
constexpr int kTvMaxLabel = 255;

const DataModelIds::EventEnum kTvTabEvents[] = {
    DataModelIds::EVENT_DRIVER_UI_TAB_ACTIVATED,    DataModelIds::EVENT_SAVED_SETTINGS_LOADED,
    DataModelIds::EVENT_DRIVER_UI_DEFAULT,          DataModelIds::EVENT_DRIVER_UI_DEFAULT_ALL,
    DataModelIds::EVENT_DRIVER_UI_HELP,             DataModelIds::EVENT_DRIVER_UI_REFRESH_TREE_VIEW};

std::unique_ptr<UITvControl> MakeTvControl(const UITvControlData* definition, UIEventProcessor* events,
                                           IDataUpdater* writer, FeatureServices* services,
                                           UIDataDrivenStringGenerator* strings) {
    switch (definition->getKind()) {
        case UITvControlData::kNode:
            return std::unique_ptr<UITvControl>(new UITvNodeControl(definition, events, writer, services, strings));
        case UITvControlData::kCombo:
            return std::unique_ptr<UITvControl>(new UITvComboControl(definition, events, writer, services, strings));
        case UITvControlData::kSpin:
            return std::unique_ptr<UITvControl>(new UITvSpinControl(definition, events, writer, services, strings));
        case UITvControlData::kButton:
            return std::unique_ptr<UITvControl>(new UITvButtonControl(definition, events, writer, services, strings));
        case UITvControlData::kEdit:
            return std::unique_ptr<UITvControl>(new UITvEditControl(definition, events, writer, services, strings));
        case UITvControlData::kPointsCombo:
            return std::unique_ptr<UITvControl>(
                new UITvPointsComboControl(definition, events, writer, services, strings));
        case UITvControlData::kPointsSpin:
            return std::unique_ptr<UITvControl>(
                new UITvPointsSpinControl(definition, events, writer, services, strings));
        default:
            return nullptr;
    }
}

void SendPageNotice(WNDPROC previous, HWND dialog, UINT code) {
    PSHNOTIFY notice{};
    notice.hdr.hwndFrom = dialog;
    notice.hdr.idFrom = 0;
    notice.hdr.code = code;
    CallWindowProcW(previous, dialog, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&notice));
}
}  // namespace

UITvTabManager::UITvTabManager(const UITvTabData* definition, HINSTANCE module, HANDLE sheet,
                               PFNCOMPROPSHEET sheetFunction, UIEventProcessor* eventProcessor, UIServices* services,
                               FeatureServices* featureServices, UIMode mode, UIDataDrivenStringGenerator* strings,
                               ProductData* product)
    : IDataUpdater(*featureServices),
      m_definition(definition),
      m_sheet(sheet),
      m_sheetFunction(sheetFunction),
      m_eventProcessor(eventProcessor),
      m_services(services),
      m_featureServices(featureServices),
      m_strings(strings),
      m_product(product),
      m_mode(mode) {
    for (DataModelIds::EventEnum event : kTvTabEvents) {
        m_featureServices->RegisterObserver(*this, EventId(event), kTvTabOrderKey);
    }
    for (const std::unique_ptr<UITvControlData>& entry : definition->getControls()) {
        std::unique_ptr<UITvControl> control =
            MakeTvControl(entry.get(), eventProcessor, this, featureServices, strings);
        if (control && control->isAvailable()) m_controls.push_back(std::move(control));
    }
    // A heading with nothing below it goes; one at the end stays.
    for (size_t i = 0; i + 1 < m_controls.size();) {
        if (m_controls[i]->getKind() == UITvControlData::kNode &&
            m_controls[i + 1]->getLevel() <= m_controls[i]->getLevel()) {
            m_controls.erase(m_controls.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
    m_items.resize(m_controls.size());
    for (size_t i = 0; i < m_controls.size(); ++i) m_controls[i]->Initialize(&m_items[i]);
    m_title = definition->getTitle();
    m_callerName = UIDataDrivenStringGenerator::PrinterNameOf(*featureServices);

    COMPROPSHEETUI sheetItems{};
    sheetItems.cbSize = sizeof(COMPROPSHEETUI);
    sheetItems.Flags = CPSUIF_UPDATE_PERMISSION;
    sheetItems.hInstCaller = module;
    sheetItems.pCallerName = const_cast<LPWSTR>(m_callerName.c_str());
    sheetItems.UserData = reinterpret_cast<ULONG_PTR>(this);
    sheetItems.pfnCallBack = &UITvTabManager::SheetCallback;
    sheetItems.pOptItem = m_items.data();
    sheetItems.pDlgPage = CPSUI_PDLGPAGE_TREEVIEWONLY;
    sheetItems.cOptItem = static_cast<WORD>(m_items.size());
    sheetItems.pOptItemName = const_cast<LPWSTR>(m_title.c_str());
    sheetItems.CallerVersion = 0x100;
    sheetItems.OptItemVersion = 0x400;
    if (m_sheetFunction != nullptr) {
        m_sheetAnswer = m_sheetFunction(m_sheet, CPSFUNC_ADD_PCOMPROPSHEETUIW, reinterpret_cast<LPARAM>(&sheetItems), 0);
    }
}

UITvTabManager::~UITvTabManager() {
    removeHook();
    if (m_dialog != nullptr && IsWindow(m_dialog)) RemovePropW(m_dialog, kTvManager);
    for (DataModelIds::EventEnum event : kTvTabEvents) {
        if (event == DataModelIds::EVENT_DRIVER_UI_TAB_ACTIVATED && m_renamed) continue;
        m_featureServices->UnregisterObserver(*this, EventId(event), kTvTabOrderKey);
    }
    for (std::unique_ptr<UITvControl>& control : m_controls) control->unregister();
}

// ---- The sheet's callbacks --------------------------------------------------------------

LONG UITvTabManager::SheetCallback(CPSUICBPARAM* param) {
    auto* manager = reinterpret_cast<UITvTabManager*>(param->UserData);
    try {
        return manager != nullptr ? manager->handleCallback(param) : CPSUICB_ACTION_NONE;
    } catch (const std::exception& e) {
        ShowTvCallbackFailure(&e, param->hDlg, __LINE__, u"TvTabCallBack");
    } catch (...) {
        ShowTvCallbackFailure(nullptr, param->hDlg, __LINE__, u"TvTabCallBack");
    }
    return CPSUICB_ACTION_NONE;
}

LONG UITvTabManager::handleCallback(CPSUICBPARAM* param) {
    switch (param->Reason) {
        case CPSUICB_REASON_SETACTIVE:
            onSetActive(param->hDlg);
            return CPSUICB_ACTION_REINIT_ITEMS;
        case CPSUICB_REASON_KILLACTIVE:
            for (std::unique_ptr<UITvControl>& control : m_controls) control->unregister();
            removeHook();
            return CPSUICB_ACTION_NONE;
        case CPSUICB_REASON_OPTITEM_SETFOCUS: {
            const OPTITEM* current = param->pCurItem;
            if (!m_pushButtonAreaSubclassed && current != nullptr && current->pOptType != nullptr &&
                current->pOptType->Type == TVOT_PUSHBUTTON) {
                HWND area = GetDlgItem(GetDlgItem(param->hDlg, kTreeViewId), kTreeViewPushButtonId);
                if (area != nullptr) {
                    const LONG_PTR previous = SetWindowLongPtrW(
                        area, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&UITvTabManager::PushButtonAreaProc));
                    SetPropW(area, kTvAreaPreviousProc, reinterpret_cast<HANDLE>(previous));
                    m_pushButtonAreaSubclassed = true;
                }
            }
            LONG answer = CPSUICB_ACTION_NONE;
            for (std::unique_ptr<UITvControl>& control : m_controls) {
                answer = std::max(answer, control->onFocus(param));
                const OPTITEM* item = control->getOptItem();
                if (item == param->pCurItem && item->pOptType != nullptr && item->pOptType->Type == TVOT_PUSHBUTTON) {
                    break;
                }
            }
            return answer;
        }
        case CPSUICB_REASON_SEL_CHANGED: {
            for (std::unique_ptr<UITvControl>& control : m_controls) control->onChange(param, param->hDlg);
            const OPTITEM* current = param->pCurItem;
            const bool edit = current != nullptr && current->pOptType != nullptr && current->pOptType->Type == TVOT_EDITBOX;
            return edit ? CPSUICB_ACTION_NONE : CPSUICB_ACTION_REINIT_ITEMS;
        }
        default:
            return CPSUICB_ACTION_NONE;
    }
}

void UITvTabManager::onSetActive(HWND dialog) {
    if (!m_dialogSubclassed && dialog != nullptr) {
        m_dialog = dialog;
        const LONG_PTR previous =
            SetWindowLongPtrW(dialog, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&UITvTabManager::DialogProc));
        SetPropW(dialog, kTvPreviousProc, reinterpret_cast<HANDLE>(previous));
        SetPropW(dialog, kTvManager, reinterpret_cast<HANDLE>(this));
        m_dialogSubclassed = true;
        UIContainerData* container = m_definition->getContainer();
        if (container != nullptr) {
            m_treeViewTab = std::make_unique<UITreeViewTab>(m_featureServices, m_strings, m_eventProcessor, m_services,
                                                            m_featureServices->GetFeatures(), m_product,
                                                            GetDlgItem(dialog, kTreeViewId));
            m_treeViewTab->initializePage(container);
            PostMessageW(dialog, kActivateMessage, 0, 0);
        } else {
            m_eventProcessor->incrementVisitedTabCount();
        }
    }
    for (std::unique_ptr<UITvControl>& control : m_controls) control->refresh();
    if (m_mode == UI_MODE_PRINTER && m_hook == nullptr && User(CZString(u"PrinterDriver")).IsUserAdmin()) {
        m_hook = SetWindowsHookExW(WH_MSGFILTER, &UITvTabManager::HotKeyHook, nullptr, GetCurrentThreadId());
        if (m_hook != nullptr) TlsSetValue(GetUIDllTlsSlot(), this);
    }
}

void UITvTabManager::removeHook() {
    if (m_hook == nullptr) return;
    UnhookWindowsHookEx(m_hook);
    m_hook = nullptr;
    if (TlsGetValue(GetUIDllTlsSlot()) == this) TlsSetValue(GetUIDllTlsSlot(), nullptr);
}

LRESULT UITvTabManager::HotKeyHook(int code, WPARAM wParam, LPARAM lParam) {
    auto* manager = static_cast<UITvTabManager*>(TlsGetValue(GetUIDllTlsSlot()));
    const auto* message = reinterpret_cast<const MSG*>(lParam);
    if (manager != nullptr && manager->m_dialog != nullptr && code == MSGF_DIALOGBOX && message != nullptr &&
        message->message == WM_CHAR && message->wParam == kTvHotKeyCharacter && GetKeyState(VK_SHIFT) < 0) {
        PostMessageW(manager->m_dialog, kAdminDialogMessage, 0, 0);
        return -1;
    }
    return CallNextHookEx(manager != nullptr ? manager->m_hook : nullptr, code, wParam, lParam);
}

// ---- The page's dialog ------------------------------------------------------------------

void UITvTabManager::reinitItems(HWND dialog) {
    auto previous = reinterpret_cast<WNDPROC>(GetPropW(dialog, kTvPreviousProc));
    if (previous == nullptr) return;
    SendPageNotice(previous, dialog, PSN_KILLACTIVE);
    SendPageNotice(previous, dialog, PSN_SETACTIVE);
}

// The container's molecules made on the page, shown, registered and
// announced; its help id is the current one.
void UITvTabManager::activateTab(HWND dialog) {
    const _UIWindowsMessage first{0, dialog, WM_INITDIALOG, 0, 0, 0};
    m_treeViewTab->initDialog(first, m_definition->getContainer()->getId());
    SetForegroundWindow(GetParent(dialog));
    m_treeViewTab->registerMolecules();
    m_featureServices->ProcessEvent(
        EventNotification(EventId(DataModelIds::EVENT_DRIVER_UI_TAB_ACTIVATED), m_treeViewTab->getDialog()));
    m_eventProcessor->setHelpId(m_definition->getContainer()->getHelpId());
}

bool UITvTabManager::handleTabMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& answer) {
    if (message == kActivateMessage) {
        if (m_treeViewTab->getDialog() == nullptr) activateTab(dialog);
        return false;
    }
    if (message == kRefreshMessage) reinitItems(dialog);
    if (message == kAdminDialogMessage) return false;
    const _UIWindowsMessage record{0, dialog, message, wParam, lParam, 0};
    if (!m_treeViewTab->handleMessage(record)) return false;
    if (message != WM_NOTIFY) {
        answer = record.result;
        return true;
    }
    // The sheet's own page hears its notices too; the tab's answer (the
    // dialog's message result) is the one the sheet gets.
    auto previous = reinterpret_cast<WNDPROC>(GetPropW(dialog, kTvPreviousProc));
    const LONG_PTR kept = GetWindowLongPtrW(dialog, DWLP_MSGRESULT);
    if (previous != nullptr) CallWindowProcW(previous, dialog, message, wParam, lParam);
    SetWindowLongPtrW(dialog, DWLP_MSGRESULT, kept);
    answer = kept;
    return true;
}

bool UITvTabManager::handleDialogMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& answer) {
    if (m_treeViewTab) return handleTabMessage(dialog, message, wParam, lParam, answer);
    if (message == kRefreshMessage) {
        reinitItems(dialog);
    } else if (message == kAdminDialogMessage) {
        m_eventProcessor->displayDialog(kAdminDialogKey, m_featureServices->GetFeatures(), dialog);
    } else if (message == WM_NOTIFY) {
        const auto* notice = reinterpret_cast<const PSHNOTIFY*>(lParam);
        void* mode = reinterpret_cast<void*>(static_cast<LONG_PTR>(m_mode));
        if (notice->hdr.code == PSN_QUERYCANCEL) {
            m_eventProcessor->notifyDataModel(DataModelIds::EVENT_DRIVER_UI_MAIN_CANCEL, mode);
        } else if (notice->hdr.code == PSN_APPLY && m_eventProcessor->incrementNotificationCount()) {
            // Every visited page has accepted: the count starts again.
            m_eventProcessor->resetNotificationCount();
            m_eventProcessor->notifyDataModel(
                notice->lParam == 1 ? DataModelIds::EVENT_DRIVER_UI_MAIN_OK : DataModelIds::EVENT_DRIVER_UI_MAIN_APPLY,
                mode);
        }
    }
    return false;
}

LRESULT UITvTabManager::DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    try {
        auto* manager = reinterpret_cast<UITvTabManager*>(GetPropW(dialog, kTvManager));
        LRESULT answer = 0;
        if (manager != nullptr && manager->handleDialogMessage(dialog, message, wParam, lParam, answer)) return answer;
        if (message >= kActivateMessage && message <= kAdminDialogMessage) return 0;
        auto previous = reinterpret_cast<WNDPROC>(GetPropW(dialog, kTvPreviousProc));
        if (previous == nullptr) return DefWindowProcW(dialog, message, wParam, lParam);
        if (message == WM_DESTROY) {
            RemovePropW(dialog, kTvPreviousProc);
            RemovePropW(dialog, kTvManager);
            SetWindowLongPtrW(dialog, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
            return CallWindowProcW(previous, dialog, message, wParam, lParam);
        }
        if (message == WM_CONTEXTMENU) return 0;
        answer = CallWindowProcW(previous, dialog, message, wParam, lParam);
        if (manager != nullptr && manager->m_mode == UI_MODE_PRINTER) {
            EnableWindow(GetDlgItem(GetParent(dialog), kTvApplyButtonId), FALSE);
        }
        return answer;
    } catch (const std::exception& e) {
        ShowTvCallbackFailure(&e, dialog, 829, u"SubClassTvTabWinProcProxie");
    } catch (...) {
        ShowTvCallbackFailure(nullptr, dialog, 829, u"SubClassTvTabWinProcProxie");
    }
    return 0;
}

// Only the buttons' own labels (wParam 1) reach the area, sized to the text.
LRESULT UITvTabManager::PushButtonAreaProc(HWND area, UINT message, WPARAM wParam, LPARAM lParam) {
    auto previous = reinterpret_cast<WNDPROC>(GetPropW(area, kTvAreaPreviousProc));
    if (previous == nullptr) return DefWindowProcW(area, message, wParam, lParam);
    if (message == WM_SETTEXT) {
        if (wParam == 0) return 0;
        return CallWindowProcW(previous, area, message, 0, lParam);
    }
    if (message == WM_WINDOWPOSCHANGING) {
        WCHAR text[kTvMaxLabel + 1] = {};
        const int length = GetWindowTextW(area, text, kTvMaxLabel + 1);
        if (length > 0) {
            HDC context = GetDC(area);
            SIZE extent{};
            GetTextExtentPoint32W(context, text, length, &extent);
            ReleaseDC(area, context);
            auto* position = reinterpret_cast<WINDOWPOS*>(lParam);
            position->cx = extent.cx + 8;
            position->cy = extent.cy + 8;
        }
    }
    if (message == WM_DESTROY) {
        RemovePropW(area, kTvAreaPreviousProc);
        SetWindowLongPtrW(area, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
    }
    return CallWindowProcW(previous, area, message, wParam, lParam);
}

// ---- Data-model events ------------------------------------------------------------------

void UITvTabManager::restoreDefaults() {
    SetOfSettingIds settings;
    std::set<int> dialogKeys, sheetKeys;
    for (std::unique_ptr<UITvControl>& control : m_controls) control->collectSettingIds(settings, dialogKeys, sheetKeys);
    m_featureServices->SetToDefaultValues(settings, static_cast<DataModelIds::FeaturesParticipatingInFormatEnum>(213),
                                          DataModelIds::IOECONTEXT_EXCLUSIVE, DataModelIds::IOEFE_INCLUSIVE);
    FeatureIdWithContext saved;
    saved.PushFeature(FeatureId(CZString(u"zdrv-saved-settings")));
    ValueId value;
    m_featureServices->GetOptionFeature(saved).GetValue(value, FeatureRef::UFAE_NO_ASSERT);
    if (value.GetValueEnum() != kTvDefaultSettingsEntry) notifyUserChange();
    PostMessageW(m_dialog, kRefreshMessage, 0, 0);
}

void UITvTabManager::renameLastPage() {
    // Without a title the tab keeps the sheet's own name rather than going blank.
    if (m_mode == UI_MODE_DOCUMENT && !m_title.IsEmpty() && m_sheetFunction != nullptr && m_sheet != nullptr) {
        const LONG_PTR count = m_sheetFunction(m_sheet, CPSFUNC_GET_PAGECOUNT, 0, 0);
        if (count > 0) {
            std::vector<HANDLE> pages(static_cast<size_t>(count));
            const LONG_PTR written = m_sheetFunction(m_sheet, CPSFUNC_GET_HPSUIPAGES,
                                                     reinterpret_cast<LPARAM>(pages.data()), count);
            if (written > 0) {
                m_sheetFunction(m_sheet, CPSFUNC_SET_PSUIPAGE_TITLEW,
                                reinterpret_cast<LPARAM>(pages[static_cast<size_t>(written) - 1]),
                                reinterpret_cast<LPARAM>(m_title.c_str()));
            }
        }
    }
    m_featureServices->UnregisterObserver(*this, EventId(DataModelIds::EVENT_DRIVER_UI_TAB_ACTIVATED), kTvTabOrderKey);
    m_renamed = true;
}

void UITvTabManager::ProcessNotification(const INotification& notification, unsigned) {
    const auto* event = dynamic_cast<const EventNotification*>(&notification);
    if (event == nullptr) return;
    const bool ours = m_dialog != nullptr && event->GetParam() == m_dialog;
    switch (event->GetEventId().GetEventEnum()) {
        case DataModelIds::EVENT_DRIVER_UI_DEFAULT:
            if (ours) restoreDefaults();
            break;
        case DataModelIds::EVENT_DRIVER_UI_DEFAULT_ALL:
            if (ours) PostMessageW(m_dialog, kRefreshMessage, 0, 0);
            break;
        case DataModelIds::EVENT_SAVED_SETTINGS_LOADED:
            if (m_dialog != nullptr && IsWindowVisible(GetDlgItem(m_dialog, kTreeViewId))) {
                PostMessageW(m_dialog, kRefreshMessage, 0, 0);
            }
            break;
        case DataModelIds::EVENT_DRIVER_UI_TAB_ACTIVATED:
            if (!m_renamed) renameLastPage();
            break;
        case DataModelIds::EVENT_DRIVER_UI_HELP:
            if (ours && m_definition->getContainer() != nullptr) {
                m_eventProcessor->launchHelp(m_definition->getContainer()->getHelpId());
            }
            break;
        case DataModelIds::EVENT_DRIVER_UI_REFRESH_TREE_VIEW:
            if (m_dialog != nullptr) PostMessageW(m_dialog, kRefreshMessage, 0, 0);
            break;
        default:
            break;
    }
}
