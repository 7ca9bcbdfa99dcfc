#include "watermark/PCLXLEmitter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/PclXlDecoder.h"

namespace pclxl_emitter_test {

namespace {

using Writer = std::function<bool(PCLXLEmitter&, ByteBuffer&)>;

std::string Hex(const ByteBuffer& bytes) {
    std::string text;
    for (unsigned char b : bytes) {
        char part[4];
        std::snprintf(part, sizeof part, "%02X ", b);
        text += part;
    }
    if (!text.empty()) text.pop_back();
    return text;
}

std::string Written(const Writer& write, bool expected = true) {
    PCLXLEmitter emitter;
    ByteBuffer out;
    EXPECT_EQ(expected, write(emitter, out));
    return Hex(out);
}

POINTL P(LONG x, LONG y) { return POINTL{x, y}; }

struct ByteCase {
    const char* name;
    Writer write;
    const char* bytes;
};

TEST(PCLXLEmitterTest, ItemsAndOperatorsHaveTheirByteSequences) {
    const CZString empty;
    const ByteCase cases[] = {
        {"attribute 255", [](PCLXLEmitter& e, ByteBuffer& o) { return e.xl_attribute(255, o); }, "F8 FF"},
        {"attribute 256", [](PCLXLEmitter& e, ByteBuffer& o) { return e.xl_attribute(256, o); }, "F9 00 01"},
        {"embedded 255", [](PCLXLEmitter& e, ByteBuffer& o) { return e.xl_embeddeddata_hdr(255, o); }, "FB FF"},
        {"embedded 256", [](PCLXLEmitter& e, ByteBuffer& o) { return e.xl_embeddeddata_hdr(256, o); },
         "FA 00 01 00 00"},
        {"ubyte array 255", [](PCLXLEmitter& e, ByteBuffer& o) { return e.xl_data_ubyte_array_hdr(255, o); },
         "C8 C0 FF"},
        {"ubyte array 256", [](PCLXLEmitter& e, ByteBuffer& o) { return e.xl_data_ubyte_array_hdr(256, o); },
         "C8 C1 00 01"},
        {"stream array 5", [](PCLXLEmitter& e, ByteBuffer& o) { return e.xl_data_stream_array_hdr(5, o); },
         "C8 C1 05 00"},
        {"s16or8 255,0", [](PCLXLEmitter& e, ByteBuffer& o) { return e.xl_data_s16or8_xy(255, 0, o); }, "D0 FF 00"},
        {"s16or8 -1,0", [](PCLXLEmitter& e, ByteBuffer& o) { return e.xl_data_s16or8_xy(-1, 0, o); },
         "D3 FF FF 00 00"},
        {"u16or8 256,1", [](PCLXLEmitter& e, ByteBuffer& o) { return e.xl_data_u16or8_xy(256, 1, o); },
         "D1 00 01 01 00"},
        {"real32", [](PCLXLEmitter& e, ByteBuffer& o) { return e.xl_data_real32(1.0f, o); }, "C5 00 00 80 3F"},
        {"sint32 box", [](PCLXLEmitter& e, ByteBuffer& o) { return e.xl_data_sint32_box(-1, 0, 1, 2, o); },
         "E4 FF FF FF FF 00 00 00 00 01 00 00 00 02 00 00 00"},
        {"uint16 array", [](PCLXLEmitter& e, ByteBuffer& o) {
             const unsigned short v[2] = {1, 0x203};
             return e.xl_data_uint16_array(2, v, o);
         }, "C9 C0 02 01 00 03 02"},
        {"rotation -361", [](PCLXLEmitter& e, ByteBuffer& o) { return e.xl_setpagerotation(-361, o); },
         "C3 FF FF F8 29 76"},
        {"rotation 720", [](PCLXLEmitter& e, ByteBuffer& o) { return e.xl_setpagerotation(720, o); },
         "C3 68 01 F8 29 76"},
        {"rotation 361", [](PCLXLEmitter& e, ByteBuffer& o) { return e.xl_setpagerotation(361, o); },
         "C3 01 00 F8 29 76"},
        {"rotation -360", [](PCLXLEmitter& e, ByteBuffer& o) { return e.xl_setpagerotation(-360, o); },
         "C3 98 FE F8 29 76"},
        {"origin 40000", [](PCLXLEmitter& e, ByteBuffer& o) { return e.xl_setpageorigin(LONG(40000), LONG(0), o); },
         "D3 FF 7F 00 00 F8 2A 75 D3 41 1C 00 00 F8 2A 75"},
        {"origin 0 long", [](PCLXLEmitter& e, ByteBuffer& o) { return e.xl_setpageorigin(LONG(0), LONG(0), o); },
         "D3 00 00 00 00 F8 2A 75"},
        {"brush null", [](PCLXLEmitter& e, ByteBuffer& o) { return e.xl_setbrushsource_null(o); }, "C0 00 F8 04 63"},
        {"pen rgb", [](PCLXLEmitter& e, ByteBuffer& o) { return e.xl_setpensource_rgb(0x030201, o); },
         "C8 C0 03 01 02 03 F8 0B 79"},
        {"solid dash at start", [](PCLXLEmitter& e, ByteBuffer& o) { return e.xl_setlinedash(o); }, ""},
        {"beginpage empty", [empty](PCLXLEmitter& e, ByteBuffer& o) {
             return e.xl_beginpage(-1, -1, -1, empty, -1, -1, false, -1, o);
         }, "C0 00 F8 34 43"},
        {"beginpage duplex", [empty](PCLXLEmitter& e, ByteBuffer& o) {
             return e.xl_beginpage(1, 2, 2, CZString("PLAIN"), 0, 1, true, 0, o);
         }, "C0 01 F8 28 C0 02 F8 26 C0 02 F8 25 C8 C0 05 50 4C 41 49 4E F8 27 C0 00 F8 24 C0 01 F8 35 C0 00 F8 36 43"},
        {"beginpage custom", [empty](PCLXLEmitter& e, ByteBuffer& o) {
             return e.xl_beginpage(-1, -1, 1.0f, 2.0f, 0, empty, -1, 0, false, 0, o);
         }, "D5 00 00 80 3F 00 00 00 40 F8 2F C0 00 F8 30 C0 00 F8 34 43"},
        {"endpage 0", [](PCLXLEmitter& e, ByteBuffer& o) { return e.xl_endpage(0, o); }, "44"},
        {"endpage 2", [](PCLXLEmitter& e, ByteBuffer& o) { return e.xl_endpage(2, o); }, "C1 02 00 F8 31 44"},
        {"comment empty", [empty](PCLXLEmitter& e, ByteBuffer& o) { return e.xl_comment(empty, o); }, ""},
        {"session", [](PCLXLEmitter& e, ByteBuffer& o) { return e.xl_beginsession(600, 600, 0, 0, o); },
         "D1 58 02 58 02 F8 89 C0 00 F8 86 C0 00 F8 8F 41"},
        {"readimage pad 4", [](PCLXLEmitter& e, ByteBuffer& o) { return e.xl_readimage_hdr(0, 1, 1, 4, 3, o); },
         "C1 00 00 F8 6D C1 01 00 F8 63 C0 01 F8 65 B1 FB 03"},
        {"readimage pad 1", [](PCLXLEmitter& e, ByteBuffer& o) { return e.xl_readimage_hdr(0, 1, 1, 1, 3, o); },
         "C1 00 00 F8 6D C1 01 00 F8 63 C0 01 F8 65 C0 01 F8 6E B1 FB 03"},
        {"scanlinerel 1", [](PCLXLEmitter& e, ByteBuffer& o) { return e.xl_scanlinerel(1, o); }, "B9"},
        {"scanlinerel 2", [](PCLXLEmitter& e, ByteBuffer& o) { return e.xl_scanlinerel(2, o); }, "C1 02 00 F8 73 B9"},
        {"arc direction 1", [](PCLXLEmitter& e, ByteBuffer& o) { return e.xl_arcpath(P(0, 0), P(9, 9), P(1, 1), P(2, 2), 1, o); },
         "E0 00 00 09 09 F8 42 D0 01 01 F8 4F D0 02 02 F8 45 91"},
        {"pattern brush", [](PCLXLEmitter& e, ByteBuffer& o) { return e.xl_setbrushsource_pattern(7, 0, 0, 0, 5, o); },
         "C3 07 00 F8 08 63"},
        {"cursor 100,200", [](PCLXLEmitter& e, ByteBuffer& o) { return e.xl_setcursor(P(100, 200), o); },
         "D0 64 C8 F8 4C 6B"},
        {"exec stream", [](PCLXLEmitter& e, ByteBuffer& o) { return e.xl_execstream(CZString("WM"), o); },
         "C8 C1 02 00 57 4D F8 8B 5E"},
        {"linepath one 16-bit point", [](PCLXLEmitter& e, ByteBuffer& o) {
             const POINTS p[1] = {{300, 2}};
             return e.xl_linepath(1, p, o);
         }, "D3 2C 01 02 00 F8 45 9B"},
        {"linepath signed bytes", [](PCLXLEmitter& e, ByteBuffer& o) {
             const POINTS p[2] = {{-1, 5}, {127, 0}};
             return e.xl_linepath(2, p, o);
         }, "C1 02 00 F8 4D C0 01 F8 50 9B FB 04 FF 05 7F 00"},
        {"bezier wide", [](PCLXLEmitter& e, ByteBuffer& o) {
             const POINTS p[3] = {{-1, 200}, {0, 0}, {1, 1}};
             return e.xl_bezierpath(3, p, o);
         }, "C1 03 00 F8 4D C0 03 F8 50 93 FB 0C FF FF C8 00 00 00 00 00 01 00 01 00"},
    };
    for (const ByteCase& c : cases) EXPECT_EQ(c.bytes, Written(c.write)) << c.name;
}

TEST(PCLXLEmitterTest, RefusedInputWritesNothingAndAnswersFalse) {
    const CZString empty;
    const std::vector<std::pair<const char*, Writer>> refused = {
        {"palette 769 RGB bytes", [](PCLXLEmitter& e, ByteBuffer& o) {
             return e.xl_setcolorspace_palette(2, 8, ByteBuffer(769, 1), o);
         }},
        {"odd dash bytes", [](PCLXLEmitter& e, ByteBuffer& o) { return e.xl_setlinedash(ByteBuffer(3, 1), 0, o); }},
        {"empty stream name", [empty](PCLXLEmitter& e, ByteBuffer& o) { return e.xl_beginstream(empty, o); }},
        {"empty exec name", [empty](PCLXLEmitter& e, ByteBuffer& o) { return e.xl_execstream(empty, o); }},
        {"empty remove name", [empty](PCLXLEmitter& e, ByteBuffer& o) { return e.xl_removestream(empty, o); }},
        {"comment over 65534 bytes", [](PCLXLEmitter& e, ByteBuffer& o) {
             return e.xl_comment(CZString(u'x', 65535), o);
         }},
        {"ellipse beyond 16 bits", [](PCLXLEmitter& e, ByteBuffer& o) { return e.xl_ellipse(P(0, 0), P(40000, 1), o); }},
        {"sub-mode without bytes", [](PCLXLEmitter& e, ByteBuffer& o) { return e.xl_SetCharSubMode(0, nullptr, o); }},
        {"null transform", [](PCLXLEmitter& e, ByteBuffer& o) {
             return e.xl_setcoordinate(PCLXLEmitter::PAPER_DIRECTION_0, nullptr, o);
         }},
    };
    for (const auto& c : refused) EXPECT_EQ("", Written(c.second, false)) << c.first;
    // The longest string still goes out, with a 16-bit count.
    PCLXLEmitter emitter;
    ByteBuffer out;
    ASSERT_TRUE(emitter.xl_comment(CZString(u'x', 65534), out));
    EXPECT_EQ("C8 C1 FE FF", Hex(ByteBuffer(out.begin(), out.begin() + 4)));
    EXPECT_EQ(4u + 65534 + 3, out.size());
}

TEST(PCLXLEmitterTest, PaletteIsPaddedToItsSize) {
    PCLXLEmitter emitter;
    ByteBuffer out;
    ASSERT_TRUE(emitter.xl_setcolorspace_palette(1, 8, ByteBuffer(17, 9), out));
    const kqtest::PclXlStream stream = kqtest::DecodePclXl(out);
    ASSERT_TRUE(stream.ok) << stream.error;
    const kqtest::PclXlValue* palette = stream.operators.at(0).Find(6);
    ASSERT_NE(nullptr, palette);
    ASSERT_EQ(256u, palette->bytes.size());
    EXPECT_EQ(9, palette->bytes[16]);
    EXPECT_EQ(0, palette->bytes[17]);
    out.clear();
    EXPECT_TRUE(emitter.xl_setcolorspace_palette(1, 8, ByteBuffer(17, 9), out));
    EXPECT_TRUE(out.empty());
}

// Each cached item: written once, left out while unchanged, written again
// after xl_initcgs.
TEST(PCLXLEmitterTest, CachedStateIsWrittenOnceUntilReset) {
    const std::vector<std::pair<const char*, Writer>> items = {
        {"fill mode", [](PCLXLEmitter& e, ByteBuffer& o) { return e.xl_setfillmode(1, o); }},
        {"miter", [](PCLXLEmitter& e, ByteBuffer& o) { return e.xl_setmiterlimit(10, o); }},
        {"cap", [](PCLXLEmitter& e, ByteBuffer& o) { return e.xl_setlinecap(1, o); }},
        {"join", [](PCLXLEmitter& e, ByteBuffer& o) { return e.xl_setlinejoin(2, o); }},
        {"pen width", [](PCLXLEmitter& e, ByteBuffer& o) { return e.xl_setpenwidth(3, o); }},
        {"clip mode", [](PCLXLEmitter& e, ByteBuffer& o) { return e.xl_setmode(0, o); }},
        {"pattern tx", [](PCLXLEmitter& e, ByteBuffer& o) { return e.xl_setpainttxmode(0, o); }},
        {"source tx", [](PCLXLEmitter& e, ByteBuffer& o) { return e.xl_setsourcetxmode(1, o); }},
        {"rop", [](PCLXLEmitter& e, ByteBuffer& o) { return e.xl_setrop(204, o); }},
        {"colour space", [](PCLXLEmitter& e, ByteBuffer& o) { return e.xl_setcolorspace_simple(2, o); }},
        {"brush null", [](PCLXLEmitter& e, ByteBuffer& o) { return e.xl_setbrushsource_null(o); }},
        {"brush gray", [](PCLXLEmitter& e, ByteBuffer& o) { return e.xl_setbrushsource_gray(128, o); }},
        {"brush rgb", [](PCLXLEmitter& e, ByteBuffer& o) { return e.xl_setbrushsource_rgb(0xFF, o); }},
        {"pen null", [](PCLXLEmitter& e, ByteBuffer& o) { return e.xl_setpensource_null(o); }},
        {"pen gray", [](PCLXLEmitter& e, ByteBuffer& o) { return e.xl_setpensource_gray(7, o); }},
        {"clip rectangle", [](PCLXLEmitter& e, ByteBuffer& o) { return e.xl_setcliprectangle(1, P(0, 0), P(9, 9), o); }},
        {"clip to page", [](PCLXLEmitter& e, ByteBuffer& o) { return e.xl_setcliptopage(o); }},
        {"font", [](PCLXLEmitter& e, ByteBuffer& o) { return e.xl_SetFont(CZString("Courier"), 12.0f, 277, o); }},
        {"pattern brush", [](PCLXLEmitter& e, ByteBuffer& o) {
             return e.xl_setpatternbrush(1, 0, ByteBuffer(), 0, 0, 8, 8, 8, 8, 1, 0, 0, 0, ByteBuffer(8, 0xAA), 0, 0, o);
         }},
    };
    for (const auto& item : items) {
        PCLXLEmitter emitter;
        ByteBuffer first, second, third;
        ASSERT_TRUE(item.second(emitter, first)) << item.first;
        ASSERT_TRUE(item.second(emitter, second)) << item.first;
        emitter.xl_initcgs();
        ASSERT_TRUE(item.second(emitter, third)) << item.first;
        EXPECT_FALSE(first.empty()) << item.first;
        // The font state is only established by text; without it SetFont is always written.
        if (std::string(item.first) != "font") {
            EXPECT_TRUE(second.empty()) << item.first;
        }
        EXPECT_EQ(first, third) << item.first;
    }
}

TEST(PCLXLEmitterTest, CacheFollowsChangesAndColourSpace) {
    PCLXLEmitter emitter;
    ByteBuffer out;
    ASSERT_TRUE(emitter.xl_setbrushsource_gray(128, out));
    ASSERT_TRUE(emitter.xl_setbrushsource_gray(0, out));
    EXPECT_EQ(2u, kqtest::DecodePclXl(out).Count(0x63));
    out.clear();
    ASSERT_TRUE(emitter.xl_setbrushsource_rgb(1, out));
    ASSERT_TRUE(emitter.xl_setbrushsource_rgb(1, out));
    ASSERT_TRUE(emitter.xl_setbrushsource_rgb(2, out));
    EXPECT_EQ(2u, kqtest::DecodePclXl(out).Count(0x63));
    // A new colour space forgets brush and pen.
    out.clear();
    ASSERT_TRUE(emitter.xl_setcolorspace_simple(1, out));
    ASSERT_TRUE(emitter.xl_setbrushsource_rgb(2, out));
    EXPECT_EQ(1u, kqtest::DecodePclXl(out).Count(0x63));
    // A page transformation makes a clip rectangle unknown, not a page clip.
    out.clear();
    ASSERT_TRUE(emitter.xl_setcliprectangle(1, P(0, 0), P(5, 5), out));
    ASSERT_TRUE(emitter.xl_setpagescale(1.0f, 1.0f, out));
    ASSERT_TRUE(emitter.xl_setcliprectangle(1, P(0, 0), P(5, 5), out));
    ASSERT_TRUE(emitter.xl_setcliptopage(out));
    ASSERT_TRUE(emitter.xl_setpagescale(1.0f, 1.0f, out));
    ASSERT_TRUE(emitter.xl_setcliptopage(out));
    const kqtest::PclXlStream stream = kqtest::DecodePclXl(out);
    EXPECT_EQ(2u, stream.Count(0x68));
    EXPECT_EQ(1u, stream.Count(0x69));
}

TEST(PCLXLEmitterTest, LineDashSurvivesResetAndRefusesOddBytes) {
    PCLXLEmitter emitter;
    ByteBuffer dashes;
    for (unsigned char b : {10, 0, 5, 0}) dashes.push_back(b);
    ByteBuffer out;
    ASSERT_TRUE(emitter.xl_setlinedash(dashes, 2, out));
    EXPECT_EQ("C9 C0 02 0A 00 05 00 F8 4A C1 02 00 F8 43 70", Hex(out));
    out.clear();
    emitter.xl_initcgs();
    ASSERT_TRUE(emitter.xl_setlinedash(dashes, 2, out));
    EXPECT_TRUE(out.empty());
    // Refused: the cache keeps the last dash written.
    EXPECT_FALSE(emitter.xl_setlinedash(ByteBuffer(5, 1), 0, out));
    EXPECT_TRUE(out.empty());
    ASSERT_TRUE(emitter.xl_setlinedash(out));
    EXPECT_EQ("C0 00 F8 4E 70", Hex(out));
}

TEST(PCLXLEmitterTest, FontStateFollowsText) {
    PCLXLEmitter emitter;
    ByteBuffer out;
    ASSERT_TRUE(emitter.xl_SetCharScale(1, 1, out));
    EXPECT_EQ("D5 00 00 80 3F 00 00 80 3F F8 A4 65", Hex(out));
    const unsigned char codes[4] = {'A', 0, 'B', 0};
    out.clear();
    ASSERT_TRUE(emitter.xl_SetCharAngle(90, out));
    ASSERT_TRUE(emitter.xl_Text(2, codes, 0, 0, nullptr, nullptr, out));
    EXPECT_EQ("C1 5A 00 F8 A1 64 C9 C0 02 41 00 42 00 F8 AB A8", Hex(out));
    out.clear();
    ASSERT_TRUE(emitter.xl_SetCharScale(1, 1, out));
    ASSERT_TRUE(emitter.xl_SetCharAngle(90, out));
    EXPECT_TRUE(out.empty());
    ASSERT_TRUE(emitter.xl_SetCharScale(2, 2, out));
    EXPECT_EQ("D5 00 00 00 40 00 00 00 40 F8 A4 65 C1 5A 00 F8 A1 64", Hex(out));
    out.clear();
    ASSERT_TRUE(emitter.xl_SetFont(CZString("Arial"), 10, 1, out));
    ASSERT_TRUE(emitter.xl_TextPath(2, codes, 0, 0, nullptr, nullptr, out));
    out.clear();
    ASSERT_TRUE(emitter.xl_SetFont(CZString("Arial"), 10, 1, out));
    EXPECT_TRUE(out.empty());
    ASSERT_TRUE(emitter.xl_SetFont(CZString("Times"), 10, 1, out));
    EXPECT_EQ(1u, kqtest::DecodePclXl(out).Count(0x6F));
    out.clear();
    emitter.xl_initfontcgs();
    ASSERT_TRUE(emitter.xl_SetCharScale(2, 2, out));
    EXPECT_EQ(0u, kqtest::DecodePclXl(out).Count(0x64));
}

// Every operator the writer emits reads back with its attributes and data.
TEST(PCLXLEmitterTest, DecoderReadsBackEveryOperator) {
    PCLXLEmitter e;
    ByteBuffer o;
    const CZString name("FONT1");
    const unsigned char codes[2] = {'A', 0};
    const short spacing[1] = {10};
    const unsigned char data[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    const unsigned char modes[1] = {1};
    const POINTS pairs[2] = {{2, 4}, {300, 310}};
    ByteBuffer dash(4, 1);
    ASSERT_TRUE(e.xlputstring(CZString(") HP-PCL XL;2;0;Comment test\n"), o));
    struct Step {
        unsigned char tag;
        bool ok;
    };
    std::vector<Step> steps = {
        {0x41, e.xl_beginsession(600, 600, 0, 0, o)},
        {0x48, e.xl_opendatasource(0, 0, o)},
        {0x43, e.xl_beginpage(0, 1, 2, CZString("Plain"), 0, 0, false, -1, o)},
        {0x47, e.xl_comment(CZString("hello"), o)},
        {0x74, e.xl_setpagedefaultctm(o)},
        {0x75, e.xl_setpageorigin(short(10), short(10), o)},
        {0x76, e.xl_setpagerotation(90, o)},
        {0x77, e.xl_setpagescale(2.0f, 2.0f, o)},
        {0x61, e.xl_pushgs(o)},
        {0x60, e.xl_popgs(o)},
        {0x63, e.xl_setbrushsource_null(o)},
        {0x79, e.xl_setpensource_gray(3, o)},
        {0x6E, e.xl_setfillmode(1, o)},
        {0x73, e.xl_setmiterlimit(5, o)},
        {0x71, e.xl_setlinecap(0, o)},
        {0x72, e.xl_setlinejoin(0, o)},
        {0x7A, e.xl_setpenwidth(2, o)},
        {0x70, e.xl_setlinedash(dash, 3, o)},
        {0x62, e.xl_setclipreplace(0, o)},
        {0x67, e.xl_setclipintersect(1, o)},
        {0x68, e.xl_setcliprectangle(0, P(-5, 0), P(500, 600), o)},
        {0x69, e.xl_setcliptopage(o)},
        {0x80, e.xl_setpathtoclip(o)},
        {0x7F, e.xl_setmode(1, o)},
        {0x78, e.xl_setpainttxmode(0, o)},
        {0x7C, e.xl_setsourcetxmode(0, o)},
        {0x7B, e.xl_setrop(204, o)},
        {0x6A, e.xl_setcolorspace_palette(1, 8, ByteBuffer(2, 7), o)},
        {0x7E, e.xl_setneutralaxis(1, 30, o)},
        {0x7E, e.xl_setneutralaxis_text_vector_raster(1, 2, 3, o)},
        {0x58, e.xl_setcolortreatment(1, o)},
        {0x92, e.xl_setcolortrapping(1, o)},
        {0x94, e.xl_setadaptivehalftoning(1, 31, o)},
        {0x94, e.xl_setadaptivehalftoning_text_vector_raster(1, 1, 1, o)},
        {0x6D, e.xl_sethalftonemethod(1, 32, o)},
        {0x6D, e.xl_sethalftonemethod(4, 4, 300, o)},
        {0x6D, e.xl_sethalftonemethod_text_vector_raster(0, 0, 0, o)},
        {0x85, e.xl_newpath(o)},
        {0x6C, e.xl_setcursorrel(P(-3, 4), o)},
        {0x91, e.xl_arcpath(P(0, 0), P(10, 10), P(0, 5), P(5, 0), 0, o)},
        {0x96, e.xl_chord(P(0, 0), P(10, 10), P(0, 5), P(5, 0), o)},
        {0x97, e.xl_chordpath(P(0, 0), P(10, 10), P(0, 5), P(5, 0), o)},
        {0x98, e.xl_ellipse(P(0, 0), P(10, 10), o)},
        {0x99, e.xl_ellipsepath(P(0, 0), P(10, 10), o)},
        {0x93, e.xl_bezierpath(P(1, 1), P(2, 2), P(3, 3), o)},
        {0x9B, e.xl_linepath(POINTS{4, 4}, o)},
        {0x9D, e.xl_linepath(2, data, 0, true, o)},
        {0x95, e.xl_bezierpath(2, data, 3, true, o)},
        {0x84, e.xl_closesubpath(o)},
        {0x86, e.xl_paintpath(o)},
        {0x6B, e.xl_setcursor(P(70000, -70000), o)},
        {0x9E, e.xl_pie(P(0, 0), P(10, 10), P(0, 5), P(5, 0), o)},
        {0xA0, e.xl_rectangle(P(0, 0), P(10, 10), o)},
        {0xA1, e.xl_rectanglepath(P(0, 0), P(10, 10), o)},
        {0xA2, e.xl_roundrectangle(P(0, 0), P(10, 10), P(2, 2), o)},
        {0xA3, e.xl_roundrectanglepath(P(0, 0), P(10, 10), P(2, 2), o)},
        {0xB0, e.xl_beginimage(0, 2, 2, 1, 20, 10, o)},
        {0xB1, e.xl_readimage(0, 1, 0, 0, 2, data, o)},
        {0xB2, e.xl_endimage(o)},
        {0xB3, e.xl_beginrastpattern(0, 0, 8, 1, 8, 1, 1, 0, o)},
        {0xB4, e.xl_readrastpattern(0, 1, 0, 0, ByteBuffer(4, 3), o)},
        {0xB5, e.xl_endrastpattern(o)},
        {0xB6, e.xl_beginscan(o)},
        {0xB9, e.xl_scanline_data(P(1, 2), 2, pairs, o)},
        {0xB9, e.xl_scanlinerel_data(P(1, 2), 1, pairs, o)},
        {0xB8, e.xl_endscan(o)},
        {0x4F, e.xl_BeginFontHeader(name, o)},
        {0x50, e.xl_ReadFontHeader(8, data, o)},
        {0x51, e.xl_EndFontHeader(o)},
        {0x52, e.xl_BeginChar(name, o)},
        {0x53, e.xl_ReadChar(65, 8, data, o)},
        {0x54, e.xl_EndChar(o)},
        {0x6F, e.xl_SetFont(name, 12.0f, 277, o)},
        {0x64, e.xl_SetCharAngle(10, o)},
        {0x65, e.xl_SetCharScale(2, 1, o)},
        {0x66, e.xl_SetCharShear(0.5f, 0, o)},
        {0x7D, e.xl_SetCharBoldValue(0.1f, o)},
        {0x81, e.xl_SetCharSubMode(1, modes, o)},
        {0x56, e.xl_SetCharAttributes(1, o)},
        {0xA8, e.xl_Text(1, codes, 1, 1, spacing, spacing, o)},
        {0xA9, e.xl_TextPath(1, codes, 0, 0, nullptr, nullptr, o)},
        {0x55, e.xl_RemoveFont(name, o)},
        {0x5B, e.xl_beginstream(CZString("S1"), o)},
        {0x5C, e.xl_readstream(3, o)},
        {0x5D, e.xl_endstream(o)},
        {0x5E, e.xl_execstream(CZString("S1"), o)},
        {0x5F, e.xl_removestream(CZString("S1"), o)},
        {0x44, e.xl_endpage(1, o)},
        {0x49, e.xl_closedatasource(o)},
        {0x42, e.xl_endsession(o)},
    };
    // The stream's data after ReadStream, as its caller writes it.
    for (const Step& s : steps) ASSERT_TRUE(s.ok) << kqtest::PclXlOperatorName(s.tag);
    const kqtest::PclXlStream stream = kqtest::DecodePclXl(o, true);
    ASSERT_TRUE(stream.ok) << stream.error;
    EXPECT_EQ(") HP-PCL XL;2;0;Comment test", stream.header);
    std::vector<unsigned char> decoded;
    for (unsigned char tag : stream.Tags()) {
        // Conversion steps around the converted cursor are not in the list.
        if (tag == 0x75 && !decoded.empty() && decoded.back() == 0x75) continue;
        decoded.push_back(tag);
    }
    std::vector<unsigned char> expected;
    for (const Step& s : steps) expected.push_back(s.tag);
    // xl_setcursor at (70000, -70000) writes origin steps before and after it.
    std::vector<unsigned char> filtered;
    for (size_t i = 0; i < decoded.size(); ++i) {
        const bool around = decoded[i] == 0x75 && ((i + 1 < decoded.size() && decoded[i + 1] == 0x6B) ||
                                                   (i > 0 && decoded[i - 1] == 0x6B));
        if (!around) filtered.push_back(decoded[i]);
    }
    ASSERT_EQ(expected.size(), filtered.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(kqtest::PclXlOperatorName(expected[i]), kqtest::PclXlOperatorName(filtered[i])) << i;
    const kqtest::PclXlOperator* text = nullptr;
    for (const auto& op : stream.operators) if (op.tag == 0xA8) text = &op;
    ASSERT_NE(nullptr, text);
    EXPECT_EQ(65, text->Number(171));
    EXPECT_EQ(10, text->Number(175));
    EXPECT_EQ(10, text->Number(176));
    for (const auto& op : stream.operators) {
        if (op.tag == 0xB1 || op.tag == 0x50 || op.tag == 0x53 || op.tag == 0x9D || op.tag == 0x95 || op.tag == 0xB4) {
            EXPECT_TRUE(op.hasData) << kqtest::PclXlOperatorName(op.tag);
        }
    }
}

// ---- Coordinates beyond 16 bits -----------------------------------------------------------------

struct Decoded {
    kqtest::PclXlStream stream;
    kqtest::PclXlPage page;
};

Decoded Decode(const ByteBuffer& out, kqtest::PclXlPoint start = kqtest::PclXlPoint()) {
    Decoded d{kqtest::DecodePclXl(out), kqtest::PclXlPage(start)};
    EXPECT_TRUE(d.stream.ok) << d.stream.error;
    EXPECT_TRUE(d.page.Run(d.stream)) << d.page.Error();
    EXPECT_TRUE(d.page.IsIdentity(1e-6, 1.0)) << "the conversion is undone";
    return d;
}

TEST(PCLXLEmitterTest, CursorFarAwayMovesTheOriginThereAndBack) {
    PCLXLEmitter emitter;
    ByteBuffer out;
    ASSERT_TRUE(emitter.xl_setcursor(P(100000, 5), out));
    const Decoded d = Decode(out);
    ASSERT_EQ(1u, d.page.Figures().size());
    EXPECT_DOUBLE_EQ(100000, d.page.Figures()[0].points[0].x);
    EXPECT_DOUBLE_EQ(5, d.page.Figures()[0].points[0].y);
    std::vector<unsigned char> tags = d.stream.Tags();
    EXPECT_EQ(std::vector<unsigned char>({0x75, 0x75, 0x75, 0x75, 0x6B, 0x75, 0x75, 0x75, 0x75}), tags);
}

TEST(PCLXLEmitterTest, WideRectangleIsCentredAndDivided) {
    PCLXLEmitter emitter;
    ByteBuffer out;
    ASSERT_TRUE(emitter.xl_rectangle(P(-70000, 0), P(70000, 10), out));
    const kqtest::PclXlStream stream = kqtest::DecodePclXl(out);
    ASSERT_TRUE(stream.ok) << stream.error;
    ASSERT_EQ(std::vector<unsigned char>({0x75, 0x77, 0xA0, 0x77, 0x75}), stream.Tags());
    EXPECT_EQ(std::vector<double>({0, 5}), stream.operators[0].Find(42)->numbers);
    EXPECT_EQ(std::vector<double>({3, 3}), stream.operators[1].Find(43)->numbers);
    EXPECT_EQ(std::vector<double>({-23333, -1, 23333, 1}), stream.operators[2].Find(66)->numbers);
    EXPECT_FLOAT_EQ(1.0f / 3, static_cast<float>(stream.operators[3].Find(43)->numbers[0]));
    EXPECT_EQ(std::vector<double>({0, -5}), stream.operators[4].Find(42)->numbers);
}

// Figures give back the caller's geometry within the divisor's rounding,
// the largest coordinate of an odd extent included.
TEST(PCLXLEmitterTest, FiguresBeyondSixteenBitsKeepTheirGeometry) {
    const struct {
        POINTL p1, p2;
    } cases[] = {
        {{0, 0}, {65535, 10}},
        {{-1, 40000}, {65534, 40001}},
        {{0, 0}, {131071, 131071}},
        {{-2000000000, -5}, {2000000000, 5}},
        {{-2147483647 - 1, 0}, {2147483647, 65536 * 3 + 65535}},
        {{100000, 100000}, {100001, 100002}},
    };
    for (const auto& c : cases) {
        PCLXLEmitter emitter;
        ByteBuffer out;
        ASSERT_TRUE(emitter.xl_roundrectangle(c.p1, c.p2, P(1000, 1000), out));
        const Decoded d = Decode(out);
        ASSERT_EQ(1u, d.page.Figures().size());
        const long long extent = std::max(static_cast<long long>(c.p2.x) - c.p1.x, static_cast<long long>(c.p2.y) - c.p1.y);
        const double divisor = extent > 65535 ? static_cast<double>(extent / 65536 + 1) : 1.0;
        const auto& pts = d.page.Figures()[0].points;
        const double tolerance = divisor * (1 + 1e-6) + std::fabs(static_cast<double>(c.p1.x)) * 1e-7;
        EXPECT_NEAR(c.p1.x, pts[0].x, tolerance) << c.p1.x;
        EXPECT_NEAR(c.p1.y, pts[0].y, tolerance) << c.p1.y;
        EXPECT_NEAR(c.p2.x, pts[1].x, tolerance) << c.p2.x;
        EXPECT_NEAR(c.p2.y, pts[1].y, tolerance) << c.p2.y;
        EXPECT_NEAR(1000, d.page.Figures()[0].ellipse.x, divisor);
    }
}

TEST(PCLXLEmitterTest, CheckRangeCentreRoundsUpSoOddExtentsFit) {
    PCLXLEmitter emitter;
    for (long long extent : {65535LL, 65536LL + 65535, 65536LL * 5 + 65535, 4294967295LL}) {
        POINTL points[2] = {P(-2147483647 - 1, 0), P(static_cast<LONG>(-2147483648LL + extent), 1)};
        PCLXLEmitter::CONVERSION_CTM ctm;
        ASSERT_TRUE(emitter.xl_check_range(2, points, &ctm));
        EXPECT_EQ(-32768, points[0].x) << extent;
        EXPECT_LE(points[1].x, 32767) << extent;
        EXPECT_GE(points[1].x, 32766) << extent;
    }
    EXPECT_FALSE(emitter.xl_check_range(1, nullptr, nullptr));
    const PCLXLEmitter::CONVERSION_CTM* none = nullptr;
    EXPECT_EQ(0, emitter.xl_convert_point(none, P(5, 5)).x);
}

TEST(PCLXLEmitterTest, TypeMasksAndPointTypes) {
    PCLXLEmitter e;
    const std::pair<int, int> masks[] = {{-32769, 0}, {-32768, 8}, {-129, 8}, {-128, 10}, {-1, 10}, {0, 15},
                                         {127, 15}, {128, 13}, {255, 13}, {256, 12}, {32767, 12}, {32768, 4},
                                         {65535, 4}, {65536, 0}};
    for (const auto& m : masks) EXPECT_EQ(m.second, e.xl_make_typemask(m.first)) << m.first;
    unsigned char type = 99;
    EXPECT_EQ(2, e.xl_get_type(15, &type));
    EXPECT_EQ(1, type);
    EXPECT_EQ(2, e.xl_get_type(13, &type));
    EXPECT_EQ(0, type);
    EXPECT_EQ(4, e.xl_get_type(12, &type));
    EXPECT_EQ(3, type);
    EXPECT_EQ(4, e.xl_get_type(4, &type));
    EXPECT_EQ(2, type);
    EXPECT_EQ(0, e.xl_get_type(0, &type));
    EXPECT_EQ(0, e.xl_get_type(15, nullptr));
    LONG taken = 7;
    PCLXLEmitter::CONVERSION_CTM ctm{0, 0, 0, 1.0f, 1.0f};
    EXPECT_TRUE(e.xl_convert_points_range(0, nullptr, &ctm, &type, &taken, nullptr, nullptr, false).empty());
    EXPECT_EQ(0, taken);
    EXPECT_EQ(255, type);
}

std::vector<POINTL> Zigzag(size_t count, LONG step, LONG base) {
    std::vector<POINTL> points;
    for (size_t i = 0; i < count; ++i) points.push_back(P(base + static_cast<LONG>(i % 7) * step, base + static_cast<LONG>(i % 5) * step));
    return points;
}

TEST(PCLXLEmitterTest, LongPolylinesSplitIntoRunsThatDecodeToThePoints) {
    const struct {
        size_t count;
        LONG step;
        LONG base;
        size_t minimumRuns;
    } cases[] = {
        {70000, 3, 10, 2},          // runs of at most 65,535 points
        {500, 40000, 0, 2},         // deltas beyond 16 bits need new origins
        {300, 1, 3000000, 1},       // far from the origin, small relative steps
        {50, 1000000, -9000000, 2},
    };
    for (const auto& c : cases) {
        const std::vector<POINTL> points = Zigzag(c.count, c.step, c.base);
        PCLXLEmitter emitter;
        ByteBuffer out;
        POINTL current = P(0, 0);
        ASSERT_TRUE(emitter.xl_linepath(static_cast<LONG>(points.size()), points.data(), &current, out));
        EXPECT_EQ(points.back().x, current.x);
        const Decoded d = Decode(out);
        std::vector<kqtest::PclXlPoint> decoded;
        size_t runs = 0;
        for (const auto& f : d.page.Figures()) {
            ++runs;
            decoded.insert(decoded.end(), f.points.begin(), f.points.end());
        }
        EXPECT_GE(runs, c.minimumRuns) << c.count;
        ASSERT_EQ(points.size(), decoded.size());
        for (size_t i = 0; i < points.size(); ++i) {
            ASSERT_NEAR(points[i].x, decoded[i].x, 1e-3) << i;
            ASSERT_NEAR(points[i].y, decoded[i].y, 1e-3) << i;
        }
    }
}

TEST(PCLXLEmitterTest, CurvesStayInOneRunWhileATypeFits) {
    const std::vector<POINTL> points = {P(0, 0), P(10, 20), P(30, 30), P(-200, 5), P(1000, 30000),
                                        P(-32768, 32767), P(5, 5), P(6, 6), P(7, 7)};
    PCLXLEmitter emitter;
    ByteBuffer out;
    POINTL current = P(0, 0);
    ASSERT_TRUE(emitter.xl_bezierpath(9, points.data(), &current, out));
    const Decoded d = Decode(out);
    ASSERT_EQ(1u, d.page.Figures().size());
    const auto& f = d.page.Figures()[0];
    EXPECT_TRUE(f.tag == 0x93 || f.tag == 0x95);
    ASSERT_EQ(9u, f.points.size());
    for (size_t i = 0; i < 9; ++i) EXPECT_NEAR(points[i].x, f.points[i].x, 1e-3) << i;
    EXPECT_EQ(7, current.x);
}

TEST(PCLXLEmitterTest, CurvesBeyondSixteenBitsAndLeftOverPoints) {
    for (LONG extent : {65535, 131071, 5000000}) {
        std::vector<POINTL> points;
        for (int i = 0; i < 12; ++i) points.push_back(P((i % 2) * extent - extent / 2, (i % 3) * (extent / 2)));
        PCLXLEmitter emitter;
        ByteBuffer out;
        POINTL current = P(0, 0);
        ASSERT_TRUE(emitter.xl_bezierpath(12, points.data(), &current, out)) << extent;
        const Decoded d = Decode(out);
        std::vector<kqtest::PclXlPoint> decoded;
        for (const auto& f : d.page.Figures()) decoded.insert(decoded.end(), f.points.begin(), f.points.end());
        ASSERT_EQ(12u, decoded.size());
        const double divisor = extent > 65535 ? extent / 65536 + 1 : 1;
        for (size_t i = 0; i < 12; ++i) {
            // Relative points of one curve each carry their own rounding.
            EXPECT_NEAR(points[i].x, decoded[i].x, 3 * divisor) << extent << " " << i;
            EXPECT_NEAR(points[i].y, decoded[i].y, 3 * divisor) << extent << " " << i;
        }
    }
    // One or two points past the last whole curve: the curves go out, then false.
    const std::vector<POINTL> points = {P(1, 1), P(2, 2), P(3, 3), P(4, 4), P(5, 5)};
    PCLXLEmitter emitter;
    ByteBuffer out;
    POINTL current = P(0, 0);
    EXPECT_FALSE(emitter.xl_bezierpath(5, points.data(), &current, out));
    const Decoded d = Decode(out);
    ASSERT_EQ(1u, d.page.Figures().size());
    EXPECT_EQ(3u, d.page.Figures()[0].points.size());
    EXPECT_EQ(3, current.x);
}

TEST(PCLXLEmitterTest, WorldTransformForTheFourDirections) {
    const XFORM identity{1, 0, 0, 1, 0, 0};
    const struct {
        PCLXLEmitter::E_PAPER_DIRECTION direction;
        double angle;
    } directions[] = {{PCLXLEmitter::PAPER_DIRECTION_0, 0}, {PCLXLEmitter::PAPER_DIRECTION_180, 180},
                      {PCLXLEmitter::PAPER_DIRECTION_90, 90}, {PCLXLEmitter::PAPER_DIRECTION_270, 270}};
    for (const auto& c : directions) {
        PCLXLEmitter emitter;
        ByteBuffer out;
        ASSERT_TRUE(emitter.xl_setcoordinate(c.direction, &identity, out));
        const kqtest::PclXlStream stream = kqtest::DecodePclXl(out);
        ASSERT_TRUE(stream.ok);
        ASSERT_EQ(std::vector<unsigned char>({0x76, 0x74, 0x75, 0x77, 0x76}), stream.Tags());
        EXPECT_EQ(c.angle, stream.operators[0].Number(41));
        EXPECT_EQ(std::vector<double>({0, 0}), stream.operators[2].Find(42)->numbers);
        EXPECT_EQ(std::vector<double>({1, 1}), stream.operators[3].Find(43)->numbers);
        EXPECT_EQ(0, stream.operators[4].Number(41));
    }
    const struct {
        XFORM t;
        double rotation, sx, sy, ox;
    } transforms[] = {
        {{-2, 0, 0, -3, 100.7f, -5.9f}, 180, 2, 3, 100},
        {{0, 2, -3, 0, 0, 0}, 270, 2, 3, 0},
        {{0, -2, 3, 0, 0, 0}, 90, 2, 3, 0},
        {{3, 4, -4, 3, 40000, 0}, 0, 5, 5, 40000},
    };
    for (const auto& c : transforms) {
        PCLXLEmitter emitter;
        ByteBuffer out;
        ASSERT_TRUE(emitter.xl_setcoordinate(PCLXLEmitter::PAPER_DIRECTION_0, &c.t, out));
        const kqtest::PclXlStream stream = kqtest::DecodePclXl(out);
        ASSERT_TRUE(stream.ok);
        const auto& ops = stream.operators;
        EXPECT_EQ(c.rotation, ops.back().Number(41));
        EXPECT_NEAR(c.sx, ops[ops.size() - 2].Find(43)->numbers[0], 1e-5);
        EXPECT_NEAR(c.sy, ops[ops.size() - 2].Find(43)->numbers[1], 1e-5);
        double ox = 0;
        for (const auto& op : ops) if (op.tag == 0x75) ox += op.Find(42)->numbers[0];
        EXPECT_EQ(c.ox, ox);
    }
    PCLXLEmitter e;
    EXPECT_FLOAT_EQ(5.0f, e.fHypot(3, 4));
    EXPECT_FLOAT_EQ(2.0f, e.fHypot(0, -2));
}

TEST(PCLXLEmitterTest, CompressAppendsDecodableRows) {
    PCLXLEmitter emitter;
    const unsigned char rows[2 * 6] = {1, 1, 1, 1, 2, 3, 1, 1, 1, 1, 2, 4};
    ByteBuffer out;
    ASSERT_TRUE(emitter.Compress(false, false, 6, 2, rows, out));
    // Rows padded to 8 bytes: four 1s repeated, then the literals 2 3 0 0 / 2 4 0 0.
    EXPECT_EQ("FD 01 03 02 03 00 00 FD 01 03 02 04 00 00", Hex(out));
    out.clear();
    ASSERT_TRUE(emitter.Compress(true, true, 2, 2, rows, out));
    // Row one against zeros, then row two against row one: one changed byte.
    EXPECT_EQ("07 00 A0 01 01 01 01 02 03 02 00 05 04", Hex(out));
    EXPECT_FALSE(emitter.Compress(false, false, 0, 1, rows, out));
}

}  // namespace

}  // namespace pclxl_emitter_test
