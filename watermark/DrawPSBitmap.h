#pragma once
// The PostScript blocks of a picture watermark: a definition block with the
// picture rows (run-length coded when shorter, ASCII85 text) and a draw
// block that places and paints them, opaque or through a mask in which pure
// white stays unpainted. The writer owns the file handle it is given and
// closes it when destroyed. The blocks assume the driver's prolog for N-up
// (nupv and the *_nup names) and booklet printing (Z3DBMd) and one operand
// the driver leaves on the stack.
#include <string>
#include <vector>
#include "platform/gdi/WinGdi.h"
#include "platform/system/WinTypes.h"

struct PSPictureBlock {
    int left = 0, top = 0;  // placement (device pixels)
    int PW = 0, PH = 0;     // page
    int U = 0, V = 0;       // picture size on the page
    int dpi = 600;
    int portrait = 1;
    DWORD flags = 0;
    bool colour = false;
};

class DrawPSBitmap {
public:
    explicit DrawPSBitmap(HANDLE file);
    virtual ~DrawPSBitmap();
    DrawPSBitmap(const DrawPSBitmap&) = delete;
    DrawPSBitmap& operator=(const DrawPSBitmap&) = delete;

    // Both blocks for the prepared picture (cut, lightened, palette built);
    // false when the picture cannot be read.
    bool Write(HGLOBAL dib, const std::vector<PALETTEENTRY>& palette, const PSPictureBlock& block);
    // The text of both blocks, as Write sends it.
    static bool Blocks(HGLOBAL dib, const std::vector<PALETTEENTRY>& palette, const PSPictureBlock& block,
                       std::string& out);

private:
    HANDLE m_file;
};

// Adobe ASCII85 of the bytes with the end mark "~>".
std::string Ascii85(const unsigned char* data, size_t size);
