#include "AttributeValueFactory.h"

#include "BooleanValue.h"
#include "BytesValue.h"
#include "DateTimeValue.h"
#include "DimensionValue.h"
#include "IntegerValue.h"
#include "ListOfAttributes.h"
#include "ListOfValues.h"
#include "OptionValue.h"
#include "PageSizeValue.h"
#include "RangeOfDimensionValue.h"
#include "RangeOfIntegerValue.h"
#include "ResolutionValue.h"
#include "StringValue.h"
#include "ThrowSupport.h"

std::unique_ptr<AttributeValue> AttributeValueFactory::CreateAttributeValue(
    AttributeValue::AttributeValueEnum syntax) const {
    switch (syntax) {
        case AttributeValue::AVTE_OPTION: return std::unique_ptr<AttributeValue>(new OptionValue());
        case AttributeValue::AVTE_INTEGER: return std::unique_ptr<AttributeValue>(new IntegerValue());
        case AttributeValue::AVTE_DIMENSION: return std::unique_ptr<AttributeValue>(new DimensionValue());
        case AttributeValue::AVTE_STRING: return std::unique_ptr<AttributeValue>(new StringValue());
        case AttributeValue::AVTE_BOOLEAN: return std::unique_ptr<AttributeValue>(new BooleanValue());
        case AttributeValue::AVTE_RANGEOFINTEGER: return std::unique_ptr<AttributeValue>(new RangeOfIntegerValue());
        case AttributeValue::AVTE_RANGEOFDIMENSION:
            return std::unique_ptr<AttributeValue>(new RangeOfDimensionValue());
        case AttributeValue::AVTE_PAGESIZE: return std::unique_ptr<AttributeValue>(new PageSizeValue());
        case AttributeValue::AVTE_RESOLUTION: return std::unique_ptr<AttributeValue>(new ResolutionValue());
        case AttributeValue::AVTE_LISTOFVALUES: return std::unique_ptr<AttributeValue>(new ListOfValues());
        case AttributeValue::AVTE_LISTOFATTRIBUTES: return std::unique_ptr<AttributeValue>(new ListOfAttributes());
        case AttributeValue::AVTE_BYTES: return std::unique_ptr<AttributeValue>(new BytesValue());
        case AttributeValue::AVTE_DATETIME: return std::unique_ptr<AttributeValue>(new DateTimeValue());
        default: break;
    }
    ZLR_THROW_EMPTY(ExceptionUnhandledSyntax);
}
