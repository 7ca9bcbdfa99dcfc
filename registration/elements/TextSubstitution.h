#pragma once
// The substitution of an element's texts (their field and value names) by
// the root of its element tree: the wizard implements it, so that elements
// reach it without knowing the wizard.
#include "registration/script/PmString.h"

class TextSubstitution {
public:
    virtual ~TextSubstitution() = default;
    virtual PmString SubstituteText(const PmString& text, bool urlEncode) = 0;
};
