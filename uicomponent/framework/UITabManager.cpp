#include "uicomponent/framework/UITabManager.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include "uicomponent/ground/UIConstants.h"
#include "uicomponent/datalayer/UIData.h"
#include "uicomponent/datalayer/UIDataValidator.h"
#include "uicomponent/framework/UIDebugLog.h"
#include "uicomponent/framework/UIDialogProcedures.h"
#include "uicomponent/framework/UIEventProcessor.h"
#include "uicomponent/controls/UIListViewControl.h"
#include "uicomponent/framework/UIMessageManager.h"
#include "uicomponent/framework/UIOffTab.h"
#include "datamodel/ground/FeatureIds.h"
#include "uicomponent/ground/UIServices.h"
#include "uicomponent/framework/UITab.h"
#include "datamodel/datamodeldll/events/EventNotification.h"
#include "datamodel/datamodeldll/featureservices/FeatureRef.h"
#include "datamodel/datamodeldll/featureservices/FeatureServices.h"
#include "datamodel/datamodeldll/featureservices/OptionFeatureRef.h"
#include "environment/User.h"
#include "utilities/ground/ExecutionContext.h"
#include "utilities/ground/Exceptions.h"
#include "utilities/ground/ThrowSupport.h"
#include "utilities/ground/ZelorException.h"
#include "utilities/utilitiesdll/ui/DialogConversion.h"
#include "utilities/utilitiesdll/texts/TextResourceLoader.h"
#include "platform/windows/WinDialog.h"
#include "platform/controls/WinListView.h"
#include "platform/windows/WinMessageBox.h"
#include "platform/gdi/WinPicture.h"
#include "platform/windows/WinResource.h"
#include "platform/gdi/WinUserDraw.h"

namespace {

constexpr UINT kFirstPaintMessage = WM_APP + 7;
constexpr int kApplyContextId = 31594;
constexpr UINT kRightToLeftText = 40586;
constexpr int kPageTemplate = 101;
constexpr int kOffTabIdStep = 1000;

// A child's rectangle in its parent's client coordinates.
RECT RectInParent(HWND child, HWND parent) {
    RECT rect{};
    GetWindowRect(child, &rect);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

void MoveChildBy(HWND child, HWND parent, int dx, int dy) {
    if (child == nullptr) return;
    const RECT rect = RectInParent(child, parent);
    SetWindowPos(child, nullptr, rect.left + dx, rect.top + dy, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// How far the frame must move back (negative) so that from..from + size
// ends inside low..high; it never moves past low.
LONG ShiftInside(LONG from, LONG size, LONG low, LONG high) {
    if (from + size <= high) return 0;
    return std::max(low, high - size) - from;
}

// A copy of the page template in fixed memory, its caption the page id and
// its size the page's.
HGLOBAL CopyPageTemplate(HINSTANCE instance, int pageId, int width, int height) {
    HRSRC found = FindResourceW(instance, MAKEINTRESOURCEW(kPageTemplate), RT_DIALOG);
    HGLOBAL loaded = found != nullptr ? LoadResource(instance, found) : nullptr;
    const DWORD size = found != nullptr ? SizeofResource(instance, found) : 0;
    if (loaded == nullptr || size < 26) return nullptr;
    HGLOBAL copy = GlobalAlloc(GMEM_FIXED, size);
    if (copy == nullptr) return nullptr;
    auto* bytes = static_cast<unsigned char*>(static_cast<void*>(copy));
    std::memcpy(bytes, LockResource(loaded), size);
    const auto word = [&](size_t at) {
        WORD value;
        std::memcpy(&value, bytes + at, sizeof value);
        return value;
    };
    const auto putWord = [&](size_t at, WORD value) { std::memcpy(bytes + at, &value, sizeof value); };
    if (word(2) != 0xFFFF) {  // an old-style template: only the size
        putWord(14, static_cast<WORD>(width));
        putWord(16, static_cast<WORD>(height));
        return copy;
    }
    if (TextResourceLoader::LoadStringW(kRightToLeftText).CompareNoCase(u"HEB") == 0) {
        DWORD exStyle;
        std::memcpy(&exStyle, bytes + 8, sizeof exStyle);
        exStyle |= WS_EX_LAYOUTRTL;
        std::memcpy(bytes + 8, &exStyle, sizeof exStyle);
    }
    putWord(22, static_cast<WORD>(width));
    putWord(24, static_cast<WORD>(height));
    size_t at = 26;
    for (int field = 0; field < 2; ++field) {  // menu, then class
        if (word(at) == 0) {
            at += 2;
        } else if (word(at) == 0xFFFF) {
            at += 4;
        } else {
            while (at + 2 <= size && word(at) != 0) at += 2;
            at += 2;
        }
    }
    CZString title;
    title.Format(u"%07d", pageId);
    for (int i = 0; i < 7 && i < title.GetLength() && at + 2 * i + 2 <= size; ++i) {
        putWord(at + 2 * i, static_cast<WORD>(title[i]));
    }
    return copy;
}

}  // namespace

UITabManager::UITabManager(UIServices* services, UIMessageManager* messageManager, HINSTANCE instance,
                           FeatureServices* featureServices, UIDataDrivenStringGenerator* stringGenerator,
                           ProductData* productData, UIEventProcessor* eventProcessor, UIMode uiMode,
                           unsigned long offTabMask)
    : m_commonSheet(nullptr),
      m_commonSheetCallback(nullptr),
      m_instance(instance),
      m_messageManager(messageManager),
      m_featureServices(featureServices),
      m_stringGenerator(stringGenerator),
      m_productData(productData),
      m_eventProcessor(eventProcessor),
      m_services(services),
      m_uiMode(uiMode),
      m_offTabMask(offTabMask),
      m_inPopup(false),
      m_firstPaint(true),
      m_maxPageWidth(0),
      m_maxPageHeight(0),
      m_tabControl(nullptr),
      m_topAreaHeight(0),
      m_bottomAreaHeight(0),
      m_leftAreaWidth(0),
      m_rightAreaWidth(0),
      m_insets{0, 0, 0, 0},
      m_frame(nullptr),
      m_frameRect{0, 0, 0, 0},
      m_previousFrameProcedure(nullptr),
      m_previousFrameExStyle(0),
      m_frameOk(nullptr),
      m_frameCancel(nullptr),
      m_frameApply(nullptr) {}

UITabManager::~UITabManager() {
    restoreSheet();
    m_messageManager->unregisterPageHandler(this);
    for (UITab* page : m_pages) delete page;
    if (!m_offTabs.empty()) {
        m_messageManager->unregisterSheetHandler(this);
        for (UIOffTab* area : m_offTabs) delete area;
    }
}

bool UITabManager::handleMessage(const _UIWindowsMessage& message) {
    if (message.level == kPageLevel) return handlePrimaryMessage(message);
    if (message.level == kSheetLevel) return handleSheetMessage(message);
    return false;
}

void UITabManager::dump() const {
    for (UITab* page : m_pages) page->dump();
    for (UIOffTab* area : m_offTabs) area->dump();
}

UITab* UITabManager::createPage(UIContainerData* definition, ListOfFeaturesRef features, PROPSHEETPAGEW& page,
                                void* activationContext, HGLOBAL& templateCopy) {
    // Owned here until made: a definition that raises leaves nothing behind.
    auto owned = std::make_unique<UITab>(m_featureServices, m_stringGenerator, m_eventProcessor, m_services, features,
                                         m_productData, m_inPopup);
    if (!owned->initializePage(definition)) return nullptr;
    UITab* tab = owned.get();
    tab->getRoutingBlock()->messageManager = m_messageManager;
    page = PROPSHEETPAGEW();
    page.dwSize = sizeof page;
    page.dwFlags = PSP_DLGINDIRECT | PSP_USETITLE;
    if (activationContext != nullptr && activationContext != reinterpret_cast<void*>(-1)) {
        page.dwFlags |= PSP_USEFUSIONCONTEXT;
        page.hActCtx = activationContext;
    }
    page.hInstance = m_instance;
    page.pszTitle = tab->getTitle().c_str();
    page.pfnDlgProc = &CPSUIDialogProcedure;
    page.lParam = reinterpret_cast<LPARAM>(tab->getRoutingBlock());
    const auto size = definition->getSize();
    if (size.first > m_maxPageWidth) m_maxPageWidth = size.first;
    if (size.second > m_maxPageHeight) m_maxPageHeight = size.second;
    templateCopy = CopyPageTemplate(m_instance, definition->getId(), size.first, size.second);
    page.pResource = static_cast<LPCDLGTEMPLATEW>(static_cast<void*>(templateCopy));
    return owned.release();
}

int UITabManager::createPropertySheetPages(HPROPSHEETPAGE* handles, const std::vector<UIContainerData*>& definitions,
                                           ListOfFeaturesRef features, void* activationContext) {
    int made = 0;
    for (UIContainerData* definition : definitions) {
        PROPSHEETPAGEW page;
        HGLOBAL copy = nullptr;
        UITab* tab = createPage(definition, features, page, activationContext, copy);
        if (tab == nullptr) continue;
        HPROPSHEETPAGE handle = copy != nullptr ? CreatePropertySheetPageW(&page) : nullptr;
        if (copy != nullptr) GlobalFree(copy);
        if (handle == nullptr) {
            delete tab;
            ZLR_THROW_EMPTY(ExceptionTabCreationFailure);
        }
        handles[made++] = handle;
        m_pages.push_back(tab);
    }
    return made;
}

void UITabManager::addPagesToSheet(HWND sheet, UIData* model, void* activationContext) {
    for (UIContainerData* definition : model->getContainers()) {
        PROPSHEETPAGEW page;
        HGLOBAL copy = nullptr;
        UITab* tab = createPage(definition, m_featureServices->GetFeatures(), page, activationContext, copy);
        if (tab == nullptr) continue;
        HPROPSHEETPAGE handle = copy != nullptr ? CreatePropertySheetPageW(&page) : nullptr;
        if (copy != nullptr) GlobalFree(copy);
        if (handle == nullptr || !SendMessageW(sheet, PSM_ADDPAGE, 0, reinterpret_cast<LPARAM>(handle))) {
            if (handle != nullptr) DestroyPropertySheetPage(handle);
            delete tab;
            ZLR_THROW_EMPTY(ExceptionTabCreationFailure);
        }
        m_pages.push_back(tab);
    }
}

int UITabManager::addPagesToCommonSheet(HANDLE commonSheet, PFNCOMPROPSHEET callback, UIData* model,
                                        void* activationContext) {
    int width = 0, height = 0;
    for (UIContainerData* definition : model->getContainers()) {
        width = std::max(width, definition->getSize().first);
        height = std::max(height, definition->getSize().second);
    }
    for (UIContainerData* definition : model->getContainers()) definition->setSize(width, height);
    if (m_commonSheet == nullptr) {
        m_commonSheet = commonSheet;
        m_commonSheetCallback = callback;
    }
    int added = 0;
    for (UIContainerData* definition : model->getContainers()) {
        PROPSHEETPAGEW page;
        HGLOBAL copy = nullptr;
        UITab* tab = createPage(definition, m_featureServices->GetFeatures(), page, activationContext, copy);
        if (tab == nullptr) continue;
        HANDLE handle = copy != nullptr ? reinterpret_cast<HANDLE>(callback(commonSheet, CPSFUNC_ADD_PROPSHEETPAGEW,
                                                                             reinterpret_cast<LPARAM>(&page), 0))
                                        : nullptr;
        if (copy != nullptr) GlobalFree(copy);
        m_commonSheetPages.push_back(handle);
        if (handle == nullptr) {
            delete tab;
            ZLR_THROW_EMPTY(ExceptionTabCreationFailure);
        }
        m_pages.push_back(tab);
        ++added;
    }
    return added;
}

void UITabManager::createOffTabs(const std::vector<UIContainerData*>& definitions) {
    const bool hadAreas = !m_offTabs.empty();
    int idBase = 0;
    for (UIContainerData* definition : definitions) {
        idBase += kOffTabIdStep;
        auto area = std::make_unique<UIOffTab>(m_featureServices, m_stringGenerator, m_eventProcessor, m_services,
                                               m_featureServices->GetFeatures(), m_productData, idBase);
        if (!area->initializeArea(definition)) continue;
        const int kind = area->getId();
        if (kind < UIOffTab::kTop || kind > UIOffTab::kRight || (m_offTabMask & (1ul << (kind - 1))) == 0) continue;
        const std::pair<int, int> size = area->getSize();
        switch (kind) {
            case UIOffTab::kTop: m_topAreaHeight = size.second; break;
            case UIOffTab::kBottom: m_bottomAreaHeight = size.second; break;
            case UIOffTab::kLeft: m_leftAreaWidth = size.first; break;
            default: m_rightAreaWidth = size.first; break;
        }
        m_offTabs.push_back(area.release());
    }
    if (!hadAreas && !m_offTabs.empty()) m_messageManager->registerSheetHandler(this);
}

bool UITabManager::offerToOffTabs(const _UIWindowsMessage& message) {
    bool taken = false;
    for (UIOffTab* area : m_offTabs) {
        taken = area->handleMessage(message) || taken;
        if (taken && message.message != WM_INITDIALOG) return true;
    }
    return taken;
}

bool UITabManager::handleSheetMessage(const _UIWindowsMessage& message) {
    if (message.level == kPageLevel) {
        if (message.message != WM_INITDIALOG || m_frame != nullptr || m_offTabs.empty()) return false;
        return subclassSheet(message);
    }
    if (m_frame == nullptr || message.hwnd != m_frame) return false;
    if (message.message == WM_NCDESTROY) {
        // The frame's last message: its own procedure has it, and the
        // manager forgets the frame, which is gone once this returns.
        const WNDPROC previous = m_previousFrameProcedure;
        RemovePropW(m_frame, UIConstants::kOffTab.c_str());
        SetWindowLongPtrW(m_frame, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
        forgetFrame();
        message.result = CallWindowProcW(previous, message.hwnd, message.message, message.wParam, message.lParam);
        return true;
    }
    if (message.message == WM_CONTEXTMENU) {
        message.result = 0;
        return true;
    }
    if (offerToOffTabs(message)) return true;
    message.result =
        CallWindowProcW(m_previousFrameProcedure, message.hwnd, message.message, message.wParam, message.lParam);
    return true;
}

bool UITabManager::subclassSheet(const _UIWindowsMessage& message) {
    const HWND page = message.hwnd;
    const HWND frame = GetParent(page);
    if (frame == nullptr) return false;
    m_frame = frame;
    m_previousFrameExStyle = GetWindowLongW(frame, GWL_EXSTYLE);
    SetWindowLongW(frame, GWL_EXSTYLE, m_previousFrameExStyle & ~static_cast<LONG>(WS_EX_CONTEXTHELP));
    DialogConversion& conversion = m_services->getDialogConversion();
    conversion.initDialogConversions(page);
    m_tabControl = GetDlgItem(frame, kSheetTabControlId);
    m_frameOk = GetDlgItem(frame, IDOK);
    m_frameCancel = GetDlgItem(frame, IDCANCEL);
    m_frameApply = GetDlgItem(frame, kSheetApplyId);

    // What the sheet measures without areas, in dialog units.
    RECT client{};
    GetClientRect(frame, &client);
    const RECT tab = m_tabControl != nullptr ? RectInParent(m_tabControl, frame) : RECT{0, 0, 0, 0};
    RECT pageRect{};
    GetWindowRect(page, &pageRect);
    const auto unitsX = [&](LONG pixels) { return static_cast<int>(conversion.pixelsToDialogUnits(SIZE{pixels, 0}).cx); };
    const auto unitsY = [&](LONG pixels) { return static_cast<int>(conversion.pixelsToDialogUnits(SIZE{0, pixels}).cy); };
    const int tabWidth = unitsX(tab.right - tab.left);
    const int tabHeight = unitsY(tab.bottom - tab.top);
    const int naturalLeft = unitsX(client.right - (tab.right - tab.left)) / 2;
    const int pageInset = unitsX((tab.right - tab.left) - (pageRect.right - pageRect.left)) / 2;
    const int naturalTop = unitsY(tab.top);
    const int naturalBottom = unitsY(client.bottom - tab.bottom);

    const int left = std::max(m_leftAreaWidth, naturalLeft);
    const int top = std::max(m_topAreaHeight, naturalTop);
    const int bottom = std::max(m_bottomAreaHeight, naturalBottom);
    for (UIOffTab* area : m_offTabs) {
        const std::pair<int, int> size = area->getSize();
        switch (area->getId()) {
            case UIOffTab::kTop:
                area->setOffset(left + pageInset, 0);
                area->setSize(m_maxPageWidth, size.second);
                break;
            case UIOffTab::kBottom:
                area->setOffset(left + pageInset, top + tabHeight);
                area->setSize(m_maxPageWidth, size.second);
                break;
            case UIOffTab::kLeft:
                area->setOffset(0, 0);
                area->setSize(size.first, top + bottom + tabHeight);
                break;
            default:
                area->setOffset(left + tabWidth, 0);
                area->setSize(size.first, top + bottom + tabHeight);
                break;
        }
    }

    const auto beyond = [](int size, int natural) { return size > natural ? size - natural : 0; };
    const RECT insetUnits{beyond(m_leftAreaWidth, naturalLeft), beyond(m_topAreaHeight, naturalTop),
                          beyond(m_rightAreaWidth, naturalLeft), beyond(m_bottomAreaHeight, naturalBottom)};
    GetWindowRect(frame, &m_frameRect);
    if (insetUnits.left != 0 || insetUnits.top != 0 || insetUnits.right != 0 || insetUnits.bottom != 0) {
        m_insets = conversion.dialogUnitsToPixels(insetUnits);
        const LONG width = m_frameRect.right - m_frameRect.left + m_insets.left + m_insets.right;
        const LONG height = m_frameRect.bottom - m_frameRect.top + m_insets.top + m_insets.bottom;
        RECT workArea{0, 0, 0, 0};
        if (!SystemParametersInfoW(SPI_GETWORKAREA, 0, &workArea, 0)) GetWindowRect(GetDesktopWindow(), &workArea);
        const LONG x = m_frameRect.left + ShiftInside(m_frameRect.left, width, workArea.left, workArea.right);
        const LONG y = m_frameRect.top + ShiftInside(m_frameRect.top, height, workArea.top, workArea.bottom);
        SetWindowPos(frame, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
        for (HWND button : {m_frameOk, m_frameCancel, m_frameApply}) {
            MoveChildBy(button, frame, m_insets.left, m_insets.top + m_insets.bottom);
        }
        MoveChildBy(m_tabControl, frame, m_insets.left, m_insets.top);
    }

    // The property first: the procedure finds the manager through it.
    SetPropW(frame, UIConstants::kOffTab.c_str(), m_messageManager);
    m_previousFrameProcedure = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(frame, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&OffTabDialogProcedure)));
    offerToOffTabs(message);
    m_eventProcessor->notifyDataModel(DataModelIds::EVENT_WORKFLOW_UI_IN_INITDIALOG, page);
    return true;
}

void UITabManager::restoreSheet() {
    if (m_frame == nullptr) return;
    for (HWND button : {m_frameOk, m_frameCancel, m_frameApply}) {
        MoveChildBy(button, m_frame, -m_insets.left, -(m_insets.top + m_insets.bottom));
    }
    MoveChildBy(m_tabControl, m_frame, -m_insets.left, -m_insets.top);
    if (m_insets.left != 0 || m_insets.top != 0 || m_insets.right != 0 || m_insets.bottom != 0) {
        SetWindowPos(m_frame, nullptr, 0, 0, m_frameRect.right - m_frameRect.left, m_frameRect.bottom - m_frameRect.top,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    RemovePropW(m_frame, UIConstants::kOffTab.c_str());
    SetWindowLongPtrW(m_frame, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_previousFrameProcedure));
    SetWindowLongW(m_frame, GWL_EXSTYLE, m_previousFrameExStyle);
    forgetFrame();
}

void UITabManager::forgetFrame() {
    m_insets = RECT{0, 0, 0, 0};
    m_frame = nullptr;
    m_tabControl = nullptr;
    m_frameOk = nullptr;
    m_frameCancel = nullptr;
    m_frameApply = nullptr;
}

bool UITabManager::offerToPages(const _UIWindowsMessage& message) {
    for (UITab* page : m_pages) {
        if (page->handleMessage(message)) return true;
    }
    return false;
}

bool UITabManager::handlePrimaryMessage(const _UIWindowsMessage& message) {
    switch (message.message) {
        case WM_INITDIALOG:
            m_services->getDialogConversion().initDialogConversions(message.hwnd);
            if (!m_offTabs.empty()) handleSheetMessage(message);
            if (!offerToPages(message)) return false;
            m_eventProcessor->incrementVisitedTabCount();
            return true;
        case WM_PAINT:
            if (m_firstPaint) {
                m_firstPaint = false;
                PostMessageW(message.hwnd, kFirstPaintMessage, 0, 0);
            }
            return offerToPages(message);
        case kFirstPaintMessage:
            m_featureServices->ProcessEvent(EventNotification(EventId(DataModelIds::EVENT_DRIVER_UI_VISIBLE), m_tabControl));
            return true;
        case WM_NOTIFY:
            if (reinterpret_cast<const NMHDR*>(message.lParam)->code == PSN_APPLY) return handleApply(message);
            return offerToPages(message);
        default:
            return offerToPages(message);
    }
}

bool UITabManager::handleApply(const _UIWindowsMessage& message) {
    ExecutionContextLifetime context(std::unique_ptr<ExecutionContextBase>(new BasicExecutionContext(
        kApplyContextId, CZString(__FILE__), CZString(u"UITabManager::handlePrimaryMessage"), __LINE__, false,
        CZString())));
    if (!offerToPages(message)) return false;
    const LONG_PTR answer = GetWindowLongPtrW(message.hwnd, DWLP_MSGRESULT);
    UIDataValidator validator(m_featureServices, m_eventProcessor);
    const bool validated = validator.validateOnApply(message);
    if (answer == PSNRET_INVALID || !validated) {
        m_eventProcessor->resetNotificationCount();
        FeatureIdWithContext okToClose;
        okToClose.PushFeature(FeatureId(static_cast<DataModelIds::tagFeatureEnum>(FeatureIds::kZdrvPrivUiOkToClose)));
        m_featureServices->GetFeatures().GetBooleanFeature(okToClose).SetValue(false);
        return true;
    }
    if (answer != PSNRET_NOERROR) return true;
    const auto* notice = reinterpret_cast<const PSHNOTIFY*>(message.lParam);
    const DataModelIds::EventEnum event =
        notice->lParam == 1 ? DataModelIds::EVENT_DRIVER_UI_MAIN_OK : DataModelIds::EVENT_DRIVER_UI_MAIN_APPLY;
    if (!m_eventProcessor->incrementNotificationCount()) return true;
    // Counting starts again with the next OK or Apply, whatever pages are
    // visited by then.
    m_eventProcessor->resetNotificationCount();
    m_featureServices->ProcessEvent(EventNotification(EventId(event), &m_uiMode));
    FeatureIdWithContext result;
    result.PushFeature(FeatureId(CZString(u"zdrv-ui-ok-or-apply-result")));
    ValueId value;
    m_featureServices->GetOptionFeature(result).GetValue(value, FeatureRef::UFAE_NO_ASSERT);
    if (value == ValueId(result.GetFeatureId(), CZString(u"zdrv-ui-ok-or-apply-rejected-too-much-devmode-data"))) {
        MessageBoxW(message.hwnd, TextResourceLoader::LoadStringW(35001).c_str(),
                    TextResourceLoader::LoadStringW(35000).c_str(), MB_ICONEXCLAMATION);
        SetWindowLongPtrW(message.hwnd, DWLP_MSGRESULT, PSNRET_INVALID);
    }
    return true;
}

void SaveListViewColumnWidths(const CZString& valueName, UIListViewControl* listView, CZString key) {
    // Without a printer's key nothing is stored: never directly below the
    // version key.
    if (key.IsEmpty()) return;
    CZString widths;
    if (listView != nullptr) {
        for (int column = 0;; ++column) {
            LVCOLUMNW description{};
            description.mask = LVCF_WIDTH;
            if (!SendMessageW(listView->getHwnd(), LVM_GETCOLUMNW, static_cast<WPARAM>(column),
                              reinterpret_cast<LPARAM>(&description))) {
                break;
            }
            CZString one;
            one.Format(u"%d ", description.cx);
            widths += one;
        }
        widths.TrimRight();
    }
    try {
        User(CZString(u"PrinterDriver")).StoreUserDataStringInRegistry(key, valueName, false, widths, true);
    } catch (const ZelorException& failure) {
        CZString note;
        note.Format(u"Column widths \"%s\" not stored: %s", valueName.c_str(), failure.GetExceptionMesage().c_str());
        UIWriteDebugLine(note, u"SaveListViewColumnWidths");
    }
}

std::vector<CZString> LoadListViewColumnWidths(const CZString& valueName, CZString key) {
    if (key.IsEmpty()) return {};
    const CZString stored =
        User(CZString(u"PrinterDriver")).GetUserDataStringFromRegistry(key, valueName, CZString(), true);
    std::vector<CZString> widths;
    int start = 0;
    while (start < stored.GetLength()) {
        int end = stored.Find(u' ', start);
        if (end < 0) end = stored.GetLength();
        if (end > start) widths.push_back(stored.Mid(start, end - start));
        start = end + 1;
    }
    return widths;
}
