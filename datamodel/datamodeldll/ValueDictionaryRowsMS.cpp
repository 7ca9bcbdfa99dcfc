// The rows that ValueDictionary::AddMSEntries adds, in the order of adding.
#include "datamodel/datamodeldll/ValueDictionaryRows.h"

namespace {
// The one array here with two elements. The three rows that use it carry 2 in their fourth column;
// a 1 there would count only the first element and leave out 2256.
const int kFeatures0[] = {3, 2256};
// From here on each array holds one element and its rows carry 1. Arrays stay separate even where
// their rows use the same keywords, because a row names its features only through this pointer.
const int kFeatures1[] = {11};
const int kFeatures2[] = {15};
const int kFeatures3[] = {16};
const int kFeatures4[] = {21};
const int kFeatures5[] = {23};
const int kFeatures6[] = {24};
const int kFeatures7[] = {25};
const int kFeatures8[] = {26};
const int kFeatures9[] = {27};
const int kFeatures10[] = {28};
const int kFeatures11[] = {29};
const int kFeatures12[] = {30};
const int kFeatures13[] = {31};
const int kFeatures14[] = {32};
const int kFeatures15[] = {33};
// kFeatures16 to kFeatures21 serve the rows whose keywords begin with zdrv-config-; the arrays
// before them serve the ms- rows.
const int kFeatures16[] = {919};
const int kFeatures17[] = {920};
const int kFeatures18[] = {921};
const int kFeatures19[] = {922};
const int kFeatures20[] = {923};
const int kFeatures21[] = {924};

// Keywords repeat across groups: ms-off appears under five arrays, with the numbers 5150, 5180,
// 5190, 5200 and 5220, and ms-bitmap under three, with 5050, 5212 and 5251. A keyword therefore
// identifies a row only together with its features, while the number in the first column differs
// in every row. The order is not numeric throughout: 5250 to 5252 come before 5240 to 5242, and
// moving them would change the order of adding.
const ValueDictionaryRows::Row kRows[] = {
    {5010, 2, kFeatures0, 2, "ms-portrait"},
    {5011, 2, kFeatures0, 2, "ms-landscape"},
    {5012, 2, kFeatures0, 2, "ms-rotated-landscape"},
    {5050, 2, kFeatures1, 1, "ms-bitmap"},
    {5051, 2, kFeatures1, 1, "ms-download"},
    {5052, 2, kFeatures1, 1, "ms-outline"},
    {5053, 2, kFeatures1, 1, "ms-subst-device"},
    {5070, 2, kFeatures2, 1, "ms-none"},
    {5071, 2, kFeatures2, 1, "ms-system"},
    {5072, 2, kFeatures2, 1, "ms-driver"},
    {5073, 2, kFeatures2, 1, "ms-device"},
    {5090, 2, kFeatures3, 1, "ms-abs-colorimetric"},
    {5091, 2, kFeatures3, 1, "ms-colorimetric"},
    {5092, 2, kFeatures3, 1, "ms-contrast"},
    {5093, 2, kFeatures3, 1, "ms-saturation"},
    {5120, 2, kFeatures4, 1, "ms-normal"},
    {5121, 2, kFeatures4, 1, "ms-reverse"},
    {5150, 2, kFeatures5, 1, "ms-off"},
    {5151, 2, kFeatures5, 1, "ms-on"},
    {5160, 2, kFeatures6, 1, "ms-speed"},
    {5161, 2, kFeatures6, 1, "ms-portability"},
    {5162, 2, kFeatures6, 1, "ms-eps"},
    {5163, 2, kFeatures6, 1, "ms-archive"},
    {5170, 2, kFeatures7, 1, "ms-1"},
    {5171, 2, kFeatures7, 1, "ms-2"},
    {5172, 2, kFeatures7, 1, "ms-3"},
    {5180, 2, kFeatures8, 1, "ms-off"},
    {5181, 2, kFeatures8, 1, "ms-on"},
    {5190, 2, kFeatures9, 1, "ms-off"},
    {5191, 2, kFeatures9, 1, "ms-on"},
    {5200, 2, kFeatures10, 1, "ms-off"},
    {5201, 2, kFeatures10, 1, "ms-on"},
    {5210, 2, kFeatures11, 1, "ms-auto"},
    {5211, 2, kFeatures11, 1, "ms-outline"},
    {5212, 2, kFeatures11, 1, "ms-bitmap"},
    {5213, 2, kFeatures11, 1, "ms-native"},
    {5220, 2, kFeatures12, 1, "ms-off"},
    {5221, 2, kFeatures12, 1, "ms-on"},
    {5230, 2, kFeatures13, 1, "ms-raster"},
    {5231, 2, kFeatures13, 1, "ms-vector"},
    {5250, 2, kFeatures14, 1, "ms-true-type"},
    {5251, 2, kFeatures14, 1, "ms-bitmap"},
    {5252, 2, kFeatures14, 1, "ms-none"},
    {5240, 2, kFeatures15, 1, "ms-normal"},
    {5241, 2, kFeatures15, 1, "ms-hi-contrast"},
    {5242, 2, kFeatures15, 1, "ms-hi-brightness"},
    {10105, 2, kFeatures16, 1, "zdrv-config-one-sided"},
    {10106, 2, kFeatures16, 1, "zdrv-config-two-sided-long"},
    {10107, 2, kFeatures16, 1, "zdrv-config-two-sided-short"},
    {10108, 2, kFeatures16, 1, "zdrv-config-two-sided-when-allowed"},
    {10110, 2, kFeatures17, 1, "zdrv-config-color"},
    {10111, 2, kFeatures17, 1, "zdrv-config-mono"},
    {10115, 2, kFeatures18, 1, "zdrv-config-banner-enabled"},
    {10116, 2, kFeatures18, 1, "zdrv-config-banner-disabled"},
    {10120, 2, kFeatures19, 1, "zdrv-config-no-staples"},
    {10121, 2, kFeatures19, 1, "zdrv-config-one-staple"},
    {10122, 2, kFeatures19, 1, "zdrv-config-two-staples"},
    {10123, 2, kFeatures19, 1, "zdrv-config-four-staples"},
    {10130, 2, kFeatures20, 1, "zdrv-config-disable-notifications"},
    {10131, 2, kFeatures20, 1, "zdrv-config-enable-notifications"},
    {10132, 2, kFeatures20, 1, "zdrv-config-errors-and-warnings"},
    {10133, 2, kFeatures20, 1, "zdrv-config-enable-notifications-on-client"},
    {10134, 2, kFeatures20, 1, "zdrv-config-disable-bidi"},
    {10140, 2, kFeatures21, 1, "zdrv-config-one-up"},
    {10141, 2, kFeatures21, 1, "zdrv-config-two-up"},
    {10142, 2, kFeatures21, 1, "zdrv-config-four-up"},
    {10143, 2, kFeatures21, 1, "zdrv-config-six-up"},
    {10144, 2, kFeatures21, 1, "zdrv-config-nine-up"},
    {10145, 2, kFeatures21, 1, "zdrv-config-sixteen-up"},
};
}  // namespace

// Works out to 69 rows. kRows and the kFeatures arrays sit in an unnamed namespace, so other
// source files can use the same names without a clash at link time; this member is what makes the
// rows reachable from outside.
const ValueDictionaryRows::Table ValueDictionaryRows::kMSEntries = {kRows, sizeof kRows / sizeof kRows[0]};
