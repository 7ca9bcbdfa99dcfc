/*
 * On PSN_APPLY, reads the job type from the data model and runs the check that belongs to it. The
 * checks read passcodes, names and locations through the feature services and ask
 * UIFeatureValueHelper whether a passcode fits. A message for the user is stored in the data model
 * before the event processor opens a popup. Four checks fail through report, which refuses even if
 * the user completes the setting in the dialog, so the next apply checks afresh. Secure print can
 * also go on within the same apply, once an offered passcode is accepted and stored.
 */
#include "uicomponent/datalayer/UIDataValidator.h"

#include <random>
#include "uicomponent/datalayer/IEventProcessor.h"
#include "uicomponent/datalayer/UIFeatureValueHelper.h"
#include "datamodel/attributes/ListOfValuesItemId.h"
#include "datamodel/attributes/ValueId.h"
#include "datamodel/datamodeldll/capabilities/CapabilitiesNode.h"
#include "datamodel/datamodeldll/featureservices/FeatureRef.h"
#include "datamodel/datamodeldll/featureservices/FeatureServices.h"
#include "datamodel/datamodeldll/featureservices/ListOfFeaturesRef.h"
#include "datamodel/datamodeldll/featureservices/OptionFeatureRef.h"
#include "datamodel/datamodeldll/featureservices/ScalarFeatureRefs.h"
#include "platform/windows/WinDialog.h"
#include "platform/controls/WinPropSheet.h"
#include "utilities/utilitiesdll/strings/ByteBuffer.h"
#include "utilities/utilitiesdll/texts/TextResourceLoader.h"
#include "datamodel/ground/FeatureIds.h"
#include "datamodel/ground/ValueIds.h"

namespace {
// Popups.
constexpr int kValidatorMessagePopup = 247, kValidatorSuggestionPopup = 89, kValidatorPasscodePopup = 66,
              kValidatorSaveJobPopup = 83, kValidatorSavedPrintPopup = 72, kValidatorFormPopup = 86;
constexpr int kValidatorFourCharacters = 4;

FeatureIdWithContext ValidatorPath(std::initializer_list<int> features) {
    FeatureIdWithContext path;
    for (int feature : features) path.PushFeature(FeatureId(static_cast<DataModelIds::tagFeatureEnum>(feature)));
    return path;
}

// A feature of the first item of a list of values inside a collection.
FeatureIdWithContext ValidatorItemPath(int collection, int list, int feature) {
    // The list level carries item id 0 while the collection and the feature are pushed without
    // one; the order of the pushes is the path from the outside in.
    FeatureIdWithContext path = ValidatorPath({collection});
    path.PushFeature(FeatureId(static_cast<DataModelIds::tagFeatureEnum>(list)), ListOfValuesItemId(0));
    path.PushFeature(FeatureId(static_cast<DataModelIds::tagFeatureEnum>(feature)));
    return path;
}

FeatureIdWithContext ValidatorSavePath(int feature) {
    return ValidatorItemPath(FeatureIds::kJobSaveDisposition, FeatureIds::kSaveInfo, feature);
}

CZString ValidatorText(int number) { return TextResourceLoader::LoadStringW(static_cast<UINT>(number)); }

// A missing value answers 0, so a caller cannot tell it from a stored 0; the callers here just
// compare the result with the values they handle.
int ValidatorOption(FeatureServices& features, const FeatureIdWithContext& feature) {
    ValueId value;
    if (!features.GetFeatures().GetOptionFeature(feature).GetValue(value, FeatureRef::UFAE_NO_ASSERT)) return 0;
    return value.GetValueEnum();
}

// The string is required and has no value (blanks are a value).
bool ValidatorRequiredAndEmpty(FeatureServices& features, const FeatureIdWithContext& feature) {
    // A feature that has no capabilities, or is not required, answers false before its value is
    // looked at, so an empty name is refused just where the data model demands one.
    StringFeatureRef text = features.GetFeatures().GetStringFeature(feature);
    std::unique_ptr<CapabilitiesNode> capabilities = text.GetCapabilities();
    if (!capabilities || !capabilities->IsRequired()) return false;
    CZString value;
    text.GetValue(value, FeatureRef::UFAE_NO_ASSERT);
    return value.IsEmpty();
}

// Any number other than kJobPassword leads to the saved-job passcode, including 2055, which
// UIFeatureValueHelper takes for the job passcode. Pass kJobPassword or kSavePassword here.
FeatureIdWithContext ValidatorPasscodePath(int field) {
    return field == FeatureIds::kJobPassword ? ValidatorPath({FeatureIds::kJobPassword})
                                             : ValidatorSavePath(FeatureIds::kSavePassword);
}
}  // namespace

UIDataValidator::UIDataValidator(FeatureServices* features, IEventProcessor* eventProcessor)
    : m_features(features), m_eventProcessor(eventProcessor) {}

UIDataValidator::~UIDataValidator() = default;

bool UIDataValidator::validateOnApply(const _UIWindowsMessage& message) {
    // The message test must come first: lParam points to an NMHDR just for WM_NOTIFY, and for
    // another message the cast pointer must not be read.
    if (message.message != WM_NOTIFY || reinterpret_cast<const NMHDR*>(message.lParam)->code != PSN_APPLY) return true;
    bool valid = true;
    switch (ValidatorOption(*m_features, ValidatorPath({FeatureIds::kZdrvJobType}))) {
        case ValueIds::kZdrvJobType_SecurePrint: valid = validateSecurePrint(message.hwnd); break;
        case ValueIds::kZdrvJobType_Save: valid = validateSaveJob(message.hwnd); break;
        case ValueIds::kZdrvJobType_PersonalSavedPrint: valid = validatePersonalSavedPrint(message.hwnd); break;
        case ValueIds::kZdrvJobType_SavedPrint: valid = validateSavedPrint(message.hwnd); break;
        case ValueIds::kZdrvJobType_CreateBackgroundForm: valid = validateBackgroundForm(message.hwnd); break;
        default: break;
    }
    if (valid) return true;
    // Windows takes a page's answer from DWLP_MSGRESULT when the dialog procedure returns TRUE. It
    // is set after the checks because their popups can cause further messages to the page, which
    // may overwrite it.
    SetWindowLongPtrW(message.hwnd, DWLP_MSGRESULT, PSNRET_INVALID);
    message.result = 1;
    return false;
}

// GetValue's answer is ignored, so a missing passcode is not reported here; the callers leave the
// verdict to isValid.
CZString UIDataValidator::passcode(int field) const {
    ByteBuffer bytes;
    m_features->GetFeatures().GetBytesFeature(ValidatorPasscodePath(field)).GetValue(bytes, FeatureRef::UFAE_NO_ASSERT);
    return bytes.getAsStringValueFromAnsiBuffer();
}

// The text reaches the popup through the data model, so it has to be stored before the first
// dialog opens. The answers of both dialogs are ignored, and the constant false lets a check
// return the call directly.
bool UIDataValidator::report(HWND page, const CZString& message, int dialog) {
    m_features->GetFeatures()
        .GetStringFeature(ValidatorPath({FeatureIds::kZdrvPrivUiPasscodeRequiredMsg}))
        .SetValue(message);
    m_eventProcessor->displayDialog(kValidatorMessagePopup, m_features->GetFeatures(), page);
    m_eventProcessor->displayDialog(dialog, m_features->GetFeatures(), page);
    return false;
}

// The chosen text must match withMaximum, because Format takes its arguments by position: minimum,
// maximum, name with it, and minimum, name without. With limits 4 to 12 the arguments are 4, 12,
// name or 4, name. A text made for the other form would read the wrong arguments. The applies flag
// is needed for the calls but not used.
CZString UIDataValidator::savedPasscodeMessage(int digitsText, int otherText, bool withMaximum, int nameText) const {
    const UIFeatureValueHelper limits(*m_features);
    bool applies = false;
    const int minimum = limits.getMinCharacters(FeatureIds::kSavePassword, applies);
    const int maximum = limits.getMaxCharacters(FeatureIds::kSavePassword, applies);
    const CZString format = ValidatorText(limits.isNumericOnly(FeatureIds::kSavePassword) ? digitsText : otherText);
    const CZString name = ValidatorText(nameText);
    CZString message;
    if (withMaximum) {
        message.Format(format.c_str(), minimum, maximum, name.c_str());
    } else {
        message.Format(format.c_str(), minimum, name.c_str());
    }
    return message;
}

// The location comes first, so a job lacking both location and passcode hears about the location
// now and about the passcode on a later apply. The passcode matters when the data model supports
// the secure option and it is switched on.
bool UIDataValidator::validateSaveJob(HWND page) {
    if (!m_features->GetFeatures().GetOptionFeature(ValidatorPath({FeatureIds::kZdrvUiSaveLocation})).IsSpecified()) {
        return report(page, ValidatorText(42702), kValidatorSaveJobPopup);
    }
    const FeatureIdWithContext secure = ValidatorPath({FeatureIds::kZdrvSecureSavedJob});
    if (!m_features->IsFeatureSupported(secure, true)) return true;
    bool secured = false;
    m_features->GetFeatures().GetBooleanFeature(secure).GetValue(secured, FeatureRef::UFAE_NO_ASSERT);
    if (!secured ||
        UIFeatureValueHelper(*m_features).isValid(FeatureIds::kSavePassword, passcode(FeatureIds::kSavePassword))) {
        return true;
    }
    return report(page, savedPasscodeMessage(11299, 11308, true, 42217), kValidatorSaveJobPopup);
}

// A context other than private, or one without a value, needs no passcode and passes. The message
// names just the minimum length, hence the text pair without a maximum.
bool UIDataValidator::validatePersonalSavedPrint(HWND page) {
    if (ValidatorOption(*m_features, ValidatorSavePath(FeatureIds::kSaveContext)) != ValueIds::kSaveContext_Private)
        return true;
    if (UIFeatureValueHelper(*m_features).isValid(FeatureIds::kSavePassword, passcode(FeatureIds::kSavePassword)))
        return true;
    return report(page, savedPasscodeMessage(11298, 11307, false, 10192), kValidatorSavedPrintPopup);
}

// The name is checked before the passcode, and a failure returns at once, so the user gets one
// message for each apply. The context counts only if it is supported and private; otherwise the
// saved print passes without a passcode.
bool UIDataValidator::validateSavedPrint(HWND page) {
    if (ValidatorRequiredAndEmpty(*m_features, ValidatorSavePath(FeatureIds::kSaveName))) {
        return report(page, ValidatorText(42703), kValidatorSavedPrintPopup);
    }
    const FeatureIdWithContext context = ValidatorSavePath(FeatureIds::kSaveContext);
    if (!m_features->IsFeatureSupported(context, true) ||
        ValidatorOption(*m_features, context) != ValueIds::kSaveContext_Private) {
        return true;
    }
    if (UIFeatureValueHelper(*m_features).isValid(FeatureIds::kSavePassword, passcode(FeatureIds::kSavePassword)))
        return true;
    return report(page, savedPasscodeMessage(11299, 11308, true, 10191), kValidatorSavedPrintPopup);
}

bool UIDataValidator::validateBackgroundForm(HWND page) {
    if (!ValidatorRequiredAndEmpty(*m_features, ValidatorItemPath(FeatureIds::kFormSave, FeatureIds::kFormSaveInfo,
                                                                  FeatureIds::kFormSaveName))) {
        return true;
    }
    return report(page, ValidatorText(14023), kValidatorFormPopup);
}

CZString UIDataValidator::SuggestPasscode(FeatureServices& features, int field) {
    const UIFeatureValueHelper limits(features);
    bool applies = false;
    const int minimum = limits.getMinCharacters(field, applies);
    const int maximum = limits.getMaxCharacters(field, applies);
    const CZString characters = limits.getSupportedCharacters(field);
    // Four is preferred when it lies within the limits: 1 to 12 gives 4, 6 to 12 gives 6, and 1 to
    // 3 gives 1.
    const int length = minimum <= kValidatorFourCharacters && kValidatorFourCharacters <= maximum ? kValidatorFourCharacters
                                                                                                  : minimum;
    // Limits of 0 to 3 give length 0 and end here, as does a minimum above the maximum. The test
    // for an empty character set also protects the distribution below, whose upper bound would
    // otherwise be -1.
    if (length <= 0 || length > maximum || characters.IsEmpty()) return CZString();
    std::random_device source;
    // Both bounds are inclusive, so ten characters need 0 to 9. A character listed twice in the
    // set is drawn twice as often.
    std::uniform_int_distribution<int> pick(0, characters.GetLength() - 1);
    std::u16string drawn;
    for (int i = 0; i < length; ++i) drawn.push_back(characters.c_str()[pick(source)]);
    const CZString suggestion(drawn.c_str());
    // The draw is held against the same rule as typed input. A rejected one is not drawn again;
    // the empty result makes validateSecurePrint skip its offer.
    return limits.isValid(field, suggestion) ? suggestion : CZString();
}

// Passes at once for advanced secure print or a passcode that already fits. Otherwise the user is
// offered a drawn passcode, and accepting it lets this apply go on; declining, or having no
// suggestion, leads to the entry popup and a refusal.
bool UIDataValidator::validateSecurePrint(HWND page) {
    ListOfFeaturesRef top = m_features->GetFeatures();
    bool advanced = false;
    if (top.GetBooleanFeature(ValidatorPath({FeatureIds::kZdrvDeviceAdvancedSecurePrint}))
            .GetValue(advanced, FeatureRef::UFAE_NO_ASSERT) &&
        advanced) {
        return true;
    }
    const UIFeatureValueHelper limits(*m_features);
    if (limits.isValid(FeatureIds::kJobPassword, passcode(FeatureIds::kJobPassword))) return true;

    const CZString suggestion = SuggestPasscode(*m_features, FeatureIds::kJobPassword);
    bool applies = false;
    const int minimum = limits.getMinCharacters(FeatureIds::kJobPassword, applies);
    const int maximum = limits.getMaxCharacters(FeatureIds::kJobPassword, applies);
    const bool digits = limits.isNumericOnly(FeatureIds::kJobPassword);
    const CZString jobName = ValidatorText(271);
    CZString message;
    // Equal limits use a text with one number: 4 and 4 format as name, 4, while 4 and 12 format as
    // name, 4, 12. The name comes first here, unlike in savedPasscodeMessage, so the texts of the
    // two are not interchangeable.
    if (minimum == maximum) {
        message.Format(ValidatorText(digits ? 11296 : 11305).c_str(), jobName.c_str(), minimum);
    } else {
        message.Format(ValidatorText(digits ? 11297 : 11306).c_str(), jobName.c_str(), minimum, maximum);
    }
    top.GetStringFeature(ValidatorPath({FeatureIds::kZdrvPrivUiPasscodeRequiredMsg})).SetValue(message);
    // Without a passing suggestion the user types the passcode.
    if (!suggestion.IsEmpty()) {
        CZString offered;
        // The label is joined on for display; what gets stored on acceptance is the bare
        // suggestion, as the label would break the limits.
        offered.Format(u"%s %s", ValidatorText(1378).c_str(), suggestion.c_str());
        top.GetStringFeature(ValidatorPath({FeatureIds::kZdrvPrivUiRandomPasscode})).SetValue(offered);
        if (m_eventProcessor->displayDialog(kValidatorSuggestionPopup, top, page)) {
            ByteBuffer bytes;
            bytes.appendAscii(suggestion);
            top.GetBytesFeature(ValidatorPath({FeatureIds::kJobPassword})).SetValue(bytes);
            return true;
        }
    }
    // Whatever is typed in this popup is not checked now; the refusal makes the user apply again,
    // which runs the whole check on the new passcode.
    m_eventProcessor->displayDialog(kValidatorPasscodePopup, top, page);
    return false;
}
