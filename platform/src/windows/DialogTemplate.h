#pragma once
// Reading DLGTEMPLATE and DLGTEMPLATEEX from memory.
#include <string>
#include <vector>
#include "platform/windows/WinDialog.h"

namespace kqplatform::wm {

// A name field of a template: absent, an ordinal or a string.
struct TemplateName {
    bool present = false;
    WORD ordinal = 0;  // nonzero for an ordinal
    std::u16string text;
};

struct DialogItem {
    DWORD style = 0;
    DWORD exStyle = 0;
    short x = 0, y = 0, cx = 0, cy = 0;
    DWORD id = 0;
    TemplateName className;
    TemplateName title;
    const WORD* creationData = nullptr;  // the count word, when there is data
};

struct DialogTemplate {
    bool extended = false;
    DWORD style = 0;
    DWORD exStyle = 0;
    short x = 0, y = 0, cx = 0, cy = 0;
    TemplateName menu;
    TemplateName className;
    std::u16string title;
    WORD pointSize = 0;
    WORD weight = 0;     // extended templates only; 0 otherwise
    BYTE italic = 0;     // extended templates only
    BYTE charSet = 1;    // extended templates only; DEFAULT_CHARSET otherwise
    std::u16string typeface;
    std::vector<DialogItem> items;
    size_t size = 0;  // bytes from the start to the end of the last item
};

// False for a null pointer or an extended template of an unknown version.
bool ParseDialogTemplate(const void* data, DialogTemplate& out);

// A copy of the template hInstance registered under name (WinDialog.h);
// false with the last error set when there is none.
bool FindModuleDialogTemplate(HINSTANCE module, LPCWSTR name, std::vector<unsigned char>& out);

// The class name of a predefined control atom (0x0080 "Button" ...), else null.
LPCWSTR PredefinedControlClass(WORD atom);

}  // namespace kqplatform::wm
