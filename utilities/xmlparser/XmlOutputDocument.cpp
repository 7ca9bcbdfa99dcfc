#include "utilities/xmlparser/XmlOutputDocument.h"

#include <libxml/SAX2.h>
#include <libxml/dict.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/tree.h>

#include <climits>
#include <cstring>
#include <typeinfo>
#include "utilities/ground/SmallBlockCache.h"
#include "utilities/ground/ThrowSupport.h"
#include "utilities/xmlparser/MicrosoftDom.h"
#include "utilities/xmlparser/MicrosoftXmlParser.h"
#include "utilities/xmlparser/XmlErrorCapture.h"
#include "utilities/xmlparser/XmlOutputCallback.h"
#include "utilities/xmlparser/XmlReadBounds.h"
#include "utilities/xmlparser/XmlTree.h"
#include "platform/system/WinError.h"

// Named, not anonymous: the document's state, a class with linkage, holds these.
namespace xmloutput {

constexpr int kNone = -1;

// Names, values and texts, and the lists of attributes, in blocks of the
// per-thread cache: a read makes a few of them for each element, and frees
// them all with the document.
using Text = std::basic_string<char, std::char_traits<char>, SmallBlockAllocator<char>>;

struct Attribute {
    Text name;
    Text value;
};

using Attributes = std::vector<Attribute, SmallBlockAllocator<Attribute>>;

struct Node {
    bool element = false;
    Text text;  // an element's name, a text's content
    Attributes attributes;
    int parent = kNone;
    int first = kNone;
    int last = kNone;
    int previous = kNone;
    int next = kNone;
};

}  // namespace xmloutput

namespace {

using xmloutput::Attribute;
using xmloutput::Attributes;
using xmloutput::kNone;
using xmloutput::Node;
using xmloutput::Text;

Text AsText(const std::string& text) { return Text(text.data(), text.size()); }

// The UTF-8 of a text (an ASCII one copied unit for unit).
Text Utf8Text(const CZString& text) {
    const char16_t* units = text.c_str();
    const size_t length = static_cast<size_t>(text.GetLength());
    size_t ascii = 0;
    while (ascii < length && units[ascii] < 0x80) ++ascii;
    if (ascii == length) return Text(units, units + length);
    return AsText(ToXmlText(text));
}

// As libxml2 keeps a text: up to its first NUL.
Text Utf8(const CZString& text) {
    Text out = Utf8Text(text);
    const size_t nul = out.find('\0');
    if (nul != Text::npos) out.resize(nul);
    return out;
}

// Whether name is the UTF-8 of wide, without converting an ASCII name.
bool SameName(const Text& name, const CZString& wide) {
    const char16_t* units = wide.c_str();
    const size_t length = static_cast<size_t>(wide.GetLength());
    // A unit is at least one byte of UTF-8: a shorter name is another.
    if (name.size() < length) return false;
    for (size_t i = 0; i < length; ++i) {
        if (units[i] >= 0x80) return name == AsText(ToXmlText(wide));
        if (i >= name.size() || static_cast<unsigned char>(name[i]) != units[i]) return false;
    }
    return name.size() == length;
}

// Whether an ASCII name is an XML name: a letter, '_' or ':' first, then
// those, digits, '-' and '.'. False for any other (libxml2 decides those).
bool IsPlainAsciiName(const Text& name) {
    const auto start = [](unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':'; };
    if (name.empty() || !start(static_cast<unsigned char>(name[0]))) return false;
    for (size_t i = 1; i < name.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(name[i]);
        if (!start(c) && !(c >= '0' && c <= '9') && c != '-' && c != '.') return false;
    }
    return true;
}

void CheckName(const Text& name) {
    if (IsPlainAsciiName(name)) return;
    if (name.empty() || xmlValidateName(reinterpret_cast<const xmlChar*>(name.c_str()), 0) != 0)
        ZLR_THROW_COM(E_FAIL, u"");
}

// libxml2's escapes for a document with a declared encoding.
void AppendEscapedText(std::string& out, const Text& text) {
    size_t done = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char* reference;
        switch (text[i]) {
            case '<': reference = "&lt;"; break;
            case '>': reference = "&gt;"; break;
            case '&': reference = "&amp;"; break;
            case '\r': reference = "&#13;"; break;
            default: continue;
        }
        out.append(text.data() + done, i - done);
        out.append(reference);
        done = i + 1;
    }
    out.append(text.data() + done, text.size() - done);
}

void AppendEscapedAttribute(std::string& out, const Text& value) {
    size_t done = 0;
    for (size_t i = 0; i < value.size(); ++i) {
        const char* reference;
        switch (value[i]) {
            case '<': reference = "&lt;"; break;
            case '>': reference = "&gt;"; break;
            case '&': reference = "&amp;"; break;
            case '"': reference = "&quot;"; break;
            case '\n': reference = "&#10;"; break;
            case '\r': reference = "&#13;"; break;
            case '\t': reference = "&#9;"; break;
            default: continue;
        }
        out.append(value.data() + done, i - done);
        out.append(reference);
        done = i + 1;
    }
    out.append(value.data() + done, value.size() - done);
}

void AppendCodePoint(std::string& out, unsigned long c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

// An attribute value as the serialiser wrote it, read back: the named
// references and character references it writes.
std::string Unescaped(const std::string& written) {
    static const std::pair<const char*, char> kNamed[] = {
        {"&lt;", '<'}, {"&gt;", '>'}, {"&amp;", '&'}, {"&quot;", '"'}, {"&apos;", '\''}};
    std::string out;
    for (size_t i = 0; i < written.size();) {
        if (written[i] != '&') {
            out.push_back(written[i++]);
            continue;
        }
        const size_t end = written.find(';', i);
        if (end == std::string::npos) ZLR_THROW_COM(E_FAIL, u"");
        const std::string reference = written.substr(i, end + 1 - i);
        bool named = false;
        for (const auto& entry : kNamed) {
            if (reference == entry.first) {
                out.push_back(entry.second);
                named = true;
            }
        }
        if (!named) {
            if (reference.size() < 4 || reference[1] != '#') ZLR_THROW_COM(E_FAIL, u"");
            const bool hex = reference[2] == 'x';
            AppendCodePoint(out, std::strtoul(reference.c_str() + (hex ? 3 : 2), nullptr, hex ? 16 : 10));
        }
        i = end + 1;
    }
    return out;
}

}  // namespace

struct XmlOutputDocument::State {
    std::vector<Node> nodes;  // the root element first
    std::string prolog;       // everything before the root element
    // Elements' names as asked for, by node, made once (an element keeps its
    // name; no name is empty). Apart from the nodes, so they move cheaply.
    std::vector<CZString> wideNames;
    // Short attribute values as asked for, each made once: most elements
    // carry one of a few syntax names.
    std::vector<std::pair<Text, CZString>> wideValues;

    void WideValue(const Text& value, CZString& wide) {
        constexpr size_t kLongestKept = 24;
        constexpr size_t kMostKept = 32;
        const size_t size = value.size();
        if (size > kLongestKept || size == 0) {
            wide = FromXmlText(value.data(), size);
            return;
        }
        for (const std::pair<Text, CZString>& kept : wideValues) {
            if (kept.first.size() == size && kept.first[0] == value[0] &&
                std::memcmp(kept.first.data(), value.data(), size) == 0) {
                wide = kept.second;
                return;
            }
        }
        wide = FromXmlText(value.data(), size);
        if (wideValues.empty()) wideValues.reserve(kMostKept);
        if (wideValues.size() < kMostKept) wideValues.emplace_back(value, wide);
    }

    const CZString& WideName(int index) {
        const size_t at = static_cast<size_t>(index);
        if (wideNames.size() <= at) wideNames.resize(nodes.size());
        CZString& name = wideNames[at];
        if (name.IsEmpty()) name = FromXmlText(nodes[at].text.data(), nodes[at].text.size());
        return name;
    }

    Node& At(int index) { return nodes[static_cast<size_t>(index)]; }
    int Add(bool element, Text text) {
        nodes.emplace_back();
        nodes.back().element = element;
        nodes.back().text = std::move(text);
        return static_cast<int>(nodes.size() - 1);
    }
    bool IsAncestorOrSelf(int candidate, int node) {
        for (int at = node; at != kNone; at = At(at).parent)
            if (at == candidate) return true;
        return false;
    }
    void Unlink(int child) {
        Node& node = At(child);
        if (node.parent == kNone) return;
        Node& parent = At(node.parent);
        (node.previous != kNone ? At(node.previous).next : parent.first) = node.next;
        (node.next != kNone ? At(node.next).previous : parent.last) = node.previous;
        node.parent = node.previous = node.next = kNone;
    }
    void Append(int parent, int child) {
        if (!At(parent).element || IsAncestorOrSelf(child, parent)) ZLR_THROW_COM(E_INVALIDARG, u"");
        Unlink(child);
        Link(parent, child);
    }
    // A node without a parent, last below an element.
    void Link(int parent, int child) {
        Node& node = At(child);
        Node& owner = At(parent);
        node.parent = parent;
        node.previous = owner.last;
        (owner.last != kNone ? At(owner.last).next : owner.first) = child;
        owner.last = child;
    }
    void Write(std::string& out, int index) const {
        const Node& node = nodes[static_cast<size_t>(index)];
        if (!node.element) {
            AppendEscapedText(out, node.text);
            return;
        }
        out.push_back('<');
        out.append(node.text.data(), node.text.size());
        for (const Attribute& attribute : node.attributes) {
            out.push_back(' ');
            out.append(attribute.name.data(), attribute.name.size());
            out.append("=\"");
            AppendEscapedAttribute(out, attribute.value);
            out.push_back('"');
        }
        if (node.first == kNone) {
            out.append("/>");
            return;
        }
        out.push_back('>');
        for (int child = node.first; child != kNone; child = nodes[static_cast<size_t>(child)].next) Write(out, child);
        out.append("</");
        out.append(node.text.data(), node.text.size());
        out.push_back('>');
    }
};

namespace {

using State = XmlOutputDocument::State;

class OutputNamedNodeMap : public XmlDomNamedNodeMap {
public:
    OutputNamedNodeMap() = default;
    OutputNamedNodeMap(std::shared_ptr<State> state, int node) : m_state(std::move(state)), m_node(node) {}
    std::unique_ptr<XmlDomNode> getNamedItem(const CZString& name) override;
    explicit operator bool() const override {
        return m_state && !m_state->At(m_node).attributes.empty();
    }

private:
    std::shared_ptr<State> m_state;
    int m_node = kNone;
};

// An element, a text or (with an attribute index) an attribute. A walk
// makes and drops a wrapper at every step: they take blocks of the
// per-thread cache.
class OutputNode : public XmlDomNode {
public:
    KQ_SMALL_BLOCKS

    OutputNode() = default;
    OutputNode(std::shared_ptr<State> state, int node, int attribute = kNone)
        : m_state(node != kNone ? std::move(state) : nullptr), m_node(node), m_attribute(attribute) {}

    UINT getNumChildNodes() const override {
        const Node& node = Required();
        if (m_attribute != kNone) return 0;
        UINT count = 0;
        for (int child = node.first; child != kNone; child = m_state->At(child).next) ++count;
        return count;
    }
    CZString getNodeName() const override {
        const Node& node = Required();
        if (m_attribute != kNone) return FromXmlText(reinterpret_cast<const xmlChar*>(AttributeOf(node).name.c_str()));
        if (!node.element) return CZString(u"#text");
        return m_state->WideName(m_node);
    }
    CZString getNodeValue() const override {
        const Node& node = Required();
        if (m_attribute != kNone) {
            const Text& value = AttributeOf(node).value;
            return FromXmlText(value.data(), value.size());
        }
        return node.element ? CZString() : FromXmlText(node.text.data(), node.text.size());
    }
    void setNodeValue(const CZString& value) override {
        Node& node = Required();
        if (m_attribute != kNone) {
            node.attributes[static_cast<size_t>(m_attribute)].value = Utf8(value);
        } else if (!node.element) {
            node.text = Utf8(value);
        } else {
            ZLR_THROW_COM(E_FAIL, u"");
        }
    }
    std::unique_ptr<XmlDomNode> getFirstChild() override {
        const Node& node = Required();
        return std::make_unique<OutputNode>(m_state, m_attribute != kNone ? kNone : node.first);
    }
    std::unique_ptr<XmlDomNode> getNextSibling() override {
        const Node& node = Required();
        return std::make_unique<OutputNode>(m_state, m_attribute != kNone ? kNone : node.next);
    }
    std::unique_ptr<XmlDomNamedNodeMap> getAttributes() override {
        const Node& node = Required();
        if (m_attribute != kNone || !node.element) return std::make_unique<OutputNamedNodeMap>();
        return std::make_unique<OutputNamedNodeMap>(m_state, m_node);
    }
    bool GetAttribute(const CZString& name, CZString& value) override {
        const Node& node = Required();
        if (m_attribute != kNone || !node.element) ZLR_THROW_COM(E_POINTER, u"");
        for (const Attribute& attribute : node.attributes) {
            if (SameName(attribute.name, name)) {
                m_state->WideValue(attribute.value, value);
                return true;
            }
        }
        return false;
    }
    bool isElementNode() const override { return m_attribute == kNone && Required().element; }
    explicit operator bool() const override { return m_state != nullptr; }
    CZString getDomNodeTypeDebugDisplayString() override { return CZString(); }
    bool isTextNode() const override { return m_attribute == kNone && !Required().element; }
    std::unique_ptr<XmlDomNode> appendChild(XmlDomNode& child) override {
        Required();
        if (typeid(child) != typeid(*this)) return getNullNode();
        OutputNode& ours = static_cast<OutputNode&>(child);
        ours.Required();
        if (ours.m_state != m_state || ours.m_attribute != kNone || m_attribute != kNone)
            ZLR_THROW_COM(E_INVALIDARG, u"");
        m_state->Append(m_node, ours.m_node);
        return std::make_unique<OutputNode>(m_state, ours.m_node);
    }
    std::unique_ptr<XmlDomNode> removeChild(XmlDomNode& child) override {
        Required();
        if (typeid(child) != typeid(*this)) return getNullNode();
        OutputNode& ours = static_cast<OutputNode&>(child);
        const Node& node = ours.Required();
        if (ours.m_state != m_state || ours.m_attribute != kNone || node.parent != m_node || m_attribute != kNone)
            ZLR_THROW_COM(E_INVALIDARG, u"");
        m_state->Unlink(ours.m_node);
        return std::make_unique<OutputNode>(m_state, ours.m_node);
    }

protected:
    std::unique_ptr<XmlDomNode> getNullNode() override { return std::make_unique<OutputNode>(); }

private:
    Node& Required() const {
        if (!m_state) ZLR_THROW_COM(E_POINTER, u"");
        return m_state->At(m_node);
    }
    const Attribute& AttributeOf(const Node& node) const { return node.attributes[static_cast<size_t>(m_attribute)]; }

    std::shared_ptr<State> m_state;
    int m_node = kNone;
    int m_attribute = kNone;
};

std::unique_ptr<XmlDomNode> OutputNamedNodeMap::getNamedItem(const CZString& name) {
    if (!m_state) ZLR_THROW_COM(E_POINTER, u"");
    const Attributes& attributes = m_state->At(m_node).attributes;
    for (size_t i = 0; i < attributes.size(); ++i)
        if (SameName(attributes[i].name, name)) return std::make_unique<OutputNode>(m_state, m_node, static_cast<int>(i));
    return std::make_unique<OutputNode>();
}

class OutputText : public XmlDomText {
public:
    OutputText(std::shared_ptr<State> state, int node) : state(std::move(state)), node(node) {}
    std::shared_ptr<State> state;
    int node;
};

class OutputElement : public XmlDomElement {
public:
    OutputElement() = default;
    OutputElement(std::shared_ptr<State> state, int node) : m_state(std::move(state)), m_node(node) {}

    explicit operator bool() const override { return m_state != nullptr; }
    std::unique_ptr<XmlDomNode> getAsDomNode() override { return std::make_unique<OutputNode>(m_state, m_node); }
    void setAttribute(const CZString& name, const CZString& value) override {
        Node& node = Required();
        Text key = Utf8Text(name);
        CheckName(key);
        const size_t nul = key.find('\0');
        if (nul != Text::npos) key.resize(nul);
        for (Attribute& attribute : node.attributes) {
            if (attribute.name == key) {
                attribute.value = Utf8(value);
                return;
            }
        }
        // Room for a second (syntax and xml:space) with the first.
        if (node.attributes.empty()) node.attributes.reserve(2);
        node.attributes.push_back(Attribute{std::move(key), Utf8(value)});
    }
    void appendChild(XmlDomText& text) override {
        Required();
        if (typeid(text) != typeid(OutputText)) return;
        OutputText& ours = static_cast<OutputText&>(text);
        if (ours.state != m_state) ZLR_THROW_COM(E_INVALIDARG, u"");
        m_state->Append(m_node, ours.node);
    }
    std::unique_ptr<XmlDomElement> appendChild(XmlDomElement& child) override {
        Required();
        if (typeid(child) != typeid(*this)) return std::make_unique<OutputElement>();
        OutputElement& ours = static_cast<OutputElement&>(child);
        ours.Required();
        if (ours.m_state != m_state) ZLR_THROW_COM(E_INVALIDARG, u"");
        m_state->Append(m_node, ours.m_node);
        return std::make_unique<OutputElement>(m_state, ours.m_node);
    }

private:
    Node& Required() const {
        if (!m_state) ZLR_THROW_COM(E_POINTER, u"");
        return m_state->At(m_node);
    }

    std::shared_ptr<State> m_state;
    int m_node = kNone;
};

// Builds the table from libxml2's SAX2 events as its tree builder would
// build the tree, blank texts dropped as MicrosoftDomDocument::load drops
// them. Whatever that builder would do more than link names, attributes
// and texts (declarations, entity references, comments, instructions,
// CDATA sections, IDs) stops the read: such a document takes the tree.
struct TableReader : XmlReadBounds {
    explicit TableReader(State& table) : state(table) {}

    State& state;
    int open = kNone;  // the element being read
    unsigned depth = 0;
    bool needsTree = false;
    // The blanks read since the open element's last child element, or its
    // start, while no other text came: a text of them alone is dropped, so
    // it is made only when more than blanks follow.
    Text blanks{};

    static TableReader& Of(void* context) { return static_cast<TableReader&>(XmlReadBounds::Of(context)); }
    static void NeedsTree(void* context) {
        Of(context).needsTree = true;
        xmlStopParser(static_cast<xmlParserCtxtPtr>(context));
    }
    static bool IsBlank(const char* text, size_t length) {
        for (size_t i = 0; i < length; ++i)
            if (text[i] != ' ' && text[i] != '\t' && text[i] != '\r' && text[i] != '\n') return false;
        return true;
    }
    static bool IsBlank(const Text& text) { return IsBlank(text.data(), text.size()); }
    // A text ends where an element starts or ends.
    void EndText() {
        blanks.clear();
        if (open == kNone) return;
        const int last = state.At(open).last;
        if (last == kNone || state.At(last).element || !IsBlank(state.At(last).text)) return;
        state.Unlink(last);
        if (last + 1 == static_cast<int>(state.nodes.size())) state.nodes.pop_back();
    }
    static Text Qualified(const xmlChar* prefix, const xmlChar* local) {
        Text name;
        if (prefix != nullptr) {
            name = reinterpret_cast<const char*>(prefix);
            name.push_back(':');
        }
        name.append(reinterpret_cast<const char*>(local));
        return name;
    }

    // Nothing may unwind through libxml2's frames.
    static void StartElement(void* context, const xmlChar* local, const xmlChar* prefix, const xmlChar* uri, int,
                             const xmlChar**, int count, int defaulted, const xmlChar** attributes) {
        try {
            Start(context, local, prefix, uri, count, defaulted, attributes);
        } catch (...) {
            NeedsTree(context);
        }
    }
    static void Start(void* context, const xmlChar* local, const xmlChar* prefix, const xmlChar* uri, int count,
                      int defaulted, const xmlChar** attributes) {
        TableReader& reader = Of(context);
        if (reader.needsTree) return;
        const xmlDoc* doc = static_cast<xmlParserCtxtPtr>(context)->myDoc;
        // Declarations may default attributes, declare entities and IDs.
        if (reader.open == kNone &&
            (doc == nullptr || !reader.state.nodes.empty() ||
             (doc->intSubset != nullptr && doc->intSubset->children != nullptr)))
            return NeedsTree(context);
        if (++reader.depth > xmlParserMaxDepth || (prefix != nullptr && uri == nullptr)) return NeedsTree(context);
        reader.EndText();
        // Made in place; a document refused on the way is dropped whole.
        State& state = reader.state;
        state.nodes.emplace_back();
        Node& element = state.nodes.back();
        element.element = true;
        element.text = Qualified(prefix, local);
        // Defaulted attributes come last; the tree leaves them out.
        const int given = count - defaulted;
        element.attributes.reserve(static_cast<size_t>(given > 0 ? given : 0));
        for (int i = 0; i < given; ++i) {
            const xmlChar* const* attribute = attributes + 5 * i;
            const xmlChar* const value = attribute[3];
            const size_t length = static_cast<size_t>(attribute[4] - value);
            if (attribute[1] != nullptr && attribute[2] == nullptr) return NeedsTree(context);
            if (xmlStrEqual(attribute[1], BAD_CAST "xml") && xmlStrEqual(attribute[0], BAD_CAST "id"))
                return NeedsTree(context);
            // A value the parser copied ends in a NUL; a reference in it
            // becomes more than one node of the tree.
            if (*attribute[4] == 0 && std::memchr(value, '&', length) != nullptr) return NeedsTree(context);
            element.attributes.push_back(
                Attribute{Qualified(attribute[1], attribute[0]), Text(reinterpret_cast<const char*>(value), length)});
        }
        const int index = static_cast<int>(state.nodes.size() - 1);
        if (reader.open != kNone) state.Link(reader.open, index);
        reader.open = index;
    }
    static void EndElement(void* context, const xmlChar*, const xmlChar*, const xmlChar*) {
        TableReader& reader = Of(context);
        if (reader.needsTree || reader.open == kNone) return;
        reader.EndText();
        reader.open = reader.state.At(reader.open).parent;
        --reader.depth;
    }
    static void Characters(void* context, const xmlChar* text, int length) {
        TableReader& reader = Of(context);
        if (reader.needsTree || reader.open == kNone || length <= 0) return;
        try {
            State& state = reader.state;
            const char* const chars = reinterpret_cast<const char*>(text);
            const size_t count = static_cast<size_t>(length);
            int last = state.At(reader.open).last;
            if (last == kNone || state.At(last).element) {
                // The tree builder refuses a longer text.
                if (reader.blanks.size() + count > XML_MAX_TEXT_LENGTH) return NeedsTree(context);
                if (IsBlank(chars, count)) {
                    reader.blanks.append(chars, count);
                    return;
                }
                last = state.Add(false, std::move(reader.blanks));
                reader.blanks.clear();
                state.Link(reader.open, last);
            }
            Text& content = state.At(last).text;
            if (content.size() + count > XML_MAX_TEXT_LENGTH) return NeedsTree(context);
            content.append(chars, count);
        } catch (...) {
            NeedsTree(context);
        }
    }
    static void Reference(void* context, const xmlChar*) { NeedsTree(context); }
    static void Comment(void* context, const xmlChar*) { NeedsTree(context); }
    static void Instruction(void* context, const xmlChar*, const xmlChar*) { NeedsTree(context); }
    static void Cdata(void* context, const xmlChar*, int) { NeedsTree(context); }
};

}  // namespace

XmlOutputDocument::XmlOutputDocument(std::shared_ptr<State> state) : m_state(std::move(state)) {}

namespace {

// The dictionary of names this thread's last reads made, given to the next
// read's parser in place of its new one: the documents a thread reads name
// mostly the same elements and attributes, found there instead of added.
// It goes when it holds more than kMostKept bytes of names; it keeps the
// limit of the parser that made it, so a read finds no more room for names
// than a new dictionary gives (a document refused for it takes the tree).
struct KeptNames {
    static constexpr size_t kMostKept = 64 * 1024;
    xmlDictPtr dict = nullptr;
    ~KeptNames() {
        if (dict != nullptr) xmlDictFree(dict);
    }
    void GiveTo(xmlParserCtxtPtr parser) {
        if (dict != nullptr && xmlDictGetUsage(dict) > kMostKept) {
            xmlDictFree(dict);
            dict = nullptr;
        }
        if (parser->dict == nullptr) return;
        if (dict == nullptr) {
            // The parser's own, kept from now on.
            dict = parser->dict;
            xmlDictReference(dict);
            return;
        }
        // The names the parser compares by their address.
        const xmlChar* xml = xmlDictLookup(dict, BAD_CAST "xml", 3);
        const xmlChar* xmlns = xmlDictLookup(dict, BAD_CAST "xmlns", 5);
        const xmlChar* xmlNamespace = xmlDictLookup(dict, XML_XML_NAMESPACE, 36);
        if (xml == nullptr || xmlns == nullptr || xmlNamespace == nullptr) return;
        const size_t limit = xmlDictSetLimit(parser->dict, 0);
        xmlDictSetLimit(dict, limit);
        xmlDictReference(dict);
        xmlDictFree(parser->dict);
        parser->dict = dict;
        parser->str_xml = xml;
        parser->str_xmlns = xmlns;
        parser->str_xml_ns = xmlNamespace;
    }
};

}  // namespace


XmlOutputDocument::~XmlOutputDocument() = default;

namespace {

// What a template gives the document: its prolog as libxml2 writes it, and
// the root element's name and attributes; ok false when it cannot be taken.
struct TemplateParts {
    bool ok = false;
    std::string prolog;
    std::string name;
    std::vector<Attribute> attributes;
};

TemplateParts ReadTemplate(const unsigned char* bytes, size_t count) {
    // libxml2 reads the template and writes it out once: the prolog is kept
    // as written and the root's start tag read back.
    TemplateParts parts;
    MicrosoftXmlParser parser(CZString(), false);
    ByteBuffer copy(bytes, static_cast<unsigned long>(count));
    parser.parse(copy.data(), static_cast<UINT>(copy.size()));
    std::unique_ptr<XmlDomElement> root = parser.getDocument()->getDocumentElement();
    if (!root || !*root || root->getAsDomNode()->getNumChildNodes() != 0) return parts;
    ByteBuffer written;
    XmlOutputByteBufferCallback sink(written);
    parser.convertToXmlStream(sink);
    const std::string text(written.begin(), written.end());
    static const char kDeclaration[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
    if (text.compare(0, sizeof(kDeclaration) - 1, kDeclaration) != 0) return parts;
    const size_t start = text.rfind('<');
    if (start == std::string::npos || text.size() < start + 3 || text.compare(text.size() - 2, 2, "/>") != 0)
        return parts;
    parts.name = ToXmlText(root->getAsDomNode()->getNodeName());
    if (text.compare(start + 1, parts.name.size(), parts.name) != 0) return parts;
    parts.prolog = text.substr(0, start);
    // ' name="value"' pairs up to the "/>"; a value as written holds no quote.
    size_t at = start + 1 + parts.name.size();
    const size_t end = text.size() - 2;
    while (at < end) {
        if (text[at] != ' ') return parts;
        const size_t equals = text.find("=\"", at);
        const size_t close = equals == std::string::npos ? equals : text.find('"', equals + 2);
        if (close == std::string::npos || close >= end) return parts;
        parts.attributes.push_back(Attribute{AsText(text.substr(at + 1, equals - at - 1)),
                                             AsText(Unescaped(text.substr(equals + 2, close - equals - 2)))});
        at = close + 1;
    }
    parts.ok = true;
    return parts;
}

}  // namespace

std::unique_ptr<XmlOutputDocument> XmlOutputDocument::FromTemplate(const unsigned char* bytes, size_t count) {
    // The last template this thread read, kept with what it gave: a
    // translator writes every document from the same one.
    struct LastTemplate {
        std::vector<unsigned char> bytes;
        TemplateParts parts;
    };
    thread_local LastTemplate last;
    if (last.bytes.size() != count || (count != 0 && std::memcmp(last.bytes.data(), bytes, count) != 0)) {
        last.parts = ReadTemplate(bytes, count);
        last.bytes.assign(bytes, bytes + count);
    }
    const TemplateParts& parts = last.parts;
    if (!parts.ok) return nullptr;
    std::shared_ptr<State> state = std::make_shared<State>();
    state->prolog = parts.prolog;
    state->nodes.reserve(256);
    Node& element = state->At(state->Add(true, AsText(parts.name)));
    element.attributes.assign(parts.attributes.begin(), parts.attributes.end());
    return std::unique_ptr<XmlOutputDocument>(new XmlOutputDocument(std::move(state)));
}

std::unique_ptr<XmlOutputDocument> XmlOutputDocument::Read(const unsigned char* bytes, size_t count) {
    if (bytes == nullptr || count == 0 || count > static_cast<size_t>(INT_MAX)) return nullptr;
    XmlErrorCapture capture;
    std::shared_ptr<State> state = std::make_shared<State>();
    TableReader reader(*state);
    xmlParserCtxtPtr parser = NewXmlParserContext(bytes, count, reader);
    if (parser == nullptr) return nullptr;
    thread_local KeptNames names;
    names.GiveTo(parser);
    state->nodes.reserve(count / 32 + 4);
    xmlSAXHandler& sax = *parser->sax;
    // Blanks the parser may call ignorable would need the tree to tell.
    if (sax.ignorableWhitespace != sax.characters) {
        xmlFreeParserCtxt(parser);
        return nullptr;
    }
    sax.startElementNs = &TableReader::StartElement;
    sax.endElementNs = &TableReader::EndElement;
    sax.characters = &TableReader::Characters;
    sax.ignorableWhitespace = &TableReader::Characters;
    sax.reference = &TableReader::Reference;
    sax.comment = &TableReader::Comment;
    sax.processingInstruction = &TableReader::Instruction;
    sax.cdataBlock = &TableReader::Cdata;
    xmlParseDocument(parser);
    const bool read = parser->wellFormed != 0 && !reader.needsTree && !reader.Refused() && !capture.HasError() &&
                      reader.open == kNone && !state->nodes.empty();
    xmlFreeDoc(parser->myDoc);
    parser->myDoc = nullptr;
    xmlFreeParserCtxt(parser);
    if (!read) return nullptr;
    return std::unique_ptr<XmlOutputDocument>(new XmlOutputDocument(std::move(state)));
}

std::unique_ptr<XmlDomElement> XmlOutputDocument::getDocumentElement() {
    return std::make_unique<OutputElement>(m_state, 0);
}

std::unique_ptr<XmlDomElement> XmlOutputDocument::createElement(const CZString& tagName) {
    Text name = Utf8Text(tagName);
    CheckName(name);
    const size_t nul = name.find('\0');
    if (nul != Text::npos) name.resize(nul);
    return std::make_unique<OutputElement>(m_state, m_state->Add(true, std::move(name)));
}

std::unique_ptr<XmlDomText> XmlOutputDocument::createTextNode(const CZString& text) {
    return std::make_unique<OutputText>(m_state, m_state->Add(false, Utf8(text)));
}

void XmlOutputDocument::Serialise(ByteBuffer& out) const {
    std::string text;
    text.reserve(m_state->prolog.size() + 64 * m_state->nodes.size());
    text.append(m_state->prolog);
    m_state->Write(text, 0);
    out.insert(out.end(), text.begin(), text.end());
}
