#include "datamodel/datamodeldll/DictionaryKeyIndexes.h"

#include <cstdint>
#include <utility>

namespace DictionaryKeys {

CZString MakeValueNameKey(DataModelIds::tagFeatureEnum feature, const CZString& keyword) {
    CZString key;
    key.Format(u"%.5d%s", static_cast<int>(feature), keyword.c_str());
    return key;
}

int CreateUniqueIdFromWidthAndLength(const Dimension& width, const Dimension& length) {
    Dimension shorter(width), longer(length);
    if (longer < shorter) std::swap(shorter, longer);
    auto millimetres = [](const Dimension& side) {
        return static_cast<int>(side.GetDoubleValue(Dimension::MILLIMETERS, 0, 0.499999));
    };
    std::uint32_t high = static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<std::int16_t>(millimetres(longer))));
    std::uint32_t key = (high << 16) + 65536u;
    key |= static_cast<std::uint16_t>(millimetres(shorter));
    return static_cast<int>(key);
}

CZString NumberForDebugDisplay(long number) {
    CZString text;
    text.Format(u"%ld", static_cast<LONG>(number));
    return text;
}

DataModelIds::tagFeatureEnum FeatureOfValueRow(const FeatureIdList& features, DataModelIds::tagValueEnum value,
                                               unsigned keyNumber, bool& moreKeys) {
    unsigned count = features.GetNumberOfFeatures();
    if (keyNumber >= count) {
        moreKeys = false;
        ZLR_THROW(ExceptionUnknownKeyRequest, u"value row %ld has no feature number %ld",
                  static_cast<LONG>(value), static_cast<LONG>(keyNumber));
    }
    moreKeys = keyNumber + 1 < count;
    return features.GetFeature(keyNumber).GetFeatureEnum();
}

}  // namespace DictionaryKeys
