#pragma once
// Page scripts registered as the program carries them, and the entries of a
// parsed script's list, for the registration tests.
#include <deque>
#include <string>

#include "platform/windows/WinResource.h"
#include "registration/wizard/RegScript.h"

namespace kqtest {

// Registers text as the TEXT resource name, in UTF-16LE with a byte-order
// mark as the program carries its scripts.
inline void RegisterScript(const char16_t* name, const std::u16string& text) {
    static std::deque<std::string> kept;
    std::string bytes = "\xff\xfe";
    for (char16_t c : text) {
        bytes += static_cast<char>(c & 0xFF);
        bytes += static_cast<char>(c >> 8);
    }
    kept.push_back(bytes);
    PlatformRegisterResource(nullptr, name, u"TEXT", kept.back().data(), static_cast<DWORD>(kept.back().size()));
}

// The list's entries joined by '|', "<none>" without the list.
inline std::u16string Entries(const RegScript& script, const char16_t* name) {
    PmStringList* list = script.FindList(PmString(name));
    if (!list) return u"<none>";
    std::u16string entries;
    for (int i = 0; i < list->GetCount(); ++i) entries += (i ? u"|" : u"") + list->GetAt(i)->str();
    return entries;
}

}  // namespace kqtest
