// Print jobs on printer contexts, written as PDF documents through cairo.
#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>
#include "platform/src/gdi/GdiContext.h"
#include "platform/system/WinError.h"
#include "platform/files/WinFile.h"
#include "platform/files/WinPath.h"
#include "platform/spooler/WinPrintDoc.h"

using namespace kqplatform::gdi;

namespace {

// Turns what was drawn on a printer context into a PDF file, one job per context. StartDocW
// creates the file and the job, StartPage begins collecting, EndPage replays the collected items
// through WritePage, and EndDoc finishes the file and keeps a record of it. AbortDoc and
// DropPrintJob throw the job and its file away. Jobs, ended records and loaded fonts share one
// state under the GDI lock. This limit is the number of ended records kept.
constexpr size_t kMaxPrintedRecords = 100;

// Holds the only reference to the PDF surface but has no destructor, so whoever removes a job from
// the map must destroy the surface first.
struct OpenJob {
    cairo_surface_t* pdf = nullptr;
    PlatformPrintedDocument record;
};

struct PrintState {
    std::map<HDC, OpenJob> jobs;
    std::deque<PlatformPrintedDocument> ended;
    // Counts up for the life of the process, shared by every queue.
    DWORD nextJob = 0;
    FT_Library library = nullptr;
    // By font file. Faces are kept for good, so a later page or job using the same file does not
    // load it again.
    std::map<std::string, cairo_font_face_t*> faces;
};

// Held under the GDI lock.
PrintState& Printing() {
    static auto* state = new PrintState;
    return *state;
}

// Null when the font cannot be loaded. Failures are not cached, so the next run tries the file
// again.
cairo_font_face_t* PrintFace(const std::string& file) {
    PrintState& s = Printing();
    auto it = s.faces.find(file);
    if (it != s.faces.end()) return it->second;
    if (s.library == nullptr && FT_Init_FreeType(&s.library) != 0) return nullptr;
    FT_Face face = nullptr;
    if (FT_New_Face(s.library, file.c_str(), 0, &face) != 0) return nullptr;
    // Cairo keeps using the FreeType face it is given, so that face must stay open as long as the
    // cached one.
    cairo_font_face_t* cairoFace = cairo_ft_font_face_create_for_ft_face(face, 0);
    s.faces[file] = cairoFace;
    return cairoFace;
}

// A queue's name as one folder name: separators and characters no file
// name may hold become '_'.
std::u16string FolderNameOf(const std::u16string& queue) {
    std::u16string name;
    const std::u16string refused = u"\\/:*?\"<>|";
    // "\\server\HP" becomes "__server_HP".
    for (char16_t c : queue) name += (c < 0x20 || refused.find(c) != std::u16string::npos) ? u'_' : c;
    // An empty name, "." or ".." would lead to the parent or the folder itself, so they become
    // "_", "_." and "_..".
    if (name.empty() || name == u"." || name == u"..") name = u"_" + name;
    return name;
}

// Encodes a single UTF-16 unit. U+20AC takes three bytes: E2 from the top four bits, 82 from the
// middle six and AC from the last six.
std::string PrintUtf8Of(char16_t c) {
    // Half of a surrogate pair has no UTF-8 form of its own, so each half becomes the replacement
    // character.
    if (c >= 0xD800 && c <= 0xDFFF) c = 0xFFFD;
    std::string out;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

void SetColour(cairo_t* cr, COLORREF c) {
    cairo_set_source_rgb(cr, GetRValue(c) / 255.0, GetGValue(c) / 255.0, GetBValue(c) / 255.0);
}

// Draws the glyphs where they were placed and hands cairo the characters behind them, which lets
// the PDF's text be searched and copied. A run whose font does not load is left out.
void DrawRun(cairo_t* cr, const PrintedRun& run) {
    cairo_font_face_t* face = PrintFace(run.fontFile);
    if (face == nullptr || run.glyphs.empty()) return;
    cairo_set_font_face(cr, face);
    // In device pixels, as are the glyph positions; the scale set in WritePage turns both into
    // points.
    cairo_set_font_size(cr, run.emPixels);
    SetColour(cr, run.colour);
    std::vector<cairo_glyph_t> glyphs;
    std::vector<cairo_text_cluster_t> clusters;
    std::string utf8;
    // Glyphs and characters are paired one to one, up to the shorter of the two.
    for (size_t i = 0; i < run.glyphs.size() && i < run.text.size(); ++i) {
        glyphs.push_back(cairo_glyph_t{run.glyphs[i].index, run.glyphs[i].x, run.glyphs[i].y});
        std::string bytes = PrintUtf8Of(run.text[i]);
        // One cluster maps this character's bytes to one glyph. The byte counts have to add up to
        // the length of utf8, or cairo reports an error.
        clusters.push_back(cairo_text_cluster_t{static_cast<int>(bytes.size()), 1});
        utf8 += bytes;
    }
    cairo_show_text_glyphs(cr, utf8.data(), static_cast<int>(utf8.size()), glyphs.data(),
                           static_cast<int>(glyphs.size()),
                           clusters.data(), static_cast<int>(clusters.size()), cairo_text_cluster_flags_t(0));
}

// Cuts what follows to clip unless it is the whole page; false when it
// leaves nothing.
bool ClipTo(cairo_t* cr, const RECT& clip, const Dc& dc) {
    // An empty clip must be caught here, since the caller then skips the drawing.
    if (clip.right <= clip.left || clip.bottom <= clip.top) return false;
    if (clip.left > 0 || clip.top > 0 || clip.right < dc.width || clip.bottom < dc.height) {
        cairo_rectangle(cr, clip.left, clip.top, clip.right - clip.left, clip.bottom - clip.top);
        // Clips only ever narrow, so callers wrap this in cairo_save and cairo_restore to free the
        // next item from it.
        cairo_clip(cr);
    }
    return true;
}

// The figures of a path; a stroke runs through the pixels' centres.
void AddPath(cairo_t* cr, const std::vector<PathPoint>& path, bool closeAll, double offset) {
    cairo_new_path(cr);
    for (size_t i = 0; i < path.size(); ++i) {
        // The close flag shares the byte with the point's type and is masked off to compare the
        // type.
        const BYTE type = path[i].type & ~PT_CLOSEFIGURE;
        // A curve takes three points, two controls and the end. With fewer left, the points are
        // joined by lines.
        if (type == PT_BEZIERTO && i + 2 < path.size()) {
            cairo_curve_to(cr, path[i].x + offset, path[i].y + offset, path[i + 1].x + offset, path[i + 1].y + offset,
                           path[i + 2].x + offset, path[i + 2].y + offset);
            // Moves to the curve's end point, because the close flag tested below sits on the last
            // of the three.
            i += 2;
        } else if (type == PT_MOVETO) {
            cairo_move_to(cr, path[i].x + offset, path[i].y + offset);
        } else {
            cairo_line_to(cr, path[i].x + offset, path[i].y + offset);
        }
        // A figure ends at the last point or just before the next move.
        const bool figureEnds = i + 1 == path.size() || (path[i + 1].type & ~PT_CLOSEFIGURE) == PT_MOVETO;
        if ((path[i].type & PT_CLOSEFIGURE) || (closeAll && figureEnds)) cairo_close_path(cr);
    }
}

// Fill comes before stroke so that the outline lies on top. The save and restore keep the clip,
// dash and line settings from reaching later items.
void DrawShape(cairo_t* cr, const PrintedShape& shape, const Dc& dc) {
    cairo_save(cr);
    if (ClipTo(cr, shape.clip, dc)) {
        if (shape.fill) {
            AddPath(cr, shape.path, false, 0);
            cairo_set_fill_rule(cr, shape.winding ? CAIRO_FILL_RULE_WINDING : CAIRO_FILL_RULE_EVEN_ODD);
            SetColour(cr, shape.fillColour);
            cairo_fill(cr);
        }
        if (shape.stroke) {
            // A filled figure's outline is closed.
            AddPath(cr, shape.path, shape.fill, 0.5);
            cairo_set_line_width(cr, shape.strokeWidth);
            // Lines of more than one pixel get round ends and joins; a one-pixel line keeps butt
            // ends and mitred corners.
            const bool wide = shape.strokeWidth > 1;
            cairo_set_line_cap(cr, wide ? CAIRO_LINE_CAP_ROUND : CAIRO_LINE_CAP_BUTT);
            cairo_set_line_join(cr, wide ? CAIRO_LINE_JOIN_ROUND : CAIRO_LINE_JOIN_MITER);
            if (shape.dotted) {
                // Three pixels on and three off, in the page's device units.
                const double dashes[] = {3, 3};
                cairo_set_dash(cr, dashes, 2, 0);
            }
            SetColour(cr, shape.strokeColour);
            cairo_stroke(cr);
        }
    }
    cairo_restore(cr);
}

// Copies the picture into a cairo surface, then paints it stretched over its place on the page.
void DrawImage(cairo_t* cr, const PrintedImage& image, const Dc& dc) {
    cairo_surface_t* picture = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, image.width, image.height);
    if (cairo_surface_status(picture) != CAIRO_STATUS_SUCCESS) {
        // Cairo returns an error surface instead of null, and it is released like any other.
        cairo_surface_destroy(picture);
        return;
    }
    // Cairo requires a flush before its pixels are written directly and cairo_surface_mark_dirty
    // afterwards.
    cairo_surface_flush(picture);
    unsigned char* data = cairo_image_surface_get_data(picture);
    const int stride = cairo_image_surface_get_stride(picture);
    for (int y = 0; y < image.height; ++y) {
        // Rows are stepped by cairo's stride, which it chooses itself.
        auto* row = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y) * stride);
        for (int x = 0; x < image.width; ++x) {
            // Cairo's pixels are premultiplied.
            const uint32_t p = image.argb[static_cast<size_t>(y) * image.width + x];
            const uint32_t alpha = p >> 24;
            uint32_t out = alpha << 24;
            // Scales blue, green and red by alpha with rounding: a channel of 200 at alpha 128
            // gives (25600 + 127) / 255 = 100.
            for (int shift = 0; shift <= 16; shift += 8) out |= ((((p >> shift) & 0xFF) * alpha + 127) / 255) << shift;
            row[x] = out;
        }
    }
    cairo_surface_mark_dirty(picture);
    cairo_save(cr);
    // The clip is in page pixels, so it has to be set before the translate and scale below change
    // the units.
    if (ClipTo(cr, image.clip, dc)) {
        cairo_translate(cr, image.place.left, image.place.top);
        // From here one unit is one picture pixel: a picture 50 wide in a place 100 wide gets a
        // factor of 2.
        cairo_scale(cr, static_cast<double>(image.place.right - image.place.left) / image.width,
                    static_cast<double>(image.place.bottom - image.place.top) / image.height);
        cairo_set_source_surface(cr, picture, 0, 0);
        // Enlarged pixels stay sharp squares instead of being blended.
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
        cairo_paint(cr);
    }
    cairo_restore(cr);
    cairo_surface_destroy(picture);
}

// The page's items in drawing order; rectangles of one colour in a row are
// filled as one path.
void DrawItems(cairo_t* cr, const Dc& dc) {
    const std::vector<PrintedItem>& items = dc.printed;
    // No step in the header: a batch of fills moves i itself, and other kinds reach the increment
    // at the bottom.
    for (size_t i = 0; i < items.size();) {
        const PrintedItem& item = items[i];
        switch (item.kind) {
        case PrintedItem::Kind::Fill: {
            cairo_new_path(cr);
            size_t j = i;
            // The batch stops at the first item of another kind or colour, so nothing is drawn
            // ahead of its turn.
            for (; j < items.size() && items[j].kind == PrintedItem::Kind::Fill &&
                   items[j].fill.colour == item.fill.colour;
                 ++j) {
                const RECT& r = items[j].fill.rect;
                cairo_rectangle(cr, r.left, r.top, r.right - r.left, r.bottom - r.top);
            }
            // With the winding rule, overlapping rectangles that run the same way round stay
            // filled; even-odd would leave holes where they overlap.
            cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
            SetColour(cr, item.fill.colour);
            cairo_fill(cr);
            i = j;
            continue;
        }
        case PrintedItem::Kind::Shape: DrawShape(cr, item.shape, dc); break;
        case PrintedItem::Kind::Image: DrawImage(cr, item.image, dc); break;
        case PrintedItem::Kind::Text: DrawRun(cr, item.run); break;
        }
        ++i;
    }
}

// The open page as a PDF page: the raster of what was drawn as pixels, when
// anything was, then the page's text and shapes.
bool WritePage(Dc& dc, OpenJob& job) {
    cairo_t* cr = cairo_create(job.pdf);
    // PDF units are 1/72 inch. At 600 dpi the factor is 0.12, so 4800 pixels become 576 points, or
    // 8 inches.
    const double points = 72.0 / (dc.dpi != 0 ? dc.dpi : 600);
    cairo_scale(cr, points, points);
    cairo_surface_t* picture = nullptr;
    if (dc.raster) {
        Surface& raster = *dc.raster;
        // This surface uses the raster's own memory without copying, with rows of exactly width *
        // 4 bytes. The raster must not be freed or resized while the surface is in use.
        picture = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(raster.pixels.data()),
                                                      CAIRO_FORMAT_RGB24, raster.width, raster.height,
                                                      raster.width * 4);
        cairo_set_source_surface(cr, picture, 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
        cairo_paint(cr);
    }
    DrawItems(cr, dc);
    cairo_show_page(cr);
    if (picture != nullptr) cairo_surface_destroy(picture);
    // Cairo keeps the first error on the context and the surface, so one check at the end covers
    // the drawing calls made on them.
    const bool good =
        cairo_status(cr) == CAIRO_STATUS_SUCCESS && cairo_surface_status(job.pdf) == CAIRO_STATUS_SUCCESS;
    cairo_destroy(cr);
    // Only now, after the picture and the context that used it as a source are released. The page
    // is closed and emptied even when writing failed, so it cannot be ended twice.
    dc.raster.reset();
    dc.printed.clear();
    dc.pageOpen = false;
    if (good) ++job.record.pages;
    return good;
}

std::u16string PrintDigitsOf(DWORD number) {
    const std::string digits = std::to_string(number);
    return std::u16string(digits.begin(), digits.end());
}

int PrintFail(DWORD error) {
    SetLastError(error);
    return SP_ERROR;
}

}  // namespace

namespace kqplatform::spool {

// Does nothing for a context without a job. AbortDoc calls it with the lock already held, so the
// GDI lock has to be one a thread can take again.
void DropPrintJob(HDC hdc) {
    auto guard = Lock();
    auto it = Printing().jobs.find(hdc);
    if (it == Printing().jobs.end()) return;
    // Destroying the surface finishes the file, so this comes before the delete; otherwise cairo
    // would still be writing to it.
    cairo_surface_destroy(it->second.pdf);
    DeleteFileW(it->second.record.path.c_str());
    Printing().jobs.erase(it);
}

}  // namespace kqplatform::spool

int StartDocW(HDC hdc, const DOCINFOW* info) {
    std::u16string queue;
    if (!kqplatform::spool::PrinterContextDevice(hdc, queue)) return PrintFail(ERROR_INVALID_HANDLE);
    if (info == nullptr) return PrintFail(ERROR_INVALID_PARAMETER);
    auto guard = Lock();
    PrintState& s = Printing();
    // A context carries one job at a time; a second start fails and leaves the first as it was.
    if (s.jobs.count(hdc) != 0) return PrintFail(ERROR_INVALID_PARAMETER);
    Dc* dc = FindDc(hdc);
    if (dc == nullptr) return FALSE;
    std::u16string folder = u"C:\\WINDOWS\\system32\\spool";
    // CreateDirectoryW makes only the last folder of a path, so the levels are created in turn,
    // and one that exists already is fine.
    for (const std::u16string& part : {std::u16string(u"PRINTERS"), FolderNameOf(queue)}) {
        folder += u"\\" + part;
        if (!CreateDirectoryW(folder.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS)
            return PrintFail(GetLastError());
    }
    OpenJob job;
    std::string file;
    // The counter starts at 0 in each process, so files of earlier runs may hold the next numbers.
    // With 1.pdf and 2.pdf in the folder, the first job becomes 3.
    for (;;) {
        job.record.job = ++s.nextJob;
        job.record.path = folder + u"\\" + PrintDigitsOf(job.record.job) + u".pdf";
        // Cairo opens the file by its Linux path, while the checks and deletes here use the
        // Windows one.
        if (!PlatformWindowsPathToLinux(job.record.path.c_str(), file)) return PrintFail(ERROR_PATH_NOT_FOUND);
        if (GetFileAttributesW(job.record.path.c_str()) == INVALID_FILE_ATTRIBUTES) break;
    }
    const double points = 72.0 / (dc->dpi != 0 ? dc->dpi : 600);
    // The page size is fixed here for the whole document, with the same pixel-to-point factor
    // WritePage uses.
    job.pdf = cairo_pdf_surface_create(file.c_str(), dc->width * points, dc->height * points);
    if (cairo_surface_status(job.pdf) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(job.pdf);
        return PrintFail(ERROR_WRITE_FAULT);
    }
    if (info->lpszDocName != nullptr) job.record.name = info->lpszDocName;
    job.record.queue = queue;
    job.record.file = file;
    const int id = static_cast<int>(job.record.job);
    // From here the map owns the surface, until EndDoc or DropPrintJob destroys it.
    s.jobs[hdc] = std::move(job);
    return id;
}

int StartPage(HDC hdc) {
    auto guard = Lock();
    auto it = Printing().jobs.find(hdc);
    Dc* dc = it == Printing().jobs.end() ? nullptr : FindDc(hdc);
    if (dc == nullptr || dc->pageOpen) return PrintFail(ERROR_INVALID_PARAMETER);
    // Whatever was drawn since the last page ended is discarded, so the page starts blank.
    dc->raster.reset();
    dc->printed.clear();
    dc->pageOpen = true;
    return 1;
}

int EndPage(HDC hdc) {
    auto guard = Lock();
    auto it = Printing().jobs.find(hdc);
    Dc* dc = it == Printing().jobs.end() ? nullptr : FindDc(hdc);
    if (dc == nullptr || !dc->pageOpen) return PrintFail(ERROR_INVALID_PARAMETER);
    return WritePage(*dc, it->second) ? 1 : PrintFail(ERROR_WRITE_FAULT);
}

int EndDoc(HDC hdc) {
    auto guard = Lock();
    PrintState& s = Printing();
    auto it = s.jobs.find(hdc);
    if (it == s.jobs.end()) return PrintFail(ERROR_INVALID_PARAMETER);
    Dc* dc = FindDc(hdc);
    // A page still open is written first, as if EndPage had been called. A context that no longer
    // exists makes the job fail.
    bool good = dc != nullptr && (!dc->pageOpen || WritePage(*dc, it->second));
    // Finishing writes out the rest of the file. The status is read after it to catch errors from
    // that last write, and before the surface is destroyed.
    cairo_surface_finish(it->second.pdf);
    good = good && cairo_surface_status(it->second.pdf) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(it->second.pdf);
    if (!good) {
        // A failed document leaves neither a file nor a record.
        DeleteFileW(it->second.record.path.c_str());
        s.jobs.erase(it);
        return PrintFail(ERROR_WRITE_FAULT);
    }
    // Only the record can drop out of the list later; the PDF itself stays on disk.
    s.ended.push_back(it->second.record);
    if (s.ended.size() > kMaxPrintedRecords) s.ended.pop_front();
    s.jobs.erase(it);
    return 1;
}

int AbortDoc(HDC hdc) {
    auto guard = Lock();
    if (Printing().jobs.count(hdc) == 0) return PrintFail(ERROR_INVALID_PARAMETER);
    // The context may be gone already; its job and file are removed all the same.
    if (Dc* dc = FindDc(hdc)) {
        dc->pageOpen = false;
        dc->printed.clear();
        dc->raster.reset();
    }
    kqplatform::spool::DropPrintJob(hdc);
    return 1;
}

std::vector<PlatformPrintedDocument> PlatformPrintedDocuments() {
    auto guard = Lock();
    return std::vector<PlatformPrintedDocument>(Printing().ended.begin(), Printing().ended.end());
}

// Forgets the ended records only: open jobs, files on disk and the job counter go on as before.
void PlatformResetPrintedDocuments() {
    auto guard = Lock();
    Printing().ended.clear();
}
