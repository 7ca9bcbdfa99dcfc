#pragma once
// The PostScript block of a text watermark: the outlines of the letters,
// read back from the path the layout made on the context, painted in the
// colour or through a pattern. The block assumes the driver's prolog for
// N-up (nupv and the *_nup names) and booklet printing (Z3DBMd) and one
// operand the driver leaves on the stack.
#include <string>
#include "utilities/ground/CZString.h"
#include "utilities/ground/KqUtilApi.h"
#include "platform/gdi/WinGdi.h"
#include "platform/system/WinTypes.h"

struct PSTextBlock {
    CZString text;            // the text the path was made from
    COLORREF colour = 0;
    int devmodeColour = 1;    // 2 = colour
    int dpi = 600;
    int style = 0;            // style code of the pass
    int halfWidth = 0;        // HW, HH in pixels
    int halfHeight = 0;
    int dx = 0;               // added to every path point
    int dy = 0;
    DWORD flags = 0;
    int ieMajor = 0;          // major version of the installed browser, for the N-up branch
};

// The block for the path closed on dc; the text is made again letter by
// letter at `at` to learn how many points each letter has. Without a
// readable path only the opening fragments are produced.
std::string PSTextWatermark(HDC dc, const PSTextBlock& block, POINT at);
// The same, written to a file (errors are not reported).
void PSWriteTextWatermark(HANDLE file, HDC dc, const PSTextBlock& block, POINT at);
