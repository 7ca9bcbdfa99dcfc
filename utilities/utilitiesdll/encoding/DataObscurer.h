#pragma once
// DataObscurer: a character-by-character transform that is its own inverse,
// to keep a text from being read at a glance (no protection). The zero
// character and the double quote are never produced and never changed.
#include "utilities/ground/CZString.h"
#include "utilities/ground/KqUtilApi.h"

class DataObscurer {
public:
    virtual ~DataObscurer() = default;

    // Swaps the nibbles of each byte and XORs the key's low 4 bits into every
    // nibble; applying it twice with the same key gives c back.
    static char ObscureUnobscureChar(char c, int key);
    static WCHAR ObscureUnobscureWchar(WCHAR c, int key);
    // Each character keyed by its position plus a fixed offset.
    static CZString ObscureUnobscureCZString(const CZString& text);
};
