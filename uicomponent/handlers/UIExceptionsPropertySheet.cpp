/*
 * Handles the apply notification that a Windows property sheet sends to its pages when OK is
 * pressed, and passes other messages on to the base class. The exception is applied once for the
 * whole sheet, although several pages are notified. m_validated carries that fact from the first
 * page to the later ones. The answer to Windows travels through DWLP_MSGRESULT of the notified
 * page.
 */
#include "uicomponent/handlers/UIExceptionsPropertySheet.h"

#include "uicomponent/handlers/UIExceptionsDialogValidator.h"
#include "uicomponent/framework/UITab.h"
#include "platform/windows/WinDialog.h"

// The lambda asks for the sheet window when the validator needs it, as the window does not exist
// yet during construction.
UIExceptionsPropertySheet::UIExceptionsPropertySheet(UIServices* services, UIMessageManager* messageManager,
                                                     HINSTANCE instance, FeatureServices* featureServices,
                                                     UIDataDrivenStringGenerator* stringGenerator,
                                                     ProductData* productData, UIEventProcessor* eventProcessor,
                                                     UIMode uiMode, ListOfFeaturesRef features,
                                                     SpecialPageEditRequest* request)
    : UIPopupTabManager(services, messageManager, instance, featureServices, stringGenerator, productData,
                        eventProcessor, uiMode),
      m_validator(std::make_unique<UIExceptionsDialogValidator>(featureServices, std::move(features), request,
                                                                [this] { return getSheet(); })),
      m_validated(false) {}

UIExceptionsPropertySheet::~UIExceptionsPropertySheet() = default;

// The null test keeps a page without a window from matching a null handle.
bool UIExceptionsPropertySheet::isPage(HWND window) const {
    for (UITab* page : m_pages) {
        if (page->getDialog() != nullptr && page->getDialog() == window) return true;
    }
    return false;
}

bool UIExceptionsPropertySheet::handleMessage(const _UIWindowsMessage& message) {
    // The order of the tests matters: lParam points to an NMHDR only for WM_NOTIFY, so the code
    // may be read only after the message is known.
    if (message.level != kPageLevel || message.message != WM_NOTIFY ||
        reinterpret_cast<const NMHDR*>(message.lParam)->code != PSN_APPLY) {
        return UIPopupTabManager::handleMessage(message);
    }
    // An apply from a window that is not one of this sheet's pages is left unhandled and does not
    // start a validation.
    if (!isPage(message.hwnd)) return false;
    if (!m_validated) {
        // The pages check their molecules first.
        UIPopupTabManager::handleMessage(message);
        // The base class leaves PSNRET_INVALID here when a page check failed. The validator is
        // then skipped and that answer stands, so the sheet remains open.
        if (GetWindowLongPtrW(message.hwnd, DWLP_MSGRESULT) != PSNRET_INVALID) {
            // A failure leaves m_validated false, so the next OK runs the checks and the validator
            // again.
            m_validated = m_validator->validateAndApply();
            SetWindowLongPtrW(message.hwnd, DWLP_MSGRESULT, m_validated ? PSNRET_NOERROR : PSNRET_INVALID);
        }
    } else {
        SetWindowLongPtrW(message.hwnd, DWLP_MSGRESULT, PSNRET_NOERROR);
    }
    // Windows looks at DWLP_MSGRESULT only when the dialog procedure answers nonzero.
    message.result = 1;
    return true;
}
