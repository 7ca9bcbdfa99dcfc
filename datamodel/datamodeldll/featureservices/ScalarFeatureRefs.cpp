#include "datamodel/datamodeldll/featureservices/ScalarFeatureRefs.h"

#include "datamodel/attributes/DateTimeValue.h"
#include "datamodel/attributes/DimensionValue.h"
#include "datamodel/attributes/IntegerValue.h"
#include "datamodel/attributes/ListOfValues.h"
#include "datamodel/attributes/StringValue.h"
#include "datamodel/datamodeldll/capabilities/RangeCapability.h"
#include "datamodel/datamodeldll/settings/Settings.h"
#include "datamodel/datamodeldll/capabilities/StringCapability.h"

using AV = AttributeValue;

namespace {
template <class Value>
std::unique_ptr<AttributeValue> Wrap(Value* value, bool specified) {
    std::unique_ptr<AttributeValue> out(value);
    out->SetIsSpecified(specified);
    return out;
}

// Today at 12:00:00 local time.
UtcTime TodayAtNoon() {
    UtcTime now;
    tm fields = now.GetTimeInCurrentTimeZone();
    fields.tm_hour = 12;
    fields.tm_min = 0;
    fields.tm_sec = 0;
    now.SetWithTmStructInCurrentTimeZone(fields);
    return now;
}
}  // namespace

#define KQ_SCALAR_COMMON(Class, Kind, Node)                                                              \
    Class::Class(const FeatureRefComponents& components, const FeatureIdWithContext& feature)            \
        : FeatureRef(components, feature, Kind) {}                                                       \
    Class::~Class() = default;                                                                           \
    std::unique_ptr<CapabilitiesNode> Class::GetCapabilities() const { return MakeNode<Node>(); }        \
    std::unique_ptr<FeatureRef> Class::Clone() const { return std::unique_ptr<FeatureRef>(new Class(*this)); }

KQ_SCALAR_COMMON(IntegerFeatureRef, FEATURE_REF_INTEGER_FEATURE, RangeCapability)
KQ_SCALAR_COMMON(DimensionFeatureRef, FEATURE_REF_DIMENSION_FEATURE, RangeOfDimensionCapability)
KQ_SCALAR_COMMON(StringFeatureRef, FEATURE_REF_STRING_FEATURE, StringCapability)
KQ_SCALAR_COMMON(DateTimeFeatureRef, FEATURE_REF_DATETIME_FEATURE, BooleanCapability)
#undef KQ_SCALAR_COMMON

// Integer.

std::unique_ptr<const RangeCapability> IntegerFeatureRef::GetRangeCapabilities() const {
    return MakeNode<RangeCapability>();
}

bool IntegerFeatureRef::GetValue(int& out, UnsupportedFeatureAssertEnum mode) const {
    const int status = GetCurrentSettingsRef().GetIntegerValue(GetFeatureIdWithContextRef(), out);
    if (status == 3) GetDefaultValue(out, mode);
    return status == 1;
}

bool IntegerFeatureRef::GetDefaultValue(int& out, UnsupportedFeatureAssertEnum) const {
    std::unique_ptr<AttributeValue> value = FindDefault();
    if (value && value->GetAttributeValueType() == AV::AVTE_INTEGER) {
        out = static_cast<const IntegerValue&>(*value).GetValue();
        return value->IsSpecified();
    }
    if (value && value->GetAttributeValueType() == AV::AVTE_LISTOFVALUES) {
        const auto& list = static_cast<const ListOfValues&>(*value);
        if ((list.GetElementSyntax() == AV::AVTE_INTEGER || list.GetElementSyntax() == AV::AVTE_UNSPECIFIED) &&
            list.GetNumItems() > 0) {
            const AttributeValue& item = list.GetAttributeValueByIndex(0);
            if (item.GetAttributeValueType() == AV::AVTE_INTEGER) {
                out = static_cast<const IntegerValue&>(item).GetValue();
                return list.IsSpecified() && item.IsSpecified();
            }
        }
    }
    out = 0;
    if (IsSupported()) {
        const RangeOfInteger range = MakeNode<RangeCapability>()->GetLargestAndSmallestRangeValues();
        const bool spansZero = range.GetLowerBound() <= 0 && range.GetUpperBound() >= 0;
        out = spansZero ? 0 : range.GetLowerBound();
    }
    return false;
}

std::unique_ptr<AttributeValue> IntegerFeatureRef::GetDefaultAttributeValue() const {
    int value = 0;
    const bool specified = GetDefaultValue(value, UFAE_NO_ASSERT);
    return Wrap(new IntegerValue(value), specified);
}

void IntegerFeatureRef::SetValue(const int& value) {
    const int v = value;
    Transact([v](Settings& settings, const FeatureIdWithContext& path) { settings.SetIntegerValue(path, v); });
}

void IntegerFeatureRef::SetDimensionValue(const Dimension& value) {
    SetValue(value.GetValue(Dimension::THOUSANDTHS_OF_MILLIMETERS).GetIntValue(0.499999));
}

bool IntegerFeatureRef::GetDimensionValue(Dimension& out, UnsupportedFeatureAssertEnum mode) const {
    int value = 0;
    const bool result = GetValue(value, mode);
    out = Dimension(Number(static_cast<LONG>(value)), Dimension::THOUSANDTHS_OF_MILLIMETERS);
    return result;
}

bool IntegerFeatureRef::GetDefaultDimensionValue(Dimension& out, UnsupportedFeatureAssertEnum mode) const {
    int value = 0;
    const bool result = GetDefaultValue(value, mode);
    out = Dimension(Number(static_cast<LONG>(value)), Dimension::THOUSANDTHS_OF_MILLIMETERS);
    return result;
}

// Dimension.

std::unique_ptr<const RangeOfDimensionCapability> DimensionFeatureRef::GetRangeOfDimensionCapabilities() const {
    return MakeNode<RangeOfDimensionCapability>();
}

bool DimensionFeatureRef::GetValue(Dimension& out, UnsupportedFeatureAssertEnum mode) const {
    const int status = GetCurrentSettingsRef().GetDimensionValue(GetFeatureIdWithContextRef(), out);
    if (status == 3) GetDefaultValue(out, mode);
    return status == 1;
}

bool DimensionFeatureRef::GetDefaultValue(Dimension& out, UnsupportedFeatureAssertEnum) const {
    std::unique_ptr<AttributeValue> value = FindDefault();
    if (value && value->GetAttributeValueType() == AV::AVTE_DIMENSION) {
        out = static_cast<const DimensionValue&>(*value).GetValue();
        return value->IsSpecified();
    }
    out = Dimension();
    if (!value && IsSupported()) {
        Dimension upper;
        MakeNode<RangeOfDimensionCapability>()->GetRangeValues(out, upper);
    }
    return false;
}

std::unique_ptr<AttributeValue> DimensionFeatureRef::GetDefaultAttributeValue() const {
    Dimension value;
    const bool specified = GetDefaultValue(value, UFAE_NO_ASSERT);
    return Wrap(new DimensionValue(value), specified);
}

void DimensionFeatureRef::SetValue(const Dimension& value) {
    Transact([&value](Settings& settings, const FeatureIdWithContext& path) { settings.SetDimensionValue(path, value); });
}

// String.

std::unique_ptr<const StringCapability> StringFeatureRef::GetStringCapabilities() const {
    return MakeNode<StringCapability>();
}

bool StringFeatureRef::GetValue(CZString& out, UnsupportedFeatureAssertEnum mode) const {
    const int status = GetCurrentSettingsRef().GetStringValue(GetFeatureIdWithContextRef(), out);
    if (status == 3) GetDefaultValue(out, mode);
    return status == 1;
}

bool StringFeatureRef::GetDefaultValue(CZString& out, UnsupportedFeatureAssertEnum) const {
    std::unique_ptr<AttributeValue> value = FindDefault();
    if (value && value->GetAttributeValueType() == AV::AVTE_STRING) {
        out = static_cast<const StringValue&>(*value).GetAsCpssString();
        return value->IsSpecified();
    }
    out = CZString();
    return false;
}

std::unique_ptr<AttributeValue> StringFeatureRef::GetDefaultAttributeValue() const {
    CZString value;
    const bool specified = GetDefaultValue(value, UFAE_NO_ASSERT);
    return Wrap(new StringValue(value), specified);
}

void StringFeatureRef::SetValue(const CZString& value) {
    Transact([&value](Settings& settings, const FeatureIdWithContext& path) { settings.SetStringValue(path, value); });
}

// Date-time.

std::unique_ptr<const BooleanCapability> DateTimeFeatureRef::GetBooleanCapabilities() const {
    return MakeNode<BooleanCapability>();
}

bool DateTimeFeatureRef::GetValue(UtcTime& out, UnsupportedFeatureAssertEnum mode) const {
    const int status = GetCurrentSettingsRef().GetDateTimeValue(GetFeatureIdWithContextRef(), out);
    if (status == 3) GetDefaultValue(out, mode);
    return status == 1;
}

bool DateTimeFeatureRef::GetDefaultValue(UtcTime& out, UnsupportedFeatureAssertEnum) const {
    std::unique_ptr<AttributeValue> value = FindDefault();
    if (value && value->GetAttributeValueType() == AV::AVTE_DATETIME) {
        out = static_cast<const DateTimeValue&>(*value).GetValue();
        return value->IsSpecified();
    }
    out = TodayAtNoon();
    return false;
}

std::unique_ptr<AttributeValue> DateTimeFeatureRef::GetDefaultAttributeValue() const {
    UtcTime value;
    const bool specified = GetDefaultValue(value, UFAE_NO_ASSERT);
    return Wrap(new DateTimeValue(value), specified);
}

void DateTimeFeatureRef::SetValue(const UtcTime& value) {
    Transact([&value](Settings& settings, const FeatureIdWithContext& path) { settings.SetDateTimeValue(path, value); });
}
