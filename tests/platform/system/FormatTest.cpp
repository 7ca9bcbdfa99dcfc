// The Windows-convention printf engine behind the wide and narrow calls.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/system/WinError.h"
#include "platform/system/WinString.h"

namespace format_test {

namespace {

// Measures with _vscwprintf on a copy of the arguments, then prints into a
// buffer of exactly that size plus the terminator: the way callers size their
// buffers. Both results must agree.
std::u16string MeasureThenPrint(const WCHAR* format, ...) {
    va_list args;
    va_start(args, format);
    va_list measureArgs;
    va_copy(measureArgs, args);
    int measured = _vscwprintf(format, measureArgs);
    va_end(measureArgs);
    if (measured < 0) {
        va_end(args);
        return u"<malformed>";
    }
    std::u16string text(static_cast<size_t>(measured) + 1, u'#');
    int written = _vsnwprintf(&text[0], text.size(), format, args);
    va_end(args);
    EXPECT_EQ(measured, written);
    EXPECT_EQ(u'\0', text[static_cast<size_t>(measured)]);
    text.resize(static_cast<size_t>(measured));
    return text;
}

std::string NarrowMeasureThenPrint(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list measureArgs;
    va_copy(measureArgs, args);
    int measured = _vscprintf(format, measureArgs);
    va_end(measureArgs);
    if (measured < 0) {
        va_end(args);
        return "<malformed>";
    }
    std::string text(static_cast<size_t>(measured) + 1, '#');
    int written = _vsnprintf(&text[0], text.size(), format, args);
    va_end(args);
    EXPECT_EQ(measured, written);
    text.resize(static_cast<size_t>(measured));
    return text;
}

#define EXPECT_FORMAT(expected, ...) EXPECT_EQ(std::u16string(expected), MeasureThenPrint(__VA_ARGS__))
#define EXPECT_NARROW_FORMAT(expected, ...) EXPECT_EQ(std::string(expected), NarrowMeasureThenPrint(__VA_ARGS__))

// Pins the ANSI page for a test and restores the previous one.
class AnsiPage {
public:
    explicit AnsiPage(UINT page) : m_saved(GetACP()) { EXPECT_TRUE(PlatformSetAnsiCodePage(page)); }
    ~AnsiPage() { PlatformSetAnsiCodePage(m_saved); }
    AnsiPage(const AnsiPage&) = delete;
    AnsiPage& operator=(const AnsiPage&) = delete;

private:
    UINT m_saved;
};

TEST(FormatTest, IntegersWithFlagsWidthAndPrecision) {
    EXPECT_FORMAT(u"42|   42|42   |00042|+5| 5", u"%d|%5d|%-5d|%05d|%+d|% d", 42, 42, 42, 42, 5, 5);
    EXPECT_FORMAT(u"-7|-0007|  -007|", u"%i|%05d|%6.3d|", -7, -7, -7);
    EXPECT_FORMAT(u"007||     007", u"%.3d|%.0d|%08.3d", 7, 0, 7);
    EXPECT_FORMAT(u"ff|FF|0xff|0XFF|0x00ff|17|017", u"%x|%X|%#x|%#X|%#06x|%o|%#o", 255, 255, 255, 255, 255, 15, 15);
    EXPECT_FORMAT(u"4294967295|ffffffff", u"%u|%x", -1, -1);
    EXPECT_FORMAT(u"100%", u"100%%");
}

TEST(FormatTest, LongIs32BitAndI64MarksWide) {
    // LONG and DWORD are 32-bit: reading them as a Linux long would pick up
    // the undefined upper half of the argument slot.
    EXPECT_FORMAT(u"-1|4294967295|deadbeef|DEADBEEF|10|-2147483648",
                  u"%ld|%lu|%lx|%lX|%lo|%li", static_cast<LONG>(-1), static_cast<DWORD>(0xFFFFFFFFu),
                  static_cast<DWORD>(0xDEADBEEFu), static_cast<DWORD>(0xDEADBEEFu), static_cast<DWORD>(8),
                  static_cast<LONG>(INT32_MIN));
    EXPECT_FORMAT(u"-9223372036854775808|18446744073709551615|123456789abcdef0",
                  u"%I64d|%I64u|%I64x", INT64_MIN, UINT64_MAX, static_cast<ULONGLONG>(0x123456789ABCDEF0ull));
    EXPECT_FORMAT(u"-9223372036854775807|18446744073709551615|7FFFFFFFFFFFFFFF",
                  u"%lld|%llu|%jX", -INT64_MAX, UINT64_MAX, static_cast<INT64>(INT64_MAX));
    EXPECT_FORMAT(u"-1|ffffffff", u"%I32d|%I32x", -1, -1);
    const SIZE_T big = static_cast<SIZE_T>(1) << 40;
    EXPECT_FORMAT(u"1099511627776|1099511627776|-1099511627776|1099511627776|10000000000",
                  u"%Iu|%zu|%Id|%td|%Ix", big, big, -static_cast<INT_PTR>(big),
                  static_cast<std::ptrdiff_t>(big), big);
    // A 64-bit argument between 32-bit ones keeps the following ones in place.
    EXPECT_FORMAT(u"1 1099511627776 3 4", u"%d %I64d %ld %d", 1, static_cast<INT64>(big), static_cast<LONG>(3), 4);
}

TEST(FormatTest, ShortAndCharSizesTruncate) {
    EXPECT_FORMAT(u"-32768|32768|8000|-56|255", u"%hd|%hu|%hx|%hhd|%hhu", 0x18000, 0x18000, 0x18000, 200, 0x1FF);
}

TEST(FormatTest, PointersAreSixteenUpperCaseDigits) {
    void* p = reinterpret_cast<void*>(static_cast<std::uintptr_t>(0xDEADBEEFCAFEull));
    EXPECT_FORMAT(u"0x0000DEADBEEFCAFE", u"0x%p", p);
    EXPECT_FORMAT(u"0000000000000000", u"%p", static_cast<void*>(nullptr));
    EXPECT_FORMAT(u"    0000000000001234|0000000000001234  |", u"%20p|%-18p|",
                  reinterpret_cast<void*>(0x1234), reinterpret_cast<void*>(0x1234));
    // The whole 64-bit pointer is read: the next argument is still in place.
    EXPECT_FORMAT(u"0000DEADBEEFCAFE 7", u"%p %d", p, 7);
}

TEST(FormatTest, StarTakesWidthAndPrecisionFromArguments) {
    EXPECT_FORMAT(u"   42|42   |42   |0007|7", u"%*d|%-*d|%*d|%.*d|%.*d", 5, 42, 5, 42, -5, 42, 4, 7, -1, 7);
    EXPECT_FORMAT(u"    ab|abc|xy", u"%*.*s|%.*s|%.*S", 6, 2, u"abcdef", 3, u"abcdef", 2, "xyz");
    EXPECT_FORMAT(u"  3.14", u"%*.*f", 6, 2, 3.14159);
}

TEST(FormatTest, WideFormatStringRoles) {
    AnsiPage page(CP_WINDOWS_1252);
    EXPECT_FORMAT(u"wide|narrow|narrow|wide|wide", u"%s|%S|%hs|%ls|%ws", u"wide", "narrow", "narrow", u"wide", u"wide");
    // Narrow text is decoded with the ANSI page.
    EXPECT_FORMAT(u"\u00E9\u20AC", u"%S", "\xE9\x80");
    // UTF-16 passes through untouched, surrogate pairs included.
    EXPECT_FORMAT(u"\u4E2D\U0001F600", u"%s", u"\u4E2D\U0001F600");
    EXPECT_FORMAT(u"(null)|(null)|(nu", u"%s|%S|%.3s", static_cast<const WCHAR*>(nullptr),
                  static_cast<const char*>(nullptr), static_cast<const WCHAR*>(nullptr));
    EXPECT_FORMAT(u"    ab|ab    |000ab", u"%6s|%-6S|%05s", u"ab", "ab", u"ab");
}

TEST(FormatTest, PrecisionBoundsTheReadOfAnUnterminatedString) {
    const WCHAR wide[3] = {u'a', u'b', u'c'};
    const char narrow[2] = {'x', 'y'};
    EXPECT_FORMAT(u"abc|xy", u"%.3s|%.2S", wide, narrow);
}

TEST(FormatTest, Characters) {
    AnsiPage page(CP_WINDOWS_1252);
    EXPECT_FORMAT(u"A|\u20AC|x|y|z|w|\u20AC", u"%c|%c|%C|%hc|%lc|%wc|%C", u'A', static_cast<WCHAR>(0x20AC), 'x', 'y',
                  u'z', u'w', static_cast<char>(0x80));
    EXPECT_FORMAT(u"  a|a  |", u"%3c|%-3c|", u'a', u'a');
    // A zero character is output and counted.
    WCHAR buffer[4] = {u'#', u'#', u'#', u'#'};
    EXPECT_EQ(2, _snwprintf(buffer, 4, u"%c!", 0));
    EXPECT_EQ(u'\0', buffer[0]);
    EXPECT_EQ(u'!', buffer[1]);
}

TEST(FormatTest, FloatingPoint) {
    EXPECT_FORMAT(u"3.141590|3.14|     3.142|3.142     |000003.142", u"%f|%.2f|%10.3f|%-10.3f|%010.3f", 3.14159,
                  3.14159, 3.14159, 3.14159, 3.14159);
    EXPECT_FORMAT(u"+2.0|-000001.50|1.234568e+04|1.2E+04", u"%+.1f|%010.2f|%e|%.1E", 2.0, -1.5, 12345.678, 12345.678);
    EXPECT_FORMAT(u"0.0001|1E-10|2.5|2.500000|2.500000", u"%g|%G|%g|%lf|%Lf", 0.0001, 1e-10, 2.5, 2.5,
                  static_cast<long double>(2.5));
    EXPECT_FORMAT(u"0x1.0000000000000p+0|0x1.8p+0|0X1.8P+1", u"%a|%.1a|%.1A", 1.0, 1.5, 3.0);
    EXPECT_FORMAT(u"INF|  inf|-inf", u"%F|%05f|%f", INFINITY, INFINITY, -INFINITY);
    // Arguments after a double stay in place.
    EXPECT_FORMAT(u"1.5 7 2.25", u"%g %d %g", 1.5, 7, 2.25);
}

TEST(FormatTest, MalformedFormatsFail) {
    const WCHAR* const formats[] = {u"%n", u"abc %", u"%-", u"%5", u"%I64", u"%k", u"%ll", u"%99999999999d"};
    for (const WCHAR* format : formats) {
        SCOPED_TRACE(testing::PrintToString(std::u16string(format)));
        int target = 1234;
        WCHAR buffer[16] = {u'#'};
        EXPECT_EQ(-1, _scwprintf(format, &target, 1));
        EXPECT_EQ(-1, _snwprintf(buffer, 16, format, &target, 1));
        EXPECT_EQ(u'\0', buffer[0]);
        buffer[0] = u'#';
        EXPECT_EQ(-1, swprintf_s(buffer, 16, format, &target, 1));
        EXPECT_EQ(u'\0', buffer[0]);
        EXPECT_EQ(1234, target);
    }
    int target = 1234;
    char narrow[16];
    EXPECT_EQ(-1, _snprintf(narrow, sizeof narrow, "%n", &target));
    EXPECT_EQ(1234, target);
    EXPECT_EQ(-1, _scwprintf(nullptr));
}

TEST(FormatTest, BoundedPrintReturnsAndTerminatesAsWindows) {
    struct Case {
        size_t count;
        int result;
        const char16_t* content;  // the buffer's first count + 1 units
    };
    const Case cases[] = {
        {8, 5, u"hello\0###"},
        {6, 5, u"hello\0#"},
        {5, 5, u"hello#"},  // exactly full: no terminator
        {3, -1, u"hel#"},   // truncated: count characters, no terminator
        {0, -1, u"#"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        std::u16string buffer(16, u'#');
        EXPECT_EQ(c.result, _snwprintf(&buffer[0], c.count, u"%s", u"hello"));
        EXPECT_EQ(std::u16string(c.content, c.count + 1), buffer.substr(0, c.count + 1));

        std::string narrow(16, '#');
        EXPECT_EQ(c.result, _snprintf(&narrow[0], c.count, "%s", "hello"));
        std::string expected;
        for (size_t i = 0; i <= c.count; ++i) expected.push_back(static_cast<char>(c.content[i]));
        EXPECT_EQ(expected, narrow.substr(0, c.count + 1));
    }
    EXPECT_EQ(5, _snwprintf(nullptr, 0, u"%s", u"hello"));
    EXPECT_EQ(5, _snprintf(nullptr, 0, "%s", "hello"));
    EXPECT_EQ(-1, _snwprintf(nullptr, 4, u"x"));
}

TEST(FormatTest, SecurePrintEmptiesTheBufferWhenTooSmall) {
    WCHAR buffer[8];
    EXPECT_EQ(5, swprintf_s(buffer, 6, u"%d", 12345));
    EXPECT_EQ(std::u16string(u"12345"), buffer);
    EXPECT_EQ(-1, swprintf_s(buffer, 5, u"%d", 12345));
    EXPECT_EQ(u'\0', buffer[0]);
    EXPECT_EQ(-1, swprintf_s(nullptr, 5, u"x"));
}

TEST(FormatTest, HugeWidthIsMeasuredWithoutBeingBuilt) {
    EXPECT_EQ(100000000, _scwprintf(u"%100000000d", 1));
    WCHAR buffer[4];
    EXPECT_EQ(-1, _snwprintf(buffer, 4, u"%*s", 50000000, u"x"));
    EXPECT_EQ(std::u16string(4, u' '), std::u16string(buffer, 4));
}

TEST(FormatTest, NarrowFormatSwapsStringRoles) {
    AnsiPage page(CP_WINDOWS_1252);
    EXPECT_NARROW_FORMAT("n|w|h|l|x|c|W|-1|deadbeef", "%s|%S|%hs|%ls|%ws|%c|%C|%ld|%lx", "n", u"w", "h", u"l", u"x", 'c',
                         u'W', static_cast<LONG>(-1), static_cast<DWORD>(0xDEADBEEF));
    // Wide text is encoded to the ANSI page; what it lacks becomes '?'.
    EXPECT_NARROW_FORMAT("\xE9\x80|?|\x80|ab", "%S|%S|%C|%.2S", u"\u00E9\u20AC", u"\u4E2D", static_cast<WCHAR>(0x20AC),
                         u"abc");
    EXPECT_NARROW_FORMAT("(null)|   ab|0000DEADBEEFCAFE", "%s|%5s|%p", static_cast<const char*>(nullptr), "ab",
                         reinterpret_cast<void*>(static_cast<std::uintptr_t>(0xDEADBEEFCAFEull)));
}

TEST(FormatTest, StringsFollowTheConfiguredAnsiPage) {
    AnsiPage page(CP_UTF8);
    EXPECT_FORMAT(u"\u00E9\U0001F600", u"%S", "\xC3\xA9\xF0\x9F\x98\x80");
    EXPECT_NARROW_FORMAT("\xC3\xA9\xF0\x9F\x98\x80", "%S", u"\u00E9\U0001F600");
    // Width counts output units: two bytes of UTF-8 and two spaces.
    EXPECT_NARROW_FORMAT("  \xC3\xA9", "%4S", u"\u00E9");
}

TEST(FormatTest, FormattingKeepsTheLastError) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    EXPECT_FORMAT(u"GetLastError() = 2/0x2: x", u"GetLastError() = %lu/0x%lx: %S", static_cast<DWORD>(2),
                  static_cast<DWORD>(2), "x");
    EXPECT_EQ(static_cast<DWORD>(ERROR_FILE_NOT_FOUND), GetLastError());
}

}  // namespace

}  // namespace format_test

#undef EXPECT_FORMAT
#undef EXPECT_NARROW_FORMAT
