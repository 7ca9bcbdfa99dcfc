#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>
#include "utilities/ground/Exceptions.h"
#include "tests/support/TestSupport.h"
#include "utilities/utilitiesdll/strings/ZelorUtilities.h"
#include "platform/system/WinError.h"
#include "platform/spooler/WinSpool.h"
#include "platform/windows/WinUser.h"

namespace zelor_utilities_test {

using namespace ZelorUtilities;

namespace {
std::u16string S(const CZString& s) { return std::u16string(s.c_str(), static_cast<size_t>(s.GetLength())); }
std::u16string Repeat(const char16_t* text, int times) {
    std::u16string out;
    for (int i = 0; i < times; ++i) out += text;
    return out;
}
ByteBuffer Bytes(std::initializer_list<unsigned char> bytes) {
    ByteBuffer out;
    out.insert(out.end(), bytes.begin(), bytes.end());
    return out;
}
std::u16string Encode(const std::vector<BYTE>& bytes, DWORD flags) {
    int length = Base64EncodeGetRequiredLength(static_cast<int>(bytes.size()), flags);
    std::u16string out(static_cast<size_t>(length), u'#');
    const BYTE none = 0;  // a block of no bytes still needs an address
    const BYTE* data = bytes.empty() ? &none : bytes.data();
    EXPECT_TRUE(Base64Encode(data, static_cast<int>(bytes.size()), out.data(), &length, flags));
    out.resize(static_cast<size_t>(length));
    return out;
}
std::vector<BYTE> Decode(const std::u16string& text) {
    int length = 0;
    Base64Decode(text.c_str(), static_cast<int>(text.size()), nullptr, &length);
    std::vector<BYTE> out(static_cast<size_t>(length) + 1);
    EXPECT_TRUE(Base64Decode(text.c_str(), static_cast<int>(text.size()), out.data(), &length));
    out.resize(static_cast<size_t>(length));
    return out;
}
std::vector<BYTE> Text(const char* text) { return std::vector<BYTE>(text, text + std::strlen(text)); }
const std::u16string kLine = Repeat(u"YWFh", 19);  // 57 times "a"
}  // namespace

TEST(ZelorUtilitiesTest, Base64EncodesInLinesOf76) {
    struct Case {
        std::vector<BYTE> bytes;
        DWORD flags;
        std::u16string expected;
    } cases[] = {
        {Text("abc"), 0, u"YWJj"},
        {Text("ab"), 0, u"YWI="},
        {Text("ab"), BASE64_FLAG_NO_PADDING, u"YWI"},
        {Text("a"), 0, u"YQ=="},
        {Text("foobar"), 0, u"Zm9vYmFy"},
        {{}, 0, u""},
        {std::vector<BYTE>(56, 'a'), 0, Repeat(u"YWFh", 18) + u"YWE="},
        {std::vector<BYTE>(57, 'a'), 0, kLine + u"\r\n"},
        {std::vector<BYTE>(58, 'a'), 0, kLine + u"\r\n" + u"YQ=="},
        {std::vector<BYTE>(57, 'a'), BASE64_FLAG_NO_LINE_BREAKS, kLine},
        {std::vector<BYTE>(114, 'a'), 0, kLine + u"\r\n" + kLine + u"\r\n"},
        {std::vector<BYTE>(115, 'a'), BASE64_FLAG_NO_PADDING | BASE64_FLAG_NO_LINE_BREAKS, kLine + kLine + u"YQ"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Encode(c.bytes, c.flags), c.expected) << c.bytes.size() << " bytes, flags " << c.flags;
    }
}

TEST(ZelorUtilitiesTest, Base64EncodeChecksItsArguments) {
    EXPECT_EQ(Base64EncodeGetRequiredLength(57, 0), 80);
    EXPECT_EQ(Base64EncodeGetRequiredLength(0, 0), 2);
    EXPECT_EQ(Base64EncodeGetRequiredLength(3, BASE64_FLAG_NO_LINE_BREAKS), 4);
    EXPECT_THROW(Base64EncodeGetRequiredLength(0x20000000, 0), ExceptionInvalidArgument);
    EXPECT_THROW(Base64EncodeGetRequiredLength(-1, 0), ExceptionInvalidArgument);

    const BYTE bytes[] = {'a', 'b', 'c'};
    WCHAR out[16] = {};
    int length = 16;
    EXPECT_FALSE(Base64Encode(nullptr, 3, out, &length, 0));
    EXPECT_FALSE(Base64Encode(bytes, 3, nullptr, &length, 0));
    EXPECT_FALSE(Base64Encode(bytes, 3, out, nullptr, 0));
    length = Base64EncodeGetRequiredLength(3, 0) - 1;
    EXPECT_FALSE(Base64Encode(bytes, 3, out, &length, 0));
}

TEST(ZelorUtilitiesTest, Base64Decodes) {
    struct Case {
        std::u16string text;
        const char* expected;
    } cases[] = {
        {u"YW\r\nJj", "abc"},     {u"YWI=", "ab"},        {u"YQ", "a"},         {u"Y", ""},
        {u"@@Zm9v YmFy!!", "foobar"}, {std::u16string(u"Zm9v\0YmFy", 9), "foo"},
    };
    for (const Case& c : cases) EXPECT_EQ(Decode(c.text), Text(c.expected)) << kqtest::N(c.text.c_str());

    std::vector<BYTE> all(200);
    for (size_t i = 0; i < all.size(); ++i) all[i] = static_cast<BYTE>(255 - i);
    EXPECT_EQ(Decode(Encode(all, 0)), all);
}

TEST(ZelorUtilitiesTest, Base64DecodeReportsTheNeededLength) {
    int length = 99;
    EXPECT_FALSE(Base64Decode(u"YWI=", 4, nullptr, &length));
    EXPECT_EQ(length, 2);

    BYTE out[3] = {0, 0x77, 0x77};
    length = 1;
    EXPECT_FALSE(Base64Decode(u"YWJj", 4, out, &length));
    EXPECT_EQ(length, 3);
    EXPECT_EQ(out[0], 'a');
    EXPECT_EQ(out[1], 0x77);  // nothing written past the room given

    EXPECT_FALSE(Base64Decode(nullptr, 4, out, &length));
    EXPECT_FALSE(Base64Decode(u"YWJj", 4, out, nullptr));
}

TEST(ZelorUtilitiesTest, SplitsSeparatedStrings) {
    struct Case {
        const char* text;
        bool keepOrder, trim;
        std::vector<std::u16string> expected;
    } cases[] = {
        {"a, b,,c", false, true, {u"c", u"b", u"a"}},
        {"a, b,,c", true, true, {u"a", u"b", u"c"}},
        {"a, b,,c", true, false, {u"a", u" b", u"c"}},
        {" , ,", true, true, {}},
        {"", true, true, {}},
        {"one", false, false, {u"one"}},
    };
    for (const Case& c : cases) {
        std::vector<CZString> pieces;
        parseCharacterSeparatedStrings(pieces, CZString(c.text), u',', c.keepOrder, c.trim);
        std::vector<std::u16string> got;
        for (const CZString& piece : pieces) got.push_back(S(piece));
        EXPECT_EQ(got, c.expected) << c.text;
    }
    // What the vector held stays first and in its order.
    std::vector<CZString> pieces{CZString(u"x"), CZString(u"y")};
    parseCharacterSeparatedStrings(pieces, CZString(u"a;b"), u';', true, false);
    ASSERT_EQ(pieces.size(), 4u);
    EXPECT_EQ(S(pieces[0]) + S(pieces[1]) + S(pieces[2]) + S(pieces[3]), u"xyab");
}

TEST(ZelorUtilitiesTest, ReplacesText) {
    struct Case {
        const char *source, *find, *replace, *expected;
    } cases[] = {
        {"aaaa", "aa", "a", "a"},
        {"a.b.c", ".", "\\", "a\\b\\c"},
        {"abc", "", "x", "abc"},
        {"ab", "a", "aa", "ab"},  // the replacement holds the text searched for
        {"abc", "x", "y", "abc"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(S(replaceSubString(CZString(c.source), CZString(c.find), CZString(c.replace))), kqtest::W(c.expected))
            << c.source;
    }
}

TEST(ZelorUtilitiesTest, ReplacesAnsiTextIntoAByteBuffer) {
    struct Case {
        const char *bytes, *find, *replace, *expected;
        int count;
    } cases[] = {
        {"aQbQc", "Q", "--", "a--b--c", 2},
        {"QQQ", "QQ", "-", "-Q", 1},
        {"abc", "x", "-", "abc", 0},
        {"abc", "", "-", "abc", 0},
        {"abQ", "Q", "", "ab", 1},
    };
    for (const Case& c : cases) {
        ByteBuffer out = Bytes({'>'});
        int count = ReplaceAllOccurrencesOfAnsiStringAndAppendToByteBuffer(
            reinterpret_cast<const BYTE*>(c.bytes), static_cast<unsigned long>(std::strlen(c.bytes)), c.find, c.replace,
            out);
        EXPECT_EQ(count, c.count) << c.bytes;
        EXPECT_EQ(std::string(out.begin(), out.end()), std::string(">") + c.expected);
    }
    // The length bounds the search, whatever bytes follow.
    ByteBuffer out;
    EXPECT_EQ(ReplaceAllOccurrencesOfAnsiStringAndAppendToByteBuffer(reinterpret_cast<const BYTE*>("abQ"), 2, "Q", "-", out), 0);
    EXPECT_EQ(std::string(out.begin(), out.end()), "ab");
}

TEST(ZelorUtilitiesTest, SafeStrStrStaysWithinTheLimit) {
    const char text[] = "ab\0cd world";
    EXPECT_EQ(SafeStrStrA(text, "cd", 5), text + 3);
    EXPECT_EQ(SafeStrStrA(text, "world", 11), text + 6);
    EXPECT_EQ(SafeStrStrA(text, "world", 10), nullptr);
    EXPECT_EQ(SafeStrStrA(text, "", 0), text);
    EXPECT_EQ(SafeStrStrA(nullptr, "a", 3), nullptr);
}

TEST(ZelorUtilitiesTest, WalksCharactersAndWholeNumbers) {
    struct Case {
        const char* text;
        NegativeNumAllowedEnum negative;
        bool ok;
        int value;
        unsigned consumed;
    } cases[] = {
        {"123x", NEGATIVE_NUMBER_NOT_ALLOWED, true, 123, 3},
        {"-45", NEGATIVE_NUMBER_ALLOWED, true, -45, 3},
        {"-45", NEGATIVE_NUMBER_NOT_ALLOWED, true, 45, 3},
        {"+7", NEGATIVE_NUMBER_ALLOWED, true, 7, 2},
        {"+", NEGATIVE_NUMBER_ALLOWED, false, 0, 1},
        {"-x", NEGATIVE_NUMBER_ALLOWED, false, 0, 1},
        {"x", NEGATIVE_NUMBER_ALLOWED, false, 0, 0},
        {"", NEGATIVE_NUMBER_ALLOWED, false, 0, 0},
        {"99999999999", NEGATIVE_NUMBER_ALLOWED, true, INT_MAX, 11},
        {"-99999999999", NEGATIVE_NUMBER_ALLOWED, true, INT_MIN, 12},
    };
    for (const Case& c : cases) {
        std::u16string text = kqtest::W(c.text);
        const WCHAR* cursor = text.c_str();
        unsigned int remaining = static_cast<unsigned int>(text.size());
        int value = 0;
        EXPECT_EQ(WalkBufferToParseWholeDecimalNumber(cursor, remaining, c.negative, value), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(value, c.value) << c.text;
        }
        EXPECT_EQ(cursor - text.c_str(), static_cast<std::ptrdiff_t>(c.consumed)) << c.text;
        EXPECT_EQ(remaining + c.consumed, text.size());
    }
    // The remaining count ends the number.
    const WCHAR* cursor = u"12345";
    unsigned int remaining = 2;
    int value = 0;
    EXPECT_TRUE(WalkBufferToParseWholeDecimalNumber(cursor, remaining, NEGATIVE_NUMBER_ALLOWED, value));
    EXPECT_EQ(value, 12);
    WCHAR next = 0;
    remaining = 1;
    EXPECT_TRUE(WalkBufferToGetNextCharacter(cursor, remaining, next));
    EXPECT_EQ(next, u'3');
    EXPECT_FALSE(WalkBufferToGetNextCharacter(cursor, remaining, next));
}

TEST(ZelorUtilitiesTest, FileNameParts) {
    struct Case {
        const char *name, *withoutExtension, *extension, *file, *path;
    } cases[] = {
        {"a.b.txt", "a.b", ".txt", "a.b.txt", ""},
        {"C:\\dir\\My File.doc", "C:\\dir\\My File", ".doc", "My File.doc", "C:\\dir\\"},
        {"noext", "noext", "", "noext", ""},
        {"dir\\", "dir\\", "", "", "dir\\"},
    };
    for (const Case& c : cases) {
        CZString name(c.name);
        EXPECT_EQ(S(GetNameWithoutExtension(name)), kqtest::W(c.withoutExtension)) << c.name;
        EXPECT_EQ(S(GetExtensionFromFileName(name)), kqtest::W(c.extension)) << c.name;
        EXPECT_EQ(S(getFileNameFromFullPath(name)), kqtest::W(c.file)) << c.name;
        EXPECT_EQ(S(getPathFromFileName(name)), kqtest::W(c.path)) << c.name;
    }
    EXPECT_EQ(S(GetNameWithoutExtensionOrSpaces(CZString(u" My  File .doc"))), u"MyFile");
}

TEST(ZelorUtilitiesTest, ModuleNames) {
    CZString name = getModuleName();
    EXPECT_EQ(getFileNameFromFullPath(name).CompareNoCase(u"libkqutil.so"), 0) << kqtest::N(name.c_str());
    CZString path = getModulePath();
    ASSERT_FALSE(path.IsEmpty());
    EXPECT_EQ(path[path.GetLength() - 1], u'\\');
    EXPECT_EQ(S(path + getFileNameFromFullPath(name)), S(name));
    EXPECT_EQ(S(getModulePath(nullptr)), S(getPathFromFileName(getModuleName(nullptr))));
    EXPECT_NE(S(getModuleName(nullptr)), S(name));
}

TEST(ZelorUtilitiesTest, FormatsWithoutThrowing) {
    EXPECT_EQ(S(formatString(u"%s-%ld-%I64d", u"x", LONG(-5), LONGLONG(1) << 40)), u"x--5-1099511627776");
    EXPECT_EQ(S(formatString("%s=%ld", u"k", LONG(7))), u"k=7");
    std::u16string longText(3000, u'z');
    EXPECT_EQ(S(formatString(u"[%s]", longText.c_str())), u"[" + longText + u"]");
    EXPECT_EQ(S(formatString(u"%n")), u"");
    EXPECT_EQ(S(formatString(static_cast<const WCHAR*>(nullptr))), u"");
    EXPECT_EQ(S(SafeFormatString(u"%d%%", 5)), u"5%");
    EXPECT_EQ(S(SafeFormatString("%s", u"narrow")), u"narrow");

    EXPECT_EQ(S(GetFormatStringSpecificationFromVariableArgList("abc %d", 1)), u"abc %d");
    EXPECT_EQ(S(GetFormatStringSpecificationFromVariableArgList(u"%s", u"x")), u"%s");
    EXPECT_EQ(S(GetFormatStringSpecificationFromVariableArgList(static_cast<const char*>(nullptr))), u"!");

    EXPECT_EQ(S(GetDisplayableFileVersion(0x0005006700080009ULL)), u"5.103.8.9");
    EXPECT_EQ(S(GetDisplayableFileVersion(0xFFFF000000000000ULL)), u"65535.0.0.0");
}

TEST(ZelorUtilitiesTest, LastErrorDisplayStrings) {
    EXPECT_EQ(S(FormatLastErrorDisplayString(ERROR_FILE_NOT_FOUND)),
              u"GetLastError() = 2/0x2: The system cannot find the file specified.\r\n");
    EXPECT_EQ(S(FormatLastErrorDisplayString(0)), u"GetLastError(): The operation completed successfully.\r\n");
    SetLastError(0);
    EXPECT_EQ(S(FormatLastErrorDisplayString(0x1234567)), u"GetLastError() = 19088743/0x1234567: Unknown value");
    EXPECT_EQ(GetLastError(), 0x1234567u);
}

TEST(ZelorUtilitiesTest, Utf8Conversions) {
    EXPECT_EQ(UTF8_Encode(u"a\u00E9\u20AC", 3), Bytes({'a', 0xC3, 0xA9, 0xE2, 0x82, 0xAC}));
    EXPECT_EQ(UTF8_Encode(u"ab", -1), Bytes({'a', 'b', 0}));
    EXPECT_EQ(UTF8_Encode(u"abc", 1), Bytes({'a'}));
    EXPECT_TRUE(UTF8_Encode(nullptr, 3).empty());

    EXPECT_EQ(UTF8_Decode("\xC3\xA9\xE2\x82\xAC", 5), Bytes({0xE9, 0x00, 0xAC, 0x20}));
    EXPECT_EQ(UTF8_Decode("ab", 2), Bytes({'a', 0, 'b', 0}));
    // A one-character text with its terminator: the character and a UTF-16 terminator.
    EXPECT_EQ(UTF8_Decode("a", 2), Bytes({'a', 0, 0, 0}));
    EXPECT_EQ(UTF8_Decode("a", -1), Bytes({'a', 0, 0, 0}));
    EXPECT_EQ(UTF8_Decode("a", 1), Bytes({'a', 0}));
    EXPECT_TRUE(UTF8_Decode(nullptr, 2).empty());
}

TEST(ZelorUtilitiesTest, AnsiConversionsReportSizes) {
    char narrow[8] = "zzzzzzz";
    EXPECT_EQ(WideCharStrToMultiByteStr(u"abc", nullptr, 0), 4);
    EXPECT_EQ(WideCharStrToMultiByteStr(u"abc", narrow, 0), 0);
    EXPECT_EQ(WideCharStrToMultiByteStr(u"abc", narrow, 3), 0);
    EXPECT_STREQ(narrow, "");
    EXPECT_EQ(WideCharStrToMultiByteStr(u"abc", narrow, 4), 4);
    EXPECT_STREQ(narrow, "abc");

    WCHAR wide[8] = {u'z', u'z', 0};
    EXPECT_EQ(MultiByteStrToWideCharStr("abc", nullptr, 0), 4);
    EXPECT_EQ(MultiByteStrToWideCharStr("abc", wide, 3), 0);
    EXPECT_EQ(wide[0], 0);
    EXPECT_EQ(MultiByteStrToWideCharStr("abc", wide, 8), 4);
    EXPECT_EQ(std::u16string(wide), u"abc");
}

TEST(ZelorUtilitiesTest, CharPtrWritesTheStringItself) {
    CZString original(u"abc");
    CZString copy(original);
    getCharPtr(copy)[0] = u'X';
    EXPECT_EQ(S(copy), u"Xbc");
    EXPECT_EQ(S(original), u"abc");
}

TEST(ZelorUtilitiesTest, PrintingConstantNames) {
    struct Case {
        WORD index;
        const char* name;
    } capabilities[] = {
        {1, "DC_FIELDS"},
        {7, "DC_DUPLEX"},
        {8, "Unknown capability"},
        {10, "DC_VERSION"},
        {15, "Unknown capability"},
        {19, "DC_BINADJUST (Win9x only.)"},
        {35, "DC_MEDIATYPES"},
        {36, "Unknown capability"},
        {65517, "ZLR_DC_BINS_MAPPING_STATUS"},
        {65518, "Unknown capability"},
        {65524, "ZLR_DC_FORMSDATABASE"},
        {65535, "ZLR_DC_GETOPTION"},
    };
    for (const Case& c : capabilities) EXPECT_EQ(S(DeviceCapabilitiesString(c.index)), kqtest::W(c.name)) << c.index;

    EXPECT_EQ(S(DocumentEventString(1)), u"DOCUMENTEVENT_CREATEDCPRE");
    EXPECT_EQ(S(DocumentEventString(13)), u"DOCUMENTEVENT_STARTDOCPOST");
    EXPECT_EQ(S(DocumentEventString(14)), u"DOCUMENTEVENT_QUERYFILTER");
    EXPECT_EQ(S(DocumentEventString(0)), u"Unknown Document Event");
    EXPECT_EQ(S(XpsDocumentEventString(3)), u"DOCUMENTEVENT_XPS_ADDFIXEDPAGEEPRE");
    EXPECT_EQ(S(XpsDocumentEventString(13)), u"DOCUMENTEVENT_XPS_ADDFIXEDDOCUMENTSEQUENCEPOST");
    EXPECT_EQ(S(XpsDocumentEventString(14)), u"DOCUMENTEVENT_QUERYFILTER");
    EXPECT_EQ(S(XpsDocumentEventString(15)), u"Unknown XPS Document Event");
    EXPECT_TRUE(HkeyString(nullptr).IsEmpty());
    EXPECT_TRUE(DevmodeModeString(2).IsEmpty());
}

TEST(ZelorUtilitiesTest, DevmodeFieldNamesBreakAfterEveryEighth) {
    EXPECT_EQ(S(DevmodeDmFieldString(nullptr)), u"Undefined");
    DEVMODEW devMode{};
    EXPECT_EQ(S(DevmodeDmFieldString(&devMode)), u"");
    devMode.dmFields = DM_ORIENTATION | DM_COPIES | DM_COLLATE;
    EXPECT_EQ(S(DevmodeDmFieldString(&devMode)), u"DM_ORIENTATION|DM_COPIES|DM_COLLATE");
    devMode.dmFields = 0x3FFFFFFFu;
    EXPECT_EQ(S(DevmodeDmFieldString(&devMode)),
              u"DM_ORIENTATION|DM_PAPERSIZE|DM_PAPERLENGTH|DM_PAPERWIDTH|DM_SCALE|DM_POSITION|DM_NUP|"
              u"DM_DISPLAYORIENTATION\n|DM_COPIES|DM_DEFAULTSOURCE|DM_PRINTQUALITY|DM_COLOR|DM_DUPLEX|"
              u"DM_YRESOLUTION|DM_TTOPTION|DM_COLLATE\n|DM_FORMNAME|DM_LOGPIXELS|DM_BITSPERPEL|DM_PELSWIDTH|"
              u"DM_PELSHEIGHT|DM_DISPLAYFLAGS|DM_DISPLAYFREQUENCY|DM_ICMMETHOD\n|DM_ICMINTENT|DM_MEDIATYPE|"
              u"DM_DITHERTYPE|DM_PANNINGWIDTH|DM_PANNINGHEIGHT|DM_DISPLAYFIXEDOUTPUT");
    devMode.dmFields = 0xC0000000u;  // bits beyond DM_DISPLAYFIXEDOUTPUT have no names
    EXPECT_EQ(S(DevmodeDmFieldString(&devMode)), u"");
}

namespace {

// A window, a 4 x 2 bitmap whose left half is the transparent colour, and
// the same drawn at a child's place.
struct TransparentScene {
    TransparentScene() {
        parent = CreateWindowExW(0, u"Static", u"", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 60, 200, 100, nullptr,
                                 nullptr, nullptr, nullptr);
        target = CreateWindowExW(0, u"Static", u"", WS_CHILD | WS_VISIBLE, 20, 10, 8, 6, parent, nullptr, nullptr,
                                 nullptr);
        const uint32_t magenta = 0x00FF00FF, blue = 0x000000FF;
        const uint32_t pixels[8] = {magenta, magenta, blue, blue, magenta, magenta, blue, blue};
        bitmap = CreateBitmap(4, 2, 1, 32, pixels);
    }
    ~TransparentScene() {
        DeleteObject(bitmap);
        DestroyWindow(parent);
    }
    // The pixels of the parent's context in the target's place.
    std::vector<COLORREF> Placed() const {
        HDC dc = GetDC(parent);
        std::vector<COLORREF> out;
        for (int y = 10; y < 16; ++y)
            for (int x = 20; x < 28; ++x) out.push_back(GetPixel(dc, x, y));
        ReleaseDC(parent, dc);
        return out;
    }
    HWND parent;
    HWND target;
    HBITMAP bitmap;
};

}  // namespace

TEST(ZelorUtilitiesTest, TransparentBitmapLeavesItsKeyColourAndStretchesOnlyWhenAsked) {
    const COLORREF white = RGB(255, 255, 255), blue = RGB(0, 0, 255);
    {
        TransparentScene scene;
        ASSERT_TRUE(DrawTransparentBmp(scene.parent, scene.bitmap, scene.target, RGB(255, 0, 255), false));
        std::vector<COLORREF> placed = scene.Placed();
        // Own size: columns 2 and 3 of rows 0 and 1 are blue, the rest is untouched.
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 8; ++x)
                EXPECT_EQ(placed[y * 8 + x], (y < 2 && (x == 2 || x == 3)) ? blue : white) << x << "," << y;
    }
    {
        TransparentScene scene;
        HDC dc = GetDC(scene.parent);
        ASSERT_TRUE(DrawTransparentBmp(dc, scene.parent, scene.bitmap, scene.target, RGB(255, 0, 255), true));
        ReleaseDC(scene.parent, dc);
        std::vector<COLORREF> placed = scene.Placed();
        // Stretched to 8 x 6: the right half is blue, the left half untouched.
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 8; ++x) EXPECT_EQ(placed[y * 8 + x], x >= 4 ? blue : white) << x << "," << y;
    }
    EXPECT_FALSE(DrawTransparentBmp(nullptr, nullptr, nullptr, 0, false));
}

}  // namespace zelor_utilities_test
