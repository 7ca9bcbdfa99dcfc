#pragma once
// UIConstants: the constant strings and small tables of the user interface,
// built when the library loads and released in reverse order when it
// unloads. The word tables and the special-feature table are generated from
// uicomponent/rows/ (UIWordTableRows.cpp, UISpecialFeatureRows.cpp).
#include <cstddef>
#include "uicomponent/ground/KqGuiApi.h"
#include "utilities/ground/CZString.h"

namespace UIConstants {

// The window property that carries the message manager on a subclassed
// property-sheet frame.
extern const CZString kOffTab;
extern const CZString kSpacedSlash;         // " / "
extern const CZString kAmpersand;           // "&", shown doubled in control texts
extern const CZString kDoubleAmpersand;     // "&&"
extern const CZString kMimicIndex;          // "MimicIndex"
extern const CZString kAppNameToken;        // "%APPNAME%"
extern const CZString kQueueExtension;      // ".que"
extern const CZString kModelExtension;      // ".mdl"
extern const CZString kConfigExtension;     // ".cfg"
extern const CZString kDigits;              // "0123456789"
extern const CZString kBaseMimic;           // "[BASE_MIMIC]"
extern const CZString kTrayOverlay;         // "[TRAY_OVERLAY]"
extern const CZString kOutputOverlay;       // "[OUTPUT_OVERLAY]"
extern const CZString kSummarySeparator;    // 42 hyphens, then "\r\n"
extern const CZString kMru;                 // "MRU"

// The colour-adjustment image molecule's record: 6019 and six zeros.
extern const int kColorAdjustmentImageRecord[7];

// The used background-form settings.
struct BackgroundFormSettingRow {
    const char16_t* formFeature;
    const char16_t* uiFeature;
    int third;
    int fourth;
    const char16_t* key;
    int last;
};
extern const BackgroundFormSettingRow kBackgroundFormSettings[2];

// The special-feature handler's device features.
struct SpecialFeatureRow {
    const char16_t* feature;
    const char16_t* key;
    int text;    // the feature's text number
    int second;  // 0: none
};
extern const SpecialFeatureRow kSpecialFeatures[];
extern const std::size_t kSpecialFeatureCount;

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
extern const WordTable kLightnessWords;   // 5 words
extern const WordTable kColorRangeWords;  // 17
extern const WordTable kAmountWords;      // 7
extern const WordTable kAdjectiveWords;   // 26

// The value of the first row whose word equals word exactly (case counts);
// "unspecified" (5001) for an empty or unknown word.
int FindValueOfWord(const WordTable& table, const CZString& word);
// The word, or the display text, of the first row with that value; empty
// for an unknown value.
CZString FindWordOfValue(const WordTable& table, int value);
CZString FindTextOfValue(const WordTable& table, int value);

}  // namespace UIConstants
