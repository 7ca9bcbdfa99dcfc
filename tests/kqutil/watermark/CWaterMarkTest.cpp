// The watermark definitions and the per-user store.
#include "watermark/CWaterMark.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "utilities/utilitiesdll/texts/TextResourceLoader.h"
#include "utilities/utilitiesdll/files/UTF8Ini.h"
#include "watermark/WatermarkStore.h"
#include "tests/support/TestSupport.h"
#include "platform/files/WinFile.h"
#include "platform/system/WinLocale.h"

namespace c_water_mark_test {

namespace {

const WCHAR kStore[] = u"C:\\Users\\wm\\Zelor\\ZlrWmV5.ini";

class CWaterMarkTest : public ::testing::Test {
protected:
    // The tests share one store path, so each must start without the file. The attributes are
    // cleared first because DeleteFileW fails on a read-only file, and saving leaves the store
    // read-only. When there is no file yet, both calls fail and their results are ignored.
    void SetUp() override {
        kqtest::PutFile(u"C:\\Users\\wm\\Zelor\\placeholder", "");
        SetFileAttributesW(kStore, FILE_ATTRIBUTE_NORMAL);
        DeleteFileW(kStore);
        // The language texts come from the thread's table (here the English one).
        ASSERT_TRUE(TextResourceLoader::InitializeEnglishFromCurrentModulePath());
    }

    std::u16string Get(const WCHAR* section, const WCHAR* key) const {
        WCHAR buffer[1024];
        const DWORD n = m_ini.GetPrivateProfileStringW(section, key, u"<none>", buffer, 1024, kStore);
        return std::u16string(buffer, n);
    }
    // Clears the attributes first, since the functions under test leave the store hidden and
    // read-only and a plain write would then fail. The ASSERT ends only this helper; the calling
    // test goes on.
    void Put(const WCHAR* section, const WCHAR* key, const WCHAR* value) {
        SetFileAttributesW(kStore, FILE_ATTRIBUTE_NORMAL);
        ASSERT_TRUE(m_ini.WritePrivateProfileStringW(section, key, value, kStore));
    }
    // INVALID_FILE_ATTRIBUTES has every bit set, so without the first comparison a missing file
    // would count as both hidden and read-only.
    static bool Protected() {
        const DWORD attributes = GetFileAttributesW(kStore);
        return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_HIDDEN) != 0 &&
               (attributes & FILE_ATTRIBUTE_READONLY) != 0;
    }

    UTF8Ini m_ini;
};

TEST_F(CWaterMarkTest, NewStoreHoldsThreePresetWatermarks) {
    // An empty or null path adds nothing and returns 0; otherwise the result is the number of
    // watermarks added.
    EXPECT_EQ(0, Add3PreExistingWm(u""));
    EXPECT_EQ(0, Add3PreExistingWm(nullptr));
    ASSERT_EQ(3, Add3PreExistingWm(kStore));
    EXPECT_TRUE(Protected());
    // Ids 1 to 3 are taken, so the counter already names the next free one.
    EXPECT_EQ(u"4", Get(u"General", u"NextID"));
    EXPECT_EQ(u"1", Get(u"General", u"Version"));
    const char16_t* texts[] = {u"CONFIDENTIAL", u"DRAFT", u"SAMPLE"};
    for (int id = 1; id <= 3; ++id) {
        const std::u16string section = kqtest::W(std::to_string(id).c_str());
        const WCHAR* s = section.c_str();
        EXPECT_EQ(u"4", Get(s, u"Version"));
        EXPECT_EQ(u"25", Get(s, u"Density"));
        EXPECT_EQ(u"0", Get(s, u"Red"));
        EXPECT_EQ(u"0", Get(s, u"Green"));
        EXPECT_EQ(u"255", Get(s, u"Blue"));
        EXPECT_EQ(u"72", Get(s, u"FontHeight"));
        // Tenths of a degree, so the text rises at 45 degrees.
        EXPECT_EQ(u"450", Get(s, u"FontEscapement"));
        EXPECT_EQ(u"Arial", Get(s, u"FontFaceName"));
        EXPECT_EQ(u"0", Get(s, u"DateTimeAutoUpdate"));
        EXPECT_EQ(u"0", Get(s, u"TimeStampFormat"));
        EXPECT_EQ(u"1", Get(s, u"PaperID"));
        EXPECT_EQ(texts[id - 1], Get(s, u"Text"));
        EXPECT_EQ(texts[id - 1], Get(s, u"Name"));
        EXPECT_EQ(ZWMTYPE_TEXT, zWmGetType(kStore, id));
    }
    // Listing from 0 follows the next ids to -2.
    std::vector<std::u16string> names;
    WCHAR name[256];
    int next = 0;
    int id = 0;
    // Id 0 is no watermark: the call succeeds with an empty name and only supplies the first id
    // through next.
    ASSERT_EQ(1, zWmFindWatermark(kStore, id, name, 256, &next));
    EXPECT_EQ(u"", std::u16string(name));
    // next becomes -2 in the same call that returns the last name, so that name is still added
    // before the loop ends.
    while (next != -2) {
        id = next;
        ASSERT_EQ(1, zWmFindWatermark(kStore, id, name, 256, &next));
        names.push_back(name);
    }
    EXPECT_EQ(std::vector<std::u16string>({u"CONFIDENTIAL", u"DRAFT", u"SAMPLE"}), names);
}

TEST_F(CWaterMarkTest, TextWatermarkRoundTripsThroughItsSection) {
    // Id -1 stands for a new watermark. It stays -1 until Save takes an id from the store.
    CTxtWaterMark created(-1, kStore, nullptr, false);
    EXPECT_EQ(-1, created.GetId());
    EXPECT_EQ(100, created.GetDensity());
    created.SetName(u"Mine");
    created.SetText(u"Hello");
    created.SetXOffset(-50);
    created.SetYOffset(120);
    created.SetDensity(60);
    created.SetTimeStampFormat(5);
    created.SetDateTimeAutoUpdate(1);
    LOGFONTW font = {};
    font.lfHeight = 40;
    // One full turn of 3600 too many. It comes back below as 4050 - 3600 = 450.
    font.lfEscapement = 4050;
    font.lfWeight = 700;
    font.lfItalic = 1;
    const CZString face(u"Courier New");
    // The copy brings no terminator. It relies on the zeroed LOGFONTW, where the characters after
    // the name are already 0.
    std::copy(face.c_str(), face.c_str() + face.GetLength(), font.lfFaceName);
    created.SetLogFont(font);
    ASSERT_TRUE(created.Save());
    EXPECT_EQ(1, created.GetId());
    EXPECT_TRUE(Protected());

    // Monochrome: the stored colour is not read and the text is black.
    CTxtWaterMark loaded(1, kStore, nullptr, true);
    // The last constructor argument asks for monochrome, so true here gives colour flag 0.
    EXPECT_EQ(0, loaded.GetColorFlag());
    EXPECT_EQ(CZString(u"Mine"), loaded.GetName());
    EXPECT_EQ(CZString(u"Hello"), loaded.GetText());
    EXPECT_EQ(-50, loaded.GetXOffset());
    EXPECT_EQ(120, loaded.GetYOffset());
    EXPECT_EQ(60, loaded.GetDensity());
    EXPECT_EQ(5, loaded.GetTimeStampFormat());
    EXPECT_EQ(1, loaded.GetDateTimeAutoUpdate());
    EXPECT_EQ(0, loaded.GetRed() + loaded.GetGreen() + loaded.GetBlue());
    const LOGFONTW read = loaded.GetLogFont();
    EXPECT_EQ(40, read.lfHeight);
    EXPECT_EQ(450, read.lfEscapement);
    EXPECT_EQ(700, read.lfWeight);
    EXPECT_EQ(1, read.lfItalic);
    EXPECT_EQ(CZString(u"Courier New"), CZString(read.lfFaceName));
    // A picture object does not load a text section.
    CBmpWaterMark picture(1, kStore, nullptr, false);
    EXPECT_TRUE(picture.GetName().IsEmpty());
}

TEST_F(CWaterMarkTest, SavingAPictureOverATextRemovesTheTextKeys) {
    ASSERT_EQ(3, Add3PreExistingWm(kStore));
    // Section 2 is the text preset DRAFT. The picture object keeps its id but takes nothing from
    // it, and Save then replaces its contents.
    CBmpWaterMark picture(2, kStore, nullptr, false);
    picture.SetBmpFile(u"C:\\pictures\\logo.bmp");
    picture.SetScale(5000);
    // The scale is held between 1 and 1000, so 5000 becomes 1000 and 0 becomes 1.
    EXPECT_EQ(1000, picture.GetScale());
    picture.SetScale(0);
    EXPECT_EQ(1, picture.GetScale());
    picture.SetScale(250);
    // The presets left the store read-only, so Save must lift that before writing and set it again
    // afterwards, as the last check of this test confirms.
    ASSERT_TRUE(picture.Save());
    EXPECT_EQ(ZWMTYPE_BITMAP, zWmGetType(kStore, 2));
    EXPECT_EQ(u"<none>", Get(u"2", u"Text"));
    EXPECT_EQ(u"<none>", Get(u"2", u"FontFaceName"));
    EXPECT_EQ(u"250", Get(u"2", u"Scale"));
    CBmpWaterMark loaded(2, kStore, nullptr, false);
    EXPECT_EQ(CZString(u"C:\\pictures\\logo.bmp"), loaded.GetBmpFile());
    EXPECT_EQ(250, loaded.GetScale());
    // And back: the text object replaces the picture keys.
    CTxtWaterMark text(2, kStore, nullptr, false);
    text.SetText(u"Again");
    ASSERT_TRUE(text.Save());
    EXPECT_EQ(u"<none>", Get(u"2", u"BmpFile"));
    EXPECT_EQ(ZWMTYPE_TEXT, zWmGetType(kStore, 2));
    EXPECT_TRUE(Protected());
}

TEST_F(CWaterMarkTest, StoredValuesAreReadIntoTheirRanges) {
    Put(u"General", u"NextID", u"2");
    Put(u"1", u"Text", u"x");
    Put(u"1", u"Name", std::u16string(300, u'n').c_str());
    // The two option fields fall back to 0 when out of range, while density and colours move to
    // the nearest limit: 150 becomes 100, 300 becomes 255 and -4 becomes 0.
    Put(u"1", u"TimeStampFormat", u"9");
    Put(u"1", u"DateTimeAutoUpdate", u"2");
    Put(u"1", u"Density", u"150");
    Put(u"1", u"Red", u"300");
    Put(u"1", u"Green", u"-4");
    // Numbers are read up to the first character that is not a digit, giving 12 here and 0 for the
    // font height "abc".
    Put(u"1", u"Blue", u"12abc");
    Put(u"1", u"FontHeight", u"abc");
    // The single argument is the colour flag, not an id. Such an object knows no store, so the
    // path must be set before Initialize reads section 1.
    CTxtWaterMark colour(1);
    colour.SetStorePath(kStore);
    colour.Initialize(1);
    EXPECT_EQ(255, colour.GetName().GetLength());
    EXPECT_EQ(0, colour.GetTimeStampFormat());
    EXPECT_EQ(0, colour.GetDateTimeAutoUpdate());
    EXPECT_EQ(100, colour.GetDensity());
    EXPECT_EQ(255, colour.GetRed());
    EXPECT_EQ(0, colour.GetGreen());
    EXPECT_EQ(12, colour.GetBlue());
    EXPECT_EQ(0, colour.GetLogFont().lfHeight);
    Put(u"1", u"Density", u"-3");
    // Initialize can be called again on the same object and takes up the changed value.
    colour.Initialize(1);
    EXPECT_EQ(0, colour.GetDensity());
    Put(u"3", u"Scale", u"0");
    EXPECT_EQ(1, CBmpWaterMark(3, kStore, nullptr, false).GetScale());
    // These readers return what is stored without fitting it to a range, hence -3 for the density
    // below. A missing key gives 0 or the marker string.
    EXPECT_EQ(0, zWmGetIntFromIni(u"Missing", 1, kStore));
    EXPECT_EQ(CZString(u"!@*^%&$#"), zWmGetStrFromIni(u"Missing", 1, kStore));
    EXPECT_EQ(CZString(u"x"), zWmGetStrFromIni(u"Text", 1, kStore));
    EXPECT_EQ(-3, zWmGetIntFromIni(u"Density", 1, kStore));
}

TEST_F(CWaterMarkTest, ListingSkipsSectionsOfLaterVersionsAndTerminatesNames) {
    Put(u"General", u"NextID", u"4");
    Put(u"1", u"Name", u"");
    Put(u"1", u"Version", u"4");
    Put(u"2", u"Name", u"Future");
    Put(u"2", u"Version", u"5");
    Put(u"3", u"Name", std::u16string(300, u'z').c_str());
    WCHAR name[300];
    int next = 0;
    EXPECT_EQ(1, zWmFindWatermark(kStore, 1, name, 256, &next));
    // A stored empty name is listed as one blank, which keeps it apart from a skipped section,
    // whose name comes back empty.
    EXPECT_EQ(u" ", std::u16string(name));
    EXPECT_EQ(2, next);
    EXPECT_EQ(1, zWmFindWatermark(kStore, 2, name, 256, &next));
    // Version 5 is above the 4 that new watermarks carry. The name is withheld, but the call
    // succeeds and next still moves on, so a listing does not stop here.
    EXPECT_EQ(u"", std::u16string(name));
    EXPECT_EQ(3, next);
    // A name that fills the buffer still ends in a terminator.
    std::fill(name, name + 300, u'#');
    EXPECT_EQ(1, zWmFindWatermark(kStore, 3, name, 256, &next));
    // 300 characters are cut to 255, which with the terminator fill the 256 stated.
    EXPECT_EQ(255u, std::u16string(name).size());
    EXPECT_EQ(-2, next);
    // Refusals.
    EXPECT_EQ(0, zWmFindWatermark(kStore, 1, name, 255, &next));
    EXPECT_EQ(-2, next);
    EXPECT_EQ(u"", std::u16string(name));
    EXPECT_EQ(0, zWmFindWatermark(kStore, 1, name, 256, nullptr));
    // Any value but -2, so that the check below proves the refused call wrote to it.
    next = 7;
    EXPECT_EQ(0, zWmFindWatermark(nullptr, 1, name, 256, &next));
    EXPECT_EQ(-2, next);
}

TEST_F(CWaterMarkTest, MacroIdAndFailureValues) {
    EXPECT_EQ(23456, zWmGetMacroId(kStore));
    EXPECT_EQ(23456, zWmGetMacroId(nullptr));
    // A value outside the range is not rejected: the default 23456 is stored in its place. 32767
    // below is still accepted.
    for (int bad : {0, -5, 40000}) {
        zWmSetMacroId(kStore, bad);
        EXPECT_EQ(u"23456", Get(u"General", u"MacroID")) << bad;
    }
    zWmSetMacroId(kStore, 32767);
    EXPECT_EQ(32767, zWmGetMacroId(kStore));
    zWmSetMacroId(nullptr, 5);
    EXPECT_TRUE(Protected());
    EXPECT_EQ(ZWMTYPE_NONE, zWmGetType(nullptr, 1));
    EXPECT_EQ(ZWMTYPE_NONE, zWmGetType(kStore, 0));
    // A valid id without a section counts as a picture; ZWMTYPE_NONE is kept for a null path or an
    // id below 1.
    EXPECT_EQ(ZWMTYPE_BITMAP, zWmGetType(kStore, 9));
    EXPECT_EQ(0, zWmDelete(nullptr, 1));
    EXPECT_EQ(0, zWmDelete(kStore, -1));
    // A bad id gives -1, or an empty string below, unlike the 0 and the marker string of a missing
    // key.
    EXPECT_EQ(-1, zWmGetIntFromIni(u"Density", 0, kStore));
    EXPECT_TRUE(zWmGetStrFromIni(u"Name", -3, kStore).IsEmpty());
    ASSERT_EQ(3, Add3PreExistingWm(kStore));
    EXPECT_EQ(1, zWmDelete(kStore, 2));
    EXPECT_EQ(u"<none>", Get(u"2", u"Name"));
    EXPECT_TRUE(Protected());
    // No object without an id can be saved.
    CTxtWaterMark none(0);
    // -2 marks an object that was never given an id, as opposed to -1 for a new one, which Save
    // accepts.
    EXPECT_EQ(-2, none.GetId());
    none.SetStorePath(kStore);
    EXPECT_FALSE(none.Save());
}

TEST_F(CWaterMarkTest, IdsComeFromNextIdAndEndAt65535) {
    // A damaged negative counter continues above the highest section.
    Put(u"General", u"NextID", u"-7");
    Put(u"12", u"Name", u"kept");
    // The lower id is written last, so neither the last section nor the number of sections gives
    // the right answer; only the highest id, 12, leads to 13.
    Put(u"3", u"Name", u"kept too");
    CTxtWaterMark first(-1, kStore, nullptr, false);
    ASSERT_TRUE(first.Save());
    EXPECT_EQ(13, first.GetId());
    EXPECT_EQ(u"kept", Get(u"12", u"Name"));
    EXPECT_EQ(u"14", Get(u"General", u"NextID"));
    // The last id, then a full store writes nothing.
    Put(u"General", u"NextID", u"65535");
    CBmpWaterMark last(-1, kStore, nullptr, false);
    // Taking 65535 moves the counter to 65536, which is past the last id. The next Save therefore
    // fails and leaves the object at -1, the counter unchanged and no new section.
    ASSERT_TRUE(last.Save());
    EXPECT_EQ(65535, last.GetId());
    CBmpWaterMark full(-1, kStore, nullptr, false);
    EXPECT_FALSE(full.Save());
    EXPECT_EQ(-1, full.GetId());
    EXPECT_EQ(u"65536", Get(u"General", u"NextID"));
    EXPECT_EQ(u"<none>", Get(u"65536", u"Version"));
}

TEST_F(CWaterMarkTest, NewWatermarksTakeThePaperOfTheCountry) {
    PlatformSetUserLocale(49, 0);
    CTxtWaterMark a4(-1, kStore, nullptr, false);
    EXPECT_EQ(9, a4.GetPaperID());
    // Tenths of a millimetre: A4 is 210.0 by 297.0 mm. Letter below is 8.5 by 11 inches, and at
    // 254 tenths an inch that makes 2159 by 2794.
    EXPECT_EQ(2100, a4.GetPaperX_in10thMm());
    EXPECT_EQ(2970, a4.GetPaperY_in10thMm());
    CBmpWaterMark a4Picture(-1, kStore, nullptr, false);
    EXPECT_EQ(9, a4Picture.GetPaperID());
    EXPECT_EQ(100, a4Picture.GetScale());
    PlatformSetUserLocale(1, 1);
    CTxtWaterMark letter(-1, kStore, nullptr, false);
    EXPECT_EQ(1, letter.GetPaperID());
    EXPECT_EQ(2159, letter.GetPaperX_in10thMm());
    EXPECT_EQ(2794, letter.GetPaperY_in10thMm());
    // The empty object: white-to-start colour when the flag is set.
    CTxtWaterMark white(1);
    EXPECT_EQ(255, white.GetRed());
    EXPECT_EQ(255, white.GetBlue());
    LOGFONTW font = {};
    font.lfEscapement = 7250;
    white.SetLogFont(font);
    // Whole turns are dropped: 7250 - 2 * 3600 = 50.
    EXPECT_EQ(50, white.GetLogFont().lfEscapement);
    white.SetDateTimeAutoUpdate(3);
    EXPECT_EQ(0, white.GetDateTimeAutoUpdate());
}

// Store files edited by hand: whatever they hold, reading, listing and
// handing out ids stay within their ranges.
TEST_F(CWaterMarkTest, HostileStoreContentIsReadSafely) {
    // Among the contents are a counter too large for an int, a section id of 2147483647 to which 1
    // cannot be added, texts longer than their fields, and version 65541, which is 5 in its low 16
    // bits.
    const std::string hostile[] = {
        "[General]\nNextID=99999999999999999999\n[1]\nText=a\n",
        "[General]\nNextID=-2147483648\n[2147483647]\nName=x\n[-5]\nName=y\n",
        "[General]\nNextID=+3\n[1]\nName=" + std::string(10000, 'n') + "\nText=" + std::string(5000, 't') +
            "\nFontFaceName=" + std::string(400, 'f') + "\nFontEscapement=-2147483648\n",
        "[General]\nNextID=3\n[1]\nVersion=-1\nName=hidden\n[2]\nVersion=65541\nName=wraps\n",
        std::string("\xEF\xBB\xBF[General]\nNextID=2\n[1]\nName=\xFF\xFE\x00x\nDensity=99999999999\n", 45),
        "[General\nNextID\n=\n[]\n[1]]\n==\n",
    };
    for (const std::string& content : hostile) {
        // The Save at the end of the previous round may have left the file read-only, which would
        // block replacing it.
        SetFileAttributesW(kStore, FILE_ATTRIBUTE_NORMAL);
        kqtest::PutFile(kStore, content);
        WCHAR name[256];
        int next = 0;
        int id = 0;
        int listed = 0;
        // Each round reads the name of one id and then loads the next one, so the last id has been
        // loaded by the time next becomes -2. The cap of 10 bounds the loop when a damaged counter
        // promises a huge number of ids.
        while (zWmFindWatermark(kStore, id, name, 256, &next) == 1 && next != -2 && listed < 10) {
            EXPECT_LT(std::u16string(name).size(), 256u);
            id = next;
            ++listed;
            CTxtWaterMark text(1);
            text.SetStorePath(kStore);
            text.Initialize(id);
            EXPECT_LE(text.GetDensity(), 100);
            EXPECT_LE(text.GetText().GetLength(), 255);
            // The face name field has 32 characters, so at most 31 may be used if the terminator
            // is to fit.
            EXPECT_LT(CZString(text.GetLogFont().lfFaceName).GetLength(), 32);
            EXPECT_GE(CBmpWaterMark(id, kStore, nullptr, false).GetScale(), 1);
        }
        CTxtWaterMark fresh(-1, kStore, nullptr, false);
        // Save may refuse a damaged store; only an id it does hand out must lie within 1 to 65535.
        if (fresh.Save()) {
            EXPECT_GT(fresh.GetId(), 0);
            EXPECT_LT(fresh.GetId(), 65536);
        }
    }
}

}  // namespace

}  // namespace c_water_mark_test
