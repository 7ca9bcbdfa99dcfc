#pragma once
// UIExceptionsPropertySheet: the tabbed popup of one page exception
// (tabbed popups 28 to 30, production printers), over the temporary
// exception collection. One OK sends the apply notification to every page:
// the first page's apply lets the pages check their molecules, then
// validates and applies the exception once (UIExceptionsDialogValidator);
// after a success the later pages of that OK are answered with no error,
// after a failure the next OK tries again. The popup launcher makes it with
// the opener's SpecialPageEditRequest. UI thread only.
#include <memory>
#include "uicomponent/framework/UIPopupTabManager.h"
#include "datamodel/datamodeldll/featureservices/ListOfFeaturesRef.h"

class UIExceptionsDialogValidator;
struct SpecialPageEditRequest;

class UIExceptionsPropertySheet : public UIPopupTabManager {
public:
    // features: the list the sheet shows (copied); request borrowed, may be
    // null (then the sheet adds exceptions).
    UIExceptionsPropertySheet(UIServices* services, UIMessageManager* messageManager, HINSTANCE instance,
                              FeatureServices* featureServices, UIDataDrivenStringGenerator* stringGenerator,
                              ProductData* productData, UIEventProcessor* eventProcessor, UIMode uiMode,
                              ListOfFeaturesRef features, SpecialPageEditRequest* request);
    ~UIExceptionsPropertySheet() override;

    bool handleMessage(const _UIWindowsMessage& message) override;

    bool isValidated() const { return m_validated; }

private:
    bool isPage(HWND window) const;

    std::unique_ptr<UIExceptionsDialogValidator> m_validator;
    bool m_validated;
};
