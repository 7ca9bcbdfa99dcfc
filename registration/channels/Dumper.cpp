#include "registration/channels/Dumper.h"

#include "platform/system/WinString.h"
#include "registration/channels/Displayer.h"

void Dumper::Dump(const WCHAR* label, const BYTE* bytes, int32_t count, int32_t stamp) {
    if (!m_displayer) return;
    if (label) {
        PmString heading;
        heading.Format(u"\r\n%s %ld  @ %ld", label, static_cast<LONG>(count), static_cast<LONG>(stamp));
        m_displayer->WriteString(heading, false);
    }
    PmString line;
    PmString column;
    // 32 bits wide, so offsets past 32,767 stay positive.
    int32_t offset = 0;
    for (int32_t n = 0; n < count; ++n) {
        if (n % 10 == 0) {
            line += column;
            m_displayer->WriteString(line, true);
            line.Format(u"%4d   ", static_cast<int>(offset));
            column = u"     ||  ";
            offset += 10;
        } else if (n % 5 == 0) {
            line += u"   ";
            column += u"   ";
        }
        PmString hex;
        hex.Format(u"%3hx", static_cast<unsigned short>(bytes[n]));
        line += hex;
        column += bytes[n] >= 0x20 && bytes[n] <= 0x7E ? static_cast<WCHAR>(bytes[n]) : u'.';
    }
    if (!line.IsEmpty()) {
        line += column;
        m_displayer->WriteString(line, true);
    }
}
