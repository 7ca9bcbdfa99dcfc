/*
 * Function object that lets ordered algorithms compare values through the virtual LessThan of the
 * left operand.
 */
#include "datamodel/attributes/AttributeValueLessComparison.h"
#include "datamodel/attributes/AttributeValue.h"

AttributeValueLessComparison::~AttributeValueLessComparison() = default;

bool AttributeValueLessComparison::operator()(const AttributeValue& a, const AttributeValue& b) const {
    return a.LessThan(b);
}
