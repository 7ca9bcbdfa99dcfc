#pragma once
// ValueFactory: one typed value held ready; GetValue hands out a fresh clone
// on every call, never the held value itself.
#include <memory>
#include "datamodel/attributes/AttributeValue.h"
#include "datamodel/attributes/ValueId.h"
#include "datamodel/ground/DataModelIds.h"
#include "datamodel/ground/KqCoreApi.h"
#include "utilities/ground/CZString.h"
#include "utilities/utilitiesdll/strings/Dimension.h"

class ValueFactory {
public:
    enum ValueFactoryEnum : int { VFE_NO_VALUE = 0 };

    ValueFactory(DataModelIds::tagValueEnum value);
    ValueFactory(const ValueId& value);
    // Holds no value (whatever the number).
    ValueFactory(ValueFactoryEnum none);
    ValueFactory(int value);
    ValueFactory(const Dimension& value);
    ValueFactory(bool value);
    ValueFactory(const CZString& value);
    // A text literal would otherwise become a boolean; pass a CZString.
    ValueFactory(const WCHAR* text) = delete;
    ValueFactory(const char* text) = delete;
    ValueFactory(const ValueFactory& other);
    ValueFactory& operator=(const ValueFactory& other);
    virtual ~ValueFactory();

    // A new clone of the held value, or an empty pointer when none is held.
    std::unique_ptr<AttributeValue> GetValue() const;

private:
    std::unique_ptr<AttributeValue> m_value;
};
