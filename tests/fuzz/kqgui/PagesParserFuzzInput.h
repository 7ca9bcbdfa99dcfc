#pragma once
// One fuzz input through the page-range parser of the exceptions and inserts
// dialogs: the text a user types, with bounds of its own.
//
// Input: a flags byte (1 open ends allowed, 2 the page numbers too, 4 the
// text as UTF-16LE pairs, else one character a byte), then the minimum and
// the maximum as four bytes each, little-endian (missing bytes read as 0),
// then the text (ending at its first 0, as the parser reads it). For the
// page numbers the maximum is brought below 2048, and the minimum with it,
// so that no text lists more than its length times 2048 pages.
//
// Every call must return. A success gives ranges within the bounds, each
// from not above to, whose explicit numbers come in the text's order, and
// the page numbers are exactly the pages of those ranges, range by range;
// a failure is one of the parser's four exceptions and leaves the caller's
// vector as it was.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>
#include "datamodel/specialpages/PageRange.h"
#include "uicomponent/handlers/UIPagesParser.h"
#include "utilities/ground/Exceptions.h"

namespace pagesparserfuzz {

constexpr unsigned kSmallMaximum = 2048;
constexpr unsigned kLargestLong = 2147483647u;

inline void Check(bool condition) {
    if (!condition) std::abort();
}

inline unsigned TakeWord(const uint8_t* data, size_t size, size_t at) {
    unsigned word = 0;
    for (size_t i = 0; i < 4; ++i) {
        if (at + i < size) word |= static_cast<unsigned>(data[at + i]) << (8 * i);
    }
    return word;
}

// The text's runs of digits as the parser converts them, in order.
inline std::vector<unsigned> DigitRuns(const CZString& text) {
    std::vector<unsigned> runs;
    bool inRun = false;
    for (const WCHAR* c = text.c_str(); *c != 0; ++c) {
        if (*c >= u'0' && *c <= u'9') {
            const unsigned digit = static_cast<unsigned>(*c - u'0');
            if (!inRun) runs.push_back(0);
            unsigned& value = runs.back();
            value = value > (kLargestLong - digit) / 10 ? kLargestLong : value * 10 + digit;
            inRun = true;
        } else {
            inRun = false;
        }
    }
    return runs;
}

// The next run from at on holding value; false when none does.
inline bool Seek(const std::vector<unsigned>& runs, size_t& at, unsigned value) {
    for (size_t i = at; i < runs.size(); ++i) {
        if (runs[i] == value) {
            at = i + 1;
            return true;
        }
    }
    return false;
}

// Which of the four exceptions the parse threw (0: none); any other
// exception goes on and ends the run.
template <class Parse>
int Outcome(Parse parse) {
    try {
        parse();
        return 0;
    } catch (const ExceptionPagesFormat&) {
        return 1;
    } catch (const ExceptionPageNumberTooLarge&) {
        return 2;
    } catch (const ExceptionPageNumberTooSmall&) {
        return 3;
    } catch (const ExceptionFromGreaterThanToRange&) {
        return 4;
    }
}

inline void CheckRanges(const std::vector<PageRange>& ranges, const CZString& text, unsigned minimum,
                        unsigned maximum, bool openEnd) {
    Check(!ranges.empty());
    const std::vector<unsigned> runs = DigitRuns(text);
    const unsigned openTo = maximum > kLargestLong ? kLargestLong : maximum;
    size_t at = 0;
    for (const PageRange& range : ranges) {
        Check(range.GetFrom() <= range.GetTo());
        Check(range.GetFrom() >= minimum && range.GetTo() <= maximum);
        // A leading dash starts its range at 1, an open end ends it at the
        // maximum, without a digit: those bounds are not looked for.
        if (range.GetFrom() != 1) Check(Seek(runs, at, range.GetFrom()));
        if (range.GetTo() != range.GetFrom() && !(openEnd && range.GetTo() == openTo)) {
            Check(Seek(runs, at, range.GetTo()));
        }
    }
}

inline void Run(const uint8_t* data, size_t size) {
    const uint8_t flags = size > 0 ? data[0] : 0;
    const bool openEnd = (flags & 1) != 0, numbers = (flags & 2) != 0, wide = (flags & 4) != 0;
    unsigned minimum = TakeWord(data, size, 1), maximum = TakeWord(data, size, 5);
    if (numbers) {
        maximum %= kSmallMaximum;
        minimum %= kSmallMaximum;
    }
    CZString text;
    for (size_t at = 9; at < size; at += wide ? 2 : 1) {
        WCHAR c = data[at];
        if (wide) c = static_cast<WCHAR>(c | (at + 1 < size ? data[at + 1] << 8 : 0));
        if (c == 0) break;
        text += c;
    }

    const std::vector<PageRange> sentinel{PageRange(7, 9)};
    std::vector<PageRange> ranges = sentinel;
    const int rangesOutcome =
        Outcome([&] { UIPagesParser::getPageRanges(text, minimum, maximum, openEnd, ranges); });
    if (rangesOutcome == 0) {
        CheckRanges(ranges, text, minimum, maximum, openEnd);
    } else {
        Check(ranges == sentinel);
    }
    if (!numbers) return;

    const std::vector<unsigned> before{3, 1, 4};
    std::vector<unsigned> pages = before;
    const int pagesOutcome = Outcome([&] { UIPagesParser::getPageNumbers(text, minimum, maximum, openEnd, pages); });
    Check(pagesOutcome == rangesOutcome);
    if (pagesOutcome != 0) {
        Check(pages == before);
        return;
    }
    size_t expected = 0;
    for (const PageRange& range : ranges) expected += static_cast<size_t>(range.GetTo() - range.GetFrom()) + 1;
    Check(pages.size() == expected);
    size_t at = 0;
    for (const PageRange& range : ranges) {
        for (unsigned page = range.GetFrom(); page <= range.GetTo(); ++page) Check(pages[at++] == page);
    }
}

}  // namespace pagesparserfuzz
