#pragma once
// UIFeatureValueHelper: the character limits of the two passcode fields (the
// job passcode and the saved-job passcode), from the string capability of
// the stored password feature when the data model supports it, else fixed
// fallbacks. Made on the stack for one question; UI thread only.
#include "uicomponent/KqGuiApi.h"
#include "utilities/utilitiesdll/CZString.h"

class FeatureServices;

class KQGUI_API UIFeatureValueHelper {
public:
    explicit UIFeatureValueHelper(FeatureServices& features) : m_features(&features) {}

    // The field is named by 638 or 2055 (job passcode) or 640 or 2318
    // (saved-job passcode). applies tells whether the data model states the
    // limit; another number answers 0, 12 or "" and leaves it untouched.
    int getMinCharacters(int field, bool& applies) const;
    int getMaxCharacters(int field, bool& applies) const;
    CZString getSupportedCharacters(int field, bool& applies) const;
    CZString getSupportedCharacters(int field) const;

private:
    enum class Limit { kMin, kMax, kCharacters };
    // One road serves all three limits.
    struct Answer {
        int number;
        CZString characters;
    };
    Answer limit(int field, Limit which, bool& applies) const;

    FeatureServices* m_features;
};
