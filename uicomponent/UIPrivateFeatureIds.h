#pragma once
// The numbers of the UI-private features (2001 to 2330) that the frame
// classes read and write; the UI data source registers them.
namespace UIPrivateFeatureIds {
constexpr int kOkToClose = 2049;         // "zdrv-priv-ui-ok-to-close", boolean
constexpr int kDoNotShowAgain = 2070;    // "zdrv-priv-ui-do-not-show-again", boolean
constexpr int kSavedSettingString = 2106;  // "zdrv-priv-ui-saved-setting-string", string
constexpr int kPrintWithPasscode = 2156;   // "zdrv-priv-print-with-passcode", bytes
constexpr int kTabMargin = 2184;           // "zdrv-priv-ui-tab-margin", option
}  // namespace UIPrivateFeatureIds
