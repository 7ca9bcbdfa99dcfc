#pragma once
// The document-object interfaces through which the libraries read and write
// XML. Every operation that yields a node, element, text, attribute map or
// document returns a new wrapper owned by the caller; an absent node is an
// empty wrapper (operator bool false), never a null pointer. A wrapper keeps
// the node it refers to alive; deleting it never removes the node from its
// document. Operations other than operator bool, getNullNode, getAsDomNode
// and getDomNodeTypeDebugDisplayString raise an exception on an empty wrapper.
#include <memory>
#include "utilities/ground/CZString.h"
#include "utilities/ground/KqUtilApi.h"
#include "platform/system/WinTypes.h"

class XmlDomNamedNodeMap;

class KQUTIL_API XmlDomNode {
public:
    virtual ~XmlDomNode();
    virtual UINT getNumChildNodes() const = 0;
    virtual CZString getNodeName() const = 0;
    // Empty for nodes without a value (elements); the text of attributes and texts.
    virtual CZString getNodeValue() const = 0;
    virtual void setNodeValue(const CZString& value) = 0;
    virtual std::unique_ptr<XmlDomNode> getFirstChild() = 0;
    virtual std::unique_ptr<XmlDomNode> getNextSibling() = 0;
    virtual std::unique_ptr<XmlDomNamedNodeMap> getAttributes() = 0;
    virtual bool isElementNode() const = 0;
    virtual explicit operator bool() const = 0;
    virtual CZString getDomNodeTypeDebugDisplayString() = 0;
    virtual bool isTextNode() const = 0;
    // Both act only on nodes of the same implementation; for another kind
    // they change nothing and return an empty wrapper.
    virtual std::unique_ptr<XmlDomNode> appendChild(XmlDomNode& child) = 0;
    virtual std::unique_ptr<XmlDomNode> removeChild(XmlDomNode& child) = 0;

    // Name matching below: the candidate's name trimmed of white space at
    // both ends, compared ordinally and case-sensitively; only element
    // children take part.

    // The first direct child element of that name, else empty.
    std::unique_ptr<XmlDomNode> FindNamedChildElementNode(const CZString& name);
    // The index-th (0-based) element of that name below this node in
    // document order; elements inside a match are not searched.
    std::unique_ptr<XmlDomNode> FindNamedChildElementNodeRecursive(const CZString& name, int index);
    // The value of the first text child, else empty.
    CZString GetTextValue();
    // GetTextValue as a decimal number (leading blanks, optional sign; 0 without digits).
    LONG GetLongValue();
    // Whether the attribute exists; value is left unchanged when it does not.
    virtual bool GetAttribute(const CZString& name, CZString& value);
    // Direct child elements of that name, or all of them for a null name.
    LONG GetNumberOfElementNodes(const WCHAR* name);
    LONG GetNumberOfElementNodesRecursive(const WCHAR* name);
    // Moves every child of this node, in order, under newNode and makes
    // newNode this node's only child.
    void insertNodeBetweenThisAndItsChildren(XmlDomNode& newNode);

protected:
    virtual std::unique_ptr<XmlDomNode> getNullNode() = 0;

private:
    std::unique_ptr<XmlDomNode> FindNamedChildElementNodeRecursivePrivate(const CZString& name, int& countdown);
};

class XmlDomText;

// An element; getAsDomNode gives the node wrapper of the same element.
class KQUTIL_API XmlDomElement {
public:
    virtual ~XmlDomElement();
    virtual explicit operator bool() const = 0;
    virtual std::unique_ptr<XmlDomNode> getAsDomNode() = 0;
    // Replaces an attribute of the same name.
    virtual void setAttribute(const CZString& name, const CZString& value) = 0;
    // Does nothing for a text of another implementation.
    virtual void appendChild(XmlDomText& text) = 0;
    virtual std::unique_ptr<XmlDomElement> appendChild(XmlDomElement& child) = 0;
};

class KQUTIL_API XmlDomDocument {
public:
    virtual ~XmlDomDocument();
    // Empty when the document has no root element.
    virtual std::unique_ptr<XmlDomElement> getDocumentElement() = 0;
    // Created in the document, not yet attached.
    virtual std::unique_ptr<XmlDomElement> createElement(const CZString& tagName) = 0;
    virtual std::unique_ptr<XmlDomText> createTextNode(const CZString& text) = 0;

protected:
    XmlDomDocument() = default;
    XmlDomDocument(const XmlDomDocument&) = default;
};

class KQUTIL_API XmlDomNamedNodeMap {
public:
    virtual ~XmlDomNamedNodeMap();
    // The attribute node of that name, else empty.
    virtual std::unique_ptr<XmlDomNode> getNamedItem(const CZString& name) = 0;
    virtual explicit operator bool() const = 0;
};

// A created text node, to be passed to XmlDomElement::appendChild.
class KQUTIL_API XmlDomText {
public:
    virtual ~XmlDomText();
};
