#pragma once
// A wide character stream over one UTF-16 buffer: read from the front
// (page scripts), appended to at the end (the record's text forms).
#include <cstddef>
#include <string>

#include "platform/system/WinTypes.h"

class PmStrStream {
public:
    static constexpr int kEnd = -1;

    PmStrStream() = default;
    PmStrStream(const WCHAR* text, size_t length) : m_text(text, length) {}
    explicit PmStrStream(std::u16string text) : m_text(std::move(text)) {}

    // The next character (kEnd at the end), consumed or not.
    int Get() { return m_position < m_text.size() ? m_text[m_position++] : kEnd; }
    int Peek() const { return m_position < m_text.size() ? m_text[m_position] : kEnd; }
    bool AtEnd() const { return m_position >= m_text.size(); }
    // Puts back the character read last; nothing at the start.
    void Unget() {
        if (m_position > 0) --m_position;
    }
    size_t Tell() const { return m_position; }
    // The character consumed last, or kEnd at the start.
    int Previous() const { return m_position > 0 ? m_text[m_position - 1] : kEnd; }
    size_t Size() const { return m_text.size(); }

    void Put(WCHAR c) { m_text += c; }
    void Write(const WCHAR* text, size_t length) { m_text.append(text, length); }
    void WriteText(const WCHAR* text);
    void WriteNarrow(const char* text);  // each byte widened

    const std::u16string& Str() const { return m_text; }

private:
    std::u16string m_text;
    size_t m_position = 0;
};
