/*
 * Builds name lookup, counting, text reading and child moving on the virtual navigation calls, so
 * an implementation supplies only those. The walks start at getFirstChild and end at the first
 * empty wrapper, which is why they test *child and not the pointer. Searches hand back the wrapper
 * they stopped on or getNullNode(), so callers test the result the same way.
 */
#include "utilities/xmlparser/XmlDom.h"

#include "platform/system/WinString.h"

XmlDomNode::~XmlDomNode() = default;
XmlDomElement::~XmlDomElement() = default;
XmlDomDocument::~XmlDomDocument() = default;
XmlDomNamedNodeMap::~XmlDomNamedNodeMap() = default;
XmlDomText::~XmlDomText() = default;

namespace {

bool NameMatches(const XmlDomNode& node, const WCHAR* name) {
    CZString candidate = node.getNodeName();
    candidate.TrimLeft();
    candidate.TrimRight();
    return candidate.Compare(name) == 0;
}

}  // namespace

std::unique_ptr<XmlDomNode> XmlDomNode::FindNamedChildElementNode(const CZString& name) {
    for (std::unique_ptr<XmlDomNode> child = getFirstChild(); *child; child = child->getNextSibling()) {
        if (child->isElementNode() && NameMatches(*child, name.c_str())) return child;
    }
    return getNullNode();
}

std::unique_ptr<XmlDomNode> XmlDomNode::FindNamedChildElementNodeRecursive(const CZString& name, int index) {
    int countdown = index;
    return FindNamedChildElementNodeRecursivePrivate(name, countdown);
}

// The countdown is shared by reference across all levels, so matches in an earlier subtree count
// towards the index. With <a/><b><a/></b> below this node and index 1, the first a lowers it to 0
// and the a inside b is returned. A negative index finds nothing.
std::unique_ptr<XmlDomNode> XmlDomNode::FindNamedChildElementNodeRecursivePrivate(const CZString& name,
                                                                                   int& countdown) {
    for (std::unique_ptr<XmlDomNode> child = getFirstChild(); *child; child = child->getNextSibling()) {
        if (!child->isElementNode()) continue;
        if (NameMatches(*child, name.c_str())) {
            if (countdown == 0) return child;
            --countdown;
        } else if (child->getNumChildNodes() != 0) {
            std::unique_ptr<XmlDomNode> found = child->FindNamedChildElementNodeRecursivePrivate(name, countdown);
            if (*found && found->isElementNode()) return found;
        }
    }
    return getNullNode();
}

CZString XmlDomNode::GetTextValue() {
    for (std::unique_ptr<XmlDomNode> child = getFirstChild(); *child; child = child->getNextSibling()) {
        // Text after a child element is not joined on: "12<b/>34" gives "12".
        if (child->isTextNode()) return child->getNodeValue();
    }
    return CZString();
}

LONG XmlDomNode::GetLongValue() {
    CZString text = GetTextValue();
    return static_cast<LONG>(_wtol(text.c_str()));
}

bool XmlDomNode::GetAttribute(const CZString& name, CZString& value) {
    std::unique_ptr<XmlDomNamedNodeMap> attributes = getAttributes();
    std::unique_ptr<XmlDomNode> attribute = attributes->getNamedItem(name);
    if (!*attribute) return false;
    value = attribute->getNodeValue();
    return true;
}

LONG XmlDomNode::GetNumberOfElementNodes(const WCHAR* name) {
    LONG count = 0;
    for (std::unique_ptr<XmlDomNode> child = getFirstChild(); *child; child = child->getNextSibling()) {
        if (child->isElementNode() && (name == nullptr || NameMatches(*child, name))) ++count;
    }
    return count;
}

LONG XmlDomNode::GetNumberOfElementNodesRecursive(const WCHAR* name) {
    LONG count = 0;
    for (std::unique_ptr<XmlDomNode> child = getFirstChild(); *child; child = child->getNextSibling()) {
        if (!child->isElementNode()) continue;
        if (name == nullptr || NameMatches(*child, name)) ++count;
        // Matches are searched too, unlike in the indexed search: for <a><a/></a> the count of a
        // is 2, while index 1 finds none.
        if (child->getNumChildNodes() != 0) count += child->GetNumberOfElementNodesRecursive(name);
    }
    return count;
}

void XmlDomNode::insertNodeBetweenThisAndItsChildren(XmlDomNode& newNode) {
    // Each pass takes the first child afresh, because a removed node no longer leads to its former
    // siblings.
    for (std::unique_ptr<XmlDomNode> child = getFirstChild(); *child; child = getFirstChild()) {
        std::unique_ptr<XmlDomNode> removed = removeChild(*child);
        newNode.appendChild(*removed);
    }
    // Attached only after the loop; attached earlier, newNode would itself be among the children
    // being moved.
    appendChild(newNode);
}
