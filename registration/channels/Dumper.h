#pragma once
// A hex-and-text dump of the bytes that pass over a line, into a Displayer.
#include <cstdint>

#include "platform/system/WinTypes.h"

class Displayer;

class Dumper {
public:
    explicit Dumper(Displayer* displayer) : m_displayer(displayer) {}
    virtual ~Dumper() = default;
    // A label line ("\r\n<label> <count>  @ <stamp>") when label is not null,
    // then ten bytes a line: the offset, two groups of five bytes in hex, and
    // the bytes as characters ('.' outside 0x20-0x7E).
    virtual void Dump(const WCHAR* label, const BYTE* bytes, int32_t count, int32_t stamp);
    // Not owned.
    virtual void SetDisplayer(Displayer* displayer) { m_displayer = displayer; }

private:
    Displayer* m_displayer;
};
