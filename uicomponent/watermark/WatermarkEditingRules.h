#pragma once
// WatermarkEditingRules: the computations of the watermark editor's rules
// that need no feature: snapping and bounding offsets, reading typed
// decimals, the time-stamp texts, the name a picture file gives and the
// bounded font size.
#include "uicomponent/ground/KqGuiApi.h"
#include "utilities/ground/CZString.h"
#include "platform/system/WinTime.h"

class WatermarkEditingRules {
public:
    // 0.05 <= x < 0.1 gives 0.1, -0.1 < x <= -0.05 gives -0.1, |x| < 0.05
    // gives 0; anything else is unchanged.
    static double snapTenth(double x);
    // Bounds offset (inches) to half the page (hundredths of an inch),
    // rounded down to a tenth; true when it was inside already.
    static bool clampOffset(float& offset, int page100);
    // A typed decimal with at most maxFraction fraction digits; false (0)
    // for an empty text. Anything after the digits is ignored.
    static double parseDecimal(const CZString& text, int maxFraction, bool& ok);
    // The text of a time-stamp layout (0 to 7; any other as 0) at the given
    // UTC time in the process's time zone, from the user's default date and
    // time formats; an empty part is left out with its blank.
    static CZString formatTimeStamp(int layout, const SYSTEMTIME& universalTime);
    // The layout index of a time-stamp option value ("...-type-timestamp"
    // counts as 0); -1 for another value.
    static int timeStampLayoutOf(const CZString& value);
    // The text after the last '\' and before the last '.'.
    static CZString fileTitle(const CZString& path);
    // The font dialog's size in tenths of a point as whole points, bounded
    // to 0 to 300 points.
    static int boundedPointSize(int tenths);
};
