#include "startup/UIRoutines.h"

namespace {

// Rule 0 switches an attribute on, 1 off, 2 keeps it.
BYTE Attribute(int rule, BYTE current) { return rule == 0 ? 1 : rule == 1 ? 0 : current; }

}  // namespace

_UIRoutines::_UIRoutines(HINSTANCE module) : m_module(module) {}

_UIRoutines::~_UIRoutines() = default;

HFONT _UIRoutines::SetControlFont(HWND control, int height, int weight, int underline, int italic, int strikeOut) {
    if (control == nullptr) return nullptr;
    LOGFONTW font = {};
    HFONT current = reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
    if (current == nullptr) current = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    GetObjectW(current, sizeof(font), &font);
    font.lfHeight = height;
    font.lfWeight = weight;
    font.lfUnderline = Attribute(underline, font.lfUnderline);
    font.lfItalic = Attribute(italic, font.lfItalic);
    font.lfStrikeOut = Attribute(strikeOut, font.lfStrikeOut);
    const HFONT made = CreateFontIndirectW(&font);
    if (made != nullptr) SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(made), FALSE);
    return made;
}
