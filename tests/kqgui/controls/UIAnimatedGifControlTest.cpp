// The animated GIF control against gifsicle's fixtures: the parse as
// gifsicle --info reports it, the composed picture after each frame as
// gifsicle --unoptimize composes it, the settings, the paint's placement
// and the thread's life.
#include "uicomponent/controls/UIAnimatedGifControl.h"

#include <gtest/gtest.h>

#include "tests/kqgui/controls/GifFixtureSupport.h"
#include "tests/kqgui/GuiTestSupport.h"
#include "tests/support/TestSupport.h"
#include "uicomponent/ground/UIDllMain.h"
#include "platform/windows/WinDialog.h"
#include "platform/gdi/WinPaint.h"

namespace ui_animated_gif_control_test {

namespace {

using Access = UIAnimatedGifControlTestAccess;
using namespace kqguitest;

const COLORREF kBackground = RGB(1, 2, 250);
const LONG kScreenWidth = 20, kScreenHeight = 12;
const DWORD kLong = 60000;  // hundredths: a frame that stays until stopped
const DWORD kSettle = 5000;

bool LoadBytes(UIAnimatedGifControl& control, const std::string& bytes) {
    ByteBuffer buffer(reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<unsigned long>(bytes.size()));
    return control.Load(&buffer);
}

// 200 shades of one hue: two such tables do not fit one GIF colour table.
std::vector<COLORREF> Shades(int hue) {
    std::vector<COLORREF> palette;
    for (int i = 0; i < 200; ++i) palette.push_back(hue == 0 ? RGB(55 + i, 10, 20) : RGB(5, 30 + i / 2, 55 + i));
    return palette;
}

// colours: how many entries of the table the pattern uses.
std::vector<unsigned char> Pattern(LONG width, LONG height, int seed, int colours = 200) {
    std::vector<unsigned char> indices;
    for (LONG y = 0; y < height; ++y)
        for (LONG x = 0; x < width; ++x) indices.push_back(static_cast<unsigned char>((x * 7 + y * 13 + seed) % colours));
    return indices;
}

std::string Hex(COLORREF c) {
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", GetRValue(c), GetGValue(c), GetBValue(c));
    return text;
}

struct FrameRecipe {
    LONG width, height, left, top;
    int hue;
    DWORD delay, disposal;
    bool transparent;  // index 0 of the frame's own table (its seed leaves some pixels at 0)
};

// Frames with delays, disposal 0 to 3, offsets and transparency, assembled
// by gifsicle into name; with 200 colours a frame, the frames of the second
// hue get local colour tables (which gifsicle cannot unoptimize), with 60
// they share the global one.
std::string MakeAnimation(const std::string& name, const std::vector<FrameRecipe>& recipes, int colours = 200) {
    std::string arguments = "--logical-screen " + std::to_string(kScreenWidth) + "x" + std::to_string(kScreenHeight);
    for (size_t n = 0; n < recipes.size(); ++n) {
        const FrameRecipe& s = recipes[n];
        const std::string frame = name + "-frame" + std::to_string(n) + ".gif";
        WriteFile(FixturePath(frame), GifFrame(s.width, s.height, Shades(s.hue), Pattern(s.width, s.height, 3 * static_cast<int>(n), colours)));
        arguments += " --delay " + std::to_string(s.delay) + " --disposal " + std::to_string(s.disposal) +
                     " --position " + std::to_string(s.left) + "," + std::to_string(s.top) +
                     (s.transparent ? " --transparent '" + Hex(Shades(s.hue)[0]) + "'" : " --no-transparent") + " " +
                     frame;
    }
    Gifsicle(arguments + " -o " + name);
    return name;
}

const std::vector<FrameRecipe> kFrames = {
    {20, 12, 0, 0, 0, 7, 0, true},   // the whole screen, see-through, kept (disposal 0)
    {8, 6, 3, 2, 1, 3, 2, true},     // local table, transparent, back to the background
    {6, 5, 10, 5, 0, 10, 3, true},   // transparent, the area restored afterwards
    {5, 4, 1, 7, 1, 12, 1, false},   // kept
    {20, 12, 0, 0, 1, 9, 2, true},   // the whole screen again, see-through, a local table
    {4, 4, 14, 1, 1, 5, 0, false},
};

// The control stepped to frame k: the frames before it play at 50 ms, k and
// later stay; the composed picture is read once it settles, then stopped.
std::vector<COLORREF> ComposeThrough(const std::string& bytes, size_t k, const std::vector<COLORREF>& expected,
                                     COLORREF transparentColour = CLR_INVALID) {
    UIAnimatedGifControl control;
    EXPECT_TRUE(LoadBytes(control, bytes));
    control.SetBkColor(kBackground);
    if (transparentColour != CLR_INVALID) control.SetAllTransparentColor(transparentColour);
    for (int i = 0; i < control.GetFrameCount(); ++i) control.SetFrameDelay(i, static_cast<size_t>(i) < k ? 5 : kLong);
    EXPECT_TRUE(control.Draw());
    const DWORD start = GetTickCount();
    std::vector<COLORREF> seen = Access::Composed(control);
    while (seen != expected && GetTickCount() - start < kSettle) {
        Sleep(10);
        seen = Access::Composed(control);
    }
    control.Stop(false);
    EXPECT_EQ(Access::CurrentFrame(control), static_cast<int>(k));
    return Access::Composed(control);
}

TEST(UIAnimatedGifControlTest, ParseMatchesGifsicleInfo) {
    KQ_REQUIRE_TOOL("gifsicle");
    const std::string file = MakeAnimation("mixed.gif", kFrames);
    const std::string info = Gifsicle("--info " + file);
    ASSERT_NE(info.find("local color table"), std::string::npos) << info;
    const std::vector<GifsicleFrame> reference = GifsicleInfo(file);
    ASSERT_EQ(reference.size(), kFrames.size());

    UIAnimatedGifControl control;
    ASSERT_TRUE(LoadBytes(control, ReadFile(FixturePath(file))));
    EXPECT_EQ(control.GetSize().cx, kScreenWidth);
    EXPECT_EQ(control.GetSize().cy, kScreenHeight);
    const auto& frames = Access::Frames(control);
    ASSERT_EQ(frames.size(), reference.size());
    for (size_t n = 0; n < frames.size(); ++n) {
        SCOPED_TRACE("frame " + std::to_string(n));
        EXPECT_EQ(frames[n].size.cx, reference[n].width);
        EXPECT_EQ(frames[n].size.cy, reference[n].height);
        EXPECT_EQ(frames[n].offset.cx, reference[n].left);
        EXPECT_EQ(frames[n].offset.cy, reference[n].top);
        EXPECT_EQ(frames[n].delay, reference[n].delay);
        EXPECT_EQ(frames[n].disposal, reference[n].disposal);
        EXPECT_EQ(frames[n].hasTransparentColor, reference[n].transparent >= 0);
        EXPECT_EQ(frames[n].autoTransparent, reference[n].transparent >= 0);
        if (reference[n].transparent >= 0) {
            EXPECT_EQ(frames[n].transparentColor & 0xFF, static_cast<DWORD>(reference[n].transparent));
        }
        EXPECT_NE(frames[n].picture, nullptr);
    }
    EXPECT_TRUE(control.GetHasTransparentFrame());
    EXPECT_TRUE(control.GetHasAutoTransparentFrame());
}

TEST(UIAnimatedGifControlTest, EachComposedFrameEqualsGifsiclesUnoptimizedFrame) {
    KQ_REQUIRE_TOOL("gifsicle");
    const std::string file = MakeAnimation("shared.gif", kFrames, 60);
    ASSERT_EQ(Gifsicle("--info " + file).find("local color table"), std::string::npos);
    const std::string bytes = ReadFile(FixturePath(file));
    const auto expected = GifsicleComposed(file, kFrames.size(), kBackground, kScreenWidth, kScreenHeight);
    for (size_t k = 0; k < kFrames.size(); ++k) {
        SCOPED_TRACE("after frame " + std::to_string(k) + ", disposal of the one before " +
                     (k > 0 ? std::to_string(kFrames[k - 1].disposal) : "-"));
        ASSERT_EQ(expected[k].size(), static_cast<size_t>(kScreenWidth * kScreenHeight));
        const std::vector<COLORREF> seen = ComposeThrough(bytes, k, expected[k]);
        ASSERT_EQ(seen.size(), expected[k].size());
        std::string differences;
        for (size_t i = 0; i < seen.size(); ++i) {
            if (seen[i] != expected[k][i] && differences.size() < 400) {
                differences += " (" + std::to_string(i % kScreenWidth) + "," + std::to_string(i / kScreenWidth) +
                               ") " + Hex(seen[i]) + " not " + Hex(expected[k][i]);
            }
        }
        EXPECT_EQ(differences, "");
    }
}

TEST(UIAnimatedGifControlTest, ACallersTransparentColourIsKeyedOutWhenPainted) {
    KQ_REQUIRE_TOOL("gifsicle");
    // Opaque frames; the caller makes one colour of them transparent.
    const std::vector<FrameRecipe> recipes = {{20, 12, 0, 0, 0, 10, 1, false}, {8, 6, 3, 2, 0, 10, 1, false}};
    const std::string file = MakeAnimation("opaque.gif", recipes);
    const COLORREF keyed = Shades(0)[7];
    const auto composed = GifsicleComposed(file, recipes.size(), kBackground, kScreenWidth, kScreenHeight);
    UIRoutingBlock block{nullptr, 1};
    HWND popup = OpenPopup(block);
    ASSERT_NE(popup, nullptr);
    HWND window = CreateWindowExW(0, u"STATIC", u"", WS_CHILD | WS_VISIBLE, 10, 10, kScreenWidth, kScreenHeight,
                                  popup, nullptr, nullptr, nullptr);
    PlatformPumpMessagesUntilIdle(1000);
    UIAnimatedGifControl control;
    control.Initialize(window);
    ASSERT_TRUE(LoadBytes(control, ReadFile(FixturePath(file))));
    control.SetBkColor(kBackground);
    control.SetAllTransparentColor(keyed);
    EXPECT_TRUE(control.GetHasTransparentColor(1));
    EXPECT_FALSE(control.GetHasAutoTransparentColor(1));
    EXPECT_EQ(control.GetTransparentColor(1), keyed);
    control.SetFrameDelay(0, 5);
    control.SetFrameDelay(1, kLong);
    ASSERT_TRUE(control.Draw());
    std::vector<COLORREF> expected = composed[1];
    for (COLORREF& c : expected) c = c == keyed ? kBackground : c;
    ASSERT_NE(expected, composed[1]);  // the key colour shows in the frame
    std::vector<COLORREF> seen;
    const DWORD start = GetTickCount();
    do {
        PlatformPumpMessagesUntilIdle(50);  // the thread's invalidation paints
        control.PaintImage();
        HDC dc = GetDC(window);
        seen.clear();
        for (LONG y = 0; y < kScreenHeight; ++y)
            for (LONG x = 0; x < kScreenWidth; ++x) seen.push_back(GetPixel(dc, x, y));
        ReleaseDC(window, dc);
    } while (seen != expected && GetTickCount() - start < kSettle);
    EXPECT_TRUE(seen == expected);
    CaptureState(popup, "keyed");
    control.Stop(false);
    DestroyWindow(popup);
}

TEST(UIAnimatedGifControlTest, TheLibrarysAnimations) {
    struct Case {
        int resource;
        LONG side;
        std::vector<DWORD> delays;
    } cases[] = {{12001, 21, {10, 10, 10, 10, 10, 10}}, {12000, 300, {20, 20, 20, 20, 20, 20, 20, 20, 100, 100}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.resource);
        UIAnimatedGifControl control;
        ASSERT_TRUE(control.Load(GetUIDllModuleHandle(), MAKEINTRESOURCEW(c.resource), u"BINARY"));
        EXPECT_EQ(control.GetSize().cx, c.side);
        EXPECT_EQ(control.GetSize().cy, c.side);
        ASSERT_EQ(control.GetFrameCount(), static_cast<int>(c.delays.size()));
        for (int i = 0; i < control.GetFrameCount(); ++i) {
            EXPECT_EQ(control.GetFrameDelay(i), c.delays[i]);
            if (c.resource == 12001) {
                const DWORD disposal = Access::Frames(control)[i].disposal;
                EXPECT_TRUE(disposal == 1 || disposal == 2) << disposal;
            }
        }
    }
    UIAnimatedGifControl control;
    EXPECT_FALSE(control.Load(GetUIDllModuleHandle(), MAKEINTRESOURCEW(12999), u"BINARY"));
}

TEST(UIAnimatedGifControlTest, Settings) {
    KQ_REQUIRE_TOOL("gifsicle");
    const std::string bytes = ReadFile(FixturePath(MakeAnimation("mixed.gif", kFrames)));
    UIAnimatedGifControl control;
    EXPECT_EQ(control.GetFrameDelay(0), static_cast<DWORD>(-1));  // nothing loaded
    control.SetCentered(true);
    ASSERT_TRUE(LoadBytes(control, bytes));
    EXPECT_FALSE(control.GetCentered());  // Load starts with UnLoad
    EXPECT_EQ(control.GetFrameDelay(1), 3u);
    control.SetFrameDelay(1, 4);
    EXPECT_EQ(control.GetFrameDelay(1), 3u);
    control.SetFrameDelay(1, 5);
    EXPECT_EQ(control.GetFrameDelay(1), 5u);
    EXPECT_EQ(control.GetFrameDelay(99), static_cast<DWORD>(-1));
    control.SetAllFramesDelay(20);
    for (int i = 0; i < control.GetFrameCount(); ++i) EXPECT_EQ(control.GetFrameDelay(i), 20u);
    control.SetAllFramesDelay(4);
    EXPECT_EQ(control.GetFrameDelay(0), 20u);
}

TEST(UIAnimatedGifControlTest, RefusedFiles) {
    KQ_REQUIRE_TOOL("gifsicle");
    const std::string good = ReadFile(FixturePath(MakeAnimation("mixed.gif", kFrames)));
    WriteFile(FixturePath("one.gif"), GifFrame(4, 4, Shades(0), Pattern(4, 4, 0)));
    std::string version = good;
    version[5] = 'b';
    std::string overlong = good;
    overlong.resize(good.size() - 2);  // the last image's data and the trailer cut
    std::string noTrailer = good;
    noTrailer.pop_back();
    std::string subBlock = good;
    // The first image's first data sub-block claims more bytes than there are.
    const size_t image = good.find(',', 13 + 768);
    ASSERT_NE(image, std::string::npos);
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {{"a single image", ReadFile(FixturePath("one.gif"))},
                 {"version 89b", version},
                 {"the last image cut", overlong},
                 {"no trailer", noTrailer},
                 {"header only", good.substr(0, 13)},
                 {"not a GIF", std::string("PNG89a") + good.substr(6)},
                 {"empty", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        UIAnimatedGifControl control;
        EXPECT_FALSE(LoadBytes(control, c.bytes));
        EXPECT_EQ(control.GetFrameCount(), 0);
        EXPECT_FALSE(control.Draw());
    }
    UIAnimatedGifControl control;
    EXPECT_TRUE(LoadBytes(control, good));
    EXPECT_FALSE(control.Load(CZString(u"C:\\missing.gif")));
    EXPECT_FALSE(control.Load(static_cast<const ByteBuffer*>(nullptr)));
}

// A GIF89a built byte by byte: a two-colour global table, frames with a
// graphic control extension each, their images coded with a clear code
// before every pixel (3-bit codes); coded: how many pixels the data holds
// (-1: all). padding: bytes of comment before the first frame.
struct RawFrame {
    int left, top, width, height;
    int coded = -1;
};

std::string RawAnimation(int screenWidth, int screenHeight, const std::vector<RawFrame>& frames, size_t padding = 0) {
    std::string out = "GIF89a";
    auto word = [&out](int value) {
        out += static_cast<char>(value & 0xFF);
        out += static_cast<char>((value >> 8) & 0xFF);
    };
    word(screenWidth);
    word(screenHeight);
    out += std::string("\x80\0\0", 3);
    out += std::string("\xFF\0\0\0\0\xFF", 6);
    for (; padding > 0; padding -= std::min<size_t>(padding, 255)) {
        out += std::string("!\xFE", 2);
        const size_t n = std::min<size_t>(padding, 255);
        out += static_cast<char>(n);
        out += std::string(n, 'c');
        out += '\0';
    }
    for (size_t n = 0; n < frames.size(); ++n) {
        const RawFrame& f = frames[n];
        out += std::string("!\xF9\x04\x04\x0A\0\0\0", 8);  // disposal 1, 10 hundredths
        out += ',';
        word(f.left);
        word(f.top);
        word(f.width);
        word(f.height);
        out += '\0';
        out += '\x02';  // minimum code size 2: clear 4, end 5
        const int64_t all = int64_t(f.width) * f.height;
        const int64_t pixels = f.coded < 0 ? all : f.coded;
        std::string data;
        unsigned bits = 0, count = 0;
        auto emit = [&](unsigned code) {
            bits |= code << count;
            for (count += 3; count >= 8; count -= 8, bits >>= 8) data += static_cast<char>(bits & 0xFF);
        };
        for (int64_t i = 0; i < pixels; ++i) {
            emit(4);
            emit(static_cast<unsigned>((i + static_cast<int64_t>(n)) % 2));
        }
        if (pixels == all) emit(5);
        if (count > 0) data += static_cast<char>(bits & 0xFF);
        for (size_t at = 0; at < data.size(); at += 255) {
            const std::string chunk = data.substr(at, 255);
            out += static_cast<char>(chunk.size());
            out += chunk;
        }
        out += '\0';
    }
    out += ';';
    return out;
}

// The pixels of a frame's picture.
int64_t PicturePixels(IPicture* picture) {
    OLE_XSIZE_HIMETRIC width = 0;
    OLE_YSIZE_HIMETRIC height = 0;
    picture->get_Width(&width);
    picture->get_Height(&height);
    return int64_t(MulDiv(width, 96, 2540)) * MulDiv(height, 96, 2540);
}

// Each frame is decoded at its own size, not the logical screen's: many
// small frames on a 2048 x 2048 screen cost their pixels (they cost 16 MB a
// frame before). Frames that together claim more than their bytes could
// code, or more than the control keeps, and screens larger than the picture
// loader takes, are refused before anything is decoded.
TEST(UIAnimatedGifControlTest, FramesCostTheirOwnSizeWithinABudget) {
    std::vector<RawFrame> small;
    for (int n = 0; n < 40; ++n) small.push_back({n * 50, n * 40, 1, 1});
    small.push_back({2048, 0, 1, 1});  // off the screen: left out
    small.push_back({2040, 2044, 16, 2});  // half off the screen
    PlatformResetPictureCanvasPeak();
    {
        UIAnimatedGifControl control;
        ASSERT_TRUE(LoadBytes(control, RawAnimation(2048, 2048, small)));
        EXPECT_EQ(control.GetSize().cx, 2048);
        const auto& frames = Access::Frames(control);
        ASSERT_EQ(frames.size(), 41u);
        int64_t kept = 0;
        for (const auto& frame : frames) kept += PicturePixels(frame.picture);
        EXPECT_EQ(kept, 40 + 16 * 2);
        EXPECT_EQ(frames[40].offset.cx, 2040);
        EXPECT_EQ(frames[40].size.cx, 16);
        EXPECT_EQ(PlatformPictureCanvasPeak(), 16 * 2) << "the largest frame's picture";
    }

    std::vector<RawFrame> claiming;
    for (int n = 0; n < 8; ++n) claiming.push_back({0, 0, 2048, 2048, 1});
    const struct {
        const char* name;
        std::string bytes;
    } refused[] = {
        {"8 frames of the 2048 x 2048 screen in 200 bytes", RawAnimation(2048, 2048, claiming)},
        {"the same after 40 KB of comment: past what the control keeps", RawAnimation(2048, 2048, claiming, 40000)},
        {"small frames on a 4096 x 4096 screen", RawAnimation(4096, 4096, {{0, 0, 1, 1}, {1, 1, 1, 1}})},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        PlatformResetPictureCanvasPeak();
        UIAnimatedGifControl control;
        EXPECT_FALSE(LoadBytes(control, c.bytes));
        EXPECT_EQ(control.GetFrameCount(), 0);
        EXPECT_EQ(PlatformPictureCanvasPeak(), 0) << "nothing decoded";
    }
}

// A window to paint into: the GIF 20 x 12 in a 60 x 40 window.
struct PaintWindow {
    UIRoutingBlock block{nullptr, 1};
    HWND popup = nullptr;
    HWND window = nullptr;
    UIAnimatedGifControl control;
    PaintWindow(const std::string& bytes) {
        popup = OpenPopup(block);
        window = CreateWindowExW(0, u"STATIC", u"", WS_CHILD | WS_VISIBLE, 10, 10, 60, 40, popup, nullptr, nullptr,
                                 nullptr);
        PlatformPumpMessagesUntilIdle(1000);
        control.Initialize(window);
        EXPECT_TRUE(LoadBytes(control, bytes));
        control.SetBkColor(kBackground);
        control.SetAllFramesDelay(kLong);
    }
    ~PaintWindow() { DestroyWindow(popup); }
    // Paints once over black; the bounding box of what is not black.
    RECT Painted() {
        HDC dc = GetDC(window);
        RECT all{0, 0, 60, 40};
        FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        control.PaintImage();
        RECT box{60, 40, 0, 0};
        for (LONG y = 0; y < 40; ++y)
            for (LONG x = 0; x < 60; ++x) {
                if (GetPixel(dc, x, y) == RGB(0, 0, 0)) continue;
                box = RECT{std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1),
                           std::max(box.bottom, y + 1)};
            }
        ReleaseDC(window, dc);
        return box;
    }
    COLORREF At(LONG x, LONG y) {
        HDC dc = GetDC(window);
        const COLORREF c = GetPixel(dc, x, y);
        ReleaseDC(window, dc);
        return c;
    }
};

bool operator==(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

TEST(UIAnimatedGifControlTest, PaintPlacesThePictureByItsModes) {
    KQ_REQUIRE_TOOL("gifsicle");
    // One opaque frame filling the screen, so the painted box is the picture.
    const std::vector<FrameRecipe> recipes = {{20, 12, 0, 0, 0, 10, 1, false}, {20, 12, 0, 0, 0, 10, 1, false}};
    const std::string bytes = ReadFile(FixturePath(MakeAnimation("solid.gif", recipes)));
    const RECT quarter{0, 0, 30, 20};
    const struct {
        const char* what;
        bool fit, distortion, centered;
        const RECT* paintRect;
        RECT expected;
    } cases[] = {
        {"natural size at the corner", false, false, false, nullptr, {0, 0, 20, 12}},
        {"centred", false, false, true, nullptr, {20, 14, 40, 26}},
        {"at the paint rectangle", false, false, false, &quarter, {0, 0, 20, 12}},
        {"fit: the smaller factor, 3", true, false, false, nullptr, {0, 0, 60, 36}},
        {"fit and centred", true, false, true, nullptr, {0, 2, 60, 38}},
        {"distorted to the paint rectangle", false, true, false, &quarter, {0, 0, 30, 20}},
        {"distorted and centred", false, true, true, &quarter, {15, 10, 45, 30}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PaintWindow paint(bytes);
        paint.control.SetFit(c.fit);
        paint.control.SetDistortion(c.distortion);
        paint.control.SetCentered(c.centered);
        if (c.paintRect != nullptr) {
            EXPECT_TRUE(paint.control.SetPaintRect(c.paintRect));
        }
        ASSERT_TRUE(paint.control.Draw());
        // The first frame is composed once the thread runs.
        const DWORD start = GetTickCount();
        RECT painted = paint.Painted();
        while (!(painted == c.expected) && GetTickCount() - start < kSettle) {
            Sleep(10);
            painted = paint.Painted();
        }
        EXPECT_TRUE(painted == c.expected) << painted.left << "," << painted.top << "," << painted.right << ","
                                           << painted.bottom;
        paint.control.Stop(false);
    }
}

TEST(UIAnimatedGifControlTest, StopClearsOrLeavesTheLastFrame) {
    KQ_REQUIRE_TOOL("gifsicle");
    const std::string bytes = ReadFile(FixturePath(MakeAnimation("mixed.gif", kFrames)));
    for (bool clear : {true, false}) {
        SCOPED_TRACE(clear ? "clear" : "keep");
        PaintWindow paint(bytes);
        ASSERT_TRUE(paint.control.Draw());
        const DWORD start = GetTickCount();
        // Painted once the thread plays; (1, 0) is an opaque pixel of frame 0.
        while (paint.Painted().right == 0 && GetTickCount() - start < kSettle) Sleep(10);
        const COLORREF frame = paint.At(1, 0);
        ASSERT_NE(frame, RGB(0, 0, 0));
        ASSERT_NE(frame, kBackground);
        paint.control.Stop(clear);
        EXPECT_FALSE(paint.control.IsPlaying());
        EXPECT_EQ(paint.At(1, 0), clear ? kBackground : frame);
        EXPECT_EQ(paint.At(50, 30), clear ? kBackground : RGB(0, 0, 0));
        // A stopped control paints nothing.
        EXPECT_EQ(paint.Painted().right, 0);
    }
}

TEST(UIAnimatedGifControlTest, OneThreadThatStopsAndJoins) {
    KQ_REQUIRE_TOOL("gifsicle");
    const std::string bytes = ReadFile(FixturePath(MakeAnimation("mixed.gif", kFrames)));
    // Drawn twice: the one thread goes on.
    {
        UIAnimatedGifControl control;
        ASSERT_TRUE(LoadBytes(control, bytes));
        ASSERT_TRUE(control.Draw());
        HANDLE first = Access::Thread(control);
        EXPECT_TRUE(control.Draw());
        EXPECT_EQ(Access::Thread(control), first);
        control.Stop(false);
        EXPECT_EQ(Access::Thread(control), nullptr);
        EXPECT_FALSE(control.IsPlaying());
        // Stopped, it plays again.
        EXPECT_TRUE(control.Draw());
        EXPECT_NE(Access::Thread(control), nullptr);
        // Loaded anew while playing: the thread is joined before the frames go.
        EXPECT_TRUE(LoadBytes(control, bytes));
        EXPECT_EQ(Access::Thread(control), nullptr);
        EXPECT_FALSE(control.IsPlaying());
        EXPECT_EQ(control.GetFrameCount(), static_cast<int>(kFrames.size()));
        EXPECT_TRUE(control.Draw());
        control.UnLoad(false);
        EXPECT_EQ(control.GetFrameCount(), 0);
        EXPECT_FALSE(control.Draw());
    }
    // Destroyed while playing, mid-delay and at full speed.
    for (DWORD delay : {kLong, 5u}) {
        auto* control = new UIAnimatedGifControl;
        ASSERT_TRUE(LoadBytes(*control, bytes));
        control->SetAllFramesDelay(delay);
        ASSERT_TRUE(control->Draw());
        delete control;
    }
}

}  // namespace

}  // namespace ui_animated_gif_control_test
