#pragma once
// CExtEscape: raw bytes to a printer device context through the
// pass-through escape, in packets of at most 65,533 data bytes behind a
// 16-bit little-endian count. Pending bytes are sent when the object ends.
#include <vector>
#include "utilities/ground/KqUtilApi.h"
#include "platform/spooler/WinPrinterDC.h"
#include "platform/system/WinTypes.h"

class CExtEscape {
public:
    static constexpr DWORD kPacketSize = 65535;
    static constexpr DWORD kDataSize = kPacketSize - 2;

    explicit CExtEscape(HDC deviceContext);
    ~CExtEscape();
    CExtEscape(const CExtEscape&) = delete;
    CExtEscape& operator=(const CExtEscape&) = delete;

    // False without data, device context or buffer; a full packet is sent
    // at once.
    bool SendBlockToBuffer(const BYTE* data, DWORD length);
    bool SendString(const char* text);
    void SendFormattedString(const char* format, ...);
    // The escape's answer; 0 when nothing was sent.
    int FlushBuffer();

private:
    HDC m_deviceContext;
    DWORD m_free = kDataSize;
    bool m_pending = false;
    DWORD m_position = 2;
    std::vector<BYTE> m_packet;
};
