/*
 * Maps a syntax number to a newly made value object of the matching class, returned as the common
 * base type. The switch is the one place here that ties the numbers to the classes. Since every
 * object is made by its default constructor, the caller fills it afterwards, for example through
 * Assign, which needs a source of the same syntax.
 */
#include "datamodel/attributes/AttributeValueFactory.h"

#include "datamodel/attributes/BooleanValue.h"
#include "datamodel/attributes/BytesValue.h"
#include "datamodel/attributes/DateTimeValue.h"
#include "datamodel/attributes/DimensionValue.h"
#include "datamodel/attributes/IntegerValue.h"
#include "datamodel/attributes/ListOfAttributes.h"
#include "datamodel/attributes/ListOfValues.h"
#include "datamodel/attributes/OptionValue.h"
#include "datamodel/attributes/PageSizeValue.h"
#include "datamodel/attributes/RangeOfDimensionValue.h"
#include "datamodel/attributes/RangeOfIntegerValue.h"
#include "datamodel/attributes/ResolutionValue.h"
#include "datamodel/attributes/StringValue.h"
#include "utilities/ground/ThrowSupport.h"

// The caller owns the result and never gets a null pointer: the call either returns an object or
// throws. AVTE_INTEGER (3), for example, yields an IntegerValue.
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
        // This branch hides a missing case from compiler warnings, so a syntax added to the
        // enumeration needs its own case above or it ends in the throw below.
        default: break;
    }
    ZLR_THROW_EMPTY(ExceptionUnhandledSyntax);
}
