#pragma once
// The language abbreviations (platform/src/rows/LocaleLanguages.tsv), written
// by scripts/gen_rows.py, sorted by language id.
#include "platform/system/WinTypes.h"

namespace kqplatform {

struct LocaleLanguageRow {
    WORD langid;
    const char16_t* abbreviation;
};
extern const LocaleLanguageRow kLocaleLanguageRows[];
extern const int kLocaleLanguageRowCount;

}  // namespace kqplatform
