/*
 * Drives the resolving of a policy document for one model and one queue, and the reading back of
 * its result. Resolve parses the policy text, passes the root node to Parse and collects the bytes
 * it writes; ReadBack parses those bytes again and has ParseCachedData turn them into records.
 * Most checks go through both halves, so a record compared here has survived a full round trip.
 * The wildcard matcher is also called directly, and policies outside the grammar must raise
 * instead of resolving to something partial.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>
#include "utilities/ground/Exceptions.h"
#include "utilities/xmlparser/MicrosoftXmlParser.h"
#include "tests/support/TestSupport.h"
#include "utilities/xmlparser/XMLConfigFileParser.h"

namespace xml_config_file_parser_test {

namespace {

// The protected matcher, for its own table.
class MatchingParser : public XMLConfigFileParser {
public:
    // Base classes are constructed before members, so a member string would not exist yet when
    // this initialiser runs; the function-local static in None does.
    MatchingParser() : XMLConfigFileParser(None(), None()) {}
    using XMLConfigFileParser::Match;

private:
    static const CZString& None() {
        static const CZString none;
        return none;
    }
};

// Parses text and hands its root element's node to use.
template <class Use>
void WithRoot(const std::string& text, Use use) {
    // Parser, root and node are locals, so use must be done with the reference when it returns;
    // nothing may hold on to it.
    MicrosoftXmlParser parser(u"xxx", false);
    std::vector<unsigned char> bytes(text.begin(), text.end());
    parser.parse(bytes.data(), static_cast<UINT>(bytes.size()));
    std::unique_ptr<XmlDomElement> root = parser.getDocument()->getDocumentElement();
    std::unique_ptr<XmlDomNode> node = root->getAsDomNode();
    use(*node);
}

// The buffer starts empty, so an empty result means that no feature got a setting. Exceptions from
// Parse pass through to the caller.
ByteBuffer Resolve(const std::string& policy, const CZString& model, const CZString& queue) {
    ByteBuffer out;
    WithRoot(policy, [&](XmlDomNode& root) { XMLConfigFileParser(model, queue).Parse(root, out); });
    return out;
}

std::vector<ConfigDataStruct> ReadBack(const ByteBuffer& resolved) {
    std::vector<ConfigDataStruct> records;
    WithRoot(std::string(resolved.begin(), resolved.end()),
             [&](XmlDomNode& root) { XMLConfigFileParser::ParseCachedData(root, records); });
    return records;
}

// "setting/behaviour" of the one feature, or "" when it resolved to nothing.
std::string ResolvedSetting(const std::string& feature, const char* model, const char* queue) {
    ByteBuffer out = Resolve("<Policy><Feature Name=\"F\">" + feature + "</Feature></Policy>", model, queue);
    // An empty buffer holds no document to parse, so this case must return before ReadBack.
    if (out.empty()) return "";
    std::vector<ConfigDataStruct> records = ReadBack(out);
    EXPECT_EQ(records.size(), 1u);
    // The ASSERT macros return without a value and can't be used in a function returning a string.
    // The "?" equals no expected result and keeps records[0] from being read out of range.
    if (records.size() != 1) return "?";
    return kqtest::N(records[0].settingName.c_str()) + "/" + kqtest::N(records[0].behavior.c_str());
}

// Entry("Queue", "*", "x") gives <Queue Name="*"><Setting Name="x" Behavior="B"/></Queue>.
// Behaviour is fixed at B so that it differs from the fallback, Default. Nothing is escaped, so
// arguments must be plain attribute text.
std::string Entry(const char* kind, const char* name, const char* setting) {
    return std::string("<") + kind + " Name=\"" + name + "\"><Setting Name=\"" + setting + "\" Behavior=\"B\"/></" +
           kind + ">";
}

TEST(XMLConfigFileParserTest, QueueBeatsModelAndSpecificBeatsWildcardWithinAKind) {
    struct Case {
        const char* what;
        std::string feature;
        const char* expected;
    };
    // All rows resolve for model LX-100 and queue Office-1. The wildcard stands last in the model
    // row and first in the queue row, so position alone can't explain both results. The queue
    // "Elsewhere" without a Setting raises nothing because it doesn't match, while a matching
    // queue without one does raise, as the grammar test shows. Likewise <Other/> passes here as a
    // third child but raises there as the first.
    const Case cases[] = {
        {"matching queue over matching model",
         Entry("Model", "LX-100", "model") + Entry("Queue", "Office-1", "queue"), "queue/B"},
        {"wildcard queue over matching model", Entry("Model", "LX-100", "model") + Entry("Queue", "*", "anyqueue"),
         "anyqueue/B"},
        {"matching queue over wildcard queue", Entry("Queue", "*", "anyqueue") + Entry("Queue", "office*", "queue"),
         "queue/B"},
        {"matching model over wildcard model", Entry("Model", "LX*", "model") + Entry("Model", "*", "anymodel"),
         "model/B"},
        {"wildcard model alone", Entry("Model", "*", "anymodel") + Entry("Queue", "Elsewhere", "queue"),
         "anymodel/B"},
        {"the later of two matches", Entry("Model", "LX-100", "first") + Entry("Model", "lx-1*", "second"),
         "second/B"},
        {"two asterisks are a pattern, not the wildcard",
         Entry("Queue", "*", "anyqueue") + Entry("Queue", "**", "pattern"), "pattern/B"},
        {"nothing matches", Entry("Model", "Other", "model") + Entry("Queue", "Elsewhere", "queue"), ""},
        {"an empty setting is no choice", Entry("Queue", "Office-1", "") + Entry("Model", "*", "anymodel"),
         "anymodel/B"},
        {"behaviour defaults", "<Queue Name=\"*\"><Setting Name=\"plain\"/></Queue>", "plain/Default"},
        {"a non-matching entry is not read", "<Queue Name=\"Elsewhere\"/>" + Entry("Model", "*", "anymodel"),
         "anymodel/B"},
        {"only the first child counts",
         "<Queue Name=\"*\"><Setting Name=\"one\"/><Setting Name=\"two\"/><Other/></Queue>", "one/Default"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ResolvedSetting(c.feature, "LX-100", "Office-1"), c.expected);
    }
}

TEST(XMLConfigFileParserTest, PatternsTakeAsteriskAsAnyRun) {
    struct Case {
        const char* name;
        const char* pattern;
        bool ignoreCase;
        bool matches;
    };
    // An asterisk takes any run, also an empty one, so "A**C" matches "AC". The literal parts must
    // not share characters: "AB*AB" needs at least four, so "AB" fails, and "ABC" can't lend its B
    // to both halves of "AB*BC". For "XABAB" the asterisk in "*AB" has to take "XAB" and not stop
    // at the first AB. A question mark is an ordinary character.
    const Case cases[] = {
        {"Office-1", "office*", true, true},
        {"Office-1", "office*", false, false},
        {"AxxB", "A*B", true, true},
        {"AxxBx", "A*B", true, false},
        {"ABAB", "AB*AB", true, true},
        {"ABxAB", "AB*AB", true, true},
        {"AB", "AB*AB", true, false},
        {"XABAB", "*AB", true, true},
        {"ABC", "AB*BC", true, false},
        {"A1B2C", "A*B*C", true, true},
        {"AC", "A**C", true, true},
        {"anything", "*", true, true},
        {"", "*", true, true},
        {"Exact", "exact", true, true},
        {"Exact", "Exac", true, false},
        {"Exact", "Exactly", true, false},
        {"A?C", "A?C", true, true},
        {"ABC", "A?C", true, false},
    };
    MatchingParser parser;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " ~ " + c.pattern);
        EXPECT_EQ(parser.Match(kqtest::W(c.name).c_str(), kqtest::W(c.pattern).c_str(), c.ignoreCase), c.matches);
    }
}

TEST(XMLConfigFileParserTest, APolicyBreakingTheGrammarRaises) {
    // The queues and models that carry a faulty Setting part match Office-1 or LX-100, since the
    // content of a non-matching entry is not read and its fault would go unnoticed. Element names
    // are case-sensitive, so "setting" is refused although entry names match without regard to
    // case.
    const char* const policies[] = {
        "<P><Feature Name=\"A\"/><!-- note --><Feature Name=\"B\"/></P>",
        "<P>text<Feature Name=\"A\"/></P>",
        "<P><Other Name=\"A\"/></P>",
        "<P><Feature/></P>",
        "<P><Feature Name=\"A\"><Printer Name=\"*\"/></Feature></P>",
        "<P><Feature Name=\"A\"><!-- c --></Feature></P>",
        "<P><Feature Name=\"A\"><Queue><Setting Name=\"s\"/></Queue></Feature></P>",
        "<P><Feature Name=\"A\"><Queue Name=\"*\"/></Feature></P>",
        "<P><Feature Name=\"A\"><Model Name=\"LX*\"><Other Name=\"s\"/></Model></Feature></P>",
        "<P><Feature Name=\"A\"><Queue Name=\"*\"><Setting Behavior=\"b\"/></Queue></Feature></P>",
        "<P><Feature Name=\"A\"><Queue Name=\"*\">text<Setting Name=\"s\"/></Queue></Feature></P>",
        "<P><Feature Name=\"A\"><Queue Name=\"*\"><setting Name=\"s\"/></Queue></Feature></P>",
    };
    for (const char* policy : policies) {
        SCOPED_TRACE(policy);
        EXPECT_THROW(Resolve(policy, u"LX-100", u"Office-1"), ExceptionXMLConfigurationFileParseFailed);
    }
}

TEST(XMLConfigFileParserTest, TheResolvedDocumentListsFeaturesInPolicyOrder) {
    // Duplex resolves through the wildcard queue and Color through LX*, taking the default
    // behaviour; Unused names another model and drops out. The line breaks and indentation don't
    // count as stray text.
    const std::string policy =
        "<Policy>\r\n"
        "  <Feature Name=\"Duplex\">" + Entry("Queue", "*", "LongEdge") + "</Feature>\r\n"
        "  <Feature Name=\"Unused\">" + Entry("Model", "Other", "x") + "</Feature>\r\n"
        "  <Feature Name=\"Color\"><Model Name=\"LX*\"><Setting Name=\"Mono\"/></Model></Feature>\r\n"
        "</Policy>";
    ByteBuffer out = Resolve(policy, u"LX-100", u"Office-1");
    EXPECT_EQ(std::string(out.begin(), out.end()),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ConfigurationPolicy>"
              "<Feature Name=\"Duplex\"><Setting Name=\"LongEdge\" Behavior=\"B\"/></Feature>"
              "<Feature Name=\"Color\"><Setting Name=\"Mono\" Behavior=\"Default\"/></Feature>"
              "</ConfigurationPolicy>");

    std::vector<ConfigDataStruct> records = ReadBack(out);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].featureName, CZString(u"Duplex"));
    EXPECT_EQ(records[0].settingName, CZString(u"LongEdge"));
    EXPECT_EQ(records[0].behavior, CZString(u"B"));
    EXPECT_EQ(records[1].featureName, CZString(u"Color"));
    EXPECT_EQ(records[1].behavior, CZString(u"Default"));

    // Resolving appends; nothing resolved leaves the buffer as it was.
    ByteBuffer filled(3, 'x');
    // Calls Parse directly, because Resolve starts from a buffer of its own. Not even the XML
    // declaration may be added when no feature resolves.
    WithRoot("<Policy><Feature Name=\"Unused\">" + Entry("Model", "Other", "x") + "</Feature></Policy>",
             [&](XmlDomNode& root) { XMLConfigFileParser(u"LX-100", u"Office-1").Parse(root, filled); });
    EXPECT_EQ(filled, ByteBuffer(3, 'x'));

    // A policy feature may resolve to nothing and be left out, but a feature listed in a resolved
    // document must have its Setting.
    const char* const settingless = "<C><Feature Name=\"A\"/></C>";
    EXPECT_THROW(ReadBack(ByteBuffer(reinterpret_cast<const unsigned char*>(settingless),
                                     static_cast<unsigned long>(std::strlen(settingless)))),
                 ExceptionXMLConfigurationFileParseFailed);
}

}  // namespace

}  // namespace xml_config_file_parser_test
