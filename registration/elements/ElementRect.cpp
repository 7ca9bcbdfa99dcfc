#include "registration/elements/ElementRect.h"

#include "registration/probes/AccessibilitySettings.h"
#include "registration/script/PmStrStream.h"
#include "registration/script/ScriptReader.h"

namespace {

struct RectNumber {
    long value = 0;
    bool relative = false;
};

RectNumber ReadRectNumber(PmStrStream& stream) {
    RectNumber number;
    SkipBlanks(stream);
    number.relative = stream.Peek() == '+' || stream.Peek() == '-';
    ReadNumber(stream, number.value);
    return number;
}

}  // namespace

RECT& PreviousElementRect() {
    static RECT previous{0, 0, 0, 0};
    return previous;
}

RECT ReadElementRect(PmStrStream& stream, int mode) {
    RECT& previous = PreviousElementRect();
    const RectNumber a = ReadRectNumber(stream), b = ReadRectNumber(stream);
    const RectNumber c = ReadRectNumber(stream), d = ReadRectNumber(stream);
    // Wide arithmetic: the numbers come from the script and may be huge.
    const long long left = a.value + (a.relative ? previous.left : 0);
    const long long top = b.value + (b.relative ? previous.top : 0);
    long long right = c.value, bottom = d.value;
    if (mode == 1) {
        right = left + (c.relative ? static_cast<long long>(previous.right) - previous.left : c.value);
        bottom = top + (d.relative ? static_cast<long long>(previous.bottom) - previous.top : d.value);
    }
    RECT rect{static_cast<LONG>(left), static_cast<LONG>(top), static_cast<LONG>(right), static_cast<LONG>(bottom)};
    previous = rect;
    return rect;
}

void ScaleToScreen(RECT& rect) {
    const AccessibilitySettings& settings = AccessibilitySettings::Get();
    if (!(settings.GetFlags() & AccessibilitySettings::kScaleToScreen)) return;
    const long long h = settings.GetHorizontalResolution(), v = settings.GetVerticalResolution();
    const long long left = rect.left * h / 96, top = rect.top * v / 96;
    rect.right = static_cast<LONG>((static_cast<long long>(rect.right) - rect.left) * h / 96 + left);
    rect.bottom = static_cast<LONG>((static_cast<long long>(rect.bottom) - rect.top) * v / 96 + top);
    rect.left = static_cast<LONG>(left);
    rect.top = static_cast<LONG>(top);
}
