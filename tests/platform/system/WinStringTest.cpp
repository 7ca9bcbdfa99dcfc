// UTF-16 primitives with the C run time's "C" locale rules and Windows' 32-bit long.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/system/WinString.h"

namespace win_string_test {

namespace {

// Checks the 16-bit string functions: length, comparison, copying, searching, case mapping,
// character classes and number parsing. Expected values follow Windows, where long has 32 bits,
// even if the long of the platform is wider. Comparisons promise a sign and not a size, so Sign
// reduces a result to -1, 0 or 1 before it is compared with a table. The parsing tests also check
// where reading stopped and, on overflow, errno.
int Sign(int value) { return (value > 0) - (value < 0); }

TEST(WinStringTest, LengthAndOrdinalComparison) {
    EXPECT_EQ(0u, wcslen(u""));
    // Lengths count UTF-16 units: the emoji is a surrogate pair, so it adds two to the one for
    // 'a'.
    EXPECT_EQ(3u, wcslen(u"a\U0001F600"));
    // The limit ends the count even though no terminator has been reached.
    EXPECT_EQ(2u, wcsnlen(u"abc", 2));
    EXPECT_EQ(3u, wcsnlen(u"abc", 10));
    EXPECT_EQ(0, wcscmp(u"abc", u"abc"));
    EXPECT_LT(wcscmp(u"ab", u"abc"), 0);
    // Code units compare unsigned: U+FFFF sorts after 'a'.
    EXPECT_GT(wcscmp(u"\uFFFF", u"a"), 0);
    EXPECT_EQ(0, wcsncmp(u"abcX", u"abcY", 3));
    EXPECT_LT(wcsncmp(u"abcX", u"abcY", 4), 0);
}

TEST(WinStringTest, CaseInsensitiveComparisonFoldsAsciiToLowerCase) {
    struct Case {
        const char16_t* a;
        const char16_t* b;
        int sign;
    };
    const Case cases[] = {
        {u"Hello", u"hELLO", 0},
        {u"abc", u"ABD", -1},
        {u"ABC", u"ab", 1},
        // Folding to lower case puts '_' (0x5F) before letters, as Windows does.
        {u"_", u"A", -1},
        {u"[", u"a", -1},
        // Non-ASCII letters are not folded.
        {u"\u00E9", u"\u00C9", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::u16string(c.a) + u" / " + c.b));
        EXPECT_EQ(c.sign, Sign(_wcsicmp(c.a, c.b)));
        // Swapping the arguments must turn the sign round, or sorting with this comparison would
        // be inconsistent.
        EXPECT_EQ(-c.sign, Sign(_wcsicmp(c.b, c.a)));
    }
    // The first seven units are equal once folded; the eighth sets '1' against '2'.
    EXPECT_EQ(0, _wcsnicmp(u"PRINTER1", u"printer2", 7));
    EXPECT_NE(0, _wcsnicmp(u"PRINTER1", u"printer2", 8));
}

TEST(WinStringTest, CopyAndConcatenate) {
    WCHAR buffer[8];
    EXPECT_EQ(buffer, wcscpy(buffer, u"ab"));
    EXPECT_EQ(buffer, wcscat(buffer, u"cd"));
    EXPECT_EQ(std::u16string(u"abcd"), buffer);
    // wcsncpy pads with zeros up to n and does not terminate a cut copy.
    WCHAR padded[6] = {u'#', u'#', u'#', u'#', u'#', u'#'};
    wcsncpy(padded, u"xy", 5);
    // The length is given on both sides because the text holds zeros, at which a plain conversion
    // would stop. The '#' at the end shows that nothing past the fifth unit was written.
    EXPECT_EQ(std::u16string(u"xy\0\0\0#", 6), std::u16string(padded, 6));
    wcsncpy(padded, u"123456", 3);
    // Only three units are overwritten; the two zeros come from the copy before.
    EXPECT_EQ(std::u16string(u"123\0\0#", 6), std::u16string(padded, 6));

    WCHAR* copy = _wcsdup(u"dup");
    ASSERT_NE(nullptr, copy);
    EXPECT_EQ(std::u16string(u"dup"), copy);
    // The copy belongs to the caller and is released with free.
    std::free(copy);
    EXPECT_EQ(nullptr, _wcsdup(nullptr));
}

TEST(WinStringTest, Search) {
    const WCHAR* text = u"a\\b\\c";
    EXPECT_EQ(text + 1, wcschr(text, u'\\'));
    EXPECT_EQ(text + 3, wcsrchr(text, u'\\'));
    // The terminator counts as part of the string, so searching for it gives the end, here index
    // 5.
    EXPECT_EQ(text + 5, wcschr(text, u'\0'));
    EXPECT_EQ(nullptr, wcschr(text, u'z'));
    EXPECT_EQ(nullptr, wcsrchr(text, u'z'));
    EXPECT_EQ(text + 2, wcsstr(text, u"b\\c"));
    // An empty search text is found at the start.
    EXPECT_EQ(text, wcsstr(text, u""));
    EXPECT_EQ(nullptr, wcsstr(text, u"cd"));
    // Counts the leading units that are in the set: two blanks and a tab, up to 'x'.
    EXPECT_EQ(3u, wcsspn(u"  \tx ", u" \t"));
    EXPECT_EQ(2u, wcscspn(u"ab;cd", u";,"));
    // With no unit of the set present, the whole length is returned.
    EXPECT_EQ(5u, wcscspn(u"abcde", u";,"));
    const WCHAR* list = u"ab,cd";
    EXPECT_EQ(list + 2, wcspbrk(list, u";,"));
    EXPECT_EQ(nullptr, wcspbrk(list, u"xyz"));

    WCHAR mutableText[] = u"x=y";
    // A writable string gives a writable result, so the match can be changed in place.
    WCHAR* found = wcschr(mutableText, u'=');
    ASSERT_NE(nullptr, found);
    *found = u':';
    EXPECT_EQ(std::u16string(u"x:y"), mutableText);
}

TEST(WinStringTest, CaseMappingAndReversalAreAsciiOnly) {
    WCHAR text[] = u"abcXYZ-\u00E9\u00C9-1z";
    EXPECT_EQ(std::u16string(u"ABCXYZ-\u00E9\u00C9-1Z"), _wcsupr(text));
    // Both functions change the buffer itself, so this one starts from the upper-case text left by
    // the line above. The accented letters pass through both unchanged.
    EXPECT_EQ(std::u16string(u"abcxyz-\u00E9\u00C9-1z"), _wcslwr(text));
    EXPECT_EQ(u'Q', towupper(u'q'));
    EXPECT_EQ(u'q', towlower(u'Q'));
    EXPECT_EQ(u'\u00E9', towupper(u'\u00E9'));
    EXPECT_EQ(u'[', towlower(u'['));
    // Odd, even and empty lengths differ in where the swapping from both ends meets: on a middle
    // unit, between two units, or at once.
    WCHAR odd[] = u"abc";
    EXPECT_EQ(std::u16string(u"cba"), _wcsrev(odd));
    WCHAR even[] = u"abcd";
    EXPECT_EQ(std::u16string(u"dcba"), _wcsrev(even));
    WCHAR empty[] = u"";
    EXPECT_EQ(std::u16string(), _wcsrev(empty));
}

TEST(WinStringTest, CharacterClasses) {
    // Unicode blanks count as well as the ASCII ones, among them the no-break space and the
    // ideographic space. The zero-width space below does not.
    for (WCHAR c : {u' ', u'\t', u'\n', u'\v', u'\f', u'\r', u'\u00A0', u'\u2003', u'\u3000'}) {
        EXPECT_TRUE(iswspace(c)) << static_cast<int>(c);
    }
    for (WCHAR c : {u'a', u'\0', u'\u200B', u'_'}) EXPECT_FALSE(iswspace(c)) << static_cast<int>(c);
    EXPECT_TRUE(iswdigit(u'7'));
    EXPECT_FALSE(iswdigit(u'a'));
    EXPECT_TRUE(iswxdigit(u'F'));
    EXPECT_TRUE(iswxdigit(u'a'));
    EXPECT_FALSE(iswxdigit(u'g'));
    EXPECT_TRUE(iswalpha(u'Z'));
    // Letters outside ASCII are classed as letters although the case mapping leaves them alone;
    // U+00D7 is the multiplication sign and is not one.
    EXPECT_TRUE(iswalpha(u'\u00E9'));
    EXPECT_FALSE(iswalpha(u'\u00D7'));
    EXPECT_FALSE(iswalpha(u'1'));
    EXPECT_TRUE(iswalnum(u'1'));
    EXPECT_FALSE(iswalnum(u'-'));
}

TEST(WinStringTest, SignedParsingClampsTo32Bits) {
    struct Case {
        const char16_t* text;
        int base;
        long value;
        size_t consumed;
        bool range;
    };
    // A consumed count of 0 means that no number was found, and the end then points at the very
    // start, even past blanks or a sign as in "  -". With base 0 the prefix decides: "017" is
    // octal 15, while "09" stops after its 0. On overflow the value is clamped but the digits are
    // still consumed.
    const Case cases[] = {
        {u" 42x", 10, 42, 3, false},
        {u"-42", 10, -42, 3, false},
        {u"+7", 10, 7, 2, false},
        {u"\u3000" u"5", 10, 5, 2, false},
        {u"0x1F", 16, 31, 4, false},
        {u"0X1f", 0, 31, 4, false},
        {u"1F", 16, 31, 2, false},
        {u"017", 0, 15, 3, false},
        {u"09", 0, 0, 1, false},
        {u"0x", 16, 0, 1, false},  // "0" is the number, "x" is left
        {u"zz", 36, 1295, 2, false},
        {u"", 10, 0, 0, false},
        {u"  -", 10, 0, 0, false},
        {u"2147483647", 10, INT32_MAX, 10, false},
        {u"2147483648", 10, INT32_MAX, 10, true},
        {u"-2147483648", 10, INT32_MIN, 11, false},
        {u"-2147483649", 10, INT32_MIN, 11, true},
        {u"99999999999999999999", 10, INT32_MAX, 20, true},
        {u"5", 1, 0, 0, false},  // invalid base
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::u16string(c.text)));
        // A successful parse need not clear errno, so an overflow in an earlier entry could pass
        // for one here.
        errno = 0;
        WCHAR* end = nullptr;
        EXPECT_EQ(c.value, wcstol(c.text, &end, c.base));
        EXPECT_EQ(c.consumed, static_cast<size_t>(end - c.text));
        if (c.range) {
            EXPECT_EQ(ERANGE, errno);
        }
        // _wtoi has no base argument, so only the decimal entries apply. It has to clamp in the
        // same way.
        if (c.base == 10) {
            EXPECT_EQ(static_cast<int>(c.value), _wtoi(c.text));
        }
    }
}

TEST(WinStringTest, UnsignedAnd64BitParsing) {
    WCHAR* end = nullptr;
    EXPECT_EQ(0xFFFFFFFFul, wcstoul(u"4294967295", nullptr, 10));
    errno = 0;
    // One more than the largest 32-bit value: clamped and reported, not wrapped to 0.
    EXPECT_EQ(0xFFFFFFFFul, wcstoul(u"4294967296", &end, 10));
    EXPECT_EQ(ERANGE, errno);
    // The minus sign negates in the 32-bit unsigned type.
    EXPECT_EQ(0xFFFFFFFFul, wcstoul(u"-1", nullptr, 10));
    EXPECT_EQ(0xDEADBEEFul, wcstoul(u"0xDEADBEEF", nullptr, 0));

    EXPECT_EQ(INT64_MAX, _wcstoi64(u"9223372036854775807", nullptr, 10));
    EXPECT_EQ(INT64_MIN, _wcstoi64(u"-9223372036854775808", nullptr, 10));
    errno = 0;
    EXPECT_EQ(INT64_MAX, _wcstoi64(u"9223372036854775808", nullptr, 10));
    EXPECT_EQ(ERANGE, errno);
    EXPECT_EQ(UINT64_MAX, _wcstoui64(u"0xFFFFFFFFFFFFFFFF", &end, 16));
    // The end points at the terminator, so all sixteen digits were taken along with the prefix.
    EXPECT_EQ(u'\0', *end);
    errno = 0;
    EXPECT_EQ(UINT64_MAX, _wcstoui64(u"18446744073709551616", nullptr, 10));
    EXPECT_EQ(ERANGE, errno);
    // A minus sign is no range error: 1 is negated within 64 bits and gives the largest value.
    EXPECT_EQ(UINT64_MAX, _wcstoui64(u"-1", nullptr, 10));
    EXPECT_EQ(2147483647L, _wtol(u"  2147483647"));
}

TEST(WinStringTest, FloatingPointParsing) {
    struct Case {
        const char16_t* text;
        double value;
        size_t consumed;
    };
    // The decimal sign is a point in any case, so "1,5" ends after the 1. Leading blanks count as
    // consumed, which makes "  -0.25" seven units, and a text without a number gives 0 with
    // nothing consumed.
    const Case cases[] = {
        {u"1.5e3x", 1500.0, 5},
        {u"  -0.25", -0.25, 7},
        {u"1,5", 1.0, 1},
        {u".5", 0.5, 2},
        {u"abc", 0.0, 0},
        {u"", 0.0, 0},
        {u"2.5\u00E9", 2.5, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::u16string(c.text)));
        WCHAR* end = nullptr;
        EXPECT_DOUBLE_EQ(c.value, wcstod(c.text, &end));
        EXPECT_EQ(c.consumed, static_cast<size_t>(end - c.text));
        // _wtof does not report where it stopped, so just its value can be compared.
        EXPECT_DOUBLE_EQ(c.value, _wtof(c.text));
    }
}

}  // namespace

}  // namespace win_string_test
