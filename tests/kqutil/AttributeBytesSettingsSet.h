#pragma once
// A representative settings set of 800 records, built the same way on every
// run: integers, enumerations (options holding value numbers), keywords,
// booleans, ranges, resolutions and nested lists. Shared by the byte-pinning
// test and the benchmarks.
#include "utilities/attributebytes/AttributeBytesId.h"
#include "utilities/attributebytes/AttributeBytesIndexedList.h"
#include "utilities/attributebytes/AttributeBytesRawList.h"
#include "utilities/attributebytes/AttributeBytesValue.h"
#include "utilities/ground/CZString.h"

namespace abtest {

constexpr int kSettingsSetSize = 800;
// The kinds of record, in the order they repeat.
enum SettingsKind { kInteger, kEnum, kKeyword, kBoolean, kRange, kResolution, kNestedList, kSecondInteger, kKindCount };

inline LONG SettingsFeature(int index) { return 1000 + 3 * index; }

inline CZString SettingsKeyword(int index, int seed) {
    CZString text;
    text.Format(u"keyword-%d-%d", index, seed);
    return text;
}

// The nested list of the record at index: an integer, a keyword and an
// enumeration, under features 1, 2, 3.
inline AttributeBytesRawList SettingsNestedList(int index, int seed) {
    AttributeBytesRawList nested;
    nested.AddAttributeBytes(AttributeBytes(AttributeBytesFeatureId(1), AttributeBytesIntegerValue(index * 7 + seed)));
    nested.AddAttributeBytes(
        AttributeBytes(AttributeBytesFeatureId(2), AttributeBytesStringValue(SettingsKeyword(index, seed))));
    nested.AddAttributeBytes(
        AttributeBytes(AttributeBytesFeatureId(3), AttributeBytesOptionValue(AttributeBytesValueId(5100 + index))));
    return nested;
}

// seed varies the contents, not the layout.
inline AttributeBytesIndexedList MakeSettingsSet(int seed = 0) {
    AttributeBytesIndexedList list;
    for (int i = 0; i < kSettingsSetSize; ++i) {
        const AttributeBytesFeatureId id(SettingsFeature(i));
        switch (i % kKindCount) {
            case kInteger: list.SetAttributeBytes(id, AttributeBytesIntegerValue(i * 31 + seed)); break;
            case kEnum: list.SetAttributeBytes(id, AttributeBytesOptionValue(AttributeBytesValueId(5001 + i + seed))); break;
            case kKeyword: list.SetAttributeBytes(id, AttributeBytesStringValue(SettingsKeyword(i, seed))); break;
            case kBoolean: list.SetAttributeBytes(id, AttributeBytesBooleanValue(((i + seed) & 2) != 0)); break;
            case kRange: list.SetAttributeBytes(id, AttributeBytesRangeValue(i + seed, 2 * i + 100)); break;
            case kResolution:
                list.SetAttributeBytes(id, AttributeBytesResolutionValue(600 + seed, 1200, 3));
                break;
            case kNestedList:
                list.SetAttributeBytes(id, AttributeBytesListValue(1, SettingsNestedList(i, seed)));
                break;
            default: list.SetAttributeBytes(id, AttributeBytesIntegerValue(-i - seed, (i & 16) == 0)); break;
        }
    }
    return list;
}

}  // namespace abtest
