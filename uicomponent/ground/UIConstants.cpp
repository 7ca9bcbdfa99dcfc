/*
 * Defines the shared strings and small tables, and translates between a word, its value and its
 * display text. Each lookup scans its table from the first row and stops at the first hit, so with
 * duplicates the row order decides. The lookups by value share one row finder and differ only in
 * which column of the row they turn into a string.
 */
#include "uicomponent/ground/UIConstants.h"

#include "datamodel/ground/DataModelIds.h"
#include "utilities/utilitiesdll/texts/TextResourceLoader.h"

namespace UIConstants {

const CZString kOffTab("Off Tab");
const CZString kSpacedSlash(" / ");
const CZString kAmpersand("&");
const CZString kDoubleAmpersand("&&");
const CZString kMimicIndex("MimicIndex");
const CZString kAppNameToken("%APPNAME%");
const CZString kQueueExtension(".que");
const CZString kModelExtension(".mdl");
const CZString kConfigExtension(".cfg");
const CZString kDigits("0123456789");
const CZString kBaseMimic("[BASE_MIMIC]");
const CZString kTrayOverlay("[TRAY_OVERLAY]");
const CZString kOutputOverlay("[OUTPUT_OVERLAY]");
const CZString kSummarySeparator(u"------------------------------------------\r\n");
const CZString kMru("MRU");

const int kColorAdjustmentImageRecord[7] = {6019, 0, 0, 0, 0, 0, 0};

const BackgroundFormSettingRow kBackgroundFormSettings[2] = {
    {u"form-name", u"zdrv-priv-mru-existing-bg-form", 206, 10, u"UseBackgroundForm", -1},
    {u"form-name", u"zdrv-priv-mru-use-bg-form", 206, 10, u"UseBackgroundForm", -1},
};

namespace {

// The result points into the table's own rows, so callers do not free it; null means that no row
// has the value.
const WordRow* FindRowOfValue(const WordTable& table, int value) {
    for (std::size_t i = 0; i < table.count; ++i) {
        if (table.rows[i].value == value) return &table.rows[i];
    }
    return nullptr;
}

}  // namespace

int FindValueOfWord(const WordTable& table, const CZString& word) {
    if (!word.IsEmpty()) {
        // An empty word skips the scan, so it could not match even a row whose word is empty.
        for (std::size_t i = 0; i < table.count; ++i) {
            if (word == table.rows[i].word) return table.rows[i].value;
        }
    }
    return DataModelIds::VALUE_ANY;
}

CZString FindWordOfValue(const WordTable& table, int value) {
    const WordRow* row = FindRowOfValue(table, value);
    return row != nullptr ? CZString(row->word) : CZString();
}

CZString FindTextOfValue(const WordTable& table, int value) {
    const WordRow* row = FindRowOfValue(table, value);
    // The row holds only a text number, so the string is loaded anew at each call.
    return row != nullptr ? TextResourceLoader::LoadStringW(static_cast<UINT>(row->text)) : CZString();
}

}  // namespace UIConstants
