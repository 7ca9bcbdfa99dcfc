// The editor's watermark store: new and edited definitions in the per-user
// print and LAN-fax files, read back by the editor and by kqutil's
// generator; ids handed out under one lock shared with kqutil, also across
// processes; the full store told to the user.
#include "uicomponent/watermark/WatermarkDefinitionStore.h"

#include <gtest/gtest.h>
#include <map>
#include <string>
#include "environment/User.h"
#include "utilities/utilitiesdll/files/UTF8Ini.h"
#include "watermark/CWaterMark.h"
#include "watermark/WatermarkDraw.h"
#include "watermark/WatermarkStore.h"
#include "tests/support/ChildProcesses.h"
#include "tests/support/TestSupport.h"
#include "platform/PlatformTesting.h"
#include "platform/files/WinFile.h"
#include "platform/gdi/WinGdi.h"

namespace watermark_definition_store_test {

namespace {

class FeatureTable : public WatermarkStoreFeatures {
public:
    CZString optionValue(const CZString& feature) const override { return Get(feature); }
    void setOptionValue(const CZString& feature, const CZString& value) override { values[Key(feature)] = value; }
    CZString stringValue(const CZString& feature) const override { return Get(feature); }
    void setStringValue(const CZString& feature, const CZString& value) override { values[Key(feature)] = value; }
    bool productPrintsColour() const override { return colourProduct; }
    int screenPixelsPerInch() const override { return 96; }

    // Looks up with find, not with operator[], so asking for an unset feature adds no entry. It
    // gives an empty CZString, which a test cannot tell from a feature that was set to empty.
    CZString Get(const CZString& feature) const {
        auto found = values.find(Key(feature));
        return found == values.end() ? CZString() : found->second;
    }
    static std::u16string Key(const CZString& feature) { return std::u16string(feature.c_str()); }

    std::map<std::u16string, CZString> values;
    bool colourProduct = true;
};

// Each test starts without a print or fax store in the user's folder. That is why the first new
// watermark in a test gets id 1 unless the test seeds a counter with Put.
class WatermarkDefinitionStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = User(CZString(u"PrinterDriver")).GetUserApplicationDirectory() + u"\\Zelor";
        printPath = folder + u"\\ZlrWmV5.ini";
        faxPath = folder + u"\\ZlrFaxWmV5.ini";
        kqtest::PutFile(std::u16string((folder + u"\\placeholder").c_str()), "");
        for (const CZString& path : {printPath, faxPath}) {
            // A save leaves the store hidden and read-only, and DeleteFileW refuses a read-only
            // file. Without this step a store from an earlier test would survive and shift the ids
            // expected here.
            SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
            DeleteFileW(path.c_str());
        }
        // Message box records outlive a test, and the full-store test expects exactly one.
        PlatformResetMessageBoxes();
        // A save takes the kind of watermark from this option and writes it into the definition,
        // as the picture test shows. The default here is text; a test of another kind must set the
        // option before it saves.
        features.setOptionValue(CZString(u"zdrv-priv-ui-watermark-type-options"),
                                CZString(u"zdrv-priv-ui-watermark-type-text"));
        features.setOptionValue(CZString(u"zdrv-priv-ui-watermark-color-options"),
                                CZString(u"zdrv-priv-ui-watermark-color"));
    }

    // Lifts the protection first, because a test may overwrite a store that a save has just made
    // read-only, as the loop over the NextID cases does.
    void Put(const CZString& path, const char* text) {
        SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        kqtest::PutFile(std::u16string(path.c_str()), text);
    }
    // The default "<absent>" lets a test tell a missing key from one with an empty value. Values
    // longer than 1023 characters would be cut by the buffer.
    static CZString Read(const CZString& path, const WCHAR* section, const WCHAR* key) {
        WCHAR buffer[1024] = {0};
        UTF8Ini().GetPrivateProfileStringW(section, key, u"<absent>", buffer, 1024, path.c_str());
        return CZString(buffer);
    }
    static std::string N(const CZString& text) { return kqtest::N(text.c_str()); }

    // The id keeps its default of 0, so the first save treats the definition as new and hands out
    // an id. The paper is in tenths of a millimetre: 2159 by 2794 is a portrait letter page.
    WatermarkDefinition TextDefinition(const char16_t* name, const char16_t* text) {
        WatermarkDefinition d;
        d.textName = CZString(name);
        d.text = CZString(text);
        d.paperWidth = 2159;
        d.paperLength = 2794;
        d.colourEnabled = true;
        d.colour = WatermarkColour{200, 10, 20};
        return d;
    }

    CZString folder, printPath, faxPath;
    FeatureTable features;
};

TEST_F(WatermarkDefinitionStoreTest, FirstSaveCreatesTheStoreAndTheGeneratorListsTypesAndDrawsIt) {
    WatermarkDefinition d = TextDefinition(u"Draft copy", u"DRAFT");
    // Offsets are stored as whole hundredths with the rest cut off: 1.239 becomes 123, where
    // rounding would give 124, and -0.5 becomes -50.
    d.offsetX = 1.239f;
    d.offsetY = -0.5f;
    d.density = 60;
    // The store works on the caller's definition, not on a copy: the id handed out by the save
    // appears in d. The definition must therefore live as long as the store.
    WatermarkDefinitionStore store(d, features, true);
    EXPECT_EQ(store.getWatermarkStorePath(), printPath);
    EXPECT_EQ(store.getFaxWatermarkStorePath(), faxPath);
    ASSERT_TRUE(store.saveWatermark(nullptr));
    EXPECT_EQ(d.id, 1);
    EXPECT_EQ(Read(printPath, u"General", u"Version"), u"1");
    // NextID holds the next id to hand out, not the last one used, so it is 2 after id 1.
    EXPECT_EQ(Read(printPath, u"General", u"NextID"), u"2");
    EXPECT_EQ(Read(printPath, u"1", u"XOffset"), u"123");
    EXPECT_EQ(Read(printPath, u"1", u"YOffset"), u"-50");
    EXPECT_EQ(Read(printPath, u"1", u"Red"), u"200");
    EXPECT_EQ(Read(printPath, u"1", u"m_Color"), u"1");
    EXPECT_EQ(Read(printPath, u"1", u"FontFaceName"), u"Arial");
    const DWORD attributes = GetFileAttributesW(printPath.c_str());
    EXPECT_TRUE(attributes & FILE_ATTRIBUTE_HIDDEN);
    EXPECT_TRUE(attributes & FILE_ATTRIBUTE_READONLY);

    WCHAR name[256];
    int next = 0;
    // The listing is a walk. Starting from 0 gives the first id in next; passing that id fills in
    // its name and gives the id after it, or -2 when there is none.
    ASSERT_EQ(zWmFindWatermark(printPath.c_str(), 0, name, 256, &next), 1);
    EXPECT_EQ(next, 1);
    ASSERT_EQ(zWmFindWatermark(printPath.c_str(), 1, name, 256, &next), 1);
    EXPECT_EQ(CZString(name), u"Draft copy");
    EXPECT_EQ(next, -2);
    EXPECT_EQ(zWmGetType(printPath.c_str(), 1), ZWMTYPE_TEXT);
    CTxtWaterMark generated(1, printPath, nullptr, true);
    EXPECT_EQ(generated.GetText(), u"DRAFT");
    EXPECT_EQ(generated.GetXOffset(), 123);
    // lfEscapement counts tenths of a degree, so 450 is text rising at 45 degrees, the angle of a
    // definition whose font was left at its defaults.
    EXPECT_EQ(generated.GetLogFont().lfEscapement, 450);

    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    // Made from the screen DC, because a fresh memory DC holds a monochrome bitmap and a bitmap
    // compatible with it would have no colours. The size is the page at about one pixel per
    // millimetre: 2159 by 2794 tenths become 216 by 280.
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 216, 280);
    ReleaseDC(nullptr, screen);
    HGDIOBJ old = SelectObject(dc, bitmap);
    RECT all{0, 0, 216, 280};
    // A new bitmap has no defined content. Painting it white first means that each pixel of
    // another colour counted below comes from the preview.
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    EXPECT_EQ(zWmDrawPreview(dc, nullptr, &all, SIZE{2159, 2794}, nullptr, 1, 0, printPath.c_str()), 1);
    int ink = 0;
    // Samples every second pixel both ways, 108 by 140 points. The threshold only asks that
    // something was drawn and leaves the exact shapes to the font renderer.
    for (int y = 0; y < 280; y += 2)
        for (int x = 0; x < 216; x += 2) ink += GetPixel(dc, x, y) != RGB(255, 255, 255);
    EXPECT_GT(ink, 20);
    // The bitmap has to leave the DC before it is deleted, since GDI does not delete an object
    // that is still selected.
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
}

TEST_F(WatermarkDefinitionStoreTest, NextIdRulesAndEditsKeepTheCounter) {
    // A counter of 0 or one that is not a number starts at id 1. A usable counter is itself the id
    // handed out: 5 gives id 5 and leaves 6.
    struct Case {
        const char* nextId;
        int id;
        const char16_t* nextAfter;
    } cases[] = {{"0", 1, u"2"}, {"x", 1, u"2"}, {"5", 5, u"6"}};
    for (const Case& c : cases) {
        Put(printPath, (std::string("[General]\nNextID=") + c.nextId + "\n").c_str());
        // A new definition each round: one that was already saved carries its id, and saving it
        // again would be an edit that leaves the counter alone.
        WatermarkDefinition d = TextDefinition(u"n", u"t");
        WatermarkDefinitionStore store(d, features, true);
        ASSERT_TRUE(store.saveWatermark(nullptr)) << c.nextId;
        EXPECT_EQ(d.id, c.id) << c.nextId;
        EXPECT_EQ(Read(printPath, u"General", u"NextID"), c.nextAfter) << c.nextId;
    }
    // A damaged negative counter continues above the highest section.
    Put(printPath, "[General]\nNextID=-7\n[4]\nName=a\n[9]\nName=b\n");
    WatermarkDefinition fresh = TextDefinition(u"n", u"t");
    WatermarkDefinitionStore freshStore(fresh, features, true);
    ASSERT_TRUE(freshStore.saveWatermark(nullptr));
    // The highest section is 9, so the save takes 10. Restarting at 1 would work its way up to
    // sections 4 and 9 and overwrite them.
    EXPECT_EQ(fresh.id, 10);

    // An id that is already set makes the save an edit. Section 3 is rewritten and the counter
    // stays at 7. The old MacroID shows that the section is replaced as a whole: a key the editor
    // does not write is gone afterwards.
    Put(printPath, "[General]\nNextID=7\nVersion=1\n[3]\nName=old\nText=old\nMacroID=12\n");
    WatermarkDefinition edited = TextDefinition(u"edited", u"new text");
    edited.id = 3;
    WatermarkDefinitionStore store(edited, features, true);
    ASSERT_TRUE(store.saveWatermark(nullptr));
    EXPECT_EQ(edited.id, 3);
    EXPECT_EQ(Read(printPath, u"General", u"NextID"), u"7");
    EXPECT_EQ(Read(printPath, u"3", u"Name"), u"edited");
    EXPECT_EQ(Read(printPath, u"3", u"Text"), u"new text");
    EXPECT_EQ(Read(printPath, u"3", u"MacroID"), u"<absent>");
}

TEST_F(WatermarkDefinitionStoreTest, FullStoreSavesNothingAndTellsTheUser) {
    // With the counter at 65536 no id is left to hand out. The save must fail before it changes
    // anything: the definition keeps id 0, the counter stays and no section 65536 appears.
    Put(printPath, "[General]\nNextID=65536\nVersion=1\n");
    WatermarkDefinition d = TextDefinition(u"n", u"t");
    WatermarkDefinitionStore store(d, features, true);
    EXPECT_FALSE(store.saveWatermark(nullptr));
    EXPECT_EQ(d.id, 0);
    EXPECT_EQ(Read(printPath, u"General", u"NextID"), u"65536");
    EXPECT_EQ(Read(printPath, u"65536", u"Name"), u"<absent>");
    const std::vector<PlatformMessageBoxRecord> shown = PlatformMessageBoxRecords();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, std::u16string(WatermarkDefinitionStore::kStoreFullText));
}

TEST_F(WatermarkDefinitionStoreTest, PictureOverTextLeavesNoTextKeys) {
    // The old text watermark spells its name key NAME, while the store is also read as Name; key
    // lookup ignores case. Its text keys must go, or the section would describe a text and a
    // picture at once.
    Put(printPath, "[General]\nNextID=3\n[2]\nNAME=words\nText=words\nRed=9\nFontHeight=40\nFontFaceName=Arial\n");
    WatermarkDefinition d;
    d.id = 2;
    d.scale = 80;
    d.picturePath = CZString(u"C:\\pictures\\logo.bmp");
    features.setOptionValue(CZString(u"zdrv-priv-ui-watermark-type-options"),
                            CZString(u"zdrv-priv-ui-watermark-type-picture"));
    // The picture's name comes from this feature and not from the path: the save copies it into
    // pictureName.
    features.setStringValue(CZString(u"zdrv-priv-ui-watermark-name"), CZString(u"logo"));
    WatermarkDefinitionStore store(d, features, true);
    ASSERT_TRUE(store.saveWatermark(nullptr));
    EXPECT_EQ(d.kind, WatermarkKindPicture);
    EXPECT_EQ(d.pictureName, u"logo");
    // Green, Blue and TimeStampFormat were not in the seeded section, so for them the check is
    // that saving a picture does not write them.
    for (const char16_t* key : {u"Text", u"Red", u"Green", u"Blue", u"FontHeight", u"FontFaceName", u"TimeStampFormat"})
        EXPECT_EQ(Read(printPath, u"2", key), u"<absent>") << kqtest::N(key);
    EXPECT_EQ(Read(printPath, u"2", u"BmpFile"), u"C:\\pictures\\logo.bmp");
    EXPECT_EQ(Read(printPath, u"2", u"Scale"), u"80");
    EXPECT_EQ(zWmGetType(printPath.c_str(), 2), ZWMTYPE_BITMAP);
    CBmpWaterMark generated(2, printPath, nullptr, false);
    EXPECT_EQ(generated.GetScale(), 80);
}

TEST_F(WatermarkDefinitionStoreTest, ReadingTakesStoredValuesIntoTheirRanges) {
    // Both strings are longer than the 255 characters a definition holds.
    const std::string longName(300, 'n'), longText(300, 't');
    Put(printPath, ("[General]\nNextID=4\n"
                    "[1]\nWatermark Type=0\nXOFFSET=70000\nYOffset=-25\nTEXT=" + longText + "\nName=" + longName +
                    "\nDENSITY=356\nPORTRAIT=2\nRed=300\nGreen=5\nBlue=6\nm_Color=1\nFontHeight=36\n"
                    "FontFaceName=ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghij\nFontItalic=257\n"
                    "[2]\nWatermark Type=1\nDateTimeAutoUpdate=5\nTimeStampFormat=9\nText=Stamp\n"
                    "[3]\nWatermark Type=1\nDateTimeAutoUpdate=1\nTimeStampFormat=2\n").c_str());
    WatermarkDefinition d;
    d.id = 1;
    WatermarkDefinitionStore store(d, features, true);
    ASSERT_TRUE(store.readWatermarkDefinition());
    EXPECT_EQ(d.kind, WatermarkKindText);
    EXPECT_EQ(d.textName.GetLength(), 255);
    EXPECT_EQ(d.text.GetLength(), 255);
    // Only the definition's copy is cut. The feature published to the editor still carries all 300
    // characters.
    EXPECT_EQ(features.Get(CZString(u"zdrv-priv-ui-watermark-text")).GetLength(), 300);
    // The raw offset keeps the low 16 bits: 70000 - 65536 = 4464.
    EXPECT_EQ(d.rawOffsetX, static_cast<int16_t>(70000));
    EXPECT_FLOAT_EQ(d.offsetY, -0.25f);
    // The density keeps its low byte: 356 - 256 = 100.
    EXPECT_EQ(d.density, 356 & 0xFF);
    EXPECT_TRUE(d.portrait);
    // A colour definition read with the colour not yet enabled: its colour.
    EXPECT_TRUE(d.colourEnabled);
    EXPECT_TRUE(d.colourPreview);
    // Colour parts are cut to a byte as well, so a red of 300 reads as 300 - 256 = 44.
    EXPECT_EQ(d.colour, (WatermarkColour{44, 5, 6}));
    EXPECT_EQ(d.font.pointSize, 36);
    // 36 points at the table's 96 pixels per inch are 36 * 96 / 72 = 48 pixels. The minus sign
    // asks GDI for a character height instead of a cell height.
    EXPECT_EQ(d.font.cellHeight, -48);
    // The stored face name has 36 characters. LOGFONT has room for 32 including the terminator,
    // which leaves 31.
    EXPECT_EQ(d.font.faceName.GetLength(), 31);
    EXPECT_EQ(d.font.italic, 1);
    EXPECT_EQ(features.Get(CZString(u"zdrv-priv-ui-watermark-type-options")), u"zdrv-priv-ui-watermark-type-text");

    WatermarkDefinition stamp;
    stamp.id = 2;
    WatermarkDefinitionStore stampStore(stamp, features, true);
    ASSERT_TRUE(stampStore.readWatermarkDefinition());
    EXPECT_EQ(stamp.kind, WatermarkKindTimeStamp);
    // An auto-update value of 5 reads as off, while the 1 in section 3 below is kept.
    EXPECT_EQ(stamp.dateTimeAutoUpdate, 0);
    EXPECT_EQ(stamp.textName, u"");
    EXPECT_EQ(stamp.timeStampName, u"");  // no "NAME": empty, not the marker
    // The stored format 9 lies past the eight layouts and is published as the weekday, date, time
    // and zone option.
    EXPECT_EQ(features.Get(CZString(u"zdrv-priv-ui-watermark-timestamp-options")),
              u"zdrv-priv-ui-watermark-weekday-datetime-timezone");
    // The same store object reads another section once the id in its definition changes, because
    // it refers to stamp itself.
    stamp.id = 3;
    ASSERT_TRUE(stampStore.readWatermarkDefinition());
    EXPECT_EQ(stamp.dateTimeAutoUpdate, 1);
    EXPECT_EQ(features.Get(CZString(u"zdrv-priv-ui-watermark-type-options")), u"zdrv-priv-ui-watermark-type-timestamp");
    EXPECT_EQ(features.Get(CZString(u"zdrv-priv-ui-watermark-timestamp-options")), u"zdrv-priv-ui-watermark-time");
}

TEST_F(WatermarkDefinitionStoreTest, ColourKeysFollowTheColourOptionAndTheStore) {
    // Colour off: the remembered colour is written, the colour becomes black.
    WatermarkDefinition d = TextDefinition(u"grey", u"g");
    // The definition's own colour is 200, 10, 20, so a Red of 1 below can only come from the
    // remembered colour.
    d.colourEnabled = false;
    d.rememberedColour = WatermarkColour{1, 2, 3};
    features.setOptionValue(CZString(u"zdrv-priv-ui-watermark-color-options"), CZString(u"zdrv-priv-ui-watermark-grey"));
    WatermarkDefinitionStore store(d, features, true);
    ASSERT_TRUE(store.saveWatermark(nullptr));
    EXPECT_EQ(Read(printPath, u"1", u"Red"), u"1");
    EXPECT_EQ(Read(printPath, u"1", u"Blue"), u"3");
    EXPECT_TRUE(d.colour.isBlack());

    // The LAN-fax store: its own file and type option, never "m_Color" 1.
    WatermarkDefinition fax = TextDefinition(u"fax", u"f");
    features.setOptionValue(CZString(u"zdrv-priv-ui-lanfax-watermark-type-options"),
                            CZString(u"zdrv-priv-ui-lanfax-watermark-type-text"));
    // Colour is switched back on, so that the m_Color of 0 in the fax file comes from the fax
    // store and not from the colour option.
    features.setOptionValue(CZString(u"zdrv-priv-ui-watermark-color-options"), CZString(u"zdrv-priv-ui-watermark-color"));
    WatermarkDefinitionStore faxStore(fax, features, false);
    ASSERT_TRUE(faxStore.saveWatermark(nullptr));
    EXPECT_EQ(Read(faxPath, u"1", u"NAME"), u"fax");
    EXPECT_EQ(Read(faxPath, u"1", u"m_Color"), u"0");
    // The fax save took id 1 from the fax file's own counter. The print counter still stands where
    // the single print save left it.
    EXPECT_EQ(Read(printPath, u"General", u"NextID"), u"2");
    WatermarkDefinition back;
    back.id = 1;
    WatermarkDefinitionStore backStore(back, features, false);
    ASSERT_TRUE(backStore.readWatermarkDefinition());
    EXPECT_EQ(back.textName, u"fax");
    EXPECT_EQ(features.Get(CZString(u"zdrv-priv-ui-lanfax-watermark-text")), u"f");
    EXPECT_FALSE(back.colourEnabled);
}

TEST_F(WatermarkDefinitionStoreTest, ProtectionIsRestoredAfterAUserLiftedIt) {
    WatermarkDefinition d = TextDefinition(u"n", u"t");
    WatermarkDefinitionStore store(d, features, true);
    ASSERT_TRUE(store.saveWatermark(nullptr));
    SetFileAttributesW(printPath.c_str(), FILE_ATTRIBUTE_NORMAL);
    // The definition has its id by now, so this save is an edit. It too must put both attributes
    // back on a file whose protection was lifted.
    ASSERT_TRUE(store.saveWatermark(nullptr));
    const DWORD attributes = GetFileAttributesW(printPath.c_str());
    EXPECT_TRUE(attributes & FILE_ATTRIBUTE_HIDDEN);
    EXPECT_TRUE(attributes & FILE_ATTRIBUTE_READONLY);
    WatermarkDefinitionStore::setStoreFileAttributes(false, printPath);
    EXPECT_FALSE(GetFileAttributesW(printPath.c_str()) & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY));
    // Protecting a file that does not exist must not create one.
    WatermarkDefinitionStore::setStoreFileAttributes(true, folder + u"\\missing.ini");
    EXPECT_EQ(GetFileAttributesW((folder + u"\\missing.ini").c_str()), INVALID_FILE_ATTRIBUTES);
}

// The editor saving in this process while a child hands out ids through
// kqutil: every id once, every section kept.
TEST_F(WatermarkDefinitionStoreTest, SavingBesideAnotherProcessHandingOutIdsLosesNothing) {
    const int kRounds = 25;
    const std::u16string path(printPath.c_str());
    std::vector<int> ours;
    // Both writers run as children and index chooses the role. The exit codes tell failures apart:
    // 1 for no id, 2 for a section not written, 3 for a failed save.
    const std::vector<int> codes = kqtest::RunInChildren(2, [&](int index) {
        if (index == 0) {
            for (int i = 0; i < kRounds; ++i) {
                // Handing out the id and writing its section are two steps here, so an editor save
                // can fall between them. It must neither reuse the id nor lose the section written
                // afterwards.
                const int id = zWmHandOutId(path.c_str());
                if (id <= 0) return 1;
                CZString section;
                section.Format(u"%d", id);
                if (!UTF8Ini().WritePrivateProfileStringW(section.c_str(), u"Name", u"kqutil", path.c_str())) return 2;
            }
            return 0;
        }
        FeatureTable childFeatures = features;
        for (int i = 0; i < kRounds; ++i) {
            // A definition with id 0 in each round makes every save take a new id instead of
            // editing the previous section.
            WatermarkDefinition d = TextDefinition(u"editor", u"e");
            WatermarkDefinitionStore store(d, childFeatures, true);
            if (!store.saveWatermark(nullptr)) return 3;
        }
        return 0;
    });
    ASSERT_EQ(codes, (std::vector<int>{0, 0}));
    // Two times 25 ids starting at 1 use up 1 to 50, so the counter ends at 51. A lower value
    // would mean that an id was handed out twice.
    EXPECT_EQ(N(Read(printPath, u"General", u"NextID")), "51");
    int kqutil = 0, editor = 0;
    for (int id = 1; id <= 2 * kRounds; ++id) {
        CZString section;
        section.Format(u"%d", id);
        const CZString name = Read(printPath, section.c_str(), u"Name");
        // A section counts for one writer at most. With 50 sections, 25 for each side means that
        // there is no gap and that neither overwrote the other.
        kqutil += name == u"kqutil";
        editor += name == u"editor";
        if (name == u"editor") {
            EXPECT_EQ(N(Read(printPath, section.c_str(), u"Text")), "e") << id;
        }
    }
    EXPECT_EQ(kqutil, kRounds);
    EXPECT_EQ(editor, kRounds);
}

}  // namespace

}  // namespace watermark_definition_store_test
