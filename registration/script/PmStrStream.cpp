#include "registration/script/PmStrStream.h"

#include "platform/system/WinString.h"

void PmStrStream::WriteText(const WCHAR* text) {
    if (text) m_text.append(text, wcslen(text));
}

void PmStrStream::WriteNarrow(const char* text) {
    for (; text && *text; ++text) m_text += static_cast<WCHAR>(static_cast<unsigned char>(*text));
}
