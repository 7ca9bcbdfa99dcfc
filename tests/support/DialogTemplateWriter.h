#pragma once
// Dialog templates written as a resource compiler lays them out, for tests
// that make dialogs.
#include <vector>
#include "platform/windows/WinDialog.h"

namespace kqtest {

struct Item {
    DWORD style;
    short x, y, cx, cy;
    WORD id;
    WORD classAtom;           // 0x0080 button, 0x0081 edit, 0x0082 static; 0: className
    const char* className;
    const char* text;
};

// Writes a template as a resource compiler lays it out.
class TemplateWriter {
public:
    std::vector<WORD> Build(bool extended, DWORD style, short cx, short cy, const char* title,
                            const std::vector<Item>& items, short x = 0, short y = 0, DWORD exStyle = 0) {
        m_words.clear();
        if (extended) {
            Word(1);
            Word(0xFFFF);
            Dword(0);  // help id
            Dword(exStyle);
            Dword(style | DS_SETFONT);
        } else {
            Dword(style | DS_SETFONT);
            Dword(exStyle);
        }
        Word(static_cast<WORD>(items.size()));
        Word(static_cast<WORD>(x));
        Word(static_cast<WORD>(y));
        Word(static_cast<WORD>(cx));
        Word(static_cast<WORD>(cy));
        Word(0);  // no menu
        Word(0);  // the dialog class
        String(title);
        Word(8);
        if (extended) {
            Word(400);
            Word(0);  // italic and character set bytes
        }
        String("MS Shell Dlg");
        for (const Item& item : items) {
            Align();
            if (extended) {
                Dword(0);
                Dword(0);
                Dword(item.style);
            } else {
                Dword(item.style);
                Dword(0);
            }
            Word(static_cast<WORD>(item.x));
            Word(static_cast<WORD>(item.y));
            Word(static_cast<WORD>(item.cx));
            Word(static_cast<WORD>(item.cy));
            if (extended) {
                Dword(item.id);
            } else {
                Word(item.id);
            }
            if (item.classAtom) {
                Word(0xFFFF);
                Word(item.classAtom);
            } else {
                String(item.className);
            }
            String(item.text);
            Word(0);  // no creation data
        }
        return m_words;
    }

private:
    void Word(WORD value) { m_words.push_back(value); }
    void Dword(DWORD value) {
        Word(LOWORD(value));
        Word(HIWORD(value));
    }
    void String(const char* text) {
        for (const char* p = text; *p; ++p) Word(static_cast<WORD>(*p));
        Word(0);
    }
    void Align() {
        if (m_words.size() % 2) Word(0);
    }
    std::vector<WORD> m_words;
};

inline LPCDLGTEMPLATEW AsTemplate(const std::vector<WORD>& words) {
    return reinterpret_cast<LPCDLGTEMPLATEW>(words.data());
}

}  // namespace kqtest
