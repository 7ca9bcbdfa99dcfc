// The rows that ValueDictionary::AddLANFaxEntries adds, in the order of adding.
#include "datamodel/datamodeldll/ValueDictionaryRows.h"

namespace {
// Each array has one element, matching the 1 in the fourth column of every row below. An array
// that grows needs that column raised in all the rows that use it.
const int kFeatures0[] = {334};
const int kFeatures1[] = {337};
const int kFeatures2[] = {335};
const int kFeatures3[] = {336};
const int kFeatures4[] = {347};
const int kFeatures5[] = {348};
const int kFeatures6[] = {341};
const int kFeatures7[] = {392};

// Rows are grouped by feature array, not sorted by number: 8221 stands before 8220, and 9805 sits
// between 8109 and 8110. Sorting them would change the order in which the entries are added. A new
// row belongs inside the group of its array.
const ValueDictionaryRows::Row kRows[] = {
    {8210, 2, kFeatures0, 1, "lanfax-coversheet-off"},
    {8211, 2, kFeatures0, 1, "lanfax-coversheet-on"},
    {8221, 2, kFeatures1, 1, "after-all-recipients"},
    {8220, 2, kFeatures1, 1, "never"},
    {8222, 2, kFeatures1, 1, "only-on-all-error"},
    {8360, 2, kFeatures2, 1, "lanfax-recipientinfo-show"},
    {8361, 2, kFeatures2, 1, "lanfax-recipientinfo-hide"},
    {8362, 2, kFeatures2, 1, "lanfax-recipientinfo-custom"},
    {8370, 2, kFeatures3, 1, "lanfax-senderinfo-show"},
    {8371, 2, kFeatures3, 1, "lanfax-senderinfo-hide"},
    {8372, 2, kFeatures3, 1, "lanfax-senderinfo-custom"},
    {8100, 2, kFeatures4, 1, "forced"},
    {8102, 2, kFeatures4, 1, "g3"},
    {8105, 2, kFeatures4, 1, "g3-auto"},
    {8106, 2, kFeatures4, 1, "g3-fixed"},
    {8107, 2, kFeatures4, 1, "g3-fixed-international"},
    {8108, 2, kFeatures4, 1, "g3-international"},
    {8109, 2, kFeatures4, 1, "g4-auto"},
    {9805, 2, kFeatures4, 1, "super-g3"},
    {8110, 2, kFeatures5, 1, "standard"},
    {8111, 2, kFeatures5, 1, "fine"},
    {8112, 2, kFeatures5, 1, "super-fine"},
    {8113, 2, kFeatures5, 1, "ultra-fine"},
    {8230, 2, kFeatures6, 1, "lanfax-send-now"},
    {8231, 2, kFeatures6, 1, "lanfax-send-at"},
    {8250, 2, kFeatures7, 1, "exchange"},
    {8251, 2, kFeatures7, 1, "domino"},
    {8252, 2, kFeatures7, 1, "active-directory"},
    {8253, 2, kFeatures7, 1, "netscape"},
    {8254, 2, kFeatures7, 1, "netware"},
    {8255, 2, kFeatures7, 1, "other"},
};
}  // namespace

// The count comes from the array itself, 31 rows here. kRows must stay a real array, as sizeof on
// a pointer would give a wrong count.
const ValueDictionaryRows::Table ValueDictionaryRows::kLANFaxEntries = {kRows, sizeof kRows / sizeof kRows[0]};
