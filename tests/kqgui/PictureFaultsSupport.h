#pragma once
// What is wrong with the pictures a page or popup shows: a picture of one
// colour only (nothing drawn), or one that carries a number in small digits
// where its drawing should be (the 3 x 5 pixel face a stand-in picture
// wrote its resource number in). Each picture is read at its own size from
// the picture its image control holds, so no stretching hides the digits.
#include <string>
#include <vector>
#include "uicomponent/controls/UIImageControl.h"
#include "tests/kqgui/GuiTestSupport.h"
#include "platform/system/WinError.h"
#include "platform/gdi/WinGdi.h"
#include "platform/gdi/WinPicture.h"
#include "platform/windows/WinUser.h"

namespace kqguitest {

// The digits' 3 x 5 face, row by row.
constexpr const char* kDigitFace[10] = {"111101101101111", "010110010010111", "111001111100111", "111001111001111",
                                        "101101111001001", "111100111001111", "111100111101111", "111001010010010",
                                        "111101111101111", "111101111001111"};

// The pixels of the bitmap a picture holds, at its own size.
inline Picture PixelsOf(IPicture* picture) {
    Picture pixels;
    OLE_HANDLE handle = 0;
    if (picture->get_Handle(&handle) != S_OK || handle == 0) return pixels;
    HBITMAP bitmap = BitmapFromOleHandle(handle);
    BITMAP shape{};
    if (GetObjectW(bitmap, sizeof shape, &shape) == 0) return pixels;
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    pixels.width = shape.bmWidth;
    pixels.height = shape.bmHeight;
    for (int y = 0; y < pixels.height; ++y)
        for (int x = 0; x < pixels.width; ++x) pixels.pixels.push_back(GetPixel(dc, x, y) & 0xFFFFFF);
    SelectObject(dc, old);
    DeleteDC(dc);
    return pixels;
}

// The digit whose face stands at (x, y) in ink, its other cells not ink;
// -1 when none does.
inline int DigitAt(const Picture& picture, int x, int y, COLORREF ink) {
    if (x < 0 || y < 0 || x + 3 > picture.width || y + 5 > picture.height) return -1;
    for (int digit = 0; digit < 10; ++digit) {
        bool matches = true;
        for (int cell = 0; cell < 15 && matches; ++cell)
            matches = (picture.At(x + cell % 3, y + cell / 3) == ink) == (kDigitFace[digit][cell] == '1');
        if (matches) return digit;
    }
    return -1;
}

// Whether no pixel of the column (or row) strip is ink.
inline bool Clear(const Picture& picture, int x, int y, int width, int height, COLORREF ink) {
    for (int py = y; py < y + height; ++py)
        for (int px = x; px < x + width; ++px)
            if (px >= 0 && py >= 0 && px < picture.width && py < picture.height && picture.At(px, py) == ink)
                return false;
    return true;
}

// The numbers of two or more digits written in the face, each digit 4
// pixels after the one before, with a clear pixel all round; empty when none.
inline std::vector<std::string> NumbersIn(const Picture& picture) {
    std::vector<std::string> found;
    for (int y = 0; y + 5 <= picture.height; ++y) {
        for (int x = 0; x + 3 <= picture.width; ++x) {
            // The ink: the colour of the first digit's top middle cell or,
            // for a 4, its top left one.
            COLORREF ink = picture.At(x + 1, y);
            if (DigitAt(picture, x, y, ink) < 0) ink = picture.At(x, y);
            if (DigitAt(picture, x, y, ink) < 0 || !Clear(picture, x - 1, y - 1, 1, 7, ink)) continue;
            std::string number;
            int at = x;
            for (int digit = DigitAt(picture, at, y, ink); digit >= 0 && Clear(picture, at + 3, y, 1, 5, ink);
                 digit = DigitAt(picture, at, y, ink)) {
                number += static_cast<char>('0' + digit);
                at += 4;
            }
            if (number.size() < 2 || !Clear(picture, x - 1, y - 1, at - x + 1, 1, ink) ||
                !Clear(picture, x - 1, y + 5, at - x + 1, 1, ink))
                continue;
            found.push_back(number);
            x = at;
        }
    }
    return found;
}

// What is wrong with one window when it is a shown picture: it draws
// nothing (one colour) or carries a number, with its place in relativeTo;
// empty otherwise.
inline std::string PictureFault(HWND child, HWND relativeTo) {
    WCHAR name[32] = {};
    GetClassNameW(child, name, 32);
    if (std::u16string(name) != u"Static" || (GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) != SS_BITMAP ||
        !IsWindowVisible(child))
        return std::string();
    IPicture* picture = UIImageControl::PictureOf(child);
    if (!UIImageControl::IsValid(picture)) return std::string();
    const Picture pixels = PixelsOf(picture);
    RECT box{};
    GetWindowRect(child, &box);
    MapWindowPoints(nullptr, relativeTo, reinterpret_cast<POINT*>(&box), 2);
    const std::string place = "picture " + std::to_string(pixels.width) + "x" + std::to_string(pixels.height) +
                              " at " + std::to_string(box.left) + "," + std::to_string(box.top);
    std::string faults;
    bool oneColour = !pixels.pixels.empty();
    for (COLORREF pixel : pixels.pixels) oneColour = oneColour && pixel == pixels.pixels.front();
    if (pixels.pixels.empty() || oneColour) faults += place + " draws nothing; ";
    for (const std::string& number : NumbersIn(pixels)) faults += place + " shows the number " + number + "; ";
    return faults;
}

// The shown pictures under window (at any depth) that draw nothing or
// carry a number; empty when every picture is drawn.
inline std::string PictureFaults(HWND window) {
    struct Search {
        HWND window;
        std::string faults;
    } search{window, {}};
    EnumChildWindows(
        window,
        [](HWND child, LPARAM lParam) -> BOOL {
            auto* s = reinterpret_cast<Search*>(lParam);
            s->faults += PictureFault(child, s->window);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.faults;
}

// The shown pictures under window (at any depth) that hold no picture or
// draw no more than a frame on a ground (two colours at most); empty when
// every one draws something.
inline std::string BlankPictures(HWND window) {
    struct Search {
        HWND window;
        std::string faults;
    } search{window, {}};
    EnumChildWindows(
        window,
        [](HWND child, LPARAM lParam) -> BOOL {
            auto* s = reinterpret_cast<Search*>(lParam);
            WCHAR name[32] = {};
            GetClassNameW(child, name, 32);
            if (std::u16string(name) != u"Static" ||
                (GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) != SS_BITMAP || !IsWindowVisible(child))
                return TRUE;
            RECT box{};
            GetWindowRect(child, &box);
            MapWindowPoints(nullptr, s->window, reinterpret_cast<POINT*>(&box), 2);
            const std::string place = "picture at " + std::to_string(box.left) + "," + std::to_string(box.top);
            IPicture* picture = UIImageControl::PictureOf(child);
            if (!UIImageControl::IsValid(picture)) {
                s->faults += place + " holds no picture; ";
                return TRUE;
            }
            std::vector<COLORREF> colours;
            for (COLORREF pixel : PixelsOf(picture).pixels) {
                bool known = false;
                for (COLORREF colour : colours) known = known || colour == pixel;
                if (!known) colours.push_back(pixel);
                if (colours.size() > 2) break;
            }
            if (colours.size() <= 2) s->faults += place + " draws an empty frame; ";
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.faults;
}

}  // namespace kqguitest
