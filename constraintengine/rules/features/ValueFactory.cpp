/*
 * Wraps one value in the AttributeValue type that matches the constructor argument and clones it
 * on copying and on each GetValue, so no two owners share an object. VFE_NO_VALUE leaves the
 * pointer empty, and copies and GetValue pass that emptiness on.
 */
#include "constraintengine/rules/features/ValueFactory.h"

#include "datamodel/attributes/BooleanValue.h"
#include "datamodel/attributes/DimensionValue.h"
#include "datamodel/attributes/IntegerValue.h"
#include "datamodel/attributes/OptionValue.h"
#include "datamodel/attributes/StringValue.h"

ValueFactory::ValueFactory(DataModelIds::tagValueEnum value) : m_value(new OptionValue(ValueId(value))) {}
ValueFactory::ValueFactory(const ValueId& value) : m_value(new OptionValue(value)) {}
ValueFactory::ValueFactory(ValueFactoryEnum) {}
ValueFactory::ValueFactory(int value) : m_value(new IntegerValue(value)) {}
ValueFactory::ValueFactory(const Dimension& value) : m_value(new DimensionValue(value)) {}
ValueFactory::ValueFactory(bool value) : m_value(new BooleanValue(value)) {}
ValueFactory::ValueFactory(const CZString& value) : m_value(new StringValue(value)) {}

ValueFactory::ValueFactory(const ValueFactory& other) : m_value(other.m_value ? other.m_value->Clone() : nullptr) {}

ValueFactory& ValueFactory::operator=(const ValueFactory& other) {
    // The clone is made before the old value is released, so a Clone that throws leaves this
    // factory unchanged.
    if (this != &other) m_value = other.m_value ? other.m_value->Clone() : nullptr;
    return *this;
}

ValueFactory::~ValueFactory() = default;

std::unique_ptr<AttributeValue> ValueFactory::GetValue() const {
    return m_value ? m_value->Clone() : std::unique_ptr<AttributeValue>();
}
