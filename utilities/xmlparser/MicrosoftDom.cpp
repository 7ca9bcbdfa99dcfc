#include "utilities/xmlparser/MicrosoftDom.h"

#include <libxml/tree.h>

#include <string>
#include <typeinfo>
#include "utilities/ground/ThrowSupport.h"
#include "utilities/xmlparser/XmlTree.h"
#include "platform/system/WinError.h"

namespace {

const xmlChar* Xml(const std::string& text) { return reinterpret_cast<const xmlChar*>(text.c_str()); }

bool IsXmlName(const std::string& name) { return !name.empty() && xmlValidateName(Xml(name), 0) == 0; }

// Nodes that may stand in a child list of an element.
bool CanBeChild(const xmlNode* node) {
    switch (node->type) {
        case XML_ELEMENT_NODE:
        case XML_TEXT_NODE:
        case XML_CDATA_SECTION_NODE:
        case XML_ENTITY_REF_NODE:
        case XML_PI_NODE:
        case XML_COMMENT_NODE:
            return true;
        default:
            return false;
    }
}

// The children an element, attribute or document exposes; an entity
// reference's children belong to the entity's declaration.
xmlNodePtr FirstChildOf(const xmlNode* node) {
    switch (node->type) {
        case XML_ELEMENT_NODE:
        case XML_ATTRIBUTE_NODE:
        case XML_DOCUMENT_NODE:
        case XML_DOCUMENT_FRAG_NODE:
            return node->children;
        default:
            return nullptr;
    }
}

bool IsAncestorOrSelf(const xmlNode* candidate, const xmlNode* node) {
    for (const xmlNode* at = node; at != nullptr; at = at->parent) {
        if (at == candidate) return true;
    }
    return false;
}

// Whether the node's qualified name ("prefix:name" or "name") is name.
bool HasQualifiedName(const xmlNode* node, const std::string& name) {
    const char* local = node->name != nullptr ? reinterpret_cast<const char*>(node->name) : "";
    if (node->ns == nullptr || node->ns->prefix == nullptr) return name == local;
    const char* prefix = reinterpret_cast<const char*>(node->ns->prefix);
    const size_t length = std::char_traits<char>::length(prefix);
    return name.size() > length && name.compare(0, length, prefix) == 0 && name[length] == ':' &&
           name.compare(length + 1, std::string::npos, local) == 0;
}

xmlAttrPtr FindAttribute(xmlNodePtr element, const std::string& name) {
    if (element->type != XML_ELEMENT_NODE) return nullptr;
    for (xmlAttrPtr attribute = element->properties; attribute != nullptr; attribute = attribute->next) {
        if (HasQualifiedName(reinterpret_cast<const xmlNode*>(attribute), name)) return attribute;
    }
    return nullptr;
}

// Replaces an attribute's children by one text, keeping the old ones (and
// any wrapper of them) alive with the tree.
void SetAttributeText(XmlTree& tree, xmlAttrPtr attribute, const std::string& value) {
    xmlNodePtr text = xmlNewDocText(tree.Doc(), Xml(value));
    if (text == nullptr) ZLR_THROW_COM(E_OUTOFMEMORY, u"");
    while (attribute->children != nullptr) {
        xmlNodePtr old = attribute->children;
        xmlUnlinkNode(old);
        tree.KeepDetached(old);
    }
    LinkAsLastChild(reinterpret_cast<xmlNodePtr>(attribute), text);
}

// Moves child to the end of parent's children after the checks every
// append needs.
void AppendNode(XmlTree& tree, const std::shared_ptr<XmlTree>& childTree, xmlNodePtr parent, xmlNodePtr child) {
    if (childTree.get() != &tree || child->doc != parent->doc) ZLR_THROW_COM(E_INVALIDARG, u"");
    if (!CanBeChild(child) || (parent->type != XML_ELEMENT_NODE && parent->type != XML_DOCUMENT_NODE)) {
        ZLR_THROW_COM(E_INVALIDARG, u"");
    }
    if (IsAncestorOrSelf(child, parent)) ZLR_THROW_COM(E_INVALIDARG, u"");
    if (child->parent != nullptr) xmlUnlinkNode(child);
    LinkAsLastChild(parent, child);
}

}  // namespace

// ---- MicrosoftDomNode -----------------------------------------------------------------

MicrosoftDomNode::MicrosoftDomNode() = default;
MicrosoftDomNode::MicrosoftDomNode(std::shared_ptr<XmlTree> tree, _xmlNode* node)
    : m_tree(node != nullptr ? std::move(tree) : nullptr), m_node(node) {}
MicrosoftDomNode::~MicrosoftDomNode() = default;

xmlNodePtr MicrosoftDomNode::Required() const {
    if (m_node == nullptr) ZLR_THROW_COM(E_POINTER, u"");
    return m_node;
}

UINT MicrosoftDomNode::getNumChildNodes() const {
    UINT count = 0;
    for (xmlNodePtr child = FirstChildOf(Required()); child != nullptr; child = child->next) ++count;
    return count;
}

CZString MicrosoftDomNode::getNodeName() const {
    xmlNodePtr node = Required();
    switch (node->type) {
        case XML_ELEMENT_NODE:
        case XML_ATTRIBUTE_NODE:
            if (node->ns == nullptr || node->ns->prefix == nullptr) return FromXmlText(node->name);
            return FromXmlText(reinterpret_cast<const xmlChar*>(QualifiedXmlName(node).c_str()));
        case XML_TEXT_NODE:
            return CZString(u"#text");
        case XML_CDATA_SECTION_NODE:
            return CZString(u"#cdata-section");
        case XML_COMMENT_NODE:
            return CZString(u"#comment");
        case XML_DOCUMENT_NODE:
            return CZString(u"#document");
        case XML_DOCUMENT_FRAG_NODE:
            return CZString(u"#document-fragment");
        default:
            return FromXmlText(node->name);
    }
}

CZString MicrosoftDomNode::getNodeValue() const {
    xmlNodePtr node = Required();
    switch (node->type) {
        case XML_TEXT_NODE:
        case XML_CDATA_SECTION_NODE:
        case XML_COMMENT_NODE:
        case XML_PI_NODE:
            return FromXmlText(node->content);
        case XML_ATTRIBUTE_NODE: {
            // One text child (the usual attribute) is read in place.
            const xmlNode* only = node->children;
            if (only != nullptr && only->next == nullptr && only->type == XML_TEXT_NODE)
                return FromXmlText(only->content);
            xmlChar* content = xmlNodeGetContent(node);
            CZString value = FromXmlText(content);
            xmlFree(content);
            return value;
        }
        default:
            return CZString();
    }
}

void MicrosoftDomNode::setNodeValue(const CZString& value) {
    xmlNodePtr node = Required();
    std::string text = ToXmlText(value);
    switch (node->type) {
        case XML_TEXT_NODE:
        case XML_CDATA_SECTION_NODE:
        case XML_COMMENT_NODE:
        case XML_PI_NODE:
            xmlNodeSetContent(node, Xml(text));
            return;
        case XML_ATTRIBUTE_NODE:
            SetAttributeText(*m_tree, reinterpret_cast<xmlAttrPtr>(node), text);
            return;
        default:
            ZLR_THROW_COM(E_FAIL, u"");
    }
}

std::unique_ptr<XmlDomNode> MicrosoftDomNode::getFirstChild() {
    return std::make_unique<MicrosoftDomNode>(m_tree, FirstChildOf(Required()));
}

std::unique_ptr<XmlDomNode> MicrosoftDomNode::getNextSibling() {
    xmlNodePtr node = Required();
    xmlNodePtr next = node->type == XML_ATTRIBUTE_NODE ? nullptr : node->next;
    return std::make_unique<MicrosoftDomNode>(m_tree, next);
}

std::unique_ptr<XmlDomNamedNodeMap> MicrosoftDomNode::getAttributes() {
    xmlNodePtr node = Required();
    if (node->type != XML_ELEMENT_NODE) return std::make_unique<MicrosoftDomNamedNodeMap>();
    return std::make_unique<MicrosoftDomNamedNodeMap>(m_tree, node);
}

bool MicrosoftDomNode::GetAttribute(const CZString& name, CZString& value) {
    xmlNodePtr node = Required();
    if (node->type != XML_ELEMENT_NODE) ZLR_THROW_COM(E_POINTER, u"");
    xmlAttrPtr attribute = FindAttribute(node, ToXmlText(name));
    if (attribute == nullptr) return false;
    value = MicrosoftDomNode(m_tree, reinterpret_cast<xmlNodePtr>(attribute)).getNodeValue();
    return true;
}

bool MicrosoftDomNode::isElementNode() const { return Required()->type == XML_ELEMENT_NODE; }

MicrosoftDomNode::operator bool() const { return m_node != nullptr; }

CZString MicrosoftDomNode::getDomNodeTypeDebugDisplayString() { return CZString(); }

bool MicrosoftDomNode::isTextNode() const { return Required()->type == XML_TEXT_NODE; }

std::unique_ptr<XmlDomNode> MicrosoftDomNode::appendChild(XmlDomNode& child) {
    xmlNodePtr parent = Required();
    if (typeid(child) != typeid(*this)) return getNullNode();
    MicrosoftDomNode& ours = static_cast<MicrosoftDomNode&>(child);
    xmlNodePtr node = ours.Required();
    AppendNode(*m_tree, ours.m_tree, parent, node);
    return std::make_unique<MicrosoftDomNode>(m_tree, node);
}

std::unique_ptr<XmlDomNode> MicrosoftDomNode::removeChild(XmlDomNode& child) {
    xmlNodePtr parent = Required();
    if (typeid(child) != typeid(*this)) return getNullNode();
    xmlNodePtr node = static_cast<MicrosoftDomNode&>(child).Required();
    if (node->parent != parent || node->type == XML_ATTRIBUTE_NODE || !CanBeChild(node)) {
        ZLR_THROW_COM(E_INVALIDARG, u"");
    }
    xmlUnlinkNode(node);
    m_tree->KeepDetached(node);
    return std::make_unique<MicrosoftDomNode>(m_tree, node);
}

std::unique_ptr<XmlDomNode> MicrosoftDomNode::getNullNode() { return std::make_unique<MicrosoftDomNode>(); }

// ---- MicrosoftDomText -------------------------------------------------------------------

MicrosoftDomText::MicrosoftDomText() = default;
MicrosoftDomText::MicrosoftDomText(std::shared_ptr<XmlTree> tree, _xmlNode* node)
    : m_tree(node != nullptr ? std::move(tree) : nullptr), m_node(node) {}
MicrosoftDomText::~MicrosoftDomText() = default;

// ---- MicrosoftDomElement ----------------------------------------------------------------

MicrosoftDomElement::MicrosoftDomElement() = default;
MicrosoftDomElement::MicrosoftDomElement(std::shared_ptr<XmlTree> tree, _xmlNode* node)
    : m_tree(node != nullptr ? std::move(tree) : nullptr), m_node(node) {}
MicrosoftDomElement::~MicrosoftDomElement() = default;

xmlNodePtr MicrosoftDomElement::Required() const {
    if (m_node == nullptr) ZLR_THROW_COM(E_POINTER, u"");
    return m_node;
}

MicrosoftDomElement::operator bool() const { return m_node != nullptr; }

std::unique_ptr<XmlDomNode> MicrosoftDomElement::getAsDomNode() {
    return std::make_unique<MicrosoftDomNode>(m_tree, m_node);
}

void MicrosoftDomElement::setAttribute(const CZString& name, const CZString& value) {
    xmlNodePtr element = Required();
    std::string xmlName = ToXmlText(name);
    std::string xmlValue = ToXmlText(value);
    if (!IsXmlName(xmlName)) ZLR_THROW_COM(E_FAIL, u"");
    if (xmlAttrPtr existing = FindAttribute(element, xmlName)) {
        SetAttributeText(*m_tree, existing, xmlValue);
        return;
    }
    if (xmlNewProp(element, Xml(xmlName), Xml(xmlValue)) == nullptr) ZLR_THROW_COM(E_OUTOFMEMORY, u"");
}

void MicrosoftDomElement::appendChild(XmlDomText& text) {
    xmlNodePtr parent = Required();
    if (typeid(text) != typeid(MicrosoftDomText)) return;
    MicrosoftDomText& ours = static_cast<MicrosoftDomText&>(text);
    if (ours.m_node == nullptr) ZLR_THROW_COM(E_POINTER, u"");
    AppendNode(*m_tree, ours.m_tree, parent, ours.m_node);
}

std::unique_ptr<XmlDomElement> MicrosoftDomElement::appendChild(XmlDomElement& child) {
    xmlNodePtr parent = Required();
    if (typeid(child) != typeid(*this)) return std::make_unique<MicrosoftDomElement>();
    MicrosoftDomElement& ours = static_cast<MicrosoftDomElement&>(child);
    xmlNodePtr node = ours.Required();
    AppendNode(*m_tree, ours.m_tree, parent, node);
    return std::make_unique<MicrosoftDomElement>(m_tree, node);
}

// ---- MicrosoftDomNamedNodeMap -------------------------------------------------------------

MicrosoftDomNamedNodeMap::MicrosoftDomNamedNodeMap() = default;
MicrosoftDomNamedNodeMap::MicrosoftDomNamedNodeMap(std::shared_ptr<XmlTree> tree, _xmlNode* element)
    : m_tree(element != nullptr ? std::move(tree) : nullptr), m_element(element) {}
MicrosoftDomNamedNodeMap::~MicrosoftDomNamedNodeMap() = default;

std::unique_ptr<XmlDomNode> MicrosoftDomNamedNodeMap::getNamedItem(const CZString& name) {
    if (m_element == nullptr) ZLR_THROW_COM(E_POINTER, u"");
    xmlAttrPtr attribute = FindAttribute(m_element, ToXmlText(name));
    return std::make_unique<MicrosoftDomNode>(m_tree, reinterpret_cast<xmlNodePtr>(attribute));
}

MicrosoftDomNamedNodeMap::operator bool() const { return m_element != nullptr && m_element->properties != nullptr; }
