#include "uicomponent/colorlibrary/NaturalLanguageTexts.h"

#include "utilities/utilitiesdll/TextResourceLoader.h"

namespace {
constexpr int kPhraseNoValue = 5001;
constexpr int kPhraseFirstColour = 20244;
constexpr int kPhraseFirstModifier = 20227;  // one before "zdrv-all-colors-except"
constexpr int kPhraseFirstColourText = 11364;
constexpr int kPhraseNoColourText = 11318;
}  // namespace

CZString LoadColorPhraseText(int colour, int modifier) {
    if (colour == kPhraseNoValue) return TextResourceLoader::LoadStringW(kPhraseNoColourText);
    const int offset = modifier == kPhraseNoValue ? 0 : modifier - kPhraseFirstModifier;
    const int number = kPhraseFirstColourText + 6 * (colour - kPhraseFirstColour) + offset;
    return TextResourceLoader::LoadStringW(static_cast<UINT>(number));
}
