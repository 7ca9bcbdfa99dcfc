/*
 * Tests a single page range and the list that keeps such ranges sorted and merged. The tables of
 * cases build a list from starting ranges, add or remove others and compare the result as text.
 * Both ends of a range are inclusive, which decides when ranges overlap, touch or leave a gap.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "datamodel/specialpages/ExceptionItemPageRangeList.h"
#include "utilities/ground/Exceptions.h"

namespace page_range_test {

namespace {

// Both ends are printed even for a single page, as in 5-5, unlike GetRange, which gives just the
// one number.
std::string Text(const ExceptionItemPageRangeList& list) {
    std::string out;
    for (const PageRange& range : list.GetRanges()) {
        if (!out.empty()) out += ' ';
        out += std::to_string(range.GetFrom()) + "-" + std::to_string(range.GetTo());
    }
    return out;
}

// Each pair must have its first number no greater than its second, because PageRange throws
// otherwise.
std::vector<PageRange> R(std::initializer_list<std::pair<unsigned, unsigned>> ranges) {
    std::vector<PageRange> out;
    for (const auto& r : ranges) out.push_back(PageRange(r.first, r.second));
    return out;
}

}  // namespace

TEST(PageRangeTest, TextBoundsAndOrder) {
    EXPECT_EQ(CZString(u"7"), PageRange(7, 7).GetRange());
    EXPECT_EQ(CZString(u"3-9"), PageRange(3, 9).GetRange());
    EXPECT_THROW(PageRange(9, 3), ExceptionFromGreaterThanToRange);
    PageRange range(2, 4);
    EXPECT_THROW(range.SetFrom(5), ExceptionFromGreaterThanToRange);
    EXPECT_TRUE(range == PageRange(2, 4)) << "a refused change keeps the range";
    EXPECT_TRUE(PageRange(2, 4) < PageRange(2, 5));
    // The start decides first and the end only breaks ties, so 1-9 sorts before 2-3 although it
    // ends later.
    EXPECT_TRUE(PageRange(1, 9) < PageRange(2, 3));
    EXPECT_TRUE(PageRange(1, 3).Overlaps(PageRange(3, 5)));
    EXPECT_FALSE(PageRange(1, 3).Overlaps(PageRange(4, 5)));
    // Combining spans the gap: pages 4 and 5 belong to neither range but are part of the result.
    EXPECT_TRUE(PageRange(1, 3).Combine(PageRange(6, 8)) == PageRange(1, 8));
}

TEST(PageRangeTest, AddingMergesTouchingRangesAndKeepsCoveredOnesAlone) {
    // Ranges merge when no page lies between them. Page 4 closes 1-3 and 5-7 to 1-7, while 1-2 and
    // 4-5 stay apart because page 3 is missing. Page 0 is accepted like any other.
    struct Case {
        std::vector<PageRange> start;
        std::vector<PageRange> added;
        const char* expected;
    } cases[] = {
        {R({{1, 3}, {5, 7}}), R({{4, 4}}), "1-7"},
        {R({{2, 6}}), R({{3, 4}}), "2-6"},
        {R({{1, 2}}), R({{4, 5}}), "1-2 4-5"},
        {R({{1, 3}, {7, 9}}), R({{5, 5}}), "1-3 5-5 7-9"},
        {R({{1, 3}, {7, 9}}), R({{5, 5}, {4, 6}}), "1-9"},
        {R({{5, 9}}), R({{1, 20}}), "1-20"},
        {R({{0, 0}}), R({{1, 1}}), "0-1"},
        {R({{3, 4}}), R({{0, 1}}), "0-1 3-4"},
    };
    for (const Case& c : cases) {
        ExceptionItemPageRangeList list(c.start);
        list.AddPageRanges(c.added);
        // The list has already been changed here, so the failure message rebuilds it from the
        // starting ranges.
        EXPECT_EQ(c.expected, Text(list)) << Text(ExceptionItemPageRangeList(c.start));
    }
}

TEST(PageRangeTest, RemovingSplitsTrimsAndReportsWhetherPagesWent) {
    // A removed range may reach across a gap: taking 2-7 from 1-3 and 6-9 leaves 1 and 8-9. The
    // result is true as soon as some page was really removed, and false for an empty list.
    struct Case {
        std::vector<PageRange> start;
        std::vector<PageRange> removed;
        const char* expected;
        bool result;
    } cases[] = {
        {R({{1, 10}}), R({{4, 6}}), "1-3 7-10", true},
        {R({{1, 10}}), R({{1, 10}}), "", true},
        {R({{1, 3}}), R({{5, 6}}), "1-3", false},
        {{}, R({{1, 2}}), "", false},
        {R({{1, 3}, {6, 9}}), R({{2, 7}}), "1-1 8-9", true},
        {R({{4, 8}}), R({{1, 5}}), "6-8", true},
    };
    for (const Case& c : cases) {
        ExceptionItemPageRangeList list(c.start);
        EXPECT_EQ(c.result, list.RemovePages(c.removed));
        EXPECT_EQ(c.expected, Text(list));
    }
}

TEST(PageRangeTest, IteratorAndDumpWalkTheRangesInOrder) {
    // The ranges are passed out of order on purpose; the list sorts them when it is constructed.
    ExceptionItemPageRangeList list(R({{9, 9}, {1, 3}}));
    list.ResetIterator();
    ASSERT_TRUE(list.HasMorePageRanges());
    EXPECT_TRUE(list.GetNextPageRange() == PageRange(1, 3));
    EXPECT_TRUE(list.GetNextPageRange() == PageRange(9, 9));
    EXPECT_FALSE(list.HasMorePageRanges());
    // A separator follows every range, the last one included, so the trailing comma and the two
    // spaces are part of the expected text.
    EXPECT_EQ(CZString(u"{ [1-3], [9],  }"), list.GetDumpDisplayString(false));
    // Signed ranges can hold negative pages; such a start is refused with the same exception type
    // as a reversed range.
    EXPECT_THROW(list.AddPageRanges(std::vector<RangeOfInteger>{RangeOfInteger(-1, 2)}), ExceptionFromGreaterThanToRange);
}

}  // namespace page_range_test
