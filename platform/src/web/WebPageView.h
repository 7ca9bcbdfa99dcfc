#pragma once
// A sanitized page laid out by litehtml and painted on a GDI context. Fonts
// come from the face mapping; images (PNG, BMP, JPEG, GIF) and style sheets
// only from the bytes the fetch brought, keyed by their resolved URLs.
#include <map>
#include <memory>
#include <string>
#include "platform/src/web/WebPageSanitizer.h"
#include "platform/gdi/WinGdi.h"

namespace kqplatform::web {

// The browser's default style sheet (platform/data/WebBrowserDefaults.css).
const char* DefaultStyleSheet();

class WebPageView {
public:
    WebPageView(const SanitizedPage& page, std::map<std::string, std::string> resources, const std::string& baseUrl);
    ~WebPageView();
    WebPageView(const WebPageView&) = delete;
    WebPageView& operator=(const WebPageView&) = delete;

    // Lays the page out for a client area of width x height pixels.
    void Layout(int width, int height);
    // Paints the page at the client's origin, clipped to clip.
    void Paint(HDC hdc, const RECT& clip);
    int Height() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace kqplatform::web
