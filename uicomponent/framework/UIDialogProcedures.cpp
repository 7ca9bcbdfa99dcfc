#include "uicomponent/framework/UIDialogProcedures.h"

#include <new>
#include "uicomponent/ground/UIConstants.h"
#include "uicomponent/framework/UIMessageManager.h"
#include "utilities/ground/ZelorException.h"
#include "utilities/utilitiesdll/texts/TextResourceLoader.h"
#include "utilities/ground/UtilitiesDllPerThreadStorage.h"
#include "platform/gdi/WinPaint.h"
#include "platform/controls/WinPropSheet.h"

namespace {

const UINT kRightToLeftTextId = 40586;

// Shows what escaped a handler, owned by the window.
void ShowEscaped(const std::exception* caught, int line, const char16_t* procedure, HWND window) {
    ZelorException::DisplayExceptionMessage(false, false, caught, CZString(__FILE__), line, CZString(procedure),
                                            &UtilitiesDllPerThreadStorage::GetExecutionContextStack(), window,
                                            CZString(), CZString());
}

// Runs body; whatever escapes it is shown and the answer is 0.
template <class Body>
INT_PTR Guarded(const char16_t* procedure, int line, HWND window, Body body) {
    try {
        return body();
    } catch (const std::bad_alloc& e) {
        ShowEscaped(&e, line, procedure, window);
    } catch (const std::exception& e) {
        ShowEscaped(&e, line, procedure, window);
    } catch (...) {
        ShowEscaped(nullptr, line, procedure, window);
    }
    return 0;
}

}  // namespace

INT_PTR CPSUIDialogProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return Guarded(u"CPSUIDialogProcedure", __LINE__, window, [&]() -> INT_PTR {
        if (message == WM_INITDIALOG) {
            const PROPSHEETPAGEW* page = reinterpret_cast<const PROPSHEETPAGEW*>(lParam);
            UIRoutingBlock* block = reinterpret_cast<UIRoutingBlock*>(page->lParam);
            if (reinterpret_cast<ULONG_PTR>(page->pszTemplate) == 0xFFFF) block->messageManager = nullptr;
            SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(block->messageManager));
        }
        UIMessageManager* manager = reinterpret_cast<UIMessageManager*>(GetWindowLongPtrW(window, GWLP_USERDATA));
        if (manager == nullptr) return 0;
        return manager->dispatchMessage(window, message, wParam, lParam, kPageLevel);
    });
}

INT_PTR DialogProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return Guarded(u"DialogProcedure", __LINE__, window, [&]() -> INT_PTR {
        if (message == WM_INITDIALOG) {
            if (TextResourceLoader::LoadStringW(kRightToLeftTextId).CompareNoCase(u"HEB") == 0) {
                const LONG exStyle = GetWindowLongW(window, GWL_EXSTYLE);
                SetWindowLongPtrW(window, GWLP_USERDATA, lParam);
                SetWindowLongW(window, GWL_EXSTYLE, exStyle ^ WS_EX_LAYOUTRTL);
                InvalidateRect(window, nullptr, TRUE);
            } else {
                SetWindowLongPtrW(window, GWLP_USERDATA, lParam);
            }
        }
        const UIRoutingBlock* block = reinterpret_cast<const UIRoutingBlock*>(GetWindowLongPtrW(window, GWLP_USERDATA));
        if (block == nullptr || block->messageManager == nullptr) return FALSE;
        const LRESULT result = block->messageManager->dispatchMessage(window, message, wParam, lParam, kDialogLevel);
        if (result == 0) return FALSE;
        if (message == WM_CTLCOLORSTATIC) return result;
        SetWindowLongPtrW(window, DWLP_MSGRESULT, result);
        return TRUE;
    });
}

INT_PTR OffTabDialogProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return Guarded(u"OffTabDialogProcedure", __LINE__, window, [&]() -> INT_PTR {
        UIMessageManager* manager = static_cast<UIMessageManager*>(GetPropW(window, UIConstants::kOffTab.c_str()));
        if (manager == nullptr) return 0;
        return manager->dispatchMessage(window, message, wParam, lParam, kSheetLevel);
    });
}
