// PDL instructions: the entity table, the expansion of instruction text into
// PDL bytes, and the records of an instruction file.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "environment/ProductData.h"
#include "tests/support/TestSupport.h"

namespace product_data_pdl_test {

namespace {

using kqtest::N;
using kqtest::W;
// Runs the static PDL functions of ProductData on text held in memory, without opening a queue or
// a file. There are two stages: ParsePDLInstructions cuts instruction text into records whose
// entities are still unexpanded, and ConvertAmpCommands, reached here through Expand, turns such
// text into bytes. The smaller helpers for lines, feature blocks and PDL names are tested on their
// own. Cases sit in tables of input and expected result, and the tests share no changing state, so
// they can run in any order.
typedef std::vector<unsigned char> Bytes;

// Unknown entities and stray ampersands still have to count as success: a false return fails the
// calling test, but the bytes gathered so far are handed back so that the comparison shows them
// too. The default null pointer stands for a caller without coordinates.
Bytes Expand(const char* text, const ProductData::PdlCoordinates* coordinates = nullptr) {
    ByteBuffer out;
    EXPECT_TRUE(ProductData::ConvertAmpCommands(W(text).c_str(), out, coordinates));
    return Bytes(out.begin(), out.end());
}

TEST(ProductDataPdlTest, EntityTableIsSortedAndComplete) {
    const ProductData::AmpEntity* table = ProductData::GetAmpEntities();
    std::set<std::u16string> names;
    int numbers = 0, coordinates = 0;
    for (int i = 0; i < ProductData::kAmpEntityCount; ++i) {
        const std::u16string name = table[i].name;
        names.insert(name);
        // The limit of 31 characters counts the ampersand and the semicolon.
        EXPECT_LE(name.size(), 31u) << N(table[i].name);
        EXPECT_EQ(name.front(), u'&');
        EXPECT_EQ(name.back(), u';');
        // Strictly less, so a repeated name fails as well as a misplaced one. The order is by code
        // unit, which puts capitals before small letters: "&BeginPage;" comes before "&amp;".
        if (i > 0) {
            EXPECT_LT(std::u16string(table[i - 1].name), name) << "order at " << N(table[i].name);
        }
        if (table[i].takesNumber) ++numbers;
        // Two rows in all may have kind 4 or 5; any other row must be of kind 1.
        if (table[i].kind == 4 || table[i].kind == 5) {
            ++coordinates;
        } else {
            EXPECT_EQ(table[i].kind, 1) << N(table[i].name);
        }
        // Compares addresses, not contents: the lookup has to return this very row, so no row can
        // be hidden from it.
        EXPECT_EQ(ProductData::FindAmpEntity(table[i].name), &table[i]);
    }
    // The set drops duplicates, so this is the number of distinct names. It has to change when an
    // entity is added or removed.
    EXPECT_EQ(names.size(), 245u);
    EXPECT_EQ(numbers, 1);
    EXPECT_EQ(coordinates, 2);
    EXPECT_TRUE(ProductData::FindAmpEntity(u"&amp;")->takesNumber);
    EXPECT_EQ(ProductData::FindAmpEntity(u"&BEGINPAGE;"), nullptr);  // exact, case-sensitive
    EXPECT_EQ(ProductData::FindAmpEntity(u"&ccedil;"), nullptr);
}

// A number after "&amp;#" goes out low byte first in as few bytes as hold it: 300 is 0x012C and
// gives 2C 01, while 16777216 is 2^24 and needs four. The first character that is not a digit ends
// the number and is text again, so "&amp;#65;" gives 41 and then the semicolon, 3B. An unknown
// entity disappears with its semicolon.
TEST(ProductDataPdlTest, ExpandsEntitiesIntoPdlBytes) {
    struct Case {
        const char* text;
        Bytes bytes;
    } const cases[] = {
        {"&BeginPage;x", {0x43, 0x78}},
        {"&amp;#300", {0x2C, 0x01}},
        {"&amp;#0", {0x00}},
        {"&amp;", {0x26}},
        {"&amp;#65;", {0x41, 0x3B}},
        {"&amp;#", {0x00}},
        {"&amp;#4294967297", {0x01}},  // modulo 2^32
        {"&amp;#16777216z", {0x00, 0x00, 0x00, 0x01, 'z'}},
        {"a&foo;b", {'a', 'b'}},
        {"&eZlrA4Cover;", {0xC8}},
        {"&nbsp;", {0x20}},
        {"&ccdil;", {0xE7}},
        {"&ccedil;", {}},
        {"&Eacute;&lt;&gt;&quot;", {0xC9, '<', '>', '"'}},
        {"&esc;E&nul;&cr;&lf;", {0x1B, 'E', 0x00, 0x0D, 0x0A}},
        {"&ubyte;&eA4Paper;&attr_ubyte;&MediaSize;", {0xC0, 0x02, 0xF8, 0x25}},
        {"&eEuroLegal;&eA6Paper;&eCaldEnvelope6x9;&eJZPostcard6x9;", {0x11, 0x11, 0xB5, 0xE1}},
        {"&OriginXY;", {}},  // no coordinate record
        {"", {}},
        {"plain text", {'p', 'l', 'a', 'i', 'n', ' ', 't', 'e', 'x', 't'}},
        // An "&" without a ";" after it is text, with everything after it.
        {"a&b", {'a', '&', 'b'}},
        {"&BeginPage;tail & more", {0x43, 't', 'a', 'i', 'l', ' ', '&', ' ', 'm', 'o', 'r', 'e'}},
        {"a&x;c&d", {'a', 'c', '&', 'd'}},
    };
    for (const Case& c : cases) EXPECT_EQ(Expand(c.text), c.bytes) << c.text;
}

TEST(ProductDataPdlTest, CoordinatesComeFromTheCallersRecord) {
    // The first pair is the origin and the second the physical area. Both numbers of a pair take
    // two bytes, low byte first: 5000 is 0x1388 and gives 88 13, and 10 gives 0A 00, where
    // "&amp;#10" would give one byte.
    const ProductData::PdlCoordinates record = {{300, 10, 5000, 20}};
    EXPECT_EQ(Expand("&OriginXY;", &record), (Bytes{0x2C, 0x01, 0x0A, 0x00}));
    EXPECT_EQ(Expand("&PhysicalAreaXY;", &record), (Bytes{0x88, 0x13, 0x14, 0x00}));
    EXPECT_EQ(Expand("&uint16_xy;&OriginXY;&SetPageOrigin;", &record), (Bytes{0xD1, 0x2C, 0x01, 0x0A, 0x00, 0x75}));
}

TEST(ProductDataPdlTest, OrdinaryTextGoesOutInTheAnsiCodePage) {
    ByteBuffer out;
    // U+00E9 must come out as the one byte E9, not as the two bytes of UTF-8.
    ProductData::OutputPDLCommand(out, u"\u00e9@PJL");
    EXPECT_EQ(Bytes(out.begin(), out.end()), (Bytes{0xE9, '@', 'P', 'J', 'L'}));
    // Output is appended, so an empty command leaves the five bytes of the first call in place.
    ProductData::OutputPDLCommand(out, CZString());
    EXPECT_EQ(out.size(), 5u);
}

TEST(ProductDataPdlTest, PdlTypesFromTheirNames) {
    struct Case {
        const char* text;
        ProductData::PdlType type;
    } const cases[] = {
        {"PCL", ProductData::PDL_PCL}, {"pjl", ProductData::PDL_PCL},     {"Pcl5", ProductData::PDL_PCL5},
        {"PCL6", ProductData::PDL_PCL6}, {"ps", ProductData::PDL_PS},     {"", ProductData::PDL_UNKNOWN},
        {"XPS", ProductData::PDL_UNKNOWN}, {"PCL 6", ProductData::PDL_UNKNOWN},
    };
    // Case is ignored but the name must match whole: "Pcl5" is known, "PCL 6" with its space is
    // not. PJL counts as PCL, so its instructions are filed and looked up under PDL_PCL.
    for (const Case& c : cases) EXPECT_EQ(ProductData::GetPDLType(W(c.text).c_str()), c.type) << c.text;
}

TEST(ProductDataPdlTest, LinesAndFeatureBlocksAreCutFromTheText) {
    CZString text = u"first  \r\nsecond\n";
    CZString line;
    // The line is cut off the front of text, so repeated calls walk through it. Blanks before the
    // line end go as well, and an emptied text ends the walk with false.
    EXPECT_TRUE(ProductData::GetPDLLine(text, line));
    EXPECT_EQ(N(line), "first");
    EXPECT_TRUE(ProductData::GetPDLLine(text, line));
    EXPECT_EQ(N(line), "second");
    EXPECT_FALSE(ProductData::GetPDLLine(text, line));

    CZString file = u"x<FeatureSet>A</FeatureSet>y<FeatureSet>B</FeatureSet>z<FeatureSet>open";
    CZString block;
    // Returns the block from its opening tag up to, but without, the closing tag. Both the closing
    // tag and whatever stood before the block, here "x", are dropped from file.
    EXPECT_TRUE(ProductData::GetPDLXMLFeature(file, block));
    EXPECT_EQ(N(block), "<FeatureSet>A");
    EXPECT_EQ(N(file), "y<FeatureSet>B</FeatureSet>z<FeatureSet>open");
    EXPECT_TRUE(ProductData::GetPDLXMLFeature(file, block));
    EXPECT_EQ(N(block), "<FeatureSet>B");
    block.Empty();
    // A block that is opened but not closed is no block: the call fails and leaves the text as it
    // was.
    EXPECT_FALSE(ProductData::GetPDLXMLFeature(file, block));
    EXPECT_EQ(N(file), "z<FeatureSet>open");
}

// A small instruction file of our own.
const char kInstructions[] =
    "<PDLInstructions>\n"
    "<FeatureSet><Description>PageSize</Description>\n"
    "  <PDLSet><PDL>PCL6</PDL><Instruction>ignored before the first item</Instruction></PDLSet>\n"
    "  <FeatureItem><Description>A4</Description>\n"
    "    <PDLSet><PDL>PCL6</PDL><Instruction>&ubyte;&eA4Paper;&attr_ubyte;&MediaSize;</Instruction></PDLSet>\n"
    "    <PDLSet><PDL>pjl</PDL><Instruction>@PJL SET PAPER=\"A4\"</Instruction></PDLSet>\n"
    "    <PDLSet><PDL>PS</PDL><Qualifier>Q</Qualifier><Instruction>qualified</Instruction></PDLSet>\n"
    "    <PDLSet><PDL>PS</PDL><Instruction>&lt;&lt;/PageSize [595 842]&gt;&gt; setpagedevice</Instruction></PDLSet>\n"
    "  </FeatureItem>\n"
    "  <FeatureItem><Description>Letter</Description>\n"
    "    <PDLSet><PDL>PCL6</PDL><Instruction>&ubyte;&eLetterPaper;&attr_ubyte;&MediaSize;</Instruction></PDLSet>\n"
    "  </FeatureItem>\n"
    "  <PDLSet><PDL>PCL6</PDL><Instruction>after the last item</Instruction></PDLSet>\n"
    "</FeatureSet>\n"
    "<FeatureSet><PDLSet><PDL>PCL6</PDL><Instruction>no description</Instruction></PDLSet></FeatureSet>\n"
    "<FeatureSet><Description>Origin</Description><FeatureItem><Description>On</Description>\n"
    "  <PDLSet><PDL>PCL6</PDL><Instruction>&uint16_xy;&OriginXY;&PageOrigin;&SetPageOrigin;</Instruction>"
    "</PDLSet></FeatureItem></FeatureSet>\n"
    "</PDLInstructions>\n";

TEST(ProductDataPdlTest, InstructionFileGivesOneRecordPerPdlSetInFileOrder) {
    std::vector<ProductData::PdlInstruction> records;
    // The text has nine PDLSet blocks but gives six records: a set before the first item, one
    // after the last item and one in a feature without a description are left out. Passing true
    // ends PCL and PS instructions with a line break; PCL6 ones get none, as they expand to
    // binary. The quotes round A4 are dropped.
    ProductData::ParsePDLInstructions(W(kInstructions).c_str(), true, records);
    struct Expected {
        const char* feature;
        const char* item;
        ProductData::PdlType pdl;
        const char* qualifier;
        const char* instruction;
    } const expected[] = {
        {"PageSize", "A4", ProductData::PDL_PCL6, "", "&ubyte;&eA4Paper;&attr_ubyte;&MediaSize;"},
        {"PageSize", "A4", ProductData::PDL_PCL, "", "@PJL SET PAPER=A4\r\n"},
        {"PageSize", "A4", ProductData::PDL_PS, "Q", "qualified\r\n"},
        {"PageSize", "A4", ProductData::PDL_PS, "", "&lt;&lt;/PageSize [595 842]&gt;&gt; setpagedevice\r\n"},
        {"PageSize", "Letter", ProductData::PDL_PCL6, "", "&ubyte;&eLetterPaper;&attr_ubyte;&MediaSize;"},
        {"Origin", "On", ProductData::PDL_PCL6, "", "&uint16_xy;&OriginXY;&PageOrigin;&SetPageOrigin;"},
    };
    // Stops the test on a wrong count, as the loop below uses the index of a record to read
    // expected.
    ASSERT_EQ(records.size(), sizeof(expected) / sizeof(expected[0]));
    for (size_t i = 0; i < records.size(); ++i) {
        EXPECT_EQ(N(records[i].feature), expected[i].feature) << i;
        EXPECT_EQ(N(records[i].item), expected[i].item) << i;
        EXPECT_EQ(records[i].pdl, expected[i].pdl) << i;
        EXPECT_EQ(N(records[i].qualifier), expected[i].qualifier) << i;
        EXPECT_EQ(N(records[i].instruction), expected[i].instruction) << i;
    }
    // Emptied so that the count below is that of the second pass alone.
    records.clear();
    ProductData::ParsePDLInstructions(W(kInstructions).c_str(), false, records);
    ASSERT_EQ(records.size(), 6u);
    EXPECT_EQ(N(records[1].instruction), "@PJL SET PAPER=A4");
}

}  // namespace

}  // namespace product_data_pdl_test
