// Image lists that hold pictures with monochrome masks, the list view's row
// images drawn from its small image list, and the list view's header window.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>
#include "tests/platform/WindowPixels.h"
#include "tests/support/DialogTemplateWriter.h"
#include "platform/PlatformTesting.h"
#include "platform/windows/WinDialog.h"
#include "platform/windows/WinInput.h"
#include "platform/controls/WinListView.h"
#include "platform/gdi/WinPaint.h"
#include "platform/gdi/WinUserDraw.h"

namespace image_list_test {

namespace {

// The three colours differ from one another, so an exact match on one pixel tells whether the red
// picture, the blue picture or the untouched background is there.
constexpr COLORREF kRed = RGB(220, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 210);
constexpr COLORREF kGreen = RGB(0, 150, 0);

// A 32-bit bitmap of width x height, filled by fill(x, y).
template <class Fill>
HBITMAP Colours(int width, int height, Fill fill) {
    // A null bits pointer leaves the pixels undefined, so the loop below has to set each one.
    HBITMAP bitmap = CreateBitmap(width, height, 1, 32, nullptr);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ previous = SelectObject(dc, bitmap);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) SetPixel(dc, x, y, fill(x, y));
    // The bitmap has to leave the context before it is handed out: while selected it could not be
    // selected elsewhere, and ImageList_Add would refuse it.
    SelectObject(dc, previous);
    DeleteDC(dc);
    return bitmap;
}

// A monochrome bitmap, white where transparent(x, y).
template <class Transparent>
HBITMAP Mask(int width, int height, Transparent transparent) {
    // One plane of one bit per pixel. White is stored as 1, which an image list mask reads as
    // transparent, and black as 0, which it reads as opaque.
    HBITMAP bitmap = CreateBitmap(width, height, 1, 1, nullptr);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ previous = SelectObject(dc, bitmap);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) SetPixel(dc, x, y, transparent(x, y) ? RGB(255, 255, 255) : RGB(0, 0, 0));
    SelectObject(dc, previous);
    DeleteDC(dc);
    return bitmap;
}

// Two 16 x 16 pictures side by side: red, then blue.
HBITMAP RedThenBlue() {
    // Columns 0 to 15 are red and 16 to 31 blue, so a list of 16-pixel pictures cuts exactly two
    // from it.
    return Colours(32, 16, [](int x, int) { return x < 16 ? kRed : kBlue; });
}

// Transparent in the top half of each picture.
HBITMAP TopHalfClear() {
    // Rows 0 to 7 are white and rows 8 to 15 black, which leaves 16 * 8 = 128 opaque pixels in
    // each picture.
    return Mask(32, 16, [](int, int y) { return y < 8; });
}

// A memory context of width x height filled with green, for drawing on.
struct Canvas {
    Canvas(int width, int height)
        : bitmap(CreateBitmap(width, height, 1, 32, nullptr)), dc(CreateCompatibleDC(nullptr)) {
        // A new memory context holds only a 1 x 1 monochrome bitmap, so the real one must be
        // selected before the fill. The old one is kept for the destructor to put back.
        previous = SelectObject(dc, bitmap);
        RECT all{0, 0, width, height};
        HBRUSH brush = CreateSolidBrush(kGreen);
        FillRect(dc, &all, brush);
        DeleteObject(brush);
    }
    ~Canvas() {
        // The order matters: a bitmap cannot be deleted while a context still has it selected.
        SelectObject(dc, previous);
        DeleteDC(dc);
        DeleteObject(bitmap);
    }
    // A point outside the bitmap gives CLR_INVALID, which equals none of the test colours.
    COLORREF At(int x, int y) const { return GetPixel(dc, x, y); }
    HBITMAP bitmap;
    HDC dc;
    HGDIOBJ previous;
};

TEST(ImageListTest, PicturesAreCutFromTheBitmapAndDrawnThroughTheirMasks) {
    HIMAGELIST list = ImageList_Create(16, 16, ILC_COLOR32 | ILC_MASK, 8, 0);
    ASSERT_NE(list, nullptr);
    HBITMAP pictures = RedThenBlue();
    HBITMAP mask = TopHalfClear();
    // ImageList_Add returns the index of the first picture it added. Each 32-pixel bitmap yields
    // two, so the first call gives 0, the second gives 2, and the count ends at 4.
    EXPECT_EQ(ImageList_Add(list, pictures, mask), 0);
    EXPECT_EQ(ImageList_Add(list, pictures, nullptr), 2) << "no mask: every pixel opaque";
    EXPECT_EQ(ImageList_GetImageCount(list), 4);
    // The caller keeps its bitmaps: the list holds copies.
    DeleteObject(pictures);
    DeleteObject(mask);

    // The pictures are drawn at y = 2 and cover rows 2 to 17, which leaves green rows above and
    // below them.
    Canvas canvas(64, 20);
    EXPECT_TRUE(ImageList_Draw(list, 0, canvas.dc, 0, 2, ILD_TRANSPARENT));
    EXPECT_TRUE(ImageList_Draw(list, 1, canvas.dc, 16, 2, ILD_NORMAL));
    // Index 3 is the second picture of the unmasked bitmap, so it is blue from its first row on
    // and fills columns 32 to 47.
    EXPECT_TRUE(ImageList_Draw(list, 3, canvas.dc, 32, 2, ILD_NORMAL));
    // Canvas row 4 is picture row 4 - 2 = 2, in the clear half; row 12 below is picture row 10, in
    // the opaque half.
    EXPECT_EQ(canvas.At(5, 4), kGreen) << "the transparent top half";
    EXPECT_EQ(canvas.At(5, 12), kRed);
    EXPECT_EQ(canvas.At(20, 4), kGreen);
    EXPECT_EQ(canvas.At(20, 15), kBlue);
    EXPECT_EQ(canvas.At(40, 3), kBlue) << "added without a mask";
    EXPECT_EQ(canvas.At(5, 1), kGreen) << "above the picture";
    // Black text on a white background is what a new context starts with, so these two checks fail
    // if drawing changes either colour and does not restore it.
    EXPECT_EQ(GetTextColor(canvas.dc), RGB(0, 0, 0));
    EXPECT_EQ(GetBkColor(canvas.dc), RGB(255, 255, 255)) << "the context's colours as they were";
    // Four pictures make 0 to 3 the valid indexes; 4 is the first one past the end.
    EXPECT_FALSE(ImageList_Draw(list, 4, canvas.dc, 0, 0, ILD_NORMAL));
    EXPECT_FALSE(ImageList_Draw(list, -1, canvas.dc, 0, 0, ILD_NORMAL));
    EXPECT_TRUE(ImageList_Destroy(list));
}

TEST(ImageListTest, WithoutMasksPicturesAreDrawnWholeAndNarrowOrMissingBitmapsAddNothing) {
    HIMAGELIST list = ImageList_Create(16, 16, ILC_COLOR32, 1, 1);
    HBITMAP pictures = RedThenBlue();
    HBITMAP mask = TopHalfClear();
    EXPECT_EQ(ImageList_Add(list, pictures, mask), 0) << "the mask is ignored";
    // One column short of a 16-pixel picture, so not a single whole picture can be cut from it.
    HBITMAP narrow = Colours(15, 16, [](int, int) { return kRed; });
    EXPECT_EQ(ImageList_Add(list, narrow, nullptr), -1);
    EXPECT_EQ(ImageList_Add(list, nullptr, nullptr), -1);
    EXPECT_EQ(ImageList_Add(nullptr, pictures, nullptr), -1);
    // A bitmap that is selected into a context cannot be read.
    HDC holder = CreateCompatibleDC(nullptr);
    HGDIOBJ previous = SelectObject(holder, pictures);
    EXPECT_EQ(ImageList_Add(list, pictures, nullptr), -1);
    // Taken out again so that the bitmap can be deleted at the end of the test.
    SelectObject(holder, previous);
    DeleteDC(holder);
    // Only the first call added pictures; the refused ones left the count alone.
    EXPECT_EQ(ImageList_GetImageCount(list), 2);

    Canvas canvas(20, 20);
    EXPECT_TRUE(ImageList_Draw(list, 0, canvas.dc, 2, 2, ILD_TRANSPARENT));
    // Pixel (3, 3) is picture row 1, which the mask would have made clear had the list kept it.
    EXPECT_EQ(canvas.At(3, 3), kRed);
    // Drawn at (2, 2), the picture ends at 2 + 15 = 17, so (17, 17) is its last pixel and (18, 18)
    // is already background.
    EXPECT_EQ(canvas.At(17, 17), kRed);
    EXPECT_EQ(canvas.At(18, 18), kGreen);
    for (HBITMAP made : {pictures, mask, narrow}) DeleteObject(made);
    ImageList_Destroy(list);
    EXPECT_FALSE(ImageList_Destroy(nullptr));
    EXPECT_EQ(ImageList_GetImageCount(nullptr), 0);
}

// ---- The list view ----

LRESULT CALLBACK PlainParent(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(window, message, wParam, lParam);
}

class ListViewImagesTest : public ::testing::Test {
protected:
    void SetUp() override {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = PlainParent;
        windowClass.lpszClassName = u"ImageListParent";
        // The result is not checked because SetUp runs for each test: registering the same name
        // again fails, and the class from the first time stays in use.
        RegisterClassW(&windowClass);
        m_parent = CreateWindowExW(0, u"ImageListParent", u"", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300,
                                   nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(m_parent, nullptr);
    }
    void TearDown() override {
        // Destroying the parent destroys its child list views too, so the tests leave those
        // windows alone.
        DestroyWindow(m_parent);
        if (m_images != nullptr) ImageList_Destroy(m_images);
    }
    HWND MakeList(DWORD style) {
        // The 200-pixel width less a one-pixel border on each side gives the 198-pixel client
        // width that the header test expects. The two columns take 180 of it.
        HWND list =
            CreateWindowExW(0, WC_LISTVIEWW, u"", WS_CHILD | WS_VISIBLE | WS_BORDER | LVS_REPORT | style, 10, 10, 200,
                            150, m_parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(7)), nullptr, nullptr);
        EXPECT_NE(list, nullptr);
        SendMessageW(list, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
        LVCOLUMNW name{LVCF_TEXT | LVCF_WIDTH, 0, 100, const_cast<LPWSTR>(u"Name"), 0, 0, 0, 0};
        LVCOLUMNW value{LVCF_TEXT | LVCF_WIDTH, 0, 80, const_cast<LPWSTR>(u"Value"), 0, 0, 0, 0};
        SendMessageW(list, LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&name));
        SendMessageW(list, LVM_INSERTCOLUMNW, 1, reinterpret_cast<LPARAM>(&value));
        return list;
    }
    static void AddRow(HWND list, int image) {
        std::u16string text = u"Row";
        // An index past the end appends the row, so rows keep the order of the calls as long as
        // there are no more than 1000.
        LVITEMW item{LVIF_TEXT | LVIF_IMAGE, 1000, 0, 0, 0, text.data(), 0, image, 0, 0};
        SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
    }
    static RECT ItemRect(HWND list, int item, int code) {
        // LVM_GETITEMRECT takes the wanted part of the row in the left field and then overwrites
        // the whole rectangle with the answer.
        RECT rect{code, 0, 0, 0};
        EXPECT_TRUE(SendMessageW(list, LVM_GETITEMRECT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&rect)));
        return rect;
    }
    static int Count(HWND list, const RECT& area, COLORREF colour) {
        int count = 0;
        // The right and bottom edges are exclusive, as usual for a RECT, and an empty area counts
        // 0.
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x) count += kqtest::PixelOf(list, x, y) == colour;
        return count;
    }

    HWND m_parent = nullptr;
    HIMAGELIST m_images = nullptr;
};

TEST_F(ListViewImagesTest, RowsShowTheirSmallImageThroughItsMask) {
    HWND list = MakeList(0);
    m_images = ImageList_Create(16, 16, ILC_COLOR32 | ILC_MASK, 2, 0);
    HBITMAP pictures = RedThenBlue();
    HBITMAP mask = TopHalfClear();
    ASSERT_EQ(ImageList_Add(m_images, pictures, mask), 0);
    DeleteObject(pictures);
    DeleteObject(mask);
    SendMessageW(list, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(m_images));
    // With two pictures in the list, 0 and 1 are valid, 2 is one past the end and -1 is no index
    // at all.
    for (int image : {0, 1, 2, -1}) AddRow(list, image);
    // RDW_UPDATENOW paints before the call returns, so the pixel reads below see the finished
    // rows.
    RedrawWindow(list, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);

    RECT icon = ItemRect(list, 0, LVIR_ICON);
    EXPECT_EQ(icon.right - icon.left, 16);
    const RECT row = ItemRect(list, 0, LVIR_BOUNDS);
    EXPECT_EQ(row.bottom - row.top, 20) << "the icon's height and 4";
    // A 16-pixel picture in a 20-pixel row leaves (20 - 16) / 2 = 2 pixels above it.
    const int top = icon.top + 2;  // centred in the 20-pixel row
    EXPECT_EQ(kqtest::PixelOf(list, icon.left + 4, top + 3), GetSysColor(COLOR_WINDOW)) << "transparent half";
    EXPECT_EQ(kqtest::PixelOf(list, icon.left + 4, top + 12), kRed);
    EXPECT_EQ(kqtest::PixelOf(list, icon.left + 15, top + 15), kRed);
    // Only the opaque lower half shows: 16 columns by 8 rows, 128 pixels.
    EXPECT_EQ(Count(list, ItemRect(list, 0, LVIR_ICON), kRed), 16 * 8);
    EXPECT_EQ(Count(list, ItemRect(list, 1, LVIR_ICON), kBlue), 16 * 8);
    for (int item : {2, 3}) {
        const RECT slot = ItemRect(list, item, LVIR_ICON);
        EXPECT_EQ(Count(list, slot, kRed) + Count(list, slot, kBlue), 0) << "an image the list does not hold";
    }

    // A first column narrower than the icon cuts it off there.
    SendMessageW(list, LVM_SETCOLUMNWIDTH, 0, MAKELPARAM(10, 0));
    RedrawWindow(list, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    icon = ItemRect(list, 0, LVIR_ICON);
    // Nine columns of eight opaque rows make 72 red pixels. Column icon.left + 9 is in neither
    // count, so the test does not fix the exact edge of the cut.
    EXPECT_EQ(Count(list, RECT{icon.left, icon.top, icon.left + 9, icon.bottom}, kRed), 9 * 8);
    EXPECT_EQ(Count(list, RECT{icon.left + 10, icon.top, icon.right, icon.bottom}, kRed), 0);
}

TEST_F(ListViewImagesTest, TheHeaderIsAChildWindowOverTheHeadersArea) {
    HWND list = MakeList(0);
    AddRow(list, 0);
    HWND header = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0));
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0)), header) << "one header";
    EXPECT_EQ(GetParent(header), list);
    WCHAR name[32] = {};
    GetClassNameW(header, name, 32);
    EXPECT_EQ(std::u16string(name), u"SysHeader32");
    const auto clientOf = [](HWND window) {
        RECT client{};
        GetClientRect(window, &client);
        return client;
    };
    const int rowsTop = ItemRect(list, 0, LVIR_BOUNDS).top;
    EXPECT_EQ(clientOf(header).bottom, rowsTop - 1) << "inside the frame, down to the first row";
    EXPECT_EQ(clientOf(header).right, 198);
    // HTTRANSPARENT makes the system offer the mouse to the window underneath, which is how the
    // list gets clicks made on its header.
    EXPECT_EQ(SendMessageW(header, WM_NCHITTEST, 0, 0), HTTRANSPARENT);

    // A larger font makes the header taller; the window follows.
    LOGFONTW large{};
    // A negative height asks for a character height of 24 pixels rather than a cell height.
    large.lfHeight = -24;
    std::u16string face = u"MS Shell Dlg";
    // copy adds no terminator; the zeroed structure supplies it.
    face.copy(large.lfFaceName, face.size());
    HFONT font = CreateFontIndirectW(&large);
    SendMessageW(list, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    EXPECT_EQ(clientOf(header).bottom, ItemRect(list, 0, LVIR_BOUNDS).top - 1);
    // rowsTop was measured with the stock font, so this shows that the header really grew, while
    // the line above shows that it still meets the rows.
    EXPECT_GT(clientOf(header).bottom, rowsTop - 1);
    // Rows enough for a scroll bar narrow it to the rows' width.
    for (int i = 0; i < 20; ++i) AddRow(list, 0);
    // With a scroll bar 17 pixels wide, for example, this would be 198 - 17 = 181.
    EXPECT_EQ(clientOf(header).right, 198 - GetSystemMetrics(SM_CXVSCROLL));
    // The stock font goes back first so that the list is not left with a deleted font. It also
    // makes rowsTop the right measure again for the check below.
    SendMessageW(list, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
    DeleteObject(font);
    // The list taller: the header stays where it is.
    SetWindowPos(list, nullptr, 0, 0, 200, 300, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_EQ(clientOf(header).bottom, rowsTop - 1);

    // Even with LVS_NOCOLUMNHEADER the list is expected to answer with a window, only one without
    // height.
    HWND bare = MakeList(LVS_NOCOLUMNHEADER);
    HWND none = reinterpret_cast<HWND>(SendMessageW(bare, LVM_GETHEADER, 0, 0));
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(clientOf(none).bottom, 0) << "no header, no height";
}

// The header lets the user's clicks through to the list: a click on a
// column's title still tells the dialog the column.
std::atomic<int> g_clickedColumn{-1};

INT_PTR CALLBACK HeaderDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: {
        HWND list = GetDlgItem(dialog, 50);
        LVCOLUMNW name{LVCF_TEXT | LVCF_WIDTH, 0, 90, const_cast<LPWSTR>(u"Tray"), 0, 0, 0, 0};
        LVCOLUMNW size{LVCF_TEXT | LVCF_WIDTH, 0, 90, const_cast<LPWSTR>(u"Size"), 0, 0, 0, 0};
        SendMessageW(list, LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&name));
        SendMessageW(list, LVM_INSERTCOLUMNW, 1, reinterpret_cast<LPARAM>(&size));
        SendMessageW(list, LVM_GETHEADER, 0, 0);
        return TRUE;
    }
    case WM_NOTIFY: {
        const auto* change = reinterpret_cast<const NMLISTVIEW*>(lParam);
        // Other notifications arrive here as well, so iSubItem is read only once the code shows
        // that the structure is an NMLISTVIEW.
        if (change->hdr.code == LVN_COLUMNCLICK) g_clickedColumn = change->iSubItem;
        return FALSE;
    }
    case WM_COMMAND:
        // Escape reaches a dialog as an IDCANCEL command, which is how the scripted key press ends
        // it.
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) EndDialog(dialog, LOWORD(wParam));
        return TRUE;
    default:
        return FALSE;
    }
}

TEST(ListViewHeaderDialogTest, ClicksOnTheHeaderReachTheList) {
    // -1 is no column's index, so the 1 checked later can only come from the click.
    g_clickedColumn = -1;
    const std::vector<kqtest::Item> controls = {
        {WS_CHILD | WS_VISIBLE | WS_BORDER | LVS_REPORT, 5, 5, 120, 70, 50, 0, "SysListView32", ""},
    };
    std::vector<WORD> words = kqtest::TemplateWriter().Build(false, WS_POPUP | WS_CAPTION | DS_MODALFRAME, 135, 85,
                                                             "Header", controls, 20, 20);
    // The scripted user has to be set up before the dialog opens, because DialogBoxIndirectParamW
    // does not return until EndDialog is called.
    PlatformScriptedUser user([] {
        HWND dialog = PlatformWaitForWindow(nullptr, u"#32770", u"Header", -1, 5000);
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(PlatformWaitForIdle(dialog, 5000));
        HWND list = GetDlgItem(dialog, 50);
        HWND header = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0));
        RECT client{};
        GetClientRect(header, &client);
        // The columns are 90 pixels wide each, so the second spans 90 to 179 and x = 130 falls
        // well inside it, away from the divider.
        POINT second{client.left + 130, client.bottom / 2};
        ASSERT_TRUE(PlatformClick(header, &second));
        // The click has to be handled, and its notification delivered, before the column is read.
        ASSERT_TRUE(PlatformWaitForIdle(dialog, 5000));
        EXPECT_EQ(g_clickedColumn.load(), 1) << "the list took the click through its header";
        PlatformPressKey(dialog, VK_ESCAPE);
    });
    INT_PTR result = DialogBoxIndirectParamW(nullptr, kqtest::AsTemplate(words), nullptr, HeaderDialogProc, 0);
    EXPECT_EQ(user.Finish(), "");
    EXPECT_EQ(result, IDCANCEL);
}

}  // namespace

}  // namespace image_list_test
