#pragma once
// UIFeatureValueHelper: the character limits of the two passcode fields (the
// job passcode and the saved-job passcode), from the string capability of
// the stored password feature when the data model supports it, else fixed
// fallbacks, and the check of an entered passcode against the limits the
// data model states. Made on the stack for one question; UI thread only.
#include "uicomponent/ground/KqGuiApi.h"
#include "utilities/ground/CZString.h"

class FeatureServices;

class UIFeatureValueHelper {
public:
    explicit UIFeatureValueHelper(FeatureServices& features) : m_features(&features) {}

    // The field is named by 638 or 2055 (job passcode) or 640 or 2318
    // (saved-job passcode). applies tells whether the data model states the
    // limit; another number answers 0, 12 or "" and leaves it untouched.
    int getMinCharacters(int field, bool& applies) const;
    int getMaxCharacters(int field, bool& applies) const;
    CZString getSupportedCharacters(int field, bool& applies) const;
    CZString getSupportedCharacters(int field) const;
    // The allowed characters (stated or the fallback) are digits only.
    bool isNumericOnly(int field) const;
    // The text keeps every limit that applies; a limit that does not apply
    // (a fallback) is not enforced, and an empty text passes the character
    // check.
    bool isValid(int field, const CZString& text) const;

private:
    // All three limits of a field, read once.
    struct Limits {
        bool passcodeField;  // one of the four numbers
        bool stated;         // the data model states them (else the fallbacks)
        int minimum;
        int maximum;
        CZString characters;
    };
    Limits limits(int field) const;

    FeatureServices* m_features;
};
