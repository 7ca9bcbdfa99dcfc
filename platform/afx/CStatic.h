#pragma once
// A "Static" control: a label the program creates or subclasses.
#include "platform/afx/CWnd.h"

class CStatic : public CWnd {
public:
    BOOL Create(LPCWSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id = 0xFFFF) {
        return CreateEx(0, u"Static", text, style, rect, parent, id);
    }
};
