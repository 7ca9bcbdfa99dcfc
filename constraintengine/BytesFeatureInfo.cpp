#include "constraintengine/BytesFeatureInfo.h"

using namespace DataModelIds;

BytesFeatureInfo::BytesFeatureInfo(const FeatureIdWithContext& key, ConstraintEngineMkII* engine)
    : ValueFeatureInfo(FIK_BYTES, key, engine) {}

ByteBuffer BytesFeatureInfo::BytesOf(const AttributeValue* value) {
    if (!value || value->GetAttributeValueType() != AttributeValue::AVTE_BYTES) return ByteBuffer();
    return static_cast<const BytesValue&>(*value).GetValue();
}

bool BytesFeatureInfo::CompareBytes(const ByteBuffer& a, tagComparisonEnum comparison, const ByteBuffer& b) {
    const std::vector<unsigned char>& x = a;
    const std::vector<unsigned char>& y = b;
    if (comparison == EQUAL_TO) return x == y;
    if (comparison == NOT_EQUAL_TO) return x != y;
    return true;
}

ByteBuffer BytesFeatureInfo::GetCurrentBytes() {
    if (!m_current) m_current = std::make_shared<ByteBuffer>(BytesOf(GetValue().get()));
    return *m_current;
}

void BytesFeatureInfo::InvalidateValue() {
    m_current.reset();
    FeatureInfo::InvalidateValue();
}

FeatureInfo::ComparisonOutcomeEnum BytesFeatureInfo::EvaluateComparison(tagComparisonEnum comparison,
                                                                        const AttributeValueSharedPtr& value,
                                                                        const ConditionOptions& options) {
    ComparisonOutcomeEnum r = EvaluateUnspecifiedComparison(comparison, value, options);
    if (r != CO_COMPARE_FURTHER) return r;
    if (comparison != EQUAL_TO && comparison != NOT_EQUAL_TO) return CO_TRUE;
    bool job = UsesJobLevelValue(options);
    ByteBuffer current = job ? BytesOf(GetJobLevelFeatureInfo()->GetValue().get()) : GetCurrentBytes();
    if (!CompareBytes(current, comparison, BytesOf(value.get()))) return CO_FALSE;
    return HoldingOutcome(job, IsImmutable());
}

bool BytesFeatureInfo::IsOwnSyntax(const AttributeValue& value) const {
    return value.GetAttributeValueType() == AttributeValue::AVTE_BYTES;
}

bool BytesFeatureInfo::Compare(const AttributeValue& v, tagComparisonEnum comparison, const AttributeValue& w) {
    return CompareBytes(BytesOf(&v), comparison, BytesOf(&w));
}

bool BytesFeatureInfo::IsCurrentValuePreferred() {
    ByteBuffer current = GetCurrentBytes();
    for (const auto& item : GetPreferences()) {
        const AttributeValue* v = item.second.second.get();
        if (!v || !IsOwnSyntax(*v)) continue;
        if (item.second.first != EQUAL_TO && item.second.first != NOT_EQUAL_TO) continue;
        if (CompareBytes(current, item.second.first, BytesOf(v))) return true;
    }
    return false;
}

AttributeValueSharedPtr BytesFeatureInfo::NewUnspecifiedValue() const {
    auto value = std::make_shared<BytesValue>();
    value->SetIsSpecified(false);
    return value;
}
