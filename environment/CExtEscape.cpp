#include "environment/CExtEscape.h"

#include <cstdarg>
#include <cstring>

#include "platform/system/WinString.h"

CExtEscape::CExtEscape(HDC deviceContext) : m_deviceContext(deviceContext), m_packet(kPacketSize, 0) {}

CExtEscape::~CExtEscape() {
    if (m_pending) FlushBuffer();
}

bool CExtEscape::SendBlockToBuffer(const BYTE* data, DWORD length) {
    if (data == nullptr || m_deviceContext == nullptr || m_packet.empty()) return false;
    while (length > 0) {
        const DWORD chunk = length < m_free ? length : m_free;
        std::memcpy(m_packet.data() + m_position, data, chunk);
        m_position += chunk;
        m_free -= chunk;
        m_pending = true;
        data += chunk;
        length -= chunk;
        if (m_free == 0) FlushBuffer();
    }
    return true;
}

bool CExtEscape::SendString(const char* text) {
    if (text == nullptr) return false;
    return SendBlockToBuffer(reinterpret_cast<const BYTE*>(text), static_cast<DWORD>(std::strlen(text)));
}

// Windows conventions (%ld is 32-bit, %S wide). A malformed format sends
// nothing rather than growing the buffer for ever.
void CExtEscape::SendFormattedString(const char* format, ...) {
    if (format == nullptr) return;
    va_list arguments;
    va_start(arguments, format);
    va_list measuring;
    va_copy(measuring, arguments);
    const int length = _vscprintf(format, measuring);
    va_end(measuring);
    if (length >= 0) {
        std::vector<char> buffer(2 * std::strlen(format) + 2);
        while (buffer.size() <= static_cast<size_t>(length)) buffer.resize(buffer.size() * 2);
        const int written = _vsnprintf(buffer.data(), buffer.size(), format, arguments);
        if (written >= 0) SendBlockToBuffer(reinterpret_cast<const BYTE*>(buffer.data()), static_cast<DWORD>(written));
    }
    va_end(arguments);
}

int CExtEscape::FlushBuffer() {
    if (m_deviceContext == nullptr || m_free == kDataSize) return 0;
    const DWORD count = kDataSize - m_free;
    m_packet[0] = static_cast<BYTE>(count & 0xFF);
    m_packet[1] = static_cast<BYTE>(count >> 8);
    const int answer =
        ExtEscape(m_deviceContext, PASSTHROUGH, 0, reinterpret_cast<LPCSTR>(m_packet.data()), 0, nullptr);
    m_position = 2;
    m_free = kDataSize;
    m_pending = false;
    return answer;
}
