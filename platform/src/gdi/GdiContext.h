#pragma once
// The GDI stand-in's objects and device contexts, shared by its sources.
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>
#include "platform/gdi/WinGdi.h"

namespace kqplatform::gdi {

// 0x00RRGGBB pixels, top row first.
struct Surface {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
};

inline uint32_t ToPixel(COLORREF c) { return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c); }
inline COLORREF ToColor(uint32_t p) { return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF); }

// The rectangle of pixels [left, right) x [top, bottom), inside the surface,
// set to pixel: its first row filled by doubling copies, then copied onto
// the others.
void FillPixels(Surface& surface, LONG left, LONG top, LONG right, LONG bottom, uint32_t pixel);

enum class Kind { Pen, Brush, Bitmap, Font, Palette };

struct Object {
    explicit Object(Kind k) : kind(k) {}
    virtual ~Object() = default;
    Kind kind;
    bool stock = false;
    int selections = 0;
};

struct Pen : Object {
    Pen() : Object(Kind::Pen) {}
    int style = PS_SOLID;
    int width = 1;
    COLORREF colour = 0;
};

struct Brush : Object {
    Brush() : Object(Kind::Brush) {}
    UINT style = BS_SOLID;
    COLORREF colour = 0;
    uint8_t pattern[8] = {};  // bit 7 is the leftmost pixel; 1 = background colour
};

// A bitmap: its surface, and for pictures of 8 bits and less the index of
// every pixel with the colour table, so GetDIBits gives back the format read.
struct Bitmap : Object {
    Bitmap() : Object(Kind::Bitmap) {}
    Surface surface;
    int bitCount = 32;
    std::vector<RGBQUAD> table;
    std::vector<uint8_t> indices;  // top row first; empty when not indexed
    LONG xPelsPerMeter = 0;
    LONG yPelsPerMeter = 0;
    HDC selectedInto = nullptr;
};

struct Font : Object {
    Font() : Object(Kind::Font) {}
    LOGFONTW log{};
};

struct Palette : Object {
    Palette() : Object(Kind::Palette) {}
    std::vector<PALETTEENTRY> entries;
};

struct PathPoint {
    double x;
    double y;
    BYTE type;
};

struct DcState {
    std::shared_ptr<Object> pen, brush, font, palette, bitmap;
    int mapMode = MM_TEXT;
    // Logical units to device pixels (MM_LOENGLISH and MM_HIENGLISH: y upwards).
    double scaleX = 1, scaleY = 1;
    POINT windowOrg{0, 0};
    POINT viewportOrg{0, 0};
    int graphicsMode = GM_COMPATIBLE;
    XFORM world{1, 0, 0, 1, 0, 0};
    bool clipped = false;
    RECT clip{0, 0, 0, 0};  // device pixels
    UINT textAlign = TA_LEFT | TA_TOP;
    COLORREF textColour = 0;
    COLORREF bkColour = RGB(255, 255, 255);
    int bkMode = OPAQUE;
    int rop2 = R2_COPYPEN;
    int fillMode = ALTERNATE;
    int stretchMode = BLACKONWHITE;
    double curX = 0, curY = 0;  // current position, device
    // Where the context's client origin lies on its raster (a window's DC is
    // a view into its top-level window's raster) and the layout: LAYOUT_RTL
    // mirrors x across layoutWidth (a memory context: its bitmap's width).
    POINT deviceOrigin{0, 0};
    DWORD layout = 0;
    int layoutWidth = 0;
};

// Text on a printed page: the glyphs of one string at their device places.
struct PrintedGlyph {
    unsigned index;
    double x, y;
};
struct PrintedRun {
    std::string fontFile;
    double emPixels = 0;
    COLORREF colour = 0;
    std::u16string text;
    std::vector<PrintedGlyph> glyphs;
};

// Shapes on a printed page, in device pixels: a solid rectangle (already
// cut to the clip), a path filled and or stroked, an icon's picture placed
// at its rectangle.
struct PrintedFill {
    RECT rect;
    COLORREF colour;
};
struct PrintedShape {
    std::vector<PathPoint> path;
    RECT clip;
    bool fill = false, winding = false;
    COLORREF fillColour = 0;
    bool stroke = false, dotted = false;
    COLORREF strokeColour = 0;
    double strokeWidth = 1;
};
struct PrintedImage {
    RECT place;
    RECT clip;
    int width = 0, height = 0;
    std::vector<uint32_t> argb;  // top row first, not premultiplied
};
struct PrintedItem {
    enum class Kind { Text, Fill, Shape, Image } kind = Kind::Text;
    PrintedRun run;
    PrintedFill fill{};
    PrintedShape shape;
    PrintedImage image;
};

enum class DcKind { Screen, Memory, Printer };

struct Dc {
    DcKind kind = DcKind::Screen;
    DcState state;
    std::vector<DcState> saved;
    // Path under construction or closed, in device coordinates.
    bool pathOpen = false;
    bool pathClosed = false;
    std::vector<PathPoint> path;
    std::shared_ptr<Surface> raster;  // screen and printer, made on first drawing; a window's from the start
    int width = 0;
    int height = 0;
    int dpi = 0;  // 0: the screen's (the look setting); printers and their memory contexts 600
    // A window's DC: the raster pixels it may read and draw (the window cut
    // by its ancestors).
    bool view = false;
    RECT viewBounds{0, 0, 0, 0};
    // A printer context between StartPage and EndPage: its text and shapes
    // are kept in drawing order for the document (PrintedPage.cpp); what
    // else is drawn goes to the raster, printed under them as a picture.
    bool pageOpen = false;
    std::vector<PrintedItem> printed;
};

// The context of a handle (memory, screen, or printer whose state is made on
// first use); null with ERROR_INVALID_HANDLE. Callers hold the lock.
Dc* FindDc(HDC hdc);
std::shared_ptr<Object> FindObject(HGDIOBJ handle);
HGDIOBJ AddObject(std::shared_ptr<Object> object);
HGDIOBJ HandleOf(const Object* object);
std::unique_lock<std::recursive_mutex> Lock();
// The surface drawing goes to, made when needed; null when none (a memory
// context's bitmap without pixels).
Surface* Target(Dc& dc);
// Drops a memory or screen context, or a printer context's drawing state;
// true for memory and screen contexts.
bool ReleaseContext(HDC hdc);

// Logical to device and back, through world and page transforms, the
// layout and the device origin. Points map pixel to pixel: under LAYOUT_RTL
// logical pixel x is device pixel width - 1 - x.
void ToDevice(const DcState& s, double x, double y, double& dx, double& dy);
void ToLogical(const DcState& s, double dx, double dy, double& x, double& y);
// A logical rectangle (right and bottom exclusive) in device pixels, ordered.
RECT ToDeviceRect(const DcState& s, const RECT& r);
// Under LAYOUT_RTL: the mirroring width; 0 when not mirrored.
int MirrorWidth(const DcState& s);

// Registers a context made by a source of the layer and answers its handle.
HDC AddDc(std::unique_ptr<Dc> dc);
// A DC on the window's client area, a view into its top-level window's
// raster; clip (client coordinates, optional) cuts it further.
HDC MakeWindowDc(HWND window, const RECT* clip);
// Drops the raster of a top-level window being destroyed.
void DropWindowRaster(HWND window);
// The surface as an RGB PNG file.
bool WritePng(const Surface& surface, const std::string& file);

// Drawing on an open printed page outside a path is kept as the page's
// items: true when the context is such a page. PrintFill and PrintShape
// (with the context's brush and pen) answer false when the drawing needs
// the raster (a pattern brush, a mix other than copying).
bool PrintsVectors(const Dc& dc);
bool PrintFill(Dc& dc, const RECT& device, COLORREF colour);
bool PrintShape(Dc& dc, const std::vector<PathPoint>& path, bool fill, bool stroke);
void PrintImage(Dc& dc, const RECT& device, int width, int height, std::vector<uint32_t> argb);

// Rasterising: polygons (device coordinates, one or more closed figures) into
// a coverage mask over the surface or a window of it, then painted by colour
// or brush with the mix. Nothing outside the window is computed.
struct Mask {
    int left = 0, top = 0, width = 0, height = 0;
    std::vector<uint8_t> bits;
    uint8_t& At(int x, int y) { return bits[static_cast<size_t>(y - top) * width + (x - left)]; }
    uint8_t At(int x, int y) const { return bits[static_cast<size_t>(y - top) * width + (x - left)]; }
};
void FillPolygons(Mask& mask, const std::vector<std::vector<std::pair<double, double>>>& figures, bool winding);
// Glyph outlines (nonzero winding), thin strokes kept.
void FillGlyphs(Mask& mask, const std::vector<std::vector<std::pair<double, double>>>& figures);
void StrokePolylines(Mask& mask, const std::vector<std::vector<std::pair<double, double>>>& lines, bool closed,
                     const std::vector<bool>& closedFlags, double width);
void PaintMask(Dc& dc, Surface& surface, const Mask& mask, const Brush* brush, COLORREF colour, int rop2);
// A rectangle of device pixels (left and top in, right and bottom out) filled
// with the brush, cut to the clip, as a mask of it through PaintMask.
void FillDeviceRect(Dc& dc, Surface& surface, const RECT& rect, const Brush& brush);
// An empty mask the size of the surface; one over a window of device pixels.
Mask MaskFor(const Surface& surface);
Mask MaskOver(const RECT& window);
// A mask over the figures' points and margin pixels around them, cut to the
// surface.
Mask MaskAround(const std::vector<std::vector<std::pair<double, double>>>& figures, double margin,
                const Surface& surface);
// Pens of width 1 (cosmetic) draw one pixel per step along the longer axis
// of each line, its end pixel left out: a solid pen every pixel, a styled
// one its pattern, the gaps in the background colour when the background
// mode is OPAQUE (GdiShapes.cpp).
bool IsCosmeticPen(const Pen& pen);
void StrokeCosmetic(Dc& dc, Surface& surface, const std::vector<std::vector<std::pair<double, double>>>& figures,
                    const std::vector<bool>& closedFlags, const Pen& pen);
// The device pixels drawing may touch: the surface cut to the clip; a
// logical rectangle in device pixels, cut to them; and filled with a colour
// (GdiUserDraw.cpp).
RECT ClipArea(const Dc& dc, const Surface& surface);
// A width by height area from the origin, cut to the context's clip.
RECT ClipArea(const Dc& dc, LONG width, LONG height);
RECT DeviceRect(const Dc& dc, const Surface& surface, const RECT& rect);
void FillSolid(Dc& dc, const RECT& rect, COLORREF colour);
// Bézier runs flattened; figures split at moves, closing flags kept.
void FlattenToFigures(const std::vector<PathPoint>& path, std::vector<std::vector<std::pair<double, double>>>& figures,
                      std::vector<bool>& closed);
std::vector<PathPoint> Flatten(const std::vector<PathPoint>& path);

// Text: glyph outlines of the string at the reference point, in device
// coordinates, appended as path points; the advance and metrics in logical units.
// With run, the glyphs' indices and device origins are kept there too. With
// visible (device pixels), glyphs wholly outside it are left out.
bool TextPath(Dc& dc, double x, double y, const std::u16string& text, std::vector<PathPoint>& out,
              PrintedRun* run = nullptr, const RECT* visible = nullptr);
bool FontMetrics(const LOGFONTW& font, TEXTMETRICW& metrics);
bool TextAdvance(const LOGFONTW& font, const std::u16string& text, double& advance);

}  // namespace kqplatform::gdi

namespace kqplatform::spool {
// Whether hdc is an open printer context, and its queue (SpoolEscape.cpp).
bool IsPrinterContext(HDC hdc);
bool PrinterContextDevice(HDC hdc, std::u16string& device);
// Drops the open document of a printer context, and its file (PrintDocument.cpp).
void DropPrintJob(HDC hdc);
}  // namespace kqplatform::spool
