#include "utilities/utilitiesdll/ui/DialogConversion.h"

#include "platform/windows/WinDialog.h"

namespace {
// Large enough that the factors keep the rounding of the font's units.
const LONG kProbeUnits = 100000;
}  // namespace

DialogConversion::DialogConversion() : m_window(nullptr), m_horizontalFactor(0), m_verticalFactor(0) {}

DialogConversion::~DialogConversion() = default;

void DialogConversion::initDialogConversions(HWND window) {
    if (m_window != nullptr && IsWindow(m_window)) return;
    m_window = window;
    RECT probe{0, 0, kProbeUnits, kProbeUnits};
    MapDialogRect(m_window, &probe);
    m_horizontalFactor = static_cast<double>(probe.right) / kProbeUnits;
    m_verticalFactor = static_cast<double>(probe.bottom) / kProbeUnits;
}

RECT DialogConversion::dialogUnitsToPixels(const RECT& units) const {
    RECT pixels = units;
    MapDialogRect(m_window, &pixels);
    return pixels;
}

SIZE DialogConversion::dialogUnitsToPixels(const SIZE& units) const {
    RECT pixels = dialogUnitsToPixels(RECT{0, 0, units.cx, units.cy});
    return SIZE{pixels.right, pixels.bottom};
}

LONG DialogConversion::ToUnits(LONG pixels, double factor) const {
    return factor == 0 ? 0 : static_cast<LONG>(pixels / factor);
}

RECT DialogConversion::pixelsToDialogUnits(const RECT& pixels) const {
    return RECT{ToUnits(pixels.left, m_horizontalFactor), ToUnits(pixels.top, m_verticalFactor),
                ToUnits(pixels.right, m_horizontalFactor), ToUnits(pixels.bottom, m_verticalFactor)};
}

SIZE DialogConversion::pixelsToDialogUnits(const SIZE& pixels) const {
    return SIZE{ToUnits(pixels.cx, m_horizontalFactor), ToUnits(pixels.cy, m_verticalFactor)};
}
