/*
 * Walks the text once, collecting digits as text in two pending strings, first and second, while a
 * state records what may follow. A comma, a blank or the next number commits the pending pair to a
 * local list, where the digits are converted and checked against the bounds. The page-number form
 * runs the same parse and then expands the ranges. Because the caller's vector is touched only
 * after the parse has succeeded, errors can be thrown from any depth.
 */
#include "uicomponent/handlers/UIPagesParser.h"

#include "utilities/ground/ThrowSupport.h"

namespace {

// AfterFirst and AfterRange both follow a blank but differ in what a dash means: "3 -5" is still
// one range, while "1-3 -5" is an error. LeadingDash is apart from AfterDash because a range
// without a start must have an end.
enum class PagesParserState { Start, InFirst, AfterFirst, AfterDash, LeadingDash, InSecond, AfterRange };
enum class PagesParserClass { Digit, Dash, Comma, Blank, End, Other };

PagesParserClass PagesParserClassOf(WCHAR c) {
    if (c >= u'0' && c <= u'9') return PagesParserClass::Digit;
    switch (c) {
        case u'-': return PagesParserClass::Dash;
        case u',': return PagesParserClass::Comma;
        case u' ': return PagesParserClass::Blank;  // the space only: a tab is not a blank
        case 0: return PagesParserClass::End;
        default: return PagesParserClass::Other;
    }
}

// The C library's decimal conversion to a signed 32-bit long: digits only
// here, leading zeros allowed, a value beyond 2147483647 held there.
unsigned PagesParserNumber(const CZString& digits) {
    constexpr unsigned kLargest = 2147483647u;
    unsigned value = 0;
    for (const WCHAR* c = digits.c_str(); *c != 0; ++c) {
        const unsigned digit = static_cast<unsigned>(*c - u'0');
        // Tests before multiplying, so the arithmetic cannot wrap. With 214748364 so far, a 7
        // passes and gives 2147483647, while for an 8 the limit is 214748363 and the largest value
        // is returned.
        if (value > (kLargest - digit) / 10) return kLargest;
        value = value * 10 + digit;
    }
    return value;
}

}  // namespace

UIPagesParser::UIPagesParser(const CZString& text, unsigned minimum, unsigned maximum, bool openEndAllowed)
    : m_text(text), m_minimum(minimum), m_maximum(maximum), m_openEndAllowed(openEndAllowed) {}

void UIPagesParser::processCurrentNumbers(CZString& first, CZString& second, std::vector<PageRange>& list) const {
    // Makes a commit harmless when nothing is pending, which parsePages relies on after a finished
    // range and at the end of the text.
    if (first.IsEmpty()) return;
    const unsigned from = PagesParserNumber(first);
    // A lone number is a range of one page: "7" becomes 7 to 7.
    const unsigned to = second.IsEmpty() ? from : PagesParserNumber(second);
    // Both numbers against the maximum first, then against the minimum.
    if (from > m_maximum || to > m_maximum) ZLR_THROW_EMPTY(ExceptionPageNumberTooLarge);
    if (from < m_minimum || to < m_minimum) ZLR_THROW_EMPTY(ExceptionPageNumberTooSmall);
    list.push_back(PageRange(from, to));
    // Both must be emptied, since the states append digits to them; a leftover would run into the
    // next number.
    first.Empty();
    second.Empty();
}

void UIPagesParser::parsePages(std::vector<PageRange>& ranges) const {
    using State = PagesParserState;
    using Class = PagesParserClass;
    // Collected apart from the caller's vector, which is replaced only by the move at the end.
    std::vector<PageRange> list;
    CZString first, second;
    State state = State::Start;
    bool wrong = false;
    // An open end takes the maximum as the range's last page.
    const auto openEnd = [&]() {
        if (!m_openEndAllowed) return false;
        // Written as text so that an open end passes through the same commit as a typed one. With
        // a maximum of 20, "5-" becomes 5 to 20, and "25-" is too large.
        second.Format(u"%lu", m_maximum);
        return true;
    };
    // Has no bound of its own: at the terminating zero every state sets either finish or wrong, so
    // the walk never goes past it. A new state has to keep to this.
    for (const WCHAR* at = m_text.c_str();; ++at) {
        const WCHAR c = *at;
        const Class kind = PagesParserClassOf(c);
        if (kind == Class::Other) {
            wrong = true;
            break;
        }
        bool finish = false;
        switch (state) {
            // Blanks and commas stay in this state, so empty entries are skipped: "1,,3" gives
            // pages 1 and 3.
            case State::Start:
                if (kind == Class::Digit) {
                    first = CZString();
                    first += c;
                    state = State::InFirst;
                } else if (kind == Class::Dash) {
                    // A leading dash starts at page 1, which is checked like a typed number: with
                    // a minimum of 2, "-4" is too small.
                    first = CZString(u"1");
                    state = State::LeadingDash;
                } else if (kind == Class::End) {
                    finish = true;
                }
                break;
            case State::InFirst:
                if (kind == Class::Digit) {
                    first += c;
                } else if (kind == Class::Dash) {
                    state = State::AfterDash;
                } else if (kind == Class::Comma) {
                    processCurrentNumbers(first, second, list);
                    state = State::Start;
                } else if (kind == Class::Blank) {
                    state = State::AfterFirst;
                } else {
                    finish = true;
                }
                break;
            case State::AfterFirst:
                if (kind == Class::Digit) {
                    // A blank alone separates numbers: in "3 5" the 3 is committed here, and the 5
                    // starts a new one.
                    processCurrentNumbers(first, second, list);
                    first += c;
                    state = State::InFirst;
                } else if (kind == Class::Dash) {
                    state = State::AfterDash;
                } else if (kind == Class::Comma) {
                    processCurrentNumbers(first, second, list);
                    state = State::Start;
                } else if (kind == Class::End) {
                    finish = true;
                }
                break;
            case State::AfterDash:
                if (kind == Class::Digit) {
                    second += c;
                    state = State::InSecond;
                } else if (kind == Class::Dash) {
                    wrong = true;
                } else if (kind == Class::Comma) {
                    if (!openEnd()) {
                        // The break leaves only the switch; the test after it ends the loop.
                        wrong = true;
                        break;
                    }
                    processCurrentNumbers(first, second, list);
                    state = State::Start;
                } else if (kind == Class::End) {
                    if (!openEnd()) {
                        wrong = true;
                        break;
                    }
                    finish = true;
                }
                break;
            case State::LeadingDash:
                if (kind == Class::Digit) {
                    second += c;
                    state = State::InSecond;
                } else if (kind != Class::Blank) {
                    // A dash with neither start nor end is refused even where open ends are
                    // allowed.
                    wrong = true;
                }
                break;
            case State::InSecond:
                if (kind == Class::Digit) {
                    second += c;
                } else if (kind == Class::Dash) {
                    wrong = true;
                } else if (kind == Class::Comma) {
                    processCurrentNumbers(first, second, list);
                    state = State::Start;
                } else if (kind == Class::Blank) {
                    // The range is complete at the blank, so it is committed now; the commits in
                    // AfterRange then find nothing pending.
                    processCurrentNumbers(first, second, list);
                    state = State::AfterRange;
                } else {
                    finish = true;
                }
                break;
            case State::AfterRange:
                if (kind == Class::Digit) {
                    processCurrentNumbers(first, second, list);
                    first += c;
                    state = State::InFirst;
                } else if (kind == Class::Dash) {
                    wrong = true;
                } else if (kind == Class::Comma) {
                    processCurrentNumbers(first, second, list);
                    state = State::Start;
                } else if (kind == Class::End) {
                    finish = true;
                }
                break;
        }
        if (wrong || finish) break;
    }
    // Bounds are checked at each commit, so the first problem in the text decides the exception:
    // with a maximum of 10, "99,x" is too large, but "99x" is a format error.
    if (wrong) ZLR_THROW_EMPTY(ExceptionPagesFormat);
    // Commits the last entry, which has no comma after it.
    processCurrentNumbers(first, second, list);
    // Reached with an empty list by text made only of blanks and commas, or by no text.
    if (list.empty()) ZLR_THROW_EMPTY(ExceptionPagesFormat);
    ranges = std::move(list);
}

void UIPagesParser::parsePageNumbers(std::vector<unsigned>& pages) const {
    std::vector<PageRange> ranges;
    parsePages(ranges);
    // Cleared only after the parse, so a throw leaves the old pages in place.
    pages.clear();
    for (const PageRange& range : ranges) {
        // Up to and including to, which may be the largest unsigned value.
        for (unsigned page = range.GetFrom();; ++page) {
            pages.push_back(page);
            if (page == range.GetTo()) break;
        }
    }
}

void UIPagesParser::getPageRanges(const CZString& text, unsigned minimum, unsigned maximum, bool openEndAllowed,
                                  std::vector<PageRange>& ranges) {
    UIPagesParser(text, minimum, maximum, openEndAllowed).parsePages(ranges);
}

void UIPagesParser::getPageNumbers(const CZString& text, unsigned minimum, unsigned maximum, bool openEndAllowed,
                                   std::vector<unsigned>& pages) {
    UIPagesParser(text, minimum, maximum, openEndAllowed).parsePageNumbers(pages);
}
