#pragma once
// The fixed rows of ProductStringLoader's general value table as plain
// constant data (from rows/ProductValueTexts.tsv), sorted by value.
namespace ProductStringLoaderRows {

struct Row {
    int value;      // DataModelIds::tagValueEnum
    unsigned text;  // the text number in the language tables
};

extern const Row kGeneralRows[];
extern const unsigned kGeneralRowCount;

}  // namespace ProductStringLoaderRows
