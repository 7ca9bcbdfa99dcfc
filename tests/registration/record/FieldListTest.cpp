// The registration record: tags, fields, the ordered field list and its
// text, packet and base64 forms.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "registration/record/Base64.h"
#include "registration/record/FieldList.h"
#include "registration/script/PmStrStream.h"

namespace field_list_test {

namespace {

FieldTag Tag(const char* text) { return FieldTag(text); }

// The tags in list order with one space between them, so a test can compare the order as one
// string. Positions in a FieldList run from 1 to GetCount(), not from 0.
std::string Tags(const FieldList& list) {
    std::string tags;
    for (int i = 1; i <= list.GetCount(); ++i) {
        // CopyTo writes four characters and no terminator; the zeroed fifth one ends the string.
        char tag[5] = {};
        list.GetAt(i)->GetTag().CopyTo(tag);
        tags += (tags.empty() ? "" : " ") + std::string(tag);
    }
    return tags;
}

// Each tag gets the value "v", so a test can tell an untouched field from one it has set. A tag
// given twice would make one field, as SetValue replaces the value of a tag it finds.
FieldList ListOf(const std::vector<const char*>& tags) {
    FieldList list;
    for (const char* tag : tags) list.SetValue(Tag(tag), u"v");
    return list;
}

// Keeps the low byte of each unit, which is enough for the ASCII text compared here.
std::string Narrow(const std::u16string& text) { return std::string(text.begin(), text.end()); }

// What Python's base64 module makes of each of the byte strings, with a line
// feed after every 57 input bytes as the record writes them.
std::vector<std::string> PythonBase64(const std::vector<std::string>& values) {
    // Each value travels as hex behind an "x", which the script cuts off with h[1:]. Without that
    // letter an empty value would be no argument at all, and the later answers would move up by
    // one place. The script ends each answer with a bar, a character that base64 does not use.
    std::string command = std::string(KQ_PYTHON) +
                          " -c \"import base64,sys\n"
                          "for h in sys.argv[1:]:\n"
                          "  b=bytes.fromhex(h[1:])\n"
                          "  sys.stdout.write(''.join(base64.b64encode(b[i:i+57]).decode()+chr(10)*(len(b[i:i+57])==57)"
                          " for i in range(0,len(b),57))+'|')\"";
    for (const std::string& value : values) {
        command += " x";
        // The unsigned type matters where char is signed: the byte 0xc3 would widen to ffffffc3,
        // and the three-character buffer would keep "ff" of it.
        for (unsigned char c : value) {
            char pair[3];
            std::snprintf(pair, sizeof pair, "%02x", c);
            command += pair;
        }
    }
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    EXPECT_NE(pipe, nullptr);
    std::string out;
    char buffer[512];
    size_t got;
    while (pipe && (got = fread(buffer, 1, sizeof buffer, pipe.get())) > 0) out.append(buffer, got);
    std::vector<std::string> encoded;
    // Cuts the output at the bars: "YQ==|Yg==|" gives two entries. An empty answer still has its
    // bar and so keeps its place.
    for (size_t start = 0, bar; (bar = out.find('|', start)) != std::string::npos; start = bar + 1) {
        encoded.push_back(out.substr(start, bar - start));
    }
    EXPECT_EQ(encoded.size(), values.size()) << "python3 did not answer: " << out;
    // When python3 fails, the missing answers become empty strings, so the caller can index by
    // value without running past the end.
    encoded.resize(values.size());
    return encoded;
}

TEST(FieldTagTest, AlwaysFourCharactersComparedExactly) {
    EXPECT_EQ(FieldTag(), Tag("????"));
    EXPECT_NE(Tag("mFNM"), Tag("MFNM"));
    // U+0141 keeps its low byte 0x41, which is 'A'. With the next three letters that makes AANG,
    // and the rest of the word is cut off.
    FieldTag wide;
    wide.AssignWide(u"\u0141ANGUAGE");  // the low byte only
    EXPECT_EQ(wide.CharAt(0), '\x41');
    EXPECT_EQ(wide, Tag("AANG"));
    FieldTag raw;
    raw.SetRaw(0);
    // Filled with ones first, so four zeros afterwards prove that CopyTo wrote each byte.
    char bytes[4] = {1, 1, 1, 1};
    raw.CopyTo(bytes);
    EXPECT_EQ(std::string(bytes, 4), std::string(4, '\0'));
    // ReadTag passes over spaces, tabs and line ends, then takes four characters and leaves "
    // rest".
    PmStrStream script(std::u16string(u" \t\r\n_ZPC rest"));
    EXPECT_EQ(ReadTag(script), Tag("_ZPC"));
    EXPECT_EQ(TagToString(Tag("FNAM")), u"FNAM");
}

// A tag already in the list keeps its position and gets the new value; a new tag goes to the end.
// MFNM differs from mFNM in case alone, so it counts as new and becomes the fourth field. Removing
// the absent ABSN changes nothing.
TEST(FieldListTest, SetValueKeepsPlacesAndAppendsNewTags) {
    FieldList list = ListOf({"FNAM", "LNAM", "mFNM"});
    list.SetValue(Tag("LNAM"), u"Doe");
    list.SetValue(Tag("MFNM"), u"Upper");
    EXPECT_EQ(Tags(list), "FNAM LNAM mFNM MFNM");
    EXPECT_EQ(list.GetValue(Tag("LNAM")), u"Doe");
    EXPECT_EQ(list.GetValue(Tag("mFNM")), u"v");
    EXPECT_EQ(list.GetValue(Tag("ABSN")), u"");
    list.Remove(Tag("FNAM"));
    list.Remove(Tag("ABSN"));
    EXPECT_EQ(Tags(list), "LNAM mFNM MFNM");
    // The copy owns its fields: emptying the source must leave them in place.
    FieldList copy(list);
    list.RemoveAll();
    EXPECT_EQ(Tags(copy), "LNAM mFNM MFNM");
    EXPECT_EQ(copy.GetValue(Tag("LNAM")), u"Doe");
}

// Move takes the field out and puts it back so that it ends up at position "to": 1 to 3 turns A B
// C D into B C A D. A position of 0 or one past the count leaves the list as it was.
TEST(FieldListTest, MoveAndReorder) {
    struct Case {
        int from, to;
        const char* order;
    };
    const Case moves[] = {
        {1, 3, "B C A D"}, {4, 1, "D A B C"}, {2, 4, "A C D B"}, {3, 2, "A C B D"},
        {2, 5, "A B C D"},  // past the count
        {2, 2, "A B C D"},  // onto itself
        {0, 2, "A B C D"},
    };
    for (const Case& move : moves) {
        // Tags have four characters, so the letters are padded with spaces; the padding is taken
        // out again on both sides before the comparison.
        FieldList list = ListOf({"A   ", "B   ", "C   ", "D   "});
        list.Move(move.from, move.to);
        std::string tags = Tags(list);
        std::string compact;
        for (char c : tags) if (c != ' ') compact += c;
        std::string want;
        for (const char* c = move.order; *c; ++c) if (*c != ' ') want += *c;
        EXPECT_EQ(compact, want) << move.from << " to " << move.to;
    }
    FieldList record = ListOf({"FNAM", "LNAM", "CITY", "EMAL", "PHON"});
    // The tags of the given list come first, in its order. XXXX and YYYY are not in the record and
    // are passed over. LNAM and CITY are not in the given list, so they follow in their old order.
    record.Reorder(ListOf({"XXXX", "EMAL", "YYYY", "FNAM", "PHON"}));
    EXPECT_EQ(Tags(record), "EMAL FNAM PHON LNAM CITY");
}

// SetFromText accepts text with a colon right after four characters; other text leaves both tag
// and value alone. "ABC:x" has its colon one place too early, and "FNAM:" is valid with an empty
// value. Later colons belong to the value, so "LNAM:a:b" gives "a:b".
TEST(FieldTest, SetFromTextAndTaggedForms) {
    struct Case {
        const char16_t* text;
        const char* tag;
        const char16_t* value;
    };
    const Case cases[] = {
        {u"ABC", "OLD_", u"old"},   {u"ABC:x", "OLD_", u"old"}, {u"FNAM:", "FNAM", u""},
        {u"FNAM:John", "FNAM", u"John"}, {u"FNAMxJohn", "OLD_", u"old"}, {u"LNAM:a:b", "LNAM", u"a:b"},
    };
    for (const Case& c : cases) {
        Field field(Tag("OLD_"), u"old");
        field.SetFromText(c.text);
        EXPECT_EQ(field.GetTag(), Tag(c.tag)) << Narrow(c.text);
        EXPECT_EQ(PmString(field), c.value) << Narrow(c.text);
    }
    Field field(Tag("CITY"), u"Oslo");
    // WriteTagged ends the field with the character it is given, while WriteTag and WriteValue
    // each end with a tab.
    PmStrStream out;
    field.WriteTagged(out, u'\r');
    field.WriteTag(out);
    field.WriteValue(out);
    EXPECT_EQ(out.Str(), u"CITY:Oslo\rCITY\tOslo\t");
    // The count includes the terminator, so 3 leaves room for "Os".
    WCHAR small[3];
    field.CopyValue(small, 3);
    EXPECT_EQ(std::u16string(small), u"Os");
    // The array holds the four units of Oslo and no more, so the copy has to end with the value,
    // despite the limit of 100, and add no terminator.
    WCHAR bytes[4] = {u'x', u'x', u'x', u'x'};
    field.CopyValueBytes(bytes, 100);
    EXPECT_EQ(std::u16string(bytes, 4), u"Oslo");
}

TEST(FieldTest, PacketFormIsTagColonUtf8AndNul) {
    std::vector<BYTE> packet;
    Field(Tag("CITY"), u"\u00e9").WriteTo(packet);
    EXPECT_EQ(packet, (std::vector<BYTE>{'C', 'I', 'T', 'Y', ':', 0xC3, 0xA9, 0}));
}

// The lengths sit on both sides of the 57-byte line and of the three-byte group, where padding and
// line feeds change.
TEST(FieldListTest, Base64FormMatchesPythonsBase64) {
    std::vector<std::string> values;
    for (size_t length : {0, 1, 2, 3, 56, 57, 58, 114, 115, 200}) {
        std::string value;
        // As 37 is odd, up to 256 steps give different bytes, so the longer values also hold zero
        // and bytes above 127.
        for (size_t i = 0; i < length; ++i) value += static_cast<char>(i * 37 % 256);
        values.push_back(value);
    }
    values.push_back("\xc3\xa9t\xc3\xa9 \xe2\x82\xac");
    const std::vector<std::string> python = PythonBase64(values);
    for (size_t i = 0; i < values.size(); ++i) {
        EXPECT_EQ(Base64Encode(values[i].data(), values[i].size()), python[i]) << values[i].size() << " bytes";
    }
    EXPECT_EQ(Base64EncodeText(values.back().c_str()), python.back());
    std::string fiftySeven(57, 'a');
    std::string fiftyEight(58, 'a');
    // 57 bytes make 19 groups of four characters, 76 in all, and a full line adds its line feed:
    // 77. The 58th byte starts a new line as "YQ==". With true as the third argument the line feed
    // is left out, which gives 76.
    const std::string encoded57 = Base64Encode(fiftySeven.data(), 57);
    EXPECT_EQ(encoded57.size(), 77u);
    EXPECT_EQ(encoded57.back(), '\n');
    const std::string encoded58 = Base64Encode(fiftyEight.data(), 58);
    EXPECT_EQ(encoded58.substr(76), "\nYQ==");
    EXPECT_EQ(Base64Encode(fiftySeven.data(), 57, true).size(), 76u);
}

// With 1 as the last argument, tags that begin with '-', ';', '_' or a small letter are left out;
// with 0 they are written, and an empty value still gets its brackets. A carriage return as
// separator is followed by a line feed, while '|' stands alone. The value is encoded from UTF-8:
// U+00E9 is C3 A9, which gives w6k=.
TEST(FieldListTest, Base64FieldsFilterAndSeparators) {
    FieldList list;
    for (const char* tag : {"-CAP", ";MTH", "_ZPC", "mFNM", "MFGR", "FNAM", "WP01"}) list.SetValue(Tag(tag), u"\u00e9");
    PmStrStream filtered;
    list.WriteBase64Fields(filtered, u'\r', 1);
    EXPECT_EQ(Narrow(filtered.Str()), "[MFGR:w6k=]\r\n[FNAM:w6k=]\r\n[WP01:w6k=]\r\n");
    PmStrStream all;
    FieldList two;
    two.SetValue(Tag("_ZPC"), u"");
    two.SetValue(Tag("FNAM"), u"Jo");
    two.WriteBase64Fields(all, u'|', 0);
    EXPECT_EQ(Narrow(all.Str()), "[_ZPC:]|[FNAM:Sm8=]|");
}

}  // namespace

}  // namespace field_list_test
