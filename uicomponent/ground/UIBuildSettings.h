#pragma once
// What the user interface reports of this build: its version and date, the
// years of its copyright notice. kqgui only (KQ_DRIVER_VERSION is its own
// compile definition).

namespace UIBuildSettings {
inline constexpr char16_t kVersionAndBuildDate[] = u"" KQ_DRIVER_VERSION;
// The notice's range of years, its first and its last.
inline constexpr int kCopyrightFirstYear = 2001;
inline constexpr int kCopyrightLastYear = 2026;
inline constexpr char16_t kCopyrightYear[] = u"2026";
}  // namespace UIBuildSettings
