#pragma once
// AttributeValueFactory: the empty value of a syntax (scalars unspecified,
// lists specified and empty).
#include <memory>
#include "datamodel/attributes/AttributeValue.h"

class AttributeValueFactory {
public:
    // ExceptionUnhandledSyntax for AVTE_UNSPECIFIED and numbers outside 2..14.
    std::unique_ptr<AttributeValue> CreateAttributeValue(AttributeValue::AttributeValueEnum syntax) const;
};
