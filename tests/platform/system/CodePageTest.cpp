// MultiByteToWideChar / WideCharToMultiByte and the configurable ANSI page.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/system/WinError.h"
#include "platform/system/WinString.h"

namespace code_page_test {

namespace {

// Converts the whole input, sizing the output with a first call as callers do.
std::u16string ToWide(UINT page, const std::string& bytes, DWORD flags = 0) {
    int count = static_cast<int>(bytes.size());
    int needed = MultiByteToWideChar(page, flags, bytes.data(), count, nullptr, 0);
    if (needed == 0) return u"<failed>";
    std::u16string out(static_cast<size_t>(needed), u'#');
    EXPECT_EQ(needed, MultiByteToWideChar(page, flags, bytes.data(), count, &out[0], needed));
    return out;
}

std::string ToBytes(UINT page, const std::u16string& text, BOOL* usedDefault = nullptr,
                    const char* defaultChar = nullptr) {
    int count = static_cast<int>(text.size());
    int needed = WideCharToMultiByte(page, 0, text.data(), count, nullptr, 0, defaultChar, usedDefault);
    EXPECT_GT(needed, 0);
    std::string out(static_cast<size_t>(needed), '#');
    EXPECT_EQ(needed, WideCharToMultiByte(page, 0, text.data(), count, &out[0], needed, defaultChar, usedDefault));
    return out;
}

std::string AllBytes() {
    std::string bytes;
    for (int b = 0; b < 256; ++b) bytes.push_back(static_cast<char>(b));
    return bytes;
}

class AnsiPage {
public:
    explicit AnsiPage(UINT page) : m_saved(GetACP()) { EXPECT_TRUE(PlatformSetAnsiCodePage(page)); }
    ~AnsiPage() { PlatformSetAnsiCodePage(m_saved); }
    AnsiPage(const AnsiPage&) = delete;
    AnsiPage& operator=(const AnsiPage&) = delete;

private:
    UINT m_saved;
};

TEST(CodePageTest, EveryWindows1252ByteRoundTrips) {
    std::u16string text = ToWide(CP_WINDOWS_1252, AllBytes());
    ASSERT_EQ(256u, text.size());
    EXPECT_EQ(u'\u20AC', text[0x80]);
    EXPECT_EQ(u'\u201A', text[0x82]);
    EXPECT_EQ(u'\u0160', text[0x8A]);
    EXPECT_EQ(u'\u2122', text[0x99]);
    EXPECT_EQ(u'\u0178', text[0x9F]);
    for (int unassigned : {0x81, 0x8D, 0x8F, 0x90, 0x9D}) EXPECT_EQ(unassigned, text[unassigned]);
    for (int b = 0xA0; b < 0x100; ++b) EXPECT_EQ(b, text[b]);
    BOOL usedDefault = TRUE;
    EXPECT_EQ(AllBytes(), ToBytes(CP_WINDOWS_1252, text, &usedDefault));
    EXPECT_FALSE(usedDefault);
}

TEST(CodePageTest, EveryLatin1ByteRoundTrips) {
    std::u16string text = ToWide(CP_ISO_8859_1, AllBytes());
    ASSERT_EQ(256u, text.size());
    for (int b = 0; b < 256; ++b) EXPECT_EQ(b, text[b]);
    EXPECT_EQ(AllBytes(), ToBytes(CP_ISO_8859_1, text));
}

TEST(CodePageTest, MissingCharactersBecomeTheDefaultCharacter) {
    BOOL usedDefault = FALSE;
    EXPECT_EQ("a?b", ToBytes(CP_WINDOWS_1252, u"a\u4E2Db", &usedDefault));
    EXPECT_TRUE(usedDefault);
    EXPECT_EQ("a#b", ToBytes(CP_WINDOWS_1252, u"a\u4E2Db", nullptr, "#"));
    // A surrogate pair is one character.
    EXPECT_EQ("x?y", ToBytes(CP_WINDOWS_1252, u"x\U0001F600y"));
    // U+0080 is not a Windows-1252 character (0x80 is the euro sign).
    EXPECT_EQ("?\x80", ToBytes(CP_WINDOWS_1252, u"\u0080\u20AC"));
    EXPECT_EQ("?\xFF", ToBytes(CP_ISO_8859_1, u"\u20AC\u00FF", &usedDefault));
    EXPECT_TRUE(usedDefault);
}

TEST(CodePageTest, Utf8RoundTripsBmpAndSupplementaryCharacters) {
    struct Case {
        const char16_t* text;
        const char* bytes;
    };
    const Case cases[] = {
        {u"A", "A"},
        {u"\u00E9", "\xC3\xA9"},
        {u"\u07FF", "\xDF\xBF"},
        {u"\u0800", "\xE0\xA0\x80"},
        {u"\u20AC", "\xE2\x82\xAC"},
        {u"\uD7FF\uE000", "\xED\x9F\xBF\xEE\x80\x80"},
        {u"\uFFFF", "\xEF\xBF\xBF"},
        {u"\U00010000", "\xF0\x90\x80\x80"},
        {u"\U0001F600", "\xF0\x9F\x98\x80"},
        {u"\U0010FFFF", "\xF4\x8F\xBF\xBF"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(std::string(c.bytes), ToBytes(CP_UTF8, c.text));
        EXPECT_EQ(std::u16string(c.text), ToWide(CP_UTF8, c.bytes));
        EXPECT_EQ(std::u16string(c.text), ToWide(CP_UTF8, c.bytes, MB_ERR_INVALID_CHARS));
    }
}

TEST(CodePageTest, MalformedUtf8) {
    struct Case {
        const char* bytes;
        const char16_t* lenient;  // one U+FFFD per maximal ill-formed subpart
    };
    const Case cases[] = {
        {"\x80", u"\uFFFD"},
        {"a\xFF" "b", u"a\uFFFDb"},
        {"\xC3", u"\uFFFD"},
        {"\xC3(", u"\uFFFD("},
        {"\xC0\xAF", u"\uFFFD\uFFFD"},          // overlong '/'
        {"\xE0\x80\x80", u"\uFFFD\uFFFD\uFFFD"},  // overlong NUL
        {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},  // an encoded surrogate
        {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // above U+10FFFF
        {"\xE2\x82", u"\uFFFD"},
        {"\xE2\x82" "A", u"\uFFFDA"},
        {"\xF0\x9F\x98x", u"\uFFFDx"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(std::u16string(c.lenient), ToWide(CP_UTF8, c.bytes));
        WCHAR out[8];
        SetLastError(0);
        EXPECT_EQ(0, MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, c.bytes, -1, out, 8));
        EXPECT_EQ(static_cast<DWORD>(ERROR_NO_UNICODE_TRANSLATION), GetLastError());
    }
}

TEST(CodePageTest, UnpairedSurrogatesEncodeAsReplacement) {
    EXPECT_EQ("\xEF\xBF\xBD", ToBytes(CP_UTF8, u"\xD800"));
    EXPECT_EQ("a\xEF\xBF\xBD" "b", ToBytes(CP_UTF8, std::u16string{u'a', 0xDC00, u'b'}));
    EXPECT_EQ("\xEF\xBF\xBD\xEF\xBF\xBD", ToBytes(CP_UTF8, std::u16string{0xDC00, 0xD800}));
}

TEST(CodePageTest, MinusOneCountsTheTerminator) {
    WCHAR wide[8];
    EXPECT_EQ(4, MultiByteToWideChar(CP_WINDOWS_1252, 0, "ab\x80", -1, nullptr, 0));
    EXPECT_EQ(4, MultiByteToWideChar(CP_WINDOWS_1252, 0, "ab\x80", -1, wide, 8));
    EXPECT_EQ(std::u16string(u"ab\u20AC"), wide);
    char bytes[8];
    EXPECT_EQ(5, WideCharToMultiByte(CP_UTF8, 0, u"a\u20AC", -1, nullptr, 0, nullptr, nullptr));
    EXPECT_EQ(5, WideCharToMultiByte(CP_UTF8, 0, u"a\u20AC", -1, bytes, 8, nullptr, nullptr));
    EXPECT_EQ(std::string("a\xE2\x82\xAC"), bytes);
    // Without -1 no terminator is converted or added.
    EXPECT_EQ(2, MultiByteToWideChar(CP_UTF8, 0, "abc", 2, nullptr, 0));
}

TEST(CodePageTest, TooSmallBufferFailsWithoutWriting) {
    WCHAR wide[3] = {u'#', u'#', u'#'};
    SetLastError(0);
    EXPECT_EQ(0, MultiByteToWideChar(CP_UTF8, 0, "abcd", -1, wide, 3));
    EXPECT_EQ(static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER), GetLastError());
    EXPECT_EQ(u'#', wide[0]);
    char bytes[3] = {'#', '#', '#'};
    SetLastError(0);
    EXPECT_EQ(0, WideCharToMultiByte(CP_UTF8, 0, u"\u20AC", 1, bytes, 2, nullptr, nullptr));
    EXPECT_EQ(static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER), GetLastError());
    EXPECT_EQ('#', bytes[0]);
}

TEST(CodePageTest, InvalidArgumentsFail) {
    WCHAR wide[4];
    char bytes[4];
    struct Case {
        UINT page;
        const char* in;
        int count;
        int outCount;
    };
    const Case cases[] = {
        {437, "a", 1, 4},      // unknown page
        {CP_OEMCP, "a", 1, 4},
        {CP_UTF8, nullptr, 1, 4},
        {CP_UTF8, "a", 0, 4},
        {CP_UTF8, "a", -2, 4},
        {CP_UTF8, "a", 1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        SetLastError(0);
        EXPECT_EQ(0, MultiByteToWideChar(c.page, 0, c.in, c.count, wide, c.outCount));
        EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_PARAMETER), GetLastError());
        SetLastError(0);
        const WCHAR* in = c.in != nullptr ? u"a" : nullptr;
        EXPECT_EQ(0, WideCharToMultiByte(c.page, 0, in, c.count, bytes, c.outCount, nullptr, nullptr));
        EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_PARAMETER), GetLastError());
    }
}

TEST(CodePageTest, AnsiPageIsSwitchable) {
    AnsiPage page(CP_UTF8);
    EXPECT_EQ(static_cast<UINT>(CP_UTF8), GetACP());
    EXPECT_EQ(std::u16string(u"\u00E9"), ToWide(CP_ACP, "\xC3\xA9"));
    EXPECT_EQ(std::string("\xC3\xA9"), ToBytes(CP_ACP, u"\u00E9"));

    ASSERT_TRUE(PlatformSetAnsiCodePage(CP_WINDOWS_1252));
    EXPECT_EQ(std::u16string(u"\u00C3\u00A9"), ToWide(CP_ACP, "\xC3\xA9"));

    SetLastError(0);
    EXPECT_FALSE(PlatformSetAnsiCodePage(437));
    EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_PARAMETER), GetLastError());
    EXPECT_EQ(static_cast<UINT>(CP_WINDOWS_1252), GetACP());
}

// The environment variable is read once per process, so each case runs in a
// fresh child process.
TEST(CodePageDeathTest, AnsiPageComesFromTheEnvironment) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case {
        const char* value;  // nullptr: unset
        UINT expected;
    };
    const Case cases[] = {{nullptr, 1252}, {"65001", 65001}, {"28591", 28591}, {"437", 1252}, {"12x", 1252}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value != nullptr ? c.value : "unset");
        EXPECT_EXIT(
            {
                if (c.value != nullptr) setenv("KQ_ANSI_CODEPAGE", c.value, 1);
                else unsetenv("KQ_ANSI_CODEPAGE");
                std::_Exit(GetACP() == c.expected ? 0 : 1);
            },
            testing::ExitedWithCode(0), "");
    }
}

}  // namespace

}  // namespace code_page_test
