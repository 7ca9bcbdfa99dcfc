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

UIFeatureValueHelper::Answer UIFeatureValueHelper::limit(int field, Limit which, bool& applies) const {
    const bool jobField = field == kJobPassword || field == kJobPasscodeEntry;
    const bool saveField = field == kSavePassword || field == kSavePasscodeEntry;
    if (!jobField && !saveField) return Answer{which == Limit::kMax ? 12 : 0, CZString()};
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
        applies = true;
        switch (which) {
            case Limit::kMin: return Answer{capability->GetMinCharacters(), CZString()};
            case Limit::kMax: return Answer{capability->GetMaxCharacters(), CZString()};
            case Limit::kCharacters: return Answer{0, capability->GetSupportedCharacters()};
        }
    }
    applies = false;
    switch (which) {
        case Limit::kMin: return Answer{0, CZString()};
        case Limit::kMax: return Answer{saveField ? 20 : 12, CZString()};
        case Limit::kCharacters: break;
    }
    return Answer{0, CZString(u"0123456789")};
}

int UIFeatureValueHelper::getMinCharacters(int field, bool& applies) const {
    return limit(field, Limit::kMin, applies).number;
}

int UIFeatureValueHelper::getMaxCharacters(int field, bool& applies) const {
    return limit(field, Limit::kMax, applies).number;
}

CZString UIFeatureValueHelper::getSupportedCharacters(int field, bool& applies) const {
    return limit(field, Limit::kCharacters, applies).characters;
}

CZString UIFeatureValueHelper::getSupportedCharacters(int field) const {
    bool applies = false;
    return getSupportedCharacters(field, applies);
}
