#pragma once
// Dialog templates the platform's own dialogs build in memory.
#include <vector>
#include "platform/windows/WinDialog.h"

namespace kqplatform {

// A dialog template written as a resource compiler lays it out.
class TemplateBuilder {
public:
    TemplateBuilder(DWORD style, short cx, short cy, const char16_t* title) {
        Dword(style);
        Dword(0);
        Word(0);  // the item count, counted by Add
        Word(0);
        Word(0);
        Word(static_cast<WORD>(cx));
        Word(static_cast<WORD>(cy));
        Word(0);  // no menu
        Word(0);  // the dialog class
        Text(title);
        if (style & DS_SETFONT) {
            Word(8);
            Text(u"MS Shell Dlg");
        }
    }
    void Add(DWORD style, short x, short y, short cx, short cy, WORD id, WORD classAtom, const char16_t* text) {
        if (m_words.size() % 2) Word(0);
        Dword(style | WS_CHILD | WS_VISIBLE);
        Dword(0);
        for (short value : {x, y, cx, cy}) Word(static_cast<WORD>(value));
        Word(id);
        Word(0xFFFF);
        Word(classAtom);
        Text(text);
        Word(0);  // no creation data
        ++m_words[4];
    }
    // A control of a registered class named by text.
    void AddClass(DWORD style, short x, short y, short cx, short cy, WORD id, const char16_t* className,
                  const char16_t* text) {
        if (m_words.size() % 2) Word(0);
        Dword(style | WS_CHILD | WS_VISIBLE);
        Dword(0);
        for (short value : {x, y, cx, cy}) Word(static_cast<WORD>(value));
        Word(id);
        Text(className);
        Text(text);
        Word(0);
        ++m_words[4];
    }
    LPCDLGTEMPLATEW Get() const { return reinterpret_cast<LPCDLGTEMPLATEW>(m_words.data()); }

private:
    void Word(WORD value) { m_words.push_back(value); }
    void Dword(DWORD value) {
        Word(LOWORD(value));
        Word(HIWORD(value));
    }
    void Text(const char16_t* text) {
        for (const char16_t* p = text; *p; ++p) Word(*p);
        Word(0);
    }
    std::vector<WORD> m_words;
};

}  // namespace kqplatform
