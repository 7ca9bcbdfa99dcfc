// Generated from the feature table; plain constant data, do not edit by hand.
// Columns: number, keyword, value syntax, CPSS syntax, shape of the id, the
// twenty property values in row order, features with the same values.
#include "datamodel/datamodeldll/FeatureDictionaryRows.h"

namespace FeatureDictionaryRows {

namespace {

const int kSame612[] = {613, 628};
const int kSame613[] = {612, 628};
const int kSame628[] = {612, 613};
const int kSame619[] = {655};
const int kSame655[] = {619};
}  // namespace

const RowData kFinishingRows[] = {
    {769, u"booklet-making", 12, 416, Shape::kPlain, {1, 110, 23, 11, 32, 48, 52, 61, 71, 81, 91, 141, 151, 171, 181, 192, 101, 133, 212, 222}, nullptr, 0},
    {770, u"booklet-fold-type", 2, 403, Shape::kPlain, {1, 110, 23, 11, 32, 48, 52, 61, 71, 81, 91, 141, 151, 171, 181, 192, 101, 131, 211, 222}, nullptr, 0},
    {771, u"booklet-staple-type", 2, 403, Shape::kPlain, {1, 110, 23, 11, 32, 48, 52, 61, 71, 81, 91, 141, 151, 171, 181, 192, 101, 131, 211, 222}, nullptr, 0},
    {758, u"booklet-square-fold-type", 2, 403, Shape::kPlain, {1, 110, 23, 11, 32, 48, 52, 61, 71, 81, 91, 141, 151, 171, 181, 192, 101, 131, 211, 222}, nullptr, 0},
    {760, u"booklet-trim-type", 2, 403, Shape::kPlain, {1, 110, 23, 11, 32, 48, 52, 61, 71, 81, 91, 141, 151, 171, 181, 192, 101, 131, 211, 222}, nullptr, 0},
    {759, u"booklet-trim-width", 4, 413, Shape::kPlain, {1, 110, 23, 11, 32, 48, 52, 61, 71, 81, 91, 141, 151, 171, 181, 192, 101, 131, 211, 222}, nullptr, 0},
    {314, u"zdrv-ui-finshing-simple-staple", 2, 403, Shape::kPlain, {1, 111, 22, 11, 32, 41, 52, 62, 72, 82, 92, 142, 152, 172, 181, 192, 101, 131, 211, 221}, nullptr, 0},
    {315, u"zdrv-ui-finshing-hole-punch", 2, 403, Shape::kPlain, {1, 111, 22, 11, 32, 41, 52, 62, 72, 82, 92, 142, 152, 172, 181, 192, 101, 131, 211, 221}, nullptr, 0},
    {316, u"zdrv-ui-finshing-simple-fold", 2, 403, Shape::kPlain, {1, 111, 22, 11, 32, 41, 52, 62, 72, 82, 92, 142, 152, 172, 181, 192, 101, 131, 211, 221}, nullptr, 0},
    {317, u"zdrv-ui-finshing-1-staple", 2, 403, Shape::kPlain, {1, 111, 22, 11, 32, 41, 52, 62, 72, 82, 92, 142, 152, 172, 181, 192, 101, 131, 211, 221}, nullptr, 0},
    {318, u"zdrv-ui-finshing-center-staple", 2, 403, Shape::kPlain, {1, 111, 22, 11, 32, 41, 52, 62, 72, 82, 92, 142, 152, 172, 181, 192, 101, 131, 211, 221}, nullptr, 0},
    {319, u"zdrv-ui-finshing-2-staples", 2, 403, Shape::kPlain, {1, 111, 22, 11, 32, 41, 52, 62, 72, 82, 92, 142, 152, 172, 181, 192, 101, 131, 211, 221}, nullptr, 0},
    {320, u"zdrv-ui-finshing-2-hole-punch", 2, 403, Shape::kPlain, {1, 111, 22, 11, 32, 41, 52, 62, 72, 82, 92, 142, 152, 172, 181, 192, 101, 131, 211, 221}, nullptr, 0},
    {321, u"zdrv-ui-finshing-3-hole-punch", 2, 403, Shape::kPlain, {1, 111, 22, 11, 32, 41, 52, 62, 72, 82, 92, 142, 152, 172, 181, 192, 101, 131, 211, 221}, nullptr, 0},
    {322, u"zdrv-ui-finshing-4-hole-punch", 2, 403, Shape::kPlain, {1, 111, 22, 11, 32, 41, 52, 62, 72, 82, 92, 142, 152, 172, 181, 192, 101, 131, 211, 221}, nullptr, 0},
    {323, u"zdrv-ui-finshing-fold", 2, 403, Shape::kPlain, {1, 111, 22, 11, 32, 41, 52, 62, 72, 82, 92, 142, 152, 172, 181, 192, 101, 131, 211, 221}, nullptr, 0},
    {324, u"zdrv-ui-finshing-z-fold", 2, 403, Shape::kPlain, {1, 111, 22, 11, 32, 41, 52, 62, 72, 82, 92, 142, 152, 172, 181, 192, 101, 131, 211, 221}, nullptr, 0},
    {326, u"zdrv-ui-finshing-bind", 2, 403, Shape::kPlain, {1, 111, 22, 11, 32, 41, 52, 62, 72, 82, 92, 142, 152, 172, 181, 192, 101, 131, 211, 221}, nullptr, 0},
    {410, u"zdrv-ui-finshing-booklet", 2, 403, Shape::kPlain, {1, 111, 22, 11, 32, 41, 52, 62, 72, 82, 92, 142, 152, 172, 181, 192, 101, 131, 211, 221}, nullptr, 0},
    {411, u"zdrv-ui-finshing-booklet-layout", 2, 403, Shape::kPlain, {1, 111, 22, 11, 32, 41, 52, 62, 72, 82, 92, 142, 152, 172, 181, 192, 101, 131, 211, 221}, nullptr, 0},
    {406, u"zdrv-ui-finshing-single-bind", 6, 402, Shape::kPlain, {1, 111, 22, 11, 32, 41, 52, 62, 72, 82, 92, 142, 152, 172, 181, 192, 101, 131, 211, 221}, nullptr, 0},
    {407, u"zdrv-ui-finshing-booklet-maker", 6, 402, Shape::kPlain, {1, 111, 22, 11, 32, 41, 52, 62, 72, 82, 92, 142, 152, 172, 181, 192, 101, 131, 211, 221}, nullptr, 0},
    {412, u"zdrv-ui-finshing-booklet-creation", 6, 402, Shape::kPlain, {1, 111, 22, 11, 32, 41, 52, 62, 72, 82, 92, 142, 152, 172, 181, 192, 101, 131, 211, 221}, nullptr, 0},
    {413, u"zdrv-ui-finshing-slipsheet", 6, 402, Shape::kPlain, {1, 111, 22, 11, 32, 41, 52, 62, 72, 82, 92, 142, 152, 172, 181, 192, 101, 131, 211, 221}, nullptr, 0},
    {409, u"zdrv-ui-finshing-printer-def", 6, 402, Shape::kPlain, {1, 111, 23, 11, 32, 41, 52, 62, 72, 81, 91, 141, 151, 171, 181, 192, 101, 131, 211, 221}, nullptr, 0},
    {408, u"zdrv-ui-finshing-none", 6, 402, Shape::kPlain, {1, 111, 22, 11, 32, 41, 52, 62, 72, 82, 92, 142, 152, 172, 181, 192, 101, 131, 211, 221}, nullptr, 0},
    {325, u"zdrv-ui-finshing-custom", 2, 406, Shape::kPlain, {1, 111, 22, 11, 32, 41, 52, 62, 72, 82, 92, 142, 152, 172, 181, 192, 101, 131, 211, 221}, nullptr, 0},
    {327, u"zdrv-ui-finshing-multi-staple", 2, 403, Shape::kPlain, {1, 111, 22, 11, 32, 41, 52, 62, 72, 82, 92, 142, 152, 172, 181, 192, 101, 131, 211, 221}, nullptr, 0},
    {328, u"zdrv-ui-finshing-multi-punch", 2, 403, Shape::kPlain, {1, 111, 22, 11, 32, 41, 52, 62, 72, 82, 92, 142, 152, 172, 181, 192, 101, 131, 211, 221}, nullptr, 0},
    {802, u"zdrv-ui-finshing-multi-z-fold", 2, 403, Shape::kPlain, {1, 111, 22, 11, 32, 41, 52, 62, 72, 82, 92, 142, 152, 172, 181, 192, 101, 131, 211, 221}, nullptr, 0},
    {329, u"zdrv-ui-finshing-multi-flag", 6, 402, Shape::kPlain, {1, 111, 22, 11, 32, 41, 52, 62, 72, 82, 92, 142, 152, 172, 181, 192, 101, 131, 211, 221}, nullptr, 0},
    {414, u"zdrv-ui-finshing-branch", 2, 403, Shape::kPlain, {1, 111, 22, 11, 32, 41, 52, 62, 72, 82, 92, 142, 152, 172, 181, 192, 101, 131, 211, 221}, nullptr, 0},
    {459, u"zdrv-ui-offset", 2, 403, Shape::kPlain, {1, 111, 23, 11, 32, 41, 52, 62, 72, 82, 92, 142, 151, 171, 181, 192, 101, 131, 211, 221}, nullptr, 0},
    {460, u"zdrv-ui-subset", 3, 401, Shape::kPlain, {1, 111, 23, 11, 32, 41, 52, 62, 72, 82, 92, 142, 152, 172, 181, 192, 101, 131, 211, 221}, nullptr, 0},
    {761, u"zdrv-ui-coil-punch", 2, 403, Shape::kPlain, {1, 111, 23, 11, 32, 41, 52, 62, 72, 82, 92, 142, 152, 172, 181, 192, 101, 131, 211, 221}, nullptr, 0},
    {762, u"zdrv-ui-booklet-trim-units", 2, 403, Shape::kPlain, {1, 111, 23, 11, 32, 41, 52, 61, 71, 81, 91, 142, 152, 172, 181, 192, 101, 131, 211, 221}, nullptr, 0},
    {763, u"zdrv-ui-square-fold", 6, 402, Shape::kPlain, {1, 111, 23, 11, 32, 41, 52, 62, 72, 81, 91, 142, 152, 172, 181, 192, 101, 131, 211, 221}, nullptr, 0},
};
const std::size_t kFinishingRowsCount = sizeof(kFinishingRows) / sizeof(kFinishingRows[0]);

const RowData kCbrAndZsdfRows[] = {
    {608, u"context-based-restrictions-change-counter", 3, 401, Shape::kPlain, {3, 111, 22, 12, 31, 41, 52, 62, 72, 82, 92, 142, 152, 172, 181, 195, 101, 131, 211, 221}, nullptr, 0},
    {609, u"context-based-restrictions", 12, 432, Shape::kList, {1, 110, 22, 12, 31, 41, 52, 62, 72, 82, 92, 142, 152, 172, 181, 191, 101, 133, 212, 221}, nullptr, 0},
    {610, u"context", 12, 416, Shape::kPlain, {1, 110, 22, 12, 31, 41, 52, 62, 72, 82, 92, 142, 152, 172, 181, 192, 101, 133, 212, 221}, nullptr, 0},
    {611, u"user-name", 5, 406, Shape::kPlain, {1, 110, 22, 12, 31, 41, 52, 62, 72, 82, 92, 142, 152, 172, 181, 192, 101, 131, 211, 221}, nullptr, 0},
    {916, u"user-domain", 5, 406, Shape::kPlain, {1, 110, 22, 12, 31, 41, 52, 62, 72, 82, 92, 142, 152, 172, 181, 192, 101, 131, 211, 221}, nullptr, 0},
    {612, u"applications", 2, 421, Shape::kList, {1, 110, 22, 12, 31, 41, 52, 62, 72, 82, 92, 142, 152, 172, 181, 192, 101, 131, 211, 221}, kSame612, 2},
    {613, u"applications-all-but", 2, 421, Shape::kList, {1, 110, 22, 12, 31, 41, 52, 62, 72, 82, 92, 142, 152, 172, 181, 192, 101, 131, 211, 221}, kSame613, 2},
    {614, u"job-creation-times", 12, 432, Shape::kList, {1, 110, 22, 12, 31, 41, 52, 62, 72, 82, 92, 142, 152, 172, 181, 192, 101, 133, 212, 221}, nullptr, 0},
    {615, u"days-of-week", 2, 419, Shape::kList, {1, 110, 22, 12, 31, 41, 52, 62, 72, 82, 92, 142, 152, 172, 181, 192, 101, 131, 211, 221}, nullptr, 0},
    {616, u"day-time-periods", 7, 424, Shape::kList, {1, 110, 22, 12, 31, 41, 52, 62, 72, 82, 92, 142, 152, 172, 181, 192, 101, 131, 211, 221}, nullptr, 0},
    {617, u"restricted", 12, 416, Shape::kPlain, {1, 110, 22, 12, 31, 41, 52, 62, 72, 82, 92, 142, 152, 172, 181, 191, 101, 133, 212, 221}, nullptr, 0},
    {618, u"restricted-all-but", 12, 416, Shape::kPlain, {1, 110, 22, 12, 31, 41, 52, 62, 72, 82, 92, 142, 152, 172, 181, 191, 101, 133, 212, 221}, nullptr, 0},
    {625, u"zdrv-cbr-user-restricted", 6, 402, Shape::kPlain, {1, 111, 21, 12, 32, 41, 52, 62, 72, 82, 92, 142, 152, 172, 181, 192, 101, 131, 211, 221}, nullptr, 0},
    {626, u"zdrv-cbr-time-restricted", 6, 402, Shape::kPlain, {1, 111, 21, 12, 32, 41, 52, 62, 72, 82, 92, 142, 152, 172, 181, 192, 101, 131, 211, 221}, nullptr, 0},
    {656, u"time-zone-offset", 3, 401, Shape::kPlain, {3, 110, 23, 12, 31, 41, 52, 62, 72, 82, 92, 142, 152, 172, 181, 192, 101, 131, 211, 221}, nullptr, 0},
    {623, u"creator-name-attributes", 2, 415, Shape::kPlain, {3, 111, 21, 12, 32, 45, 52, 61, 72, 81, 92, 141, 152, 172, 181, 192, 101, 131, 211, 221}, nullptr, 0},
    {624, u"creator-version-attributes", 5, 405, Shape::kPlain, {3, 111, 21, 12, 32, 45, 52, 61, 72, 81, 92, 141, 152, 172, 181, 192, 101, 131, 211, 221}, nullptr, 0},
    {628, u"creator-name-pdl", 2, 415, Shape::kPlain, {1, 110, 21, 12, 32, 42, 52, 62, 72, 81, 92, 141, 152, 172, 181, 192, 101, 131, 211, 221}, kSame628, 2},
    {629, u"creator-version-pdl", 5, 406, Shape::kPlain, {1, 110, 21, 12, 32, 42, 52, 62, 72, 81, 92, 141, 152, 172, 181, 192, 101, 131, 211, 221}, nullptr, 0},
    {621, u"printer-make-and-model", 5, 405, Shape::kPlain, {3, 110, 22, 12, 31, 41, 52, 62, 72, 82, 92, 142, 152, 172, 181, 192, 101, 131, 211, 221}, nullptr, 0},
    {620, u"printer-name", 5, 406, Shape::kPlain, {3, 110, 22, 12, 31, 41, 52, 62, 72, 82, 92, 142, 152, 172, 181, 192, 101, 131, 211, 221}, nullptr, 0},
    {622, u"printer-uri", 2, 407, Shape::kPlain, {3, 110, 22, 12, 31, 41, 52, 62, 72, 82, 92, 142, 152, 172, 181, 192, 101, 131, 211, 221}, nullptr, 0},
    {630, u"context-based-restrictions-context", 12, 416, Shape::kPlain, {1, 110, 22, 13, 32, 41, 52, 62, 72, 82, 92, 141, 151, 172, 181, 194, 101, 134, 212, 221}, nullptr, 0},
    {631, u"context-context", 12, 416, Shape::kPlain, {1, 110, 22, 13, 32, 41, 52, 62, 72, 82, 92, 141, 151, 172, 181, 194, 101, 134, 212, 221}, nullptr, 0},
    {632, u"job-creation-times-context", 12, 416, Shape::kPlain, {1, 110, 22, 13, 32, 41, 52, 62, 72, 82, 92, 141, 151, 172, 181, 194, 101, 134, 212, 221}, nullptr, 0},
    {633, u"restricted-context", 12, 416, Shape::kPlain, {1, 110, 22, 13, 32, 41, 52, 62, 72, 82, 92, 141, 151, 172, 181, 194, 101, 134, 212, 221}, nullptr, 0},
    {634, u"restricted-all-but-context", 12, 416, Shape::kPlain, {1, 110, 22, 13, 32, 41, 52, 62, 72, 82, 92, 141, 151, 172, 181, 194, 101, 134, 212, 221}, nullptr, 0},
    {654, u"status-code", 2, 404, Shape::kPlain, {3, 110, 23, 12, 31, 41, 52, 62, 72, 82, 92, 142, 152, 172, 181, 192, 101, 131, 211, 221}, nullptr, 0},
    {619, u"operations", 2, 404, Shape::kPlain, {1, 110, 22, 13, 32, 41, 52, 62, 72, 82, 92, 142, 152, 172, 181, 192, 101, 131, 211, 221}, kSame619, 1},
    {655, u"operation-id", 2, 401, Shape::kPlain, {3, 110, 23, 12, 32, 41, 52, 62, 72, 82, 92, 142, 152, 172, 181, 192, 101, 131, 211, 221}, kSame655, 1},
    {657, u"zsdf-mime-type", 2, 409, Shape::kPlain, {3, 110, 23, 12, 32, 41, 52, 62, 72, 82, 92, 142, 152, 172, 181, 192, 101, 131, 211, 221}, nullptr, 0},
    {861, u"limit", 3, 401, Shape::kPlain, {3, 110, 22, 12, 32, 41, 52, 62, 72, 82, 92, 142, 152, 172, 181, 192, 101, 131, 211, 221}, nullptr, 0},
    {862, u"my-jobs", 6, 402, Shape::kPlain, {3, 110, 22, 12, 32, 41, 52, 62, 72, 82, 92, 142, 152, 172, 181, 192, 101, 131, 211, 221}, nullptr, 0},
    {864, u"which-jobs", 2, 403, Shape::kPlain, {3, 110, 22, 12, 32, 41, 52, 62, 72, 82, 92, 142, 152, 172, 181, 192, 101, 131, 211, 221}, nullptr, 0},
    {863, u"requested-attributes", 5, 419, Shape::kList, {3, 110, 22, 12, 32, 41, 52, 62, 72, 82, 92, 142, 152, 172, 181, 192, 101, 131, 211, 221}, nullptr, 0},
    {873, u"administrator-profiles-col", 12, 432, Shape::kList, {1, 110, 23, 12, 31, 41, 52, 62, 72, 82, 92, 142, 152, 172, 181, 192, 101, 133, 212, 221}, nullptr, 0},
    {875, u"administrator-name", 5, 405, Shape::kPlain, {1, 110, 23, 13, 31, 41, 52, 62, 72, 82, 92, 142, 152, 172, 181, 192, 101, 131, 211, 221}, nullptr, 0},
    {876, u"administrator-location", 5, 405, Shape::kPlain, {1, 110, 23, 13, 31, 41, 52, 62, 72, 82, 92, 142, 152, 172, 181, 192, 101, 131, 211, 221}, nullptr, 0},
    {877, u"administrator-phone-number", 5, 405, Shape::kPlain, {1, 110, 23, 13, 31, 41, 52, 62, 72, 82, 92, 142, 152, 172, 181, 192, 101, 131, 211, 221}, nullptr, 0},
    {879, u"alert-status-col", 12, 432, Shape::kList, {1, 110, 23, 12, 31, 41, 52, 62, 72, 82, 92, 142, 152, 172, 181, 191, 101, 133, 212, 221}, nullptr, 0},
    {881, u"alert-text-brief", 5, 405, Shape::kPlain, {1, 110, 23, 13, 31, 41, 52, 62, 72, 82, 92, 142, 152, 172, 181, 191, 101, 131, 211, 221}, nullptr, 0},
    {882, u"alert-text-detailed", 5, 405, Shape::kPlain, {1, 110, 23, 13, 31, 41, 52, 62, 72, 82, 92, 142, 152, 172, 181, 191, 101, 131, 211, 221}, nullptr, 0},
    {883, u"alert-severity-level", 2, 403, Shape::kPlain, {1, 110, 23, 13, 31, 41, 52, 62, 72, 82, 92, 142, 152, 172, 181, 191, 101, 131, 211, 221}, nullptr, 0},
    {886, u"alert-functional-area", 2, 403, Shape::kPlain, {1, 110, 23, 13, 31, 41, 52, 62, 72, 82, 92, 142, 152, 172, 181, 191, 101, 131, 211, 221}, nullptr, 0},
    {884, u"alert-uri", 5, 407, Shape::kPlain, {1, 110, 23, 13, 31, 41, 52, 62, 72, 82, 92, 142, 152, 172, 181, 191, 101, 131, 211, 221}, nullptr, 0},
    {885, u"alert-time-stamp", 14, 412, Shape::kPlain, {1, 110, 23, 13, 31, 41, 52, 62, 72, 82, 92, 142, 152, 172, 181, 191, 101, 131, 211, 221}, nullptr, 0},
    {887, u"colorant-housing-col", 12, 432, Shape::kList, {1, 110, 23, 12, 31, 41, 52, 62, 72, 82, 92, 142, 152, 172, 181, 191, 101, 133, 212, 221}, nullptr, 0},
    {889, u"colorant", 2, 415, Shape::kPlain, {1, 110, 23, 13, 31, 41, 52, 62, 72, 82, 92, 142, 152, 172, 181, 191, 101, 131, 211, 221}, nullptr, 0},
    {890, u"colorant-status", 2, 403, Shape::kPlain, {1, 110, 23, 13, 31, 41, 52, 62, 72, 82, 92, 142, 152, 172, 181, 191, 101, 131, 211, 221}, nullptr, 0},
    {892, u"colorant-type", 2, 403, Shape::kPlain, {1, 110, 23, 13, 31, 41, 52, 62, 72, 82, 92, 142, 152, 172, 181, 191, 101, 131, 211, 221}, nullptr, 0},
    {891, u"colorant-level", 3, 401, Shape::kPlain, {1, 110, 23, 13, 31, 41, 52, 62, 72, 82, 92, 142, 152, 172, 181, 191, 101, 131, 211, 221}, nullptr, 0},
    {878, u"sys-obj-id", 5, 405, Shape::kPlain, {1, 110, 23, 13, 31, 41, 52, 62, 72, 82, 92, 142, 152, 172, 181, 192, 101, 131, 211, 221}, nullptr, 0},
    {907, u"printer-location", 5, 405, Shape::kPlain, {1, 110, 23, 13, 31, 41, 52, 62, 72, 82, 92, 142, 152, 172, 181, 192, 101, 131, 211, 221}, nullptr, 0},
    {909, u"printer-state-message", 5, 405, Shape::kPlain, {1, 110, 23, 13, 31, 41, 52, 62, 72, 82, 92, 142, 152, 172, 181, 192, 101, 131, 211, 221}, nullptr, 0},
    {906, u"printer-current-time", 14, 412, Shape::kPlain, {1, 110, 23, 13, 31, 41, 52, 62, 72, 82, 92, 142, 152, 172, 181, 192, 101, 131, 211, 221}, nullptr, 0},
    {908, u"printer-state", 2, 404, Shape::kPlain, {1, 110, 23, 13, 31, 41, 52, 62, 72, 82, 92, 142, 152, 172, 181, 192, 101, 131, 211, 221}, nullptr, 0},
    {910, u"printer-state-reasons", 2, 419, Shape::kList, {1, 110, 23, 12, 31, 41, 52, 62, 72, 82, 92, 142, 152, 172, 181, 192, 101, 131, 211, 221}, nullptr, 0},
    {872, u"printer-state-change-time", 3, 401, Shape::kPlain, {1, 110, 23, 13, 31, 41, 52, 62, 72, 82, 92, 142, 152, 172, 181, 192, 101, 131, 211, 221}, nullptr, 0},
    {893, u"capabilities-change-counter", 3, 401, Shape::kPlain, {1, 110, 23, 13, 31, 41, 52, 62, 72, 82, 92, 142, 152, 172, 181, 192, 101, 131, 211, 221}, nullptr, 0},
    {894, u"media-status-change-counter", 3, 401, Shape::kPlain, {1, 110, 23, 13, 31, 41, 52, 62, 72, 82, 92, 142, 152, 172, 181, 192, 101, 131, 211, 221}, nullptr, 0},
    {896, u"installable-options-change-counter", 3, 401, Shape::kPlain, {1, 110, 23, 13, 31, 41, 52, 62, 72, 82, 92, 142, 152, 172, 181, 192, 101, 131, 211, 221}, nullptr, 0},
    {897, u"jobs-saved-change-counter", 3, 401, Shape::kPlain, {1, 110, 23, 13, 31, 41, 52, 62, 72, 82, 92, 142, 152, 172, 181, 192, 101, 131, 211, 221}, nullptr, 0},
    {898, u"ready-change-counter", 3, 401, Shape::kPlain, {1, 110, 23, 13, 31, 41, 52, 62, 72, 82, 92, 142, 152, 172, 181, 192, 101, 131, 211, 221}, nullptr, 0},
    {899, u"media-col-database-change-counter", 3, 401, Shape::kPlain, {1, 110, 23, 13, 31, 41, 52, 62, 72, 82, 92, 142, 152, 172, 181, 192, 101, 131, 211, 221}, nullptr, 0},
    {895, u"printer-state-change-date-time", 14, 412, Shape::kPlain, {1, 110, 23, 13, 31, 41, 52, 62, 72, 82, 92, 142, 152, 172, 181, 192, 101, 131, 211, 221}, nullptr, 0},
};
const std::size_t kCbrAndZsdfRowsCount = sizeof(kCbrAndZsdfRows) / sizeof(kCbrAndZsdfRows[0]);

}  // namespace FeatureDictionaryRows
