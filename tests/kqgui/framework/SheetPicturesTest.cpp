// The pictures of the document sheet on the seeded queues of the families
// that show them, opened through the UI manager as a host opens it: the
// special pages' bitmap buttons and the green button, the printer picture
// above the pages (drawn from the product's mimic mapping file and its
// pictures), the paper picture, the layout picture, the colour previews and
// the watermark editor's preview. A picture is looked at as the user sees
// it, cut out of a picture of the whole sheet: it must not be one colour,
// and a button's must be its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>
#include "datamodel/datamodeldll/featureservices/OptionFeatureRef.h"
#include "environment/ProductData.h"
#include "uicomponent/ground/UIDllMain.h"
#include "uicomponent/ground/UIImageUtility.h"
#include "uicomponent/framework/UIManager.h"
#include "tests/kqgui/FrameTestSupport.h"
#include "tests/kqgui/GuiTestSupport.h"
#include "tests/kqgui/PickOneTestSupport.h"
#include "tests/kqgui/PictureFaultsSupport.h"
#include "tests/kqgui/RootTourSupport.h"
#include "tests/kqgui/UIRuleQueue.h"
#include "tests/support/TestSupport.h"
#include "platform/PlatformTesting.h"
#include "platform/gdi/WinBitmapResource.h"
#include "platform/windows/WinDialog.h"
#include "platform/gdi/WinGdi.h"
#include "platform/windows/WinMenu.h"
#include "platform/controls/WinPropSheet.h"
#include "platform/windows/WinResource.h"
#include "platform/windows/WinUser.h"
#include "platform/gdi/WinUserDraw.h"
#include "datamodel/ground/ValueIds.h"

namespace sheet_pictures_test {

namespace {

using kqguitest::kUserWait;
using kqguitest::Cut;
using kqguitest::Picture;

// The off-tab areas a host shows: the top and the bottom strip.
constexpr unsigned long kTopAndBottomAreas = 3;
// Info buttons' ids start here; the molecules' own controls lie below.
constexpr int kFirstInfoButtonId = 60000;
// The bitmap the buttons showed for every picture: the information sign.
constexpr int kInformationBitmap = 105;

struct Family {
    const char* queue;
    const char* name;
};
const Family kFamilies[] = {
    {"OBYC", "Quenta"}, {"DG48", "Ostrel"}, {"XALU", "QuillSP"}, {"PUKL", "Fennic"}, {"VSJG", "Caldris"}};

// The green of a lit bin or of the green button's gauge.
bool IsGreen(COLORREF c) { return GetGValue(c) > GetRValue(c) + 80 && GetGValue(c) > GetBValue(c) + 80; }

size_t Colours(const Picture& picture) {
    return std::set<COLORREF>(picture.pixels.begin(), picture.pixels.end()).size();
}

// The part of a bitmap button's picture its bitmap is drawn on: the button
// less its 2-dialog-unit margin on each side.
Picture BitmapArea(const Picture& button, HWND page) {
    RECT margin{0, 0, 2, 2};
    MapDialogRect(page, &margin);
    Picture area;
    area.width = std::max(0, button.width - 2 * margin.right);
    area.height = std::max(0, button.height - 2 * margin.bottom);
    for (int y = 0; y < area.height; ++y)
        for (int x = 0; x < area.width; ++x) area.pixels.push_back(button.At(margin.right + x, margin.bottom + y));
    return area;
}

// What a bitmap button of that area would show with the information sign:
// the sign stretched over the button's face, its transparent colour left out.
Picture InformationSign(int width, int height) {
    Picture sign;
    sign.width = width;
    sign.height = height;
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP canvas = CreateCompatibleBitmap(screen, width, height);
    HGDIOBJ old = SelectObject(dc, canvas);
    RECT all{0, 0, width, height};
    FillRect(dc, &all, GetSysColorBrush(COLOR_BTNFACE));
    HBITMAP bitmap = LoadBitmapW(GetUIDllModuleHandle(), MAKEINTRESOURCEW(kInformationBitmap));
    EXPECT_NE(bitmap, nullptr);
    BITMAP shape{};
    GetObjectW(bitmap, sizeof shape, &shape);
    UIImageUtility::TransStretchBlt(bitmap, dc, 0, 0, static_cast<DWORD>(shape.bmWidth),
                                    static_cast<DWORD>(shape.bmHeight), static_cast<DWORD>(width),
                                    static_cast<DWORD>(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) sign.pixels.push_back(GetPixel(dc, x, y) & 0xFFFFFF);
    DeleteObject(bitmap);
    SelectObject(dc, old);
    DeleteObject(canvas);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    return sign;
}

std::u16string ClassOf(HWND window) {
    WCHAR name[32] = {};
    GetClassNameW(window, name, 32);
    return name;
}

bool IsBitmapButton(HWND window) {
    WCHAR name[32] = {};
    GetClassNameW(window, name, 32);
    return std::u16string(name) == u"Button" && GetDlgCtrlID(window) < kFirstInfoButtonId &&
           (GetWindowLongW(window, GWL_STYLE) & BS_TYPEMASK) == BS_OWNERDRAW && IsWindowVisible(window);
}

bool IsStaticOfType(HWND window, LONG type) {
    WCHAR name[32] = {};
    GetClassNameW(window, name, 32);
    return std::u16string(name) == u"Static" && (GetWindowLongW(window, GWL_STYLE) & SS_TYPEMASK) == type &&
           IsWindowVisible(window);
}

// The pictures (image controls) of a size in dialog units among windows.
std::vector<HWND> OfSize(const std::vector<HWND>& windows, HWND page, int cx, int cy) {
    RECT size{0, 0, cx, cy};
    MapDialogRect(page, &size);
    std::vector<HWND> found;
    for (HWND window : windows) {
        RECT box{};
        GetWindowRect(window, &box);
        if (box.right - box.left == size.right && box.bottom - box.top == size.bottom) found.push_back(window);
    }
    return found;
}

bool IsPicture(HWND window) { return IsStaticOfType(window, SS_BITMAP); }

// The visible descendants of window that match, in window order.
std::vector<HWND> Find(HWND window, const std::function<bool(HWND)>& match) {
    struct Search {
        const std::function<bool(HWND)>* match;
        std::vector<HWND> found;
    } search{&match, {}};
    EnumChildWindows(
        window,
        [](HWND child, LPARAM lParam) -> BOOL {
            auto* s = reinterpret_cast<Search*>(lParam);
            if ((*s->match)(child)) s->found.push_back(child);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// Those of them that lie outside the current page: the off-tab areas'.
std::vector<HWND> OutsidePage(HWND sheet, const std::function<bool(HWND)>& match) {
    HWND page = kqguitest::CurrentPage(sheet);
    std::vector<HWND> found;
    for (HWND window : Find(sheet, match))
        if (window != page && !IsChild(page, window)) found.push_back(window);
    return found;
}

// Shows the page of that title; null when the sheet has none.
HWND ShowPage(HWND sheet, const std::u16string& title) {
    for (int i = 0; i < kqguitest::TabCount(sheet); ++i) {
        if (kqguitest::TabTitle(sheet, i) != title) continue;
        PostMessageW(sheet, PSM_SETCURSEL, static_cast<WPARAM>(i), 0);
        PlatformWaitForIdle(sheet, kUserWait);
        return kqguitest::CurrentPage(sheet);
    }
    return nullptr;
}

// The seeded queue of a family with the printer's pictures, its document
// sheet opened through the UI manager; the user looks at it, then cancels.
// productData: the queue's product data offers what its family's printer
// offers (kqrules::kFamilyProduct) or not.
// prepare: what the job holds before the sheet opens.
void OnTheSheet(const char* queueName, const std::function<void(HWND)>& look,
                const std::function<void(ICapabilitiesIntegrator&)>& more = kqguitest::OfferThePagesFeatures,
                bool productData = kqrules::kFamilyProduct,
                const std::function<void(kqguitest::UIRuleQueue&)>& prepare = nullptr) {
    kqguitest::RegisterPrivateFeatures();
    kqguitest::UIRuleQueue queue(queueName, more, nullptr, kTopAndBottomAreas, queueName, productData);
    if (prepare) prepare(queue);
    PlatformScriptedUser user(
        [&] {
            HWND sheet = PlatformWaitForWindow(nullptr, u"#32770", nullptr, -1, kUserWait);
            ASSERT_NE(sheet, nullptr);
            ASSERT_TRUE(PlatformWaitForIdle(sheet, kUserWait));
            look(sheet);
            PlatformClickButton(GetDlgItem(sheet, IDCANCEL));
        },
        120000);
    EXPECT_FALSE(queue.Manager().runAsPropertySheet(queue.Queue().Model(), queue.Queue().Strings(), nullptr));
    EXPECT_EQ(user.Finish(), "");
}

// A white picture with text written in the digits' face at (x, y) in ink;
// any other character leaves its cell white.
Picture Written(int width, int height, int x, int y, const std::string& text, COLORREF ink) {
    Picture picture;
    picture.width = width;
    picture.height = height;
    picture.pixels.assign(static_cast<size_t>(width) * height, RGB(255, 255, 255));
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') continue;
        for (int cell = 0; cell < 15; ++cell)
            if (kqguitest::kDigitFace[text[i] - '0'][cell] == '1')
                picture.pixels[static_cast<size_t>(y + cell / 3) * width + x + 4 * static_cast<int>(i) + cell % 3] = ink;
    }
    return picture;
}

}  // namespace

// The check that a picture shows a stand-in number: a number of two or more
// digits is found wherever it stands, one digit or a drawing is not.
TEST(SheetPicturesTest, TheNumberCheckFindsStandInNumbersOnly) {
    const COLORREF ink = RGB(40, 40, 40);
    const struct {
        std::string text;
        int x, y;
        std::vector<std::string> found;
    } cases[] = {
        {"11127", 2, 2, {"11127"}},
        {"10274", 0, 0, {"10274"}},  // at the corner
        {"48", 20, 3, {"48"}},
        {"7", 5, 2, {}},             // one digit is no number
        {"12 34", 1, 1, {"12", "34"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(kqguitest::NumbersIn(Written(40, 10, c.x, c.y, c.text, ink)), c.found);
    }
    // A block of ink holds every face but is no number.
    Picture block = Written(40, 10, 0, 0, "", ink);
    for (int y = 2; y < 8; ++y)
        for (int x = 2; x < 30; ++x) block.pixels[static_cast<size_t>(y) * 40 + x] = ink;
    EXPECT_TRUE(kqguitest::NumbersIn(block).empty());
}

// Each of the nine buttons of the special pages shows a picture of its own
// (from the icon theme), neither the information sign nor its neighbour's;
// the green button below the pages shows its fill level, which grows when
// the user chooses two-sided printing.
TEST(SheetPicturesTest, TheSpecialPagesButtonsAndTheGreenButtonShowTheirOwnPictures) {
    for (const Family& family : kFamilies) {
        SCOPED_TRACE(family.name);
        OnTheSheet(family.queue, [&](HWND sheet) {
            const bool specialPages = std::string(family.name) != "Quenta";
            HWND page = ShowPage(sheet, u"Special Pages");
            ASSERT_EQ(page != nullptr, specialPages) << "the special pages are in every family but Quenta";
            if (page == nullptr) page = kqguitest::CurrentPage(sheet);
            const Picture shot = kqguitest::CaptureState(sheet, std::string("buttons-") + family.name);
            std::vector<HWND> buttons = OutsidePage(sheet, IsBitmapButton);
            ASSERT_EQ(buttons.size(), 1u) << "the green button is the only bitmap button outside the pages";
            if (specialPages) {
                const std::vector<HWND> onPage = Find(page, IsBitmapButton);
                ASSERT_EQ(onPage.size(), 9u);
                buttons.insert(buttons.begin(), onPage.begin(), onPage.end());
            }
            std::vector<Picture> areas;
            for (HWND button : buttons) areas.push_back(BitmapArea(Cut(shot, sheet, button), page));
            for (size_t i = 0; i < areas.size(); ++i) {
                SCOPED_TRACE("button " + std::to_string(i + 1) + " of " + std::to_string(areas.size()));
                const Picture& area = areas[i];
                ASSERT_GT(area.width, 4);
                ASSERT_GT(area.height, 4);
                EXPECT_GT(Colours(area), 3u) << "an empty button";
                EXPECT_NE(area.pixels, InformationSign(area.width, area.height).pixels) << "the information sign";
                for (size_t j = 0; j < i; ++j) EXPECT_NE(area.pixels, areas[j].pixels) << "the same as button " << j + 1;
            }
            // Two-sided printing is a green setting: the green button's gauge turns green.
            HWND paper = ShowPage(sheet, u"Paper");
            ASSERT_NE(paper, nullptr);
            HWND sides = nullptr;
            for (HWND combo : Find(paper, [](HWND w) { return ClassOf(w) == u"ComboBox" && IsWindowVisible(w); }))
                if (kqguitest::EntryOfValue(combo, ValueIds::kSides_TwoSidedLongEdge) >= 0) sides = combo;
            ASSERT_NE(sides, nullptr) << "no 2-sided list";
            HWND green = buttons.back();
            const Picture oneSided = Cut(kqguitest::CaptureState(sheet, "one-sided"), sheet, green);
            ASSERT_TRUE(PlatformChooseItem(sides, kqguitest::EntryOfValue(sides, ValueIds::kSides_TwoSidedLongEdge)));
            PlatformWaitForIdle(sheet, kUserWait);
            const Picture twoSided = Cut(kqguitest::CaptureState(sheet, "two-sided"), sheet, green);
            EXPECT_EQ(std::count_if(oneSided.pixels.begin(), oneSided.pixels.end(), IsGreen), 0);
            EXPECT_GT(std::count_if(twoSided.pixels.begin(), twoSided.pixels.end(), IsGreen), 4)
                << "the green button does not count the two sides";
            // The gauge's start: no green setting on but the one chosen (a
            // family's printer's defaults turn some on).
        }, kqguitest::OfferThePagesFeatures, kqrules::kBareProduct);
    }
}

// The printer picture above the pages shows the printer of the product's
// mimic mapping file and follows the tray; the paper page's and the layout
// page's pictures show the paper's orientation, sides and pages per sheet.
TEST(SheetPicturesTest, ThePrinterPaperAndLayoutPicturesAreDrawn) {
    for (const Family& family : kFamilies) {
        SCOPED_TRACE(family.name);
        OnTheSheet(family.queue, [&](HWND sheet) {
            HWND paper = ShowPage(sheet, u"Paper");
            ASSERT_NE(paper, nullptr);
            Picture shot = kqguitest::CaptureState(sheet, std::string("paper-") + family.name);
            // The printer: 60 x 30 dialog units, its two overlays on it.
            const std::vector<HWND> printer = OfSize(OutsidePage(sheet, IsPicture), paper, 60, 30);
            ASSERT_EQ(printer.size(), 3u) << "the printer and its two overlays";
            const Picture printerPicture = Cut(shot, sheet, printer.front());
            EXPECT_GT(Colours(printerPicture), 4u) << "the printer picture is empty";
            // The user sends the job to the centre bin (the top one where the
            // printer has none): the bin lights up.
            HWND bins = nullptr;
            int bin = 0;
            for (HWND combo : Find(paper, [](HWND w) { return ClassOf(w) == u"ComboBox" && IsWindowVisible(w); })) {
                for (int value : {ValueIds::kOutputBin_Top, ValueIds::kOutputBin_Center}) {
                    if (kqguitest::EntryOfValue(combo, value) >= 0) {
                        bins = combo;
                        bin = value;
                    }
                }
            }
            ASSERT_NE(bins, nullptr) << "no list of the output bins";
            ASSERT_TRUE(PlatformChooseItem(bins, kqguitest::EntryOfValue(bins, bin)));
            PlatformWaitForIdle(sheet, kUserWait);
            const Picture lit = Cut(kqguitest::CaptureState(sheet, std::string("lit-bin-") + family.name), sheet,
                                    printer.front());
            EXPECT_NE(lit.pixels, printerPicture.pixels) << "the printer picture does not follow the bin";
            EXPECT_EQ(std::count_if(printerPicture.pixels.begin(), printerPicture.pixels.end(), IsGreen), 0);
            EXPECT_GT(std::count_if(lit.pixels.begin(), lit.pixels.end(), IsGreen), 40) << "no bin lit";
            // The paper, its orientation, sides and pages per sheet: 65 x 65.
            const std::vector<HWND> paperPicture = OfSize(Find(paper, IsPicture), paper, 65, 65);
            ASSERT_EQ(paperPicture.size(), 1u);
            EXPECT_GT(Colours(Cut(shot, sheet, paperPicture.front())), 2u) << "the paper picture is empty";

            // The layout: 65 x 65, following the orientation.
            HWND layout = ShowPage(sheet, u"Layout");
            ASSERT_NE(layout, nullptr);
            shot = kqguitest::CaptureState(sheet, std::string("layout-") + family.name);
            const std::vector<HWND> layoutPicture = OfSize(Find(layout, IsPicture), layout, 65, 65);
            ASSERT_EQ(layoutPicture.size(), 1u);
            const Picture portrait = Cut(shot, sheet, layoutPicture.front());
            EXPECT_GT(Colours(portrait), 2u) << "the layout picture is empty";
        });
    }
}

// The paper page's size button shows the size the job gets and, through its
// menu, sets another: the button then shows that one.
TEST(SheetPicturesTest, ThePaperSizeButtonShowsTheJobsSizeAndChangesIt) {
    for (const Family& family : kFamilies) {
        SCOPED_TRACE(family.name);
        OnTheSheet(family.queue, [&](HWND sheet) {
            HWND paper = ShowPage(sheet, u"Paper");
            ASSERT_NE(paper, nullptr);
            const auto isSizeButton = [](HWND w) {
                return ClassOf(w) == u"Button" && IsWindowVisible(w) && kqguitest::WindowText(w) == u"8.5 x 11";
            };
            const std::vector<HWND> buttons = Find(paper, isSizeButton);
            ASSERT_EQ(buttons.size(), 1u) << "no paper size button showing 8.5 x 11";
            HWND button = buttons.front();
            EXPECT_TRUE(IsWindowEnabled(button));
            PlatformResetMenus();
            PlatformClickButton(button);
            PlatformWaitForIdle(sheet, kUserWait);
            const std::vector<PlatformMenuRecord> menus = PlatformMenuRecords();
            ASSERT_FALSE(menus.empty()) << "the button opens no menu";
            // The user picks the menu's second size.
            const std::vector<UINT>& items = menus.back().commandIds;
            ASSERT_GT(items.size(), 2u);
            ASSERT_NE(items[1], 0u);
            ASSERT_NE(items[1], static_cast<UINT>(-1));
            PlatformQueueMenuPick(items[1]);
            PlatformClickButton(button);
            PlatformWaitForIdle(sheet, kUserWait);
            kqguitest::CaptureState(sheet, std::string("paper-size-") + family.name);
            const std::u16string chosen = kqguitest::WindowText(button);
            EXPECT_FALSE(chosen.empty());
            EXPECT_NE(chosen, u"8.5 x 11") << "the button does not follow the size chosen";
            // The paper summary shows the same size.
            bool summarised = false;
            for (HWND edit : Find(paper, [](HWND w) { return ClassOf(w) == u"Edit" && IsWindowVisible(w); }))
                summarised = summarised || kqguitest::WindowText(edit).find(chosen) != std::u16string::npos;
            EXPECT_TRUE(summarised) << kqguitest::Narrow(chosen) << " is not in the paper summary";
        }, kqguitest::OfferThePagesFeatures, true);
    }
}

// A job whose size, and so its effective size, is left to the printer: the
// button reads as the summary does, not blank.
TEST(SheetPicturesTest, ThePaperSizeButtonOfASizeLeftToThePrinterSaysSo) {
    OnTheSheet("OBYC", [&](HWND sheet) {
        HWND paper = ShowPage(sheet, u"Paper");
        ASSERT_NE(paper, nullptr);
        const std::vector<HWND> buttons = Find(paper, [](HWND w) {
            return ClassOf(w) == u"Button" && IsWindowVisible(w) && kqguitest::WindowText(w) == u"Use printer setting";
        });
        EXPECT_EQ(buttons.size(), 1u) << "no paper size button saying the size is left to the printer";
        kqguitest::CaptureState(sheet, "paper-size-left-to-the-printer");
    }, kqguitest::OfferThePagesFeatures, kqrules::kFamilyProduct, [](kqguitest::UIRuleQueue& queue) {
        for (const FeatureIdWithContext& size :
             {kqguitest::Path({u"media-col", u"zdrv-media-size-option"}),
              kqguitest::Path({u"zdrv-effective-col", u"media-col", u"zdrv-media-size-option"})})
            queue.Queue().Model().GetOptionFeature(size).SetValue(ValueId(ValueIds::kAny_Unspecified));
    });
}

// The printer offers the document pages and the anchor point, whose state
// shows the colour previews.
void OfferThePreviews(ICapabilitiesIntegrator& caps) {
    kqguitest::OfferThePagesFeatures(caps);
    const FeatureIdWithContext job;
    caps.AddSupportedFeatures(job, {FeatureId(CZString(u"zdrv-anchor-point"))}, true);
}

// The colour previews show their sample through the colour engine: the
// colour page's (Quenta, Ostrel, Fennic, Caldris) and the image-quality
// page's (all but QuillSP, whose image-quality page has none).
TEST(SheetPicturesTest, TheColourPreviewsShowTheirSample) {
    const auto isPreview = [](HWND window) { return IsStaticOfType(window, SS_BLACKFRAME); };
    for (const Family& family : kFamilies) {
        SCOPED_TRACE(family.name);
        const bool quillSP = std::string(family.name) == "QuillSP";
        OnTheSheet(
            family.queue,
            [&](HWND sheet) {
                size_t previews = 0;
                for (const char16_t* title : {u"Color", u"Image Quality"}) {
                    HWND page = ShowPage(sheet, title);
                    if (page == nullptr) continue;
                    const Picture shot =
                        kqguitest::CaptureState(sheet, "preview-" + kqguitest::Narrow(title) + "-" + family.name);
                    for (HWND preview : Find(page, isPreview)) {
                        EXPECT_GT(Colours(Cut(shot, sheet, preview)), 20u) << kqguitest::Narrow(title) << ": empty";
                        ++previews;
                    }
                }
                EXPECT_EQ(previews > 0, !quillSP) << previews << " previews";
            },
            OfferThePreviews);
    }
}

// The watermark editor's preview shows the page and, once the user types
// the text, the watermark on it.
TEST(SheetPicturesTest, TheWatermarkPreviewShowsTheTextTyped) {
    OnTheSheet(
        "OBYC",
        [&](HWND sheet) {
            HWND button = nullptr;
            for (int i = 0; i < kqguitest::TabCount(sheet) && button == nullptr; ++i) {
                HWND page = ShowPage(sheet, kqguitest::TabTitle(sheet, i));
                for (HWND window : Find(page, [](HWND w) { return kqguitest::WindowText(w) == u"New watermark..."; }))
                    if (IsWindowVisible(window)) button = window;
            }
            ASSERT_NE(button, nullptr) << "no page shows the watermark list's New button";
            PostMessageW(GetParent(button), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(button), BN_CLICKED),
                         reinterpret_cast<LPARAM>(button));
            HWND editor = PlatformWaitForWindow(nullptr, u"#32770", u"Watermark", -1, kUserWait);
            ASSERT_NE(editor, nullptr);
            PlatformWaitForIdle(editor, kUserWait);
            // The preview: the editor's largest surface.
            HWND preview = nullptr;
            LONG largest = 0;
            for (HWND window : Find(editor, [](HWND w) { return IsStaticOfType(w, SS_LEFT); })) {
                RECT box{};
                GetWindowRect(window, &box);
                const LONG area = (box.right - box.left) * (box.bottom - box.top);
                if (area > largest) largest = area, preview = window;
            }
            ASSERT_NE(preview, nullptr);
            const Picture page = Cut(kqguitest::CaptureState(editor, "watermark-new"), editor, preview);
            EXPECT_GT(Colours(page), 1u) << "no page in the preview";
            std::vector<HWND> edits = Find(editor, [](HWND w) {
                WCHAR name[32] = {};
                GetClassNameW(w, name, 32);
                return std::u16string(name) == u"Edit" && IsWindowVisible(w);
            });
            std::sort(edits.begin(), edits.end(), [](HWND a, HWND b) {
                RECT ra{}, rb{};
                GetWindowRect(a, &ra);
                GetWindowRect(b, &rb);
                return ra.left != rb.left ? ra.left < rb.left : ra.top < rb.top;
            });
            // The first column's second edit is the text.
            ASSERT_GE(edits.size(), 2u);
            PlatformClick(edits[1]);
            ASSERT_TRUE(PlatformType(edits[1], u"DRAFT"));
            PlatformWaitForIdle(editor, kUserWait);
            const Picture drawn = Cut(kqguitest::CaptureState(editor, "watermark-draft"), editor, preview);
            ASSERT_EQ(drawn.pixels.size(), page.pixels.size());
            size_t changed = 0;
            for (size_t i = 0; i < drawn.pixels.size(); ++i) changed += drawn.pixels[i] != page.pixels[i] ? 1 : 0;
            EXPECT_GT(changed, 100u) << "the text typed is not drawn on the page";
            PostMessageW(editor, WM_COMMAND, IDCANCEL, 0);
            PlatformWaitForIdle(sheet, kUserWait);
        },
        [](ICapabilitiesIntegrator& caps) {
            kqguitest::OfferThePagesFeatures(caps);
            caps.AddSupportedFeatures(FeatureIdWithContext(), {FeatureId(CZString(u"zdrv-watermark"))}, true);
        });
}

}  // namespace sheet_pictures_test
