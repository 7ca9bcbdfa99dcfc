#include "datamodel/attributes/OptionValue.h"

#include <typeinfo>

#include "datamodel/attributes/FeatureId.h"
#include "utilities/ground/ThrowSupport.h"
#include "datamodel/attributes/ValueId.h"
#include "utilities/utilitiesdll/strings/ZelorUtilities.h"

namespace {
SharedPtr<AttributeId, AttributeIdCompare> Own(std::unique_ptr<AttributeId> id) {
    return SharedPtr<AttributeId, AttributeIdCompare>(id.release());
}

// A copy of an id of its own; a plain value id shares one block with its count.
SharedPtr<AttributeId, AttributeIdCompare> OwnCopy(const AttributeId& id) {
    if (typeid(id) == typeid(ValueId))
        return SharedPtr<AttributeId, AttributeIdCompare>::MakeAs<ValueId>(static_cast<const ValueId&>(id));
    return Own(id.Clone());
}
}  // namespace

OptionValue::OptionValue() : AttributeValue(AVTE_OPTION, false), m_spId(new ValueId()) {}

OptionValue::OptionValue(std::unique_ptr<AttributeId> id) : OptionValue(Own(std::move(id))) {}

OptionValue::OptionValue(SharedPtr<AttributeId, AttributeIdCompare> id)
    : AttributeValue(AVTE_OPTION, !IsValUnspecified(*id)), m_spId(id) {}

OptionValue::OptionValue(const AttributeId& id) : OptionValue(OwnCopy(id)) {}

OptionValue::OptionValue(const OptionValue& other) : AttributeValue(other), m_spId(OwnCopy(*other.m_spId)) {}

OptionValue::~OptionValue() = default;

bool OptionValue::IsValUnspecified(const AttributeId& id) {
    return id.GetAttributeIdType() == AttributeId::AIDE_VALUE &&
           static_cast<const ValueId&>(id).GetValueEnum() == DataModelIds::VALUE_ANY;
}

bool OptionValue::OkToSetToSpecified() const { return !IsValUnspecified(*m_spId); }

CZString OptionValue::GetAsCpssString() const { return m_spId->GetAsCpssString(); }

std::unique_ptr<AttributeValue> OptionValue::Clone() const {
    return std::unique_ptr<AttributeValue>(new OptionValue(*this));
}
std::unique_ptr<AttributeValue> OptionValue::ShallowClone() const { return Clone(); }

bool OptionValue::IsEqual(const AttributeValue& other) const {
    return other.GetAttributeValueType() == AVTE_OPTION && *this == static_cast<const OptionValue&>(other);
}

bool OptionValue::Assign(const AttributeValue& other) {
    if (other.GetAttributeValueType() != AVTE_OPTION) return false;
    *this = static_cast<const OptionValue&>(other);
    return true;
}

bool OptionValue::LessThan(const AttributeValue& other) const {
    if (other.GetAttributeValueType() != AVTE_OPTION) return AttributeValue::operator<(other);
    return *this < static_cast<const OptionValue&>(other);
}

CZString OptionValue::GetDumpDisplayString(bool verbose) const {
    return ZelorUtilities::formatString("%s: %s", AttributeValue::GetDumpDisplayString(verbose).c_str(),
                                        m_spId->GetDumpDisplayString(verbose).c_str());
}

void OptionValue::Dump(bool) const {}

const ValueId& OptionValue::GetValueIdValueStaticCast() const { return static_cast<const ValueId&>(*m_spId); }
const FeatureId& OptionValue::GetFeatureIdValueStaticCast() const { return static_cast<const FeatureId&>(*m_spId); }

const ValueId& OptionValue::GetValueIdValue() const {
    if (m_spId->GetAttributeIdType() != AttributeId::AIDE_VALUE) {
        ZLR_THROW(ExceptionAttributeValueTypeMismatch, u"the option holds a %s, not a value",
                  m_spId->GetTypeDebugDisplayString().c_str());
    }
    return GetValueIdValueStaticCast();
}

const FeatureId& OptionValue::GetFeatureIdValue() const {
    if (m_spId->GetAttributeIdType() != AttributeId::AIDE_FEATURE) {
        ZLR_THROW(ExceptionAttributeValueTypeMismatch, u"the option holds a %s, not a feature",
                  m_spId->GetTypeDebugDisplayString().c_str());
    }
    return GetFeatureIdValueStaticCast();
}

SharedPtr<const ValueId, SharedPtrCompare<const ValueId>> OptionValue::GetValueIdValueAsSharedPtr() const {
    if (m_spId->GetAttributeIdType() != AttributeId::AIDE_VALUE) ZLR_THROW_EMPTY(ExceptionAttributeValueTypeMismatch);
    return GetValueIdValueAsSharedPtr(SHARED_PTR_STATIC_CAST);
}

SharedPtr<const FeatureId, SharedPtrCompare<const FeatureId>> OptionValue::GetFeatureIdValueAsSharedPtr() const {
    if (m_spId->GetAttributeIdType() != AttributeId::AIDE_FEATURE) ZLR_THROW_EMPTY(ExceptionAttributeValueTypeMismatch);
    return GetFeatureIdValueAsSharedPtr(SHARED_PTR_STATIC_CAST);
}

SharedPtr<const ValueId, SharedPtrCompare<const ValueId>> OptionValue::GetValueIdValueAsSharedPtr(
    SharedPtrStaticCastEnum cast) const {
    return SharedPtr<const ValueId, SharedPtrCompare<const ValueId>>(m_spId, cast);
}

SharedPtr<const FeatureId, SharedPtrCompare<const FeatureId>> OptionValue::GetFeatureIdValueAsSharedPtr(
    SharedPtrStaticCastEnum cast) const {
    return SharedPtr<const FeatureId, SharedPtrCompare<const FeatureId>>(m_spId, cast);
}

ValueId OptionValue::GetValueIdValueIncludeUnspecified() const {
    if (m_spId->GetAttributeIdType() != AttributeId::AIDE_VALUE) {
        ZLR_THROW(ExceptionAttributeValueTypeMismatch, u"the option holds a %s, not a value",
                  m_spId->GetTypeDebugDisplayString().c_str());
    }
    return IsSpecified() ? GetValueIdValueStaticCast() : ValueId();
}

void OptionValue::SetValue(std::unique_ptr<AttributeId> id) {
    if (!id) return;
    ChangeScope change(*this);
    const bool specified = !IsValUnspecified(*id);
    m_spId = Own(std::move(id));
    SetSpecifiedFlag(specified);
}

OptionValue& OptionValue::operator=(const OptionValue& other) {
    if (this == &other) return *this;
    ChangeScope change(*this);
    AttributeValue::operator=(other);
    m_spId = Own(other.m_spId->Clone());
    return *this;
}

bool OptionValue::operator==(const OptionValue& other) const {
    return AttributeValue::operator==(other) && m_spId->IsEqual(*other.m_spId);
}

bool OptionValue::operator<(const OptionValue& other) const { return m_spId->LessThan(*other.m_spId); }
