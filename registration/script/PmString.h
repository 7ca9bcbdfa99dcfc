#pragma once
// The wizard's wide strings: UTF-16 text, reference-counted and copied on
// write. Copies share one buffer until one of them is changed.
#include <cstdarg>
#include <memory>
#include <string>

#include "platform/system/WinTypes.h"

class PmString {
public:
    PmString() = default;
    PmString(const WCHAR* text);  // null gives an empty string
    PmString(const WCHAR* text, int length);
    PmString(WCHAR c, int repeat = 1);
    explicit PmString(const std::u16string& text);

    int GetLength() const { return m_text ? static_cast<int>(m_text->size()) : 0; }
    bool IsEmpty() const { return GetLength() == 0; }
    // The characters, always terminated; valid until the string is changed.
    const WCHAR* c_str() const { return m_text ? m_text->c_str() : u""; }
    operator const WCHAR*() const { return c_str(); }
    std::u16string str() const { return m_text ? *m_text : std::u16string(); }
    // The character at index, or 0 outside the string.
    WCHAR GetAt(int index) const;
    void SetAt(int index, WCHAR c);  // nothing outside the string

    void Empty() { m_text.reset(); }
    PmString& operator=(const WCHAR* text);
    PmString& operator+=(const PmString& text) { return Append(text.c_str(), text.GetLength()); }
    PmString& operator+=(const WCHAR* text);
    PmString& operator+=(WCHAR c) { return Append(&c, 1); }
    PmString& Append(const WCHAR* text, int length);
    friend PmString operator+(const PmString& a, const PmString& b);

    int Compare(const WCHAR* text) const;
    // Folds ASCII letters only, as the "C" locale does.
    int CompareNoCase(const WCHAR* text) const;
    friend bool operator==(const PmString& a, const PmString& b) { return a.Compare(b.c_str()) == 0; }
    friend bool operator==(const PmString& a, const WCHAR* b) { return a.Compare(b) == 0; }
    friend bool operator!=(const PmString& a, const PmString& b) { return !(a == b); }
    friend bool operator!=(const PmString& a, const WCHAR* b) { return !(a == b); }
    friend bool operator<(const PmString& a, const PmString& b) { return a.Compare(b.c_str()) < 0; }

    // Parts; counts and positions are clamped to the string.
    PmString Left(int count) const;
    PmString Right(int count) const;
    PmString Mid(int first) const;
    PmString Mid(int first, int count) const;
    // Index of the first match at or after start, or -1.
    int Find(WCHAR c, int start = 0) const;
    int Find(const WCHAR* text, int start = 0) const;
    int ReverseFind(WCHAR c) const;

    // Trimming removes blanks and the control characters 9-13.
    PmString& TrimLeft();
    PmString& TrimRight();
    PmString& Trim() { return TrimRight().TrimLeft(); }
    void MakeUpper();
    void MakeLower();

    // The platform's formatter with the Windows conventions (%s wide).
    void Format(const WCHAR* format, ...);
    void FormatV(const WCHAR* format, va_list args);

    // A private buffer of at least minLength characters and the terminator;
    // ReleaseBuffer sets the length (-1: up to the first NUL).
    WCHAR* GetBuffer(int minLength);
    void ReleaseBuffer(int newLength = -1);

    // How many strings share this one's buffer (0 for an empty string).
    long ShareCount() const { return m_text.use_count(); }

private:
    std::u16string& Writable();
    std::shared_ptr<std::u16string> m_text;
};

// The wizard's second string type; it adds nothing the record relies on.
class PlString : public PmString {
public:
    using PmString::PmString;
    PlString() = default;
    PlString(const PmString& text) : PmString(text) {}
};
