#pragma once
// Orders values by AttributeValue::LessThan; the list of values sorts with it.
#include "datamodel/ground/KqCoreApi.h"

class AttributeValue;

class AttributeValueLessComparison {
public:
    virtual ~AttributeValueLessComparison();
    virtual bool operator()(const AttributeValue& a, const AttributeValue& b) const;
};
