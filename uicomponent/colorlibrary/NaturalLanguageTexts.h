#pragma once
// The texts of the natural-language colour phrases, from the language text
// table, over the word tables of UIConstants (kLightnessWords: the modifier,
// kColorRangeWords: the colours, kAmountWords: the magnitude,
// kAdjectiveWords: the adjustment). A value's phrase word, a word's value and
// a value's menu text are UIConstants::FindWordOfValue, FindValueOfWord and
// FindTextOfValue.
#include <vector>
#include "uicomponent/ground/KqGuiApi.h"
#include "uicomponent/ground/UIConstants.h"
#include "utilities/ground/CZString.h"

// The colour part of a phrase: text 11318 for no colour (5001); otherwise
// the menu text of the colour (20244 onwards, six texts each from 11364)
// with the modifier (5001 none, 20228 to 20232 the five modifiers).
CZString LoadColorPhraseText(int colour, int modifier);

class ListOfValuesRef;

// The colour part of a list row: row texts from 11560, six a colour, by
// modifier as above; no special case for no colour.
CZString LoadColorRowText(int colour, int modifier);
// The menu text of a magnitude (text 11328 for none) or an adjustment (text
// 11337 for none); empty for a value outside the word tables.
CZString LoadMagnitudeMenuText(int magnitude);
CZString LoadAdjustmentMenuText(int adjustment);
// The row text (the text a list sentence uses, the table's second text) of
// a value, or of the row whose word is word exactly; empty for 5001, an
// empty word or none.
CZString LoadPhraseRowText(const UIConstants::WordTable& table, int value);
CZString LoadPhraseRowTextOfWord(const UIConstants::WordTable& table, const CZString& word);
// The four words of a stored phrase, "modifier:colour:magnitude:adjustment";
// a phrase of fewer parts gives empty words for the missing ones, parts past
// the fourth are ignored.
std::vector<CZString> SplitAdjustmentPhrase(const CZString& phrase);
// The sentence of stored phrase index of the "natural-language-adjustment-
// string" list ("modifier:colour:magnitude:adjustment" words; missing parts
// are empty words), in the last-item pattern when last is true.
CZString BuildAdjustmentRowText(const ListOfValuesRef& phrases, unsigned index, bool last);
