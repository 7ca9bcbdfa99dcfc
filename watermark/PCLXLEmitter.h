#pragma once
// PCLXLEmitter: writes PCL XL (binary, low byte first) into a caller-owned
// ByteBuffer. Each writing member appends one operator with its attributes,
// one data item or one block of embedded data to the buffer passed last and
// answers true; false when a step failed or a check refused the input (what
// was appended before stays: callers drop the buffer on false). Graphics
// state that was written is cached, and an operator that would not change
// it is left out. Members that take 32-bit coordinates move the page origin
// and scale around the operator so the 16-bit wire coordinates fit.
// Strings go out as ANSI bytes of at most 65,534 bytes; longer ones are
// refused. Never throws (out of memory aside).
#include "utilities/utilitiesdll/strings/ByteBuffer.h"
#include "utilities/ground/CZString.h"
#include "utilities/ground/KqUtilApi.h"
#include "platform/gdi/WinGdi.h"
#include "platform/system/WinTypes.h"

class PCLXLEmitter {
public:
    // The page transformation written around one operator.
    struct CONVERSION_CTM {
        LONG originX;
        LONG originY;
        WORD rotation;  // degrees; 0 writes none
        float scaleX;   // 1.0 writes none
        float scaleY;
    };
    // Paper direction of xl_setcoordinate: the page orientation angle.
    enum E_PAPER_DIRECTION {
        PAPER_DIRECTION_0 = 1,
        PAPER_DIRECTION_180 = 2,
        PAPER_DIRECTION_90 = 3,
        PAPER_DIRECTION_270 = 4
    };
    // Kinds of a brush or pen source record.
    enum SourceKind { SOURCE_NULL = 0, SOURCE_GRAY = 1, SOURCE_RGB = 2, SOURCE_PATTERN = 3, SOURCE_UNKNOWN = 4 };
    // Clip states.
    enum ClipState { CLIP_PAGE = 0, CLIP_RECTANGLE = 1, CLIP_REPLACED = 2, CLIP_INTERSECTED = 3, CLIP_UNKNOWN = 4 };

    PCLXLEmitter();
    PCLXLEmitter(const PCLXLEmitter&) = default;
    PCLXLEmitter& operator=(const PCLXLEmitter&) = default;
    virtual ~PCLXLEmitter() = default;

    // ---- Primitives ---------------------------------------------------------------------------
    bool xlputubyte(unsigned short value, ByteBuffer& out);
    bool xlputuint16(unsigned short value, ByteBuffer& out);
    bool xlputuint32(ULONG value, ByteBuffer& out);
    bool xlputsint16(short value, ByteBuffer& out);
    bool xlputsint32(LONG value, ByteBuffer& out);
    bool xlputreal32(float value, ByteBuffer& out);
    bool xlputbulkdata(ULONG length, const unsigned char* bytes, ByteBuffer& out);
    // The ANSI bytes of the text, no terminator, no tag (the stream header line).
    bool xlputstring(const CZString& text, ByteBuffer& out);
    bool xl_tag(unsigned short tag, ByteBuffer& out);
    bool xl_attribute(unsigned short id, ByteBuffer& out);
    bool xl_embeddeddata_hdr(ULONG length, ByteBuffer& out);
    bool xl_embeddeddata_data(ULONG length, const unsigned char* bytes, ByteBuffer& out);
    bool xl_embeddeddata(ULONG length, const unsigned char* bytes, ByteBuffer& out);

    // ---- Data items ---------------------------------------------------------------------------
    bool xl_data_ubyte(unsigned short value, ByteBuffer& out);
    bool xl_data_ubyte_xy(unsigned short x, unsigned short y, ByteBuffer& out);
    bool xl_data_ubyte_box(unsigned short x1, unsigned short y1, unsigned short x2, unsigned short y2, ByteBuffer& out);
    bool xl_data_ubyte_array_hdr(unsigned short count, ByteBuffer& out);
    bool xl_data_ubyte_array(unsigned short count, const unsigned char* values, ByteBuffer& out);
    bool xl_data_ubyte_array_data(unsigned short count, const unsigned char* values, ByteBuffer& out);

    bool xl_data_uint16(unsigned short value, ByteBuffer& out);
    bool xl_data_uint16_xy(unsigned short x, unsigned short y, ByteBuffer& out);
    bool xl_data_uint16_box(unsigned short x1, unsigned short y1, unsigned short x2, unsigned short y2, ByteBuffer& out);
    bool xl_data_uint16_array_hdr(unsigned short count, ByteBuffer& out);
    bool xl_data_uint16_array(unsigned short count, const unsigned short* values, ByteBuffer& out);
    bool xl_data_uint16_array_data(unsigned short count, const unsigned short* values, ByteBuffer& out);

    bool xl_data_uint32(ULONG value, ByteBuffer& out);
    bool xl_data_uint32_xy(ULONG x, ULONG y, ByteBuffer& out);
    bool xl_data_uint32_box(ULONG x1, ULONG y1, ULONG x2, ULONG y2, ByteBuffer& out);
    bool xl_data_uint32_array_hdr(unsigned short count, ByteBuffer& out);
    bool xl_data_uint32_array(unsigned short count, const ULONG* values, ByteBuffer& out);
    bool xl_data_uint32_array_data(unsigned short count, const ULONG* values, ByteBuffer& out);

    bool xl_data_sint16(short value, ByteBuffer& out);
    bool xl_data_sint16_xy(short x, short y, ByteBuffer& out);
    bool xl_data_sint16_box(short x1, short y1, short x2, short y2, ByteBuffer& out);
    bool xl_data_sint16_array_hdr(unsigned short count, ByteBuffer& out);
    bool xl_data_sint16_array(unsigned short count, const short* values, ByteBuffer& out);
    bool xl_data_sint16_array_data(unsigned short count, const short* values, ByteBuffer& out);

    bool xl_data_sint32(LONG value, ByteBuffer& out);
    bool xl_data_sint32_xy(LONG x, LONG y, ByteBuffer& out);
    bool xl_data_sint32_box(LONG x1, LONG y1, LONG x2, LONG y2, ByteBuffer& out);
    bool xl_data_sint32_array_hdr(unsigned short count, ByteBuffer& out);
    bool xl_data_sint32_array(unsigned short count, const LONG* values, ByteBuffer& out);
    bool xl_data_sint32_array_data(unsigned short count, const LONG* values, ByteBuffer& out);

    bool xl_data_real32(float value, ByteBuffer& out);
    bool xl_data_real32_xy(float x, float y, ByteBuffer& out);
    bool xl_data_real32_box(float x1, float y1, float x2, float y2, ByteBuffer& out);
    bool xl_data_real32_array_hdr(unsigned short count, ByteBuffer& out);
    bool xl_data_real32_array(unsigned short count, const float* values, ByteBuffer& out);
    bool xl_data_real32_array_data(unsigned short count, const float* values, ByteBuffer& out);

    // Byte pairs and boxes when every value (as unsigned 16-bit) is at most 255.
    bool xl_data_u16or8_xy(unsigned short x, unsigned short y, ByteBuffer& out);
    bool xl_data_u16or8_box(unsigned short x1, unsigned short y1, unsigned short x2, unsigned short y2,
                            ByteBuffer& out);
    bool xl_data_s16or8_xy(short x, short y, ByteBuffer& out);
    bool xl_data_s16or8_box(short x1, short y1, short x2, short y2, ByteBuffer& out);
    // A ubyte array whose count is always the 16-bit form (stream names).
    bool xl_data_stream_array_hdr(unsigned short count, ByteBuffer& out);
    bool xl_data_stream_array(unsigned short count, const unsigned char* bytes, ByteBuffer& out);
    bool xl_data_stream_array_data(unsigned short count, const unsigned char* bytes, ByteBuffer& out);

    // ---- Session, page and data source ---------------------------------------------------------
    bool xl_beginsession(unsigned short unitsX, unsigned short unitsY, unsigned char measure,
                         unsigned char errorReport, ByteBuffer& out);
    bool xl_endsession(ByteBuffer& out);
    bool xl_opendatasource(unsigned char sourceType, unsigned char dataOrg, ByteBuffer& out);
    bool xl_closedatasource(ByteBuffer& out);
    // Negative shorts and empty strings are left out.
    bool xl_beginpage(short orientation, short mediaSource, short mediaSize, const CZString& mediaType,
                      short mediaDestination, short duplexMode, bool duplex, short duplexSide, ByteBuffer& out);
    bool xl_beginpage(short orientation, short mediaSource, const CZString& mediaSizeName, const CZString& mediaType,
                      short mediaDestination, short duplexMode, bool duplex, short duplexSide, ByteBuffer& out);
    bool xl_beginpage(short orientation, short mediaSource, float width, float height, unsigned char units,
                      const CZString& mediaType, short mediaDestination, short duplexMode, bool duplex,
                      short duplexSide, ByteBuffer& out);
    bool xl_endpage(unsigned short copies, ByteBuffer& out);
    bool xl_comment(const CZString& text, ByteBuffer& out);

    // ---- Page transformation -------------------------------------------------------------------
    bool xl_setpagedefaultctm(ByteBuffer& out);
    bool xl_setpageorigin(short x, short y, ByteBuffer& out);
    // As many SetPageOrigin steps as the offset needs; (0, 0) writes one.
    bool xl_setpageorigin(LONG x, LONG y, ByteBuffer& out);
    bool xl_setpagerotation(short angle, ByteBuffer& out);
    bool xl_setpagescale(float sx, float sy, ByteBuffer& out);

    // ---- Graphics state ------------------------------------------------------------------------
    bool xl_pushgs(ByteBuffer& out);
    bool xl_popgs(ByteBuffer& out);
    bool xl_setbrushsource_null(ByteBuffer& out);
    bool xl_setbrushsource_gray(unsigned char level, ByteBuffer& out);
    // colour: red in bits 0-7, green 8-15, blue 16-23.
    bool xl_setbrushsource_rgb(ULONG colour, ByteBuffer& out);
    bool xl_setbrushsource_pattern(short patternId, short originX, short originY, unsigned short destWidth,
                                   unsigned short destHeight, ByteBuffer& out);
    bool xl_setpensource_null(ByteBuffer& out);
    bool xl_setpensource_gray(unsigned char level, ByteBuffer& out);
    bool xl_setpensource_rgb(ULONG colour, ByteBuffer& out);
    bool xl_setpensource_pattern(short patternId, short originX, short originY, unsigned short destWidth,
                                 unsigned short destHeight, ByteBuffer& out);
    bool xl_setfillmode(unsigned char mode, ByteBuffer& out);
    bool xl_setmiterlimit(unsigned short limit, ByteBuffer& out);
    bool xl_setlinecap(unsigned char cap, ByteBuffer& out);
    bool xl_setlinejoin(unsigned char join, ByteBuffer& out);
    bool xl_setpenwidth(unsigned short width, ByteBuffer& out);
    // A solid line.
    bool xl_setlinedash(ByteBuffer& out);
    // dashes: 16-bit lengths, low byte first; an odd byte count is refused.
    bool xl_setlinedash(const ByteBuffer& dashes, unsigned short offset, ByteBuffer& out);
    bool xl_setclipreplace(unsigned char region, ByteBuffer& out);
    bool xl_setclipintersect(unsigned char region, ByteBuffer& out);
    bool xl_setcliprectangle(unsigned char region, POINTL p1, POINTL p2, ByteBuffer& out);
    bool xl_setcliptopage(ByteBuffer& out);
    bool xl_setpathtoclip(ByteBuffer& out);
    bool xl_setmode(unsigned char clipMode, ByteBuffer& out);
    bool xl_setpainttxmode(unsigned char mode, ByteBuffer& out);
    bool xl_setsourcetxmode(unsigned char mode, ByteBuffer& out);
    bool xl_setrop(unsigned char rop, ByteBuffer& out);
    bool xl_setcolorspace_simple(unsigned char space, ByteBuffer& out);
    // The palette is padded with zeros to 2, 16 or 256 entries; a larger one is refused.
    bool xl_setcolorspace_palette(unsigned char space, unsigned char depth, const ByteBuffer& palette,
                                  ByteBuffer& out);
    bool xl_setneutralaxis(unsigned short value, unsigned short attributeId, ByteBuffer& out);
    bool xl_setneutralaxis_text_vector_raster(unsigned short text, unsigned short vector, unsigned short raster,
                                              ByteBuffer& out);
    bool xl_setcolortreatment(unsigned short treatment, ByteBuffer& out);
    bool xl_setcolortrapping(unsigned short trapping, ByteBuffer& out);
    bool xl_setadaptivehalftoning(unsigned short value, unsigned short attributeId, ByteBuffer& out);
    bool xl_setadaptivehalftoning_text_vector_raster(unsigned short text, unsigned short vector,
                                                     unsigned short raster, ByteBuffer& out);
    bool xl_sethalftonemethod(unsigned short value, unsigned short attributeId, ByteBuffer& out);
    bool xl_sethalftonemethod(unsigned short x, unsigned short y, unsigned short attributeId, ByteBuffer& out);
    bool xl_sethalftonemethod_text_vector_raster(unsigned short text, unsigned short vector,
                                                 unsigned short raster, ByteBuffer& out);
    // Defines a raster pattern and selects it as brush or pen, unless it is already.
    bool xl_setpatternbrush(unsigned char colorSpace, unsigned char paletteDepth, const ByteBuffer& palette,
                            unsigned char colorMapping, unsigned char colorDepth, unsigned short srcWidth,
                            unsigned short srcHeight, unsigned short destWidth, unsigned short destHeight,
                            short patternId, unsigned char persistence, unsigned char compressMode,
                            unsigned char padBytes, const ByteBuffer& data, short originX, short originY,
                            ByteBuffer& out);
    bool xl_setpatternpen(unsigned char colorSpace, unsigned char paletteDepth, const ByteBuffer& palette,
                          unsigned char colorMapping, unsigned char colorDepth, unsigned short srcWidth,
                          unsigned short srcHeight, unsigned short destWidth, unsigned short destHeight,
                          short patternId, unsigned char persistence, unsigned char compressMode,
                          unsigned char padBytes, const ByteBuffer& data, short originX, short originY,
                          ByteBuffer& out);

    // ---- Paths and figures in 16-bit coordinates (a coordinate outside -32768..32767 is refused)
    bool xl_newpath(ByteBuffer& out);
    bool xl_closesubpath(ByteBuffer& out);
    bool xl_paintpath(ByteBuffer& out);
    bool xl_setcursorrel(POINTL delta, ByteBuffer& out);
    bool xl_arcpath(POINTL p1, POINTL p2, POINTL start, POINTL end, unsigned char direction, ByteBuffer& out);
    bool xl_chord(POINTL p1, POINTL p2, POINTL start, POINTL end, ByteBuffer& out);
    bool xl_chordpath(POINTL p1, POINTL p2, POINTL start, POINTL end, ByteBuffer& out);
    bool xl_ellipse(POINTL p1, POINTL p2, ByteBuffer& out);
    bool xl_ellipsepath(POINTL p1, POINTL p2, ByteBuffer& out);
    bool xl_bezierpath(POINTL c1, POINTL c2, POINTL end, ByteBuffer& out);
    bool xl_linepath(POINTS end, ByteBuffer& out);
    // Raw point data of pointType (0 ubyte, 1 sbyte: 2 bytes a point; 2 uint16, 3 sint16: 4 bytes).
    bool xl_linepath(unsigned short count, const unsigned char* data, unsigned char pointType, bool relative,
                     ByteBuffer& out);
    bool xl_bezierpath(unsigned short count, const unsigned char* data, unsigned char pointType, bool relative,
                       ByteBuffer& out);

    // ---- Images, raster patterns and scan lines ------------------------------------------------
    bool xl_beginimage(unsigned char colorMapping, unsigned char colorDepth, unsigned short srcWidth,
                       unsigned short srcHeight, unsigned short destWidth, unsigned short destHeight,
                       ByteBuffer& out);
    bool xl_readimage_hdr(unsigned short startLine, unsigned short blockHeight, unsigned char compressMode,
                          unsigned char padBytes, ULONG length, ByteBuffer& out);
    bool xl_readimage_data(ULONG length, const unsigned char* bytes, ByteBuffer& out);
    bool xl_readimage(unsigned short startLine, unsigned short blockHeight, unsigned char compressMode,
                      unsigned char padBytes, ULONG length, const unsigned char* bytes, ByteBuffer& out);
    bool xl_endimage(ByteBuffer& out);
    bool xl_beginrastpattern(unsigned char colorMapping, unsigned char colorDepth, unsigned short srcWidth,
                             unsigned short srcHeight, unsigned short destWidth, unsigned short destHeight,
                             short patternId, unsigned char persistence, ByteBuffer& out);
    bool xl_readrastpattern_hdr(unsigned short startLine, unsigned short blockHeight, unsigned char compressMode,
                                unsigned char padBytes, ULONG length, ByteBuffer& out);
    bool xl_readrastpattern_data(const ByteBuffer& data, ByteBuffer& out);
    bool xl_readrastpattern(unsigned short startLine, unsigned short blockHeight, unsigned char compressMode,
                            unsigned char padBytes, const ByteBuffer& data, ByteBuffer& out);
    bool xl_endrastpattern(ByteBuffer& out);
    bool xl_beginscan(ByteBuffer& out);
    bool xl_endscan(ByteBuffer& out);
    bool xl_scanlinerel(unsigned short lines, ByteBuffer& out);
    // One scan line of count x pairs from start, as ScanLineRel with its data
    // block; xl_scanline_data takes absolute (first x, last x) pairs.
    bool xl_scanline_data(POINTL start, unsigned short count, const POINTS* pairs, ByteBuffer& out);
    bool xl_scanlinerel_data(POINTL start, unsigned short count, const POINTS* pairs, ByteBuffer& out);

    // ---- Fonts and text ------------------------------------------------------------------------
    bool xl_BeginFontHeader(const CZString& name, ByteBuffer& out);
    bool xl_ReadFontHeader(unsigned short length, const unsigned char* bytes, ByteBuffer& out);
    bool xl_EndFontHeader(ByteBuffer& out);
    bool xl_BeginChar(const CZString& name, ByteBuffer& out);
    bool xl_ReadChar(unsigned short code, ULONG length, const unsigned char* bytes, ByteBuffer& out);
    bool xl_EndChar(ByteBuffer& out);
    bool xl_RemoveFont(const CZString& name, ByteBuffer& out);
    bool xl_SetFont(const CZString& name, float size, unsigned short symbolSet, ByteBuffer& out);
    bool xl_SetCharAngle(unsigned short angle, ByteBuffer& out);
    bool xl_SetCharScale(float x, float y, ByteBuffer& out);
    bool xl_SetCharShear(float x, float y, ByteBuffer& out);
    bool xl_SetCharBoldValue(float value, ByteBuffer& out);
    bool xl_SetCharSubMode(unsigned short count, const unsigned char* modes, ByteBuffer& out);
    bool xl_SetCharAttributes(unsigned char writingMode, ByteBuffer& out);
    // codes: count 16-bit character codes, low byte first; the spacing
    // arrays (count values each) are written when their flag is non-zero.
    bool xl_Text(unsigned short count, const unsigned char* codes, int withX, int withY, const short* xSpacing,
                 const short* ySpacing, ByteBuffer& out);
    bool xl_TextPath(unsigned short count, const unsigned char* codes, int withX, int withY, const short* xSpacing,
                     const short* ySpacing, ByteBuffer& out);
    void xl_initfontcgs();

    // ---- Streams (an empty name is refused) ------------------------------------------------------
    bool xl_beginstream(const CZString& name, ByteBuffer& out);
    bool xl_readstream(ULONG length, ByteBuffer& out);
    bool xl_endstream(ByteBuffer& out);
    bool xl_execstream(const CZString& name, ByteBuffer& out);
    bool xl_removestream(const CZString& name, ByteBuffer& out);

    // Resets the cached state (not the line dash); writes nothing.
    bool xl_initcgs();

    // Compresses rows of image data for ReadImage: delta rows against the
    // previous row (starting from zeros, rows of 3 x rowBytes, each prefixed
    // by its 16-bit length) when both flags are set, else run-length rows of
    // rowBytes padded with zeros to a multiple of four. False when a row
    // cannot be encoded.
    bool Compress(bool colour, bool deltaRow, LONG rowBytes, LONG rows, const unsigned char* data, ByteBuffer& out);

    // ---- Coordinate conversion and point runs ----------------------------------------------------
    // Centres the points (changed in place) and divides them so they fit 16
    // bits; false only for a null conversion.
    bool xl_check_range(int count, POINTL* points, CONVERSION_CTM* ctm);
    POINTL xl_convert_point(const CONVERSION_CTM* ctm, POINTL point);
    POINTL xl_convert_point(const CONVERSION_CTM* ctm, POINTL point, POINTL previous);
    bool xl_set_convctm(const CONVERSION_CTM* ctm, ByteBuffer& out);
    bool xl_restore_convctm(const CONVERSION_CTM* ctm, ByteBuffer& out);
    int xl_make_typemask(int value);
    // Size of one point in the chosen type: 2, 4, or 0 when none fits.
    int xl_get_type(int mask, unsigned char* type);
    // The longest run of points from the start that one point type holds,
    // encoded; taken is the number of points (0 with type 255 when none, -1
    // when no type fits). relative (in: allowed when non-null; out: chosen).
    ByteBuffer xl_convert_points_range(LONG count, const POINTL* points, const CONVERSION_CTM* ctm,
                                       unsigned char* pointType, LONG* taken, POINTL* previous, bool* relative,
                                       bool curves);
    bool xl_setcursor(POINTL point, ByteBuffer& out);
    bool xl_pie(POINTL p1, POINTL p2, POINTL start, POINTL end, ByteBuffer& out);
    bool xl_rectangle(POINTL p1, POINTL p2, ByteBuffer& out);
    bool xl_rectanglepath(POINTL p1, POINTL p2, ByteBuffer& out);
    bool xl_roundrectangle(POINTL p1, POINTL p2, POINTL ellipse, ByteBuffer& out);
    bool xl_roundrectanglepath(POINTL p1, POINTL p2, POINTL ellipse, ByteBuffer& out);
    // The polyline as LinePath/LineRelPath runs; current is the pen position, updated.
    bool xl_linepath(LONG count, const POINTL* points, POINTL* current, ByteBuffer& out);
    // Whole curves (three points each) as BezierPath/BezierRelPath runs;
    // one or two points left over are not written and give false.
    bool xl_bezierpath(LONG count, const POINTL* points, POINTL* current, ByteBuffer& out);
    bool xl_point_to_bpoint(unsigned short count, const POINTS* points, unsigned char* pointType, ByteBuffer& out);
    bool xl_linepath(unsigned short count, const POINTS* points, ByteBuffer& out);
    bool xl_bezierpath(unsigned short count, const POINTS* points, ByteBuffer& out);
    float fHypot(float a, float b);
    bool xl_setcoordinate(E_PAPER_DIRECTION direction, const XFORM* transform, ByteBuffer& out);

private:
    struct SourceState {
        int kind = SOURCE_UNKNOWN;
        unsigned char gray = 0;
        ULONG rgb = 0;
        unsigned char patternSpace = 255;
        unsigned char patternDepth = 0;
        ByteBuffer patternPalette;
        ByteBuffer patternData;
    };
    struct FontState {
        bool established = false;
        unsigned short charAngle = 0;
        float scaleX = 1.0f;
        float scaleY = 1.0f;
        float shearX = 0.0f;
        float shearY = 0.0f;
        float boldValue = 0.0f;
        unsigned char subMode = 0;
        unsigned char writingMode = 0;
        CZString fontName;
        float charSize = 0.0f;
        unsigned short symbolSet = 0;
    };

    bool WriteStringArray(const CZString& text, unsigned short attribute, ByteBuffer& out);
    bool WriteStreamName(const CZString& name, unsigned char op, ByteBuffer& out);
    bool WriteOriginSteps(long long x, long long y, ByteBuffer& out);
    bool WriteOp(unsigned char op, ByteBuffer& out);
    bool WriteUbyteAttr(unsigned short value, unsigned short attribute, ByteBuffer& out);
    bool SourceNull(SourceState& state, unsigned char op, unsigned short attribute, ByteBuffer& out);
    bool SourceGray(SourceState& state, unsigned char level, unsigned char op, ByteBuffer& out);
    bool SourceRgb(SourceState& state, ULONG colour, unsigned char op, ByteBuffer& out);
    bool SourcePattern(short patternId, short originX, short originY, unsigned short destWidth,
                       unsigned short destHeight, unsigned char op, ByteBuffer& out);
    bool SetPattern(SourceState& state, bool brush, unsigned char colorSpace, unsigned char paletteDepth,
                    const ByteBuffer& palette, unsigned char colorMapping, unsigned char colorDepth,
                    unsigned short srcWidth, unsigned short srcHeight, unsigned short destWidth,
                    unsigned short destHeight, short patternId, unsigned char persistence,
                    unsigned char compressMode, unsigned char padBytes, const ByteBuffer& data, short originX,
                    short originY, ByteBuffer& out);
    bool ReadHeader(unsigned char op, unsigned short startLine, unsigned short blockHeight,
                    unsigned char compressMode, unsigned char padBytes, ULONG length, ByteBuffer& out);
    bool RawPath(unsigned char op, unsigned short count, const unsigned char* data, unsigned char pointType,
                 ByteBuffer& out);
    bool TextOp(unsigned char op, unsigned short count, const unsigned char* codes, int withX, int withY,
                const short* xSpacing, const short* ySpacing, ByteBuffer& out);
    bool ScanLineBlock(POINTL start, unsigned short count, const POINTS* pairs, bool absolute, ByteBuffer& out);
    bool ConvertedFigure(int count, const POINTL* points, unsigned char op, bool ellipse, POINTL ellipseSize,
                         ByteBuffer& out);
    bool Points16(unsigned short count, const POINTS* points, unsigned char op, ByteBuffer& out);
    void PageTransformed();

    unsigned char m_fillMode;
    unsigned short m_miterLimit;
    unsigned char m_lineCap;
    unsigned char m_lineJoin;
    unsigned char m_patternTxMode;
    unsigned char m_sourceTxMode;
    unsigned char m_rop;
    FontState m_font;
    unsigned char m_colorSpace;
    unsigned char m_paletteDepth = 0;
    ByteBuffer m_palette;
    int m_clipState;
    unsigned char m_clipMode;
    unsigned char m_clipRegion;
    LONG m_clipRect[4] = {0, 0, 0, 0};
    SourceState m_brush;
    ByteBuffer m_lineDash;
    unsigned short m_dashOffset = 0;
    SourceState m_pen;
    unsigned short m_penWidth;
};
