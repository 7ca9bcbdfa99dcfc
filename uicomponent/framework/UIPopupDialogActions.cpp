// The open and OK actions of a popup definition.
#include <cstdint>
#include <random>
#include <utility>
#include "uicomponent/datalayer/UICustomSizeRanges.h"
#include "uicomponent/datalayer/UIData.h"
#include "uicomponent/datalayer/UIDataDrivenStringGenerator.h"
#include "uicomponent/framework/UIEventProcessor.h"
#include "uicomponent/datalayer/UIFeatureValueHelper.h"
#include "uicomponent/framework/UIPopupDialog.h"
#include "datamodel/datamodeldll/featureservices/FeatureRef.h"
#include "datamodel/datamodeldll/featureservices/FeatureServices.h"
#include "datamodel/datamodeldll/featureservices/ListOfFeaturesRef.h"
#include "datamodel/datamodeldll/featureservices/ListOfValuesRef.h"
#include "datamodel/datamodeldll/handlers/MediaHandler.h"
#include "datamodel/datamodeldll/dictionaries/PageSizeDictionary.h"
#include "datamodel/datamodeldll/capabilities/RangeCapability.h"
#include "datamodel/datamodeldll/settings/RangeOfInteger.h"
#include "datamodel/datamodeldll/settings/TransactionRef.h"
#include "utilities/ground/ZelorException.h"
#include "datamodel/datamodeldll/capabilities/OptionCapability.h"
#include "datamodel/datamodeldll/featureservices/OptionFeatureRef.h"
#include "datamodel/datamodeldll/featureservices/ScalarFeatureRefs.h"
#include "utilities/utilitiesdll/strings/ByteBuffer.h"
#include "utilities/utilitiesdll/texts/TextResourceLoader.h"
#include "platform/windows/WinMessageBox.h"
#include "datamodel/ground/FeatureIds.h"
#include "datamodel/ground/ValueIds.h"

namespace {

using namespace DataModelIds;

// Features by number.
constexpr int kFirstPrivateFeature = 2001;
// Inclusive end of the range that actionFeature places at the top level: 2001 and 2330 are inside
// it, 2331 is resolved in the popup's context.
constexpr int kLastPrivateFeature = 2330;
constexpr int kCustomSizeName = FeatureIds::kZdrvMediaSizeCustomName;
constexpr int kConfigureFax = FeatureIds::kZdrvDeviceConfigureJobTypeFax;
constexpr int kFaxRecipientsItemCount = 2123;
constexpr int kFaxRecipientsSelectionCount = 2124;
constexpr int kPasscodeRequiredMessage = FeatureIds::kZdrvPrivUiPasscodeRequiredMsg;
// Carries the text built in saveCustomSize, which is written here before popup 233 is opened.
constexpr int kPopupMessage = FeatureIds::kZdrvPrivUiTempString;
// The custom size the printer does not take: what it takes, then what OK and Cancel do.
constexpr int kCustomSizeOutOfRangeText = 405;
constexpr int kCustomSizeKeepAnywayText = 406;
constexpr int kRecipientCol = 2107;
constexpr int kWatermarkEditor = FeatureIds::kZdrvPrivUiWm;
constexpr int kCustomMappingColor = 2174;
constexpr int kCustomPrintingColor = 2175;
constexpr int kNlModifier = 2257;
constexpr int kNlColors = 2258;
constexpr int kNlMagnitude = 2259;
constexpr int kNlAdjustment = 2260;
constexpr int kNlColorMode = 2272;

// Values by number.
constexpr int kPaperStateNoForceTray = 20147;
constexpr int kPaperStateNoForceNone = 20148;
constexpr int kNlColorModeBasic = 20306;

// Popups of the page tables.
constexpr DialogId kGeneratedPasscodePopup = 89;
constexpr DialogId kCustomNameExistsPopup = 229;
constexpr DialogId kCustomSizeInvalidPopup = 233;
constexpr DialogId kPadCountLoweredPopup = 248;
constexpr DialogId kPadPrintingNotice = 243;
constexpr DialogId kNaturalLanguageColorsPopup = 205;

// checkPadPrinting first cuts the sheets per pad to this limit and then applies the next one to
// sheets times pads.
constexpr int kMaxSheetsPerPad = 65500;
constexpr std::int64_t kMaxPadSheets = 99999;

FeatureId ActionFeatureNumbered(int number) { return FeatureId(static_cast<tagFeatureEnum>(number)); }

FeatureIdWithContext TopLevel(int number) { return FeatureIdWithContext(ActionFeatureNumbered(number)); }

// "save-password" or "save-context" inside the job's save disposition.
FeatureIdWithContext InSaveInfo(int number) {
    FeatureIdWithContext path{ActionFeatureNumbered(FeatureIds::kJobSaveDisposition)};
    // The save info is a list, and paths built here always address its item 0.
    path.PushFeature(ActionFeatureNumbered(FeatureIds::kSaveInfo), ListOfValuesItemId(0));
    path.PushFeature(ActionFeatureNumbered(number));
    return path;
}

// The features numbered, outermost first, inside the popup's feature list.
FeatureIdWithContext ActionPathInPopup(const ListOfFeaturesRef& popup, std::initializer_list<int> numbers) {
    // The path starts as a copy of the popup's context, so pushing features onto it leaves the
    // popup's own list unchanged. An empty list of numbers would give the popup's context itself.
    FeatureIdWithContext path(popup.GetFeatureIdWithContextRef());
    for (int number : numbers) path.PushFeature(ActionFeatureNumbered(number));
    return path;
}

// The media type of the popup's effective media.
FeatureIdWithContext ActionPopupMediaType(const ListOfFeaturesRef& popup) {
    return ActionPathInPopup(popup, {FeatureIds::kZdrvEffectiveCol, FeatureIds::kMediaCol, FeatureIds::kMediaType});
}

// The result starts as a default ValueId and GetValue's answer is not checked. preparePaperState
// relies on this: it compares with ValueId() to recognise a feature that had no value.
ValueId ActionOptionValue(FeatureServices& features, const FeatureIdWithContext& feature) {
    ValueId value;
    features.GetOptionFeature(feature).GetValue(value, FeatureRef::UFAE_NO_ASSERT);
    return value;
}

ValueId ActionValueNumbered(int number) { return ValueId(static_cast<tagValueEnum>(number)); }

CZString ActionText(UINT number) { return TextResourceLoader::LoadStringW(number); }

// Gives the bare number so that callers can compare it with the ValueIds constants or with numbers
// from the page tables. Many callers test it against kAny_Unspecified to find out whether a choice
// is still open.
int ValueNumber(FeatureServices& features, const FeatureIdWithContext& feature) {
    ValueId value;
    features.GetOptionFeature(feature).GetValue(value, FeatureRef::UFAE_NO_ASSERT);
    return static_cast<int>(value.GetValueEnum());
}

bool BooleanOf(FeatureServices& features, const FeatureIdWithContext& feature) {
    bool value = false;
    features.GetBooleanFeature(feature).GetValue(value, FeatureRef::UFAE_NO_ASSERT);
    return value;
}

bool SupportedAndTrue(FeatureServices& features, const FeatureIdWithContext& feature) {
    // Support is tested first, and the value of an unsupported feature is not read at all; such a
    // feature counts as false.
    return features.IsFeatureSupported(feature, true) && BooleanOf(features, feature);
}

CZString StringOf(FeatureServices& features, const FeatureIdWithContext& feature) {
    CZString value;
    features.GetStringFeature(feature).GetValue(value, FeatureRef::UFAE_NO_ASSERT);
    return value;
}

// Empty text is blank too, because the loop finds nothing to object to. Only space, tab, CR and LF
// count as blank characters, so a no-break space makes the text non-blank.
bool IsBlank(const CZString& text) {
    for (int i = 0; i < text.GetLength(); ++i) {
        const char16_t c = text.c_str()[i];
        if (c != u' ' && c != u'\t' && c != u'\r' && c != u'\n') return false;
    }
    return true;
}

// Empty text passes. isSaveLocationValid therefore tests for empty text itself, and in
// checkPasscode an empty character list selects the digits-only messages.
bool AllDigits(const CZString& text) {
    for (int i = 0; i < text.GetLength(); ++i) {
        const char16_t c = text.c_str()[i];
        if (c < u'0' || c > u'9') return false;
    }
    return true;
}

// Uniform over 1000 to 9999 from the system's random source.
int GeneratePasscodeNumber() {
    std::random_device source;
    // Both bounds are included, so the number always has four digits and no leading zero is lost
    // when it is turned into text.
    std::uniform_int_distribution<int> digits(1000, 9999);
    return digits(source);
}

// Number of the text that names the job type in the passcode messages. Zero means there is none,
// and checkPasscode then puts an empty name into the message.
UINT JobTypeNameText(int jobType) {
    switch (jobType) {
        case ValueIds::kZdrvJobType_SecurePrint: return 271;
        case ValueIds::kZdrvJobType_SavedPrint: return 10092;
        case ValueIds::kZdrvJobType_PersonalSavedPrint: return 10192;
        case ValueIds::kZdrvJobType_Save: return 42217;
        default: return 0;
    }
}

// The option of feature whose display name is name (without case).
bool FindOptionNamed(FeatureServices& features, const FeatureIdWithContext& feature, const CZString& name,
                     CZString& found) {
    // A feature without option capabilities has no match. On a match, found receives the option's
    // own spelling, so looking for "draft" may return "Draft"; saveUnderName passes that spelling
    // on when it removes the old entry. Without a match found is left as it was.
    const auto options = features.GetOptionFeature(feature).GetOptionCapabilities();
    for (int i = 0; options && i < options->GetNumberOfValues(); ++i) {
        const CZString display = options->GetOptionWithState(static_cast<unsigned>(i)).GetOptionDisplayString();
        if (display.CompareNoCase(name.c_str()) == 0) {
            found = display;
            return true;
        }
    }
    return false;
}

}  // namespace

// Open and OK actions name their feature by number alone, and this decides where it lives. Feature
// 2100 becomes a top-level path, while a number outside the private range is resolved against the
// features the popup was opened with. Code that bypasses this with TopLevel does so for features
// that do not depend on the popup's context.
FeatureIdWithContext UIPopupDialog::actionFeature(int feature) const {
    if (feature >= kFirstPrivateFeature && feature <= kLastPrivateFeature) return TopLevel(feature);
    return UIData::makeDataModelFeatureContext(feature, m_features);
}

// Runs from WM_INITDIALOG before the controls are made, so the molecules start from the values
// prepared here. An exception ends the run and is caught in handleMessage, which closes the popup.
// Kinds not listed are skipped.
void UIPopupDialog::runOpenActions() {
    if (m_definition == nullptr) return;
    for (const UIDialogActionData* action : m_definition->getOpenActions()) {
        const int feature = action->getFeature();
        switch (action->getKind()) {
            case 3:
                m_featureServices->GetStringFeature(actionFeature(feature)).SetValue(CZString());
                break;
            case 4:
                // The parameter decides who prepares the feature: with 0 the data model does it on
                // an initialize event, otherwise prepareFeature does.
                if (action->getParameter() == 0) {
                    m_eventProcessor->notifyDataModel(kButtonInitialize, actionFeature(feature), nullptr);
                } else {
                    prepareFeature(feature);
                }
                break;
            case 5:
                // Kind 5 has an effect only for the media type, where it clears the order count;
                // with another feature it does nothing.
                if (feature == FeatureIds::kMediaType) {
                    m_featureServices->GetIntegerFeature(actionFeature(FeatureIds::kMediaOrderCount))
                        .SetIsSpecified(false);
                }
                break;
            case 6:
            case 7: {
                // The init event gets a transaction of its own, which is closed before the next
                // open action starts.
                std::unique_ptr<TransactionRef> transaction = m_featureServices->GetOpenTransactionRef();
                m_eventProcessor->notifyDataModel(action->getKind() == 6 ? EVENT_DRIVER_UI_CUSTOM_SIZE_ADD_INIT
                                                                         : EVENT_DRIVER_UI_CUSTOM_SIZE_EDIT_INIT,
                                                  actionFeature(feature), nullptr);
                transaction->Close(true);
                break;
            }
            case 9: {
                const CZString jobName = StringOf(*m_featureServices, actionFeature(FeatureIds::kJobName));
                OptionFeatureRef chosen = m_featureServices->GetOptionFeature(TopLevel(FeatureIds::kZdrvPrivUiJobName));
                if (BooleanOf(*m_featureServices, actionFeature(FeatureIds::kZdrvDocNameAsJobName)) &&
                    !jobName.IsEmpty()) {
                    chosen.SetValue(jobName);
                } else {
                    chosen.SetValue(ValueId(ValueIds::kAny_Unspecified));
                }
                break;
            }
            case 10:
                m_eventProcessor->notifyDataModel(EVENT_DRIVER_UI_SINGLE_FINISHING, actionFeature(feature), nullptr);
                break;
            case 11:
                m_eventProcessor->notifyDataModel(EVENT_DRIVER_UI_MULTI_FINISHING, actionFeature(feature), nullptr);
                break;
            case 12:
                preparePaperState(action->getParameter());
                break;
            case 17:
                preparePrintWith();
                break;
            case 20:
            case 21: {
                // Feature number 1 is a special case: the colour is then pushed directly onto the
                // popup's own context instead of onto a feature inside it.
                FeatureIdWithContext color =
                    feature == 1 ? FeatureIdWithContext(m_features.GetFeatureIdWithContextRef()) : actionFeature(feature);
                color.PushFeature(
                    ActionFeatureNumbered(action->getKind() == 20 ? kCustomMappingColor : kCustomPrintingColor));
                m_eventProcessor->notifyDataModel(EVENT_UPDATE_ZELOR_CUSTOM_COLOR, color, nullptr);
                break;
            }
            case 23: {
                // The booklet choices get their starting values when still unchosen.
                const std::pair<int, int> starts[] = {{411, 8060}, {218, 7611}};
                // Each pair is a feature number and its starting value. Both conditions must hold,
                // so a choice already made is kept when the popup is opened again.
                for (const auto& start : starts) {
                    const FeatureIdWithContext booklet = actionFeature(start.first);
                    if (m_featureServices->IsFeatureSupported(booklet, true) &&
                        ValueNumber(*m_featureServices, booklet) == ValueIds::kAny_Unspecified) {
                        m_featureServices->GetOptionFeature(booklet).SetValue(
                            ValueId(static_cast<tagValueEnum>(start.second)));
                    }
                }
                // The flag stays true while the popup is open; OK kind 23 sets it back to false.
                m_featureServices->GetBooleanFeature(TopLevel(FeatureIds::kZdrvPrivBookletCreationOpen)).SetValue(true);
                break;
            }
            case 24: {
                // Stocks of the run time have numbers from 10146 on.
                const ValueId stock = m_featureServices->GetOptionFeature(actionFeature(feature)).GetValue();
                OptionFeatureRef ordered =
                    m_featureServices->GetOptionFeature(TopLevel(FeatureIds::kZdrvPrivUiOrderedStock));
                // A stock numbered 10146 or above is handed over by its display name, and a lower
                // number leaves the ordered stock unspecified. Number 10146 itself already counts
                // as a run-time stock.
                if (static_cast<int>(stock.GetValueEnum()) >= 10146) {
                    ordered.SetValue(stock.GetDisplayString());
                } else {
                    ordered.SetValue(ValueId(ValueIds::kAny_Unspecified));
                }
                break;
            }
            case 25: {
                IntegerFeatureRef weight =
                    m_featureServices->GetIntegerFeature(actionFeature(FeatureIds::kMediaWeightMetric));
                // Both start at 0, which is what the comparison and the fallback use if GetValue
                // or GetDefaultValue fills nothing in.
                int current = 0, fallback = 0;
                weight.GetValue(current, FeatureRef::UFAE_NO_ASSERT);
                weight.GetDefaultValue(fallback, FeatureRef::UFAE_NO_ASSERT);
                const auto ranges = weight.GetRangeCapabilities();
                bool fixed = false;
                for (unsigned i = 0; ranges && i < ranges->GetNumberOfValues(); ++i) {
                    const RangeOfInteger range = ranges->GetRangeValueByIndex(i);
                    // A range whose bounds are equal allows a single weight. With ranges 60 to 90
                    // and 120 to 120, a current weight of 120 is fixed, while 75 is not, although
                    // it lies inside the first range. Once set, the flag stays set for the rest of
                    // the loop.
                    fixed = fixed || (range.GetLowerBound() == range.GetUpperBound() && range.GetLowerBound() == current);
                }
                if (fixed) {
                    // A weight the device fixes: the remaining preparations do not apply.
                    weight.SetValue(fallback);
                    return;
                }
                // Without a chosen weight option the weight goes back to its default; otherwise
                // the current weight is kept.
                if (ValueNumber(*m_featureServices, actionFeature(FeatureIds::kZdrvMediaWeightOption)) ==
                    ValueIds::kAny_Unspecified) {
                    weight.SetValue(fallback);
                }
                break;
            }
            case 42:
                // Selects the print set of watermark features: checkWatermarkEntries reads this
                // flag on OK to decide which entries to test and which messages to show.
                m_featureServices->GetBooleanFeature(TopLevel(kWatermarkEditor)).SetValue(true);
                break;
            default:
                break;
        }
    }
}

// The last step of onOK, after the molecules have committed their input. False keeps the popup
// open. Changes made by actions that ran before a failing one are not undone here, so their order
// in the definition matters.
bool UIPopupDialog::validateAndCommit() {
    if (m_definition == nullptr) return true;
    // Cleared on each run because OK can be pressed again after a failed attempt, and an old true
    // would end the new run after its first action.
    m_okRunEnds = false;
    for (const UIDialogActionData* action : m_definition->getOkActions()) {
        // The failure is tested before the early end, so an action that sets m_okRunEnds and also
        // returns false still keeps the popup open.
        if (!runOkAction(*action)) return false;
        if (m_okRunEnds) return true;
    }
    return true;
}

// True lets the run go on and false keeps the popup open. A kind missing from the switch answers
// true, so a new kind in the page tables has no effect until it gets a case here.
bool UIPopupDialog::runOkAction(const UIDialogActionData& action) {
    const int feature = action.getFeature();
    switch (action.getKind()) {
        case 1:
        case 2:
        case 32:
        case 33:
            return saveUnderName(action);
        case 5: {
            // The name is taken from the shared name field at the top level, the same one that
            // saveUnderName reads.
            const CZString name = StringOf(*m_featureServices, TopLevel(FeatureIds::kZdrvPrivUiNewName));
            setStringValue(actionFeature(feature), name, true);
            return true;
        }
        case 6:
        case 7:
            return saveCustomSize(action);
        case 8:
            return checkJobTypeAndPasscode();
        case 9: {
            const ValueId chosen =
                m_featureServices->GetOptionFeature(TopLevel(FeatureIds::kZdrvPrivUiJobName)).GetValue();
            // No name was chosen if the value is unspecified or if its text equals text 318. Both
            // cases are needed because the field can hold either a value number or plain text.
            const bool unnamed = static_cast<int>(chosen.GetValueEnum()) == ValueIds::kAny_Unspecified ||
                                 chosen.GetDisplayString() == ActionText(318);
            if (unnamed) {
                m_featureServices->GetStringFeature(actionFeature(FeatureIds::kJobName)).SetIsSpecified(false);
            } else {
                m_featureServices->GetStringFeature(actionFeature(FeatureIds::kJobName))
                    .SetValue(chosen.GetDisplayString());
            }
            // Written together with the job name: either the name is cleared and this is true, or
            // the name is set and this is false.
            m_featureServices->GetBooleanFeature(actionFeature(FeatureIds::kZdrvDocNameAsJobName)).SetValue(unnamed);
            return true;
        }
        case 11:
            m_eventProcessor->notifyDataModel(EVENT_DRIVER_UI_MULTI_FINISHING, actionFeature(feature), nullptr);
            return true;
        case 13:
            // The event is sent only if a staple position is chosen; the action succeeds either
            // way.
            if (ValueNumber(*m_featureServices, actionFeature(FeatureIds::kZdrvStaplePosition)) !=
                ValueIds::kAny_Unspecified) {
                m_eventProcessor->notifyDataModel(EVENT_STAPLE_POSITION_CHANGED, nullptr);
            }
            return true;
        case 14:
            return checkRecipientField(action.getParameter());
        case 15:
        case 16: {
            // A parameter other than 0 puts the feature at the top level whatever its number is,
            // so the range test in actionFeature is bypassed.
            const FeatureIdWithContext target = action.getParameter() != 0 ? TopLevel(feature) : actionFeature(feature);
            // An unusable save location is only kept out of the recently used list, and the OK run
            // continues. Refusing such a location is the task of checkJobTypeAndPasscode, which
            // kind 8 runs.
            if (action.getKind() == 15 && feature == FeatureIds::kZdrvUiSaveLocation &&
                ValueNumber(*m_featureServices, actionFeature(FeatureIds::kZdrvJobType)) ==
                    ValueIds::kZdrvJobType_Save &&
                !isSaveLocationValid()) {
                return true;
            }
            m_eventProcessor->notifyDataModel(
                action.getKind() == 15 ? EVENT_DRIVER_UI_UPDATE_MRU : EVENT_DRIVER_UI_UPDATE_MRU_MULTIPLE, target, nullptr);
            return true;
        }
        case 23:
            m_featureServices->GetBooleanFeature(TopLevel(FeatureIds::kZdrvPrivBookletCreationOpen)).SetValue(false);
            return true;
        case 20:
        case 21: {
            const int color = action.getKind() == 20 ? kCustomMappingColor : kCustomPrintingColor;
            m_eventProcessor->notifyDataModel(EVENT_UPDATE_ZELOR_CUSTOM_COLOR, ActionPathInPopup(m_features, {color}),
                                              nullptr);
            return true;
        }
        case 27:
            // A mismatch the user chose to ignore: the type is left open and
            // the next mismatch asks again.
            if (ValueNumber(*m_featureServices, actionFeature(feature)) ==
                ValueIds::kZdrvPrivUiTypeMismatchResolution_ZdrvPrivUiPaperMismatchIgnore) {
                m_featureServices->GetOptionFeature(ActionPopupMediaType(m_features))
                    .SetValue(ActionValueNumbered(ValueIds::kAny_Unspecified));
                m_featureServices->GetOptionFeature(actionFeature(feature))
                    .SetValue(
                        ActionValueNumbered(ValueIds::kZdrvPrivUiTypeMismatchResolution_ZdrvPrivUiPaperMismatchPrompt));
            }
            return true;
        case 31:
            // Kind 31 is a check chosen by feature: two features have one, and for others it
            // passes.
            if (feature == FeatureIds::kJobAccountingSystem) return checkAccountingIds();
            if (feature == kNlColors) return confirmNaturalLanguageColors();
            return true;
        case 37:
            m_featureServices->GetIntegerFeature(TopLevel(kFaxRecipientsItemCount)).SetValue(0);
            m_featureServices->GetIntegerFeature(TopLevel(kFaxRecipientsSelectionCount)).SetValue(0);
            return true;
        case 38:
            return checkWatermarkEntries();
        case 24: {
            const ValueId ordered =
                m_featureServices->GetOptionFeature(TopLevel(FeatureIds::kZdrvPrivUiOrderedStock)).GetValue();
            m_featureServices->GetOptionFeature(actionFeature(feature)).SetValue(ordered.GetDisplayString());
            return true;
        }
        case 26:
            m_eventProcessor->notifyDataModel(EVENT_DRIVER_UI_NAMED_PAPER_SELECT, nullptr);
            return true;
        case 28:
            if (ValueNumber(*m_featureServices, actionFeature(FeatureIds::kZdrvImageShiftOptions)) ==
                ValueIds::kAny_Unspecified) {
                // Runs only if no shift option is chosen. The four shifts are looked up by name,
                // turned into numbers and then resolved like other action features, so they end up
                // in the popup's context.
                for (const char16_t* shift :
                     {u"x-side1-image-shift", u"y-side1-image-shift", u"x-side2-image-shift", u"y-side2-image-shift"}) {
                    m_featureServices->GetDimensionFeature(actionFeature(FeatureId(CZString(shift)).GetFeatureEnum()))
                        .SetIsSpecified(false);
                }
            }
            return true;
        case 29:
            // The support test covers the flag alone; if it is supported, the flag is turned off
            // and the media name is cleared with it.
            if (m_featureServices->IsFeatureSupported(actionFeature(FeatureIds::kZdrvUseMediaByName), true)) {
                m_featureServices->GetBooleanFeature(actionFeature(FeatureIds::kZdrvUseMediaByName)).SetValue(false);
                m_featureServices->GetOptionFeature(actionFeature(FeatureIds::kZdrvMediaOrMediaKeyName))
                    .SetValue(ValueId(ValueIds::kAny_Unspecified));
            }
            return true;
        case 39:
            // The name is checked first, and && skips the address if the name is blank, so the
            // user gets one message at a time.
            return checkRecipientField(FeatureIds::kRecipientName) && checkRecipientField(FeatureIds::kDestinationUri);
        case 34:
            m_eventProcessor->notifyDataModel(EVENT_DRIVER_UI_LANFAX_PREFERENCES_OK, nullptr);
            return true;
        case 40:
            return checkPadPrinting();
        case 43:
            return checkEnabledJobType();
        default:
            return true;
    }
}

// Accepts the numbers 1 to 200 written in digits alone. Leading zeros are allowed, so "007" is
// location 7, while "0", "201", "-5" and " 12" are refused. It shows no message; the callers
// decide what a refusal means.
bool UIPopupDialog::isSaveLocationValid() {
    const CZString text = m_featureServices->GetOptionFeature(actionFeature(FeatureIds::kZdrvUiSaveLocation))
                              .GetValue()
                              .GetDisplayString();
    // The length limit must come before the conversion: nine digits give at most 999999999, which
    // fits an int, while ten digits could overflow it.
    if (text.IsEmpty() || text.GetLength() > 9 || !AllDigits(text)) return false;
    int location = 0;
    // For "150" location becomes 1, then 15, then 150.
    for (int i = 0; i < text.GetLength(); ++i) location = location * 10 + (text.c_str()[i] - u'0');
    return location > 0 && location <= 200;
}

// Decides by job type whether OK needs a passcode, and passes checkPasscode the matching entry
// field and stored field. Saved jobs share the save passcode, secure print has its own. Other job
// types pass without a check.
bool UIPopupDialog::checkJobTypeAndPasscode() {
    FeatureServices& features = *m_featureServices;
    const int jobType = ValueNumber(features, actionFeature(FeatureIds::kZdrvJobType));
    const FeatureIdWithContext saveContext = InSaveInfo(FeatureIds::kSaveContext);
    // Called only in the saved-print cases, so the save context is not read for other job types.
    // An unsupported save context counts as not private, and no passcode is asked for.
    const auto savedPrivate = [&] {
        return features.IsFeatureSupported(saveContext, true) &&
               ValueNumber(features, saveContext) == ValueIds::kSaveContext_Private;
    };
    switch (jobType) {
        case ValueIds::kZdrvJobType_Save:
            // The location is checked before the passcode, so a job without a usable location
            // never reaches the passcode popup.
            if (!isSaveLocationValid()) {
                MessageBoxW(m_dialog, ActionText(10497).c_str(), ActionText(10498).c_str(), MB_OK | MB_ICONEXCLAMATION);
                return false;
            }
            if (!SupportedAndTrue(features, actionFeature(FeatureIds::kZdrvSecureSavedJob))) return true;
            return checkPasscode(TopLevel(FeatureIds::kZdrvPrivUiSavePasscode), FeatureIds::kSavePassword,
                                 InSaveInfo(FeatureIds::kSavePassword), jobType);
        case ValueIds::kZdrvJobType_SavedPrint:
        case ValueIds::kZdrvJobType_PersonalSavedPrint:
            if (!savedPrivate()) return true;
            return checkPasscode(TopLevel(FeatureIds::kZdrvPrivUiSavePasscode), FeatureIds::kSavePassword,
                                 InSaveInfo(FeatureIds::kSavePassword), jobType);
        case ValueIds::kZdrvJobType_SecurePrint:
            return checkPasscode(TopLevel(FeatureIds::kZdrvPrivUiSecurePrintPasscode), FeatureIds::kJobPassword,
                                 actionFeature(FeatureIds::kJobPassword), jobType);
        default:
            return true;
    }
}

// There are three outcomes. Equal entries that are not empty pass, differing ones bring a message
// and keep the popup open, and if both are empty a passcode is suggested, unless advanced secure
// print allows none. The limits only supply numbers for the messages; the length of an entry is
// not compared with them here.
bool UIPopupDialog::checkPasscode(const FeatureIdWithContext& entered, int storedFeature,
                                  const FeatureIdWithContext& stored, int jobType) {
    FeatureServices& features = *m_featureServices;
    ByteBuffer enteredBytes, storedBytes;
    features.GetBytesFeature(entered).GetValue(enteredBytes, FeatureRef::UFAE_NO_ASSERT);
    features.GetBytesFeature(stored).GetValue(storedBytes, FeatureRef::UFAE_NO_ASSERT);
    const UIFeatureValueHelper limits(features);
    bool applies = false;
    const int minimum = limits.getMinCharacters(storedFeature, applies);
    const int maximum = limits.getMaxCharacters(storedFeature, applies);
    const CZString characters = limits.getSupportedCharacters(storedFeature);
    const bool digitsOnly = AllDigits(characters);
    const UINT nameText = JobTypeNameText(jobType);
    const CZString jobTypeName = nameText != 0 ? ActionText(nameText) : CZString();

    // One filled field is enough to get here, so an entry without a stored passcode, or the
    // reverse, counts as a mismatch.
    if (!enteredBytes.empty() || !storedBytes.empty()) {
        if (enteredBytes == storedBytes) return true;
        CZString message;
        if (minimum == maximum) {
            // The count comes before the job type in these texts, but after it in the "required"
            // texts further down. The arguments must match the placeholders of the loaded text, so
            // changing a text number may mean changing their order too.
            message.Format(ActionText(digitsOnly ? 11298 : 11307).c_str(), minimum, jobTypeName.c_str());
        } else {
            message.Format(ActionText(digitsOnly ? 11299 : 11308).c_str(), minimum, maximum, jobTypeName.c_str());
        }
        MessageBoxW(m_dialog, message.c_str(), ActionText(10107).c_str(), MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    if (jobType == ValueIds::kZdrvJobType_SecurePrint &&
        SupportedAndTrue(features, actionFeature(FeatureIds::kZdrvDeviceAdvancedSecurePrint)))
        return true;

    // Drawn before the popup opens because the same number is first shown in the suggestion and
    // then stored if the user accepts.
    const int number = GeneratePasscodeNumber();
    CZString suggestion;
    suggestion.Format(u"%s %d", ActionText(1378).c_str(), number);
    features.GetStringFeature(TopLevel(FeatureIds::kZdrvPrivUiRandomPasscode)).SetValue(suggestion);
    CZString required;
    if (minimum == maximum) {
        required.Format(ActionText(digitsOnly ? 11296 : 11305).c_str(), jobTypeName.c_str(), minimum);
    } else {
        required.Format(ActionText(digitsOnly ? 11297 : 11306).c_str(), jobTypeName.c_str(), minimum, maximum);
    }
    // Like the suggestion, this text is put into a top-level feature before the popup is opened,
    // since displayDialog has no parameter for it.
    features.GetStringFeature(TopLevel(kPasscodeRequiredMessage)).SetValue(required);
    // Declining leaves the stored passcode empty and the calling popup open, so the next OK draws
    // a new number.
    if (!m_eventProcessor->displayDialog(kGeneratedPasscodePopup, m_features, m_dialog)) return false;
    const std::string digits = std::to_string(number);
    // Stores the digits as characters without a terminating zero: 4821 becomes the four bytes '4',
    // '8', '2', '1'. checkPasscode compares byte for byte, so a terminator would make an equal
    // entry look different.
    features.GetBytesFeature(stored).SetValue(
        ByteBuffer(reinterpret_cast<const unsigned char*>(digits.data()), static_cast<unsigned long>(digits.size())));
    return true;
}

// Looks the field up in the top-level recipient collection, not in the popup's context. Text made
// only of spaces is refused like empty text. Fields other than the recipient name share the second
// message.
bool UIPopupDialog::checkRecipientField(int field) {
    FeatureIdWithContext path = TopLevel(kRecipientCol);
    path.PushFeature(ActionFeatureNumbered(field));
    if (!IsBlank(StringOf(*m_featureServices, path))) return true;
    MessageBeep(MB_ICONEXCLAMATION);
    MessageBoxW(m_dialog, ActionText(field == FeatureIds::kRecipientName ? 1090 : 1092).c_str(),
                ActionText(1089).c_str(), MB_OK | MB_ICONEXCLAMATION);
    return false;
}

// Corrects the pad numbers instead of refusing them, so it never keeps the popup open. Sheets per
// pad are limited first, then the number of pads is lowered to fit. The order matters because the
// second step divides by the limited sheet count.
bool UIPopupDialog::checkPadPrinting() {
    FeatureServices& features = *m_featureServices;
    FeatureIdWithContext sheetsPath = actionFeature(FeatureIds::kPadPrinting);
    sheetsPath.PushFeature(ActionFeatureNumbered(FeatureIds::kNumberOfSheetsPerPad));
    IntegerFeatureRef sheetsRef = features.GetIntegerFeature(sheetsPath);
    IntegerFeatureRef padsRef = features.GetIntegerFeature(TopLevel(FeatureIds::kZdrvPrivUiNumberOfPads));
    int sheets = 0, pads = 0;
    // GetValue stands first so that sheets is filled even if the feature turns out to be
    // unspecified. Only numbers that are specified are corrected below.
    const bool sheetsGiven = sheetsRef.GetValue(sheets, FeatureRef::UFAE_NO_ASSERT) && sheetsRef.IsSpecified();
    const bool padsGiven = padsRef.GetValue(pads, FeatureRef::UFAE_NO_ASSERT) && padsRef.IsSpecified();
    // Too many sheets are cut without a notice: 70000 becomes 65500, and that value is used in the
    // product below.
    if (sheetsGiven && sheets > kMaxSheetsPerPad) {
        sheets = kMaxSheetsPerPad;
        sheetsRef.SetValue(sheets);
    }
    // In 64 bits: 65500 sheets times a large pad count overflows an int.
    if (sheetsGiven && padsGiven && sheets > 0 &&
        static_cast<std::int64_t>(sheets) * static_cast<std::int64_t>(pads) > kMaxPadSheets) {
        // Integer division rounds down, so the new product stays within the limit. With 500 sheets
        // and 300 pads the product is 150000; 99999 / 500 gives 199 pads and 99500 sheets. The
        // test for sheets above 0 in the condition also prevents a division by zero.
        padsRef.SetValue(static_cast<int>(kMaxPadSheets / sheets));
        m_eventProcessor->displayDialog(kPadCountLoweredPopup, m_features, m_dialog);
    }
    if (ValueNumber(features, TopLevel(FeatureIds::kZdrvPrivUiPadPrintStatus)) ==
        ValueIds::kZdrvPrivUiPadPrintStatus_ZdrvPrivUiPadPrintEnabled) {
        // The popup's answer is not used; OK goes on whatever the user does with it.
        m_eventProcessor->displayConditionalDialog(kPadPrintingNotice, m_features, m_dialog);
    }
    return true;
}

// Keeps the popup open unless at least one job type is both supported and turned on. Most types
// are tested directly, while fax and the two storage types count only if their device option
// allows them. Each later group is asked only if nothing was found before.
bool UIPopupDialog::checkEnabledJobType() {
    FeatureServices& features = *m_featureServices;
    // "zdrv-device-configure-job-type-normal" to "...-create-background-form"
    // but fax, saved-print and save-and-print.
    static const char16_t* const kAlways[] = {
        u"zdrv-device-configure-job-type-normal",         u"zdrv-device-configure-job-type-secure-print",
        u"zdrv-device-configure-job-type-delayed-print",  u"zdrv-device-configure-job-type-saved-job",
        u"zdrv-device-configure-job-type-print-and-save", u"zdrv-device-configure-job-type-personal-print",
        u"zdrv-device-configure-job-type-personal-saved-print", u"zdrv-device-configure-job-type-proof-print",
        u"zdrv-device-configure-job-type-print-with",     u"zdrv-device-configure-job-type-hold",
        u"zdrv-device-configure-job-type-create-background-form"};
    const auto enabled = [&](const char16_t* name) {
        return SupportedAndTrue(features, actionFeature(static_cast<int>(FeatureId(CZString(name)).GetFeatureEnum())));
    };
    bool any = false;
    // After the first hit || skips the remaining lookups, although the loop still runs to its end.
    for (const char16_t* name : kAlways) any = any || enabled(name);
    const int lanFax = ValueNumber(features, actionFeature(FeatureIds::kZdrvDeviceOptionalLanfax));
    // An unspecified option is treated like an installed one, so the fax setting is ruled out only
    // when the option has some other value.
    if (!any && (lanFax == ValueIds::kZdrvDeviceOptionalLanfax_OptionalLanfaxInstalled ||
                 lanFax == ValueIds::kAny_Unspecified)) {
        any = SupportedAndTrue(features, actionFeature(kConfigureFax));
    }
    const int storage = ValueNumber(features, actionFeature(FeatureIds::kZdrvDeviceOptionalJobStorage));
    // The same rule as for fax: installed or unspecified lets the two storage job types count.
    if (!any && (storage == ValueIds::kZdrvDeviceOptionalJobStorage_OptionalJobStorageInstalled ||
                 storage == ValueIds::kAny_Unspecified)) {
        any = enabled(u"zdrv-device-configure-job-type-saved-print") ||
              enabled(u"zdrv-device-configure-job-type-save-and-print");
    }
    if (any) return true;
    MessageBeep(MB_ICONEXCLAMATION);
    MessageBoxW(m_dialog, ActionText(14019).c_str(), ActionText(14020).c_str(), MB_OK | MB_ICONEXCLAMATION);
    return false;
}

// The kind carries two choices. Kinds 1 and 32 add an entry, 2 and 33 modify the current one; 32
// and 33 work on the saved settings, 1 and 2 on the action's own feature. A name already in use is
// dealt with first, and the add or modify event at the end does the actual saving.
bool UIPopupDialog::saveUnderName(const UIDialogActionData& action) {
    FeatureServices& features = *m_featureServices;
    const int kind = action.getKind();
    const bool settings = kind == 32 || kind == 33;
    const bool adds = kind == 1 || kind == 32;
    CZString name = StringOf(features, TopLevel(FeatureIds::kZdrvPrivUiNewName));
    FeatureIdWithContext target = actionFeature(action.getFeature());
    std::vector<FeatureIdWithContext> lists;
    if (settings) {
        // The shared flag decides which list receives the setting, but both lists are searched for
        // the name. A shared setting can therefore replace a private one of the same name.
        target = actionFeature(BooleanOf(features, TopLevel(FeatureIds::kZdrvPrivUiSharedSavedSetting))
                                   ? FeatureIds::kZdrvSharedSavedSettings
                                   : FeatureIds::kZdrvSavedSettings);
        lists = {actionFeature(FeatureIds::kZdrvSavedSettings), actionFeature(FeatureIds::kZdrvSharedSavedSettings)};
    } else if (action.getParameter() != 0) {
        lists = {target};
    }
    CZString foundName;
    const FeatureIdWithContext* foundIn = nullptr;
    for (const FeatureIdWithContext& list : lists) {
        if (FindOptionNamed(features, list, name, foundName)) {
            foundIn = &list;
            break;
        }
    }
    if (foundIn != nullptr) {
        // For kinds 1 and 2, replacement is offered only in the two saved-settings lists; a name
        // already used in another list ends OK with false before the question is asked.
        const int number = static_cast<int>(target.GetFeatureId().GetFeatureEnum());
        if (!settings && number != FeatureIds::kZdrvSavedSettings && number != FeatureIds::kZdrvSharedSavedSettings)
            return false;
        const CZString question = ActionText(238) + name + ActionText(241);
        if (MessageBoxW(m_dialog, question.c_str(), ActionText(289).c_str(), MB_YESNO | MB_ICONEXCLAMATION) != IDYES) {
            return false;
        }
        if (adds) {
            // The old entry goes first, from the list it was found in and under its own spelling,
            // so the add event below does not meet a second entry of that name.
            m_eventProcessor->notifyDataModel(kButtonRemove, *foundIn, &foundName);
        } else {
            OptionFeatureRef current = features.GetOptionFeature(target);
            const ValueId value = current.GetValue();
            // If the current entry already bears the name, it is simply being modified and must
            // not be removed. Otherwise the other entry goes: when "Draft" is saved as "Final" and
            // a "Final" exists, "Final" is removed, "Draft" is selected again, and the modify
            // event then works on "Draft".
            if (value.GetDisplayString().CompareNoCase(name.c_str()) != 0) {
                m_eventProcessor->notifyDataModel(kButtonRemove, *foundIn, &name);
                current.SetValue(value);
            }
        }
    }
    m_eventProcessor->notifyDataModel(adds ? kButtonAdd : kButtonModify, target, &name);
    return true;
}

// Two questions come first, about a name in use and about a size out of range, and declining
// either keeps the popup open with nothing saved. After that one transaction checks the paper size
// and a second one saves it.
bool UIPopupDialog::saveCustomSize(const UIDialogActionData& action) {
    FeatureServices& features = *m_featureServices;
    const bool added = action.getKind() == 6;
    const FeatureIdWithContext option = actionFeature(action.getFeature());
    const CZString name = StringOf(features, actionFeature(kCustomSizeName));
    const CZString expected = PageSizeDictionary::CreateCustomSizeValueString(name);
    // An edited size under its old name is not new, so it is not reported as a duplicate of
    // itself. If the name was changed, the edit is treated like a new size in the duplicate check.
    const bool isNew = added || !(features.GetOptionFeature(option).GetValue().GetDisplayString() == expected);
    MediaHandler& media = features.GetMediaHandlerRef();
    // The order of the conditions matters: the popup appears only if the name is new and already
    // taken, and only its refusal returns false.
    if (isNew && media.DoesCustomSizeNameAlreadyExist(name) &&
        !m_eventProcessor->displayDialog(kCustomNameExistsPopup, m_features, m_dialog)) {
        return false;
    }
    if (!media.IsCustomSizeValid()) {
        // The popup names the widths and lengths the printer takes.
        UICustomSizeRanges::SizeRange widths, lengths;
        UICustomSizeRanges::Read(features, widths, lengths);
        const std::pair<CZString, CZString> lines =
            UICustomSizeRanges::RangeLines(widths, lengths, UICustomSizeRanges::UnitsAreInches(features));
        CZString message = ActionText(kCustomSizeOutOfRangeText) + CZString(u"\n") + lines.first;
        // The second range line may be empty and is then left out together with its line break, so
        // the message has three or four lines.
        if (!lines.second.IsEmpty()) message = message + CZString(u"\n") + lines.second;
        message = message + CZString(u"\n") + ActionText(kCustomSizeKeepAnywayText);
        features.GetStringFeature(TopLevel(kPopupMessage)).SetValue(message);
        if (!m_eventProcessor->displayDialog(kCustomSizeInvalidPopup, m_features, m_dialog)) return false;
    }
    std::unique_ptr<TransactionRef> check = features.GetOpenTransactionRef();
    m_eventProcessor->notifyDataModel(EVENT_DRIVER_UI_CHECK_PAPER_SIZE, nullptr);
    // Closed before the save transaction opens, so the rollback further down is asked of the save
    // alone.
    check->Close(true);
    std::unique_ptr<TransactionRef> save = features.GetOpenTransactionRef();
    try {
        m_eventProcessor->notifyDataModel(
            added ? EVENT_DRIVER_UI_CUSTOM_SIZE_SAVE_NEW : EVENT_DRIVER_UI_CUSTOM_SIZE_SAVE_MODIFIED, option, nullptr);
        save->Close(true);
    } catch (const ZelorException&) {
        // The save is rolled back; the popup stays open with the entries.
        if (!save->IsClosed()) save->Close(false);
        return false;
    }
    return true;
}

// The ids are checked only if the prompt option is set to never; with another setting they pass as
// they are.
bool UIPopupDialog::checkAccountingIds() {
    FeatureServices& features = *m_featureServices;
    if (ValueNumber(features, actionFeature(FeatureIds::kZdrvDevAccountingPromptOption)) !=
        ValueIds::kZdrvDevAccountingPromptOption_Never)
        return true;
    const int system = ValueNumber(features, actionFeature(FeatureIds::kJobAccountingSystem));
    const auto shortId = [&](int feature) {
        const CZString id = StringOf(features, actionFeature(feature));
        // An empty id is accepted and only one to three characters are too short: "12" is refused,
        // "" and "1234" pass.
        return !id.IsEmpty() && id.GetLength() < 4;
    };
    // System 7627 appears in both groups, so there either id can stop OK. The other systems listed
    // check one id, and a system not listed checks none.
    const bool userIdAsked = system == 7623 || system == 7626 || system == 7627;
    const bool billingIdAsked = system == 7625 || system == 7627;
    if ((userIdAsked && shortId(FeatureIds::kZdrvJobAccountingUserIdPasscode)) ||
        (billingIdAsked && shortId(FeatureIds::kZdrvJobBillingIdPasscode))) {
        MessageBoxW(m_dialog, ActionText(11074).c_str(), ActionText(10107).c_str(), MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    return true;
}

// The first missing entry decides the message: the name, then the entry the chosen type requires.
// The data model is told only if nothing is missing.
bool UIPopupDialog::checkWatermarkEntries() {
    FeatureServices& features = *m_featureServices;
    const bool print = BooleanOf(features, TopLevel(kWatermarkEditor));
    // The flag set by open kind 42 selects one of two parallel sets of features and texts. With
    // the flag set and type 20213, feature 2238 must not be empty, or text 110 is shown; without
    // the flag, the same type tests 2248 and shows 701.
    const int type = ValueNumber(features, TopLevel(print ? 2237 : 2247));
    UINT failure = 0;
    if (StringOf(features, TopLevel(FeatureIds::kZdrvPrivUiWatermarkName)).IsEmpty()) {
        failure = print ? 109 : 700;
    } else if ((type == 20213 || type == 20226) && StringOf(features, TopLevel(print ? 2238 : 2248)).IsEmpty()) {
        failure = print ? 110 : 701;
    } else if ((type == 20215 || type == 20227) && StringOf(features, TopLevel(print ? 2240 : 2281)).IsEmpty()) {
        failure = print ? 111 : 702;
    }
    if (failure == 0) {
        m_eventProcessor->notifyDataModel(EVENT_DRIVER_UI_WM_ONOK, nullptr);
        return true;
    }
    MessageBoxW(nullptr, ActionText(failure).c_str(), m_stringGenerator->getPrinterName().c_str(), MB_OK);
    return false;
}

// Asks only if the colours are supported, the mode is basic and at least one of the four choices
// differs from its default. In other cases the OK run simply continues.
bool UIPopupDialog::confirmNaturalLanguageColors() {
    FeatureServices& features = *m_featureServices;
    if (!features.IsFeatureSupported(TopLevel(kNlColors), true) ||
        ValueNumber(features, TopLevel(kNlColorMode)) != kNlColorModeBasic) {
        return true;
    }
    bool chosen = false;
    for (int number : {kNlModifier, kNlColors, kNlMagnitude, kNlAdjustment}) {
        const OptionFeatureRef option = features.GetOptionFeature(TopLevel(number));
        ValueId value, fallback;
        option.GetValue(value, FeatureRef::UFAE_NO_ASSERT);
        option.GetDefaultValue(fallback, FeatureRef::UFAE_NO_ASSERT);
        // One difference is enough, and a later choice at its default does not reset the flag. If
        // neither value can be read, both remain default ValueIds and count as equal.
        chosen = chosen || !(value == fallback);
    }
    if (!chosen) return true;
    // Whatever the answer, the remaining actions do not run.
    m_okRunEnds = true;
    // The answer is inverted: confirming popup 205 returns false, which keeps this popup open,
    // while declining returns true and lets it close without the remaining OK actions.
    return !m_eventProcessor->displayDialog(kNaturalLanguageColorsPopup, m_features, m_dialog);
}

void UIPopupDialog::preparePaperState(int parameter) {
    FeatureServices& features = *m_featureServices;
    const FeatureIdWithContext tray = ActionPathInPopup(m_features, {FeatureIds::kZdrvPrivUiTray});
    const FeatureIdWithContext mediaType = ActionPopupMediaType(m_features);
    // Both values must be read before the new state is set, since setting it can change them.
    const ValueId trayBefore = ActionOptionValue(features, tray);
    const ValueId typeBefore = ActionOptionValue(features, mediaType);
    // Parameter 0 selects the tray state and any other parameter the none state.
    features.GetOptionFeature(ActionPathInPopup(m_features, {FeatureIds::kZdrvPrivUiAdvancedPaperState}))
        .SetValue(ActionValueNumbered(parameter == 0 ? kPaperStateNoForceTray : kPaperStateNoForceNone));
    // The paper rules may answer the new state with another tray or type.
    for (const auto& kept : {std::make_pair(tray, trayBefore), std::make_pair(mediaType, typeBefore)}) {
        if (ActionOptionValue(features, kept.first) == kept.second) continue;
        // A default ValueId means there was no value before. It cannot be set as a choice, so the
        // feature is made unspecified again instead.
        if (kept.second == ValueId()) {
            features.GetOptionFeature(kept.first).SetIsSpecified(false);
        } else {
            features.GetOptionFeature(kept.first).SetValue(kept.second);
        }
    }
}

// Reached from open kind 4 with a parameter other than 0. A few features need their own
// preparation; the rest only get a starting text in the name field. It runs before the controls
// exist, so it works on features and the window caption, not on controls.
void UIPopupDialog::prepareFeature(int feature) {
    FeatureServices& features = *m_featureServices;
    constexpr int kDiskAvailable = FeatureIds::kZdrvSavedJobDiskAvail;
    constexpr int kImportJobTicket = 2009;
    switch (feature) {
        case FeatureIds::kZdrvUiSaveName: {
            features.GetBooleanFeature(TopLevel(FeatureIds::kZdrvPrivUiSaveJob)).SetValue(true);
            const FeatureIdWithContext context = InSaveInfo(FeatureIds::kSaveContext);
            // Only an open choice is filled in; a save context the user picked before is kept.
            if (ValueNumber(features, context) == ValueIds::kAny_Unspecified) {
                features.GetOptionFeature(context).SetValue(ValueId(ValueIds::kSaveContext_Public));  // "public"
            }
            const FeatureIdWithContext disposition(TopLevel(FeatureIds::kJobSaveDisposition),
                                                   ActionFeatureNumbered(FeatureIds::kSaveDisposition));
            if (ValueNumber(features, disposition) == 5530) {  // "none"
                features.GetOptionFeature(disposition)
                    .SetValue(ValueId(ValueIds::kSaveDisposition_SaveOnly));  // "save-only"
            }
            break;
        }
        case FeatureIds::kZdrvUiSaveLocation: {
            const int disk = ValueNumber(features, actionFeature(kDiskAvailable));
            if (ValueNumber(features, actionFeature(FeatureIds::kZdrvDeviceConnection)) == 8202 &&
                (disk == 8320 || disk == 8321)) {
                // Only a notice: the popup continues to open. The box belongs to the parent
                // because this popup is still handling its WM_INITDIALOG.
                MessageBoxW(GetParent(m_dialog), ActionText(1442).c_str(), ActionText(1441).c_str(),
                            MB_OK | MB_ICONEXCLAMATION);
            }
            break;
        }
        case FeatureIds::kZdrvLanfaxCoversheetWatermark:
            m_eventProcessor->notifyDataModel(EVENT_DRIVER_UI_TAB_ACTIVATED, nullptr);
            break;
        case kImportJobTicket: {
            const CZString file = StringOf(features, TopLevel(FeatureIds::kZdrvPrivUiImportJobTicketFileName));
            // Replaces the title that handleMessage took from the definition. This works because
            // m_dialog is set before the open actions run; without a file name the definition's
            // title stays.
            if (!file.IsEmpty() && m_dialog != nullptr) {
                CZString caption;
                caption.Format(ActionText(10482).c_str(), file.c_str());
                SetWindowTextW(m_dialog, caption.c_str());
            }
            break;
        }
        case FeatureIds::kZdrvUiBookletTrimUnits: {
            // The unit features share their value numbers.
            const FeatureIdWithContext trimUnits = actionFeature(FeatureIds::kZdrvUiBookletTrimUnits);
            if (ValueNumber(features, trimUnits) == ValueIds::kAny_Unspecified) {
                // The general unit's number is cast directly to a value of the trim unit, which
                // works only as long as both features number their units alike.
                features.GetOptionFeature(trimUnits).SetValue(
                    ValueId(static_cast<tagValueEnum>(ValueNumber(features, actionFeature(FeatureIds::kZdrvUnits)))));
            }
            break;
        }
        default:
            // The popup's name field starts as the name of a value the user added.
            m_eventProcessor->initializeStringFromCurrentValue(m_features, actionFeature(feature),
                                                               TopLevel(FeatureIds::kZdrvPrivUiNewName));
            break;
    }
}

// Makes sure there is an entry to print with, then finds a passcode unless the jobs are shared.
// The passcode is looked for in the private field, then in the job password, and only then is the
// user asked. Each step runs only if the one before found nothing.
void UIPopupDialog::preparePrintWith() {
    FeatureServices& features = *m_featureServices;
    constexpr DialogId kPrintWithPasscodePopup = 90;
    ListOfValuesRef jobs = features.GetListOfValues(actionFeature(FeatureIds::kJobPrintWithSavedJobs));
    // Only an empty list gets an entry, so opening the popup again does not add another one.
    if (jobs.GetNumItems() == 0) {
        jobs.CreateListOfFeatures()
            .GetOptionFeature(ActionFeatureNumbered(FeatureIds::kPrintWithContext))
            .SetValue(ValueId(ValueIds::kPrintWithContext_SuppliedPdl));
    }
    const FeatureIdWithContext mode = actionFeature(FeatureIds::kZdrvPrintWithJobs);
    if (ValueNumber(features, mode) == ValueIds::kZdrvPrintWithJobs_PrintWithShared) return;
    ByteBuffer passcode;
    features.GetBytesFeature(TopLevel(FeatureIds::kZdrvPrivPrintWithPasscode))
        .GetValue(passcode, FeatureRef::UFAE_NO_ASSERT);
    if (passcode.empty()) {
        features.GetBytesFeature(actionFeature(FeatureIds::kJobPassword))
            .GetValue(passcode, FeatureRef::UFAE_NO_ASSERT);
        // The job password is copied into the private field, so the next opening finds it there at
        // once.
        if (!passcode.empty())
            features.GetBytesFeature(TopLevel(FeatureIds::kZdrvPrivPrintWithPasscode)).SetValue(passcode);
    }
    if (!passcode.empty()) return;
    // m_ownerWindow is null if the popup was made without layOutNow; the window's parent then
    // takes its place.
    HWND owner = m_ownerWindow != nullptr ? m_ownerWindow : GetParent(m_dialog);
    if (!m_eventProcessor->displayDialog(kPrintWithPasscodePopup, m_features, owner)) {
        // Without a passcode the mode falls back to shared, which needs none, and the popup still
        // opens.
        features.GetOptionFeature(mode).SetValue(ValueId(ValueIds::kZdrvPrintWithJobs_PrintWithShared));
    }
}
