#pragma once
// Language codes of up to three narrow characters, the process-wide alias
// table over them, and the lookup of a resource by language.
#include <cstdint>

#include "platform/windows/WinResource.h"
#include "platform/system/WinTypes.h"

class LangCode {
public:
    LangCode() : LangCode("???") {}
    // Up to the first NUL, at most three characters; the rest stay zero.
    LangCode(const char* text);
    void AssignWide(const WCHAR* text);
    bool operator==(const LangCode& other) const;
    bool operator!=(const LangCode& other) const { return !(*this == other); }
    // The characters up to the first zero, in one buffer shared by every
    // code: the next call overwrites it.
    const char* AsString() const;
    // h = h * 33 + character over the text, from 0.
    uint32_t Hash() const;

private:
    char m_code[3];
};

// Adds or replaces the alias of from.
void SetLanguageAlias(const LangCode& from, const LangCode& to);
// The alias of code, or code itself when it has none.
LangCode MapLanguage(const LangCode& code);
// Forgets every alias (tests).
void ClearLanguageAliases();

// After MapLanguage: name + code, then name + its first two characters, then
// name + "EN"; null when none of them is there.
HRSRC FindLanguageResource(const WCHAR* name, const WCHAR* type, const LangCode& code);
