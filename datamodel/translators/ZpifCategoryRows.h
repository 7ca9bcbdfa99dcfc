#pragma once
// The category table of the job ticket (rows generated from
// datamodel/translators/rows/ZpifCategories.tsv): each keyword with its
// category, 3 for an operation attribute, 2 for a job-template attribute.
#include <cstddef>

namespace ZpifCategoryRows {

struct Row {
    const char16_t* keyword;
    int category;
};

extern const Row kRows[];
extern const std::size_t kRowCount;

}  // namespace ZpifCategoryRows
