// The wizard's wide string and the shared text conversions.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "platform/system/WinString.h"
#include "registration/script/PmString.h"
#include "registration/record/TextConversion.h"

namespace pm_string_test {

namespace {

TEST(PmStringTest, CopiesShareUntilWritten) {
    PmString a(u"shared");
    PmString b(a);
    EXPECT_EQ(a.ShareCount(), 2);
    EXPECT_EQ(a.c_str(), b.c_str());
    b.SetAt(0, u'S');
    b += u'!';
    EXPECT_EQ(a, u"shared");
    EXPECT_EQ(b, u"Shared!");
    EXPECT_EQ(a.ShareCount(), 1);
    WCHAR* buffer = a.GetBuffer(10);
    buffer[3] = 0;
    a.ReleaseBuffer();
    EXPECT_EQ(a, u"sha");
}

TEST(PmStringTest, PartsTrimFindAndFormat) {
    PmString text(u" \t label^value \r\n");
    text.Trim();
    EXPECT_EQ(text, u"label^value");
    const int caret = text.Find(u'^');
    EXPECT_EQ(caret, 5);
    EXPECT_EQ(text.Left(caret), u"label");
    EXPECT_EQ(text.Mid(caret + 1), u"value");
    EXPECT_EQ(text.Mid(20), u"");
    EXPECT_EQ(text.Mid(-3, 2), u"la");
    EXPECT_EQ(text.Right(99), text);
    EXPECT_EQ(text.Find(u"val"), 6);
    EXPECT_EQ(text.Find(u'^', 6), -1);
    EXPECT_EQ(text.GetAt(99), 0);
    EXPECT_EQ(PmString(u"ABC").CompareNoCase(u"abc"), 0);
    PmString formatted;
    formatted.Format(u"%s %ld %S", u"wide", 42L, "narrow");
    EXPECT_EQ(formatted, u"wide 42 narrow");
}

TEST(TextConversionTest, Utf8AnsiAndByteOrder) {
    std::unique_ptr<char[]> utf8(WideToUtf8(u"\u00e9\u20ac"));
    EXPECT_STREQ(utf8.get(), "\xc3\xa9\xe2\x82\xac");
    std::unique_ptr<WCHAR[]> back(Utf8ToWide(utf8.get()));
    EXPECT_EQ(std::u16string(back.get()), u"\u00e9\u20ac");
    std::unique_ptr<char[]> empty(WideToUtf8(nullptr));
    EXPECT_STREQ(empty.get(), "");
    std::unique_ptr<char[]> ansi(WideToAnsi(u"\u00e9\u20ac\u4e00"));
    EXPECT_STREQ(ansi.get(), "\xe9\x80?");
    std::unique_ptr<WCHAR[]> widened(AnsiToWide("\xe9\x80"));
    EXPECT_EQ(std::u16string(widened.get()), u"\u00e9\u20ac");
    // With UTF-8 as the ANSI page the buffer of length + 1 bytes holds only
    // the whole characters that fit.
    ASSERT_TRUE(PlatformSetAnsiCodePage(CP_UTF8));
    std::unique_ptr<char[]> cut(WideToAnsi(u"a\u00e9\u00e9"));
    EXPECT_STREQ(cut.get(), "a\xc3\xa9");
    uint16_t word = 0x1234;
    SwapBytes16(word);
    EXPECT_EQ(word, 0x3412);
    uint32_t dword = 0x12345678;
    SwapBytes32(dword);
    EXPECT_EQ(dword, 0x78563412u);
}

}  // namespace

}  // namespace pm_string_test
