#pragma once
// UIExceptionsDialogValidator: the OK of a page exception, shared by the
// exceptions dialog and the tabbed exceptions popup. The page text typed
// into "zdrv-priv-ui-exceptions-range-string" is parsed (UIPagesParser,
// open ends allowed) within the bounds of "pages" in the window's feature
// list (1 to 99999 without a declared range) and handed to the special-pages
// services, which turn the temporary exception collection into page
// exceptions: new ones, or the selected ones edited. A bad text, a page out
// of bounds and more than 250 page ranges in all are each shown in a warning
// box owned by the window, and nothing is applied. Also the warning boxes
// the inserts dialog shares. UI thread only.
#include <functional>
#include <memory>
#include <vector>
#include "uicomponent/ground/KqGuiApi.h"
#include "datamodel/datamodeldll/featureservices/ListOfFeaturesRef.h"
#include "platform/system/WinTypes.h"

class FeatureServices;
class RangeCapability;
struct SpecialPageEditRequest;

class UIExceptionsDialogValidator {
public:
    // The window whose handle owns the boxes, asked when one is shown.
    using OwnerWindow = std::function<HWND()>;

    // None is owned; request may be null (then new exceptions are added).
    UIExceptionsDialogValidator(FeatureServices* featureServices, ListOfFeaturesRef features,
                                SpecialPageEditRequest* request, OwnerWindow owner);
    virtual ~UIExceptionsDialogValidator();
    UIExceptionsDialogValidator(const UIExceptionsDialogValidator&) = delete;
    UIExceptionsDialogValidator& operator=(const UIExceptionsDialogValidator&) = delete;

    // In a transaction of its own, undone unless applied: true when the
    // exceptions were applied.
    bool validateAndApply();

    // Runs parse; when it throws one of the page parser's four exceptions,
    // shows that exception's box over owner (the too-large text names
    // maximum) and answers false. Other exceptions pass.
    static bool ParseShowingWarnings(HWND owner, unsigned maximum, const std::function<void()>& parse);
    // The box of more special pages than a job may hold.
    static void ShowLimitWarning(HWND owner);
    // The declared bounds of a range capability into minimum and maximum
    // (a negative bound as 0); false, changing nothing, when it declares
    // none (no range, or the whole integer range).
    static bool DeclaredPageBounds(const RangeCapability* range, unsigned& minimum, unsigned& maximum);

private:
    FeatureServices* m_featureServices;
    ListOfFeaturesRef m_features;
    SpecialPageEditRequest* m_request;
    OwnerWindow m_owner;
};
