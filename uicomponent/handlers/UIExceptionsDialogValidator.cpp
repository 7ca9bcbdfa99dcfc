/*
 * Turns the typed page text of an exception popup into changes of the special-pages collection, or
 * into a warning box and no change. validateAndApply reads the text, takes the page bounds through
 * DeclaredPageBounds, parses inside ParseShowingWarnings and then calls the special-pages
 * services. All of this runs within one transaction, which the failing exits close with false. The
 * static helpers use no members, so other dialogs can call them without a validator.
 */
#include "uicomponent/handlers/UIExceptionsDialogValidator.h"

#include <climits>
#include "uicomponent/handlers/SpecialPageEditRequest.h"
#include "uicomponent/handlers/UIPagesParser.h"
#include "datamodel/datamodeldll/events/EventNotification.h"
#include "datamodel/datamodeldll/featureservices/FeatureServices.h"
#include "datamodel/datamodeldll/featureservices/ListOfValuesRef.h"
#include "datamodel/datamodeldll/capabilities/RangeCapability.h"
#include "datamodel/datamodeldll/featureservices/ScalarFeatureRefs.h"
#include "datamodel/datamodeldll/settings/TransactionRef.h"
#include "datamodel/specialpages/ExceptionList.h"
#include "datamodel/specialpages/SpecialPagesServices.h"
#include "utilities/ground/Exceptions.h"
#include "utilities/utilitiesdll/ui/MouseCursor.h"
#include "utilities/utilitiesdll/texts/TextResourceLoader.h"
#include "platform/windows/WinCursor.h"
#include "platform/windows/WinMessageBox.h"
#include "datamodel/ground/FeatureIds.h"

namespace {

// The fallback bounds: they stay in force when the "pages" feature declares no range of its own.
constexpr unsigned kValidatorFirstPage = 1, kValidatorLastPage = 99999;

// The warning texts: message and caption.
constexpr UINT kLimitText = 10136, kLimitCaption = 10137;
constexpr UINT kTooLargeText = 10138, kTooLargeCaption = 10139;  // 10138: a format of the maximum
constexpr UINT kFormatText = 10140, kFormatCaption = 10141;
constexpr UINT kReversedText = 10142, kReversedCaption = 10143;
constexpr UINT kTooSmallText = 10144, kTooSmallCaption = 10145;

// MessageBoxW is modal, so the caller goes on only after the user has closed the box.
void ShowWarning(HWND owner, const CZString& text, UINT caption) {
    MessageBoxW(owner, text.c_str(), TextResourceLoader::LoadStringW(caption).c_str(), MB_OK | MB_ICONEXCLAMATION);
}

FeatureIdWithContext ValidatorTopLevel(int feature) {
    return FeatureIdWithContext(FeatureId(static_cast<DataModelIds::tagFeatureEnum>(feature)));
}

}  // namespace

UIExceptionsDialogValidator::UIExceptionsDialogValidator(FeatureServices* featureServices, ListOfFeaturesRef features,
                                                         SpecialPageEditRequest* request, OwnerWindow owner)
    : m_featureServices(featureServices), m_features(std::move(features)), m_request(request),
      m_owner(std::move(owner)) {}

UIExceptionsDialogValidator::~UIExceptionsDialogValidator() = default;

bool UIExceptionsDialogValidator::ParseShowingWarnings(HWND owner, unsigned maximum,
                                                       const std::function<void()>& parse) {
    // The parser reports bad input only by throwing, and this turns each of its four exceptions
    // into a box and a plain false. parse may have filled its output partly by then, so callers
    // use the output only after true.
    try {
        parse();
        return true;
    } catch (const ExceptionPageNumberTooLarge&) {
        CZString text;
        // The loaded text is itself the format string and receives maximum as its one argument, so
        // a translation has to keep exactly one matching placeholder.
        text.Format(TextResourceLoader::LoadStringW(kTooLargeText).c_str(), maximum);
        ShowWarning(owner, text, kTooLargeCaption);
    } catch (const ExceptionPageNumberTooSmall&) {
        ShowWarning(owner, TextResourceLoader::LoadStringW(kTooSmallText), kTooSmallCaption);
    } catch (const ExceptionPagesFormat&) {
        ShowWarning(owner, TextResourceLoader::LoadStringW(kFormatText), kFormatCaption);
    } catch (const ExceptionFromGreaterThanToRange&) {
        ShowWarning(owner, TextResourceLoader::LoadStringW(kReversedText), kReversedCaption);
    }
    return false;
}

void UIExceptionsDialogValidator::ShowLimitWarning(HWND owner) {
    ShowWarning(owner, TextResourceLoader::LoadStringW(kLimitText), kLimitCaption);
}

bool UIExceptionsDialogValidator::DeclaredPageBounds(const RangeCapability* range, unsigned& minimum,
                                                     unsigned& maximum) {
    // The capability may be null or empty. Both leave the caller's bounds as they were.
    if (range == nullptr || range->GetNumberOfValues() == 0) return false;
    const RangeOfInteger bounds = range->GetLargestAndSmallestRangeValues();
    // A feature without a declared range reads as the whole integer range.
    if (bounds.GetLowerBound() == INT_MIN && bounds.GetUpperBound() == INT_MAX) return false;
    // Clamping comes before the cast because a negative int would turn into a huge unsigned page
    // number. Declared bounds of -5 to 20 become 0 to 20.
    minimum = bounds.GetLowerBound() < 0 ? 0u : static_cast<unsigned>(bounds.GetLowerBound());
    maximum = bounds.GetUpperBound() < 0 ? 0u : static_cast<unsigned>(bounds.GetUpperBound());
    return true;
}

bool UIExceptionsDialogValidator::validateAndApply() {
    // Opened before anything is read or changed, so that Close(false) below also takes back what
    // the event and the services did.
    std::unique_ptr<TransactionRef> transaction = m_featureServices->GetOpenTransactionRef();
    unsigned minimum = kValidatorFirstPage, maximum = kValidatorLastPage;
    CZString text;
    m_featureServices->GetFeatures()
        .GetStringFeature(ValidatorTopLevel(FeatureIds::kZdrvPrivUiExceptionsRangeString))
        .GetValue(text);
    const std::unique_ptr<const RangeCapability> range =
        m_features.GetListOfValues(FeatureId(FeatureIds::kPages)).GetRangeCapabilities();
    // The result can be ignored: on false both bounds still hold the fallback of 1 to 99999.
    DeclaredPageBounds(range.get(), minimum, maximum);
    std::vector<PageRange> ranges;
    // The owner window is asked for here and not at construction, because the popup has no window
    // yet when it creates its validator. The parser gets the same maximum that the too-large text
    // names.
    if (!ParseShowingWarnings(m_owner(), maximum,
                              [&] { UIPagesParser::getPageRanges(text, minimum, maximum, true, ranges); })) {
        transaction->Close(false);
        return false;
    }
    SpecialPagesServices& services = SpecialPagesOf(*m_featureServices);
    // Noted before the edit, since the reload after an undo needs the positions as they were when
    // OK was pressed.
    const std::vector<size_t> selected = SelectedLinePositions(*m_featureServices, m_request);
    bool exceeded = false;
    {
        // The block ends the wait cursor before a limit warning can appear. For the same reason
        // the catch only sets a flag.
        MouseCursor wait(IDC_WAIT, nullptr);
        try {
            if (m_request != nullptr && m_request->editSelected && m_request->selectedItems != nullptr) {
                // The event goes out before the edit and inside the transaction, so a failed edit
                // undoes its effects on the settings too.
                m_featureServices->ProcessEvent(
                    EventNotification(EventId(DataModelIds::EVENT_DRIVER_UI_POPUP_PROPERTY_SHEET_OK)));
                services.EditAndCreateExceptions(*m_request->selectedItems, ranges, kMaximumSpecialPageItems);
            } else {
                services.AddExceptions(ranges, kMaximumSpecialPageItems);
            }
        } catch (const ExceptionMaximumSpecialPageItemsExceeded&) {
            exceeded = true;
        }
    }
    // The limit is checked twice: the services may throw while adding, and the total is counted
    // again afterwards. With a limit of 250, a total of 250 passes and 251 is refused.
    if (exceeded || services.GetExceptions().GetTotalPageRanges() > kMaximumSpecialPageItems) {
        ShowLimitWarning(m_owner());
        transaction->Close(false);
        // Runs after Close(false), so the reload sees the restored settings and not the rejected
        // ones.
        ReloadSpecialPagesAfterUndo(*m_featureServices, m_request, selected);
        return false;
    }
    transaction->Close(true);
    return true;
}
