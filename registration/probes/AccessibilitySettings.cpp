#include "registration/probes/AccessibilitySettings.h"

#include "platform/gdi/WinGdi.h"
#include "platform/gdi/WinUserDraw.h"

AccessibilitySettings& AccessibilitySettings::Get() {
    static AccessibilitySettings* settings = [] {
        auto* made = new AccessibilitySettings;
        made->Refresh();
        return made;
    }();
    return *settings;
}

void AccessibilitySettings::Refresh() {
    if (HDC screen = GetDC(nullptr)) {
        m_horizontal = GetDeviceCaps(screen, LOGPIXELSX);
        m_vertical = GetDeviceCaps(screen, LOGPIXELSY);
        ReleaseDC(nullptr, screen);
    }
    HIGHCONTRASTW contrast{};
    contrast.cbSize = sizeof(contrast);
    m_highContrast = SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof(contrast), &contrast, 0) &&
                     (contrast.dwFlags & HCF_HIGHCONTRASTON) != 0;
}
