#pragma once
// Appends to a caller's 0-terminated wide buffer without ever writing past
// its capacity: what does not fit is cut and the buffer stays terminated.
// Internal to the debug-message code.
#include <cstdarg>
#include <cstddef>
#include "platform/system/WinString.h"
#include "platform/system/WinTypes.h"

class DebugLineBuilder {
public:
    // Continues after the text the buffer already holds.
    DebugLineBuilder(WCHAR* buffer, size_t capacity) : m_buffer(buffer), m_capacity(capacity), m_length(0) {
        if (m_capacity == 0) return;
        m_buffer[m_capacity - 1] = u'\0';
        m_length = wcslen(m_buffer);
    }

    size_t Length() const { return m_length; }

    void Append(const WCHAR* text) {
        if (text == nullptr) return;
        while (*text != u'\0' && HasRoom()) m_buffer[m_length++] = *text++;
        Terminate();
    }
    void AppendRepeated(WCHAR ch, size_t count) {
        while (count-- > 0 && HasRoom()) m_buffer[m_length++] = ch;
        Terminate();
    }
    void AppendFormat(const WCHAR* format, ...) {
        if (!HasRoom()) return;
        va_list args;
        va_start(args, format);
        size_t room = m_capacity - 1 - m_length;
        int written = _vsnwprintf(m_buffer + m_length, room, format, args);
        va_end(args);
        if (written < 0 || static_cast<size_t>(written) >= room) {
            m_buffer[m_capacity - 1] = u'\0';
            m_length = wcslen(m_buffer);
        } else {
            m_length += static_cast<size_t>(written);
            Terminate();
        }
    }

private:
    bool HasRoom() const { return m_capacity > 0 && m_length + 1 < m_capacity; }
    void Terminate() {
        if (m_capacity > 0) m_buffer[m_length] = u'\0';
    }

    WCHAR* m_buffer;
    size_t m_capacity;
    size_t m_length;
};
