#pragma once
// One field of the registration record: a value under a four-character tag.
#include <cstddef>
#include <vector>

#include "platform/afx/CObject.h"
#include "registration/script/FieldTag.h"
#include "registration/script/PmString.h"

class PmStrStream;

class Field : public PlString, public CObject {
    DECLARE_DYNAMIC(Field)
public:
    Field();  // empty value, a tag of four zero bytes
    Field(const FieldTag& tag, const PmString& value);

    virtual void Set(const FieldTag& tag, const PmString& value);
    virtual FieldTag GetTag() const { return m_tag; }
    // Packet form: four tag bytes, ':', the value in UTF-8, a NUL byte.
    virtual void WriteTo(std::vector<BYTE>& buffer) const;
    virtual void GetValue(PmString& out) const { out = *this; }
    // The UTF-16 value, at most byteCount bytes and at most twice the
    // length; no terminator.
    virtual void CopyValueBytes(void* buffer, size_t byteCount) const;
    // At most size - 1 characters, always terminated (nothing for size 0).
    virtual void CopyValue(WCHAR* buffer, size_t size) const;
    // The value and a tab.
    virtual void WriteValue(PmStrStream& stream) const;
    // "TAG:value" and the separator.
    virtual void WriteTagged(PmStrStream& stream, WCHAR separator) const;
    // The tag and a tab.
    virtual void WriteTag(PmStrStream& stream) const;
    // "TAG:value": a text longer than four characters whose fifth is ':'
    // sets both; any other text leaves the field unchanged.
    virtual void SetFromText(const WCHAR* text);

private:
    FieldTag m_tag;
};
