#include "registration/elements/BitmapButtonLine.h"

#include "platform/windows/WinUser.h"
#include "registration/elements/ElementRect.h"
#include "registration/script/PmStrStream.h"
#include "registration/script/PmStringTable.h"
#include "registration/script/ScriptReader.h"

namespace {

// Blanks and tabs only: the line end stays.
PmString RestOfButtonLine(PmStrStream& stream, int maxKept) {
    if (stream.Previous() == u'\n') return PmString();
    while (stream.Peek() == u' ' || stream.Peek() == u'\t') stream.Get();
    return ReadTrimmedLine(stream, maxKept);
}

int ReadInt(PmStrStream& stream, bool hexadecimal = false) {
    long value = 0;
    ReadNumber(stream, value, hexadecimal);
    return static_cast<int>(value);
}

}  // namespace

BitmapButtonLine ReadBitmapButtonLine(PmStrStream& stream, BitmapButtonLine::Kind kind) {
    BitmapButtonLine line;
    SkipBlanks(stream);
    line.tag = ReadTag(stream);
    if (kind == BitmapButtonLine::kToggle) {
        const int x = ReadInt(stream), y = ReadInt(stream), width = ReadInt(stream), height = ReadInt(stream);
        line.rect = RECT{x, y, x + width, y + height};
        ScaleToScreen(line.rect);
    } else {
        line.rect = ReadElementRect(stream, 1);
        if (kind == BitmapButtonLine::kHover) ScaleToScreen(line.rect);
    }
    line.controlId = ReadInt(stream);
    line.command = ReadInt(stream);
    if (kind != BitmapButtonLine::kHover) {
        line.style = static_cast<unsigned>(ReadInt(stream, true));
        line.bitmap = ReadWord(stream);
    }
    line.caption = RestOfButtonLine(stream, kind == BitmapButtonLine::kToggle ? 99 : kTextArgumentLimit);
    if (kind != BitmapButtonLine::kToggle) line.caption = ResolvedText(UnescapeText(line.caption));
    return line;
}

bool MouseInClient(HWND window, LPARAM lParam) {
    RECT client{};
    ::GetClientRect(window, &client);
    const LONG x = static_cast<SHORT>(LOWORD(lParam)), y = static_cast<SHORT>(HIWORD(lParam));
    return x >= client.left && x < client.right && y >= client.top && y < client.bottom;
}
