#pragma once
// The numbers of the UI-private features (2001 to 2330) that the frame
// classes read and write; the UI data source registers them.
namespace UIPrivateFeatureIds {
constexpr int kOkToClose = 2049;         // "zdrv-priv-ui-ok-to-close", boolean
constexpr int kDoNotShowAgain = 2070;    // "zdrv-priv-ui-do-not-show-again", boolean
constexpr int kSavedSettingString = 2106;  // "zdrv-priv-ui-saved-setting-string", string
constexpr int kPrintWithPasscode = 2156;   // "zdrv-priv-print-with-passcode", bytes
constexpr int kTabMargin = 2184;           // "zdrv-priv-ui-tab-margin", option
// The special pages: the page texts of the exceptions and inserts windows,
// and the state the special-pages summary keeps for the page's buttons.
constexpr int kExceptionsRangeString = 2015;        // "zdrv-priv-ui-exceptions-range-string", string
constexpr int kInsertsRangeString = 2167;           // "zdrv-priv-ui-inserts-range-string", string
constexpr int kSpecialPagesItemCount = 2017;        // "zdrv-priv-ui-special-pages-item-count", integer
constexpr int kSpecialPagesInsertItemCount = 2018;  // "-insert-item-count", integer
constexpr int kSpecialPagesExceptionItemCount = 2019;  // "-exception-item-count", integer
constexpr int kSpecialPagesSelectionCount = 2020;   // "-selection-count", integer
constexpr int kSpecialPagesEditEnabled = 2021;      // "-edit-enabled", boolean
constexpr int kSpecialPagesUndoEnabled = 2022;      // "-undo-enabled", boolean
constexpr int kSpecialPagesMoveUpEnabled = 2023;    // "-move-up-enabled", boolean
constexpr int kSpecialPagesMoveDownEnabled = 2024;  // "-move-down-enabled", boolean
constexpr int kSpecialPagesIsMultiEdit = 2025;      // "-is-multi-edit", boolean
constexpr int kSpecialPagesInsertsSameType = 2026;  // "-are-inserts-same-type", boolean
constexpr int kSpecialPagesInsertOptions = 2036;    // "-insert-options", option (keywords: texts 10076, 10077)
constexpr int kSpecialPagesState = 2038;            // "zdrv-priv-ui-special-pages-state", list
}  // namespace UIPrivateFeatureIds
