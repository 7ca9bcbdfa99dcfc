/*
 * Checks passcodes, names and the save location when a property page is applied, and refuses the
 * apply if the current job type lacks something it needs. The window message selects one check by
 * job type; that check reads the feature values and, on failure, stores a message in a feature
 * before opening popups that show it and let the user correct the entry. A check's false result
 * becomes the property sheet's refusal. Secure print can also pass by having the user accept a
 * randomly drawn passcode, which is then stored as the job's passcode.
 */
#include "uicomponent/UIDataValidator.h"

#include <random>
#include "uicomponent/UIEventProcessor.h"
#include "uicomponent/UIFeatureValueHelper.h"
#include "datamodel/attributes/ListOfValuesItemId.h"
#include "datamodel/attributes/ValueId.h"
#include "datamodel/datamodeldll/CapabilitiesNode.h"
#include "datamodel/datamodeldll/FeatureRef.h"
#include "datamodel/datamodeldll/FeatureServices.h"
#include "datamodel/datamodeldll/ListOfFeaturesRef.h"
#include "datamodel/datamodeldll/OptionFeatureRef.h"
#include "datamodel/datamodeldll/ScalarFeatureRefs.h"
#include "platform/WinDialog.h"
#include "platform/WinPropSheet.h"
#include "utilities/utilitiesdll/ByteBuffer.h"
#include "utilities/utilitiesdll/TextResourceLoader.h"

namespace {
// Job types of "zdrv-job-type" (36).
constexpr int kValidatorJobType = 36;
// These are matched against the current option of the job type; a job type not listed in the
// switch of validateOnApply passes without a check.
constexpr int kValidatorSecurePrint = 7891, kValidatorSave = 7895, kValidatorPersonalSavedPrint = 7898,
              kValidatorSavedPrint = 7900, kValidatorBackgroundForm = 7903;
// Features.
constexpr int kValidatorJobPassword = 638;        // "job-password"
constexpr int kValidatorSavePassword = 640;       // "save-password" in the save information
constexpr int kValidatorSaveDisposition = 202, kValidatorSaveInfo = 203, kValidatorSaveName = 65,
              kValidatorSaveContext = 635;
constexpr int kValidatorFormSave = 204, kValidatorFormSaveInfo = 205, kValidatorFormSaveName = 69;
constexpr int kValidatorSaveLocation = 721;       // "zdrv-ui-save-location"
constexpr int kValidatorSecureSavedJob = 38;      // "zdrv-secure-saved-job"
constexpr int kValidatorAdvancedSecure = 645;     // "zdrv-device-advanced-secure-print"
constexpr int kValidatorRequiredMessage = 2057;   // "zdrv-priv-ui-passcode-required-msg"
constexpr int kValidatorSuggestion = 2058;        // "zdrv-priv-ui-random-passcode"
constexpr int kValidatorPrivate = 8786;           // save-context "private"
// Popups.
constexpr int kValidatorMessagePopup = 247, kValidatorSuggestionPopup = 89, kValidatorPasscodePopup = 66,
              kValidatorSaveJobPopup = 83, kValidatorSavedPrintPopup = 72, kValidatorFormPopup = 86;
constexpr int kValidatorFourCharacters = 4;

// Builds a path from the outermost feature inwards, so the order of the list matters: {202} is a
// top-level feature, and a number after it would be looked up inside 202.
FeatureIdWithContext ValidatorPath(std::initializer_list<int> features) {
    FeatureIdWithContext path;
    for (int feature : features) path.PushFeature(FeatureId(static_cast<DataModelIds::tagFeatureEnum>(feature)));
    return path;
}

// A feature of the first item of a list of values inside a collection.
FeatureIdWithContext ValidatorItemPath(int collection, int list, int feature) {
    FeatureIdWithContext path = ValidatorPath({collection});
    // The item index belongs to the list's own step in the path; the feature pushed next is then
    // found inside item 0.
    path.PushFeature(FeatureId(static_cast<DataModelIds::tagFeatureEnum>(list)), ListOfValuesItemId(0));
    path.PushFeature(FeatureId(static_cast<DataModelIds::tagFeatureEnum>(feature)));
    return path;
}

FeatureIdWithContext ValidatorSavePath(int feature) {
    return ValidatorItemPath(kValidatorSaveDisposition, kValidatorSaveInfo, feature);
}

CZString ValidatorText(int number) { return TextResourceLoader::LoadStringW(static_cast<UINT>(number)); }

// Returns 0 when the feature has no value. The callers compare with specific nonzero option
// numbers, so a missing value matches none of them: the job type falls to the default case and a
// save context counts as not private.
int ValidatorOption(FeatureServices& features, const FeatureIdWithContext& feature) {
    ValueId value;
    if (!features.GetFeatures().GetOptionFeature(feature).GetValue(value, FeatureRef::UFAE_NO_ASSERT)) return 0;
    return value.GetValueEnum();
}

// The string is required and has no value (blanks are a value).
bool ValidatorRequiredAndEmpty(FeatureServices& features, const FeatureIdWithContext& feature) {
    StringFeatureRef text = features.GetFeatures().GetStringFeature(feature);
    std::unique_ptr<CapabilitiesNode> capabilities = text.GetCapabilities();
    // Without capabilities the string counts as not required, so a feature the device lacks cannot
    // block the apply.
    if (!capabilities || !capabilities->IsRequired()) return false;
    CZString value;
    // The result of GetValue is not needed: if there is no value, the string stays empty and is
    // reported as such.
    text.GetValue(value, FeatureRef::UFAE_NO_ASSERT);
    return value.IsEmpty();
}

// The job passcode sits at the top level, while the saved-job passcode lies in the first item of
// the save information. A field other than 638 is taken as the latter.
FeatureIdWithContext ValidatorPasscodePath(int field) {
    return field == kValidatorJobPassword ? ValidatorPath({kValidatorJobPassword})
                                          : ValidatorSavePath(kValidatorSavePassword);
}
}  // namespace

// Both pointers are kept and used without a null check: the features on each apply, the event
// processor as soon as a popup is needed. They must stay valid as long as pages can be applied.
UIDataValidator::UIDataValidator(FeatureServices* features, UIEventProcessor* eventProcessor)
    : m_features(features), m_eventProcessor(eventProcessor) {}

UIDataValidator::~UIDataValidator() = default;

bool UIDataValidator::validateOnApply(const _UIWindowsMessage& message) {
    // Order matters here: lParam points to an NMHDR only for WM_NOTIFY, so the message is tested
    // before the pointer is read. Everything except PSN_APPLY passes as valid.
    if (message.message != WM_NOTIFY || reinterpret_cast<const NMHDR*>(message.lParam)->code != PSN_APPLY) return true;
    bool valid = true;
    switch (ValidatorOption(*m_features, ValidatorPath({kValidatorJobType}))) {
        case kValidatorSecurePrint: valid = validateSecurePrint(message.hwnd); break;
        case kValidatorSave: valid = validateSaveJob(message.hwnd); break;
        case kValidatorPersonalSavedPrint: valid = validatePersonalSavedPrint(message.hwnd); break;
        case kValidatorSavedPrint: valid = validateSavedPrint(message.hwnd); break;
        case kValidatorBackgroundForm: valid = validateBackgroundForm(message.hwnd); break;
        default: break;
    }
    if (valid) return true;
    // A dialog procedure returns a notification's result through DWLP_MSGRESULT and reports it as
    // handled with a nonzero result, so both are set. PSNRET_INVALID cancels the apply and keeps
    // the property sheet open on this page.
    SetWindowLongPtrW(message.hwnd, DWLP_MSGRESULT, PSNRET_INVALID);
    message.result = 1;
    return false;
}

// The passcode is held as bytes, not as a string feature, and is converted to text for the limit
// checks. When no value is set the buffer stays empty, and the limits judge that empty text.
CZString UIDataValidator::passcode(int field) const {
    ByteBuffer bytes;
    m_features->GetFeatures().GetBytesFeature(ValidatorPasscodePath(field)).GetValue(bytes, FeatureRef::UFAE_NO_ASSERT);
    return bytes.getAsStringValueFromAnsiBuffer();
}

// The text is stored first because the message popup takes the features it shows from the same
// list. The second popup is where the user corrects the entry. The result is false whatever is
// entered there, so callers can return it directly, and the new entry is checked at the next
// apply.
bool UIDataValidator::report(HWND page, const CZString& message, int dialog) {
    m_features->GetFeatures().GetStringFeature(ValidatorPath({kValidatorRequiredMessage})).SetValue(message);
    m_eventProcessor->displayDialog(kValidatorMessagePopup, m_features->GetFeatures(), page);
    m_eventProcessor->displayDialog(dialog, m_features->GetFeatures(), page);
    return false;
}

// Builds the message from the limits of the saved-job passcode. The arguments go in as minimum,
// maximum, name, or as minimum, name without the maximum, so the loaded texts must have their
// placeholders in that order and withMaximum must agree with the text numbers passed.
CZString UIDataValidator::savedPasscodeMessage(int digitsText, int otherText, bool withMaximum, int nameText) const {
    const UIFeatureValueHelper limits(*m_features);
    bool applies = false;
    const int minimum = limits.getMinCharacters(kValidatorSavePassword, applies);
    const int maximum = limits.getMaxCharacters(kValidatorSavePassword, applies);
    const CZString format = ValidatorText(limits.isNumericOnly(kValidatorSavePassword) ? digitsText : otherText);
    const CZString name = ValidatorText(nameText);
    CZString message;
    if (withMaximum) {
        message.Format(format.c_str(), minimum, maximum, name.c_str());
    } else {
        message.Format(format.c_str(), minimum, name.c_str());
    }
    return message;
}

bool UIDataValidator::validateSaveJob(HWND page) {
    // The location is checked before the passcode, so when both are missing the user hears of the
    // location first.
    if (!m_features->GetFeatures().GetOptionFeature(ValidatorPath({kValidatorSaveLocation})).IsSpecified()) {
        return report(page, ValidatorText(42702), kValidatorSaveJobPopup);
    }
    const FeatureIdWithContext secure = ValidatorPath({kValidatorSecureSavedJob});
    if (!m_features->IsFeatureSupported(secure, true)) return true;
    bool secured = false;
    m_features->GetFeatures().GetBooleanFeature(secure).GetValue(secured, FeatureRef::UFAE_NO_ASSERT);
    // The passcode matters only if the job is to be secured; secured starts as false, so an unset
    // feature passes without a passcode.
    if (!secured || UIFeatureValueHelper(*m_features).isValid(kValidatorSavePassword, passcode(kValidatorSavePassword))) {
        return true;
    }
    return report(page, savedPasscodeMessage(11299, 11308, true, 42217), kValidatorSaveJobPopup);
}

bool UIDataValidator::validatePersonalSavedPrint(HWND page) {
    // Only a private job needs a passcode; any other context, or none, passes.
    if (ValidatorOption(*m_features, ValidatorSavePath(kValidatorSaveContext)) != kValidatorPrivate) return true;
    if (UIFeatureValueHelper(*m_features).isValid(kValidatorSavePassword, passcode(kValidatorSavePassword))) return true;
    return report(page, savedPasscodeMessage(11298, 11307, false, 10192), kValidatorSavedPrintPopup);
}

bool UIDataValidator::validateSavedPrint(HWND page) {
    // The name is checked ahead of the passcode and whatever the context is, since a job that is
    // not private still needs its name when the device requires one.
    if (ValidatorRequiredAndEmpty(*m_features, ValidatorSavePath(kValidatorSaveName))) {
        return report(page, ValidatorText(42703), kValidatorSavedPrintPopup);
    }
    const FeatureIdWithContext context = ValidatorSavePath(kValidatorSaveContext);
    // If the device does not support the save context, the job cannot be private and no passcode
    // is asked for.
    if (!m_features->IsFeatureSupported(context, true) || ValidatorOption(*m_features, context) != kValidatorPrivate) {
        return true;
    }
    if (UIFeatureValueHelper(*m_features).isValid(kValidatorSavePassword, passcode(kValidatorSavePassword))) return true;
    return report(page, savedPasscodeMessage(11299, 11308, true, 10191), kValidatorSavedPrintPopup);
}

// The form name is the one thing checked for this job type, and only when its capabilities mark it
// as required.
bool UIDataValidator::validateBackgroundForm(HWND page) {
    if (!ValidatorRequiredAndEmpty(*m_features,
                                   ValidatorItemPath(kValidatorFormSave, kValidatorFormSaveInfo, kValidatorFormSaveName))) {
        return true;
    }
    return report(page, ValidatorText(14023), kValidatorFormPopup);
}

// Draws a passcode within the field's limits, or returns an empty string when none can be offered;
// callers must test for that. It takes the features as an argument and uses no validator state.
CZString UIDataValidator::SuggestPasscode(FeatureServices& features, int field) {
    const UIFeatureValueHelper limits(features);
    bool applies = false;
    const int minimum = limits.getMinCharacters(field, applies);
    const int maximum = limits.getMaxCharacters(field, applies);
    const CZString characters = limits.getSupportedCharacters(field);
    // Four characters are preferred if the limits allow them, otherwise the minimum is used.
    // Limits of 4 to 8 give 4, 6 to 10 give 6, and 1 to 3 give 1.
    const int length = minimum <= kValidatorFourCharacters && kValidatorFourCharacters <= maximum ? kValidatorFourCharacters
                                                                                                  : minimum;
    // An empty character set must be caught before the draw, because the distribution's upper
    // bound would become -1, below its lower bound of 0. A minimum of 0 with a maximum under 4
    // also ends here, with length 0.
    if (length <= 0 || length > maximum || characters.IsEmpty()) return CZString();
    std::random_device source;
    // Both bounds are inclusive, hence the length minus one: ten supported characters give indexes
    // 0 to 9.
    std::uniform_int_distribution<int> pick(0, characters.GetLength() - 1);
    std::u16string drawn;
    for (int i = 0; i < length; ++i) drawn.push_back(characters.c_str()[pick(source)]);
    const CZString suggestion(drawn.c_str());
    // The draw looks at length and character set alone, so the result goes through the same
    // validity check as a typed passcode before it is offered.
    return limits.isValid(field, suggestion) ? suggestion : CZString();
}

bool UIDataValidator::validateSecurePrint(HWND page) {
    ListOfFeaturesRef top = m_features->GetFeatures();
    bool advanced = false;
    // With advanced secure print on, the job passcode is not checked at all, so this test comes
    // before the limits are read.
    if (top.GetBooleanFeature(ValidatorPath({kValidatorAdvancedSecure})).GetValue(advanced, FeatureRef::UFAE_NO_ASSERT) &&
        advanced) {
        return true;
    }
    const UIFeatureValueHelper limits(*m_features);
    if (limits.isValid(kValidatorJobPassword, passcode(kValidatorJobPassword))) return true;

    const CZString suggestion = SuggestPasscode(*m_features, kValidatorJobPassword);
    bool applies = false;
    const int minimum = limits.getMinCharacters(kValidatorJobPassword, applies);
    const int maximum = limits.getMaxCharacters(kValidatorJobPassword, applies);
    const bool digits = limits.isNumericOnly(kValidatorJobPassword);
    const CZString jobName = ValidatorText(271);
    CZString message;
    // Equal limits use a text with a single number, so 4 and 4 is not worded as a range. Unlike in
    // savedPasscodeMessage, the job name is the first argument here.
    if (minimum == maximum) {
        message.Format(ValidatorText(digits ? 11296 : 11305).c_str(), jobName.c_str(), minimum);
    } else {
        message.Format(ValidatorText(digits ? 11297 : 11306).c_str(), jobName.c_str(), minimum, maximum);
    }
    // Stored before either popup opens, since both the suggestion and the passcode popup may
    // follow from here.
    top.GetStringFeature(ValidatorPath({kValidatorRequiredMessage})).SetValue(message);
    // Without a passing suggestion the user types the passcode.
    if (!suggestion.IsEmpty()) {
        CZString offered;
        offered.Format(u"%s %s", ValidatorText(1378).c_str(), suggestion.c_str());
        top.GetStringFeature(ValidatorPath({kValidatorSuggestion})).SetValue(offered);
        // A nonzero result means the user accepted the suggestion; otherwise control falls through
        // to the passcode popup.
        if (m_eventProcessor->displayDialog(kValidatorSuggestionPopup, top, page)) {
            ByteBuffer bytes;
            // The bare suggestion is stored, not the labelled text in offered. It was validated
            // when drawn, so the apply can go on without another check.
            bytes.appendAscii(suggestion);
            top.GetBytesFeature(ValidatorPath({kValidatorJobPassword})).SetValue(bytes);
            return true;
        }
    }
    // The apply is refused even if a good passcode is typed here; the next apply reads and checks
    // it.
    m_eventProcessor->displayDialog(kValidatorPasscodePopup, top, page);
    return false;
}
