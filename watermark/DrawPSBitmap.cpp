// PostScript picture watermarks.
#include "watermark/DrawPSBitmap.h"

#include <cstdarg>
#include <cstdio>
#include "watermark/CGDIGeneric.h"
#include "watermark/PclCompression.h"
#include "watermark/WatermarkLayout.h"
#include "platform/files/WinFile.h"
#include "platform/process/WinThread.h"

namespace {

std::string Format(const char* format, ...) {
    char buffer[2048];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    return buffer;
}

}  // namespace

std::string Ascii85(const unsigned char* data, size_t size) {
    std::string out;
    for (size_t i = 0; i < size; i += 4) {
        size_t k = std::min<size_t>(4, size - i);
        uint32_t v = 0;
        for (size_t j = 0; j < 4; ++j) v = (v << 8) | (j < k ? data[i + j] : 0);
        if (v == 0 && k == 4) {
            out += 'z';
            continue;
        }
        char c[5];
        for (int j = 4; j >= 0; --j) {
            c[j] = static_cast<char>('!' + v % 85);
            v /= 85;
        }
        out.append(c, k + 1);
    }
    out += "~>";
    return out;
}

DrawPSBitmap::DrawPSBitmap(HANDLE file) : m_file(file) {}

DrawPSBitmap::~DrawPSBitmap() {
    if (m_file != nullptr && m_file != INVALID_HANDLE_VALUE) CloseHandle(m_file);
}

bool DrawPSBitmap::Write(HGLOBAL dib, const std::vector<PALETTEENTRY>& palette, const PSPictureBlock& block) {
    std::string s;
    if (!Blocks(dib, palette, block, s)) return false;
    DWORD written = 0;
    WriteFile(m_file, s.data(), static_cast<DWORD>(s.size()), &written, nullptr);
    return true;
}

bool DrawPSBitmap::Blocks(HGLOBAL dib, const std::vector<PALETTEENTRY>& palette, const PSPictureBlock& b,
                          std::string& s) {
    DibView v(dib);
    if (!v.Valid()) return false;
    const int rows = static_cast<int>(v.Height()), width = static_cast<int>(v.Width());
    const int R = b.dpi;
    const bool transparent = (b.flags & kWmTransparent) != 0;
    const bool fax = (b.flags & 0x4000) != 0;
    const bool nup = WmIsNup(b.flags), booklet = WmIsBooklet(b.flags);
    const int rowBytes = width * (b.colour ? 3 : 1);
    std::vector<BYTE> lp(sizeof(LOGPALETTE) + palette.size() * sizeof(PALETTEENTRY));
    auto* logPalette = reinterpret_cast<LOGPALETTE*>(lp.data());
    logPalette->palVersion = 0x300;
    logPalette->palNumEntries = static_cast<WORD>(palette.size());
    for (size_t i = 0; i < palette.size(); ++i) logPalette->palPalEntry[i] = palette[i];

    s += Format("%%%%Begin Zelor Bitmap Watermark Definition\nuserdict begin %d array /zWMpicstr exch def\n", rows);
    s += Format("/zWMline 0 def /readdata { 0 1 %d 1 sub { /zWMstrix exch def\n", rows);
    s += Format("zWMpicstr zWMstrix currentfile read pop\n%d eq {currentfile /ASCII85Decode filter}{currentfile "
                "/ASCII85Decode filter /RunLengthDecode filter}ifelse\n%d string readstring pop put } for } bind def\n",
                110, rowBytes);
    s += "readdata\n";
    std::vector<unsigned char> converted(rowBytes), coded(RunLengthBound(rowBytes));
    for (int n = 0; n < rows; ++n) {
        // Transparent pictures from the bottom row up, others from the top down.
        LONG y = transparent ? rows - 1 - n : n;
        ConvertPictureRow(v.Row(y), width, v.BitCount(), b.colour, palette.empty() ? nullptr : logPalette,
                          converted.data());
        int size = RunLengthEncodeRow(converted.data(), rowBytes, coded.data(), static_cast<int>(coded.size()));
        if (size <= 0 || size >= rowBytes)
            s += "n" + Ascii85(converted.data(), converted.size());
        else
            s += "r" + Ascii85(coded.data(), static_cast<size_t>(size));
    }
    s += "\n%%End Zelor Watermark Definition\n";

    s += "%%Begin Zelor Bitmap Watermark Draw (Gen5)\n";
    s += "/ZWMgstate gstate def\n/ZWMStateFlag where {pop currentdict/ZWMStateFlag undef}if\n";
    s += "/ZWMNupFlag /nupv where {pop true}{false}ifelse def ZWMNupFlag{/ZWMStateFlag true def}if\n";
    s += "/ZWMStateFlag where {pop ZWMNupFlag{/ZWMStateFlag true def grestore}if}{/ZWMStateFlag false def}ifelse\n";
    s += Format("/line 0 def /picdata { line %d lt { zWMpicstr line get line 1 add /line exch def } { () } ifelse } bind def\n", rows);
    if (b.portrait == 1)
        s += Format("/zWMmatrix [72 %d div 0 0 -72 %d div 0 %d] def\n", R, R, MulDiv(b.PH, 72, R));
    else
        s += Format("/zWMmatrix [0 72 %d div 72 %d div 0 0 0] def\n", R, R);
    if (transparent) {
        s += b.colour ? "/ZWMmask {ofs imageWidth lt{xscanline ofs 3 mul 3 getinterval 255 exch{and} forall 255 eq {0}{1}ifelse}{1}ifelse} def\n"
                      : "/ZWMmask {ofs imageWidth lt{xscanline ofs get 255 eq {0}{1}ifelse}{1}ifelse} def\n";
        s += (b.flags & 0x8000)
                 ? "gsave matrix setmatrix newpath clippath pathbbox pop pop 1 add moveto 1 0 rlineto 0 -1 rlineto -1 0 rlineto closepath clip\n/StripBBox [ pathbbox ] def grestore /clipwidth  StripBBox 2 get StripBBox 0 get sub def /flag 1 def\n"
                 : "gsave newpath clippath pathbbox pop pop 1 add moveto 1 0 rlineto 0 -1 rlineto -1 0 rlineto closepath clip\n/StripBBox [ clippath pathbbox ] def grestore /clipwidth  StripBBox 2 get StripBBox 0 get sub def /flag 1 def\n";
    }
    if (fax) {
        s += "false initgraphics zWMmatrix concat\n";
        s += "/DeviceGray setcolorspace\n";
        s += Format("pop %d %d %d %d rectclip\n", std::max(0, b.left), std::max(0, b.top), std::min(b.U, b.PW),
                    std::min(b.V, b.PH));
        s += Format("%d %d translate\n%d %d scale\n", b.left, b.top, b.U, b.V);
    } else {
        if (nup) {
            s += "grestore\n";
            s += transparent ? Format("1 [ 1 1 8 1 8 1 9 1 1 9 1 1 1 1 1 1 8] nupv 3 get nupv 4 get mul get div /xSX exch def/xSY xSX neg def/xSC{72 mul %d div}def/xSCI{%d div 72 mul}def\n", R, R)
                             : Format("/xSX 0.125 def/xSY xSX neg def/xSC{72 mul %d div}def/xSCI{%d div 72 mul}def\n", R, R);
            s += "/Pscript_WinNT_Full where{pop initgraphics zWMmatrix concat}{zWMmatrix currentmatrix initgraphics setmatrix}ifelse\n";
            s += "gsave\n";
        } else {
            s += "initgraphics zWMmatrix concat\n";
            s += "/ZlrNgFtpPage where {pop ZlrNgFtpPage} if\n";
        }
        s += b.colour ? "/DeviceRGB setcolorspace\n" : "/DeviceGray setcolorspace\n";
        if (booklet && transparent) {
            s += Format("/zWMMD {%d mul 72 div} def /xSX {Z3DBMd/SX get} def /xSY {Z3DBMd/SY get} def /zWMX {Z3DBMd/DPXMarg get} def /zWMY {Z3DBMd/DPYMarg get} def/zWMMGC {Z3DBMd/Cgmax get} def\n", R);
            s += "/xSC {Z3DBMd/Sc get} def/xSPX {Z3DBMd/SPX get} def /xSPY {Z3DBMd/SPY get} def /xseplw {Z3DBMd/seplw get} def /xDPPX {Z3DBMd/DPPX get} def /xDPPY {Z3DBMd/DPPY get} def\n/xDIFX {xSPX xDPPX sub} def /xDIFY {xSPY xDPPY sub} def\n";
            s += "dup newpath {xDIFX 2 div xSC mul zWMX 2 div sub xseplw 2 mul add zWMMD cvi zWMY xSC mul xseplw 2 mul add zWMMD xSPY 2 div zWMMD add cvi moveto\nxDIFX 2 div xSC mul zWMX 2 div sub xseplw 2 mul add zWMMD cvi xSPY 2 div zWMY xSC mul sub zWMMD xSPY 2 div zWMMD add cvi lineto\n";
            s += "xSPX xDIFX 2 div xSC mul sub zWMX xSC mul add xseplw 2 mul sub zWMMD cvi xSPY 2 div zWMY xSC mul sub zWMMD xSPY 2 div zWMMD add cvi lineto\n xSPX xDIFX 2 div xSC mul sub zWMX xSC mul add xseplw 2 mul sub zWMMD cvi zWMY xSC mul xseplw 2 mul add zWMMD xSPY 2 div zWMMD add cvi lineto}\n";
            s += "{xDIFX 2 div xSC mul zWMX 2 div sub xseplw 2 mul add zWMMD cvi zWMY xSC mul xseplw 2 mul add zWMMD cvi moveto\nxDIFX 2 div xSC mul zWMX 2 div sub xseplw 2 mul add zWMMD cvi xSPY 2 div zWMY xSC mul sub zWMMD cvi lineto\n";
            s += "xSPX xDIFX 2 div xSC mul sub zWMX xSC mul add xseplw 2 mul sub zWMMD cvi xSPY 2 div zWMY xSC mul sub zWMMD cvi lineto\nxSPX xDIFX 2 div xSC mul sub zWMX xSC mul add xseplw 2 mul sub zWMMD cvi zWMY xSC mul xseplw 2 mul add zWMMD cvi lineto}ifelse\nclosepath clip newpath\n";
            s += Format("xSPX zWMMD 2 div dup %d xSC mul sub exch xSC mul add cvi\nexch xSPY zWMMD 2 div %d xSC mul sub %d 2 div xSC mul add exch {xSPY zWMMD 2 div add}if cvi translate\n%d xSC mul neg %d xSC mul neg scale\n",
                        b.left, b.top, b.V, b.U, b.V);
        } else if (booklet) {
            s += "/xSC {Z3DBMd/Sc get} def\n";
            const char* form =
                (b.flags & 0x1000) ? "%d %d sub xSC mul cvi exch false eq{%d add}if %d %d sub xSC mul cvi translate\n%d xSC mul %d xSC mul scale\n"
                : (b.flags & 0x2000) ? "%d exch %d 2 div xSC mul exch false eq{%d sub}if sub cvi %d %d xSC mul sub cvi translate\t\n%d xSC mul %d xSC mul scale\n"
                                     : "%d exch %d 2 div xSC mul exch false eq{%d sub}if sub cvi %d %d xSC mul sub cvi translate\t\n%d xSC mul %d xSC mul scale\n";
            s += Format(form, b.left, b.U, b.PH / 2, b.top, b.V, b.U, b.V);
        } else if (nup) {
            s += "nupv 3 get nupv 4 get mul dup 2 eq exch 6 eq or /xWNR exch def paperw_nup pagew_nup sub 2 div /ZWMPgX exch def paperh_nup pageh_nup sub 2 mul xSCI /ZWMPgY exch def\n";
            const char* clipA = "newpath papermarg_nup 2 div papermarg_nup 2 div moveto\npapermarg_nup 2 div nupv 2 get pagemarg_nup 2 mul add 1 add lineto\nnupv 1 get pagemarg_nup 2 mul add 1 add nupv 2 get pagemarg_nup 2 mul add 1 add lineto\nnupv 1 get pagemarg_nup 2 mul add 1 add papermarg_nup 2 div lineto\nclosepath clip newpath\n";
            if (b.flags & 0x800) {
                s += clipA;
                s += Format("pop %d xSCI cvi %d dup 0 lt{pageh_nup exch sub xSCI ZWMPgY 2 mul sub}{paperh_nup exch sub xSCI ZWMPgY sub}ifelse translate\n", b.left, b.top);
                s += Format("%d xSX mul xWNR{neg}if %d xSY mul xWNR{neg}if scale nupangle 2 mul rotate\n", b.U, b.V);
            } else if (b.flags & 0x1000) {
                s += clipA;
                s += Format("pop %d xSCI papermarg_nup 2 div add 1 sub cvi %d papermarg_nup 2 div sub 1 add xSCI cvi translate\n%d xSX mul neg %d xSY mul neg scale\n90 rotate\n", b.top, b.left, b.V, b.U);
            } else {
                s += "newpath\npapermarg_nup 2 div neg papermarg_nup 2 div neg moveto\npapermarg_nup 2 div neg nupv 2 get pagemarg_nup add 1 sub lineto\nnupv 1 get pagemarg_nup add 1 sub nupv 2 get pagemarg_nup add 1 sub lineto\nnupv 1 get pagemarg_nup add 1 sub papermarg_nup 2 div neg lineto\nclosepath clip newpath\n";
                s += Format("pop pagew_nup %d sub %d sub xSCI papermarg_nup add 1 add cvi pageh_nup %d sub xSCI papermarg_nup add 1 add cvi translate\n%d xSX mul %d xSY mul neg scale\n90 rotate\n", b.top, b.U, b.left, b.V, b.U);
            }
        } else {
            s += Format("pop %d %d translate\n%d %d scale\n", b.left, b.top, b.U, b.V);
        }
    }
    s += Format("/imageHeight %d def /imageWidth %d def\n", rows, width);
    const char* decode = b.colour ? "0 1 0 1 0 1" : "0 1";
    if (transparent) {
        s += "/masknumbytes imageWidth 8 idiv 1 add def /maskstr masknumbytes string def\n/xli 0 def /maskdata { /mask 0 def /ofs 0 def /flag flag 1 eq{0}{1}ifelse store /xscanline zWMpicstr\n";
        s += "xli get store 0 1 maskstr length 1 sub { maskstr exch mask 0 1 7 { exch 2 mul flag 1 eq{ZWMmask add}if exch\n/flag flag 1 eq{0}{1} ifelse store /ofs ofs 1 add store\n";
        s += "pop } for put } for maskstr /xli xli 1 add store } bind def /stripheight 100 def 1 stripheight imageHeight {\n/strip_inity exch def /line strip_inity def strip_inity stripheight add imageHeight ge\n";
        s += "{ imageHeight strip_inity sub } { stripheight } ifelse /thisstripheight exch def gsave newpath\n0 imageHeight strip_inity sub imageHeight div moveto 1  0 rlineto 0 thisstripheight imageHeight div neg rlineto\n";
        s += "-1 0 rlineto closepath clip /StripBBox [ clippath pathbbox ] def grestore gsave << /PaintType 1 /PatternType 1\n";
        s += "/TilingType 3 /BBox StripBBox /XStep clipwidth /YStep StripBBox 3 get StripBBox 1 get sub /PaintProc { pop ";
        s += Format("%s /line strip_inity def << /ImageType 1 /Height thisstripheight /Width imageWidth\n/ImageMatrix [ imageWidth 0 0 imageHeight neg 0 imageHeight strip_inity sub ] /BitsPerComponent 8\n",
                    b.colour ? "1 1 1 setrgbcolor" : "1 setgray");
        s += Format("/MultipleDataSources false /Decode [%s] /DataSource {picdata} >> image } >> matrix makepattern setpattern\n", decode);
        s += "<< /ImageType 1 /Height thisstripheight /Width masknumbytes 8 mul /ImageMatrix [ imageWidth 0 0 imageHeight neg 0 imageHeight strip_inity sub ]\n/Decode [1 0] /BitsPerComponent  1 /DataSource {maskdata} /Interpolate false def>> imagemask grestore } for\n";
    } else {
        s += "/zWMimgDict 20 dict def\nzWMimgDict begin\n/ImageType 1 def\n/Height imageHeight def\n/Width imageWidth def\n/ImageMatrix [Width 0 0 Height 0 0] def\n/MultipleDataSources false def\n/DataSource { picdata } cvx def\n";
        s += Format("/BitsPerComponent 8 def\n/Decode [%s] def\n/Interpolate false def\nend\n", decode);
        s += "zWMimgDict image\n";
    }
    s += "ZWMgstate setgstate\nZWMStateFlag {gsave}if\n";
    s += "end\n%%End Zelor Watermark Draw\n";
    return true;
}
