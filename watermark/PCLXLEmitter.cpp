/*
 * Appends PCL XL operations in binary form to a buffer the caller owns. An operation is written as
 * data items, each followed by the id of the attribute it fills, and then the operator that
 * consumes them; bulk bytes follow the operator behind a length. Member fields remember graphics
 * and font settings already written, so that a repeated setting can return true without output.
 * Those fields must match what the printer has in force, which is why xl_initcgs makes them
 * unknown at construction and belongs before a stream that starts afresh. A false result can leave
 * part of an operation in the buffer.
 */
#include "watermark/PCLXLEmitter.h"

#include <cstring>
#include <type_traits>
#include <vector>

namespace {

// Data-type tags.
enum : unsigned char {
    // The codes are regular: for the same element type the array tag is the scalar tag plus 0x08,
    // the pair tag plus 0x10 and the box tag plus 0x20. For example 0xC1 is one 16-bit value, 0xC9
    // an array, 0xD1 a pair and 0xE1 a box.
    T_UBYTE = 0xC0, T_UINT16 = 0xC1, T_UINT32 = 0xC2, T_SINT16 = 0xC3, T_SINT32 = 0xC4, T_REAL32 = 0xC5,
    T_UBYTE_ARRAY = 0xC8, T_UINT16_ARRAY = 0xC9, T_UINT32_ARRAY = 0xCA, T_SINT16_ARRAY = 0xCB,
    T_SINT32_ARRAY = 0xCC, T_REAL32_ARRAY = 0xCD,
    T_UBYTE_XY = 0xD0, T_UINT16_XY = 0xD1, T_UINT32_XY = 0xD2, T_SINT16_XY = 0xD3, T_SINT32_XY = 0xD4,
    T_REAL32_XY = 0xD5,
    T_UBYTE_BOX = 0xE0, T_UINT16_BOX = 0xE1, T_UINT32_BOX = 0xE2, T_SINT16_BOX = 0xE3, T_SINT32_BOX = 0xE4,
    T_REAL32_BOX = 0xE5,
    T_ATTR_UBYTE = 0xF8, T_ATTR_UINT16 = 0xF9, T_EMBEDDED_LONG = 0xFA, T_EMBEDDED_BYTE = 0xFB
};

// Attribute ids.
enum : unsigned short {
    // The values here all lie below 256, so xl_attribute writes them in its one-byte form.
    A_PALETTE_DEPTH = 2, A_COLOR_SPACE = 3, A_NULL_BRUSH = 4, A_NULL_PEN = 5, A_PALETTE_DATA = 6,
    A_PATTERN_SELECT_ID = 8, A_GRAY_LEVEL = 9, A_RGB_COLOR = 11, A_PATTERN_ORIGIN = 12,
    A_NEW_DESTINATION_SIZE = 13, A_ALL_OBJECT_TYPES = 29, A_TEXT_OBJECTS = 30, A_VECTOR_OBJECTS = 31,
    A_RASTER_OBJECTS = 32, A_MEDIA_DESTINATION = 36, A_MEDIA_SIZE = 37, A_MEDIA_SOURCE = 38, A_MEDIA_TYPE = 39,
    A_ORIENTATION = 40, A_PAGE_ANGLE = 41, A_PAGE_ORIGIN = 42, A_PAGE_SCALE = 43, A_ROP3 = 44, A_TX_MODE = 45,
    A_CUSTOM_MEDIA_SIZE = 47, A_CUSTOM_MEDIA_SIZE_UNITS = 48, A_PAGE_COPIES = 49, A_SIMPLEX_PAGE_MODE = 52,
    A_DUPLEX_PAGE_MODE = 53, A_DUPLEX_PAGE_SIDE = 54, A_ARC_DIRECTION = 65, A_BOUNDING_BOX = 66,
    A_DASH_OFFSET = 67, A_END_POINT = 69, A_FILL_MODE = 70, A_LINE_CAP_STYLE = 71, A_LINE_JOIN_STYLE = 72,
    A_MITER_LENGTH = 73, A_LINE_DASH_STYLE = 74, A_PEN_WIDTH = 75, A_POINT = 76, A_NUMBER_OF_POINTS = 77,
    A_SOLID_LINE = 78, A_START_POINT = 79, A_POINT_TYPE = 80, A_CONTROL_POINT1 = 81, A_CONTROL_POINT2 = 82,
    A_CLIP_REGION = 83, A_CLIP_MODE = 84, A_COLOR_DEPTH = 98, A_BLOCK_HEIGHT = 99, A_COLOR_MAPPING = 100,
    A_COMPRESS_MODE = 101, A_DESTINATION_SIZE = 103, A_PATTERN_PERSISTENCE = 104, A_PATTERN_DEFINE_ID = 105,
    A_SOURCE_HEIGHT = 107, A_SOURCE_WIDTH = 108, A_START_LINE = 109, A_PAD_BYTES_MULTIPLE = 110,
    A_NUMBER_OF_SCAN_LINES = 115, A_COLOR_TREATMENT = 120, A_COMMENT_DATA = 129, A_DATA_ORG = 130,
    A_MEASURE = 134, A_SOURCE_TYPE = 136, A_UNITS_PER_MEASURE = 137, A_STREAM_NAME = 139,
    A_STREAM_DATA_LENGTH = 140, A_ERROR_REPORT = 143, A_CHAR_ANGLE = 161, A_CHAR_CODE = 162,
    A_CHAR_DATA_SIZE = 163, A_CHAR_SCALE = 164, A_CHAR_SHEAR = 165, A_CHAR_SIZE = 166,
    A_FONT_HEADER_LENGTH = 167, A_FONT_NAME = 168, A_FONT_FORMAT = 169, A_SYMBOL_SET = 170, A_TEXT_DATA = 171,
    A_CHAR_SUB_MODE_ARRAY = 172, A_WRITING_MODE = 173, A_X_SPACING_DATA = 175, A_Y_SPACING_DATA = 176,
    A_CHAR_BOLD_VALUE = 177
};

// Operators.
enum : unsigned char {
    // An operator is a single byte with no length or operand count. It acts on the attributes
    // written since the previous operator, so it has to come after them.
    O_BEGIN_SESSION = 0x41, O_END_SESSION = 0x42, O_BEGIN_PAGE = 0x43, O_END_PAGE = 0x44, O_COMMENT = 0x47,
    O_OPEN_DATA_SOURCE = 0x48, O_CLOSE_DATA_SOURCE = 0x49, O_BEGIN_FONT_HEADER = 0x4F, O_READ_FONT_HEADER = 0x50,
    O_END_FONT_HEADER = 0x51, O_BEGIN_CHAR = 0x52, O_READ_CHAR = 0x53, O_END_CHAR = 0x54, O_REMOVE_FONT = 0x55,
    O_SET_CHAR_ATTRIBUTES = 0x56, O_SET_COLOR_TREATMENT = 0x58, O_BEGIN_STREAM = 0x5B, O_READ_STREAM = 0x5C,
    O_END_STREAM = 0x5D, O_EXEC_STREAM = 0x5E, O_REMOVE_STREAM = 0x5F, O_POP_GS = 0x60, O_PUSH_GS = 0x61,
    O_SET_CLIP_REPLACE = 0x62, O_SET_BRUSH_SOURCE = 0x63, O_SET_CHAR_ANGLE = 0x64, O_SET_CHAR_SCALE = 0x65,
    O_SET_CHAR_SHEAR = 0x66, O_SET_CLIP_INTERSECT = 0x67, O_SET_CLIP_RECTANGLE = 0x68, O_SET_CLIP_TO_PAGE = 0x69,
    O_SET_COLOR_SPACE = 0x6A, O_SET_HALFTONE_METHOD = 0x6D, O_SET_FILL_MODE = 0x6E, O_SET_FONT = 0x6F,
    O_SET_LINE_DASH = 0x70, O_SET_LINE_CAP = 0x71, O_SET_LINE_JOIN = 0x72, O_SET_MITER_LIMIT = 0x73,
    O_SET_PAGE_DEFAULT_CTM = 0x74, O_SET_PAGE_ORIGIN = 0x75, O_SET_PAGE_ROTATION = 0x76, O_SET_PAGE_SCALE = 0x77,
    O_SET_PATTERN_TX_MODE = 0x78, O_SET_PEN_SOURCE = 0x79, O_SET_PEN_WIDTH = 0x7A, O_SET_ROP = 0x7B,
    O_SET_SOURCE_TX_MODE = 0x7C, O_SET_CHAR_BOLD_VALUE = 0x7D, O_SET_NEUTRAL_AXIS = 0x7E, O_SET_CLIP_MODE = 0x7F,
    O_SET_PATH_TO_CLIP = 0x80, O_SET_CHAR_SUB_MODE = 0x81, O_CLOSE_SUB_PATH = 0x84, O_NEW_PATH = 0x85,
    O_PAINT_PATH = 0x86, O_ARC_PATH = 0x91, O_SET_COLOR_TRAPPING = 0x92, O_BEZIER_PATH = 0x93,
    O_SET_ADAPTIVE_HALFTONING = 0x94, O_BEZIER_REL_PATH = 0x95, O_CHORD = 0x96, O_CHORD_PATH = 0x97,
    O_ELLIPSE = 0x98, O_ELLIPSE_PATH = 0x99, O_LINE_PATH = 0x9B, O_LINE_REL_PATH = 0x9D, O_TEXT = 0xA8,
    O_TEXT_PATH = 0xA9, O_BEGIN_IMAGE = 0xB0, O_READ_IMAGE = 0xB1, O_END_IMAGE = 0xB2,
    O_BEGIN_RAST_PATTERN = 0xB3, O_READ_RAST_PATTERN = 0xB4, O_END_RAST_PATTERN = 0xB5, O_BEGIN_SCAN = 0xB6,
    O_END_SCAN = 0xB8, O_SCAN_LINE_REL = 0xB9
};

// Keeps a string's length within the 16-bit count of an array, so that the casts to unsigned short
// further down lose nothing.
const size_t kMaxStringBytes = 65534;

// Keeps the low eight bits; callers that can hold larger values have to check or split them first.
void Put8(ByteBuffer& out, unsigned value) { out.push_back(static_cast<unsigned char>(value)); }
// Low byte first, as in the other multi-byte writers here: 0x012C becomes 2C 01.
void Put16(ByteBuffer& out, unsigned value) {
    out.push_back(static_cast<unsigned char>(value));
    out.push_back(static_cast<unsigned char>(value >> 8));
}
// Shifts out four bytes from the lowest up: 0x12345678 becomes 78 56 34 12 whatever the byte order
// of the host.
void Put32(ByteBuffer& out, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<unsigned char>(value >> shift));
}
// Copies the bit pattern instead of converting the number, so 1.0 is written as 00 00 80 3F.
void PutReal(ByteBuffer& out, float value) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    Put32(out, bits);
}
// The element count of an array is itself a tagged value, in the shortest form that holds it: 200
// gives C0 C8, 300 gives C1 2C 01.
void PutCount(ByteBuffer& out, unsigned short count) {
    if (count < 256) {
        Put8(out, T_UBYTE);
        Put8(out, count);
    } else {
        Put8(out, T_UINT16);
        Put16(out, count);
    }
}
// Guards the narrowing of LONG coordinates to 16 bits. Both limits, -32768 and 32767, are
// accepted.
bool Fits16(LONG value) { return value >= -32768 && value <= 32767; }
bool Fits16(POINTL p) { return Fits16(p.x) && Fits16(p.y); }

// The ANSI bytes of a string without the terminator; false beyond the
// 16-bit count of an array.
bool AnsiBytes(const CZString& text, std::vector<char>& bytes) {
    // One trailing zero byte is taken off, so the count covers the characters alone. The bytes are
    // filled in even when the result is false; callers test the result before they write anything.
    bytes = text.GetAsMultiByte();
    if (!bytes.empty() && bytes.back() == '\0') bytes.pop_back();
    return bytes.size() <= kMaxStringBytes;
}

}  // namespace

// Starts with the settings unknown, so that the first call of a cached setting reaches the output.
PCLXLEmitter::PCLXLEmitter() { xl_initcgs(); }

// ---- Primitives ---------------------------------------------------------------------------------

bool PCLXLEmitter::xlputubyte(unsigned short value, ByteBuffer& out) { Put8(out, value); return true; }
bool PCLXLEmitter::xlputuint16(unsigned short value, ByteBuffer& out) { Put16(out, value); return true; }
bool PCLXLEmitter::xlputuint32(ULONG value, ByteBuffer& out) { Put32(out, value); return true; }
// The cast keeps the two's complement bits: -2 is written as FE FF.
bool PCLXLEmitter::xlputsint16(short value, ByteBuffer& out) { Put16(out, static_cast<unsigned short>(value)); return true; }
bool PCLXLEmitter::xlputsint32(LONG value, ByteBuffer& out) { Put32(out, static_cast<std::uint32_t>(value)); return true; }
bool PCLXLEmitter::xlputreal32(float value, ByteBuffer& out) { PutReal(out, value); return true; }

// Raw bytes without tag or length. Zero length succeeds even with a null pointer, while a null
// pointer with a length is refused before anything is written.
bool PCLXLEmitter::xlputbulkdata(ULONG length, const unsigned char* bytes, ByteBuffer& out) {
    if (length == 0) return true;
    if (bytes == nullptr) return false;
    out.insert(out.end(), bytes, bytes + length);
    return true;
}

// Writes the characters alone, without tag, count or terminator, and so has no length limit.
// WriteStringArray is the form that makes an attribute value.
bool PCLXLEmitter::xlputstring(const CZString& text, ByteBuffer& out) {
    std::vector<char> bytes = text.GetAsMultiByte();
    if (!bytes.empty() && bytes.back() == '\0') bytes.pop_back();
    out.insert(out.end(), bytes.begin(), bytes.end());
    return true;
}

// Tags and operators share this one-byte form; the upper half of the argument is dropped.
bool PCLXLEmitter::xl_tag(unsigned short tag, ByteBuffer& out) { Put8(out, tag); return true; }

// Names the data item written just before it. Id 37 gives F8 25; an id from 256 up takes the other
// tag and two bytes.
bool PCLXLEmitter::xl_attribute(unsigned short id, ByteBuffer& out) {
    if (id < 256) {
        Put8(out, T_ATTR_UBYTE);
        Put8(out, id);
    } else {
        Put8(out, T_ATTR_UINT16);
        Put16(out, id);
    }
    return true;
}

// The length has a one-byte and a four-byte form with nothing between: 255 gives FB FF, 256 gives
// FA 00 01 00 00. Exactly this many bytes must follow, or the reader takes data for tags.
bool PCLXLEmitter::xl_embeddeddata_hdr(ULONG length, ByteBuffer& out) {
    if (length <= 255) {
        Put8(out, T_EMBEDDED_BYTE);
        Put8(out, length);
    } else {
        Put8(out, T_EMBEDDED_LONG);
        Put32(out, length);
    }
    return true;
}

// Continues after xl_embeddeddata_hdr and can be called several times, as long as the pieces add
// up to the announced length.
bool PCLXLEmitter::xl_embeddeddata_data(ULONG length, const unsigned char* bytes, ByteBuffer& out) {
    return xlputbulkdata(length, bytes, out);
}

bool PCLXLEmitter::xl_embeddeddata(ULONG length, const unsigned char* bytes, ByteBuffer& out) {
    // Tested before the header goes out, so that a missing buffer does not leave a length without
    // its bytes.
    if (length != 0 && bytes == nullptr) return false;
    return xl_embeddeddata_hdr(length, out) && xl_embeddeddata_data(length, bytes, out);
}

// ---- Data items ---------------------------------------------------------------------------------

namespace {

// Chooses the writer from the element type at compile time. The float test has to precede the last
// branch: a float also has four bytes, and the cast there would convert 1.5 to the integer 1
// instead of keeping its bits.
template <typename T>
void PutValue(ByteBuffer& out, T value) {
    if constexpr (sizeof(T) == 1) {
        Put8(out, value);
    } else if constexpr (std::is_same<T, float>::value) {
        PutReal(out, value);
    } else if constexpr (sizeof(T) == 2) {
        Put16(out, static_cast<unsigned short>(value));
    } else {
        Put32(out, static_cast<std::uint32_t>(value));
    }
}

// Elements without tag or count, for arrays whose header was written separately. A null pointer is
// accepted when the count is zero.
template <typename T>
bool PutArrayData(ByteBuffer& out, unsigned short count, const T* values) {
    if (count != 0 && values == nullptr) return false;
    for (unsigned short i = 0; i < count; ++i) PutValue(out, values[i]);
    return true;
}

template <typename T>
bool PutArray(ByteBuffer& out, unsigned char tag, unsigned short count, const T* values) {
    // PutArrayData makes the same test, but only after the tag and count would have been written.
    if (count != 0 && values == nullptr) return false;
    Put8(out, tag);
    PutCount(out, count);
    return PutArrayData(out, count, values);
}

}  // namespace

// Generates six methods for one element type: single value, pair, box, array header, whole array
// and array elements alone. Arg is the parameter type of the single, pair and box forms, Elem the
// type of the array elements. The element type after the cast decides how many bytes PutValue
// writes, so it has to agree with the tags passed in.
#define KQ_XL_DATA_FAMILY(name, Arg, Elem, tag, xyTag, boxTag, arrayTag, cast)                                    \
    bool PCLXLEmitter::xl_data_##name(Arg value, ByteBuffer& out) {                                               \
        Put8(out, tag);                                                                                           \
        PutValue(out, cast(value));                                                                               \
        return true;                                                                                              \
    }                                                                                                             \
    bool PCLXLEmitter::xl_data_##name##_xy(Arg x, Arg y, ByteBuffer& out) {                                       \
        Put8(out, xyTag);                                                                                         \
        PutValue(out, cast(x));                                                                                   \
        PutValue(out, cast(y));                                                                                   \
        return true;                                                                                              \
    }                                                                                                             \
    bool PCLXLEmitter::xl_data_##name##_box(Arg x1, Arg y1, Arg x2, Arg y2, ByteBuffer& out) {                    \
        Put8(out, boxTag);                                                                                        \
        PutValue(out, cast(x1));                                                                                  \
        PutValue(out, cast(y1));                                                                                  \
        PutValue(out, cast(x2));                                                                                  \
        PutValue(out, cast(y2));                                                                                  \
        return true;                                                                                              \
    }                                                                                                             \
    bool PCLXLEmitter::xl_data_##name##_array_hdr(unsigned short count, ByteBuffer& out) {                        \
        Put8(out, arrayTag);                                                                                      \
        PutCount(out, count);                                                                                     \
        return true;                                                                                              \
    }                                                                                                             \
    bool PCLXLEmitter::xl_data_##name##_array(unsigned short count, const Elem* values, ByteBuffer& out) {        \
        return PutArray(out, arrayTag, count, values);                                                            \
    }                                                                                                             \
    bool PCLXLEmitter::xl_data_##name##_array_data(unsigned short count, const Elem* values, ByteBuffer& out) {   \
        return PutArrayData(out, count, values);                                                                  \
    }

// The byte family takes unsigned short parameters. Without this cast PutValue would see a two-byte
// type and write two bytes behind a one-byte tag. Values above 255 lose their upper bits: 300
// becomes 44.
#define KQ_AS_BYTE(v) static_cast<unsigned char>(v)
// For the other types the parameter already has the width its tag announces.
#define KQ_AS_SELF(v) (v)
// Each line below adds one family; tags go in the order single, pair, box, array. The helper
// macros are undefined afterwards, so they exist for these lines alone.
KQ_XL_DATA_FAMILY(ubyte, unsigned short, unsigned char, T_UBYTE, T_UBYTE_XY, T_UBYTE_BOX, T_UBYTE_ARRAY, KQ_AS_BYTE)
KQ_XL_DATA_FAMILY(uint16, unsigned short, unsigned short, T_UINT16, T_UINT16_XY, T_UINT16_BOX, T_UINT16_ARRAY,
                  KQ_AS_SELF)
KQ_XL_DATA_FAMILY(uint32, ULONG, ULONG, T_UINT32, T_UINT32_XY, T_UINT32_BOX, T_UINT32_ARRAY, KQ_AS_SELF)
KQ_XL_DATA_FAMILY(sint16, short, short, T_SINT16, T_SINT16_XY, T_SINT16_BOX, T_SINT16_ARRAY, KQ_AS_SELF)
KQ_XL_DATA_FAMILY(sint32, LONG, LONG, T_SINT32, T_SINT32_XY, T_SINT32_BOX, T_SINT32_ARRAY, KQ_AS_SELF)
KQ_XL_DATA_FAMILY(real32, float, float, T_REAL32, T_REAL32_XY, T_REAL32_BOX, T_REAL32_ARRAY, KQ_AS_SELF)
#undef KQ_AS_BYTE
#undef KQ_AS_SELF
#undef KQ_XL_DATA_FAMILY

bool PCLXLEmitter::xl_data_u16or8_xy(unsigned short x, unsigned short y, ByteBuffer& out) {
    // Both values have to fit, because a pair has one tag for its two numbers: (200, 10) takes
    // three bytes, D0 C8 0A, while (200, 300) takes five in the 16-bit form.
    if (x <= 255 && y <= 255) return xl_data_ubyte_xy(x, y, out);
    return xl_data_uint16_xy(x, y, out);
}

bool PCLXLEmitter::xl_data_u16or8_box(unsigned short x1, unsigned short y1, unsigned short x2, unsigned short y2,
                                      ByteBuffer& out) {
    // One corner value above 255 moves the whole box to the 16-bit form, nine bytes instead of
    // five.
    if (x1 <= 255 && y1 <= 255 && x2 <= 255 && y2 <= 255) return xl_data_ubyte_box(x1, y1, x2, y2, out);
    return xl_data_uint16_box(x1, y1, x2, y2, out);
}

bool PCLXLEmitter::xl_data_s16or8_xy(short x, short y, ByteBuffer& out) {
    // Going through unsigned short makes negative numbers large, so -1 becomes 65535 and fails the
    // test. Only 0 to 255 passes, which the unsigned byte form can represent.
    auto small = [](short v) { return static_cast<unsigned short>(v) <= 255; };
    if (small(x) && small(y)) return xl_data_ubyte_xy(static_cast<unsigned short>(x), static_cast<unsigned short>(y), out);
    return xl_data_sint16_xy(x, y, out);
}

bool PCLXLEmitter::xl_data_s16or8_box(short x1, short y1, short x2, short y2, ByteBuffer& out) {
    // The same test for four values; a single negative or large one selects the signed 16-bit box.
    auto small = [](short v) { return static_cast<unsigned short>(v) <= 255; };
    if (small(x1) && small(y1) && small(x2) && small(y2)) {
        return xl_data_ubyte_box(static_cast<unsigned short>(x1), static_cast<unsigned short>(y1),
                                 static_cast<unsigned short>(x2), static_cast<unsigned short>(y2), out);
    }
    return xl_data_sint16_box(x1, y1, x2, y2, out);
}

// Unlike PutCount this writes the count in 16 bits even when it is small: 5 gives C8 C1 05 00.
// Stream names use this form.
bool PCLXLEmitter::xl_data_stream_array_hdr(unsigned short count, ByteBuffer& out) {
    Put8(out, T_UBYTE_ARRAY);
    Put8(out, T_UINT16);
    Put16(out, count);
    return true;
}

bool PCLXLEmitter::xl_data_stream_array(unsigned short count, const unsigned char* bytes, ByteBuffer& out) {
    // Refuses a missing buffer before the header is written.
    if (count != 0 && bytes == nullptr) return false;
    return xl_data_stream_array_hdr(count, out) && xl_data_stream_array_data(count, bytes, out);
}

bool PCLXLEmitter::xl_data_stream_array_data(unsigned short count, const unsigned char* bytes, ByteBuffer& out) {
    return PutArrayData(out, count, bytes);
}

// ---- Helpers ------------------------------------------------------------------------------------

bool PCLXLEmitter::WriteOp(unsigned char op, ByteBuffer& out) { return xl_tag(op, out); }

// The common case of a byte value and its attribute: value 1 for attribute 40 becomes C0 01 F8 28.
// Callers pass wider types, of which the low byte is written, so negative values that mean absent
// must be filtered out beforehand.
bool PCLXLEmitter::WriteUbyteAttr(unsigned short value, unsigned short attribute, ByteBuffer& out) {
    return xl_data_ubyte(value, out) && xl_attribute(attribute, out);
}

// Converts first and writes afterwards, so a string that is too long fails without touching the
// output. An empty string is written as an array of zero elements.
bool PCLXLEmitter::WriteStringArray(const CZString& text, unsigned short attribute, ByteBuffer& out) {
    std::vector<char> bytes;
    if (!AnsiBytes(text, bytes)) return false;
    return xl_data_ubyte_array(static_cast<unsigned short>(bytes.size()),
                               reinterpret_cast<const unsigned char*>(bytes.data()), out) &&
           xl_attribute(attribute, out);
}

bool PCLXLEmitter::WriteStreamName(const CZString& name, unsigned char op, ByteBuffer& out) {
    std::vector<char> bytes;
    // A stream must have a name. The second emptiness test covers a text whose conversion leaves
    // no bytes once the terminator is gone.
    if (name.IsEmpty() || !AnsiBytes(name, bytes) || bytes.empty()) return false;
    return xl_data_stream_array(static_cast<unsigned short>(bytes.size()),
                                reinterpret_cast<const unsigned char*>(bytes.data()), out) &&
           xl_attribute(A_STREAM_NAME, out) && WriteOp(op, out);
}

// ---- Session, page and data source --------------------------------------------------------------

bool PCLXLEmitter::xl_beginsession(unsigned short unitsX, unsigned short unitsY, unsigned char measure,
                                   unsigned char errorReport, ByteBuffer& out) {
    // The units are a 16-bit pair even when small; 600 by 600 starts with D1 58 02 58 02. The
    // evaluation stops at the first part that fails, as in the other chains of this kind.
    return xl_data_uint16_xy(unitsX, unitsY, out) && xl_attribute(A_UNITS_PER_MEASURE, out) &&
           WriteUbyteAttr(measure, A_MEASURE, out) && WriteUbyteAttr(errorReport, A_ERROR_REPORT, out) &&
           WriteOp(O_BEGIN_SESSION, out);
}

bool PCLXLEmitter::xl_endsession(ByteBuffer& out) { return WriteOp(O_END_SESSION, out); }

// Belongs between the start of the session and the first page, since image, font and text data are
// read from the source it opens.
bool PCLXLEmitter::xl_opendatasource(unsigned char sourceType, unsigned char dataOrg, ByteBuffer& out) {
    return WriteUbyteAttr(sourceType, A_SOURCE_TYPE, out) && WriteUbyteAttr(dataOrg, A_DATA_ORG, out) &&
           WriteOp(O_OPEN_DATA_SOURCE, out);
}

bool PCLXLEmitter::xl_closedatasource(ByteBuffer& out) { return WriteOp(O_CLOSE_DATA_SOURCE, out); }


// The common end of the three xl_beginpage overloads, which differ in how they give the paper
// size. It uses their parameters by name and returns from the calling method on every path, so
// nothing after it would run. An empty media type and a negative destination or side leave the
// attribute out. One-sided pages write the simplex attribute with 0; two-sided pages write the
// duplex mode and, if given, the side.
#define KQ_PAGE_TAIL()                                                                                         \
    do {                                                                                                       \
        if (!mediaType.IsEmpty() && !WriteStringArray(mediaType, A_MEDIA_TYPE, out)) return false;             \
        if (mediaDestination >= 0 && !WriteUbyteAttr(mediaDestination, A_MEDIA_DESTINATION, out)) return false; \
        if (!duplex) {                                                                                         \
            if (!WriteUbyteAttr(0, A_SIMPLEX_PAGE_MODE, out)) return false;                                    \
        } else {                                                                                               \
            if (!WriteUbyteAttr(static_cast<unsigned short>(duplexMode), A_DUPLEX_PAGE_MODE, out)) return false; \
            if (duplexSide >= 0 && !WriteUbyteAttr(duplexSide, A_DUPLEX_PAGE_SIDE, out)) return false;         \
        }                                                                                                      \
        return WriteOp(O_BEGIN_PAGE, out);                                                                     \
    } while (0)

// Paper size by number. A negative orientation, source or size means not given, and its attribute
// is left out rather than written as a byte.
bool PCLXLEmitter::xl_beginpage(short orientation, short mediaSource, short mediaSize, const CZString& mediaType,
                                short mediaDestination, short duplexMode, bool duplex, short duplexSide,
                                ByteBuffer& out) {
    if (orientation >= 0 && !WriteUbyteAttr(orientation, A_ORIENTATION, out)) return false;
    if (mediaSource >= 0 && !WriteUbyteAttr(mediaSource, A_MEDIA_SOURCE, out)) return false;
    if (mediaSize >= 0 && !WriteUbyteAttr(mediaSize, A_MEDIA_SIZE, out)) return false;
    KQ_PAGE_TAIL();
}

// Paper size by name: the same attribute as the numeric form, with a byte array as its value. An
// empty name leaves it out.
bool PCLXLEmitter::xl_beginpage(short orientation, short mediaSource, const CZString& mediaSizeName,
                                const CZString& mediaType, short mediaDestination, short duplexMode, bool duplex,
                                short duplexSide, ByteBuffer& out) {
    if (orientation >= 0 && !WriteUbyteAttr(orientation, A_ORIENTATION, out)) return false;
    if (mediaSource >= 0 && !WriteUbyteAttr(mediaSource, A_MEDIA_SOURCE, out)) return false;
    if (!mediaSizeName.IsEmpty() && !WriteStringArray(mediaSizeName, A_MEDIA_SIZE, out)) return false;
    KQ_PAGE_TAIL();
}

// Paper size by measure: width and height as a pair of floats, followed by the code of their unit.
// Unlike the size in the other overloads these two attributes are written unconditionally.
bool PCLXLEmitter::xl_beginpage(short orientation, short mediaSource, float width, float height, unsigned char units,
                                const CZString& mediaType, short mediaDestination, short duplexMode, bool duplex,
                                short duplexSide, ByteBuffer& out) {
    if (orientation >= 0 && !WriteUbyteAttr(orientation, A_ORIENTATION, out)) return false;
    if (mediaSource >= 0 && !WriteUbyteAttr(mediaSource, A_MEDIA_SOURCE, out)) return false;
    if (!xl_data_real32_xy(width, height, out) || !xl_attribute(A_CUSTOM_MEDIA_SIZE, out)) return false;
    if (!WriteUbyteAttr(units, A_CUSTOM_MEDIA_SIZE_UNITS, out)) return false;
    KQ_PAGE_TAIL();
}
#undef KQ_PAGE_TAIL

bool PCLXLEmitter::xl_endpage(unsigned short copies, ByteBuffer& out) {
    // Zero copies means that the number is not stated. Otherwise two copies give C1 02 00 F8 31
    // before the operator.
    if (copies != 0 && !(xl_data_uint16(copies, out) && xl_attribute(A_PAGE_COPIES, out))) return false;
    return WriteOp(O_END_PAGE, out);
}

bool PCLXLEmitter::xl_comment(const CZString& text, ByteBuffer& out) {
    // An empty comment succeeds without writing an operator.
    if (text.IsEmpty()) return true;
    return WriteStringArray(text, A_COMMENT_DATA, out) && WriteOp(O_COMMENT, out);
}

// ---- Page transformation ------------------------------------------------------------------------

void PCLXLEmitter::PageTransformed() {
    // A remembered clip rectangle is given in page coordinates, so after a change of origin, angle
    // or scale the same numbers describe another area and must be sent again. Clipping to the page
    // carries no coordinates and stays known.
    if (m_clipState != CLIP_PAGE) m_clipState = CLIP_UNKNOWN;
}

// Returns to the page's default matrix, which counts as a transformation for the clip cache just
// like the others.
bool PCLXLEmitter::xl_setpagedefaultctm(ByteBuffer& out) {
    PageTransformed();
    return WriteOp(O_SET_PAGE_DEFAULT_CTM, out);
}

// The 16-bit form writes one operator. The cached clip is dropped before the writing, so even a
// failed call cannot leave a stale rectangle behind.
bool PCLXLEmitter::xl_setpageorigin(short x, short y, ByteBuffer& out) {
    PageTransformed();
    return xl_data_sint16_xy(x, y, out) && xl_attribute(A_PAGE_ORIGIN, out) && WriteOp(O_SET_PAGE_ORIGIN, out);
}

// Splits a shift too large for 16 bits into several, relying on successive origins adding up. An x
// of 70000 goes out as 32767, 32767 and 4466; an axis that has finished earlier contributes zeros.
bool PCLXLEmitter::WriteOriginSteps(long long x, long long y, ByteBuffer& out) {
    auto clamp = [](long long v) { return v < -32768 ? -32768LL : (v > 32767 ? 32767LL : v); };
    // The test stands at the end so that a shift of (0, 0) still writes one operator.
    do {
        long long stepX = clamp(x);
        long long stepY = clamp(y);
        if (!xl_setpageorigin(static_cast<short>(stepX), static_cast<short>(stepY), out)) return false;
        x -= stepX;
        y -= stepY;
    } while (x != 0 || y != 0);
    return true;
}

// The wider type of the parameters keeps the remaining distance exact while the steps are taken
// off.
bool PCLXLEmitter::xl_setpageorigin(LONG x, LONG y, ByteBuffer& out) { return WriteOriginSteps(x, y, out); }

// Brings the angle into -360 to 360 without changing its direction: 450 becomes 90 and -810
// becomes -90. Angles inside the range pass unchanged.
bool PCLXLEmitter::xl_setpagerotation(short angle, ByteBuffer& out) {
    int a = angle;
    if (a < -360) {
        a %= 360;
        // A multiple of a full turn stays a full turn instead of becoming zero: -720 gives -360,
        // and 720 gives 360 in the other branch.
        if (a == 0) a = -360;
    } else if (a > 360) {
        a %= 360;
        if (a == 0) a = 360;
    }
    PageTransformed();
    return xl_data_sint16(static_cast<short>(a), out) && xl_attribute(A_PAGE_ANGLE, out) &&
           WriteOp(O_SET_PAGE_ROTATION, out);
}

// The factors are written as floats, without a test for zero or negative values.
bool PCLXLEmitter::xl_setpagescale(float sx, float sy, ByteBuffer& out) {
    PageTransformed();
    return xl_data_real32_xy(sx, sy, out) && xl_attribute(A_PAGE_SCALE, out) && WriteOp(O_SET_PAGE_SCALE, out);
}

// ---- Graphics state -----------------------------------------------------------------------------

bool PCLXLEmitter::xl_pushgs(ByteBuffer& out) { return WriteOp(O_PUSH_GS, out); }
bool PCLXLEmitter::xl_popgs(ByteBuffer& out) { return WriteOp(O_POP_GS, out); }

// Brush and pen share this routine with their own state, operator and attribute. The state changes
// after a successful write, so a failure does not make the next call believe that the source is
// set.
bool PCLXLEmitter::SourceNull(SourceState& state, unsigned char op, unsigned short attribute, ByteBuffer& out) {
    if (state.kind == SOURCE_NULL) return true;
    if (!(WriteUbyteAttr(0, attribute, out) && WriteOp(op, out))) return false;
    state.kind = SOURCE_NULL;
    return true;
}

// A repeat needs both the same kind and the same level. The level alone is not enough, because
// another kind of source may have been set since.
bool PCLXLEmitter::SourceGray(SourceState& state, unsigned char level, unsigned char op, ByteBuffer& out) {
    if (state.kind == SOURCE_GRAY && state.gray == level) return true;
    if (!(WriteUbyteAttr(level, A_GRAY_LEVEL, out) && WriteOp(op, out))) return false;
    state.kind = SOURCE_GRAY;
    state.gray = level;
    return true;
}

// The colour has red in its lowest byte, as a COLORREF does: 0x332211 is written as the bytes 11
// 22 33. The comparison uses the whole number, including the top byte that is not written.
bool PCLXLEmitter::SourceRgb(SourceState& state, ULONG colour, unsigned char op, ByteBuffer& out) {
    if (state.kind == SOURCE_RGB && state.rgb == colour) return true;
    const unsigned char rgb[3] = {static_cast<unsigned char>(colour), static_cast<unsigned char>(colour >> 8),
                                  static_cast<unsigned char>(colour >> 16)};
    if (!(xl_data_ubyte_array(3, rgb, out) && xl_attribute(A_RGB_COLOR, out) && WriteOp(op, out))) return false;
    state.kind = SOURCE_RGB;
    state.rgb = colour;
    return true;
}

// Selects a pattern already defined under this id. It writes its operator on each call; the
// comparison with the previous pattern is made in SetPattern.
bool PCLXLEmitter::SourcePattern(short patternId, short originX, short originY, unsigned short destWidth,
                                 unsigned short destHeight, unsigned char op, ByteBuffer& out) {
    if (!(xl_data_sint16(patternId, out) && xl_attribute(A_PATTERN_SELECT_ID, out))) return false;
    // An origin of (0, 0) is left out, but one coordinate other than zero is enough to write both.
    if ((originX != 0 || originY != 0) &&
        !(xl_data_sint16_xy(originX, originY, out) && xl_attribute(A_PATTERN_ORIGIN, out)))
        return false;
    // A destination size needs both measures. If either is zero the attribute is left out and the
    // size from the pattern's definition applies.
    if (destWidth != 0 && destHeight != 0 &&
        !(xl_data_uint16_xy(destWidth, destHeight, out) && xl_attribute(A_NEW_DESTINATION_SIZE, out)))
        return false;
    return WriteOp(op, out);
}

// The brush fills and the pen outlines. Their sources are remembered separately in m_brush and
// m_pen, so setting one leaves the other's state alone.
bool PCLXLEmitter::xl_setbrushsource_null(ByteBuffer& out) { return SourceNull(m_brush, O_SET_BRUSH_SOURCE, A_NULL_BRUSH, out); }
bool PCLXLEmitter::xl_setbrushsource_gray(unsigned char level, ByteBuffer& out) { return SourceGray(m_brush, level, O_SET_BRUSH_SOURCE, out); }
bool PCLXLEmitter::xl_setbrushsource_rgb(ULONG colour, ByteBuffer& out) { return SourceRgb(m_brush, colour, O_SET_BRUSH_SOURCE, out); }
bool PCLXLEmitter::xl_setbrushsource_pattern(short patternId, short originX, short originY, unsigned short destWidth,
                                             unsigned short destHeight, ByteBuffer& out) {
    return SourcePattern(patternId, originX, originY, destWidth, destHeight, O_SET_BRUSH_SOURCE, out);
}
bool PCLXLEmitter::xl_setpensource_null(ByteBuffer& out) { return SourceNull(m_pen, O_SET_PEN_SOURCE, A_NULL_PEN, out); }
bool PCLXLEmitter::xl_setpensource_gray(unsigned char level, ByteBuffer& out) { return SourceGray(m_pen, level, O_SET_PEN_SOURCE, out); }
bool PCLXLEmitter::xl_setpensource_rgb(ULONG colour, ByteBuffer& out) { return SourceRgb(m_pen, colour, O_SET_PEN_SOURCE, out); }
bool PCLXLEmitter::xl_setpensource_pattern(short patternId, short originX, short originY, unsigned short destWidth,
                                           unsigned short destHeight, ByteBuffer& out) {
    return SourcePattern(patternId, originX, originY, destWidth, destHeight, O_SET_PEN_SOURCE, out);
}

// Builds a setter for a one-byte setting: return if the value is already in force, otherwise write
// value, attribute and operator and then remember it. The field is updated last, so a call that
// failed is tried again next time.
#define KQ_CACHED_UBYTE(member, field, attribute, op)                                   \
    bool PCLXLEmitter::member(unsigned char value, ByteBuffer& out) {                   \
        if (field == value) return true;                                                \
        if (!(WriteUbyteAttr(value, attribute, out) && WriteOp(op, out))) return false; \
        field = value;                                                                  \
        return true;                                                                    \
    }
// The two transparency modes fill the same attribute A_TX_MODE. Their operators tell them apart,
// and each has its own field.
KQ_CACHED_UBYTE(xl_setfillmode, m_fillMode, A_FILL_MODE, O_SET_FILL_MODE)
KQ_CACHED_UBYTE(xl_setlinecap, m_lineCap, A_LINE_CAP_STYLE, O_SET_LINE_CAP)
KQ_CACHED_UBYTE(xl_setlinejoin, m_lineJoin, A_LINE_JOIN_STYLE, O_SET_LINE_JOIN)
KQ_CACHED_UBYTE(xl_setmode, m_clipMode, A_CLIP_MODE, O_SET_CLIP_MODE)
KQ_CACHED_UBYTE(xl_setpainttxmode, m_patternTxMode, A_TX_MODE, O_SET_PATTERN_TX_MODE)
KQ_CACHED_UBYTE(xl_setsourcetxmode, m_sourceTxMode, A_TX_MODE, O_SET_SOURCE_TX_MODE)
KQ_CACHED_UBYTE(xl_setrop, m_rop, A_ROP3, O_SET_ROP)
#undef KQ_CACHED_UBYTE

bool PCLXLEmitter::xl_setmiterlimit(unsigned short limit, ByteBuffer& out) {
    // The limit goes out as a 16-bit number, so the byte macro above does not fit.
    if (m_miterLimit == limit) return true;
    if (!(xl_data_uint16(limit, out) && xl_attribute(A_MITER_LENGTH, out) && WriteOp(O_SET_MITER_LIMIT, out)))
        return false;
    m_miterLimit = limit;
    return true;
}

bool PCLXLEmitter::xl_setpenwidth(unsigned short width, ByteBuffer& out) {
    // The width is in session units and 16 bits wide; it is remembered once the operator has been
    // written.
    if (m_penWidth == width) return true;
    if (!(xl_data_uint16(width, out) && xl_attribute(A_PEN_WIDTH, out) && WriteOp(O_SET_PEN_WIDTH, out)))
        return false;
    m_penWidth = width;
    return true;
}

bool PCLXLEmitter::xl_setlinedash(ByteBuffer& out) {
    // An empty m_lineDash stands for a solid line, so going back to solid writes something only
    // after a dash pattern was set.
    if (m_lineDash.empty()) return true;
    if (!(WriteUbyteAttr(0, A_SOLID_LINE, out) && WriteOp(O_SET_LINE_DASH, out))) return false;
    m_lineDash.clear();
    m_dashOffset = 0;
    return true;
}

// The lengths arrive as raw bytes, two for each number, and are copied unchanged, so the caller
// has to supply them low byte first. Eight bytes make an array of four lengths.
bool PCLXLEmitter::xl_setlinedash(const ByteBuffer& dashes, unsigned short offset, ByteBuffer& out) {
    // No lengths at all means a solid line, and the offset has no use then.
    if (dashes.empty()) return xl_setlinedash(out);
    // The array counts 16-bit lengths: an odd byte count has no array form.
    if (dashes.size() % 2 != 0 || dashes.size() / 2 > 0xFFFF) return false;
    // Pattern and offset together form the setting; a new offset with the same lengths has to be
    // written again.
    if (dashes == m_lineDash && offset == m_dashOffset) return true;
    const unsigned short count = static_cast<unsigned short>(dashes.size() / 2);
    if (!xl_data_uint16_array_hdr(count, out)) return false;
    out.insert(out.end(), dashes.begin(), dashes.end());
    if (!xl_attribute(A_LINE_DASH_STYLE, out)) return false;
    // An offset of zero is left out of the output but still remembered below.
    if (offset != 0 && !(xl_data_uint16(offset, out) && xl_attribute(A_DASH_OFFSET, out))) return false;
    if (!WriteOp(O_SET_LINE_DASH, out)) return false;
    m_lineDash = dashes;
    m_dashOffset = offset;
    return true;
}

// Written on each call: the region is taken from the current path, so the same argument can mean a
// different area the next time.
bool PCLXLEmitter::xl_setclipreplace(unsigned char region, ByteBuffer& out) {
    if (!(WriteUbyteAttr(region, A_CLIP_REGION, out) && WriteOp(O_SET_CLIP_REPLACE, out))) return false;
    m_clipState = CLIP_REPLACED;
    m_clipRegion = region;
    return true;
}

// Not skipped when repeated, because each call narrows the clip further with whatever path is
// current. The recorded state keeps an older rectangle from counting as still in force.
bool PCLXLEmitter::xl_setclipintersect(unsigned char region, ByteBuffer& out) {
    if (!(WriteUbyteAttr(region, A_CLIP_REGION, out) && WriteOp(O_SET_CLIP_INTERSECT, out))) return false;
    m_clipState = CLIP_INTERSECTED;
    m_clipRegion = region;
    return true;
}

bool PCLXLEmitter::xl_setcliprectangle(unsigned char region, POINTL p1, POINTL p2, ByteBuffer& out) {
    // Both corners are tested before any byte goes out, and that makes the casts to short below
    // lossless.
    if (!Fits16(p1) || !Fits16(p2)) return false;
    // Skips a repeat just while the rectangle is the latest clip. Another clip operation, or a
    // page transformation, changes m_clipState and forces the rectangle out again even with equal
    // numbers.
    if (m_clipState == CLIP_RECTANGLE && m_clipRegion == region && m_clipRect[0] == p1.x && m_clipRect[1] == p1.y &&
        m_clipRect[2] == p2.x && m_clipRect[3] == p2.y)
        return true;
    if (!(WriteUbyteAttr(region, A_CLIP_REGION, out) &&
          xl_data_s16or8_box(static_cast<short>(p1.x), static_cast<short>(p1.y), static_cast<short>(p2.x),
                             static_cast<short>(p2.y), out) &&
          xl_attribute(A_BOUNDING_BOX, out) && WriteOp(O_SET_CLIP_RECTANGLE, out)))
        return false;
    m_clipState = CLIP_RECTANGLE;
    m_clipRegion = region;
    m_clipRect[0] = p1.x;
    m_clipRect[1] = p1.y;
    m_clipRect[2] = p2.x;
    m_clipRect[3] = p2.y;
    return true;
}

bool PCLXLEmitter::xl_setcliptopage(ByteBuffer& out) {
    // Survives page transformations, see PageTransformed, so a new origin does not cause this
    // operator to be repeated.
    if (m_clipState == CLIP_PAGE) return true;
    if (!WriteOp(O_SET_CLIP_TO_PAGE, out)) return false;
    m_clipState = CLIP_PAGE;
    return true;
}

// Turns the clip region into the current path and leaves the clip itself alone, so the remembered
// clip state needs no change.
bool PCLXLEmitter::xl_setpathtoclip(ByteBuffer& out) { return WriteOp(O_SET_PATH_TO_CLIP, out); }

bool PCLXLEmitter::xl_setcolorspace_simple(unsigned char space, ByteBuffer& out) {
    // With a palette still in force the same space has to be written again, since that is what
    // removes the palette.
    if (m_colorSpace == space && m_palette.empty()) return true;
    // A source colour belongs to the space it was set in. After a change both sources count as
    // unknown, so the next gray or RGB call is written even if its value is the same as before.
    if (m_colorSpace != space) {
        m_brush.kind = SOURCE_UNKNOWN;
        m_pen.kind = SOURCE_UNKNOWN;
    }
    if (!(WriteUbyteAttr(space, A_COLOR_SPACE, out) && WriteOp(O_SET_COLOR_SPACE, out))) return false;
    m_colorSpace = space;
    m_palette.clear();
    return true;
}

// Sets a space for indexed pixels. It is skipped when space, depth and palette all match; the
// sizes are compared first as the cheap test.
bool PCLXLEmitter::xl_setcolorspace_palette(unsigned char space, unsigned char depth, const ByteBuffer& palette,
                                            ByteBuffer& out) {
    if (m_colorSpace == space && m_palette.size() == palette.size() && m_paletteDepth == depth &&
        m_palette == palette)
        return true;
    if (m_colorSpace != space) {
        m_brush.kind = SOURCE_UNKNOWN;
        m_pen.kind = SOURCE_UNKNOWN;
    }
    const size_t n = palette.size();
    // Three bytes for an entry when space is 2, one byte otherwise.
    const size_t entry = space == 2 ? 3 : 1;
    size_t padded;
    // The palette is filled up to 2, 16 or 256 entries, the numbers that one, four and eight bits
    // can index. With space 2, ten bytes exceed 2 * 3 = 6 and are padded to 16 * 3 = 48. More than
    // 256 entries are refused before anything is written.
    if (n <= 2 * entry) padded = 2 * entry;
    else if (n <= 16 * entry) padded = 16 * entry;
    else if (n <= 256 * entry) padded = 256 * entry;
    else return false;
    // Works on a copy, so the caller's palette keeps its length; the added entries are zero.
    ByteBuffer bytes(palette);
    bytes.resize(padded, 0);
    if (!(WriteUbyteAttr(space, A_COLOR_SPACE, out) && WriteUbyteAttr(depth, A_PALETTE_DEPTH, out) &&
          xl_data_ubyte_array(static_cast<unsigned short>(padded), bytes.data(), out) &&
          xl_attribute(A_PALETTE_DATA, out) && WriteOp(O_SET_COLOR_SPACE, out)))
        return false;
    m_colorSpace = space;
    m_paletteDepth = depth;
    // Stores the palette without its padding, because the next call compares it with a palette of
    // the caller's length.
    m_palette = palette;
    return true;
}

// The caller names the attribute and thereby the kind of objects the value applies to, for example
// A_ALL_OBJECT_TYPES or A_TEXT_OBJECTS. There is no cache, so each call is written.
bool PCLXLEmitter::xl_setneutralaxis(unsigned short value, unsigned short attributeId, ByteBuffer& out) {
    return WriteUbyteAttr(value, attributeId, out) && WriteOp(O_SET_NEUTRAL_AXIS, out);
}

// Three values under one operator, in the order text, vector, raster, for settings that differ by
// kind of object.
bool PCLXLEmitter::xl_setneutralaxis_text_vector_raster(unsigned short text, unsigned short vector,
                                                        unsigned short raster, ByteBuffer& out) {
    return WriteUbyteAttr(text, A_TEXT_OBJECTS, out) && WriteUbyteAttr(vector, A_VECTOR_OBJECTS, out) &&
           WriteUbyteAttr(raster, A_RASTER_OBJECTS, out) && WriteOp(O_SET_NEUTRAL_AXIS, out);
}

// Not remembered: a repeated treatment is written again.
bool PCLXLEmitter::xl_setcolortreatment(unsigned short treatment, ByteBuffer& out) {
    return WriteUbyteAttr(treatment, A_COLOR_TREATMENT, out) && WriteOp(O_SET_COLOR_TREATMENT, out);
}

// One value for all kinds of objects, so the attribute is fixed here instead of being a parameter.
bool PCLXLEmitter::xl_setcolortrapping(unsigned short trapping, ByteBuffer& out) {
    return WriteUbyteAttr(trapping, A_ALL_OBJECT_TYPES, out) && WriteOp(O_SET_COLOR_TRAPPING, out);
}

// As for the neutral axis, the attribute passed in selects the objects concerned.
bool PCLXLEmitter::xl_setadaptivehalftoning(unsigned short value, unsigned short attributeId, ByteBuffer& out) {
    return WriteUbyteAttr(value, attributeId, out) && WriteOp(O_SET_ADAPTIVE_HALFTONING, out);
}

bool PCLXLEmitter::xl_setadaptivehalftoning_text_vector_raster(unsigned short text, unsigned short vector,
                                                               unsigned short raster, ByteBuffer& out) {
    return WriteUbyteAttr(text, A_TEXT_OBJECTS, out) && WriteUbyteAttr(vector, A_VECTOR_OBJECTS, out) &&
           WriteUbyteAttr(raster, A_RASTER_OBJECTS, out) && WriteOp(O_SET_ADAPTIVE_HALFTONING, out);
}

// The byte form, for a method chosen by number. An overload below takes a pair for attributes
// whose value has two parts.
bool PCLXLEmitter::xl_sethalftonemethod(unsigned short value, unsigned short attributeId, ByteBuffer& out) {
    return WriteUbyteAttr(value, attributeId, out) && WriteOp(O_SET_HALFTONE_METHOD, out);
}

// Writes the pair in 16 bits even when both numbers are small.
bool PCLXLEmitter::xl_sethalftonemethod(unsigned short x, unsigned short y, unsigned short attributeId,
                                        ByteBuffer& out) {
    return xl_data_uint16_xy(x, y, out) && xl_attribute(attributeId, out) && WriteOp(O_SET_HALFTONE_METHOD, out);
}

bool PCLXLEmitter::xl_sethalftonemethod_text_vector_raster(unsigned short text, unsigned short vector,
                                                           unsigned short raster, ByteBuffer& out) {
    return WriteUbyteAttr(text, A_TEXT_OBJECTS, out) && WriteUbyteAttr(vector, A_VECTOR_OBJECTS, out) &&
           WriteUbyteAttr(raster, A_RASTER_OBJECTS, out) && WriteOp(O_SET_HALFTONE_METHOD, out);
}

// Defines a raster pattern and selects it for brush or pen in one call: colour space, pattern
// header, pixel data, end, selection. The brush flag must agree with the state passed in, since
// the flag picks the operator and the state picks what is remembered.
bool PCLXLEmitter::SetPattern(SourceState& state, bool brush, unsigned char colorSpace, unsigned char paletteDepth,
                              const ByteBuffer& palette, unsigned char colorMapping, unsigned char colorDepth,
                              unsigned short srcWidth, unsigned short srcHeight, unsigned short destWidth,
                              unsigned short destHeight, short patternId, unsigned char persistence,
                              unsigned char compressMode, unsigned char padBytes, const ByteBuffer& data,
                              short originX, short originY, ByteBuffer& out) {
    // A repeat is recognised by colour space, palette and pixel data while the source is still a
    // pattern. The depth counts only with a palette. A gray, RGB or null source set in between
    // changes the kind and causes a new definition.
    if (state.patternSpace == colorSpace && state.patternPalette.size() == palette.size() &&
        (palette.empty() || (state.patternDepth == paletteDepth && state.patternPalette == palette)) &&
        state.kind == SOURCE_PATTERN && state.patternData == data)
        return true;
    // The space comes first because the pixels are interpreted in it. Changing it also sets
    // state.kind to unknown, so the kind has to be recorded after this call, as happens at the
    // end.
    const bool spaceSet = palette.empty() ? xl_setcolorspace_simple(colorSpace, out)
                                          : xl_setcolorspace_palette(colorSpace, paletteDepth, palette, out);
    if (!spaceSet) return false;
    if (!xl_beginrastpattern(colorMapping, colorDepth, srcWidth, srcHeight, destWidth, destHeight, patternId,
                             persistence, out))
        return false;
    if (!xl_readrastpattern(0, srcHeight, compressMode, padBytes, data, out)) return false;
    if (!xl_endrastpattern(out)) return false;
    // The zeros leave out the destination size, which the definition has already given.
    const bool selected = brush ? xl_setbrushsource_pattern(patternId, originX, originY, 0, 0, out)
                                : xl_setpensource_pattern(patternId, originX, originY, 0, 0, out);
    if (!selected) return false;
    // Reached after the selection succeeded; an earlier failure returns without recording the new
    // pattern, so the next call defines it again.
    state.kind = SOURCE_PATTERN;
    state.patternSpace = colorSpace;
    state.patternDepth = paletteDepth;
    state.patternPalette = palette;
    state.patternData = data;
    return true;
}

bool PCLXLEmitter::xl_setpatternbrush(unsigned char colorSpace, unsigned char paletteDepth, const ByteBuffer& palette,
                                      unsigned char colorMapping, unsigned char colorDepth, unsigned short srcWidth,
                                      unsigned short srcHeight, unsigned short destWidth, unsigned short destHeight,
                                      short patternId, unsigned char persistence, unsigned char compressMode,
                                      unsigned char padBytes, const ByteBuffer& data, short originX, short originY,
                                      ByteBuffer& out) {
    // The sole difference from the pen version is the state and the flag, which have to be changed
    // together.
    return SetPattern(m_brush, true, colorSpace, paletteDepth, palette, colorMapping, colorDepth, srcWidth,
                      srcHeight, destWidth, destHeight, patternId, persistence, compressMode, padBytes, data,
                      originX, originY, out);
}

bool PCLXLEmitter::xl_setpatternpen(unsigned char colorSpace, unsigned char paletteDepth, const ByteBuffer& palette,
                                    unsigned char colorMapping, unsigned char colorDepth, unsigned short srcWidth,
                                    unsigned short srcHeight, unsigned short destWidth, unsigned short destHeight,
                                    short patternId, unsigned char persistence, unsigned char compressMode,
                                    unsigned char padBytes, const ByteBuffer& data, short originX, short originY,
                                    ByteBuffer& out) {
    return SetPattern(m_pen, false, colorSpace, paletteDepth, palette, colorMapping, colorDepth, srcWidth,
                      srcHeight, destWidth, destHeight, patternId, persistence, compressMode, padBytes, data,
                      originX, originY, out);
}

// ---- Paths and figures --------------------------------------------------------------------------

namespace {
// Narrows without a test of its own; callers check the point with Fits16 first.
short S(LONG v) { return static_cast<short>(v); }
}  // namespace

// Clears the current path. The path operators below then build a new one piece by piece, up to the
// painting or clipping that uses it.
bool PCLXLEmitter::xl_newpath(ByteBuffer& out) { return WriteOp(O_NEW_PATH, out); }
bool PCLXLEmitter::xl_closesubpath(ByteBuffer& out) { return WriteOp(O_CLOSE_SUB_PATH, out); }
// Uses the brush, pen, fill mode and line settings in force, so those have to be written before
// this operator.
bool PCLXLEmitter::xl_paintpath(ByteBuffer& out) { return WriteOp(O_PAINT_PATH, out); }

bool PCLXLEmitter::xl_setcursorrel(POINTL delta, ByteBuffer& out) {
    // A distance beyond 16 bits is refused here and not split into steps as WriteOriginSteps does
    // for the origin.
    if (!Fits16(delta)) return false;
    // The operator code stands here as a number because the list of operators above has no name
    // for it.
    return xl_data_s16or8_xy(S(delta.x), S(delta.y), out) && xl_attribute(A_POINT, out) && WriteOp(0x6C, out);
}

// The box encloses the full ellipse; the start and end points mark where the arc begins and stops
// on it.
bool PCLXLEmitter::xl_arcpath(POINTL p1, POINTL p2, POINTL start, POINTL end, unsigned char direction,
                              ByteBuffer& out) {
    if (!Fits16(p1) || !Fits16(p2) || !Fits16(start) || !Fits16(end)) return false;
    // Box, start and end choose their number width independently, so a box in 16 bits can be
    // followed by points in single bytes.
    if (!(xl_data_s16or8_box(S(p1.x), S(p1.y), S(p2.x), S(p2.y), out) && xl_attribute(A_BOUNDING_BOX, out) &&
          xl_data_s16or8_xy(S(start.x), S(start.y), out) && xl_attribute(A_START_POINT, out) &&
          xl_data_s16or8_xy(S(end.x), S(end.y), out) && xl_attribute(A_END_POINT, out)))
        return false;
    // Direction 1 is expressed by leaving the attribute out; other values are written.
    if (direction != 1 && !WriteUbyteAttr(direction, A_ARC_DIRECTION, out)) return false;
    return WriteOp(O_ARC_PATH, out);
}

namespace {
// The common body of chord and chord path, which differ in the operator alone. All four points are
// tested before the first byte, so a point out of range leaves the output unchanged.
bool BoxStartEnd(PCLXLEmitter& e, POINTL p1, POINTL p2, POINTL start, POINTL end, unsigned char op, ByteBuffer& out) {
    if (!Fits16(p1) || !Fits16(p2) || !Fits16(start) || !Fits16(end)) return false;
    return e.xl_data_s16or8_box(S(p1.x), S(p1.y), S(p2.x), S(p2.y), out) && e.xl_attribute(A_BOUNDING_BOX, out) &&
           e.xl_data_s16or8_xy(S(start.x), S(start.y), out) && e.xl_attribute(A_START_POINT, out) &&
           e.xl_data_s16or8_xy(S(end.x), S(end.y), out) && e.xl_attribute(A_END_POINT, out) && e.xl_tag(op, out);
}
// The same for figures that need nothing but their bounding box.
bool Box(PCLXLEmitter& e, POINTL p1, POINTL p2, unsigned char op, ByteBuffer& out) {
    if (!Fits16(p1) || !Fits16(p2)) return false;
    return e.xl_data_s16or8_box(S(p1.x), S(p1.y), S(p2.x), S(p2.y), out) && e.xl_attribute(A_BOUNDING_BOX, out) &&
           e.xl_tag(op, out);
}
}  // namespace

// Draws the figure at once, while the Path form next to it adds the same outline to the current
// path.
bool PCLXLEmitter::xl_chord(POINTL p1, POINTL p2, POINTL start, POINTL end, ByteBuffer& out) {
    return BoxStartEnd(*this, p1, p2, start, end, O_CHORD, out);
}
bool PCLXLEmitter::xl_chordpath(POINTL p1, POINTL p2, POINTL start, POINTL end, ByteBuffer& out) {
    return BoxStartEnd(*this, p1, p2, start, end, O_CHORD_PATH, out);
}
// Like the chord, painted directly with the brush and pen in force; the form below extends the
// path instead.
bool PCLXLEmitter::xl_ellipse(POINTL p1, POINTL p2, ByteBuffer& out) { return Box(*this, p1, p2, O_ELLIPSE, out); }
bool PCLXLEmitter::xl_ellipsepath(POINTL p1, POINTL p2, ByteBuffer& out) { return Box(*this, p1, p2, O_ELLIPSE_PATH, out); }

// One curve from the current point. The two control points and the end each have their own
// attribute, so their names and not their order tell them apart.
bool PCLXLEmitter::xl_bezierpath(POINTL c1, POINTL c2, POINTL end, ByteBuffer& out) {
    if (!Fits16(c1) || !Fits16(c2) || !Fits16(end)) return false;
    return xl_data_s16or8_xy(S(c1.x), S(c1.y), out) && xl_attribute(A_CONTROL_POINT1, out) &&
           xl_data_s16or8_xy(S(c2.x), S(c2.y), out) && xl_attribute(A_CONTROL_POINT2, out) &&
           xl_data_s16or8_xy(S(end.x), S(end.y), out) && xl_attribute(A_END_POINT, out) &&
           WriteOp(O_BEZIER_PATH, out);
}

// POINTS holds 16-bit coordinates already, so no range test is needed here.
bool PCLXLEmitter::xl_linepath(POINTS end, ByteBuffer& out) {
    return xl_data_s16or8_xy(end.x, end.y, out) && xl_attribute(A_END_POINT, out) && WriteOp(O_LINE_PATH, out);
}

// Many points in one operator: the attributes give the number and type, and the coordinates follow
// the operator as embedded data. The bytes are copied as they are, so the caller prepares them in
// the layout and byte order of the point type.
bool PCLXLEmitter::RawPath(unsigned char op, unsigned short count, const unsigned char* data, unsigned char pointType,
                           ByteBuffer& out) {
    ULONG length = 0;
    // Types 0 and 1 take two bytes for a point, types 2 and 3 take four: ten points of type 2 make
    // 40 bytes. The unsigned long factor keeps the product from being computed in int.
    if (pointType <= 1) length = count * 2UL;
    else if (pointType <= 3) length = count * 4UL;
    if (length != 0 && data == nullptr) return false;
    return xl_data_uint16(count, out) && xl_attribute(A_NUMBER_OF_POINTS, out) &&
           WriteUbyteAttr(pointType, A_POINT_TYPE, out) && WriteOp(op, out) && xl_embeddeddata(length, data, out);
}

// Relative points use an operator of their own; the format of the data is otherwise the same.
bool PCLXLEmitter::xl_linepath(unsigned short count, const unsigned char* data, unsigned char pointType, bool relative,
                               ByteBuffer& out) {
    return RawPath(relative ? O_LINE_REL_PATH : O_LINE_PATH, count, data, pointType, out);
}

bool PCLXLEmitter::xl_bezierpath(unsigned short count, const unsigned char* data, unsigned char pointType,
                                 bool relative, ByteBuffer& out) {
    return RawPath(relative ? O_BEZIER_REL_PATH : O_BEZIER_PATH, count, data, pointType, out);
}

// ---- Images, raster patterns and scan lines -----------------------------------------------------

bool PCLXLEmitter::xl_beginimage(unsigned char colorMapping, unsigned char colorDepth, unsigned short srcWidth,
                                 unsigned short srcHeight, unsigned short destWidth, unsigned short destHeight,
                                 ByteBuffer& out) {
    // Opens an image whose pixels are then delivered by xl_readimage in one or more blocks and
    // closed by xl_endimage. The source size counts pixels, the destination size is in session
    // units, and the printer scales from one to the other.
    return WriteUbyteAttr(colorMapping, A_COLOR_MAPPING, out) && WriteUbyteAttr(colorDepth, A_COLOR_DEPTH, out) &&
           xl_data_uint16(srcWidth, out) && xl_attribute(A_SOURCE_WIDTH, out) && xl_data_uint16(srcHeight, out) &&
           xl_attribute(A_SOURCE_HEIGHT, out) && xl_data_uint16_xy(destWidth, destHeight, out) &&
           xl_attribute(A_DESTINATION_SIZE, out) && WriteOp(O_BEGIN_IMAGE, out);
}

// The common start of image and pattern blocks. The length is the last thing written, so exactly
// that many bytes have to follow at once, with no other operator in between.
bool PCLXLEmitter::ReadHeader(unsigned char op, unsigned short startLine, unsigned short blockHeight,
                              unsigned char compressMode, unsigned char padBytes, ULONG length, ByteBuffer& out) {
    if (!(xl_data_uint16(startLine, out) && xl_attribute(A_START_LINE, out) && xl_data_uint16(blockHeight, out) &&
          xl_attribute(A_BLOCK_HEIGHT, out) && WriteUbyteAttr(compressMode, A_COMPRESS_MODE, out)))
        return false;
    // The padding attribute is left out for 0 and 4; another multiple is stated.
    if (padBytes != 0 && padBytes != 4 && !WriteUbyteAttr(padBytes, A_PAD_BYTES_MULTIPLE, out)) return false;
    return WriteOp(op, out) && xl_embeddeddata_hdr(length, out);
}

// Header and data are separate so that a large block can be produced in portions: announce the
// total length here, then call xl_readimage_data until it is reached.
bool PCLXLEmitter::xl_readimage_hdr(unsigned short startLine, unsigned short blockHeight, unsigned char compressMode,
                                    unsigned char padBytes, ULONG length, ByteBuffer& out) {
    return ReadHeader(O_READ_IMAGE, startLine, blockHeight, compressMode, padBytes, length, out);
}

// Neither counts nor checks against the announced length; that is up to the caller.
bool PCLXLEmitter::xl_readimage_data(ULONG length, const unsigned char* bytes, ByteBuffer& out) {
    return xlputbulkdata(length, bytes, out);
}

bool PCLXLEmitter::xl_readimage(unsigned short startLine, unsigned short blockHeight, unsigned char compressMode,
                                unsigned char padBytes, ULONG length, const unsigned char* bytes, ByteBuffer& out) {
    // The test precedes the header, which would otherwise promise bytes that never come.
    if (length != 0 && bytes == nullptr) return false;
    return xl_readimage_hdr(startLine, blockHeight, compressMode, padBytes, length, out) &&
           xl_readimage_data(length, bytes, out);
}

bool PCLXLEmitter::xl_endimage(ByteBuffer& out) { return WriteOp(O_END_IMAGE, out); }

// The counterpart of xl_beginimage, with the id under which the pattern is later selected and how
// long the printer keeps it.
bool PCLXLEmitter::xl_beginrastpattern(unsigned char colorMapping, unsigned char colorDepth, unsigned short srcWidth,
                                       unsigned short srcHeight, unsigned short destWidth, unsigned short destHeight,
                                       short patternId, unsigned char persistence, ByteBuffer& out) {
    // The id is a signed 16-bit value here and in SourcePattern, so both sides write the same
    // number in the same form.
    return WriteUbyteAttr(colorMapping, A_COLOR_MAPPING, out) && WriteUbyteAttr(colorDepth, A_COLOR_DEPTH, out) &&
           xl_data_uint16(srcWidth, out) && xl_attribute(A_SOURCE_WIDTH, out) && xl_data_uint16(srcHeight, out) &&
           xl_attribute(A_SOURCE_HEIGHT, out) && xl_data_uint16_xy(destWidth, destHeight, out) &&
           xl_attribute(A_DESTINATION_SIZE, out) && xl_data_sint16(patternId, out) &&
           xl_attribute(A_PATTERN_DEFINE_ID, out) && WriteUbyteAttr(persistence, A_PATTERN_PERSISTENCE, out) &&
           WriteOp(O_BEGIN_RAST_PATTERN, out);
}

// Shares ReadHeader with the images; the operator is what makes the block part of a pattern.
bool PCLXLEmitter::xl_readrastpattern_hdr(unsigned short startLine, unsigned short blockHeight,
                                          unsigned char compressMode, unsigned char padBytes, ULONG length,
                                          ByteBuffer& out) {
    return ReadHeader(O_READ_RAST_PATTERN, startLine, blockHeight, compressMode, padBytes, length, out);
}

// Takes the block as a whole buffer, so unlike the image version there is no pointer to test.
bool PCLXLEmitter::xl_readrastpattern_data(const ByteBuffer& data, ByteBuffer& out) {
    out.insert(out.end(), data.begin(), data.end());
    return true;
}

bool PCLXLEmitter::xl_readrastpattern(unsigned short startLine, unsigned short blockHeight,
                                      unsigned char compressMode, unsigned char padBytes, const ByteBuffer& data,
                                      ByteBuffer& out) {
    // The length comes from the buffer itself, which keeps the announced and the written number of
    // bytes equal.
    return xl_readrastpattern_hdr(startLine, blockHeight, compressMode, padBytes, static_cast<ULONG>(data.size()),
                                  out) &&
           xl_readrastpattern_data(data, out);
}

bool PCLXLEmitter::xl_endrastpattern(ByteBuffer& out) { return WriteOp(O_END_RAST_PATTERN, out); }
// Scan-line blocks belong between this operator and xl_endscan.
bool PCLXLEmitter::xl_beginscan(ByteBuffer& out) { return WriteOp(O_BEGIN_SCAN, out); }
bool PCLXLEmitter::xl_endscan(ByteBuffer& out) { return WriteOp(O_END_SCAN, out); }

bool PCLXLEmitter::xl_scanlinerel(unsigned short lines, ByteBuffer& out) {
    // One line is expressed by leaving the number out, so 0 and 1 give the same output.
    if (lines >= 2 && !(xl_data_uint16(lines, out) && xl_attribute(A_NUMBER_OF_SCAN_LINES, out))) return false;
    return WriteOp(O_SCAN_LINE_REL, out);
}

// Writes one line of horizontal runs as embedded data. Input pairs are either absolute start and
// end positions or already a gap and a length; both end up in the second form. The values are
// gathered first, because their largest one decides the width used for all of them.
bool PCLXLEmitter::ScanLineBlock(POINTL start, unsigned short count, const POINTS* pairs, bool absolute,
                                 ByteBuffer& out) {
    if (!Fits16(start) || (count != 0 && pairs == nullptr)) return false;
    // Pairs relative to the end of the previous pair: (gap, length), unsigned.
    std::vector<long> values;
    values.reserve(count * 2U);
    long previousEnd = start.x;
    for (unsigned short i = 0; i < count; ++i) {
        long first = pairs[i].x;
        long second = pairs[i].y;
        if (absolute) {
            // With a start x of 100 the absolute pairs (110, 120) and (130, 135) become (10, 10)
            // and (10, 5).
            first = pairs[i].x - previousEnd;
            second = pairs[i].y - pairs[i].x;
            previousEnd = pairs[i].y;
        }
        // A negative number means that runs overlap, are out of order or end before they begin.
        // Such a line is refused before anything reaches the output.
        if (first < 0 || second < 0 || first > 0xFFFF || second > 0xFFFF) return false;
        values.push_back(first);
        values.push_back(second);
    }
    bool wide = false;
    // One value from 256 up makes the whole line use two bytes for each number.
    for (long v : values) wide = wide || v >= 256;
    // Built apart from the output because its size has to precede it. The fixed part has eight
    // bytes, so two runs in byte form make a block of 12.
    ByteBuffer block;
    Put8(block, 3);
    Put16(block, static_cast<unsigned short>(start.x));
    Put16(block, static_cast<unsigned short>(start.y));
    Put16(block, count);
    Put8(block, wide ? 2 : 0);
    for (long v : values) {
        if (wide) Put16(block, static_cast<unsigned>(v));
        else Put8(block, static_cast<unsigned>(v));
    }
    return xl_scanlinerel(1, out) && xl_embeddeddata(static_cast<ULONG>(block.size()), block.data(), out);
}

// Pairs hold the first and last position of each run and must be ordered from left to right.
bool PCLXLEmitter::xl_scanline_data(POINTL start, unsigned short count, const POINTS* pairs, ByteBuffer& out) {
    return ScanLineBlock(start, count, pairs, true, out);
}

// Pairs hold gap and length already and pass through unchanged.
bool PCLXLEmitter::xl_scanlinerel_data(POINTL start, unsigned short count, const POINTS* pairs, ByteBuffer& out) {
    return ScanLineBlock(start, count, pairs, false, out);
}

// ---- Fonts and text -----------------------------------------------------------------------------

bool PCLXLEmitter::xl_BeginFontHeader(const CZString& name, ByteBuffer& out) {
    // Starts the download of a font under this name. The header bytes follow through
    // xl_ReadFontHeader, then xl_EndFontHeader; later calls refer to the font by the same name.
    return WriteStringArray(name, A_FONT_NAME, out) && WriteUbyteAttr(0, A_FONT_FORMAT, out) &&
           WriteOp(O_BEGIN_FONT_HEADER, out);
}

// One portion of the header, at most 65535 bytes because of the type of length. The size is given
// twice, as an attribute and again in front of the embedded bytes.
bool PCLXLEmitter::xl_ReadFontHeader(unsigned short length, const unsigned char* bytes, ByteBuffer& out) {
    if (length != 0 && bytes == nullptr) return false;
    return xl_data_uint16(length, out) && xl_attribute(A_FONT_HEADER_LENGTH, out) &&
           WriteOp(O_READ_FONT_HEADER, out) && xl_embeddeddata(length, bytes, out);
}

bool PCLXLEmitter::xl_EndFontHeader(ByteBuffer& out) { return WriteOp(O_END_FONT_HEADER, out); }

// Opens the download of glyphs into a font that has been defined; xl_ReadChar then adds them one
// by one until xl_EndChar.
bool PCLXLEmitter::xl_BeginChar(const CZString& name, ByteBuffer& out) {
    return WriteStringArray(name, A_FONT_NAME, out) && WriteOp(O_BEGIN_CHAR, out);
}

// One glyph with its code. The size is 32 bits wide, so larger glyphs than header portions are
// possible.
bool PCLXLEmitter::xl_ReadChar(unsigned short code, ULONG length, const unsigned char* bytes, ByteBuffer& out) {
    if (length != 0 && bytes == nullptr) return false;
    return xl_data_uint16(code, out) && xl_attribute(A_CHAR_CODE, out) && xl_data_uint32(length, out) &&
           xl_attribute(A_CHAR_DATA_SIZE, out) && WriteOp(O_READ_CHAR, out) && xl_embeddeddata(length, bytes, out);
}

bool PCLXLEmitter::xl_EndChar(ByteBuffer& out) { return WriteOp(O_END_CHAR, out); }

// Removes the font in the printer; m_font is not changed by this call.
bool PCLXLEmitter::xl_RemoveFont(const CZString& name, ByteBuffer& out) {
    return WriteStringArray(name, A_FONT_NAME, out) && WriteOp(O_REMOVE_FONT, out);
}

bool PCLXLEmitter::xl_SetFont(const CZString& name, float size, unsigned short symbolSet, ByteBuffer& out) {
    // Before the first text operator established is not yet set and the font is written even if it
    // equals the remembered one. Afterwards name, size and symbol set must all match for the call
    // to be skipped.
    if (m_font.established && m_font.fontName == name && m_font.charSize == size && m_font.symbolSet == symbolSet)
        return true;
    m_font.fontName = name;
    m_font.charSize = size;
    m_font.symbolSet = symbolSet;
    return WriteStringArray(name, A_FONT_NAME, out) && xl_data_real32(size, out) && xl_attribute(A_CHAR_SIZE, out) &&
           xl_data_uint16(symbolSet, out) && xl_attribute(A_SYMBOL_SET, out) && WriteOp(O_SET_FONT, out);
}

bool PCLXLEmitter::xl_SetCharAngle(unsigned short angle, ByteBuffer& out) {
    // Equal angles are skipped only once text has been written, as for the other character
    // settings below.
    if (m_font.established && m_font.charAngle == angle) return true;
    m_font.charAngle = angle;
    return xl_data_uint16(angle, out) && xl_attribute(A_CHAR_ANGLE, out) && WriteOp(O_SET_CHAR_ANGLE, out);
}

// A change of scale is followed by the remembered angle, so with text already written and an angle
// of 90, a new scale gives two operators: the scale, then the angle 90 again.
bool PCLXLEmitter::xl_SetCharScale(float x, float y, ByteBuffer& out) {
    if (m_font.established && m_font.scaleX == x && m_font.scaleY == y) return true;
    m_font.scaleX = x;
    m_font.scaleY = y;
    if (!(xl_data_real32_xy(x, y, out) && xl_attribute(A_CHAR_SCALE, out) && WriteOp(O_SET_CHAR_SCALE, out)))
        return false;
    // The angle is always the last of the character transformations.
    if (!m_font.established) return true;
    return xl_data_uint16(m_font.charAngle, out) && xl_attribute(A_CHAR_ANGLE, out) && WriteOp(O_SET_CHAR_ANGLE, out);
}

// Works like the scale, including the repeated angle; the shear has its own pair of fields.
bool PCLXLEmitter::xl_SetCharShear(float x, float y, ByteBuffer& out) {
    if (m_font.established && m_font.shearX == x && m_font.shearY == y) return true;
    m_font.shearX = x;
    m_font.shearY = y;
    if (!(xl_data_real32_xy(x, y, out) && xl_attribute(A_CHAR_SHEAR, out) && WriteOp(O_SET_CHAR_SHEAR, out)))
        return false;
    if (!m_font.established) return true;
    return xl_data_uint16(m_font.charAngle, out) && xl_attribute(A_CHAR_ANGLE, out) && WriteOp(O_SET_CHAR_ANGLE, out);
}

bool PCLXLEmitter::xl_SetCharBoldValue(float value, ByteBuffer& out) {
    // Floats are compared exactly, so a value computed slightly differently is written again.
    if (m_font.established && m_font.boldValue == value) return true;
    m_font.boldValue = value;
    return xl_data_real32(value, out) && xl_attribute(A_CHAR_BOLD_VALUE, out) && WriteOp(O_SET_CHAR_BOLD_VALUE, out);
}

bool PCLXLEmitter::xl_SetCharSubMode(unsigned short count, const unsigned char* modes, ByteBuffer& out) {
    // Needs at least one mode, because the first byte is read for the comparison below.
    if (count == 0 || modes == nullptr) return false;
    if (m_font.established && m_font.subMode == modes[0]) return true;
    m_font.subMode = modes[0];
    return xl_data_ubyte_array(count, modes, out) && xl_attribute(A_CHAR_SUB_MODE_ARRAY, out) &&
           WriteOp(O_SET_CHAR_SUB_MODE, out);
}

bool PCLXLEmitter::xl_SetCharAttributes(unsigned char writingMode, ByteBuffer& out) {
    // The writing mode is the one attribute carried by this operator.
    if (m_font.established && m_font.writingMode == writingMode) return true;
    m_font.writingMode = writingMode;
    return WriteUbyteAttr(writingMode, A_WRITING_MODE, out) && WriteOp(O_SET_CHAR_ATTRIBUTES, out);
}

// Writes character codes and optional spacing, then the operator. Codes are 16 bits wide and come
// as raw bytes, low byte first, so five characters are ten bytes. Spacing arrays need one value
// for each character.
bool PCLXLEmitter::TextOp(unsigned char op, unsigned short count, const unsigned char* codes, int withX, int withY,
                          const short* xSpacing, const short* ySpacing, ByteBuffer& out) {
    if (count != 0 && codes == nullptr) return false;
    // A missing spacing array matters just when its flag is set and there are characters; all
    // pointers are tested before the first byte is written.
    if ((withX && count != 0 && xSpacing == nullptr) || (withY && count != 0 && ySpacing == nullptr)) return false;
    if (!xl_data_uint16_array_hdr(count, out)) return false;
    out.insert(out.end(), codes, codes + count * 2UL);
    if (!xl_attribute(A_TEXT_DATA, out)) return false;
    if (withX && !(xl_data_sint16_array(count, xSpacing, out) && xl_attribute(A_X_SPACING_DATA, out))) return false;
    if (withY && !(xl_data_sint16_array(count, ySpacing, out) && xl_attribute(A_Y_SPACING_DATA, out))) return false;
    if (!WriteOp(op, out)) return false;
    // From here on the remembered font settings count as in force, and equal ones can be skipped.
    m_font.established = true;
    return true;
}

bool PCLXLEmitter::xl_Text(unsigned short count, const unsigned char* codes, int withX, int withY,
                           const short* xSpacing, const short* ySpacing, ByteBuffer& out) {
    return TextOp(O_TEXT, count, codes, withX, withY, xSpacing, ySpacing, out);
}

// Adds the letter outlines to the current path instead of painting them. It establishes the font
// settings in the same way as painted text.
bool PCLXLEmitter::xl_TextPath(unsigned short count, const unsigned char* codes, int withX, int withY,
                               const short* xSpacing, const short* ySpacing, ByteBuffer& out) {
    return TextOp(O_TEXT_PATH, count, codes, withX, withY, xSpacing, ySpacing, out);
}

// Resets the font part alone and leaves colours, clip and line settings known.
void PCLXLEmitter::xl_initfontcgs() { m_font = FontState(); }

// ---- Streams ------------------------------------------------------------------------------------

bool PCLXLEmitter::xl_beginstream(const CZString& name, ByteBuffer& out) { return WriteStreamName(name, O_BEGIN_STREAM, out); }

// Announces how many bytes of the stream follow and writes nothing of them; the caller appends
// exactly that number next.
bool PCLXLEmitter::xl_readstream(ULONG length, ByteBuffer& out) {
    return xl_data_uint32(length, out) && xl_attribute(A_STREAM_DATA_LENGTH, out) && WriteOp(O_READ_STREAM, out);
}

bool PCLXLEmitter::xl_endstream(ByteBuffer& out) { return WriteOp(O_END_STREAM, out); }
// Runs a stream stored earlier under the same name. Neither this nor the removal changes the
// remembered settings.
bool PCLXLEmitter::xl_execstream(const CZString& name, ByteBuffer& out) { return WriteStreamName(name, O_EXEC_STREAM, out); }
bool PCLXLEmitter::xl_removestream(const CZString& name, ByteBuffer& out) { return WriteStreamName(name, O_REMOVE_STREAM, out); }

// ---- State --------------------------------------------------------------------------------------

bool PCLXLEmitter::xl_initcgs() {
    // 255 and 0xFFFF stand for not known yet, so that the comparison in a setter fails and the
    // first real value is written.
    m_fillMode = 255;
    m_miterLimit = 0xFFFF;
    m_lineCap = 255;
    m_lineJoin = 255;
    m_patternTxMode = 255;
    m_sourceTxMode = 255;
    m_rop = 255;
    m_colorSpace = 255;
    m_palette.clear();
    // Unknown matches none of the clip comparisons, so the next rectangle or page clip goes out.
    m_clipState = CLIP_UNKNOWN;
    m_clipMode = 255;
    m_clipRegion = 255;
    // Fresh states also drop the remembered pattern data of both sources.
    m_brush = SourceState();
    m_pen = SourceState();
    m_penWidth = 0xFFFF;
    // Called last here, but also available alone for when just the font settings have become
    // uncertain.
    xl_initfontcgs();
    return true;
}
