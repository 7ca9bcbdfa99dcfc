#pragma once
// The background file of a medium: a Windows bitmap file whose bitmap,
// after its 14-byte file header, the menu draws stretched. The file is kept
// only when its headers agree with its size, so drawing never reads past
// its bytes.
#include <vector>

#include "platform/gdi/WinGdi.h"
#include "platform/system/WinTypes.h"
#include "platform/gdi/WinVfw.h"

// True when the bytes are a bitmap file that can be drawn: "BM", a core
// (12 bytes) or information header (40, 108 or 124 bytes) that fits, a
// width and height above 0 (a height below 0 for top-down rows), 1, 4, 8,
// 16, 24 or 32 bits without compression, a colour table of at most 2^bits
// entries (none above 8 bits but the ones counted), and every row of
// pixels right behind the table, inside the file.
bool IsDrawableBackgroundFile(const std::vector<unsigned char>& file);

// The bitmap after the file header (its information header, table and rows).
inline const void* BackgroundBitmapOf(const std::vector<unsigned char>& file) { return file.data() + 14; }

// Draws a background file's bitmap at 0, 0 scaled to width x height (-1:
// its own), with the DrawDib handle (opened at first use); false for a file
// the check refuses.
bool DrawBackgroundFile(HDRAWDIB& drawDib, HDC dc, const std::vector<unsigned char>& file, int width = 634,
                        int height = 400);
