/*
 * Writers turn an index and plain numbers into settings paths and store values there; readers walk
 * the same paths back and build strings that a test can compare. List items are addressed by
 * negative numbers in both directions, so index 0 is item -1 and index 2 is item -3. Writers and
 * readers share one settings reference, which the constructor takes from the service object. The
 * helper for summary lines is static and reads just the list it is given.
 */
#pragma once
// Fixtures of the special-pages tests: a data model's services with
// transactions recorded, page exceptions and inserts written straight into
// the current settings, and their contents as short texts ("5421:1-3,7").
#include <string>
#include <vector>
#include "datamodel/attributes/ListOfValuesItemId.h"
#include "datamodel/specialpages/ExceptionList.h"
#include "datamodel/specialpages/InsertList.h"
#include "datamodel/specialpages/SelectedSpecialPageItems.h"
#include "datamodel/specialpages/SpecialPagesServices.h"
#include "datamodel/specialpages/SpecialPagesSummaryItemList.h"
#include "tests/kqcore/FeatureRefTestSupport.h"
#include "datamodel/ground/ValueIds.h"
#include "datamodel/specialpages/SpecialPageIds.h"

namespace kqcoretest {

namespace sp = DataModelIds::SpecialPageIds;

constexpr int kSidesOne = 5420;
constexpr int kSidesLong = ValueIds::kSides_TwoSidedLongEdge;
constexpr int kSidesShort = ValueIds::kSides_TwoSidedShortEdge;

inline FeatureIdWithContext At(std::initializer_list<int> numbers) { return Path(numbers); }

class SpecialPagesFixture {
public:
    SpecialPagesFixture() : settings(services.GetCurrentSettingsRef()) {}

    // Exception item index with "sides" and the ranges as its pages.
    void WriteException(unsigned index, int sides, std::vector<RangeOfInteger> ranges) {
        // The cast to int comes before the minus sign because negating the unsigned index itself
        // would wrap around. Index 0 gives -1, index 1 gives -2.
        const int item = -static_cast<int>(index) - 1;
        settings.SetOptionValue(At({sp::kPageOverrides, item, FeatureIds::kSides}),
                                ValueId(static_cast<DataModelIds::tagValueEnum>(sides)));
        // Without ranges the pages setting is not written at all, rather than written as an empty
        // list, so ranges stored earlier for this item stay.
        if (!ranges.empty()) settings.SetListOfRangesOfInteger(At({sp::kPageOverrides, item, sp::kPages}), ranges);
    }
    // Insert definition index with "sides" and its positions {after, count, order}.
    void WriteInsert(unsigned index, int sides, std::vector<std::vector<int>> positions) {
        const int item = -static_cast<int>(index) - 1;
        settings.SetOptionValue(At({sp::kInsertSheet, item, FeatureIds::kSides}),
                                ValueId(static_cast<DataModelIds::tagValueEnum>(sides)));
        // Each position must hold at least three numbers, since the inner vectors are indexed
        // without a check. A first position {3, 2, 0} goes to entry -1 as after 3, count 2, order
        // 0, and Inserts() shows it as "3/2/0".
        for (size_t j = 0; j < positions.size(); ++j) {
            const int entry = -static_cast<int>(j) - 1;
            settings.SetIntegerValue(At({sp::kInsertSheet, item, sp::kInsertPagesCol, entry, sp::kInsertAfterPageNumber}), positions[j][0]);
            settings.SetIntegerValue(At({sp::kInsertSheet, item, sp::kInsertPagesCol, entry, sp::kInsertCount}), positions[j][1]);
            settings.SetIntegerValue(At({sp::kInsertSheet, item, sp::kInsertPagesCol, entry, sp::kInsertAfterIndex}), positions[j][2]);
        }
    }
    // For a feature that is not a list: sides follow it directly in the path, with no item number
    // between.
    void SetTempSides(int feature, int sides) {
        settings.SetOptionValue(At({feature, FeatureIds::kSides}),
                                ValueId(static_cast<DataModelIds::tagValueEnum>(sides)));
    }

    int Sides(int list, unsigned index) {
        ValueId value;
        // The getter's result is not looked at, so for an item without sides the answer is
        // whatever the getter leaves in the default-built value.
        settings.GetOptionValue(At({list, -static_cast<int>(index) - 1, FeatureIds::kSides}), value);
        return value.GetValueEnum();
    }
    // Every exception in settings order: "sides:1-3,7".
    std::vector<std::string> Exceptions() {
        std::vector<std::string> out;
        const unsigned n = settings.GetNumberOfListOfValuesItems(At({sp::kPageOverrides}));
        for (unsigned i = 0; i < n; ++i) {
            std::string text = std::to_string(Sides(sp::kPageOverrides, i)) + ":";
            std::vector<RangeOfInteger> ranges;
            settings.GetListOfRangesOfIntegerValue(At({sp::kPageOverrides, -static_cast<int>(i) - 1, sp::kPages}), ranges);
            // Ranges 1..3 and 7..7 become "1-3,7": a comma goes before each range but the first,
            // and the upper bound is added only where it differs from the lower.
            for (size_t r = 0; r < ranges.size(); ++r) {
                if (r) text += ",";
                text += std::to_string(ranges[r].GetLowerBound());
                if (ranges[r].GetUpperBound() != ranges[r].GetLowerBound())
                    text += "-" + std::to_string(ranges[r].GetUpperBound());
            }
            out.push_back(text);
        }
        return out;
    }
    // Every insert definition in settings order: "sides:after/count/order,...".
    std::vector<std::string> Inserts() {
        std::vector<std::string> out;
        const unsigned n = settings.GetNumberOfListOfValuesItems(At({sp::kInsertSheet}));
        for (unsigned i = 0; i < n; ++i) {
            const int item = -static_cast<int>(i) - 1;
            std::string text = std::to_string(Sides(sp::kInsertSheet, i)) + ":";
            const unsigned entries = settings.GetNumberOfListOfValuesItems(At({sp::kInsertSheet, item, sp::kInsertPagesCol}));
            for (unsigned j = 0; j < entries; ++j) {
                const int entry = -static_cast<int>(j) - 1;
                // The -9 is a marker: if a getter writes nothing, the text shows it, as in
                // "4/-9/0", instead of a number that could pass for a stored one.
                int after = -9, count = -9, order = -9;
                settings.GetIntegerValue(At({sp::kInsertSheet, item, sp::kInsertPagesCol, entry, sp::kInsertAfterPageNumber}), after);
                settings.GetIntegerValue(At({sp::kInsertSheet, item, sp::kInsertPagesCol, entry, sp::kInsertCount}), count);
                settings.GetIntegerValue(At({sp::kInsertSheet, item, sp::kInsertPagesCol, entry, sp::kInsertAfterIndex}), order);
                if (j) text += ",";
                text += std::to_string(after) + "/" + std::to_string(count) + "/" + std::to_string(order);
            }
            out.push_back(text);
        }
        return out;
    }
    // The summary lines' pages texts in order ("F" front, "B" back cover).
    static std::vector<std::string> Lines(const SpecialPagesSummaryItemList& list) {
        std::vector<std::string> out;
        for (const SharedPtr<SpecialPageSummaryItem>& item : list.GetItemList()) {
            switch (item->GetSamePageOrderEnum()) {
                case SpecialPageSummaryItem::ORDER_FRONT_COVER: out.push_back("F"); break;
                case SpecialPageSummaryItem::ORDER_BACK_COVER: out.push_back("B"); break;
                case SpecialPageSummaryItem::ORDER_EXCEPTION: out.push_back("E" + ToNarrow(item->GetPagesControlString())); break;
                // Whatever is neither a cover nor an exception is cast to an insert without a
                // check, so a new order kind needs its own case above. An insert after page 4 with
                // order 1 reads "I4#1".
                default: out.push_back("I" + std::to_string(static_cast<const InsertSummaryItem&>(*item).GetAfterPage()) + "#" +
                                       std::to_string(static_cast<const InsertSummaryItem&>(*item).GetInsertPageMappingItem()->GetOrder()));
            }
        }
        return out;
    }
    static std::string ToNarrow(const CZString& text) {
        std::string out;
        // Each wide character is cut to one char, so only ASCII text comes through unchanged.
        for (const WCHAR* c = text.c_str(); *c; ++c) out += static_cast<char>(*c);
        return out;
    }
    const FeatureRefComponents& Components() { return services.GetFeatureRefComponents(); }

    // Must stay declared before settings: members are built in declaration order, and the
    // constructor calls a method of this object to bind the reference.
    RefTestServices services;
    Settings& settings;
};

}  // namespace kqcoretest
