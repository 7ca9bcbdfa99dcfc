#pragma once
// ZelorDomDocument: the DOM document an XML export fills, made legible: it
// keeps the nesting depth and the indentation and inserts line breaks (CR
// LF) and tabs as text nodes while elements are added, and creates the
// category elements below the root on first use. Without indentation no
// white space is ever inserted.
//
// XmlOutputBufferCallback: the sink a document is serialised into; it
// appends the bytes to a caller's buffer.
#include <map>
#include <memory>
#include <vector>
#include "datamodel/ground/KqCoreApi.h"
#include "utilities/utilitiesdll/strings/ByteBuffer.h"
#include "utilities/ground/CZString.h"
#include "utilities/xmlparser/XmlDom.h"
#include "utilities/xmlparser/XmlOutputCallback.h"

class ZelorDomDocument {
public:
    using PreparedElements = std::map<CZString, std::unique_ptr<XmlDomElement>>;

    ZelorDomDocument(std::unique_ptr<XmlDomDocument> document, bool indent);
    ZelorDomDocument(std::unique_ptr<XmlDomDocument> document, bool indent, PreparedElements prepared);
    ZelorDomDocument(const ZelorDomDocument&) = delete;
    ZelorDomDocument& operator=(const ZelorDomDocument&) = delete;
    virtual ~ZelorDomDocument();

    XmlDomDocument& GetDomDocument() { return *m_document; }
    bool IsIndenting() const { return m_bIndent; }

    // Opens a level for the children of element; no white space yet.
    void BeginChildLevel(XmlDomElement& element);
    // Just before a child is appended to element.
    void PrepareForChild(XmlDomElement& element);
    void EndChildLevel(XmlDomElement& element, bool closeCategories);
    void AppendLineBreak(XmlDomElement& element, const CZString& indentation);
    // The category element of that name below parent, made on first use.
    XmlDomElement& GetCategoryElement(XmlDomElement& parent, const CZString& name, unsigned level);
    void CloseCategoryElements(XmlDomElement& element);
    void ReindentSubtree(XmlDomElement& element, unsigned level);

private:
    struct Category {
        std::unique_ptr<XmlDomElement> element;
        unsigned level = 0;
    };
    static void ReindentNode(XmlDomNode& node, const CZString& extra);

    std::unique_ptr<XmlDomDocument> m_document;
    bool m_bIndent;
    unsigned m_uDepth = 0;
    std::vector<int> m_levels;
    CZString m_indentation;
    int m_iCategoryLevel = 0;
    CZString m_savedIndentation;
    // "\r\n" and n tabs at [n], made when first written.
    std::vector<CZString> m_tabBreaks;
    std::map<CZString, Category> m_categories;
    PreparedElements m_prepared;
};

class XmlOutputBufferCallback : public XmlOutputCallback {
public:
    XmlOutputBufferCallback(ByteBuffer& target, bool legible) : XmlOutputCallback(legible), m_target(target) {}
    void HandleOutput(unsigned char* const bytes, UINT count) override;

private:
    ByteBuffer& m_target;
};
