#pragma once
// The feature table as constant data: one record per row in the order of
// addition, in the blocks that FeatureDictionary adds one after the other,
// and the retired feature numbers.
#include <cstddef>

namespace FeatureDictionaryRows {

// How a row's nested id is made.
enum class Shape : unsigned char {
    kPlain,               // the feature itself
    kList,                // list item 0 under the list-valued feature; the row is named "value"
    kListNamedByKeyword,  // the same, the row named by its keyword
    kInCollection,        // the feature inside natural-language-adjustment-col
    kListInCollection,    // a list inside natural-language-adjustment-col, named "value"
};

constexpr int kPropertyCount = 20;

struct RowData {
    int number;
    const char16_t* keyword;
    unsigned char syntax;  // AttributeValue::AttributeValueEnum
    short cpssSyntax;      // CpssSyntax::CpssSyntaxEnum
    Shape shape;
    short properties[kPropertyCount];  // the DataModelIds property values, in row order
    const int* featuresWithSameValues;
    unsigned char featuresWithSameValuesCount;
};

struct NumberRange {
    int first;
    int last;
};

// Added by the constructor itself, then by its row blocks in this order.
extern const RowData kConstructorRows[];
extern const std::size_t kConstructorRowsCount;
extern const RowData kLanFaxRows[];
extern const std::size_t kLanFaxRowsCount;
extern const RowData kMediaRows[];
extern const std::size_t kMediaRowsCount;
extern const RowData kFinishingRows[];
extern const std::size_t kFinishingRowsCount;
extern const RowData kCbrAndZsdfRows[];
extern const std::size_t kCbrAndZsdfRowsCount;
extern const RowData kMiscRows[];
extern const std::size_t kMiscRowsCount;
extern const RowData kContextRows[];
extern const std::size_t kContextRowsCount;

// Closed ranges of deprecated feature numbers.
extern const NumberRange kDeprecatedFeatures[];
extern const std::size_t kDeprecatedFeaturesCount;

}  // namespace FeatureDictionaryRows
