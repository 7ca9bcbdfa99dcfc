/*
 * Builds the visible texts of colour phrases by turning feature values or stored words into text
 * numbers and loading those. Colour texts are computed from colour and modifier through
 * PhraseOffset, while magnitude and adjustment texts are looked up in the word tables.
 * BuildAdjustmentRowText joins both ways: it splits a stored phrase, maps its words and fills a
 * sentence pattern. No state is kept between calls.
 */
#include "uicomponent/colorlibrary/NaturalLanguageTexts.h"

#include <vector>
#include "datamodel/datamodeldll/featureservices/ListOfValuesRef.h"
#include "datamodel/datamodeldll/featureservices/ScalarFeatureRefs.h"
#include "utilities/utilitiesdll/texts/TextResourceLoader.h"

namespace {
constexpr int kPhraseNoValue = 5001;
constexpr int kPhraseFirstColour = 20244;
constexpr int kPhraseFirstModifier = 20227;  // one before "zdrv-all-colors-except"
constexpr int kPhraseFirstColourText = 11364;
constexpr int kPhraseNoColourText = 11318;
constexpr int kPhraseFirstColourRowText = 11560;
constexpr int kPhraseNoMagnitudeText = 11328, kPhraseNoAdjustmentText = 11337;
constexpr int kPhraseLastPattern = 11351, kPhrasePattern = 11352;

// Six consecutive texts belong to a colour, the first without modifier: colour 20245 with modifier
// 20229 gives 6 + 2 = 8, so menu text 11372 and row text 11568.
int PhraseOffset(int colour, int modifier) {
    return 6 * (colour - kPhraseFirstColour) + (modifier == kPhraseNoValue ? 0 : modifier - kPhraseFirstModifier);
}

// Numbers of 0 or less give an empty text. LoadColorRowText relies on this for colour 5001, whose
// offset lies far below zero.
CZString PhraseText(int number) {
    return number > 0 ? TextResourceLoader::LoadStringW(static_cast<UINT>(number)) : CZString();
}

}  // namespace

CZString LoadPhraseRowText(const UIConstants::WordTable& table, int value) {
    if (value == kPhraseNoValue) return CZString();
    for (std::size_t i = 0; i < table.count; ++i) {
        if (table.rows[i].value == value) return PhraseText(table.rows[i].second);
    }
    return CZString();
}

CZString LoadPhraseRowTextOfWord(const UIConstants::WordTable& table, const CZString& word) {
    if (word.IsEmpty()) return CZString();
    for (std::size_t i = 0; i < table.count; ++i) {
        if (word == table.rows[i].word) return PhraseText(table.rows[i].second);
    }
    return CZString();
}

std::vector<CZString> SplitAdjustmentPhrase(const CZString& phrase) {
    // Four entries exist whatever the input, so callers may index 0 to 3 unchecked; "a:b" gives
    // "a", "b" and two empty words.
    std::vector<CZString> words(4);
    const WCHAR* text = phrase.c_str();
    std::size_t part = 0;
    const WCHAR* start = text;
    for (const WCHAR* at = text;; ++at) {
        // The terminator closes a part just as a colon does, so the last word is stored before the
        // loop ends.
        if (*at == u':' || *at == 0) {
            if (part < words.size()) words[part] = CZString(start, static_cast<int>(at - start));
            ++part;
            if (*at == 0) break;
            start = at + 1;
        }
    }
    return words;
}

CZString LoadColorPhraseText(int colour, int modifier) {
    if (colour == kPhraseNoValue) return TextResourceLoader::LoadStringW(kPhraseNoColourText);
    return PhraseText(kPhraseFirstColourText + PhraseOffset(colour, modifier));
}

CZString LoadColorRowText(int colour, int modifier) {
    return PhraseText(kPhraseFirstColourRowText + PhraseOffset(colour, modifier));
}

CZString LoadMagnitudeMenuText(int magnitude) {
    if (magnitude == kPhraseNoValue) return TextResourceLoader::LoadStringW(kPhraseNoMagnitudeText);
    return UIConstants::FindTextOfValue(UIConstants::kAmountWords, magnitude);
}

CZString LoadAdjustmentMenuText(int adjustment) {
    if (adjustment == kPhraseNoValue) return TextResourceLoader::LoadStringW(kPhraseNoAdjustmentText);
    return UIConstants::FindTextOfValue(UIConstants::kAdjectiveWords, adjustment);
}

CZString BuildAdjustmentRowText(const ListOfValuesRef& phrases, unsigned index, bool last) {
    CZString phrase;
    phrases.GetStringFeature(index).GetValue(phrase, FeatureRef::UFAE_NO_ASSERT);
    const std::vector<CZString> words = SplitAdjustmentPhrase(phrase);
    const int modifier = UIConstants::FindValueOfWord(UIConstants::kLightnessWords, words[0]);
    const int colour = UIConstants::FindValueOfWord(UIConstants::kColorRangeWords, words[1]);
    CZString sentence;
    // Modifier and colour share one text, so four words fill three places in the pattern. The
    // temporary strings live until Format returns, which keeps their c_str pointers valid.
    sentence.Format(TextResourceLoader::LoadStringW(last ? kPhraseLastPattern : kPhrasePattern).c_str(),
                    LoadColorRowText(colour, modifier).c_str(),
                    LoadPhraseRowTextOfWord(UIConstants::kAmountWords, words[2]).c_str(),
                    LoadPhraseRowTextOfWord(UIConstants::kAdjectiveWords, words[3]).c_str());
    return sentence;
}
