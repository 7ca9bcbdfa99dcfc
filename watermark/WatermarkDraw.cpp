// zWmDraw, UIzWmDraw and zWmDrawPreview.
#include "watermark/WatermarkDraw.h"

#include <algorithm>
#include <utility>
#include "utilities/ground/Exceptions.h"
#include "utilities/utilitiesdll/machine/OperatingSystem.h"
#include "watermark/CGDIGeneric.h"
#include "watermark/CWaterMark.h"
#include "watermark/DrawPCLBitmap.h"
#include "watermark/DrawPCLText.h"
#include "watermark/DrawPSBitmap.h"
#include "watermark/DrawPSText.h"
#include "watermark/WatermarkIni.h"
#include "watermark/WatermarkLayout.h"
#include "platform/files/WinFile.h"
#include "platform/gdi/WinPicture.h"
#include "platform/process/WinThread.h"
#include "platform/system/WinTime.h"

namespace {

// Both null and INVALID_HANDLE_VALUE stand for "no file", since callers may pass either.
bool IsFile(HANDLE file) { return file != nullptr && file != INVALID_HANDLE_VALUE; }

// The output file of a call: closed when the call ends unless handed to a
// writer that closes it.
class OwnedFile {
public:
    explicit OwnedFile(HANDLE file) : m_file(file) {}
    ~OwnedFile() {
        if (IsFile(m_file)) CloseHandle(m_file);
    }
    // Not copyable: two owners would close the same handle twice.
    OwnedFile(const OwnedFile&) = delete;
    OwnedFile& operator=(const OwnedFile&) = delete;
    // Gives the handle away and leaves INVALID_HANDLE_VALUE, so the destructor has nothing to
    // close. Paths that return before this call leave the closing to the destructor.
    HANDLE Release() { return std::exchange(m_file, INVALID_HANDLE_VALUE); }

private:
    HANDLE m_file;
};

// A bitmap in global memory, freed at the end of the scope.
struct GlobalBitmap {
    explicit GlobalBitmap(HGLOBAL block) : dib(block) {}
    ~GlobalBitmap() {
        if (dib) GlobalFree(dib);
    }
    GlobalBitmap(const GlobalBitmap&) = delete;
    GlobalBitmap& operator=(const GlobalBitmap&) = delete;
    // Frees the block held so far, so the new one must not be built on its memory.
    void Reset(HGLOBAL block) {
        if (dib) GlobalFree(dib);
        dib = block;
    }
    HGLOBAL dib;
};

// Tests the pointers and the id first, so the settings file is consulted only with a real path and
// a positive id.
bool Usable(HDC dc, const DEVMODEW* devmode, const WCHAR* path, int id) {
    return dc != nullptr && devmode != nullptr && path != nullptr && id > 0 && WatermarkIni::IsUsable(path, id);
}

// Booklet pictures turn the caller's page; others exchange width and length
// of a landscape page. Answers the page's width and length.
std::pair<LONG, LONG> PicturePage(DWORD& flags, DEVMODEW* dm) {
    // Also changes its arguments. flags is DrawPicture's own copy, but dm belongs to the caller,
    // so the new orientation outlasts the call.
    LONG width = dm->dmPaperWidth, length = dm->dmPaperLength;
    if ((flags & kWmBookletFlag) && (flags & kWmImposition) && !(flags & kWmScreen)) {
        // The two orientation bits change places: 0x800 gives way to 0x1000 with orientation 2,
        // otherwise 0x800 replaces 0x1000 and 0x2000 with orientation 1. Width and length are not
        // exchanged in this branch.
        if (flags & 0x800) {
            dm->dmOrientation = 2;
            flags = (flags & ~0x800u) | 0x1000u;
        } else {
            dm->dmOrientation = 1;
            flags = (flags & ~(0x1000u | 0x2000u)) | 0x800u;
        }
    } else if (dm->dmOrientation == 2) {
        // A landscape 2100 x 2970 page is answered as 2970 x 2100.
        std::swap(width, length);
    }
    return {width, length};
}

// The plain exchange for landscape, without the booklet turn; dm stays unchanged.
std::pair<LONG, LONG> TextPage(const DEVMODEW* dm) {
    if (dm->dmOrientation == 2) return {dm->dmPaperLength, dm->dmPaperWidth};
    return {dm->dmPaperWidth, dm->dmPaperLength};
}

// Device draws through the device context; the other three write printer data to the output file.
enum class PictureOutput { PostScript, Pcl, PclXl, Device };

// Loads, lightens, places and writes the picture; 1 when it could be loaded.
int DrawPicture(HANDLE printer, HDC dc, int id, DWORD flags, DEVMODEW* dm, const WCHAR* path, OwnedFile& file,
                BYTE language, const ByteBuffer* matrix, int useScreen, PictureOutput output) {
    // Has to come first, because it may change the flags and the orientation that the placement
    // and the PostScript block read below.
    const std::pair<LONG, LONG> page = PicturePage(flags, dm);
    CBmpWaterMark wm(id, CZString(path), printer, dm->dmColor == DMCOLOR_COLOR);
    const WmPageFrame frame{page.first, page.second, dm->dmPrintQuality};
    // Drawing on the device does not take the file, so OwnedFile still closes it.
    if (output == PictureOutput::Device) return WmDrawPicture(wm, dc, flags, frame) ? 1 : 0;

    CGDIGeneric& gdi = wm.GetGdi();
    GlobalBitmap picture(gdi.LoadPicture(wm.GetBmpFile()));
    // The only 0 among the file outputs. Once the picture is loaded the answer is 1, even when a
    // later step fails and nothing is written.
    if (picture.dib == nullptr) return 0;
    LONG width = 0, height = 0;
    if (!CGDIGeneric::PictureSize(picture.dib, width, height)) return 1;
    const bool colour = wm.GetColorFlag() != 0;
    HPALETTE palette = gdi.BuildPalette(picture.dib, wm.GetDensity(), (flags & kWmGreyPalette) != 0 || !colour);
    // The density goes into the palette when there is one; without a palette the pixels themselves
    // are lightened.
    if (palette == nullptr) CGDIGeneric::Lighten(picture.dib, colour, wm.GetDensity());
    const bool pcl = output != PictureOutput::PostScript;
    WmPicturePlacement place = WmPlacePicture(width, height, wm.GetScale(), wm.GetXOffset(), wm.GetYOffset(), frame,
                                              flags, language, dc, true, pcl);
    LONG pixelsWide = 0, pixelsHigh = 0;
    {
        // Kept in its own block so that the view is gone before picture.Reset can free the memory
        // it looks at.
        DibView view(picture.dib);
        if (view.Valid()) {
            pixelsWide = view.Width();
            pixelsHigh = view.Height();
        }
    }
    // Starts as the whole bitmap. PCL XL output skips the cut and keeps it that way.
    RECT keep{0, 0, pixelsWide, pixelsHigh};
    bool cut = false;
    if (output != PictureOutput::PclXl)
        cut = WmCutAtPageEdge(place, wm.GetScale(), frame.dpi, width, height, pixelsWide, pixelsHigh, keep);
    std::vector<PALETTEENTRY> entries = gdi.GetPaletteEntries();
    // Resample receives keep and cut and so covers the cropping too, which is why Crop is only the
    // other branch.
    if (output == PictureOutput::Pcl && !colour) {
        // Black and white: device size, then dithered by the writer.
        HGLOBAL resampled = gdi.Resample(dc, picture.dib, palette, keep, place.U, place.V, useScreen != 0, cut);
        if (resampled == nullptr) return 1;
        picture.Reset(resampled);
        // The bitmap has been replaced, so the writer must not get the palette entries read for
        // the earlier one.
        entries.clear();
    } else if (cut) {
        HGLOBAL cropped = gdi.Crop(dc, picture.dib, palette, keep);
        if (cropped == nullptr) return 1;
        picture.Reset(cropped);
    }

    if (output == PictureOutput::PostScript) {
        PSPictureBlock block;
        block.left = place.left;
        block.top = place.top;
        block.PW = place.PW;
        block.PH = place.PH;
        block.U = place.U;
        block.V = place.V;
        block.dpi = frame.dpi;
        // Any orientation other than 2 counts as portrait.
        block.portrait = dm->dmOrientation == 2 ? 2 : 1;
        block.flags = flags;
        block.colour = colour;
        DrawPSBitmap writer(file.Release());
        writer.Write(picture.dib, entries, block);
        return 1;
    }
    PCLPictureBlock block;
    block.left = place.left;
    block.top = place.top;
    block.U = place.U;
    block.V = place.V;
    block.dpi = frame.dpi;
    block.flags = flags;
    block.colour = colour;
    DrawPCLBitmap writer(file.Release());
    if (output == PictureOutput::PclXl) {
        writer.WritePCLXL(picture.dib, entries, block);
    } else {
        // The matrix is optional: without one the writer gets a null pointer and size 0.
        const BYTE* bytes = matrix != nullptr ? matrix->data() : nullptr;
        writer.WritePCL(picture.dib, entries, block, bytes, matrix != nullptr ? matrix->size() : 0);
    }
    return 1;
}

enum class TextOutput { PostScript, Pcl, PclXl, Device };

// Sets up the watermark object from the flags and lets WmDrawText do the layout. For file output
// it also passes a callback that writes the text in the chosen printer language.
int DrawText(HANDLE printer, HDC dc, int id, DWORD flags, FILETIME time, const DEVMODEW* dm, int scalePercent,
             const WCHAR* path, OwnedFile& file, TextOutput output) {
    const std::pair<LONG, LONG> page = TextPage(dm);
    CTxtWaterMark wm(id, CZString(path), printer, dm->dmColor == DMCOLOR_COLOR);
    wm.SetTimeStamp(time);
    // The handle passes to wm here, before the output kind is looked at; the writers below get it
    // back through GetOutputFile.
    wm.SetOutputFile(file.Release());
    wm.SetOutlined((flags & kWmStyleOutlineFlag) ? 1 : 0);
    wm.SetPatternFilled((flags & kWmStylePatternFill) ? 1 : 0);
    wm.SetFilledOutlined((flags & kWmStyleFillOutlined) ? 1 : 0);
    // dmPrintQuality may hold one of the negative DMRES constants instead of a resolution; the
    // larger value is then dmYResolution.
    const int R = std::max<int>(dm->dmYResolution, dm->dmPrintQuality);
    const WmPageFrame frame{page.first, page.second, R};
    if (output == TextOutput::Device) return WmDrawText(wm, dc, flags, frame, scalePercent, true) ? 1 : 0;

    // Half the page in device pixels. Paper sizes are tenths of a millimetre, 254 to the inch, so
    // 508 halves as well: 2100 at 600 dpi gives 2480. The product is formed in 64 bits to avoid
    // overflow.
    const int HW = static_cast<int>(static_cast<long long>(frame.width) * R / 508);
    const int HH = static_cast<int>(static_cast<long long>(frame.length) * R / 508);
    const COLORREF colour = WmTextColour(wm.GetRed(), wm.GetGreen(), wm.GetBlue(), wm.GetDensity());
    int ieMajor = 0;
    // The version is looked up only for PostScript with this flag set; otherwise the block carries
    // 0.
    if (output == TextOutput::PostScript && (flags & 0x20000)) {
        WORD major = 0, minor = 0, build = 0, sub = 0;
        OperatingSystem().GetInternetExplorerVersion(major, minor, build, sub);
        ieMajor = major;
    }
    const HANDLE out = wm.GetOutputFile();
    // Captures locals by reference, so it is valid only while WmDrawText below is running. Style
    // and position are used by the PostScript branch alone.
    auto writer = [&](HDC context, int style, const CZString& text, POINT at) {
        if (output == TextOutput::PostScript) {
            PSTextBlock block;
            block.text = text;
            block.colour = colour;
            block.devmodeColour = dm->dmColor;
            block.dpi = R;
            block.style = style;
            block.halfWidth = HW;
            block.halfHeight = HH;
            block.flags = flags;
            block.ieMajor = ieMajor;
            PSWriteTextWatermark(out, context, block, at);
            return true;
        }
        PCLTextBlock block;
        block.text = text;
        block.colour = colour;
        block.devmodeColour = dm->dmColor;
        block.dpi = R;
        block.transparent = (flags & kWmTransparent) != 0;
        block.halfWidth = HW;
        block.halfHeight = HH;
        block.density = wm.GetDensity();
        if (output == TextOutput::PclXl)
            PCLXLWriteTextWatermark(out, context, block);
        else
            HPGLWriteTextWatermark(out, context, block);
        return true;
    };
    return WmDrawText(wm, dc, flags, frame, scalePercent, false, writer) ? 1 : 0;
}

}  // namespace

// Takes over outputFile whatever the outcome: it is closed even when the arguments are refused and
// 0 is answered. Text or picture is decided by the section in the store, the printer language by
// flags and language.
int zWmDraw(HANDLE printer, HDC dc, int id, DWORD flags, FILETIME time, DEVMODEW* devmode, int scalePercent,
            const WCHAR* storePath, HANDLE outputFile, BYTE language, const ByteBuffer* matrix, int useScreen) {
    OwnedFile file(outputFile);
    if (!Usable(dc, devmode, storePath, id)) return 0;
    const bool postScript = (flags & kWmPostScript) != 0;
    if (!WatermarkIni::IsTextSection(CZString(storePath), id)) {
        // The PostScript flag outranks the language bits.
        const PictureOutput output = postScript                        ? PictureOutput::PostScript
                                     : (language & kWmLanguagePclXl) ? PictureOutput::PclXl
                                                                     : PictureOutput::Pcl;
        return DrawPicture(printer, dc, id, flags, devmode, storePath, file, language, matrix, useScreen, output);
    }
    // Unlike pictures, text leaves PostScript when kWmScreen is set and then follows the language
    // bits.
    const TextOutput output = (postScript && !(flags & kWmScreen)) ? TextOutput::PostScript
                              : (language & kWmLanguagePclXl)      ? TextOutput::PclXl
                                                                   : TextOutput::Pcl;
    return DrawText(printer, dc, id, flags, time, devmode, scalePercent, storePath, file, output);
}

// Sibling of zWmDraw that draws on the device context where that one would write PCL or PCL XL. It
// too takes over outputFile.
int UIzWmDraw(HANDLE printer, HDC dc, int id, DWORD flags, FILETIME time, DEVMODEW* devmode, int scalePercent,
              const WCHAR* storePath, HANDLE outputFile) {
    OwnedFile file(outputFile);
    if (!Usable(dc, devmode, storePath, id)) return 0;
    const bool postScript = (flags & kWmPostScript) != 0;
    // A watermark failure becomes 0 here, whereas zWmDraw passes it on to its caller. Other
    // exceptions leave this function as well.
    try {
        if (!WatermarkIni::IsTextSection(CZString(storePath), id))
            return DrawPicture(printer, dc, id, flags, devmode, storePath, file, 0, nullptr, 0,
                               postScript ? PictureOutput::PostScript : PictureOutput::Device);
        return DrawText(printer, dc, id, flags, time, devmode, scalePercent, storePath, file,
                        postScript && !(flags & kWmScreen) ? TextOutput::PostScript : TextOutput::Device);
    } catch (const ExceptionWatermarkFailure&) {
        return 0;
    }
}

namespace {

// first, then second (both applied to a point in that order).
XFORM Combine(const XFORM& a, const XFORM& b) {
    // Order matters: doubling and then shifting by 10 takes 5 to 20, while the reverse gives 30.
    XFORM r;
    r.eM11 = a.eM11 * b.eM11 + a.eM12 * b.eM21;
    r.eM12 = a.eM11 * b.eM12 + a.eM12 * b.eM22;
    r.eM21 = a.eM21 * b.eM11 + a.eM22 * b.eM21;
    r.eM22 = a.eM21 * b.eM12 + a.eM22 * b.eM22;
    // The shift of a passes through b's matrix before b's own shift is added.
    r.eDx = a.eDx * b.eM11 + a.eDy * b.eM21 + b.eDx;
    r.eDy = a.eDx * b.eM12 + a.eDy * b.eM22 + b.eDy;
    return r;
}

}  // namespace

// Draws the watermark into target as a scaled page: it builds a device mode from the screen's
// resolution, clips, sets a world transform and calls UIzWmDraw. The device context is returned to
// its saved state afterwards. printable may be null.
int zWmDrawPreview(HDC dc, HANDLE printer, const RECT* target, SIZE paper, const RECT* printable, int id,
                   DWORD flags, const WCHAR* storePath) {
    if (dc == nullptr || storePath == nullptr || target == nullptr || id <= 0 ||
        !WatermarkIni::IsUsable(CZString(storePath), id))
        return 0;
    const int width = target->right - target->left, height = target->bottom - target->top;
    const int dpiX = GetDeviceCaps(dc, LOGPIXELSX), dpiY = GetDeviceCaps(dc, LOGPIXELSY);
    // An empty rectangle or a zero paper size has no scale.
    if (width <= 0 || height <= 0 || dpiX <= 0 || dpiY <= 0) return 0;
    DEVMODEW dm{};
    dm.dmSize = sizeof(DEVMODEW);
    dm.dmOrientation = 1;
    dm.dmScale = 100;
    // Taking the resolution from dc makes the layout count in that device's pixels.
    dm.dmPrintQuality = static_cast<short>(dpiX);
    dm.dmYResolution = static_cast<short>(dpiY);
    dm.dmColor = (flags & kWmGreyPalette) ? DMCOLOR_MONOCHROME : DMCOLOR_COLOR;
    // Text gets a page as large as the target itself, so its scale is about 1: 480 pixels at 96
    // dpi are 1270 tenths of a millimetre. A picture keeps the real paper size and is scaled to
    // the target.
    if (WatermarkIni::IsTextSection(CZString(storePath), id)) {
        dm.dmPaperWidth = static_cast<short>(MulDiv(width, 254, dpiX));
        dm.dmPaperLength = static_cast<short>(MulDiv(height, 254, dpiY));
    } else {
        dm.dmPaperWidth = static_cast<short>(paper.cx);
        dm.dmPaperLength = static_cast<short>(paper.cy);
    }
    // Guards the divisions below, also against sizes that turned negative in the cast to short.
    if (dm.dmPaperWidth <= 0 || dm.dmPaperLength <= 0) return 0;
    // Target size over page size, both in tenths of a millimetre: 420 pixels at 96 dpi are
    // 1111.25, which on a 2100 page gives about 0.53.
    const double sx = (static_cast<double>(width) / dpiX * 254) / dm.dmPaperWidth;
    const double sy = (static_cast<double>(height) / dpiY * 254) / dm.dmPaperLength;

    // Nothing on dc has changed yet, so a failed save can simply leave.
    const int saved = SaveDC(dc);
    if (saved == 0) return 0;
    if (printable != nullptr) {
        // Tenths of a millimetre on paper to a coordinate in the target: origin 10, 100 tenths,
        // scale 0.5 and 96 dpi give 28.9, cut to 28.
        auto edge = [](LONG origin, LONG tenths, double s, int dpi) {
            return static_cast<int>(origin + tenths * s * dpi / 254);
        };
        // Clipping precedes the new transform, because IntersectClipRect reads logical coordinates
        // and these are in the caller's.
        IntersectClipRect(dc, edge(target->left, printable->left, sx, dpiX), edge(target->top, printable->top, sy, dpiY),
                          edge(target->left, printable->right, sx, dpiX),
                          edge(target->top, printable->bottom, sy, dpiY));
    } else {
        IntersectClipRect(dc, target->left, target->top, target->right, target->bottom);
    }
    // SetWorldTransform works only in the advanced graphics mode.
    SetGraphicsMode(dc, GM_ADVANCED);
    SetMapMode(dc, MM_TEXT);
    // Starts as identity, which remains in use if the current transform cannot be read.
    XFORM current{1, 0, 0, 1, 0, 0};
    GetWorldTransform(dc, &current);
    const XFORM place{static_cast<FLOAT>(sx), 0, 0, static_cast<FLOAT>(sy), static_cast<FLOAT>(target->left),
                      static_cast<FLOAT>(target->top)};
    // The page is placed in the target first and the caller's own transform applied after it, so a
    // preview inside an already scaled or shifted context stays in position.
    const XFORM combined = Combine(place, current);
    SetWorldTransform(dc, &combined);
    FILETIME now{};
    GetSystemTimeAsFileTime(&now);
    // kWmScreen keeps text off the PostScript path and stops the booklet turn. There is no file,
    // so nothing is closed.
    const int result =
        UIzWmDraw(printer, dc, id, flags | kWmScreen, now, &dm, 100, storePath, INVALID_HANDLE_VALUE);
    // Takes back the clip region, graphics mode, mapping mode and transform together.
    RestoreDC(dc, saved);
    return result;
}
