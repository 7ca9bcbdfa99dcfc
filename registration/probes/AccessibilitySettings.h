#pragma once
// The screen's resolution and the high-contrast state, once per process
// (made on first use and refreshed at once), with the flags the ACCESSIBILITY
// directive sets.
#include <cstdint>

class AccessibilitySettings {
public:
    static constexpr uint8_t kScaleToScreen = 0x1;   // script coordinates scaled to the screen's resolution
    static constexpr uint8_t kFollowContrast = 0x2;  // high-contrast mode followed

    static AccessibilitySettings& Get();

    // Reads the screen context's logical pixels per inch along x and y and
    // the system's high-contrast-on bit (false when the query fails).
    void Refresh();

    uint8_t GetFlags() const { return m_flags; }
    void SetFlags(uint8_t flags) { m_flags |= flags; }
    void ClearFlags(uint8_t flags) { m_flags &= static_cast<uint8_t>(~flags); }
    int GetHorizontalResolution() const { return m_horizontal; }
    int GetVerticalResolution() const { return m_vertical; }
    bool IsHighContrastOn() const { return m_highContrast; }
    // The contrast flag is set and high contrast is on.
    bool InContrastMode() const { return (m_flags & kFollowContrast) && m_highContrast; }

private:
    AccessibilitySettings() = default;
    uint8_t m_flags = 0;
    int m_horizontal = 96;
    int m_vertical = 96;
    bool m_highContrast = false;
};
