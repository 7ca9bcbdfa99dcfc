#pragma once
// Makes a default value of the kind a type code names.
#include <memory>
#include "utilities/attributebytes/AttributeBytesValue.h"
#include "utilities/ground/KqUtilApi.h"

class AttributeBytesValueFactory {
public:
    AttributeBytesValueFactory() = default;
    ~AttributeBytesValueFactory() = default;

    // Codes 2 to 12; any other code (1 included) raises ExceptionUnhandledSyntax.
    std::unique_ptr<AttributeBytesValue> CreateAttributeBytesValue(
        AttributeBytesValue::AttributeBytesValueEnum code) const;
};
