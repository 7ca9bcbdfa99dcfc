#pragma once
// The texts of the natural-language colour phrases, from the language text
// table.
#include "uicomponent/KqGuiApi.h"
#include "utilities/utilitiesdll/CZString.h"

// The colour part of a phrase: text 11318 for no colour (5001); otherwise
// the menu text of the colour (20244 onwards, six texts each from 11364)
// with the modifier (5001 none, 20228 to 20232 the five modifiers).
KQGUI_API CZString LoadColorPhraseText(int colour, int modifier);
