// Print jobs written as PDF files into the queue's spool folder, read back
// by poppler's tools; the print dialog answered from the queue.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#include "tests/platform/spooler/SpoolTestMachine.h"
#include "tests/support/NetNamespace.h"
#include "tests/support/TestSupport.h"
#include "platform/dialogs/WinCommDlg.h"
#include "platform/system/WinError.h"
#include "platform/files/WinFile.h"
#include "platform/gdi/WinGdi.h"
#include "platform/windows/WinIcon.h"
#include "platform/dialogs/WinPrintDlg.h"
#include "platform/spooler/WinPrintDoc.h"
#include "platform/spooler/WinPrinterDC.h"

namespace print_document_test {

using namespace spooltest;

namespace {

// Fixture for tests that print. Chosen obtains a printer context through the print dialog with an
// answer queued beforehand, and TearDown empties the dialog and document records, which are kept
// outside the fixture object.
class PrintDocumentTest : public SpoolTest {
protected:
    void TearDown() override {
        // Queued answers and printed documents are reached through free functions, so they would
        // outlive the test object. An answer left over here would be taken by the next test's
        // dialog, and FailuresPrintNothing relies on its first dialog finding none.
        PlatformResetPrintDialogs();
        PlatformResetPrintedDocuments();
        SpoolTest::TearDown();
    }
    // Returns null when the dialog fails, so callers assert on the result before drawing. The
    // context belongs to the caller, who ends it with DeleteDC.
    static HDC Chosen(const char16_t* queue) {
        // The answer has to be queued before PrintDlgW runs; with nothing queued the dialog counts
        // as cancelled and returns FALSE.
        PlatformQueuePrintDialogAnswer({queue, 1});
        PRINTDLGW pd{};
        pd.lStructSize = sizeof(pd);
        pd.Flags = PD_RETURNDC | PD_NOSELECTION;
        if (!PrintDlgW(&pd)) return nullptr;
        return pd.hDC;
    }
};

// The height is in the logical units of the context the font is selected into. A negative value
// asks for the character height without internal leading: -30 under MM_LOENGLISH is 0.30 inch,
// -250 under MM_HIENGLISH is 0.25 inch. The caller deletes the font once it is no longer selected.
HFONT Font(int height, int weight) {
    LOGFONTW log{};
    log.lfHeight = height;
    log.lfWeight = weight;
    std::u16string face = u"Arial";
    // copy writes no terminating zero; the zeroed LOGFONTW provides it.
    face.copy(log.lfFaceName, face.size());
    return CreateFontIndirectW(&log);
}

// The gray levels of a page rasterised at 600 dpi, as a PGM's pixels.
struct Page {
    // A width of 0 means that rasterising failed, so tests assert the size before they read
    // pixels.
    int width = 0, height = 0;
    std::string pixels;
    // Rows are stored from the top, one byte a pixel: in a page 5100 wide, (600, 1500) is byte
    // 1500 * 5100 + 600 = 7650600. The cast matters where char is signed, since white (255) would
    // otherwise read as -1 and pass for dark. There is no range check, so x and y must lie on the
    // page.
    int At(int x, int y) const { return static_cast<unsigned char>(pixels[static_cast<size_t>(y * width + x)]); }
};

// Page numbers start at 1. With -singlefile pdftoppm adds no page number to the output name, so
// the result is found at base + ".pgm". If the tool fails, the returned page is empty with width
// 0.
Page Rasterised(const std::string& pdf, int page, const std::string& folder) {
    const std::string base = folder + "/page";
    const std::string command = "pdftoppm -r 600 -gray -singlefile -f " + std::to_string(page) + " -l " +
                                std::to_string(page) + " '" + pdf + "' '" + base + "'";
    Page out;
    if (kqtest::RunCommand(command) != 0) return out;
    std::ifstream in(base + ".pgm", std::ios::binary);
    std::string magic;
    int maximum = 0;
    in >> magic >> out.width >> out.height >> maximum;
    // One whitespace byte separates the PGM header from the pixels. Exactly one is taken, because
    // skipping whitespace in general could swallow pixel bytes that happen to have the same
    // values.
    in.get();
    out.pixels.assign(static_cast<size_t>(out.width * out.height), '\0');
    in.read(&out.pixels[0], static_cast<std::streamsize>(out.pixels.size()));
    return out;
}

// The job is checked at four levels: the record kept for it, its extracted text, the position of a
// word in points, and single pixels at 600 dpi. Each page uses another mapping mode, so the
// logical units change in the middle of the document.
TEST_F(PrintDocumentTest, PagesArePrintedAsPdfInTheSpoolFolder) {
    KQ_REQUIRE_TOOL("pdftotext");
    KQ_REQUIRE_TOOL("pdftoppm");
    HDC dc = Chosen(u"Office");
    ASSERT_NE(dc, nullptr);
    DOCINFOW info{sizeof(info), u"Two pages", nullptr, nullptr, 0};
    const int job = StartDocW(dc, &info);
    ASSERT_GT(job, 0);
    // Page 1 in hundredths of an inch, y upwards: a bold title at 1 inch from
    // the top, a frame from 1 to 3 inches, a line under it.
    ASSERT_EQ(StartPage(dc), 1);
    // SetMapMode returns the previous mode, which also shows that a new printer context starts in
    // MM_TEXT. From here on y grows upwards, so positions down the page are negative.
    EXPECT_EQ(SetMapMode(dc, MM_LOENGLISH), MM_TEXT);
    // The original font is kept so that it can be selected again at the end; a font must not be
    // deleted while a context still has it selected.
    HGDIOBJ old = SelectObject(dc, Font(-30, FW_BOLD));
    EXPECT_TRUE(TextOutW(dc, 100, -100, u"Hello printer", 13));
    // One unit is 6 dots at 600 dpi, so the frame covers x 600 to 1800 and y 1200 to 1800 in the
    // rasterised page.
    EXPECT_TRUE(Rectangle(dc, 100, -200, 300, -300));
    POINT point;
    EXPECT_TRUE(MoveToEx(dc, 100, -400, &point));
    EXPECT_TRUE(LineTo(dc, 300, -400));
    ASSERT_EQ(EndPage(dc), 1);
    // Page 2 in thousandths of an inch.
    ASSERT_EQ(StartPage(dc), 1);
    // The returned mode shows that the mapping mode set on page 1 is still in force after EndPage
    // and StartPage.
    EXPECT_EQ(SetMapMode(dc, MM_HIENGLISH), MM_LOENGLISH);
    // SelectObject hands back the bold font it replaced, which is then free to be deleted in the
    // same statement.
    DeleteObject(SelectObject(dc, Font(-250, 400)));
    EXPECT_TRUE(TextOutW(dc, 2000, -2000, u"Second page", 11));
    ASSERT_EQ(EndPage(dc), 1);
    ASSERT_EQ(EndDoc(dc), 1);
    DeleteObject(SelectObject(dc, old));
    DeleteDC(dc);

    std::vector<PlatformPrintedDocument> documents = PlatformPrintedDocuments();
    ASSERT_EQ(documents.size(), 1u);
    EXPECT_EQ(documents[0].queue, u"Office");
    EXPECT_EQ(documents[0].name, u"Two pages");
    EXPECT_EQ(documents[0].job, static_cast<DWORD>(job));
    EXPECT_EQ(documents[0].pages, 2);
    // Searching with rfind from position 0 can match only at the start, so a result of 0 means
    // that the path begins with this prefix.
    EXPECT_EQ(documents[0].path.rfind(u"C:\\WINDOWS\\system32\\spool\\PRINTERS\\Office\\", 0), 0u);
    // path is the Windows name and goes through the Win32 file call, while file is the name handed
    // to the command line tools below.
    EXPECT_NE(GetFileAttributesW(documents[0].path.c_str()), INVALID_FILE_ATTRIBUTES);

    std::string text;
    ASSERT_EQ(kqtest::RunCommand("pdftotext -layout '" + documents[0].file + "' -", &text), 0);
    EXPECT_NE(text.find("Hello printer"), std::string::npos) << text;
    // pdftotext puts a form feed after each page, so finding it directly before the words proves
    // that they open the second page.
    EXPECT_NE(text.find("\fSecond page"), std::string::npos) << text << " (the second page's text)";
    // The title upright, its top at 1 inch (72 points) from the top.
    std::string boxes;
    ASSERT_EQ(kqtest::RunCommand("pdftotext -bbox -f 1 -l 1 '" + documents[0].file + "' -", &boxes), 0);
    const size_t word = boxes.find(">Hello<");
    ASSERT_NE(word, std::string::npos) << boxes;
    // The box is held in the attributes of the word element, which come before its text, so the
    // search goes backwards from the word to the tag that opens it.
    const size_t tag = boxes.rfind("<word", word);
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    ASSERT_EQ(std::sscanf(boxes.c_str() + tag, "<word xMin=\"%lf\" yMin=\"%lf\" xMax=\"%lf\" yMax=\"%lf\"", &xMin, &yMin,
                          &xMax, &yMax), 4);
    // One inch is 72 points, and -bbox measures from the top left corner of the page. The
    // tolerances leave room for the gap between a glyph and its character cell.
    EXPECT_NEAR(xMin, 72, 2);
    EXPECT_NEAR(yMin, 72, 3);
    EXPECT_NEAR(yMax - yMin, 0.30 * 72, 4) << "a 0.3 inch font";

    kqtest::TempFolder folder;
    Page page = Rasterised(documents[0].file, 1, folder.Path());
    // 5100 by 6600 pixels at 600 dpi is a page of 8.5 by 11 inches. The spots below hold only for
    // this size.
    ASSERT_EQ(page.width, 5100);
    ASSERT_EQ(page.height, 6600);
    // Spots are in pixels, 6 to a hundredth of an inch: the frame's left edge at 100 units is x
    // 600, and y 1500 lies between its top and bottom. Levels below 128 count as dark. The pair at
    // 2400 and 2420 also limits the thickness of the line.
    struct Spot {
        int x, y;
        bool dark;
    } spots[] = {
        {600, 1500, true},    // the frame's left edge
        {1200, 1200, true},   // its top edge
        {1200, 1500, false},  // inside it
        {1200, 2400, true},   // the line
        {1200, 2420, false},  // under the line
    };
    for (const Spot& spot : spots) EXPECT_EQ(page.At(spot.x, spot.y) < 128, spot.dark) << spot.x << "," << spot.y;
}

// The pictures of a PDF (pdfimages -list): page, type ("image", "smask"),
// width and height.
struct PdfImage {
    int page;
    std::string type;
    int width, height;
};

// An empty list stands for a failed tool as well as for a PDF without pictures; the caller expects
// exactly one picture on each page, so a failure cannot pass unnoticed.
std::vector<PdfImage> Images(const std::string& pdf) {
    std::string listing;
    std::vector<PdfImage> images;
    if (kqtest::RunCommand("pdfimages -list '" + pdf + "'", &listing) != 0) return images;
    std::istringstream lines(listing);
    std::string line;
    while (std::getline(lines, line)) {
        PdfImage image{};
        // The scan stops at 15 characters, which leaves one byte for the terminator.
        char type[16] = {};
        // The heading and the ruler line under it do not begin with a number, so the scan stops
        // early and they are dropped. %*d skips the picture's number without counting it, hence
        // four fields and not five.
        if (std::sscanf(line.c_str(), "%d %*d %15s %d %d", &image.page, type, &image.width, &image.height) == 4) {
            image.type = type;
            images.push_back(image);
        }
    }
    return images;
}

// Rectangles, lines, fills and icons go to the PDF as paths and the icon's
// own picture in drawing order; a pattern brush needs the page's picture.
TEST_F(PrintDocumentTest, ShapesArePrintedAsVectors) {
    KQ_REQUIRE_TOOL("pdftoppm");
    KQ_REQUIRE_TOOL("pdfimages");
    HDC dc = Chosen(u"Office");
    ASSERT_NE(dc, nullptr);
    DOCINFOW info{sizeof(info), u"Shapes", nullptr, nullptr, 0};
    ASSERT_GT(StartDocW(dc, &info), 0);
    ASSERT_EQ(StartPage(dc), 1);
    SetMapMode(dc, MM_LOENGLISH);
    EXPECT_TRUE(Rectangle(dc, 100, -100, 300, -300));
    // With y upwards the top is the larger number. In pixels black covers x 2400 to 3600 and y 600
    // to 1800, and white covers x 2700 to 3300 and y 900 to 1500. The spot (3000, 1200) is white
    // only if the fills keep their order.
    RECT black{400, -100, 600, -300}, white{450, -150, 550, -250};
    EXPECT_TRUE(FillRect(dc, &black, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))));
    EXPECT_TRUE(FillRect(dc, &white, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH))));
    // A width of 12 units is 72 dots, centred on y 2400 and so reaching from 2364 to 2436. The
    // spot at 2440 lies just below it.
    HGDIOBJ pen = SelectObject(dc, CreatePen(PS_SOLID, 12, RGB(0, 0, 0)));
    EXPECT_TRUE(MoveToEx(dc, 100, -400, nullptr));
    EXPECT_TRUE(LineTo(dc, 300, -400));
    DeleteObject(SelectObject(dc, pen));
    // The corner ellipse of 40 units has a radius of 20 units, or 120 dots, centred on (2520,
    // 2520). The spot (2410, 2410) is about 156 dots from there, so it lies outside the curve
    // although it is inside the bounding rectangle.
    EXPECT_TRUE(RoundRect(dc, 400, -400, 600, -500, 40, 40));
    HICON icon = LoadIconW(nullptr, IDI_EXCLAMATION);
    ASSERT_NE(icon, nullptr);
    EXPECT_TRUE(DrawIcon(dc, 100, -600, icon));
    // This has to be asked while page 1 is still open and before the pattern brush is used, since
    // that brush does call for pixels.
    EXPECT_FALSE(PlatformGdiHasRaster(dc)) << "nothing drawn as pixels";
    ASSERT_EQ(EndPage(dc), 1);
    ASSERT_EQ(StartPage(dc), 1);
    SetMapMode(dc, MM_LOENGLISH);
    // CreateBitmap expects each row padded to 16 bits, so a row of 8 pixels still takes a whole
    // WORD.
    const WORD rows[8] = {0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA};
    HBITMAP pattern = CreateBitmap(8, 8, 1, 1, rows);
    HBRUSH hatch = CreatePatternBrush(pattern);
    EXPECT_TRUE(FillRect(dc, &black, hatch));
    ASSERT_EQ(EndPage(dc), 1);
    ASSERT_EQ(EndDoc(dc), 1);
    DeleteObject(hatch);
    DeleteObject(pattern);
    DeleteDC(dc);
    ASSERT_EQ(PlatformPrintedDocuments().size(), 1u);
    const std::string pdf = PlatformPrintedDocuments()[0].file;

    std::vector<PdfImage> images = Images(pdf);
    int pageOne = 0, pageTwo = 0;
    for (const PdfImage& image : images) {
        // Soft masks are listed as rows of their own; counting them could make one icon look like
        // two pictures.
        if (image.type != "image") continue;
        if (image.page == 1) {
            ++pageOne;
            EXPECT_LE(image.width, 64) << "the icon's own picture, not the page's";
        }
        if (image.page == 2) {
            ++pageTwo;
            EXPECT_EQ(image.width, 5100) << "the page as a picture";
        }
    }
    EXPECT_EQ(pageOne, 1) << "the icon";
    EXPECT_EQ(pageTwo, 1) << "a pattern brush fills the page's picture";

    kqtest::TempFolder folder;
    Page page = Rasterised(pdf, 1, folder.Path());
    ASSERT_EQ(page.width, 5100);
    struct Spot {
        int x, y;
        bool dark;
    } spots[] = {
        {600, 1200, true},    // the rectangle's left edge
        {1200, 1200, false},  // inside it
        {2500, 700, true},    // the black fill
        {3000, 1200, false},  // the white fill drawn over it
        {1200, 2400, true},   // the wide line
        {1200, 2440, false},  // under it
        {2400, 2700, true},   // the rounded rectangle's left edge
        {2410, 2410, false},  // outside its rounded corner
    };
    for (const Spot& spot : spots) EXPECT_EQ(page.At(spot.x, spot.y) < 128, spot.dark) << spot.x << "," << spot.y;
    // The icon was drawn at (100, -600), which is pixel (600, 3600). Its 32 units are 192 dots and
    // extend up the page, hence y from 3408 to 3600. Every eighth pixel gives 24 * 24 = 576
    // samples, of which more than 50 must not be white.
    int iconInk = 0;
    for (int y = 3408; y < 3600; y += 8)
        for (int x = 600; x < 600 + 192; x += 8) iconInk += page.At(x, y) < 250;
    EXPECT_GT(iconInk, 50) << "the icon at its place";
    // Opening at the end makes tellg return the file's size. The limit would be broken by pages
    // stored as plain pixels, since 5100 * 6600 gray levels alone take over 33 million bytes.
    std::ifstream file(pdf, std::ios::binary | std::ios::ate);
    EXPECT_LT(static_cast<long>(file.tellg()), 200000L);
}

// PD_RETURNDEFAULT: the default queue without a dialog, the queued answers
// left for the next dialog.
TEST_F(PrintDocumentTest, TheDefaultPrinterIsReturnedWithoutADialog) {
    PRINTDLGW pd{};
    pd.lStructSize = sizeof(pd);
    pd.Flags = PD_RETURNDC | PD_RETURNDEFAULT;
    WCHAR name[64];
    DWORD size = 64;
    // Without a default printer the same request has to fail with its own error code. This part
    // runs only if the machine starts without one.
    if (!GetDefaultPrinterW(name, &size)) {
        EXPECT_FALSE(PrintDlgW(&pd));
        EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(PDERR_NODEFAULTPRN));
    }
    ASSERT_TRUE(SetDefaultPrinterW(u"Office"));
    // This answer differs from the default in both queue and copies, so one copy and a document in
    // Office prove that it was not used.
    PlatformQueuePrintDialogAnswer({u"\\\\PRINTSRV\\Lobby", 2});
    ASSERT_TRUE(PrintDlgW(&pd));
    ASSERT_NE(pd.hDC, nullptr);
    EXPECT_EQ(pd.nCopies, 1);
    DOCINFOW info{sizeof(info), u"Default", nullptr, nullptr, 0};
    ASSERT_GT(StartDocW(pd.hDC, &info), 0);
    // Ending a document without any page still counts as printing it: one record is expected
    // below.
    ASSERT_EQ(EndDoc(pd.hDC), 1);
    DeleteDC(pd.hDC);
    ASSERT_EQ(PlatformPrintedDocuments().size(), 1u);
    EXPECT_EQ(PlatformPrintedDocuments()[0].queue, u"Office");
    pd.Flags = PD_RETURNDC;
    ASSERT_TRUE(PrintDlgW(&pd)) << "the queued answer is the next dialog's";
    EXPECT_EQ(pd.nCopies, 2);
    DeleteDC(pd.hDC);
}

// At 600 dots an inch, 100 hundredths and 1000 thousandths both give 600 dots, and -250 or -2500
// gives 1500 dots down the page. All values divide evenly, so the way back to logical units is
// exact.
TEST_F(PrintDocumentTest, EnglishModesMapInchesUpwards) {
    HDC dc = CreateDCW(u"WINSPOOL", u"Office", nullptr, nullptr);
    ASSERT_NE(dc, nullptr);
    struct Case {
        int mode;
        POINT logical;
        POINT device;  // at 600 dots an inch
    } cases[] = {
        {MM_LOENGLISH, {100, -250}, {600, 1500}},
        {MM_HIENGLISH, {1000, -2500}, {600, 1500}},
        {MM_TEXT, {100, 250}, {100, 250}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        ASSERT_NE(SetMapMode(dc, c.mode), 0);
        EXPECT_EQ(GetMapMode(dc), c.mode);
        POINT p = c.logical;
        ASSERT_TRUE(LPtoDP(dc, &p, 1));
        EXPECT_EQ(p.x, c.device.x);
        EXPECT_EQ(p.y, c.device.y);
        ASSERT_TRUE(DPtoLP(dc, &p, 1));
        EXPECT_EQ(p.x, c.logical.x);
        EXPECT_EQ(p.y, c.logical.y);
    }
    // A refused mode returns 0 and leaves the current one in place, which is MM_TEXT because that
    // case comes last in the table.
    EXPECT_EQ(SetMapMode(dc, 7), 0) << "a mode not offered";
    EXPECT_EQ(GetMapMode(dc), MM_TEXT);
    DeleteDC(dc);
}

// Goes from the dialog to the document calls and on to the spool folder. The order matters,
// because each refused call is judged by the state that the calls before it left behind.
TEST_F(PrintDocumentTest, FailuresPrintNothing) {
    PRINTDLGW pd{};
    pd.lStructSize = sizeof(pd);
    pd.Flags = PD_RETURNDC;
    EXPECT_FALSE(PrintDlgW(&pd)) << "no answer: cancelled";
    // A zero extended error is what tells a cancelled dialog from a failed one, as both return
    // FALSE.
    EXPECT_EQ(CommDlgExtendedError(), 0u);
    EXPECT_EQ(pd.hDC, nullptr);
    PlatformQueuePrintDialogAnswer({u"No Such Queue", 1});
    EXPECT_FALSE(PrintDlgW(&pd));
    EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(PDERR_PRINTERNOTFOUND));
    pd.lStructSize = 12;
    EXPECT_FALSE(PrintDlgW(&pd));
    EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(CDERR_STRUCTSIZE));
    // Three calls were made but only two are recorded, so the structure's size is checked before
    // the dialog counts as shown.
    EXPECT_EQ(PlatformPrintDialogRecords(), (std::vector<DWORD>{PD_RETURNDC, PD_RETURNDC})) << "a wrong size is not asked";

    DOCINFOW info{sizeof(info), u"Doc", nullptr, nullptr, 0};
    // A memory context is a valid HDC but not a printer's, and StartDocW answers it with an
    // invalid handle error.
    HDC screen = CreateCompatibleDC(nullptr);
    EXPECT_EQ(StartDocW(screen, &info), SP_ERROR);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    DeleteDC(screen);

    HDC dc = Chosen(u"Office");
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(StartPage(dc), SP_ERROR) << "no document";
    EXPECT_EQ(EndDoc(dc), SP_ERROR);
    ASSERT_GT(StartDocW(dc, &info), 0);
    // The refusal must leave the open document usable, as the StartPage below still succeeds in
    // it.
    EXPECT_EQ(StartDocW(dc, &info), SP_ERROR) << "one document at a time";
    EXPECT_EQ(EndPage(dc), SP_ERROR) << "no page open";
    ASSERT_EQ(StartPage(dc), 1);
    EXPECT_EQ(StartPage(dc), SP_ERROR);
    // Aborting works with a page still open and closes the document with it. The context itself
    // survives and can start another document afterwards.
    EXPECT_EQ(AbortDoc(dc), 1);
    EXPECT_EQ(StartPage(dc), SP_ERROR) << "aborted";
    // A document left open when the context goes is dropped too.
    ASSERT_GT(StartDocW(dc, &info), 0);
    ASSERT_EQ(StartPage(dc), 1);
    DeleteDC(dc);
    EXPECT_TRUE(PlatformPrintedDocuments().empty());
    WIN32_FIND_DATAW found;
    // The search sees files that an aborted or abandoned job left on disk, which the empty list of
    // printed documents alone would not show.
    HANDLE find = FindFirstFileW(u"C:\\WINDOWS\\system32\\spool\\PRINTERS\\Office\\*.pdf", &found);
    EXPECT_EQ(find, INVALID_HANDLE_VALUE) << "no spool file is left";
    if (find != INVALID_HANDLE_VALUE) FindClose(find);

    // A connection's name stays one folder under the spool folder.
    HDC lobby = CreateDCW(nullptr, u"\\\\PRINTSRV\\Lobby", nullptr, nullptr);
    ASSERT_NE(lobby, nullptr);
    ASSERT_GT(StartDocW(lobby, &info), 0);
    ASSERT_EQ(EndDoc(lobby), 1);
    DeleteDC(lobby);
    ASSERT_EQ(PlatformPrintedDocuments().size(), 1u);
    // Each backslash of the connection's name has become an underscore, so \\PRINTSRV\Lobby gives
    // the single folder __PRINTSRV_Lobby instead of nested ones.
    EXPECT_EQ(PlatformPrintedDocuments()[0].path.rfind(u"C:\\WINDOWS\\system32\\spool\\PRINTERS\\__PRINTSRV_Lobby\\", 0), 0u)
        << kqtest::N(PlatformPrintedDocuments()[0].path.c_str());
}

}  // namespace

}  // namespace print_document_test
