#include "utilities/attributebytes/AttributeBytesValueFactory.h"

#include "utilities/ground/ThrowSupport.h"

std::unique_ptr<AttributeBytesValue> AttributeBytesValueFactory::CreateAttributeBytesValue(
    AttributeBytesValue::AttributeBytesValueEnum code) const {
    std::unique_ptr<AttributeBytesValue> value;
    switch (code) {
        case AttributeBytesValue::ABVTE_OPTION: value = std::make_unique<AttributeBytesOptionValue>(); break;
        case AttributeBytesValue::ABVTE_INTEGER: value = std::make_unique<AttributeBytesIntegerValue>(); break;
        case AttributeBytesValue::ABVTE_STRING: value = std::make_unique<AttributeBytesStringValue>(); break;
        case AttributeBytesValue::ABVTE_BOOLEAN: value = std::make_unique<AttributeBytesBooleanValue>(); break;
        case AttributeBytesValue::ABVTE_RANGE: value = std::make_unique<AttributeBytesRangeValue>(); break;
        case AttributeBytesValue::ABVTE_RANGEOFDIMENSION:
            value = std::make_unique<AttributeBytesRangeOfDimensionValue>();
            break;
        case AttributeBytesValue::ABVTE_DIMENSION: value = std::make_unique<AttributeBytesDimensionValue>(); break;
        case AttributeBytesValue::ABVTE_RESOLUTION: value = std::make_unique<AttributeBytesResolutionValue>(); break;
        case AttributeBytesValue::ABVTE_DATABLOB: value = std::make_unique<AttributeBytesDataBlobValue>(); break;
        case AttributeBytesValue::ABVTE_LIST: value = std::make_unique<AttributeBytesListValue>(); break;
        case AttributeBytesValue::ABVTE_DATETIME: value = std::make_unique<AttributeBytesDateTimeValue>(); break;
        default: ZLR_THROW_EMPTY(ExceptionUnhandledSyntax);
    }
    value->Dump(false);
    return value;
}
