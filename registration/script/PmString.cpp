#include "registration/script/PmString.h"

#include <algorithm>

#include "platform/system/WinString.h"

namespace {
bool IsTrimmed(WCHAR c) { return c == u' ' || (c >= 9 && c <= 13); }
}  // namespace

PmString::PmString(const WCHAR* text) {
    if (text && *text) m_text = std::make_shared<std::u16string>(text);
}

PmString::PmString(const WCHAR* text, int length) {
    if (text && length > 0) m_text = std::make_shared<std::u16string>(text, static_cast<size_t>(length));
}

PmString::PmString(WCHAR c, int repeat) {
    if (repeat > 0) m_text = std::make_shared<std::u16string>(static_cast<size_t>(repeat), c);
}

PmString::PmString(const std::u16string& text) {
    if (!text.empty()) m_text = std::make_shared<std::u16string>(text);
}

std::u16string& PmString::Writable() {
    if (!m_text) m_text = std::make_shared<std::u16string>();
    else if (m_text.use_count() > 1) m_text = std::make_shared<std::u16string>(*m_text);
    return *m_text;
}

WCHAR PmString::GetAt(int index) const { return index >= 0 && index < GetLength() ? (*m_text)[index] : 0; }

void PmString::SetAt(int index, WCHAR c) {
    if (index >= 0 && index < GetLength()) Writable()[index] = c;
}

PmString& PmString::operator=(const WCHAR* text) {
    *this = PmString(text);
    return *this;
}

PmString& PmString::operator+=(const WCHAR* text) { return Append(text, text ? static_cast<int>(wcslen(text)) : 0); }

PmString& PmString::Append(const WCHAR* text, int length) {
    if (text && length > 0) Writable().append(text, static_cast<size_t>(length));
    return *this;
}

PmString operator+(const PmString& a, const PmString& b) {
    PmString sum(a);
    sum += b;
    return sum;
}

int PmString::Compare(const WCHAR* text) const { return wcscmp(c_str(), text ? text : u""); }

int PmString::CompareNoCase(const WCHAR* text) const { return _wcsicmp(c_str(), text ? text : u""); }

PmString PmString::Left(int count) const { return Mid(0, count); }

PmString PmString::Right(int count) const {
    const int length = GetLength();
    count = std::clamp(count, 0, length);
    return Mid(length - count, count);
}

PmString PmString::Mid(int first) const { return Mid(first, GetLength()); }

PmString PmString::Mid(int first, int count) const {
    const int length = GetLength();
    first = std::clamp(first, 0, length);
    count = std::clamp(count, 0, length - first);
    if (first == 0 && count == length) return *this;
    return PmString(c_str() + first, count);
}

int PmString::Find(WCHAR c, int start) const {
    if (start < 0 || start >= GetLength()) return -1;
    const size_t at = m_text->find(c, static_cast<size_t>(start));
    return at == std::u16string::npos ? -1 : static_cast<int>(at);
}

int PmString::Find(const WCHAR* text, int start) const {
    if (!text || start < 0 || start > GetLength()) return -1;
    const size_t at = str().find(text, static_cast<size_t>(start));
    return at == std::u16string::npos ? -1 : static_cast<int>(at);
}

int PmString::ReverseFind(WCHAR c) const {
    if (IsEmpty()) return -1;
    const size_t at = m_text->rfind(c);
    return at == std::u16string::npos ? -1 : static_cast<int>(at);
}

PmString& PmString::TrimLeft() {
    int skip = 0;
    while (skip < GetLength() && IsTrimmed((*m_text)[skip])) ++skip;
    if (skip > 0) *this = Mid(skip);
    return *this;
}

PmString& PmString::TrimRight() {
    int length = GetLength();
    while (length > 0 && IsTrimmed((*m_text)[length - 1])) --length;
    if (length < GetLength()) *this = Left(length);
    return *this;
}

void PmString::MakeUpper() {
    if (!IsEmpty()) _wcsupr(&Writable()[0]);
}

void PmString::MakeLower() {
    if (!IsEmpty()) _wcslwr(&Writable()[0]);
}

void PmString::Format(const WCHAR* format, ...) {
    va_list args;
    va_start(args, format);
    FormatV(format, args);
    va_end(args);
}

void PmString::FormatV(const WCHAR* format, va_list args) {
    va_list counting;
    va_copy(counting, args);
    const int length = _vscwprintf(format, counting);
    va_end(counting);
    if (length <= 0) {
        Empty();
        return;
    }
    std::u16string text(static_cast<size_t>(length) + 1, u'\0');
    _vsnwprintf(&text[0], text.size(), format, args);
    text.resize(static_cast<size_t>(length));
    *this = PmString(text);
}

WCHAR* PmString::GetBuffer(int minLength) {
    std::u16string& text = Writable();
    if (static_cast<int>(text.size()) < minLength) text.resize(static_cast<size_t>(minLength));
    return &text[0];
}

void PmString::ReleaseBuffer(int newLength) {
    if (!m_text) return;
    std::u16string& text = Writable();
    if (newLength < 0) newLength = static_cast<int>(wcsnlen(text.c_str(), text.size()));
    text.resize(std::min(static_cast<size_t>(newLength), text.size()));
    if (text.empty()) Empty();
}
