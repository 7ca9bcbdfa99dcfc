// Gen5xGenerateWmPDL: the block layouts of PCL (macro id 23456 by default),
// PostScript (normal and fax, run over two pages in Ghostscript) and PCL XL
// (the user stream decoded), the driver's private escapes byte for byte,
// the paper of the job, and every failure closing what it opened.
#include "watermark/WatermarkMacro.h"

#include <gtest/gtest.h>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>
#include "utilities/utilitiesdll/machine/OperatingSystem.h"
#include "watermark/WatermarkDraw.h"
#include "watermark/WatermarkLayout.h"
#include "watermark/WatermarkStore.h"
#include "tests/kqutil/watermark/WatermarkTestMachine.h"
#include "tests/support/PclDecoder.h"
#include "tests/support/PclXlDecoder.h"
#include "platform/spooler/WinPrinterDC.h"

namespace watermark_macro_test {

namespace {

using wmtest::kStore;
const ByteBuffer kMatrix(256, 128);

// Copies of a macro's parts that stay readable after the macro itself is freed. ok stays false for
// a null macro, so a test asserts it before trusting the strings; hasB tells a missing middle
// block from one that is merely empty.
struct Blocks {
    bool ok = false;
    DWORD flags = 0;
    std::string a, c;
    bool hasB = false;
    std::string b;
};

// The blocks of a macro, after checking its header; frees it.
Blocks Take(PDLMACRO* macro) {
    // The header checks use EXPECT because ASSERT can't be used in a function that returns a
    // value; it also means a failed check still goes on to the clean-up.
    Blocks blocks;
    if (macro == nullptr) return blocks;
    const char* bytes = reinterpret_cast<const char*>(macro);
    // Offsets count bytes from the start of the macro and the blocks lie without gaps. For the
    // default PCL macro, A has 14 bytes at 32, B has 14 at 46, C starts at 60, and totalSize is 60
    // plus the length of C.
    EXPECT_EQ(macro->offsetA, 32u);
    const DWORD afterA = macro->offsetA + macro->lengthA;
    if (macro->offsetB != 0) {
        EXPECT_EQ(macro->offsetB, afterA);
        EXPECT_EQ(macro->offsetC, macro->offsetB + macro->lengthB);
    } else {
        // An absent B is marked by offset 0 and must take no room, so C moves up to the end of A.
        EXPECT_EQ(macro->lengthB, 0u);
        EXPECT_EQ(macro->offsetC, afterA);
    }
    EXPECT_EQ(macro->totalSize, macro->offsetC + macro->lengthC);
    blocks.ok = true;
    blocks.flags = macro->drawFlags;
    // Pointer and length are passed together because PCL XL blocks are binary: a zero byte would
    // end a plain C-string copy early.
    blocks.a.assign(bytes + macro->offsetA, macro->lengthA);
    blocks.hasB = macro->offsetB != 0;
    if (blocks.hasB) blocks.b.assign(bytes + macro->offsetB, macro->lengthB);
    blocks.c.assign(bytes + macro->offsetC, macro->lengthC);
    // Freeing has to come last, since bytes points into the macro.
    EXPECT_EQ(Gen5xGenerateWmPDLCleanup(macro), nullptr);
    return blocks;
}

std::vector<unsigned char> Bytes(const std::string& s) { return std::vector<unsigned char>(s.begin(), s.end()); }

// Fixture whose tests compare exact numbers of recorded escapes, so the record is emptied after
// the base set-up and before the test body runs.
class WatermarkMacroTest : public wmtest::WatermarkTest {
protected:
    void SetUp() override {
        WatermarkTest::SetUp();
        PlatformResetEscapes();
    }
    // Hands the raw macro straight to Take, so no caller has to free it. A failed generation shows
    // up as ok being false, not as a crash.
    Blocks Generate(int id, DWORD drawFlags, DWORD languageFlags, const DEVMODEW& dm,
                    const WCHAR* printer = u"Colour") {
        return Take(Gen5xGenerateWmPDL(nullptr, &dm, printer, kStore, id, 100, drawFlags, languageFlags, &kMatrix,
                                       nullptr, 0));
    }
    // No temporary file of the draws is left behind.
    static size_t TemporaryFiles() {
        WCHAR folder[MAX_PATH] = {};
        GetTempPathW(MAX_PATH, folder);
        size_t n = 0;
        // With an error code the iterator becomes the end iterator when the folder cannot be
        // opened, so the count is then 0 instead of an exception.
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(kqtest::LinuxPath(folder), error))
            if (entry.path().filename().string().rfind("ZWM", 0) == 0) ++n;
        return n;
    }
};

// A paper record of the driver's capability 0xFFF5.
std::vector<BYTE> PaperRecord(short id, LONG width, LONG length, const std::u16string& name) {
    // Zero filling leaves unset fields at 0 and ends a short name. The id sits at byte 0, width at
    // 4, length at 8 and the name at 24, two bytes a character: a name of 32 characters fills
    // bytes 24 to 87. Longer names are cut at 64 characters.
    std::vector<BYTE> r(kWmPaperRecordSize, 0);
    std::memcpy(r.data(), &id, 2);
    std::memcpy(r.data() + 4, &width, 4);
    std::memcpy(r.data() + 8, &length, 4);
    std::memcpy(r.data() + 24, name.data(), std::min<size_t>(name.size(), 64) * 2);
    return r;
}

}  // namespace

TEST_F(WatermarkMacroTest, PclMacroWithTheDefaultIdAndTheEscapesOfTheDriver) {
    const int id = AddText(u"DRAFT");
    const Blocks blocks = Generate(id, 0x2, kWmPdlPcl, wmtest::Letter(600, DMCOLOR_COLOR));
    ASSERT_TRUE(blocks.ok);
    EXPECT_EQ(blocks.flags, 0x2u);
    // Y selects the macro id and X acts on it: A calls the macro (3), B deletes it (8), and C
    // wraps its definition between start (0) and stop (1). The three must name the same id.
    EXPECT_EQ(blocks.a, "\033&f23456Y\033&f3X");
    ASSERT_TRUE(blocks.hasB);
    EXPECT_EQ(blocks.b, "\033&f23456Y\033&f8X");
    const std::string start = "\033&f23456Y\033&f0X\033*p0x0Y";
    // This assertion also guards the next one: a block that begins with these 21 bytes is long
    // enough for size() - 5 not to wrap round.
    ASSERT_EQ(blocks.c.compare(0, start.size(), start), 0);
    ASSERT_EQ(blocks.c.substr(blocks.c.size() - 5), "\033&f1X");
    kqtest::PclDocument doc = kqtest::DecodePcl(blocks.c);
    ASSERT_TRUE(doc.ok) << doc.error;
    EXPECT_NE(doc.Instruction("PE"), nullptr);
    // 160 is 0xA0, the raster operation that ANDs the pen with what is already on the page.
    EXPECT_NE(blocks.c.find("MC1,160;"), std::string::npos);  // transparent

    const std::vector<PlatformEscapeRecord> escapes = PlatformEscapeRecords();
    ASSERT_EQ(escapes.size(), 2u);
    EXPECT_EQ(escapes[0].device, u"Colour");
    EXPECT_EQ(static_cast<DWORD>(escapes[0].escape), kWmEscapeSetup);
    // The numbers are little-endian, 11, 4 and 1, followed by three zero bytes. Comparing whole
    // vectors checks the length of 15 as well.
    EXPECT_EQ(escapes[0].data, (std::vector<BYTE>{11, 0, 0, 0, 4, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(static_cast<DWORD>(escapes[1].escape), kWmEscapeMarker);
    // Eight little-endian numbers, 32 bytes, stand before 32 bytes of text, which makes the
    // leading 64. The end mark has 15 characters at offset 32, and the begin mark 17 at 47, which
    // is 32 + 15.
    std::vector<BYTE> marker = {64, 0, 0, 0, 32, 0, 0, 0, 32, 0, 0, 0, 15, 0, 0, 0,
                                0,  0, 0, 0, 0,  0, 0, 0, 47, 0, 0, 0, 17, 0, 0, 0};
    for (char ch : std::string("EnDZlRWaTeRmArKBeGiNZlRWaTeRmArK")) marker.push_back(static_cast<BYTE>(ch));
    EXPECT_EQ(escapes[1].data, marker);
    EXPECT_EQ(TemporaryFiles(), 0u);
    EXPECT_EQ(PlatformPrinterDCCount(), 0u);
    EXPECT_EQ(PlatformSpoolOpenHandleCount(), 0u);
}

TEST_F(WatermarkMacroTest, PostScriptProceduresRunOverTwoPages) {
    WM_REQUIRE_GHOSTSCRIPT();
    // An id other than the default shows that the procedure names below are built from the stored
    // value.
    zWmSetMacroId(kStore, 77);
    const int text = AddText(u"DRAFT", 300);
    const int picture = AddPicture(wmtest::RedPicture());
    const DEVMODEW dm = wmtest::Letter(600, DMCOLOR_COLOR);
    const std::string prolog = wmtest::kPsProlog;
    // C is placed once, ahead of both pages, because it defines what A calls; A then runs once a
    // page. The operand goes on the stack just before A: the normal and picture runs push false,
    // the fax run pushes nothing.
    auto twoPages = [&](const Blocks& b, const std::string& operand) {
        return prolog + b.c + operand + b.a + "showpage\n" + operand + b.a + "showpage\n";
    };

    const Blocks normal = Generate(text, kWmPostScript | 0x100 | 0x800, kWmPdlPostScript, dm);
    ASSERT_TRUE(normal.ok);
    EXPECT_EQ(normal.a, "DoWatermark_77\n");
    EXPECT_FALSE(normal.hasB);
    EXPECT_EQ(normal.c.find("\n%%Zelor Nup Watermark (Gen5)/ZlrNupWmLHProc {gsave 1 0 0 setrgbcolor 2 setlinewidth "
                            "clippath stroke DoWatermark_77(ZlrWmLHProc invoked)"),
              0u);
    EXPECT_NE(normal.c.find("/DoWatermark_77 30 dict begin {\n"), std::string::npos);
    // The normal procedure is stored with put and followed by setglobal, while the fax form below
    // ends in a plain def.
    EXPECT_EQ(normal.c.substr(normal.c.size() - 20), "} end put setglobal\n");
    wmtest::GsRun gs = wmtest::RunGhostscript(twoPages(normal, "false\n"));
    ASSERT_EQ(gs.status, 0) << gs.output;
    EXPECT_EQ(gs.output.find("Error"), std::string::npos) << gs.output;
    ASSERT_EQ(gs.boxes.size(), 2u) << gs.output;
    EXPECT_GT(gs.boxes[0][2] - gs.boxes[0][0], 50);
    // Equal boxes show that the first call leaves nothing behind that would shift or resize the
    // mark on the second page.
    EXPECT_EQ(gs.boxes[0], gs.boxes[1]);

    const Blocks fax = Generate(text, kWmPostScript | 0x4000, kWmPdlPostScript, dm);
    ASSERT_TRUE(fax.ok);
    EXPECT_FALSE(fax.hasB);
    EXPECT_EQ(fax.a, "DoLanFaxWatermark_77\n");
    EXPECT_EQ(fax.c.find("\n%%Zelor Text Watermark (Gen5)\n/DoLanFaxWatermark_77 30 dict\nbegin {\n"), 0u);
    EXPECT_EQ(fax.c.substr(fax.c.size() - 10), "} end def\n");
    gs = wmtest::RunGhostscript(twoPages(fax, ""));
    ASSERT_EQ(gs.status, 0) << gs.output;
    ASSERT_EQ(gs.boxes.size(), 2u) << gs.output;
    EXPECT_GT(gs.boxes[1][2] - gs.boxes[1][0], 50);

    const Blocks pictures = Generate(picture, kWmPostScript, kWmPdlPostScript, dm);
    ASSERT_TRUE(pictures.ok);
    // Pictures turn the split round: A carries the definition itself, and C is just a comment
    // line.
    EXPECT_EQ(pictures.a.find("\n%%ZLR Bitmap Watermark (Gen5)\n%%Begin Zelor Bitmap Watermark Definition"), 0u);
    EXPECT_EQ(pictures.c, "\n%%ZLR Bitmap Watermark Initialization (Gen5)\n");
    gs = wmtest::RunGhostscript(twoPages(pictures, "false\n"));
    ASSERT_EQ(gs.status, 0) << gs.output;
    ASSERT_EQ(gs.boxes.size(), 2u) << gs.output;
    EXPECT_EQ(gs.boxes[0], gs.boxes[1]);
    EXPECT_GT(gs.boxes[0][2] - gs.boxes[0][0], 20);
    // PostScript jobs get the set-up escape only.
    EXPECT_EQ(PlatformEscapeRecords().size(), 3u);
}

TEST_F(WatermarkMacroTest, PclXlUserStreamDecodes) {
    const int id = AddText(u"DRAFT");
    zWmSetMacroId(kStore, 9);
    const Blocks blocks = Generate(id, 0x2, kWmPdlPclXl, wmtest::Letter(600, DMCOLOR_COLOR));
    ASSERT_TRUE(blocks.ok);
    EXPECT_FALSE(blocks.hasB);
    kqtest::PclXlStream c = kqtest::DecodePclXl(Bytes(blocks.c));
    ASSERT_TRUE(c.ok) << c.error;
    ASSERT_EQ(c.Tags(), (std::vector<unsigned char>{0x5B, 0x5C, 0x5D}));  // BeginStream, ReadStream, EndStream
    const kqtest::PclXlValue* name = c.operators[0].Find(139);
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(std::string(name->bytes.begin(), name->bytes.end()), "ZlRUserStream 9");
    const std::vector<unsigned char>& body = c.operators[1].data;
    // The length declared by ReadStream must match the data that follows it, or a reader would
    // lose its place in the stream.
    EXPECT_EQ(c.operators[1].Number(140), body.size());
    // The body is a complete stream with its own header, so it is decoded separately from the
    // operators that wrap it.
    kqtest::PclXlStream inner = kqtest::DecodePclXl(body, true);
    ASSERT_TRUE(inner.ok) << inner.error;
    EXPECT_EQ(inner.header.find(") HP-PCL XL;;;Comment Copyright 2007-"), 0u) << inner.header;
    EXPECT_EQ(inner.Count(0x86), 1u);  // the text's PaintPath

    kqtest::PclXlStream a = kqtest::DecodePclXl(Bytes(blocks.a));
    ASSERT_TRUE(a.ok) << a.error;
    // PushGS, SetPageOrigin, SetROP (transparent), ExecStream, PopGS, SetClipToPage.
    EXPECT_EQ(a.Tags(), (std::vector<unsigned char>{0x61, 0x75, 0x7B, 0x5E, 0x60, 0x69}));
    EXPECT_EQ(a.operators[2].Number(44), 204);
    // ExecStream finds the stored stream by name, so this must equal the name given to BeginStream
    // in C.
    const kqtest::PclXlValue* exec = a.operators[3].Find(139);
    ASSERT_NE(exec, nullptr);
    EXPECT_EQ(std::string(exec->bytes.begin(), exec->bytes.end()), "ZlRUserStream 9");

    const Blocks opaque = Generate(id, 0, kWmPdlPclXl, wmtest::Letter(600, DMCOLOR_COLOR));
    EXPECT_EQ(kqtest::DecodePclXl(Bytes(opaque.a)).Count(0x7B), 0u);
}

TEST_F(WatermarkMacroTest, ThePaperOfTheJob) {
    const int id = AddPicture(wmtest::RedPicture());
    // The picture's left edge tells the page width the draw was given.
    auto left = [&](const DEVMODEW& dm) {
        const Blocks b = Generate(id, 0, kWmPdlPcl, dm);
        EXPECT_TRUE(b.ok);
        const kqtest::PclDocument doc = kqtest::DecodePcl(b.c);
        EXPECT_TRUE(doc.ok) << doc.error;
        // The macro starts at 0, 0; the picture's own position follows.
        int x = -1;
        // The last X position wins, replacing the 0 from the start of the macro; -1 comes back if
        // there is none.
        for (const kqtest::PclCommand& command : doc.commands)
            if (command.parameterised == '*' && command.group == 'p' && command.terminator == 'X') x = static_cast<int>(command.value);
        return x;
    };
    // Width in tenths of a millimetre becomes pixels at 600 dpi, less the picture's 240, halved.
    // 2159 gives 5100 and so 2430; 1000 gives 2362 and so 1061. Both divisions drop the fraction.
    auto expected = [](LONG width) { return (static_cast<int>(width * 600 / 254) - 240) / 2; };
    std::vector<BYTE> records = PaperRecord(3, 1000, 2000, u"Other");
    const std::u16string longName(32, u'F');  // a form name of all 32 characters
    const std::vector<BYTE> named = PaperRecord(70, 1500, 2000, longName);
    records.insert(records.end(), named.begin(), named.end());
    PlatformSpoolSetDriverCapability(kWmPaperCapability, kWmPaperRecordSize, records);

    DEVMODEW dm = wmtest::Letter(600, DMCOLOR_COLOR);
    EXPECT_EQ(left(dm), expected(2159));  // width and length given: no driver query
    // Clearing the length alone is enough to make the size incomplete, although the width of 2159
    // is still in the structure.
    dm.dmFields &= ~DM_PAPERLENGTH;
    dm.dmPaperSize = 3;
    EXPECT_EQ(left(dm), expected(1000));  // the record of the paper id
    // 99 matches neither record, 3 nor 70, so the form name alone can find the second one.
    dm.dmPaperSize = 99;
    std::copy(longName.begin(), longName.end(), dm.dmFormName);  // not terminated
    EXPECT_EQ(left(dm), expected(1500));  // the record of the form name
    // Changing just the last character proves that all 32 are compared. With no match left, the
    // result is Letter or A4 width, depending on the system.
    dm.dmFormName[31] = u'G';
    EXPECT_EQ(left(dm), expected(OperatingSystem().UseEnglishPaperSizes() ? 2159 : 2100));
    // A driver without the records answers -1: no records, the country's paper.
    PlatformSpoolResetTestState();
    EXPECT_EQ(left(dm), expected(OperatingSystem().UseEnglishPaperSizes() ? 2159 : 2100));
}

TEST_F(WatermarkMacroTest, FailuresGiveNullAndCloseWhatTheyOpened) {
    const int text = AddText(u"DRAFT");
    const int missing = AddPicture(std::string(), 100, u"C:\\Users\\wm\\nowhere.bmp");
    const DEVMODEW dm = wmtest::Letter(600, DMCOLOR_COLOR);
    // These calls bypass Generate, which cannot pass a null device mode or another store. Up to
    // the unknown printer, each spoils one argument and keeps the others good.
    EXPECT_EQ(Gen5xGenerateWmPDL(nullptr, &dm, u"Colour", kStore, 0, 100, 0, kWmPdlPcl, &kMatrix, nullptr, 0), nullptr);
    EXPECT_EQ(Gen5xGenerateWmPDL(nullptr, nullptr, u"Colour", kStore, text, 100, 0, kWmPdlPcl, &kMatrix, nullptr, 0),
              nullptr);
    EXPECT_EQ(Gen5xGenerateWmPDL(nullptr, &dm, nullptr, kStore, text, 100, 0, kWmPdlPcl, &kMatrix, nullptr, 0), nullptr);
    EXPECT_EQ(Gen5xGenerateWmPDL(nullptr, &dm, u"Colour", nullptr, text, 100, 0, kWmPdlPcl, &kMatrix, nullptr, 0),
              nullptr);
    EXPECT_EQ(Gen5xGenerateWmPDL(nullptr, &dm, u"Nowhere", kStore, text, 100, 0, kWmPdlPcl, &kMatrix, nullptr, 0),
              nullptr);
    // A picture that cannot be loaded draws nothing; another language has no macro.
    EXPECT_EQ(Gen5xGenerateWmPDL(nullptr, &dm, u"Colour", kStore, missing, 100, 0, kWmPdlPcl, &kMatrix, nullptr, 0),
              nullptr);
    EXPECT_EQ(Gen5xGenerateWmPDL(nullptr, &dm, u"Colour", kStore, text, 100, 0, 0x1, &kMatrix, nullptr, 0), nullptr);
    // Checked once after all seven failures, so a handle or file left open by any of them shows
    // here.
    EXPECT_EQ(PlatformPrinterDCCount(), 0u);
    EXPECT_EQ(PlatformSpoolOpenHandleCount(), 0u);
    EXPECT_EQ(TemporaryFiles(), 0u);
    EXPECT_EQ(Gen5xGenerateWmPDLCleanup(nullptr), nullptr);
}

}  // namespace watermark_macro_test
