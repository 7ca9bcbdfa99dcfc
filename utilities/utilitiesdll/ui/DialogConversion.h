#pragma once
// DialogConversion: dialog units of a window's dialog font to pixels and
// back, so that controls made in code line up with those of a dialog
// template.
#include "utilities/ground/KqUtilApi.h"
#include "platform/system/WinTypes.h"

class KQUTIL_API DialogConversion {
public:
    DialogConversion();
    virtual ~DialogConversion();

    // Takes window's units; keeps the first window while it exists.
    void initDialogConversions(HWND window);
    // As MapDialogRect of the window: unchanged while there is none.
    RECT dialogUnitsToPixels(const RECT& units) const;
    // The size mapped as the rectangle (0, 0, cx, cy).
    SIZE dialogUnitsToPixels(const SIZE& units) const;
    // Each coordinate divided by its factor, truncated toward zero; 0 while
    // no window has given the factors.
    RECT pixelsToDialogUnits(const RECT& pixels) const;
    SIZE pixelsToDialogUnits(const SIZE& pixels) const;

private:
    LONG ToUnits(LONG pixels, double factor) const;

    HWND m_window;
    double m_horizontalFactor;  // pixels per dialog unit
    double m_verticalFactor;
};
