#include "registration/script/FieldTag.h"

#include <cstring>

#include "platform/system/WinString.h"
#include "registration/script/PmStrStream.h"

FieldTag::FieldTag() { std::memcpy(m_bytes, "????", 4); }

void FieldTag::AssignWide(const WCHAR* text) {
    for (int i = 0; text && i < 4 && text[i]; ++i) m_bytes[i] = static_cast<char>(text[i] & 0xFF);
}

void FieldTag::AssignNarrow(const char* text) {
    for (int i = 0; text && i < 4 && text[i]; ++i) m_bytes[i] = text[i];
}

void FieldTag::SetRaw(uint32_t raw) { std::memcpy(m_bytes, &raw, 4); }

bool FieldTag::operator==(const FieldTag& other) const { return std::memcmp(m_bytes, other.m_bytes, 4) == 0; }

void FieldTag::CopyTo(char* out) const { std::memcpy(out, m_bytes, 4); }

void FieldTag::ToWide(WCHAR* out) const {
    for (int i = 0; i < 4; ++i) out[i] = static_cast<unsigned char>(m_bytes[i]);
    out[4] = 0;
}

void FieldTag::CopyFromWide(char* out, const WCHAR* text) {
    for (int i = 0; text && i < 4 && text[i]; ++i) out[i] = static_cast<char>(text[i] & 0xFF);
}

void FieldTag::Read(PmStrStream& stream) {
    while (stream.Peek() == u' ' || (stream.Peek() >= 9 && stream.Peek() <= 13)) stream.Get();
    for (int i = 0; i < 4 && !stream.AtEnd(); ++i) m_bytes[i] = static_cast<char>(stream.Get() & 0xFF);
}

void CopyTag(const FieldTag& tag, char* out) { tag.CopyTo(out); }

PmString TagToString(const FieldTag& tag) {
    char bytes[4];
    tag.CopyTo(bytes);
    WCHAR wide[8] = {};
    const int length = MultiByteToWideChar(CP_ACP, 0, bytes, 4, wide, 8);
    return PmString(wide, length);
}

FieldTag ReadTag(PmStrStream& stream) {
    FieldTag tag;
    tag.Read(stream);
    return tag;
}
