#pragma once
// A field's tag: four narrow characters, no terminator, compared byte by byte.
#include <cstdint>

#include "platform/system/WinTypes.h"
#include "registration/script/PmString.h"

class PmStrStream;

class FieldTag {
public:
    FieldTag();  // "????"
    explicit FieldTag(const char* narrow) : FieldTag() { AssignNarrow(narrow); }

    // The low byte of each of the first four characters (no conversion); a
    // shorter text leaves the rest of the tag as it was.
    void AssignWide(const WCHAR* text);
    // The first four bytes.
    void AssignNarrow(const char* text);
    // The integer's four bytes in memory order.
    void SetRaw(uint32_t raw);

    bool operator==(const FieldTag& other) const;
    bool operator!=(const FieldTag& other) const { return !(*this == other); }
    char CharAt(int index) const { return index >= 0 && index < 4 ? m_bytes[index] : '\0'; }
    void CopyTo(char* out) const;  // four bytes
    // Four widened bytes and a terminator; out holds five characters.
    void ToWide(WCHAR* out) const;
    static void CopyFromWide(char* out, const WCHAR* text);
    // From a page script: skips blanks and control characters 9-13, then
    // takes the next four characters as they stand. At the end of the
    // stream the missing characters stay as they were.
    void Read(PmStrStream& stream);

private:
    char m_bytes[4];
};

void CopyTag(const FieldTag& tag, char* out);
// The four bytes through the ANSI code page.
PmString TagToString(const FieldTag& tag);
FieldTag ReadTag(PmStrStream& stream);
