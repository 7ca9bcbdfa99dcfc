#pragma once
// The directive lines of the bitmap buttons (HOVERBUTTON, GRAPHICBUTTON,
// TOGGLEBUTTON), read into one record.
#include "platform/system/WinTypes.h"
#include "registration/script/FieldTag.h"
#include "registration/script/PmString.h"

class PmStrStream;

struct BitmapButtonLine {
    enum Kind { kHover, kGraphic, kToggle };
    FieldTag tag;
    RECT rect{};
    int controlId = 0;
    int command = 0;
    unsigned style = 0;  // graphic and toggle buttons
    PmString bitmap;     // graphic and toggle buttons
    PmString caption;    // the rest of the line, trimmed
};

// Hover: tag, rectangle (scaled), control id, command, caption. Graphic:
// tag, rectangle (not scaled), control id, command, style (hexadecimal),
// bitmap word, caption. Toggle: tag, x, y, width and height (absolute,
// scaled), control id, command, style, bitmap word, caption (99 characters).
// A caption never comes from the next line.
BitmapButtonLine ReadBitmapButtonLine(PmStrStream& stream, BitmapButtonLine::Kind kind);

// The point of a mouse message's lParam lies in the window's client area.
bool MouseInClient(HWND window, LPARAM lParam);
