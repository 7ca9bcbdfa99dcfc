#pragma once
// WatermarkIni: the reads and writes of the watermark store (a UTF-8 INI
// file) with the store's conventions: the marker default, integers as
// leading decimal digits, growing text buffers, and every write made with
// the file's hidden and read-only attributes lifted for that write only.
// Inside kqutil only.
#include <vector>
#include "utilities/ground/CZString.h"
#include "platform/system/WinTypes.h"

class WatermarkIni {
public:
    // The default of every read; what zWmGetStrFromIni answers for a missing key.
    static const WCHAR kMarker[];
    static const WCHAR kGeneral[];

    // The text of key, or the marker when it is absent.
    static CZString ReadRaw(const CZString& path, const CZString& section, const WCHAR* key);
    // The text, empty when absent.
    static CZString ReadText(const CZString& path, const CZString& section, const WCHAR* key);
    // The leading decimal integer (sign allowed, saturating), 0 when absent or not a number.
    static int ReadInt(const CZString& path, const CZString& section, const WCHAR* key);
    static bool HasKey(const CZString& path, const CZString& section, const WCHAR* key);

    static bool WriteText(const CZString& path, const CZString& section, const WCHAR* key, const CZString& value);
    static bool WriteInt(const CZString& path, const CZString& section, const WCHAR* key, int value);
    static bool DeleteSection(const CZString& path, const CZString& section);

    // The next free id (written to the store), or -2 when the store is full;
    // holds the store's id mutex (IdMutexName) throughout.
    static int HandOutId(const CZString& path);
    // The named mutex every allocator of the store at path holds.
    static CZString IdMutexName(const CZString& path);
    // Whether section id may be drawn or listed: its Version below 5.
    static bool IsUsable(const CZString& path, int id);
    // A text watermark has the key Text; anything else is a picture.
    static bool IsTextSection(const CZString& path, int id);

    // The ids of the sections named by a decimal number, ascending.
    static std::vector<int> SectionIds(const CZString& path);
    static CZString SectionName(int id);
    // The leading decimal integer of text (sign allowed, saturating).
    static int ParseInt(const WCHAR* text);
};
