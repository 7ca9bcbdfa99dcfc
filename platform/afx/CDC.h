#pragma once
// A device context as the framework's views draw on it: the handle (not
// owned) and whether it prints (a printer's context, or the print preview's
// that shows the page as printed).
#include "platform/gdi/WinGdi.h"

class CDC {
public:
    explicit CDC(HDC dc = nullptr, BOOL printing = FALSE) : m_hDC(dc), m_bPrinting(printing) {}
    virtual ~CDC() = default;
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    HDC GetSafeHdc() const { return m_hDC; }
    operator HDC() const { return m_hDC; }
    virtual BOOL IsPrinting() const { return m_bPrinting; }

    HDC m_hDC;
    BOOL m_bPrinting;
};
