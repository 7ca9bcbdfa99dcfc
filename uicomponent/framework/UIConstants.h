#pragma once
// UIConstants: the constant strings and small tables of the user interface,
// built when the library loads and released in reverse order when it
// unloads. The word tables and the special-feature table are generated from
// uicomponent/rows/ (UIWordTableRows.cpp, UISpecialFeatureRows.cpp).
#include <cstddef>
#include "uicomponent/framework/KqGuiApi.h"
#include "utilities/utilitiesdll/strings/CZString.h"

namespace UIConstants {

// The window property that carries the message manager on a subclassed
// property-sheet frame.
KQGUI_API extern const CZString kOffTab;
KQGUI_API extern const CZString kSpacedSlash;         // " / "
KQGUI_API extern const CZString kAmpersand;           // "&", shown doubled in control texts
KQGUI_API extern const CZString kDoubleAmpersand;     // "&&"
KQGUI_API extern const CZString kMimicIndex;          // "MimicIndex"
KQGUI_API extern const CZString kAppNameToken;        // "%APPNAME%"
KQGUI_API extern const CZString kQueueExtension;      // ".que"
KQGUI_API extern const CZString kModelExtension;      // ".mdl"
KQGUI_API extern const CZString kConfigExtension;     // ".cfg"
KQGUI_API extern const CZString kDigits;              // "0123456789"
KQGUI_API extern const CZString kBaseMimic;           // "[BASE_MIMIC]"
KQGUI_API extern const CZString kTrayOverlay;         // "[TRAY_OVERLAY]"
KQGUI_API extern const CZString kOutputOverlay;       // "[OUTPUT_OVERLAY]"
KQGUI_API extern const CZString kSummarySeparator;    // 42 hyphens, then "\r\n"
KQGUI_API extern const CZString kMru;                 // "MRU"

// The colour-adjustment image molecule's record: 6019 and six zeros.
KQGUI_API extern const int kColorAdjustmentImageRecord[7];

// The used background-form settings.
struct BackgroundFormSettingRow {
    const char16_t* formFeature;
    const char16_t* uiFeature;
    int third;
    int fourth;
    const char16_t* key;
    int last;
};
KQGUI_API extern const BackgroundFormSettingRow kBackgroundFormSettings[2];

// The special-feature handler's device features.
struct SpecialFeatureRow {
    const char16_t* feature;
    const char16_t* key;
    int text;    // the feature's text number
    int second;  // 0: none
};
KQGUI_API extern const SpecialFeatureRow kSpecialFeatures[];
KQGUI_API extern const std::size_t kSpecialFeatureCount;

// A word of the natural-language colour adjustment: the UI-private value it
// stands for, the number of its display text, a second text number the
// colour molecules read, and the English word as typed and matched.
struct WordRow {
    int value;
    int text;
    int second;
    const char16_t* word;
};
struct WordTable {
    const WordRow* rows;
    std::size_t count;
};
KQGUI_API extern const WordTable kLightnessWords;   // 5 words
KQGUI_API extern const WordTable kColorRangeWords;  // 17
KQGUI_API extern const WordTable kAmountWords;      // 7
KQGUI_API extern const WordTable kAdjectiveWords;   // 26

// The value of the first row whose word equals word exactly (case counts);
// "unspecified" (5001) for an empty or unknown word.
KQGUI_API int FindValueOfWord(const WordTable& table, const CZString& word);
// The word, or the display text, of the first row with that value; empty
// for an unknown value.
KQGUI_API CZString FindWordOfValue(const WordTable& table, int value);
KQGUI_API CZString FindTextOfValue(const WordTable& table, int value);

}  // namespace UIConstants
