// The page layout: a litehtml document container drawing through GDI.
#include "platform/src/web/WebPageView.h"
#include <litehtml/litehtml.h>
#include <png.h>
#include <algorithm>
#include <cctype>
#include <cstring>
#include <vector>
#include "platform/src/files/PathText.h"
#include "platform/src/web/WebFetch.h"
#include "platform/system/WinError.h"
#include "platform/gdi/WinPicture.h"

namespace kqplatform::web {
namespace {

constexpr int kMaxImageSide = 8192;
// litehtml lays a table's cells out several times to size its columns, so
// its time grows exponentially with tables inside tables: deeper ones go.
constexpr int kMaxTableNesting = 8;
constexpr long kMaxImagePixels = 16L << 20;

struct Font {
    HFONT handle;
    int ascent;
    int height;
};

// Pixels top row first, 0x00RRGGBB as a 32-bit DIB holds them.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<DWORD> pixels;
};

// Page coordinates are the layout's ints; sums of extreme CSS values are
// taken in 64 bits and kept within this distance of the origin.
constexpr long long kFar = 1 << 24;

LONG Near(long long value) { return static_cast<LONG>(std::clamp(value, -kFar, kFar)); }

RECT ToRect(long long x, long long y, long long width, long long height) {
    return RECT{Near(x), Near(y), Near(x + width), Near(y + height)};
}

RECT ToRect(const litehtml::position& pos) { return ToRect(pos.x, pos.y, pos.width, pos.height); }

COLORREF ToColor(const litehtml::web_color& colour) { return RGB(colour.red, colour.green, colour.blue); }

bool DecodePng(const std::string& bytes, Image& image) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, bytes.data(), bytes.size())) return false;
    if (png.width == 0 || png.height == 0 || png.width > kMaxImageSide || png.height > kMaxImageSide ||
        static_cast<long>(png.width) * png.height > kMaxImagePixels) {
        png_image_free(&png);
        return false;
    }
    png.format = PNG_FORMAT_BGRA;
    std::vector<BYTE> data(PNG_IMAGE_SIZE(png));
    if (!png_image_finish_read(&png, nullptr, data.data(), 0, nullptr)) {
        png_image_free(&png);
        return false;
    }
    image.width = static_cast<int>(png.width);
    image.height = static_cast<int>(png.height);
    image.pixels.resize(static_cast<size_t>(image.width) * image.height);
    for (size_t i = 0; i < image.pixels.size(); ++i) {
        // Over white: the page background of most pages.
        const BYTE* p = &data[i * 4];
        auto over = [&](BYTE c) { return static_cast<DWORD>((c * p[3] + 255 * (255 - p[3])) / 255); };
        image.pixels[i] = (over(p[2]) << 16) | (over(p[1]) << 8) | over(p[0]);
    }
    return true;
}

bool DecodePicture(const std::string& bytes, Image& image) {
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    if (memory == nullptr) return false;
    std::memcpy(GlobalLock(memory), bytes.data(), bytes.size());
    GlobalUnlock(memory);
    IStream* stream = nullptr;
    if (CreateStreamOnHGlobal(memory, TRUE, &stream) != S_OK) {
        GlobalFree(memory);
        return false;
    }
    IPicture* picture = nullptr;
    HRESULT hr = OleLoadPicture(stream, static_cast<LONG>(bytes.size()), FALSE, IID_IPicture,
                                reinterpret_cast<void**>(&picture));
    stream->Release();
    if (hr != S_OK || picture == nullptr) return false;
    OLE_HANDLE handle = 0;
    picture->get_Handle(&handle);
    HBITMAP bitmap = BitmapFromOleHandle(handle);
    HDC dc = CreateCompatibleDC(nullptr);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bool ok = GetDIBits(dc, bitmap, 0, 0, nullptr, &info, DIB_RGB_COLORS) != 0;
    int width = info.bmiHeader.biWidth, height = std::abs(info.bmiHeader.biHeight);
    ok = ok && width > 0 && height > 0 && width <= kMaxImageSide && height <= kMaxImageSide &&
         static_cast<long>(width) * height <= kMaxImagePixels;
    if (ok) {
        BITMAPINFO wanted{};
        wanted.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        wanted.bmiHeader.biWidth = width;
        wanted.bmiHeader.biHeight = -height;
        wanted.bmiHeader.biPlanes = 1;
        wanted.bmiHeader.biBitCount = 32;
        wanted.bmiHeader.biCompression = BI_RGB;
        image.pixels.resize(static_cast<size_t>(width) * height);
        ok = GetDIBits(dc, bitmap, 0, static_cast<UINT>(height), image.pixels.data(), &wanted, DIB_RGB_COLORS) ==
             height;
        image.width = width;
        image.height = height;
    }
    DeleteDC(dc);
    picture->Release();
    return ok;
}

std::string FirstFace(const char* faces) {
    std::string list = faces != nullptr ? faces : "";
    std::string face = list.substr(0, list.find(','));
    face.erase(std::remove_if(face.begin(), face.end(), [](char c) { return c == '"' || c == '\''; }), face.end());
    size_t first = face.find_first_not_of(' ');
    size_t last = face.find_last_not_of(' ');
    face = first == std::string::npos ? std::string() : face.substr(first, last - first + 1);
    std::string lower = face;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower.empty() || lower == "serif") return "Times New Roman";
    if (lower == "sans-serif") return "Arial";
    if (lower == "monospace") return "Courier New";
    return face;
}

class Container : public litehtml::document_container {
public:
    Container(std::map<std::string, std::string> resources, std::string baseUrl)
        : m_resources(std::move(resources)), m_baseUrl(std::move(baseUrl)), m_measure(CreateCompatibleDC(nullptr)) {}
    ~Container() { DeleteDC(m_measure); }

    void SetClient(int width, int height) {
        m_width = width;
        m_height = height;
    }
    void BeginPaint(HDC hdc) {
        m_hdc = hdc;
        m_clips = 0;
    }
    void EndPaint() {
        while (m_clips > 0) del_clip();
        m_hdc = nullptr;
    }

    litehtml::uint_ptr create_font(const litehtml::tchar_t* faceName, int size, int weight,
                                   litehtml::font_style italic, unsigned int decoration,
                                   litehtml::font_metrics* fm) override {
        LOGFONTW logical{};
        logical.lfHeight = -std::clamp(size, 1, 1000);
        logical.lfWeight = std::clamp(weight, 100, 900);
        logical.lfItalic = italic == litehtml::fontStyleItalic ? TRUE : FALSE;
        logical.lfUnderline = (decoration & litehtml::font_decoration_underline) != 0;
        logical.lfStrikeOut = (decoration & litehtml::font_decoration_linethrough) != 0;
        std::u16string face = WidePath(FirstFace(faceName)).substr(0, LF_FACESIZE - 1);
        std::copy(face.begin(), face.end(), logical.lfFaceName);
        Font* font = new Font{CreateFontIndirectW(&logical), 0, 0};
        HGDIOBJ old = SelectObject(m_measure, font->handle);
        TEXTMETRICW metrics{};
        GetTextMetricsW(m_measure, &metrics);
        SIZE x{};
        GetTextExtentPoint32W(m_measure, u"x", 1, &x);
        SelectObject(m_measure, old);
        font->ascent = metrics.tmAscent;
        font->height = metrics.tmHeight;
        if (fm != nullptr) {
            fm->ascent = metrics.tmAscent;
            fm->descent = metrics.tmDescent;
            fm->height = metrics.tmHeight;
            fm->x_height = std::max<int>(1, metrics.tmAscent / 2);
            fm->draw_spaces = logical.lfUnderline || logical.lfStrikeOut;
        }
        return reinterpret_cast<litehtml::uint_ptr>(font);
    }
    void delete_font(litehtml::uint_ptr hFont) override {
        Font* font = reinterpret_cast<Font*>(hFont);
        if (font == nullptr) return;
        DeleteObject(font->handle);
        delete font;
    }
    int text_width(const litehtml::tchar_t* text, litehtml::uint_ptr hFont) override {
        std::u16string wide = WidePath(text);
        HGDIOBJ old = SelectObject(m_measure, reinterpret_cast<Font*>(hFont)->handle);
        SIZE size{};
        GetTextExtentPoint32W(m_measure, wide.c_str(), static_cast<int>(wide.size()), &size);
        SelectObject(m_measure, old);
        return size.cx;
    }
    void draw_text(litehtml::uint_ptr hdc, const litehtml::tchar_t* text, litehtml::uint_ptr hFont,
                   litehtml::web_color color, const litehtml::position& pos) override {
        HDC dc = reinterpret_cast<HDC>(hdc);
        std::u16string wide = WidePath(text);
        HGDIOBJ old = SelectObject(dc, reinterpret_cast<Font*>(hFont)->handle);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, ToColor(color));
        TextOutW(dc, pos.x, pos.y, wide.c_str(), static_cast<int>(wide.size()));
        SelectObject(dc, old);
    }
    int pt_to_px(int pt) const override { return MulDiv(pt, 96, 72); }
    int get_default_font_size() const override { return 16; }
    const litehtml::tchar_t* get_default_font_name() const override { return "Times New Roman"; }

    void draw_list_marker(litehtml::uint_ptr hdc, const litehtml::list_marker& marker) override {
        HDC dc = reinterpret_cast<HDC>(hdc);
        if (!marker.image.empty()) {
            if (const Image* image = FindImage(marker.image.c_str(), marker.baseurl)) {
                DrawImage(dc, *image, ToRect(marker.pos));
                return;
            }
        }
        const RECT p = ToRect(marker.pos);
        switch (marker.marker_type) {
        case litehtml::list_style_type_none:
            return;
        case litehtml::list_style_type_circle:
        case litehtml::list_style_type_disc: {
            HBRUSH brush = CreateSolidBrush(ToColor(marker.color));
            HPEN pen = CreatePen(PS_SOLID, 1, ToColor(marker.color));
            HGDIOBJ oldBrush = SelectObject(dc, marker.marker_type == litehtml::list_style_type_disc
                                                    ? static_cast<HGDIOBJ>(brush)
                                                    : GetStockObject(NULL_BRUSH));
            HGDIOBJ oldPen = SelectObject(dc, pen);
            RoundRect(dc, p.left, p.top, p.right, p.bottom, p.right - p.left, p.bottom - p.top);
            SelectObject(dc, oldBrush);
            SelectObject(dc, oldPen);
            DeleteObject(pen);
            DeleteObject(brush);
            return;
        }
        case litehtml::list_style_type_square:
            Fill(dc, p, marker.color);
            return;
        default: {
            if (marker.font == 0) {
                Fill(dc, p, marker.color);
                return;
            }
            std::string number = std::to_string(marker.index) + ".";
            int width = text_width(number.c_str(), marker.font);
            Font* font = reinterpret_cast<Font*>(marker.font);
            litehtml::position at(Near(static_cast<long long>(p.right) - width),
                                  Near(static_cast<long long>(p.bottom) - font->height), width, font->height);
            draw_text(hdc, number.c_str(), marker.font, marker.color, at);
        }
        }
    }
    void load_image(const litehtml::tchar_t* src, const litehtml::tchar_t* baseurl, bool) override {
        FindImage(src, baseurl);
    }
    void get_image_size(const litehtml::tchar_t* src, const litehtml::tchar_t* baseurl, litehtml::size& sz) override {
        const Image* image = FindImage(src, baseurl);
        sz.width = image != nullptr ? image->width : 0;
        sz.height = image != nullptr ? image->height : 0;
    }
    void draw_background(litehtml::uint_ptr hdc, const litehtml::background_paint& bg) override {
        HDC dc = reinterpret_cast<HDC>(hdc);
        if (bg.color.alpha != 0) Fill(dc, ToRect(bg.clip_box), bg.color);
        if (bg.image.empty()) return;
        const Image* image = FindImage(bg.image.c_str(), bg.baseurl.c_str());
        if (image == nullptr || bg.image_size.width <= 0 || bg.image_size.height <= 0) return;
        int saved = SaveDC(dc);
        RECT clip = ToRect(bg.clip_box);
        IntersectClipRect(dc, clip.left, clip.top, clip.right, clip.bottom);
        DrawImage(dc, *image, ToRect(bg.position_x, bg.position_y, bg.image_size.width, bg.image_size.height));
        RestoreDC(dc, saved);
    }
    void draw_borders(litehtml::uint_ptr hdc, const litehtml::borders& borders, const litehtml::position& pos,
                      bool) override {
        HDC dc = reinterpret_cast<HDC>(hdc);
        RECT box = ToRect(pos);
        auto side = [&](const litehtml::border& border, const RECT& strip) {
            if (border.width <= 0 || border.style == litehtml::border_style_none ||
                border.style == litehtml::border_style_hidden)
                return;
            Fill(dc, strip, border.color);
        };
        side(borders.top, RECT{box.left, box.top, box.right, Near(static_cast<long long>(box.top) + borders.top.width)});
        side(borders.bottom,
             RECT{box.left, Near(static_cast<long long>(box.bottom) - borders.bottom.width), box.right, box.bottom});
        side(borders.left, RECT{box.left, box.top, Near(static_cast<long long>(box.left) + borders.left.width), box.bottom});
        side(borders.right,
             RECT{Near(static_cast<long long>(box.right) - borders.right.width), box.top, box.right, box.bottom});
    }

    void set_caption(const litehtml::tchar_t*) override {}
    void set_base_url(const litehtml::tchar_t*) override {}  // base elements are dropped before layout
    void link(const std::shared_ptr<litehtml::document>&, const litehtml::element::ptr&) override {}
    void on_anchor_click(const litehtml::tchar_t*, const litehtml::element::ptr&) override {}  // links are not followed
    void set_cursor(const litehtml::tchar_t*) override {}
    void transform_text(litehtml::tstring& text, litehtml::text_transform tt) override {
        if (tt == litehtml::text_transform_uppercase)
            for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        else if (tt == litehtml::text_transform_lowercase)
            for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        else if (tt == litehtml::text_transform_capitalize && !text.empty())
            text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    }
    void import_css(litehtml::tstring& text, const litehtml::tstring& url, litehtml::tstring& baseurl) override {
        std::string resolved = ResolveUrl(baseurl.empty() ? m_baseUrl : baseurl, url);
        auto found = m_resources.find(resolved);
        text = found != m_resources.end() ? found->second : std::string();
        baseurl = resolved;
    }
    void set_clip(const litehtml::position& pos, const litehtml::border_radiuses&, bool, bool) override {
        if (m_hdc == nullptr) return;
        SaveDC(m_hdc);
        RECT clip = ToRect(pos);
        IntersectClipRect(m_hdc, clip.left, clip.top, clip.right, clip.bottom);
        ++m_clips;
    }
    void del_clip() override {
        if (m_hdc == nullptr || m_clips == 0) return;
        RestoreDC(m_hdc, -1);
        --m_clips;
    }
    void get_client_rect(litehtml::position& client) const override { client = litehtml::position(0, 0, m_width, m_height); }
    std::shared_ptr<litehtml::element> create_element(const litehtml::tchar_t*, const litehtml::string_map&,
                                                      const std::shared_ptr<litehtml::document>&) override {
        return nullptr;
    }
    void get_media_features(litehtml::media_features& media) const override {
        media.type = litehtml::media_type_screen;
        media.width = m_width;
        media.height = m_height;
        media.device_width = 1024;
        media.device_height = 768;
        media.color = 8;
        media.color_index = 0;
        media.monochrome = 0;
        media.resolution = 96;
    }
    void get_language(litehtml::tstring& language, litehtml::tstring& culture) const override {
        language = "en";
        culture.clear();
    }

private:
    void Fill(HDC dc, const RECT& rect, const litehtml::web_color& colour) {
        if (rect.right <= rect.left || rect.bottom <= rect.top) return;
        HBRUSH brush = CreateSolidBrush(ToColor(colour));
        FillRect(dc, &rect, brush);
        DeleteObject(brush);
    }

    void DrawImage(HDC dc, const Image& image, const RECT& at) {
        int x = at.left, y = at.top, width = at.right - at.left, height = at.bottom - at.top;
        if (width <= 0 || height <= 0) return;
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = image.width;
        info.bmiHeader.biHeight = -image.height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        StretchDIBits(dc, x, y, width, height, 0, 0, image.width, image.height, image.pixels.data(), &info,
                      DIB_RGB_COLORS, SRCCOPY);
    }

    // The decoded image of a fetched resource; null when it was not fetched
    // or is no picture.
    const Image* FindImage(const char* src, const char* baseurl) {
        std::string resolved = ResolveUrl(baseurl != nullptr && *baseurl != '\0' ? baseurl : m_baseUrl, src);
        auto cached = m_images.find(resolved);
        if (cached != m_images.end()) return cached->second.width > 0 ? &cached->second : nullptr;
        Image& image = m_images[resolved];
        auto found = m_resources.find(resolved);
        if (found != m_resources.end() && !DecodePng(found->second, image) && !DecodePicture(found->second, image))
            image = Image();
        return image.width > 0 ? &image : nullptr;
    }

    std::map<std::string, std::string> m_resources;
    std::map<std::string, Image> m_images;
    std::string m_baseUrl;
    HDC m_measure;
    HDC m_hdc = nullptr;
    int m_clips = 0;
    int m_width = 0;
    int m_height = 0;
};

bool IsTable(const litehtml::element::ptr& element) {
    litehtml::style_display display = element->get_display();
    return display == litehtml::display_table || display == litehtml::display_inline_table;
}

// Removes every table nested deeper than kMaxTableNesting, with its content.
void DropDeepTables(const litehtml::element::ptr& root) {
    std::vector<std::pair<litehtml::element::ptr, int>> pending{{root, 0}};
    std::vector<std::pair<litehtml::element::ptr, litehtml::element::ptr>> dropped;
    while (!pending.empty()) {
        auto [element, tables] = pending.back();
        pending.pop_back();
        for (size_t i = 0; i < element->get_children_count(); ++i) {
            litehtml::element::ptr child = element->get_child(static_cast<int>(i));
            int depth = tables + (IsTable(child) ? 1 : 0);
            if (depth > kMaxTableNesting) dropped.emplace_back(element, child);
            else pending.emplace_back(child, depth);
        }
    }
    for (auto& [parent, child] : dropped) parent->removeChild(child);
}

}  // namespace

struct WebPageView::Impl {
    litehtml::context context;
    Container container;
    litehtml::document::ptr document;
    Impl(std::map<std::string, std::string> resources, const std::string& baseUrl)
        : container(std::move(resources), baseUrl) {}
};

WebPageView::WebPageView(const SanitizedPage& page, std::map<std::string, std::string> resources,
                         const std::string& baseUrl)
    : m_impl(std::make_unique<Impl>(std::move(resources), baseUrl)) {
    m_impl->context.load_master_stylesheet(DefaultStyleSheet());
    m_impl->document = litehtml::document::createFromUTF8(page.html.c_str(), &m_impl->container, &m_impl->context);
    if (m_impl->document) DropDeepTables(m_impl->document->root());
}

WebPageView::~WebPageView() {
    // The document's fonts go back through the container: the document first.
    m_impl->document.reset();
}

void WebPageView::Layout(int width, int height) {
    m_impl->container.SetClient(std::max(width, 1), std::max(height, 1));
    if (m_impl->document) m_impl->document->render(std::max(width, 1));
}

void WebPageView::Paint(HDC hdc, const RECT& clip) {
    if (!m_impl->document) return;
    litehtml::position area(clip.left, clip.top, clip.right - clip.left, clip.bottom - clip.top);
    m_impl->container.BeginPaint(hdc);
    m_impl->document->draw(reinterpret_cast<litehtml::uint_ptr>(hdc), 0, 0, &area);
    m_impl->container.EndPaint();
}

int WebPageView::Height() const { return m_impl->document ? m_impl->document->height() : 0; }

}  // namespace kqplatform::web
