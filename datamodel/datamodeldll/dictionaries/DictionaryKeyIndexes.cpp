#include "datamodel/datamodeldll/dictionaries/DictionaryKeyIndexes.h"

#include <cstdint>
#include <vector>
#include <utility>

namespace DictionaryKeys {

CZString MakeValueNameKey(DataModelIds::tagFeatureEnum feature, const CZString& keyword) {
    CZString key;
    key.Format(u"%.5d%s", static_cast<int>(feature), keyword.c_str());
    return key;
}

namespace {

// The readings of a "%.5d" number at the start of text: each number and the
// text after it. "%.5d" pads to five digits and never writes "-0", so a
// reading longer than five digits starts with a digit other than 0.
struct NumberReading {
    int number;
    const WCHAR* rest;
};

std::vector<NumberReading> ReadPaddedNumber(const WCHAR* text) {
    std::vector<NumberReading> readings;
    const bool negative = *text == u'-';
    const WCHAR* digits = negative ? text + 1 : text;
    long long magnitude = 0;
    for (const WCHAR* p = digits; *p >= u'0' && *p <= u'9'; ++p) {
        magnitude = magnitude * 10 + (*p - u'0');
        const long long value = negative ? -magnitude : magnitude;
        if (value > INT32_MAX || value < INT32_MIN) break;
        const std::ptrdiff_t count = p + 1 - digits;
        if (count > 5 && *digits == u'0') break;
        if (count >= 5 && !(negative && magnitude == 0))
            readings.push_back(NumberReading{static_cast<int>(value), p + 1});
    }
    return readings;
}

}  // namespace

std::vector<ValueNameKey> ValueNameKeysOfText(const CZString& text) {
    std::vector<ValueNameKey> keys;
    for (const NumberReading& reading : ReadPaddedNumber(text.c_str()))
        keys.push_back(ValueNameKey{static_cast<DataModelIds::tagFeatureEnum>(reading.number), CZString(reading.rest)});
    return keys;
}

CZString MakeCapabilityKeyText(DataModelIds::tagFeatureEnum feature, DataModelIds::CapabilityTypeEnum type) {
    CZString key;
    key.Format(u"%.5d%.5d", static_cast<int>(feature), static_cast<int>(type));
    return key;
}

std::vector<std::uint64_t> CapabilityKeysOfText(const CZString& text) {
    std::vector<std::uint64_t> keys;
    for (const NumberReading& feature : ReadPaddedNumber(text.c_str()))
        for (const NumberReading& type : ReadPaddedNumber(feature.rest))
            if (*type.rest == 0)
                keys.push_back(MakeCapabilityKey(static_cast<DataModelIds::tagFeatureEnum>(feature.number),
                                                 static_cast<DataModelIds::CapabilityTypeEnum>(type.number)));
    return keys;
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
