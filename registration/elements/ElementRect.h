#pragma once
// An element's rectangle read from its directive line, with coordinates
// relative to the previous element's, and scaled from script units (pixels
// at 96 dots per inch) to the screen.
#include "platform/system/WinTypes.h"

class PmStrStream;

// Four whole numbers a b c d; one starting with '+' or '-' is relative.
// left = a (+ previous left), top = b (+ previous top). Mode 1: c and d are
// width and height, a relative one taking the previous width or height (its
// number unused); mode 0: right = c, bottom = d. The result becomes the
// previous rectangle.
RECT ReadElementRect(PmStrStream& stream, int mode);
// Scales by the screen's resolution when the accessibility flags ask for it.
void ScaleToScreen(RECT& rect);
// The process-wide previous rectangle (0, 0, 0, 0 at first).
RECT& PreviousElementRect();
