#pragma once
// The compiled-in capability rows as plain constant data, one table per
// block, in the order in which CapabilityDictionary adds them.
#include <cstddef>
#include "datamodel/attributes/AttributeValue.h"
#include "datamodel/ground/CpssSyntax.h"
#include "datamodel/ground/DataModelIds.h"
#include "datamodel/ground/KqCoreApi.h"

struct CapabilityRowData {
    // ADD_BASIC_CAP_ENTRY: the path is the capability id itself.
    // ADD_LIST_OF_VALUES_CAP_ENTRY: list item 0 owned by the capability.
    enum Shape : int { kBasic, kListOfValues };

    int feature;
    DataModelIds::CapabilityTypeEnum type;
    Shape shape;
    const char* name;
    AttributeValue::AttributeValueEnum syntax;
    CpssSyntax::CpssSyntaxEnum cpssSyntax;
    DataModelIds::SpecScopeEnum scope;
};

namespace CapabilityDictionaryRows {
// Each returns its table and sets count to its number of rows.
const CapabilityRowData* Block1(std::size_t& count);
const CapabilityRowData* Block2(std::size_t& count);
const CapabilityRowData* Block3(std::size_t& count);
const CapabilityRowData* Block4(std::size_t& count);
const CapabilityRowData* Block5(std::size_t& count);
const CapabilityRowData* Block6(std::size_t& count);
}  // namespace CapabilityDictionaryRows
