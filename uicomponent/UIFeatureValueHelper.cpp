#include "uicomponent/UIFeatureValueHelper.h"

#include "datamodel/attributes/FeatureIdWithContext.h"
#include "datamodel/datamodeldll/FeatureRef.h"
#include "datamodel/datamodeldll/FeatureServices.h"
#include "datamodel/datamodeldll/StringCapability.h"

namespace {

using namespace DataModelIds;

constexpr int kJobPassword = 638;
constexpr int kJobPasscodeEntry = 2055;
constexpr int kSavePassword = 640;
constexpr int kSavePasscodeEntry = 2318;
constexpr int kJobSaveDisposition = 202;
constexpr int kSaveInfo = 203;

FeatureId HelperFeature(int number) { return FeatureId(static_cast<tagFeatureEnum>(number)); }

}  // namespace

UIFeatureValueHelper::Limits UIFeatureValueHelper::limits(int field) const {
    const bool jobField = field == kJobPassword || field == kJobPasscodeEntry;
    const bool saveField = field == kSavePassword || field == kSavePasscodeEntry;
    if (!jobField && !saveField) return Limits{false, false, 0, 12, CZString()};
    FeatureIdWithContext path;
    if (saveField) {
        path.PushFeature(HelperFeature(kJobSaveDisposition));
        path.PushFeature(HelperFeature(kSaveInfo), ListOfValuesItemId(0));
        path.PushFeature(HelperFeature(kSavePassword));
    } else {
        path.PushFeature(HelperFeature(kJobPassword));
    }
    if (m_features->IsFeatureSupported(path, true)) {
        const auto capability = m_features->GetBytesFeature(path).GetStringCapabilities();
        return Limits{true, true, capability->GetMinCharacters(), capability->GetMaxCharacters(),
                      capability->GetSupportedCharacters()};
    }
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

bool UIFeatureValueHelper::isValid(int field, const CZString& text) const {
    const Limits found = limits(field);
    if (!found.stated) return true;
    if (text.GetLength() < found.minimum || text.GetLength() > found.maximum) return false;
    for (int i = 0; i < text.GetLength(); ++i) {
        if (found.characters.Find(text[i]) < 0) return false;
    }
    return true;
}
