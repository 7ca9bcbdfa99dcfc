// The page sanitizer on gumbo.
#include "platform/src/web/WebPageSanitizer.h"
#include <gumbo.h>
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

namespace kqplatform::web {
namespace {

// Beyond this many open tags, as counted before parsing, the bytes are cut:
// gumbo's tree is freed recursively and must stay shallow.
constexpr int kMaxRawNesting = 10000;

// Names in neither this list nor kDroppedElements lose only their tags; their children are still
// written. Adding a name here lets its tag through with the attributes that pass the checks in
// Element.
const char* const kKeptElements[] = {
    "html", "head", "title", "style", "link", "body", "div", "span", "p", "br", "hr", "h1", "h2", "h3", "h4",
    "h5", "h6", "b", "strong", "i", "em", "u", "s", "small", "big", "code", "pre", "tt", "kbd", "samp", "var",
    "sub", "sup", "font", "center", "a", "img", "ul", "ol", "li", "dl", "dt", "dd", "table", "thead", "tbody",
    "tfoot", "tr", "th", "td", "caption", "col", "colgroup", "blockquote", "q", "cite", "abbr", "address",
    "section", "header", "footer", "nav", "article", "aside", "main", "figure", "figcaption", "form",
    "fieldset", "legend", "label", "nobr", "strike", "del", "ins", "mark"};

// Dropped with everything inside them.
const char* const kDroppedElements[] = {"script", "noscript", "iframe", "frame", "frameset", "noframes", "object",
                                        "embed", "applet", "param", "template", "svg", "math", "canvas", "audio",
                                        "video", "source", "track", "base", "meta", "input", "button", "select",
                                        "textarea", "option", "optgroup", "map", "area", "xmp", "plaintext",
                                        "isindex"};

// Allowed on every kept element. Event handlers are absent, and so are src, href and rel, which
// Element admits only on img and link; an "a" therefore keeps its text but not its target.
const char* const kKeptAttributes[] = {"class", "id", "style", "title", "align", "valign", "width", "height",
                                       "colspan", "rowspan", "border", "cellpadding", "cellspacing", "bgcolor",
                                       "color", "face", "size", "alt", "lang", "dir", "start", "nowrap", "type",
                                       "media", "span", "text", "clear", "noshade", "value"};

// Numeric attributes keep at most this value; spans at most kMaxSpan.
constexpr long kMaxNumber = 10000;
constexpr long kMaxSpan = 100;
// An attribute listed here is dropped when BoundNumber cannot read its value, so the layout gets a
// bounded number or nothing.
const char* const kNumericAttributes[] = {"width", "height", "border", "cellpadding", "cellspacing", "size",
                                          "start", "span", "colspan", "rowspan"};

bool InList(const char* const* begin, const char* const* end, const std::string& name) {
    return std::any_of(begin, end, [&](const char* entry) { return name == entry; });
}

// Takes the array by reference so its length is deduced, and a list can grow without a count to
// update.
template <size_t N>
bool In(const char* const (&list)[N], const std::string& name) {
    return InList(list, list + N, name);
}

std::string Lower(const char* text, size_t length) {
    std::string out(text, length);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// litehtml's selector parse takes time and memory that grow with the square
// of a selector's parts (compounds joined by combinators): a rule with a
// selector of more parts than this is dropped with its block.
constexpr size_t kMaxSelectorParts = 32;

// Returns true as soon as one selector in a comma-separated list exceeds the limit. The count is
// made without parsing: it starts at 1 and grows at each run of combinators, so "a > b" counts 2.
// Space before the brace is a run as well, so "a b " counts 3.
bool TooManyParts(const std::string& prelude) {
    // Where each closing text last stands: an opener after it is unclosed
    // without a search, so the scan stays linear.
    const auto last = [&prelude](const char* closing) {
        // Gives the position plus one, so 0 can mean that the text does not occur.
        const size_t at = prelude.rfind(closing);
        return at == std::string::npos ? 0 : at + 1;
    };
    const size_t lastBracket = last("]"), lastParenthesis = last(")"), lastQuote = last("\""),
                 lastApostrophe = last("'"), lastComment = last("*/");
    size_t parts = 1;
    bool joining = false;
    for (size_t i = 0; i < prelude.size(); ++i) {
        const char c = prelude[i];
        // Comments, brackets, parentheses and quotes hold no combinator (an
        // unclosed one is counted through).
        const char* closing = nullptr;
        size_t lastClosing = 0;
        if (c == '[') closing = "]", lastClosing = lastBracket;
        if (c == '(') closing = ")", lastClosing = lastParenthesis;
        if (c == '"') closing = "\"", lastClosing = lastQuote;
        if (c == '\'') closing = "'", lastClosing = lastApostrophe;
        if (c == '/' && i + 1 < prelude.size() && prelude[i + 1] == '*') closing = "*/", lastClosing = lastComment;
        // True only if a closing text stands after the opener, so find then succeeds and the scan
        // jumps forward. For a quote that is itself the last one, lastClosing equals i + 1 and it
        // is treated as unclosed.
        const size_t end = lastClosing > i + 1 ? prelude.find(closing, i + 1) : std::string::npos;
        if (end != std::string::npos) {
            // Lands on the last byte of the closing text; the loop's own step moves past it. The
            // skipped group belongs to a compound, so the next combinator has to count again.
            i = end + std::strlen(closing) - 1;
            joining = false;
            continue;
        }
        if (c == ',') {
            parts = 1;
            joining = false;
            continue;
        }
        const bool combinator = std::isspace(static_cast<unsigned char>(c)) || c == '>' || c == '+' || c == '~';
        // Only the first character of a run raises parts, because joining is already set for the
        // rest: the space, ">" and space in "a > b" are one joint.
        if (combinator && !joining && ++parts > kMaxSelectorParts) return true;
        joining = combinator;
    }
    return false;
}

// Style text as it is kept: "</" never ends the element, and the rules of
// too long selectors are gone.
std::string KeptStyle(const std::string& css) {
    std::string out;
    out.reserve(css.size());
    size_t start = 0;  // of the text not yet kept
    for (size_t i = 0; i < css.size(); ++i) {
        const char c = css[i];
        // The text since the last brace is the prelude of this block. It has not been appended
        // yet, so moving start past the block removes selector and body together.
        if (c == '{' && TooManyParts(css.substr(start, i - start))) {
            int depth = 0;
            size_t end = i;
            // Counts nested braces to find the matching end. If the block is never closed, end
            // reaches css.size(), i is held at the last byte and start becomes css.size(), so the
            // final append adds nothing.
            for (; end < css.size(); ++end) {
                if (css[end] == '{') ++depth;
                if (css[end] == '}' && --depth == 0) break;
            }
            i = std::min(end, css.size() - 1);
            start = i + 1;
            continue;
        }
        // A selector runs from the last brace, as the layout engine reads it.
        if (c == '{' || c == '}') {
            out.append(css, start, i + 1 - start);
            start = i + 1;
        }
    }
    out.append(css, start, std::string::npos);
    // A separate pass over the text that survives: "</style>" becomes "< /style>", which an HTML
    // parser does not take for an end tag.
    std::string kept;
    kept.reserve(out.size());
    for (size_t i = 0; i < out.size(); ++i) {
        kept += out[i];
        if (out[i] == '<' && i + 1 < out.size() && out[i + 1] == '/') kept += ' ';
    }
    return kept;
}

// Used twice: RawNestingCut does not count these as open, and Element writes neither children nor
// an end tag for them. Names that are otherwise dropped matter here for the counting alone.
const char* const kVoidElements[] = {"br", "img", "hr", "meta", "link", "input", "col", "area", "base",
                                     "embed", "param", "source", "track", "wbr"};

// The bytes up to where the open tags, counted without parsing, would nest
// beyond kMaxRawNesting.
size_t RawNestingCut(const std::string& bytes) {
    int depth = 0;
    for (size_t i = 0; i + 1 < bytes.size(); ++i) {
        if (bytes[i] != '<') continue;
        char next = bytes[i + 1];
        // Any end tag closes one level, whatever its name. The depth stops at 0, so stray end tags
        // at the start do not earn room for deeper nesting later.
        if (next == '/') {
            if (depth > 0) --depth;
            continue;
        }
        // Leaves out comments, doctypes and a bare "<" in text, since a start tag needs a letter
        // right after the bracket.
        if (!std::isalpha(static_cast<unsigned char>(next))) continue;
        size_t end = i + 1;
        while (end < bytes.size() && std::isalnum(static_cast<unsigned char>(bytes[end]))) ++end;
        if (In(kVoidElements, Lower(bytes.data() + i + 1, end - i - 1))) continue;
        // Returns the position of the "<" itself, so the tag that would go too deep is left out
        // whole.
        if (++depth > kMaxRawNesting) return i;
    }
    return bytes.size();
}

// Gumbo has already decoded character references, so text must be escaped again: "&lt;b&gt;" in
// the source arrives as "<b>" and would otherwise turn into a real tag. Quotes matter only in
// attributes, which Element always writes in double quotes. Zero bytes are left out.
void AppendEscaped(std::string& out, const char* text, size_t length, bool attribute) {
    for (size_t i = 0; i < length; ++i) {
        char c = text[i];
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"':
            if (attribute) out += "&quot;";
            else out += c;
            break;
        default:
            if (c != '\0') out += c;
        }
    }
}

// A number (digits, an optional "%" or "px") at most limit; a larger one
// becomes the limit. False for anything else.
bool BoundNumber(std::string& value, long limit) {
    size_t digits = 0;
    while (digits < value.size() && std::isdigit(static_cast<unsigned char>(value[digits]))) ++digits;
    std::string unit = value.substr(digits);
    if (digits == 0 || (!unit.empty() && unit != "%" && unit != "px")) return false;
    // More than six digits go straight to the limit, so strtol never sees a number that could
    // overflow. With a limit of 10000, "20000px" becomes "10000px" and "50%" stays, while "12.5"
    // was refused above because ".5" is no unit.
    long number = digits > 6 ? limit : std::strtol(value.substr(0, digits).c_str(), nullptr, 10);
    value = std::to_string(std::min(number, limit)) + unit;
    return true;
}

// Keeps the order of first appearance and skips empty addresses, so the same image used twice is
// listed once.
void AddOnce(std::vector<std::string>& list, const std::string& value) {
    if (!value.empty() && std::find(list.begin(), list.end(), value) == list.end()) list.push_back(value);
}

// Walks the parsed tree and appends what is kept to the page. Node, Children and Element call each
// other recursively, with depth as the bound. It holds only a reference, so the page must outlive
// it.
class Writer {
public:
    explicit Writer(SanitizedPage& page) : m_page(page) {}

    void Node(const GumboNode* node, int depth) {
        switch (node->type) {
        case GUMBO_NODE_DOCUMENT:
            Children(&node->v.document.children, depth);
            break;
        case GUMBO_NODE_ELEMENT:
            Element(node, depth);
            break;
        case GUMBO_NODE_TEXT:
        case GUMBO_NODE_CDATA:
        case GUMBO_NODE_WHITESPACE:
            Text(node);
            break;
        default:
            break;  // comments and templates
        }
    }

private:
    void Children(const GumboVector* children, int depth) {
        for (unsigned i = 0; i < children->length; ++i) Node(static_cast<const GumboNode*>(children->data[i]), depth);
    }

    void Text(const GumboNode* node) {
        const char* text = node->v.text.text;
        const GumboNode* parent = node->parent;
        // A browser does not decode references inside a style element, so escaping there would
        // turn the selector "a > b" into "a &gt; b" and break it.
        bool rawStyle = parent != nullptr && parent->type == GUMBO_NODE_ELEMENT && parent->v.element.tag == GUMBO_TAG_STYLE;
        if (!rawStyle) {
            AppendEscaped(m_page.html, text, std::strlen(text), false);
            return;
        }
        // Style text is written raw; nothing in it may end the element.
        m_page.html += KeptStyle(text);
    }

    std::string TagName(const GumboElement& element) {
        if (element.tag != GUMBO_TAG_UNKNOWN) return gumbo_normalized_tagname(element.tag);
        // Gumbo has no name for an unknown tag, only its source text such as "<Foo x=1>". The
        // helper narrows the piece in place to "Foo", so it works on a copy and leaves the tree
        // unchanged.
        GumboStringPiece original = element.original_tag;
        gumbo_tag_from_original_text(&original);
        return Lower(original.data, original.length);
    }

    void Element(const GumboNode* node, int depth) {
        const GumboElement& element = node->v.element;
        std::string name = TagName(element);
        // Comes before the other checks, so nothing inside a dropped element is visited, text
        // included.
        if (In(kDroppedElements, name)) return;
        // An element beyond either limit goes with all its content. Unwrapped elements do not
        // count towards m_elements, but they do add to depth, because they still deepen the
        // recursion.
        if (depth >= kMaxNestingDepth || m_elements >= kMaxElements) return;
        if (!In(kKeptElements, name)) {
            Children(&element.children, depth + 1);
            return;
        }
        ++m_elements;
        const GumboAttribute* rel = gumbo_get_attribute(&element.attributes, "rel");
        // Only rel="stylesheet", in any letter case, is kept; "icon" or "alternate stylesheet" is
        // not. The return has to come before the "<" is written, or half a tag would remain.
        if (name == "link" && (rel == nullptr || Lower(rel->value, std::strlen(rel->value)) != "stylesheet")) return;
        m_page.html += '<';
        m_page.html += name;
        for (unsigned i = 0; i < element.attributes.length; ++i) {
            const GumboAttribute* attribute = static_cast<const GumboAttribute*>(element.attributes.data[i]);
            std::string attributeName = Lower(attribute->name, std::strlen(attribute->name));
            size_t length = std::strlen(attribute->value);
            bool kept = In(kKeptAttributes, attributeName) || (name == "img" && attributeName == "src") ||
                        (name == "link" && (attributeName == "href" || attributeName == "rel"));
            if (!kept) continue;
            // A value that is too long is left out, not shortened, since a shortened address would
            // point to something else.
            if (length > kMaxAttributeBytes) continue;
            std::string value = attribute->value;
            bool span = attributeName == "colspan" || attributeName == "rowspan";
            if (span || In(kNumericAttributes, attributeName)) {
                if (!BoundNumber(value, span ? kMaxSpan : kMaxNumber)) continue;
            }
            // The lists receive the address as Gumbo decoded it, while the HTML gets the escaped
            // form: "a?x=1&y=2" is listed like that and written with "&amp;".
            if (name == "img" && attributeName == "src") AddOnce(m_page.images, attribute->value);
            if (name == "link" && attributeName == "href") AddOnce(m_page.styleSheets, attribute->value);
            m_page.html += ' ';
            m_page.html += attributeName;
            m_page.html += "=\"";
            AppendEscaped(m_page.html, value.data(), value.size(), true);
            m_page.html += '"';
        }
        m_page.html += '>';
        if (In(kVoidElements, name)) return;
        Children(&element.children, depth + 1);
        m_page.html += "</";
        m_page.html += name;
        m_page.html += '>';
    }

    SanitizedPage& m_page;
    // Counts over the whole page, unlike depth, which follows one branch.
    size_t m_elements = 0;
};

}  // namespace

SanitizedPage SanitizePage(const std::string& bytes) {
    SanitizedPage page;
    // The size bound comes first, so the nesting scan and the parser both work on the bounded part
    // alone.
    size_t length = std::min(bytes.size(), kMaxSanitizedInputBytes);
    length = std::min(length, RawNestingCut(bytes.substr(0, length)));
    GumboOptions options = kGumboDefaultOptions;
    // Limits how many parse errors Gumbo collects, so a badly broken page does not fill memory
    // with them.
    options.max_errors = 100;
    // The tree's original_tag pieces point into bytes, which TagName reads, so bytes must stay
    // unchanged until the output is destroyed.
    GumboOutput* output = gumbo_parse_with_options(&options, bytes.data(), length);
    if (output == nullptr) return page;
    // Must finish before gumbo_destroy_output, which frees the strings being read. Depth starts at
    // 0 for the document, and the html element is the first to be checked against the limit.
    Writer(page).Node(output->document, 0);
    gumbo_destroy_output(&options, output);
    return page;
}

}  // namespace kqplatform::web
