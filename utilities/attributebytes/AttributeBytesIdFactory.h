#pragma once
// Makes a default identifier of the kind a type code names.
#include <memory>
#include "utilities/attributebytes/AttributeBytesId.h"
#include "utilities/ground/KqUtilApi.h"

class AttributeBytesIdFactory {
public:
    AttributeBytesIdFactory() = default;
    ~AttributeBytesIdFactory() = default;

    // Codes 2 to 9; any other code (1 included) raises ExceptionUnhandledSyntax.
    std::unique_ptr<AttributeBytesId> CreateAttributeBytesId(AttributeBytesId::AttributeBytesIdEnum code) const;
};
