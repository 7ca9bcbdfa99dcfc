// The rows that ValueDictionary::AddInputTrayEntries adds, in the order of adding.
#include "datamodel/datamodeldll/ValueDictionaryRows.h"

namespace {
// All thirteen rows point at this one array, so a change here changes every row; the 1 in each
// row's fourth column is its length.
const int kFeatures0[] = {196};

const ValueDictionaryRows::Row kRows[] = {
    {7560, 2, kFeatures0, 1, "disabled"},
    {7561, 2, kFeatures0, 1, "empty"},
    {7562, 2, kFeatures0, 1, "jammed"},
    {7563, 2, kFeatures0, 1, "lifting"},
    {7564, 2, kFeatures0, 1, "low"},
    {7565, 2, kFeatures0, 1, "missing"},
    {7566, 2, kFeatures0, 1, "not-low"},
    {7567, 2, kFeatures0, 1, "not-ready"},
    {7568, 2, kFeatures0, 1, "open"},
    {7569, 2, kFeatures0, 1, "ready"},
    {7570, 2, kFeatures0, 1, "stock-mismatch"},
    {7571, 2, kFeatures0, 1, "warming"},
    {7572, 2, kFeatures0, 1, "critical-error"},
};
}  // namespace

// The division counts the rows at compile time, 13 here, so a row can be added above without
// touching this line.
const ValueDictionaryRows::Table ValueDictionaryRows::kInputTrayEntries = {kRows, sizeof kRows / sizeof kRows[0]};
