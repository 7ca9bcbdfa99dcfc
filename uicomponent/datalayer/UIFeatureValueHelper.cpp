/*
 * Turns a field number into one set of limits and answers each question from it. The private
 * limits method does the lookup, and the public methods pick a part of its result or test a text
 * against it. Nothing is cached, so each call reads the data model again and follows a change in
 * it.
 */
#include "uicomponent/datalayer/UIFeatureValueHelper.h"

#include "datamodel/attributes/FeatureIdWithContext.h"
#include "datamodel/datamodeldll/featureservices/FeatureRef.h"
#include "datamodel/datamodeldll/featureservices/FeatureServices.h"
#include "datamodel/datamodeldll/capabilities/StringCapability.h"
#include "datamodel/ground/FeatureIds.h"

namespace {

using namespace DataModelIds;

constexpr int kJobPasscodeEntry = 2055;

FeatureId HelperFeature(int number) { return FeatureId(static_cast<tagFeatureEnum>(number)); }

}  // namespace

UIFeatureValueHelper::Limits UIFeatureValueHelper::limits(int field) const {
    const bool jobField = field == FeatureIds::kJobPassword || field == kJobPasscodeEntry;
    const bool saveField = field == FeatureIds::kSavePassword || field == FeatureIds::kZdrvPrivUiSavePasscode;
    // Neither flag is set, so the getters leave applies alone and isValid accepts any text for
    // such a number.
    if (!jobField && !saveField) return Limits{false, false, 0, 12, CZString()};
    FeatureIdWithContext path;
    if (saveField) {
        path.PushFeature(HelperFeature(FeatureIds::kJobSaveDisposition));
        path.PushFeature(HelperFeature(FeatureIds::kSaveInfo), ListOfValuesItemId(0));
        path.PushFeature(HelperFeature(FeatureIds::kSavePassword));
    } else {
        path.PushFeature(HelperFeature(FeatureIds::kJobPassword));
    }
    // Support is asked before the capability is fetched, since the limits are read straight from
    // it.
    if (m_features->IsFeatureSupported(path, true)) {
        const auto capability = m_features->GetBytesFeature(path).GetStringCapabilities();
        return Limits{true, true, capability->GetMinCharacters(), capability->GetMaxCharacters(),
                      capability->GetSupportedCharacters()};
    }
    // The fallback still marks a passcode field, so the getters set applies to false. The digits
    // make isNumericOnly choose the digit wording.
    return Limits{true, false, 0, saveField ? 20 : 12, CZString(u"0123456789")};
}

int UIFeatureValueHelper::getMinCharacters(int field, bool& applies) const {
    const Limits found = limits(field);
    if (found.passcodeField) applies = found.stated;
    return found.minimum;
}

int UIFeatureValueHelper::getMaxCharacters(int field, bool& applies) const {
    const Limits found = limits(field);
    if (found.passcodeField) applies = found.stated;
    return found.maximum;
}

CZString UIFeatureValueHelper::getSupportedCharacters(int field, bool& applies) const {
    const Limits found = limits(field);
    if (found.passcodeField) applies = found.stated;
    return found.characters;
}

CZString UIFeatureValueHelper::getSupportedCharacters(int field) const { return limits(field).characters; }

bool UIFeatureValueHelper::isNumericOnly(int field) const {
    return limits(field).characters.IsContainNumericCharsOnly();
}

// With stated limits of 4 to 6 digits, "123" fails on length and "12a4" on its third character.
// Under the saved-job fallback, 25 characters pass although the reported maximum is 20.
bool UIFeatureValueHelper::isValid(int field, const CZString& text) const {
    const Limits found = limits(field);
    if (!found.stated) return true;
    if (text.GetLength() < found.minimum || text.GetLength() > found.maximum) return false;
    for (int i = 0; i < text.GetLength(); ++i) {
        if (found.characters.Find(text[i]) < 0) return false;
    }
    return true;
}
