/*
 * Wraps a DOM document while an export fills it, adding line breaks and tabs as text nodes.
 * Callers put BeginChildLevel and EndChildLevel around an element's children and call
 * PrepareForChild before a child is appended; depth, indentation and the stack of levels move
 * together. Category elements are made on demand by name, share one level opened by the first of
 * them, and are closed and shifted to their real depth at the end.
 */
#include "datamodel/translators/ZelorDomDocument.h"

namespace {
const char16_t kLineBreak[] = u"\r\n";
}  // namespace

ZelorDomDocument::ZelorDomDocument(std::unique_ptr<XmlDomDocument> document, bool indent)
    : m_document(std::move(document)), m_bIndent(indent) {}

ZelorDomDocument::ZelorDomDocument(std::unique_ptr<XmlDomDocument> document, bool indent, PreparedElements prepared)
    : m_document(std::move(document)), m_bIndent(indent), m_prepared(std::move(prepared)) {}

ZelorDomDocument::~ZelorDomDocument() = default;

void ZelorDomDocument::BeginChildLevel(XmlDomElement&) {
    ++m_uDepth;
    m_indentation = m_indentation + CZString(u"\t");
    // 0 means no child yet. PrepareForChild turns it into 1 and EndChildLevel reads it, so a
    // childless element gets no break before its end tag.
    m_levels.push_back(0);
}

void ZelorDomDocument::PrepareForChild(XmlDomElement& element) {
    if (!m_levels.empty()) m_levels.back() = 1;
    AppendLineBreak(element, m_indentation);
}

void ZelorDomDocument::EndChildLevel(XmlDomElement& element, bool closeCategories) {
    // Categories go first: closing them pops the level the first category opened on top of this
    // one.
    if (closeCategories) CloseCategoryElements(element);
    if (m_uDepth == 0) return;
    const int popped = m_levels.empty() ? 0 : m_levels.back();
    if (!m_levels.empty()) m_levels.pop_back();
    --m_uDepth;
    if (m_indentation.GetLength() > 0) m_indentation = m_indentation.Left(m_indentation.GetLength() - 1);
    if (popped == 1) AppendLineBreak(element, m_indentation);
}

void ZelorDomDocument::AppendLineBreak(XmlDomElement& element, const CZString& indentation) {
    if (!m_bIndent) return;
    const int length = indentation.GetLength();
    const WCHAR* units = indentation.c_str();
    int tabs = 0;
    while (tabs < length && units[tabs] == u'\t') ++tabs;
    // Indentation holding anything but tabs bypasses the cache, which is indexed by tab count
    // alone.
    if (tabs < length) {
        element.appendChild(*m_document->createTextNode(CZString(kLineBreak) + indentation));
        return;
    }
    if (m_tabBreaks.size() <= static_cast<size_t>(tabs)) m_tabBreaks.resize(static_cast<size_t>(tabs) + 1);
    CZString& text = m_tabBreaks[static_cast<size_t>(tabs)];
    // Empty marks a slot not made yet, as a finished text holds at least CR LF.
    if (text.IsEmpty()) text = CZString(kLineBreak) + indentation;
    element.appendChild(*m_document->createTextNode(text));
}

// The name alone is the key: a repeated name returns the existing element, whatever parent or
// level is passed.
XmlDomElement& ZelorDomDocument::GetCategoryElement(XmlDomElement& parent, const CZString& name, unsigned level) {
    std::map<CZString, Category>::iterator found = m_categories.find(name);
    if (found != m_categories.end()) return *found->second.element;
    const bool first = m_categories.empty();
    if (first) {
        PrepareForChild(parent);
        m_savedIndentation = m_indentation;
    } else {
        // m_indentation now belongs to the categories' children, so the break starts from the
        // saved one: with one tab saved, a level 2 category gets two.
        CZString indentation = m_savedIndentation;
        for (unsigned i = 1; i < level; ++i) indentation = indentation + CZString(u"\t");
        AppendLineBreak(parent, indentation);
    }
    m_iCategoryLevel = static_cast<int>(level);
    std::unique_ptr<XmlDomElement> element;
    PreparedElements::iterator prepared = m_prepared.find(name);
    if (prepared != m_prepared.end()) {
        element = std::move(prepared->second);
        m_prepared.erase(prepared);
    } else {
        element = m_document->createElement(name);
    }
    std::unique_ptr<XmlDomElement> appended = parent.appendChild(*element);
    Category& category = m_categories[name];
    category.element = appended && *appended ? std::move(appended) : std::move(element);
    category.level = level;
    if (first) BeginChildLevel(parent);
    return *category.element;
}

void ZelorDomDocument::CloseCategoryElements(XmlDomElement&) {
    bool first = true;
    for (std::pair<const CZString, Category>& entry : m_categories) {
        // One level was opened for all the categories, so just the first entry pops it; the others
        // get their closing break at the indentation that leaves.
        if (first) {
            EndChildLevel(*entry.second.element, false);
            first = false;
        } else {
            AppendLineBreak(*entry.second.element, m_indentation);
        }
        // Done after the closing break is added, so that break is shifted too.
        ReindentSubtree(*entry.second.element, entry.second.level);
    }
}

void ZelorDomDocument::ReindentSubtree(XmlDomElement& element, unsigned level) {
    // Level 1 is already right. Level 2 adds one tab, so children written after two tabs end up
    // after three.
    if (!m_bIndent || level <= 1) return;
    CZString extra;
    for (unsigned i = 1; i < level; ++i) extra = extra + CZString(u"\t");
    std::unique_ptr<XmlDomNode> node = element.getAsDomNode();
    ReindentNode(*node, extra);
}

void ZelorDomDocument::ReindentNode(XmlDomNode& node, const CZString& extra) {
    for (std::unique_ptr<XmlDomNode> child = node.getFirstChild(); child && *child; child = child->getNextSibling()) {
        if (child->isTextNode()) {
            CZString text = child->getNodeValue();
            // Text that does not start with CR or LF, or holds no tab, is taken as a value and
            // left alone.
            if (text.Find(u'\t') >= 0 && text.GetLength() > 0 && (text[0] == u'\r' || text[0] == u'\n'))
                child->setNodeValue(text + extra);
        } else if (child->isElementNode()) {
            ReindentNode(*child, extra);
        }
    }
}

void XmlOutputBufferCallback::HandleOutput(unsigned char* const bytes, UINT count) {
    if (count == 0) return;
    m_target.insert(m_target.end(), bytes, bytes + count);
}
