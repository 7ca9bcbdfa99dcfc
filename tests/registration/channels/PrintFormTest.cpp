// The printed fax and mail forms: printed through a queue chosen in the
// print dialog, rasterised by pdftoppm at 600 dpi, each symbol cut out and
// read back by ZXingReader, the readable lines read by pdftotext.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/PlatformTesting.h"
#include "platform/gdi/WinGdi.h"
#include "platform/dialogs/WinPrintDlg.h"
#include "platform/spooler/WinPrintDoc.h"
#include "platform/spooler/WinSpool.h"
#include "platform/windows/WinUser.h"
#include "platform/afx/CSingleDocTemplate.h"
#include "platform/afx/CView.h"
#include "platform/windows/WinAccelerator.h"
#include "platform/windows/WinMenu.h"
#include "platform/process/WinThread.h"
#include "platform/controls/WinStatusBar.h"
#include "platform/windows/WinResource.h"
#include "registration/channels/DeploymentHosts.h"
#include "registration/record/FieldList.h"
#include "registration/channels/Pdf417.h"
#include "registration/script/PmStrStream.h"
#include "registration/script/PmStringTable.h"
#include "registration/channels/PrintMeDoc.h"
#include "registration/channels/PrintMeView.h"
#include "registration/wizard/RegScript.h"
#include "registration/wizard/RegWind.h"
#include "registration/wizard/WizardResources.h"
#include "tests/support/NetNamespace.h"
#include "tests/registration/WizardScripts.h"
#include "tests/support/TestSupport.h"

namespace print_form_test {

namespace {

// The queue name Forms is what the tests answer the print dialog with. No default printer is set
// here, which the print direct test depends on.
const char kMachine[] = "[user spooladmin]\nadmin = yes\n\n[driver Zelor Universal]\ndriver = unidrv.dll\n\n"
                        "[printer Forms]\ndriver = Zelor Universal\nport = LPT1:\n";

// Gives each test a freshly seeded machine with one printer queue. Print dialog answers, dialog
// records and printed documents are kept by the platform layer outside the fixture, so they are
// reset both before and after a test to keep one test's counts out of the next.
class PrintFormTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string path = kqtest::MachineRoot() + "/machine.ini";
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the seeding below reads it.
        std::ofstream(path, std::ios::binary) << kMachine;
        DWORD line = 0;
        ASSERT_TRUE(PlatformSeedMachine(kqtest::W(path.c_str()).c_str(), &line)) << "line " << line;
        PlatformResetPrintDialogs();
        PlatformResetPrintedDocuments();
    }
    void TearDown() override {
        PlatformResetPrintDialogs();
        PlatformResetPrintedDocuments();
    }
    // Prints the form on the queue "Forms"; the PDF's Linux path, kept
    // among the test's outputs as name.pdf, or empty.
    std::string Print(CPrintMeView& view, int kind, const std::string& name) {
        // The answer has to be queued before StartPrint runs, because a dialog with no answer
        // waiting counts as cancelled.
        PlatformQueuePrintDialogAnswer({u"Forms", 1});
        if (!view.StartPrint(kind)) return std::string();
        std::vector<PlatformPrintedDocument> documents = PlatformPrintedDocuments();
        // Exactly one document of one page is accepted. Printed documents add up, so a test that
        // prints more than once must call PlatformResetPrintedDocuments between its calls, or the
        // second call returns an empty path.
        if (documents.size() != 1 || documents[0].pages != 1) return std::string();
        Keep(documents[0].file, name);
        return documents[0].file;
    }
    // Does nothing unless KQ_SCREENSHOTS names a folder. The outputs go to a subfolder named after
    // the suite and the running test, so equal names in different tests don't overwrite each
    // other. The command's result is not looked at, so keeping a copy has no influence on whether
    // a test passes.
    static void Keep(const std::string& pdf, const std::string& name) {
        const char* folder = std::getenv("KQ_SCREENSHOTS");
        if (folder == nullptr) return;
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        const std::string out = std::string(folder) + "/" + test->test_suite_name() + "." + test->name();
        // The steps are chained with && so that nothing is copied or drawn when the folder could
        // not be made. pdftoppm adds the .png ending itself, which is why its output name has
        // none.
        kqtest::RunCommand("mkdir -p '" + out + "' && cp '" + pdf + "' '" + out + "/" + name + ".pdf' && pdftoppm -r 60 "
                           "-png -singlefile '" + pdf + "' '" + out + "/" + name + "'");
    }
};

// The same length and seed give the same text on each run, since the sequence of std::mt19937 is
// fixed by the C++ standard. The letters include no bracket, colon, underscore or semicolon, so
// random text can't produce a false match when a test searches for a hidden tag.
std::string RandomText(size_t length, unsigned seed) {
    std::mt19937 random(seed);
    const char* letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789 ";
    std::string text;
    // 63 is the number of characters in letters: 26 + 26 + 10 digits and one space.
    for (size_t i = 0; i < length; ++i) text += letters[random() % 63];
    return text;
}

// Stores a value under a four-character tag, widening the text on the way. Views keep a pointer to
// the list, so a value set after SetFields still reaches the form.
void Set(FieldList& list, const char* tag, const std::string& value) {
    list.SetValue(FieldTag(tag), PmString(kqtest::W(value.c_str()).c_str()));
}

// The symbol at x, y (hundredths of an inch from the top-left corner) read
// back from the page.
std::string ReadSymbol(const std::string& pdf, int x, int y, const std::string& folder) {
    // In pixels at 600 dpi, where a hundredth of an inch is 6 pixels; 60 pixels leave a tenth of
    // an inch of white around the symbol for the reader.
    const int margin = 60;
    const std::string base = folder + "/symbol";
    // For the symbol at 52, 102 the crop starts at 252, 552 and is 2128 by 1615 pixels. It ends at
    // x = 2380 and y = 2167, short of the neighbours that start at 2700 and 2358, so the reader
    // finds one symbol only.
    const std::string crop = " -x " + std::to_string(x * 6 - margin) + " -y " + std::to_string(y * 6 - margin) +
                             " -W " + std::to_string(2008 + 2 * margin) + " -H " + std::to_string(1495 + 2 * margin);
    // Failures come back as marker texts instead of stopping the test, so the caller's comparison
    // shows which of the two tools failed.
    if (kqtest::RunCommand("pdftoppm -r 600 -gray -singlefile" + crop + " '" + pdf + "' '" + base + "'") != 0)
        return "<no page>";
    std::string output;
    if (kqtest::RunCommand("ZXingReader -format PDF417 -bytes '" + base + ".pgm'", &output) != 0) return "<unread>";
    return output;
}

// A word of the page with its box in points, measured from the top-left corner. The text is kept
// as pdftotext escapes it, so a "<" in it reads "&lt;".
struct Word {
    std::string text;
    double xMin, yMin, xMax = 0;
};

// Collects the words in the order pdftotext lists them. If the command fails there is no output to
// scan and the result is empty, so callers check for the words they expect.
std::vector<Word> Words(const std::string& pdf) {
    std::string boxes;
    kqtest::RunCommand("pdftotext -bbox '" + pdf + "' -", &boxes);
    std::vector<Word> words;
    size_t at = 0;
    while ((at = boxes.find("<word ", at)) != std::string::npos) {
        Word w;
        // Read only to have all four numbers of the tag matched; a tag that doesn't give four is
        // skipped.
        double yMax;
        if (std::sscanf(boxes.c_str() + at, "<word xMin=\"%lf\" yMin=\"%lf\" xMax=\"%lf\" yMax=\"%lf\"", &w.xMin, &w.yMin,
                        &w.xMax, &yMax) == 4) {
            const size_t open = boxes.find('>', at) + 1, close = boxes.find("</word>", open);
            w.text = boxes.substr(open, close - open);
            words.push_back(w);
        }
        // Steps past this "<word " so that the next search doesn't find the same tag again.
        at += 6;
    }
    return words;
}

// The page's width in points, as pdftotext reads it.
double PageWidth(const std::string& pdf) {
    std::string boxes;
    kqtest::RunCommand("pdftotext -bbox '" + pdf + "' -", &boxes);
    // Stays 0 when no page tag is found, so a check that words end within the width fails and
    // doesn't pass by accident.
    double width = 0;
    const size_t at = boxes.find("<page width=\"");
    if (at != std::string::npos) std::sscanf(boxes.c_str() + at, "<page width=\"%lf\"", &width);
    return width;
}

// The deployment's form texts as a test gives them (empty: none).
void SetFormTexts(const char16_t* address, const char16_t* faxNumbers) {
    // The strings are registered for the whole program under fixed ids, not for one view. They
    // must be set before the form is printed, and the tests that use them put both back to empty
    // at their end.
    PlatformRegisterStringResource(GetModuleHandleW(nullptr), kPostalAddressResource, address);
    PlatformRegisterStringResource(GetModuleHandleW(nullptr), kFaxNumbersResource, faxNumbers);
}

// Expands in the test's own body, before any setup. The last line has no semicolon because the
// caller writes it.
#define KQ_REQUIRE_PRINT_TOOLS()        \
    KQ_REQUIRE_TOOL("pdftoppm");        \
    KQ_REQUIRE_TOOL("pdftotext");       \
    KQ_REQUIRE_TOOL("ZXingReader")

// Prints records that need one, two and three symbols and reads each symbol back from its place on
// the page. Two symbols stand side by side, and the third starts a new band below them at y = 393.
TEST_F(PrintFormTest, SymbolsCarryTheRecordInBands) {
    KQ_REQUIRE_PRINT_TOOLS();
    struct Case {
        size_t textLength;
        std::vector<std::pair<int, int>> places;  // each symbol's top-left corner
    } cases[] = {
        {900, {{52, 102}}},
        {1500, {{52, 102}, {450, 102}}},
        {2000, {{52, 102}, {450, 102}, {52, 393}}},
    };
    kqtest::TempFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.textLength);
        PlatformResetPrintedDocuments();
        FieldList list;
        Set(list, "LNAM", "Smith");
        // These three are kept off the form in both the symbols and the readable lines: a tag
        // starting with an underscore, one starting with a semicolon and one in lower case. LNAM
        // is the visible counterpart.
        Set(list, "_HID", "hidden");
        Set(list, ";MTH", ";FMR");
        Set(list, "lowr", "lower");
        CPrintMeView view;
        // The view keeps the pointer and reads the list when asked, which is why DATA can be added
        // further down. The list is declared before the view so that it outlives it.
        view.SetFields(&list);
        // The size of the text before DATA is added, so that the random value can be sized to make
        // up the rest of textLength.
        const size_t base = view.BarcodeText().size();
        Set(list, "DATA", RandomText((c.textLength - base - 8) * 3 / 4, static_cast<unsigned>(c.textLength)));
        const std::string text = view.BarcodeText();
        // Rounds up, since a last part shorter than a chunk still needs its own symbol. What the
        // cases rely on is this number of symbols, not the exact text length.
        ASSERT_EQ((text.size() + kPdf417FormChunk - 1) / kPdf417FormChunk, c.places.size()) << text.size();
        for (const char* hidden : {"[_HID:", "[;MTH:", "[lowr:"}) EXPECT_EQ(text.find(hidden), std::string::npos);
        const std::string pdf = Print(view, 0, "fax" + std::to_string(c.textLength));
        ASSERT_FALSE(pdf.empty());
        for (size_t k = 0; k < c.places.size(); ++k) {
            // Symbols hold consecutive pieces of the text in the order of places; substr shortens
            // the last piece to what is left.
            const std::string chunk = text.substr(k * kPdf417FormChunk, kPdf417FormChunk);
            EXPECT_EQ(ReadSymbol(pdf, c.places[k].first, c.places[k].second, folder.Path()), chunk) << "symbol " << k;
        }
        std::string lines;
        kqtest::RunCommand("pdftotext -layout '" + pdf + "' -", &lines);
        EXPECT_NE(lines.find("<LNAM> Smith"), std::string::npos) << lines;
        EXPECT_NE(lines.find("Receiving is automated so please do not alter this in any way."), std::string::npos);
        // Looks for the value "hidden" as well as the tags, so a line printed without its tag
        // would be noticed too.
        for (const char* hidden : {"_HID", ";MTH", "lowr", "hidden"}) EXPECT_EQ(lines.find(hidden), std::string::npos);
    }
}

// Prints 60 short fields and checks where the columns break: after 49 lines on the fax form (kind
// 0) and after 26 on the mail form (kind 1), which has less room for them.
TEST_F(PrintFormTest, LinesFillColumnsOfTheirForm) {
    KQ_REQUIRE_PRINT_TOOLS();
    struct Case {
        int kind;
        size_t perColumn;
    } cases[] = {{0, 49}, {1, 26}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        PlatformResetPrintedDocuments();
        FieldList list;
        // Four characters and the terminating zero, just enough for F000 to F059.
        char tag[5];
        for (int i = 0; i < 60; ++i) {
            std::snprintf(tag, sizeof(tag), "F%03d", i);
            // Forty wide letters make the first line run over into the second column, while the
            // other lines stay short.
            Set(list, tag, i == 0 ? std::string(40, 'w') : "v");
        }
        CPrintMeView view;
        view.SetFields(&list);
        const std::string pdf = Print(view, c.kind, c.kind == 0 ? "fax" : "mail");
        ASSERT_FALSE(pdf.empty());
        std::vector<Word> first, second;
        for (const Word& w : Words(pdf)) {
            // Keeps only words that begin with a field tag, as "&lt;F000&gt;" does; the values and
            // the form's own texts are dropped.
            if (w.text.rfind("&lt;F0", 0) != 0) continue;
            // Columns are told apart by their left edge in points: 36 is half an inch and 216 is
            // three inches. The tolerance of 3 allows for small shifts in the measured boxes, and
            // tags in a further column are ignored.
            if (std::abs(w.xMin - 36) < 3) first.push_back(w);
            if (std::abs(w.xMin - 216) < 3) second.push_back(w);
        }
        ASSERT_EQ(first.size(), c.perColumn);
        ASSERT_FALSE(second.empty());
        // The long first value takes the second column's first line.
        EXPECT_NEAR(second[0].yMin - first[0].yMin, 12 * 0.72, 1);
        // Tags count from zero, so a first column of 49 ends with F048 and the next one begins
        // with F049; on the mail form it begins with F026.
        EXPECT_NE(second[0].text.find(std::to_string(c.perColumn)), std::string::npos) << second[0].text;
    }
}

// The mailer's parts; "Please mail to:" only with an address to mail to,
// else the form says the address is missing; every word on the page.
TEST_F(PrintFormTest, TheMailFormShowsItsMailerParts) {
    KQ_REQUIRE_PRINT_TOOLS();
    RegisterWizardResources(nullptr);
    const struct {
        const char* name;
        bool standard;  // the standard script's texts ("Tape Here")
        const char16_t* address;
        // Texts that must be on the form, and texts that must be left out of it.
        std::vector<const char*> shown, left;
    } cases[] = {
        {"no address", false, u"", {"postal address is not set"}, {"Please mail to:"}},
        {"address", false, u"Zelor Registration\nPO Box 4100\nSpringfield, IL 62701",
         {"Please mail to:", "Zelor Registration", "PO Box 4100", "Springfield, IL 62701"}, {"is not set"}},
        {"standard script", true, u"", {"postal address is not set", "Tape Here"}, {"Please mail to:"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Set anew for each case, so an address from the case before can't show up on this form.
        SetFormTexts(c.address, u"");
        std::unique_ptr<PmStrStream> carried(LoadPageScript(LangCode("EN")));
        kqtest::ParsedWizard w(c.standard ? carried->Str()
                                          : u">WIND -REG 0 0 300 200 0 Mail\r\n>PAGE -P00 0 0 300 200 1 One\r\n>END\r\n");
        // The wizard is never passed to the view, yet the form's texts depend on the script it was
        // parsed from, so the script has to be parsed before the form is printed.
        ASSERT_NE(w.wizard, nullptr);
        FieldList list;
        Set(list, "LNAM", "Smith");
        CPrintMeView view;
        view.SetFields(&list);
        const std::string pdf =
            Print(view, 1, c.standard ? "mail-standard" : std::string("mail-") + (c.address[0] ? "address" : "no-address"));
        // Clears the record so that the next case's Print again finds a single document. The file
        // itself is still needed, as the checks below go on reading it by its path.
        PlatformResetPrintedDocuments();
        ASSERT_FALSE(pdf.empty());
        std::string lines;
        kqtest::RunCommand("pdftotext -raw '" + pdf + "' -", &lines);
        // The block's words wrap: read its lines as one text.
        for (char& c : lines) c = c == '\n' ? ' ' : c;
        for (const char* text : {"Place", "Postage", "<LNAM> Smith"})
            EXPECT_NE(lines.find(text), std::string::npos) << text << " in " << lines;
        for (const char* text : c.shown) EXPECT_NE(lines.find(text), std::string::npos) << text << " in " << lines;
        for (const char* text : c.left) EXPECT_EQ(lines.find(text), std::string::npos) << text << " in " << lines;
        // Counted by whole words, so "Fold" inside a longer word would not add to the total. The
        // comparisons add 1 for a match and 0 otherwise.
        size_t folds = 0, tapes = 0;
        const double width = PageWidth(pdf);
        // Without this check a page that could not be read would show up only as a list of words
        // running off the page.
        ASSERT_GT(width, 0);
        for (const Word& w : Words(pdf)) {
            folds += w.text == "Fold";
            tapes += w.text == "Tape";
            EXPECT_GE(w.xMin, 0) << w.text;
            EXPECT_LE(w.xMax, width) << w.text << " runs off the page";
        }
        EXPECT_EQ(folds, 2u);
        EXPECT_EQ(tapes, 3u) << "no tape icons: three marks with their text";
    }
    SetFormTexts(u"", u"");
}

// Shows both kinds from one view, one after the other. It reads the window's pixels directly and
// therefore needs none of the PDF tools.
TEST_F(PrintFormTest, ThePreviewShowsTheFormAsPrinted) {
    FieldList list;
    Set(list, "LNAM", "Smith");
    CPrintMeView view;
    view.SetFields(&list);
    for (int kind : {0, 1}) {
        HWND preview = view.ShowPreview(kind);
        ASSERT_NE(preview, nullptr);
        EXPECT_TRUE(IsWindowVisible(preview));
        // Lets the window paint before its pixels are read or captured; a window just shown may
        // still have its paint message waiting.
        PlatformPumpMessagesUntilIdle(2000);
        if (const char* folder = std::getenv("KQ_SCREENSHOTS")) {
            const std::string out = std::string(folder) + "/PrintFormTest.ThePreviewShowsTheFormAsPrinted";
            kqtest::RunCommand("mkdir -p '" + out + "'");
            const std::string png = out + (kind == 0 ? "/fax.png" : "/mail.png");
            EXPECT_TRUE(PlatformCaptureWindow(preview, kqtest::W(png.c_str()).c_str()));
        }
        // The mailer's postage box frame is on the mail form's preview only.
        HDC dc = GetDC(preview);
        const int dpi = GetDeviceCaps(dc, LOGPIXELSX);
        // The point lies on the postage box's edge, 6.90 inches across and 0.20 down, scaled to
        // the screen's resolution. At 96 dpi that is pixel 662, 19. Changing the box's position on
        // the form means changing this point.
        const COLORREF edge = GetPixel(dc, MulDiv(690, dpi, 100), MulDiv(20, dpi, 100));
        ReleaseDC(preview, dc);
        // Checks both ways at once: the pixel must be black for the mail form and must not be
        // black for the fax form.
        EXPECT_EQ(edge == RGB(0, 0, 0), kind == 1) << kind;
        DestroyWindow(preview);
    }
}

// Follows a registration from a parsed script through the wizard to the printed mail form. The
// wizard is given no view; it finds the current one, so printing works only while the template
// below exists.
TEST_F(PrintFormTest, TheWizardPrintsItsRecordThroughTheView) {
    KQ_REQUIRE_PRINT_TOOLS();
    PmStrStream script(u">WIND -REG 0 0 300 200 0 Print\r\n>SETHEADER PROD PRNT\r\n"
                       u">PAGE -P00 0 0 300 200 1 One\r\n>PAGE -P01 0 0 300 200 1 Done\r\n>END\r\n");
    RegScript parser(&script, PmString(), LangCode("EN"));
    parser.ParseScript();
    RegWind* wizard = parser.GetRegWind();
    ASSERT_NE(wizard, nullptr);
    wizard->BuildProductPacket();
    wizard->GetListByNumber(0).SetValue(FieldTag("LNAM"), PmString(u"Smith"));
    wizard->GetListByNumber(0).SetValue(FieldTag(";MTH"), PmString(u";BRR"));
    EXPECT_FALSE(wizard->PrintForm(1)) << "no view";
    {
        CSingleDocTemplate forms(128, RUNTIME_CLASS(CPrintMeDoc), RUNTIME_CLASS(CMainFrame),
                                 RUNTIME_CLASS(CPrintMeView));
        ASSERT_NE(forms.OpenDocumentFile(nullptr), nullptr);
        ASSERT_EQ(CPrintMeView::Current(), forms.GetFrame()->GetActiveView());
        // One answer only. The first Register uses it up, so the second one, with ;FMR, meets a
        // cancelled dialog and returns false.
        PlatformQueuePrintDialogAnswer({u"Forms", 1});
        EXPECT_TRUE(wizard->Register(PmString(u";BRR")));
        EXPECT_EQ(wizard->GetStatusLetter(), 'B');
        ASSERT_EQ(PlatformPrintedDocuments().size(), 1u);
        // Called directly because the wizard did the printing, not the fixture's Print.
        Keep(PlatformPrintedDocuments()[0].file, "mail");
        std::string lines;
        kqtest::RunCommand("pdftotext -layout '" + PlatformPrintedDocuments()[0].file + "' -", &lines);
        EXPECT_NE(lines.find("<LNAM> Smith"), std::string::npos) << lines;
        EXPECT_NE(lines.find("<PROD> "), std::string::npos) << "the product packet too";
        // The method was stored under ;MTH, and a tag starting with a semicolon is not printed.
        EXPECT_EQ(lines.find("MTH"), std::string::npos);
        EXPECT_FALSE(wizard->Register(PmString(u";FMR"))) << "the dialog cancelled";
    }
    EXPECT_FALSE(wizard->PrintForm(1)) << "the template's view has gone with it";
    // ReleaseWizard hands the wizard over to the caller, who has to delete it. That is left to the
    // end because the checks above still use it.
    delete parser.ReleaseWizard();
    ClearStringTables();
}

// The form's document, frame and view as the application's template makes
// them; the frame's print commands reach the view.
TEST_F(PrintFormTest, TheFramesCommandsPrintAndPreviewThroughTheView) {
    FieldList list;
    Set(list, "LNAM", "Smith");
    CSingleDocTemplate forms(128, RUNTIME_CLASS(CPrintMeDoc), RUNTIME_CLASS(CMainFrame), RUNTIME_CLASS(CPrintMeView));
    CDocument* document = forms.OpenDocumentFile(nullptr);
    ASSERT_NE(document, nullptr);
    EXPECT_TRUE(document->IsKindOf(RUNTIME_CLASS(CPrintMeDoc)));
    EXPECT_EQ(document->GetTitle(), u"Untitled");
    EXPECT_EQ(forms.GetFrame()->GetWindowText(), u"Untitled") << "no application: the title alone";
    EXPECT_EQ(forms.OpenDocumentFile(nullptr), document) << "one document, made empty again";
    CFrameWnd* frame = forms.GetFrame();
    auto* view = static_cast<CPrintMeView*>(frame->GetActiveView());
    ASSERT_EQ(CPrintMeView::Current(), view);
    ASSERT_EQ(document->GetViews().size(), 1u);
    EXPECT_EQ(view->GetDocument(), document);
    EXPECT_EQ(GetParent(view->GetSafeHwnd()), frame->GetSafeHwnd());
    // The frame hasn't been shown yet, and IsWindowVisible also takes a window's parents into
    // account.
    EXPECT_FALSE(IsWindowVisible(view->GetSafeHwnd()));
    ASSERT_NE(view->GetPicture(), nullptr);
    EXPECT_EQ(view->GetPicture()->GetDlgCtrlID(), 333);
    EXPECT_TRUE(view->GetPicture()->GetDib().IsEmpty()) << "no bitmap 2027 in the program";
    view->SetFields(&list);

    // The status bar along the bottom, the view above it.
    CStatusBar& status = static_cast<CMainFrame*>(frame)->GetStatusBar();
    ASSERT_EQ(status.GetCount(), 4);
    EXPECT_EQ(status.GetDlgCtrlID(), AFX_IDW_STATUS_BAR);
    const char16_t* panes[] = {u"", u"CAP", u"NUM", u"SCRL"};
    for (int pane = 0; pane < 4; ++pane) EXPECT_EQ(status.GetPaneText(pane), panes[pane]) << pane;
    RECT client, bar, pane;
    GetClientRect(frame->GetSafeHwnd(), &client);
    GetWindowRect(status.GetSafeHwnd(), &bar);
    // A RECT is passed as two points, so one call converts both corners from the screen to the
    // frame's client area, where they can be compared with client and with the other bars.
    MapWindowPoints(nullptr, frame->GetSafeHwnd(), reinterpret_cast<POINT*>(&bar), 2);
    EXPECT_EQ(bar.bottom, client.bottom);
    EXPECT_EQ(bar.right - bar.left, client.right);
    EXPECT_GT(bar.bottom - bar.top, 0);
    // The tool bar of resource 128 along the top: Print, a separator, Print
    // Preview; the view between it and the status bar.
    CToolBar& tools = static_cast<CMainFrame*>(frame)->GetToolBar();
    EXPECT_EQ(tools.GetDlgCtrlID(), AFX_IDW_TOOLBAR);
    ASSERT_EQ(tools.GetCount(), 3);
    EXPECT_EQ(tools.GetItemID(0), static_cast<UINT>(ID_FILE_PRINT));
    EXPECT_EQ(tools.GetItemID(1), 0u) << "a separator";
    EXPECT_EQ(tools.GetItemID(2), static_cast<UINT>(ID_FILE_PRINT_PREVIEW));
    RECT strip;
    GetWindowRect(tools.GetSafeHwnd(), &strip);
    MapWindowPoints(nullptr, frame->GetSafeHwnd(), reinterpret_cast<POINT*>(&strip), 2);
    EXPECT_EQ(strip.top, 0);
    EXPECT_EQ(strip.right - strip.left, client.right);
    GetWindowRect(view->GetSafeHwnd(), &pane);
    MapWindowPoints(nullptr, frame->GetSafeHwnd(), reinterpret_cast<POINT*>(&pane), 2);
    // The view fills exactly the space between the bars: it begins where the tool bar ends and
    // ends where the status bar begins.
    EXPECT_EQ(pane.top, strip.bottom);
    EXPECT_EQ(pane.bottom, bar.top);
    // From here pane is in the status bar's own coordinates, so it is compared with the bar's
    // width and not with its place in the frame.
    ASSERT_TRUE(status.SendMessage(SB_GETRECT, 3, reinterpret_cast<LPARAM>(&pane)));
    EXPECT_EQ(pane.right, bar.right - bar.left) << "the last pane ends at the bar's end";
    ASSERT_TRUE(status.SendMessage(SB_GETRECT, 0, reinterpret_cast<LPARAM>(&pane)));
    EXPECT_GT(pane.right - pane.left, (bar.right - bar.left) / 2) << "the separator takes the room left";
    // Panes are numbered 0 to 3, so setting the text of number 4 must fail.
    EXPECT_FALSE(status.SendMessage(SB_SETTEXTW, 4, reinterpret_cast<LPARAM>(u"x")));

    // Both commands end in one printed document, but they differ in how many dialog calls they
    // make, so records and documents are cleared for each.
    for (UINT command : {ID_FILE_PRINT, ID_FILE_PRINT_DIRECT}) {
        PlatformResetPrintedDocuments();
        PlatformResetPrintDialogs();
        PlatformQueuePrintDialogAnswer({u"Forms", 1});
        // SendMessage returns only after the command has been handled, so the document can be
        // checked right away.
        frame->SendMessage(WM_COMMAND, command, 0);
        std::vector<PlatformPrintedDocument> documents = PlatformPrintedDocuments();
        ASSERT_EQ(documents.size(), 1u) << command;
        EXPECT_EQ(documents[0].pages, 1) << "an open page count prints the first page only";
        EXPECT_EQ(documents[0].name, u"Registration fax form");
        // Print direct first asks for the default printer; there is none, so the dialog.
        const std::vector<DWORD> asked = PlatformPrintDialogRecords();
        // Print direct makes two calls: a silent one for the default printer, which fails here,
        // and then the real dialog. The queued answer is still there for the second call, or
        // nothing would have been printed.
        ASSERT_EQ(asked.size(), command == ID_FILE_PRINT_DIRECT ? 2u : 1u);
        EXPECT_EQ(asked[0] & PD_RETURNDEFAULT, command == ID_FILE_PRINT_DIRECT ? PD_RETURNDEFAULT : 0u);
        EXPECT_NE(asked.back() & PD_RETURNDC, 0u);
        EXPECT_EQ(asked.back() & PD_RETURNDEFAULT, 0u);
        // The same command again, now with no answer left. The earlier document stays in the list,
        // so an unchanged count of 1 means nothing was added.
        frame->SendMessage(WM_COMMAND, command, 0);
        EXPECT_EQ(PlatformPrintedDocuments().size(), 1u) << "no answer: cancelled, nothing printed";
        EXPECT_TRUE(view->WasCancelled());
    }
    // With a default printer print direct prints there and shows no dialog.
    ASSERT_TRUE(SetDefaultPrinterW(u"Forms"));
    PlatformResetPrintedDocuments();
    PlatformResetPrintDialogs();
    frame->SendMessage(WM_COMMAND, ID_FILE_PRINT_DIRECT, 0);
    ASSERT_EQ(PlatformPrintedDocuments().size(), 1u);
    EXPECT_EQ(PlatformPrintedDocuments()[0].queue, u"Forms");
    // A single call, the silent one, shows that no dialog followed. No answer was queued either,
    // so a dialog would have been cancelled and printed nothing.
    ASSERT_EQ(PlatformPrintDialogRecords().size(), 1u);
    EXPECT_NE(PlatformPrintDialogRecords()[0] & PD_RETURNDEFAULT, 0u);

    // The keys of the frame's resource 128, played as a user presses them
    // once the frame is shown: Ctrl+P through its accelerators prints; Alt+F
    // opens its menu bar's File menu, whose items the user picks by text (as
    // the scripted user's "menu" step does).
    HMENU menuBar = GetMenu(frame->GetSafeHwnd());
    ASSERT_NE(menuBar, nullptr);
    ASSERT_EQ(GetMenuItemCount(menuBar), 1);
    WCHAR title[16] = {};
    GetMenuStringW(menuBar, 0, title, 16, MF_BYPOSITION);
    EXPECT_EQ(std::u16string(title), u"&File");
    ASSERT_NE(frame->GetAcceleratorTable(), nullptr);
    frame->ShowWindow(SW_SHOW);
    // Plays one key and handles the messages it causes until the queue is empty. The focus is set
    // first because keys go to the focused window. PreTranslateMessage must see each message
    // before it is dispatched, as that is where the frame's accelerators turn Ctrl+P into a
    // command.
    auto press = [&](UINT key, UINT modifiers) {
        SetFocus(frame->GetSafeHwnd());
        ASSERT_TRUE(PlatformPressKey(frame->GetSafeHwnd(), key, modifiers));
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (frame->PreTranslateMessage(&message)) continue;
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    };
    // The counts below build on each other from here: Ctrl+P makes one document, the File menu two
    // and the tool bar three.
    PlatformResetPrintedDocuments();
    PlatformQueuePrintDialogAnswer({u"Forms", 1});
    press('P', MOD_CONTROL);
    EXPECT_EQ(PlatformPrintedDocuments().size(), 1u) << "Ctrl+P";
    PlatformQueuePrintDialogAnswer({u"Forms", 1});
    // The pick has to be waiting before the key is pressed, because an open menu runs its own
    // message loop and doesn't return to the test until it closes.
    PlatformQueueMenuPickText(u"Print...");
    press('F', MOD_ALT);
    EXPECT_EQ(PlatformPrintedDocuments().size(), 2u) << "File, Print...";
    // The tool bar's Print button, clicked.
    auto click = [&](int index) {
        RECT button;
        tools.GetItemRect(index, &button);
        // Clicks the middle of the item, in the tool bar's own coordinates. Separators have a
        // rectangle as well, so they can be clicked in the same way.
        const POINT middle{(button.left + button.right) / 2, (button.top + button.bottom) / 2};
        ASSERT_TRUE(PlatformClick(tools.GetSafeHwnd(), &middle));
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    };
    // One answer serves both clicks. The separator must leave it unused, and the Print button then
    // takes it; had the separator printed, the count would already be 3 after the first click.
    PlatformQueuePrintDialogAnswer({u"Forms", 1});
    click(1);
    EXPECT_EQ(PlatformPrintedDocuments().size(), 2u) << "the separator does nothing";
    click(0);
    EXPECT_EQ(PlatformPrintedDocuments().size(), 3u) << "the tool bar's Print";
    // Clears the records of the printing above, so that the later check for no dialog at all
    // covers just the two previews.
    PlatformResetPrintDialogs();
    if (const char* folder = std::getenv("KQ_SCREENSHOTS")) {
        const std::string out = std::string(folder) + "/PrintFormTest.TheFramesCommandsPrintAndPreviewThroughTheView";
        kqtest::RunCommand("mkdir -p '" + out + "'");
        PlatformPumpMessagesUntilIdle(2000);
        EXPECT_TRUE(PlatformCaptureWindow(frame->GetSafeHwnd(), kqtest::W((out + "/frame.png").c_str()).c_str()));
    }
    click(2);
    HWND preview = view->GetPreviewWindow();
    ASSERT_NE(preview, nullptr) << "the tool bar's Print Preview";
    // The first preview is closed so that the menu command has to open one of its own.
    DestroyWindow(preview);
    PlatformQueueMenuPickText(u"Print Preview");
    press('F', MOD_ALT);
    preview = view->GetPreviewWindow();
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(PlatformPrintDialogRecords().empty()) << "the preview asks for no printer";
    // The preview is a separate window owned by the frame, not a child inside it, and the view's
    // own window is not used for it.
    EXPECT_EQ(GetWindow(preview, GW_OWNER), frame->GetSafeHwnd());
    EXPECT_EQ(view->GetWindowText(), u"") << "the view's own window stays";
    PlatformPumpMessagesUntilIdle(2000);
    EXPECT_TRUE(IsWindowVisible(preview));
    if (const char* folder = std::getenv("KQ_SCREENSHOTS")) {
        const std::string out = std::string(folder) + "/PrintFormTest.TheFramesCommandsPrintAndPreviewThroughTheView";
        kqtest::RunCommand("mkdir -p '" + out + "'");
        EXPECT_TRUE(PlatformCaptureWindow(preview, kqtest::W((out + "/fax.png").c_str()).c_str()));
    }
}

// The standard script's fax form with the build's deployment, which names no
// fax number: the first line says so, the line about "this number" is left
// out; with numbers, the three instructions name them.
TEST_F(PrintFormTest, TheFaxFormNamesItsNumbersOrSaysTheyAreMissing) {
    KQ_REQUIRE_PRINT_TOOLS();
    RegisterWizardResources(nullptr);
    const struct {
        const char* name;
        bool standard;
        // One number to a line: the first is printed as the one for the USA and Canada, the second
        // as the one for callers outside the USA.
        const char16_t* numbers;
        std::vector<const char*> shown, left;
    } cases[] = {
        {"standard script, no numbers", true, u"",
         {"fax number is not set", "Receiving is automated"}, {"our fax number", "Do not send a cover sheet", "Tape"}},
        {"numbers", false, u"1-800-555-0100\n+1-425-555-0199",
         {"Please fax this form to 1-800-555-0100 (USA/Canada) or +1-425-555-0199 (outside the USA).",
          "Receiving is automated", "Do not send a cover sheet"},
         {"is not set", "Tape"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The address is left empty in both cases, as the fax form is the one printed here.
        SetFormTexts(u"", c.numbers);
        std::unique_ptr<PmStrStream> carried(LoadPageScript(LangCode("EN")));
        kqtest::ParsedWizard w(c.standard ? carried->Str()
                                          : u">WIND -REG 0 0 300 200 0 Print\r\n>PAGE -P00 0 0 300 200 1 One\r\n>END\r\n");
        ASSERT_NE(w.wizard, nullptr);
        FieldList list;
        Set(list, "LNAM", "Smith");
        CPrintMeView view;
        view.SetFields(&list);
        const std::string pdf = Print(view, 0, c.standard ? "fax-no-numbers" : "fax-numbers");
        // The next case's Print needs an empty list, while the PDF is still read below by its
        // path.
        PlatformResetPrintedDocuments();
        ASSERT_FALSE(pdf.empty());
        std::string lines;
        kqtest::RunCommand("pdftotext -raw '" + pdf + "' -", &lines);
        for (const char* text : c.shown) EXPECT_NE(lines.find(text), std::string::npos) << text << " in " << lines;
        for (const char* text : c.left) EXPECT_EQ(lines.find(text), std::string::npos) << text << " in " << lines;
        const double width = PageWidth(pdf);
        // The instructions grow with the length of the numbers put into them, so the right edge of
        // each word is checked.
        for (const Word& word : Words(pdf)) EXPECT_LE(word.xMax, width) << word.text << " runs off the page";
    }
    SetFormTexts(u"", u"");
}

TEST_F(PrintFormTest, NothingIsPrintedWhenItCannotBe) {
    FieldList list;
    Set(list, "LNAM", "Smith");
    CPrintMeView view;
    // Constructing a view is enough to make it the current one; no frame or template is involved.
    EXPECT_EQ(CPrintMeView::Current(), &view);
    view.SetFields(&list);
    EXPECT_FALSE(view.StartPrint(0)) << "no answer: the dialog is cancelled";
    EXPECT_TRUE(view.WasCancelled());
    EXPECT_EQ(PlatformPrintDialogRecords().size(), 1u);
    // More than six symbols do not fit the page: no dialog is asked.
    Set(list, "DATA", RandomText(4200, 1));
    // Makes sure the record really needs a seventh symbol, so the refusal below has the cause the
    // test is about.
    ASSERT_GT(view.BarcodeText().size(), 6 * kPdf417FormChunk);
    // With an answer waiting, a cancelled dialog can't be the reason that nothing is printed.
    PlatformQueuePrintDialogAnswer({u"Forms", 1});
    EXPECT_FALSE(view.StartPrint(0));
    // Tells the two refusals apart: the flag from the cancelled attempt is cleared, since this
    // time no one cancelled. The dialog count stays at 1 from that first attempt, so the size is
    // checked before the dialog is opened.
    EXPECT_FALSE(view.WasCancelled());
    EXPECT_EQ(PlatformPrintDialogRecords().size(), 1u);
    EXPECT_TRUE(PlatformPrintedDocuments().empty());
}

}  // namespace

}  // namespace print_form_test

#undef KQ_REQUIRE_PRINT_TOOLS
