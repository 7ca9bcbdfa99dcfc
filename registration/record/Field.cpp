#include "registration/record/Field.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "platform/system/WinString.h"
#include "registration/script/PmStrStream.h"
#include "registration/record/TextConversion.h"

IMPLEMENT_DYNAMIC(Field, CObject)

Field::Field() { m_tag.SetRaw(0); }

Field::Field(const FieldTag& tag, const PmString& value) : PlString(value), m_tag(tag) {}

void Field::Set(const FieldTag& tag, const PmString& value) {
    m_tag = tag;
    PmString::operator=(value);
}

void Field::WriteTo(std::vector<BYTE>& buffer) const {
    char tag[4];
    m_tag.CopyTo(tag);
    buffer.insert(buffer.end(), tag, tag + 4);
    buffer.push_back(':');
    std::unique_ptr<char[]> utf8(WideToUtf8(c_str()));
    buffer.insert(buffer.end(), utf8.get(), utf8.get() + std::strlen(utf8.get()));
    buffer.push_back(0);
}

void Field::CopyValueBytes(void* buffer, size_t byteCount) const {
    std::memcpy(buffer, c_str(), std::min(byteCount, static_cast<size_t>(GetLength()) * 2));
}

void Field::CopyValue(WCHAR* buffer, size_t size) const {
    if (size == 0) return;
    const size_t count = std::min(size - 1, static_cast<size_t>(GetLength()));
    std::memcpy(buffer, c_str(), count * sizeof(WCHAR));
    buffer[count] = 0;
}

void Field::WriteValue(PmStrStream& stream) const {
    stream.Write(c_str(), static_cast<size_t>(GetLength()));
    stream.Put(u'\t');
}

void Field::WriteTagged(PmStrStream& stream, WCHAR separator) const {
    WCHAR tag[5];
    m_tag.ToWide(tag);
    stream.Write(tag, 4);
    stream.Put(u':');
    stream.Write(c_str(), static_cast<size_t>(GetLength()));
    stream.Put(separator);
}

void Field::WriteTag(PmStrStream& stream) const {
    WCHAR tag[5];
    m_tag.ToWide(tag);
    stream.Write(tag, 4);
    stream.Put(u'\t');
}

void Field::SetFromText(const WCHAR* text) {
    if (!text || wcslen(text) <= 4 || text[4] != u':') return;
    m_tag.AssignWide(text);
    PmString::operator=(text + 5);
}
