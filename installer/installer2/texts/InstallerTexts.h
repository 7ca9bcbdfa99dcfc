#pragma once
// The installer's language texts used with a value: the text of the
// language table is no format, so only its first "%s" takes the value and
// everything else stays as written.
#include "platform/system/WinTypes.h"
#include "utilities/ground/CZString.h"

CZString LanguageText(UINT id);
CZString TextWithValue(UINT id, const CZString& value);
// The same for a text in hand.
CZString WithValue(const CZString& text, const CZString& value);
// A language text, or the English one when the table lacks it.
CZString LanguageTextOr(UINT id, const char16_t* english);
