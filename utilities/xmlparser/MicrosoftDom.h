#pragma once
// The document-object wrappers over libxml2 trees. Each wrapper shares the
// tree it points into, so a tree lives until the last wrapper or document
// holding it goes; nodes created or removed and never attached again live
// as long as their tree. Operations through an empty wrapper raise
// ZelorComException with E_POINTER; failures of the XML library raise it
// with their result code. A parser and its wrappers belong to one thread.
#include <memory>
#include "utilities/utilitiesdll/strings/ByteBuffer.h"
#include "utilities/ground/CZString.h"
#include "utilities/ground/KqUtilApi.h"
#include "utilities/xmlparser/XmlDom.h"
#include "platform/system/WinTypes.h"

class XmlTree;
struct XmlDocumentState;
struct _xmlNode;

// Where and why the last load or validation failed; errorCode 0: no error.
struct KQUTIL_API MicrosoftDomParseError {
    LONG errorCode = 0;
    CZString url;      // the type definition's name for its own errors, else empty
    CZString reason;
    CZString srcText;  // the source line at the error, when known
    LONG line = 0;
    LONG linepos = 0;  // column, 1-based; 0 when unknown
    LONG filepos = 0;  // offset from the start of the (UTF-8) input
};

class KQUTIL_API MicrosoftDomNode : public XmlDomNode {
public:
    MicrosoftDomNode();
    MicrosoftDomNode(std::shared_ptr<XmlTree> tree, _xmlNode* node);
    ~MicrosoftDomNode() override;

    UINT getNumChildNodes() const override;
    CZString getNodeName() const override;
    CZString getNodeValue() const override;
    // Texts, comments, CDATA sections and attributes; E_FAIL for other nodes.
    void setNodeValue(const CZString& value) override;
    std::unique_ptr<XmlDomNode> getFirstChild() override;
    std::unique_ptr<XmlDomNode> getNextSibling() override;
    std::unique_ptr<XmlDomNamedNodeMap> getAttributes() override;
    // Read in place, without wrappers; E_POINTER for a node other than an element.
    bool GetAttribute(const CZString& name, CZString& value) override;
    bool isElementNode() const override;
    explicit operator bool() const override;
    CZString getDomNodeTypeDebugDisplayString() override;
    // Text only; CDATA sections are not text nodes.
    bool isTextNode() const override;
    // Moves the child (from anywhere in the same document) to the end of
    // this node's children. E_INVALIDARG for a node of another document, an
    // ancestor of this node or a node that cannot be a child.
    std::unique_ptr<XmlDomNode> appendChild(XmlDomNode& child) override;
    // E_INVALIDARG when child is not a child of this node.
    std::unique_ptr<XmlDomNode> removeChild(XmlDomNode& child) override;

protected:
    std::unique_ptr<XmlDomNode> getNullNode() override;

private:
    friend class MicrosoftDomElement;
    _xmlNode* Required() const;
    std::shared_ptr<XmlTree> m_tree;
    _xmlNode* m_node = nullptr;
};

class KQUTIL_API MicrosoftDomText : public XmlDomText {
public:
    MicrosoftDomText();
    MicrosoftDomText(std::shared_ptr<XmlTree> tree, _xmlNode* node);
    ~MicrosoftDomText() override;
    _xmlNode* getNativeObject() const { return m_node; }

private:
    friend class MicrosoftDomElement;
    std::shared_ptr<XmlTree> m_tree;
    _xmlNode* m_node = nullptr;
};

class KQUTIL_API MicrosoftDomElement : public XmlDomElement {
public:
    MicrosoftDomElement();
    MicrosoftDomElement(std::shared_ptr<XmlTree> tree, _xmlNode* node);
    ~MicrosoftDomElement() override;

    explicit operator bool() const override;
    std::unique_ptr<XmlDomNode> getAsDomNode() override;
    // E_FAIL for a name that is not an XML name.
    void setAttribute(const CZString& name, const CZString& value) override;
    void appendChild(XmlDomText& text) override;
    std::unique_ptr<XmlDomElement> appendChild(XmlDomElement& child) override;

private:
    _xmlNode* Required() const;
    std::shared_ptr<XmlTree> m_tree;
    _xmlNode* m_node = nullptr;
};

// The attributes of one element. Tests false when empty or without
// attributes; getNamedItem still answers for an element without any.
class KQUTIL_API MicrosoftDomNamedNodeMap : public XmlDomNamedNodeMap {
public:
    MicrosoftDomNamedNodeMap();
    MicrosoftDomNamedNodeMap(std::shared_ptr<XmlTree> tree, _xmlNode* element);
    ~MicrosoftDomNamedNodeMap() override;
    std::unique_ptr<XmlDomNode> getNamedItem(const CZString& name) override;
    explicit operator bool() const override;

private:
    std::shared_ptr<XmlTree> m_tree;
    _xmlNode* m_element = nullptr;
};

// A document slot: copies share it, and a load replaces its content for all
// of them. Loading never touches the network, never loads external entities
// and expands internal ones within the XML library's default limits;
// white-space-only text between elements is dropped.
class KQUTIL_API MicrosoftDomDocument : public XmlDomDocument {
public:
    MicrosoftDomDocument();
    MicrosoftDomDocument(const MicrosoftDomDocument& other);
    MicrosoftDomDocument& operator=(const MicrosoftDomDocument&) = delete;
    ~MicrosoftDomDocument() override;

    std::unique_ptr<XmlDomElement> getDocumentElement() override;
    // E_FAIL for a name that is not an XML name.
    std::unique_ptr<XmlDomElement> createElement(const CZString& tagName) override;
    std::unique_ptr<XmlDomText> createTextNode(const CZString& text) override;

    void setValidateOnParse(bool validate);
    // Replaces the document by the parsed bytes. When validating, the
    // document's type definition is read from dtdFolder (a Windows-form
    // folder ending in '\', or empty for the current directory) joined with
    // the document's relative system literal; absolute names, URLs and ".."
    // are refused. False, with getParseError set and the document left
    // empty, for malformed or (validating) invalid input.
    bool load(const unsigned char* bytes, size_t count, const CZString& dtdFolder);
    // The serialised document: as written, with the XML declaration and in
    // the document's encoding; or, indented, without a declaration in UTF-8.
    // S_OK or the failure's result code.
    HRESULT save(ByteBuffer& out, bool indented) const;
    MicrosoftDomParseError getParseError() const;
    // Validates the document against the type definition it was loaded with
    // (or its internal one); true when it is valid.
    bool validate(MicrosoftDomParseError& error);
    static CZString formatParseErrorDisplayString(const MicrosoftDomParseError& error);
    const std::shared_ptr<XmlDocumentState>& getNativeObject() const { return m_state; }

private:
    std::shared_ptr<XmlDocumentState> m_state;
};
