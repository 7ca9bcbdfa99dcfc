// The page-range parser on the texts users type, in one table: ranges in
// text order, open ends, blanks and commas, the format errors, the bounds
// (the maximum tested first) and reversed ranges; the page numbers a text
// covers; and the caller's vector left as it was by every failure.
#include <gtest/gtest.h>

#include <string>
#include <vector>
#include "uicomponent/handlers/UIPagesParser.h"
#include "utilities/ground/Exceptions.h"
#include "utilities/ground/ZelorException.h"

namespace ui_pages_parser_test {

namespace {

// "1-3 5-5", or the failure's class.
std::string Parse(const char16_t* text, bool openEnd, unsigned minimum = 1, unsigned maximum = 99999) {
    // The range 42-43 is a marker. A failure must leave it alone, and a success must replace it,
    // or the result would begin with "42-43".
    std::vector<PageRange> ranges{PageRange(42, 43)};
    try {
        UIPagesParser::getPageRanges(CZString(text), minimum, maximum, openEnd, ranges);
    } catch (const ExceptionPagesFormat&) {
        // A changed vector gives a text that no row of the table expects, so the row fails and its
        // message says why.
        return ranges.size() == 1 && ranges[0] == PageRange(42, 43) ? "format" : "format, vector changed";
    } catch (const ExceptionPageNumberTooLarge&) {
        return ranges.size() == 1 && ranges[0] == PageRange(42, 43) ? "too large" : "too large, vector changed";
    } catch (const ExceptionPageNumberTooSmall&) {
        return ranges.size() == 1 && ranges[0] == PageRange(42, 43) ? "too small" : "too small, vector changed";
    } catch (const ExceptionFromGreaterThanToRange&) {
        // An exception of another class is not caught here; it reaches gtest, which reports the
        // test as failed.
        return ranges.size() == 1 && ranges[0] == PageRange(42, 43) ? "reversed" : "reversed, vector changed";
    }
    std::string out;
    // A single page is a range with equal ends, so "1-3,5" comes out as "1-3 5-5".
    for (const PageRange& range : ranges) {
        if (!out.empty()) out += " ";
        out += std::to_string(range.GetFrom()) + "-" + std::to_string(range.GetTo());
    }
    return out;
}

}  // namespace

TEST(UIPagesParserTest, TheTextsUsersTypeGiveTheirRangesOrTheirError) {
    const struct {
        const char16_t* text;
        int openEnd;  // 1 allowed, 0 not, -1 either way
        unsigned minimum;
        const char* result;
    } rows[] = {
        {u"1-3,5", -1, 1, "1-3 5-5"},
        {u"5,1-3,2", -1, 1, "5-5 1-3 2-2"},  // text order kept
        {u"-4", -1, 1, "1-4"},
        {u"-4", -1, 2, "too small"},
        {u"7-", 1, 1, "7-99999"},
        {u"7-", 0, 1, "format"},
        {u"7- ,", 1, 1, "7-99999"},
        {u"7- ,", 0, 1, "format"},
        {u"3 5", -1, 1, "3-3 5-5"},
        {u"3 -5", -1, 1, "3-5"},
        {u"3- 5", -1, 1, "3-5"},
        {u"3-5 6", -1, 1, "3-5 6-6"},
        {u" 1 , 2 ,, 4-6 ", -1, 1, "1-1 2-2 4-6"},
        {u"3-5-6", -1, 1, "format"},
        {u"3-5 -6", -1, 1, "format"},
        {u"1--2", -1, 1, "format"},
        {u"-", -1, 1, "format"},
        {u"-,", -1, 1, "format"},
        {u"--4", -1, 1, "format"},
        {u"", -1, 1, "format"},
        {u"   ", -1, 1, "format"},
        {u",,,", -1, 1, "format"},
        {u"1;2", -1, 1, "format"},
        {u"1\t2", -1, 1, "format"},
        {u"a", -1, 1, "format"},
        {u"1.5", -1, 1, "format"},
        {u"5-3", -1, 1, "reversed"},
        {u"0", -1, 1, "too small"},
        {u"100000", -1, 1, "too large"},
        {u"99999999999", -1, 1, "too large"},
        {u"0-100000", -1, 1, "too large"},  // the maximum test comes first
        {u"007", -1, 1, "7-7"},
        {u"1-99999", -1, 1, "1-99999"},
    };
    for (const auto& row : rows) {
        std::string text;
        // A tab is spelled out to keep the trace readable. The other characters in the table are
        // ASCII, so the cast to char loses nothing.
        for (const char16_t* c = row.text; *c != 0; ++c) text += *c == u'\t' ? std::string("\\t") : std::string(1, static_cast<char>(*c));
        // Rows marked -1 run with both settings, which shows that the open-end flag does not touch
        // them; the others run once, with the setting they name.
        for (int openEnd : {0, 1}) {
            if (row.openEnd != -1 && row.openEnd != openEnd) continue;
            SCOPED_TRACE("\"" + text + "\"" + (openEnd ? " open end allowed" : " no open end") + ", minimum " +
                         std::to_string(row.minimum));
            // The maximum stays at Parse's default, which is why "7-" gives "7-99999".
            EXPECT_EQ(Parse(row.text, openEnd != 0, row.minimum), row.result);
        }
    }
}

TEST(UIPagesParserTest, AnOpenEndTakesTheMaximumAndLargeNumbersStopAtTheLargestLong) {
    // The open end becomes the given maximum, 12, and 13 is the first page beyond it.
    EXPECT_EQ(Parse(u"3-", true, 1, 12), "3-12");
    EXPECT_EQ(Parse(u"13", true, 1, 12), "too large");
    // Beyond 2147483647 the conversion holds there, which a large maximum admits.
    EXPECT_EQ(Parse(u"99999999999", false, 1, 4000000000u), "2147483647-2147483647");
    // The open end is the smaller of the maximum and 2147483647, so a maximum of 4000000000 is not
    // reached.
    EXPECT_EQ(Parse(u"5-", true, 1, 4000000000u), "5-2147483647");
    // Page 0 is refused only by the minimum; with a minimum of 0 it is an ordinary page.
    EXPECT_EQ(Parse(u"0", false, 0, 10), "0-0");
}

TEST(UIPagesParserTest, PageNumbersListEveryPageOfEachRangeInTextOrder) {
    // The 9 must be gone after the first call, and that call's pages after the second: a success
    // replaces the contents and does not append.
    std::vector<unsigned> pages{9};
    // The range gives 1, 2, 3 and the single page adds 2 again.
    UIPagesParser::getPageNumbers(CZString(u"1-3,2"), 1, 99999, false, pages);
    EXPECT_EQ(pages, (std::vector<unsigned>{1, 2, 3, 2}));
    UIPagesParser::getPageNumbers(CZString(u"2-4,3"), 1, 99999, false, pages);
    EXPECT_EQ(pages, (std::vector<unsigned>{2, 3, 4, 3})) << "duplicates and overlaps stay";
    // The same work through an object: the open range from 8 ends at the maximum, 10.
    UIPagesParser(CZString(u"8- "), 1, 10, true).parsePageNumbers(pages);
    EXPECT_EQ(pages, (std::vector<unsigned>{8, 9, 10}));
}

TEST(UIPagesParserTest, AFailureLeavesTheVectorAsItWas) {
    // Four of the texts begin with a valid "1,", so a parser that filled the caller's vector as it
    // went would leave page 1 behind. "7-" fails because no open end is allowed here.
    for (const char16_t* text : {u"1,x", u"1,5-3", u"1,0", u"1,200000", u"", u"7-"}) {
        std::vector<unsigned> pages{5, 6};
        EXPECT_ANY_THROW(UIPagesParser::getPageNumbers(CZString(text), 1, 99999, false, pages));
        EXPECT_EQ(pages, (std::vector<unsigned>{5, 6}));
        std::vector<PageRange> ranges{PageRange(7, 8)};
        EXPECT_ANY_THROW(UIPagesParser::getPageRanges(CZString(text), 1, 99999, false, ranges));
        // Checked with ASSERT, as the next line indexes the vector.
        ASSERT_EQ(ranges.size(), 1u);
        EXPECT_TRUE(ranges[0] == PageRange(7, 8));
    }
}

TEST(UIPagesParserTest, TheParsersOwnExceptionsNameTheirMethodAndCarryNoMessage) {
    // Unreadable and empty texts fail while parsing, numbers out of bounds when they are
    // processed. The method names are compared as text, so renaming one of these methods means
    // changing its rows.
    const struct {
        const char16_t* text;
        const char16_t* method;
    } rows[] = {
        {u"x", u"UIPagesParser::parsePages"},
        {u"", u"UIPagesParser::parsePages"},
        {u"0", u"UIPagesParser::processCurrentNumbers"},
        {u"100000", u"UIPagesParser::processCurrentNumbers"},
    };
    for (const auto& row : rows) {
        std::vector<PageRange> ranges;
        try {
            UIPagesParser::getPageRanges(CZString(row.text), 1, 99999, true, ranges);
            // Without this line a text that parses would pass the row unnoticed.
            ADD_FAILURE() << "no exception";
        } catch (const ZelorException& e) {
            EXPECT_EQ(e.GetExceptionLocationFunctionName(), CZString(row.method));
            EXPECT_TRUE(e.GetExceptionMesage().IsEmpty());
        }
    }
}

}  // namespace ui_pages_parser_test
