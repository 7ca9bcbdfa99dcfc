#include "utilities/xmlparser/MicrosoftDom.h"

#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/tree.h>
#include <libxml/valid.h>
#include <libxml/xmlsave.h>

#include <climits>
#include "utilities/ground/Exceptions.h"
#include "utilities/ground/ThrowSupport.h"
#include "utilities/xmlparser/XmlErrorCapture.h"
#include "utilities/xmlparser/XmlFiles.h"
#include "utilities/xmlparser/XmlReadBounds.h"
#include "utilities/xmlparser/XmlTree.h"
#include "utilities/utilitiesdll/strings/ZelorUtilities.h"
#include "platform/system/WinError.h"

namespace {

struct DocFree {
    void operator()(xmlDocPtr doc) const { xmlFreeDoc(doc); }
};
using OwnedDoc = std::unique_ptr<xmlDoc, DocFree>;

OwnedDoc ParseBytes(const unsigned char* bytes, size_t count, const XmlErrorCapture& capture, XmlReadBounds& bounds) {
    xmlParserCtxtPtr parser = NewXmlParserContext(bytes, count, bounds);
    if (parser == nullptr) ZLR_THROW_EMPTY(ExceptionOutOfMemory);
    xmlParseDocument(parser);
    OwnedDoc doc(parser->myDoc);
    parser->myDoc = nullptr;
    bool wellFormed = parser->wellFormed != 0;
    xmlFreeParserCtxt(parser);
    if (!wellFormed || capture.HasError() || bounds.Refused()) doc.reset();
    return doc;
}

bool IsBlank(const xmlChar* text) {
    if (text == nullptr) return true;
    for (; *text != 0; ++text) {
        if (*text != ' ' && *text != '\t' && *text != '\r' && *text != '\n') return false;
    }
    return true;
}

void DropBlankText(xmlNodePtr parent) {
    xmlNodePtr child = parent->children;
    while (child != nullptr) {
        xmlNodePtr next = child->next;
        if (child->type == XML_TEXT_NODE && IsBlank(child->content)) {
            xmlUnlinkNode(child);
            xmlFreeNode(child);
        } else if (child->type == XML_ELEMENT_NODE) {
            DropBlankText(child);
        }
        child = next;
    }
}

// A relative name that stays inside the folder it is resolved against.
bool IsContainedRelativeName(const CZString& name) {
    if (name.IsEmpty() || name.Find(u':') >= 0 || name[0] == u'\\' || name[0] == u'/') return false;
    CZString path = name;
    path.Replace(u'/', u'\\');
    for (const CZString& part : path.Tokenize(u'\\')) {
        if (part == CZString(u"..")) return false;
    }
    return true;
}

bool HasExternalReference(const xmlDtd* subset) {
    return subset != nullptr && (subset->SystemID != nullptr || subset->ExternalID != nullptr);
}

// Loads the document's external type definition from the folder, then
// validates against it and the internal one.
bool ValidateAgainstFolder(xmlDocPtr doc, const CZString& folder, XmlErrorCapture& capture) {
    xmlDtdPtr internal = doc->intSubset;
    if (HasExternalReference(internal) && doc->extSubset == nullptr) {
        CZString literal = FromXmlText(internal->SystemID);
        if (!IsContainedRelativeName(literal)) {
            capture.SetErrorIfNone(XML_IO_LOAD_ERROR,
                                   CZString(u"the document type definition must lie in the identifier's folder: ") + literal,
                                   literal);
            return false;
        }
        literal.Replace(u'/', u'\\');
        CZString path = folder + literal;
        if (!XmlFileExists(path)) {
            capture.SetErrorIfNone(XML_IO_LOAD_ERROR, CZString(u"the document type definition cannot be found"),
                                   path);
            return false;
        }
        ByteBuffer bytes = ReadXmlFile(path);
        capture.SetUrl(path);
        xmlDtdPtr dtd = nullptr;
        if (!bytes.empty()) {
            xmlParserInputBufferPtr input = xmlParserInputBufferCreateMem(
                reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size()), XML_CHAR_ENCODING_NONE);
            if (input == nullptr) ZLR_THROW_EMPTY(ExceptionOutOfMemory);
            dtd = xmlIOParseDTD(nullptr, input, XML_CHAR_ENCODING_NONE);  // frees input
        }
        if (dtd == nullptr) {
            capture.SetErrorIfNone(XML_ERR_EXT_SUBSET_NOT_FINISHED,
                                   CZString(u"the document type definition cannot be parsed"), path);
            return false;
        }
        capture.SetUrl(CZString());
        dtd->doc = doc;
        doc->extSubset = dtd;
    }
    if (HasExternalReference(internal) && doc->extSubset == nullptr) return false;
    xmlValidCtxtPtr validation = xmlNewValidCtxt();
    if (validation == nullptr) ZLR_THROW_EMPTY(ExceptionOutOfMemory);
    validation->error = nullptr;
    validation->warning = nullptr;
    int valid = xmlValidateDocument(validation, doc);
    xmlFreeValidCtxt(validation);
    if (valid == 0) {
        capture.SetErrorIfNone(XML_DTD_UNKNOWN_ELEM, CZString(u"the document is not valid"), CZString());
    }
    return valid != 0;
}

}  // namespace

MicrosoftDomDocument::MicrosoftDomDocument() : m_state(std::make_shared<XmlDocumentState>()) {
    xmlInitParser();
    m_state->tree = NewEmptyXmlTree();
}

MicrosoftDomDocument::MicrosoftDomDocument(const MicrosoftDomDocument& other)
    : XmlDomDocument(other), m_state(other.m_state) {}

MicrosoftDomDocument::~MicrosoftDomDocument() = default;

std::unique_ptr<XmlDomElement> MicrosoftDomDocument::getDocumentElement() {
    const std::shared_ptr<XmlTree>& tree = m_state->tree;
    return std::make_unique<MicrosoftDomElement>(tree, xmlDocGetRootElement(tree->Doc()));
}

std::unique_ptr<XmlDomElement> MicrosoftDomDocument::createElement(const CZString& tagName) {
    const std::shared_ptr<XmlTree>& tree = m_state->tree;
    std::string name = ToXmlText(tagName);
    const xmlChar* xmlName = reinterpret_cast<const xmlChar*>(name.c_str());
    if (name.empty() || xmlValidateName(xmlName, 0) != 0) ZLR_THROW_COM(E_FAIL, u"");
    xmlNodePtr element = xmlNewDocNode(tree->Doc(), nullptr, xmlName, nullptr);
    if (element == nullptr) ZLR_THROW_COM(E_OUTOFMEMORY, u"");
    tree->KeepDetached(element);
    return std::make_unique<MicrosoftDomElement>(tree, element);
}

std::unique_ptr<XmlDomText> MicrosoftDomDocument::createTextNode(const CZString& text) {
    const std::shared_ptr<XmlTree>& tree = m_state->tree;
    std::string content = ToXmlText(text);
    xmlNodePtr node = xmlNewDocText(tree->Doc(), reinterpret_cast<const xmlChar*>(content.c_str()));
    if (node == nullptr) ZLR_THROW_COM(E_OUTOFMEMORY, u"");
    tree->KeepDetached(node);
    return std::make_unique<MicrosoftDomText>(tree, node);
}

void MicrosoftDomDocument::setValidateOnParse(bool validate) { m_state->validateOnParse = validate; }

bool MicrosoftDomDocument::load(const unsigned char* bytes, size_t count, const CZString& dtdFolder) {
    if (bytes == nullptr || count == 0 || count > static_cast<size_t>(INT_MAX)) ZLR_THROW_COM(E_INVALIDARG, u"");
    XmlErrorCapture capture;
    XmlReadBounds bounds;
    OwnedDoc doc = ParseBytes(bytes, count, capture, bounds);
    if (doc != nullptr && m_state->validateOnParse && !ValidateAgainstFolder(doc.get(), dtdFolder, capture)) {
        doc.reset();
    }
    if (doc == nullptr) {
        capture.SetErrorIfNone(XML_ERR_DOCUMENT_EMPTY, CZString(u"the document cannot be parsed"), CZString());
        m_state->tree = NewEmptyXmlTree();
        // What a stopped parse reported after the bound is no cause.
        m_state->parseError = bounds.Refused() ? bounds.Refusal() : capture.Error();
        return false;
    }
    DropBlankText(reinterpret_cast<xmlNodePtr>(doc.get()));
    std::shared_ptr<XmlTree> tree = std::make_shared<XmlTree>(doc.get());
    doc.release();
    m_state->tree = std::move(tree);
    m_state->parseError = MicrosoftDomParseError();
    return true;
}

namespace {

// The serialiser's output appended to a byte buffer, which grows
// geometrically: a document of n bytes costs O(n) copying, where libxml2's
// own memory buffer grows by the exact size of each flushed chunk and so
// copies O(n^2) bytes for one large text value.
int AppendToByteBuffer(void* context, const char* bytes, int length) {
    if (length <= 0) return 0;
    try {
        static_cast<ByteBuffer*>(context)->appendLpbyte(reinterpret_cast<const unsigned char*>(bytes),
                                                        static_cast<unsigned long>(length));
    } catch (...) {
        return -1;  // never through libxml2's frames
    }
    return length;
}

}  // namespace

HRESULT MicrosoftDomDocument::save(ByteBuffer& out, bool indented) const {
    xmlDocPtr doc = m_state->tree->Doc();
    // Without a declared encoding libxml2 writes UTF-8 and names none.
    const char* encoding = indented ? "UTF-8" : reinterpret_cast<const char*>(doc->encoding);
    int options = indented ? (XML_SAVE_FORMAT | XML_SAVE_NO_DECL) : 0;
    ByteBuffer written;
    xmlSaveCtxtPtr saver = xmlSaveToIO(AppendToByteBuffer, nullptr, &written, encoding, options);
    if (saver == nullptr) return E_FAIL;
    const long saved = xmlSaveDoc(saver, doc);
    if (xmlSaveClose(saver) < 0 || saved < 0) return E_FAIL;
    out.swap(written);
    return S_OK;
}

MicrosoftDomParseError MicrosoftDomDocument::getParseError() const { return m_state->parseError; }

bool MicrosoftDomDocument::validate(MicrosoftDomParseError& error) {
    xmlDocPtr doc = m_state->tree->Doc();
    XmlErrorCapture capture;
    bool valid = false;
    if (HasExternalReference(doc->intSubset) && doc->extSubset == nullptr) {
        // Never loaded here: the type definition is read only by a validating load.
        capture.SetErrorIfNone(XML_IO_LOAD_ERROR, CZString(u"the document type definition is not loaded"),
                               FromXmlText(doc->intSubset->SystemID));
    } else {
        xmlValidCtxtPtr validation = xmlNewValidCtxt();
        if (validation == nullptr) ZLR_THROW_COM(E_OUTOFMEMORY, u"");
        validation->error = nullptr;
        validation->warning = nullptr;
        valid = xmlValidateDocument(validation, doc) != 0;
        xmlFreeValidCtxt(validation);
        if (!valid) capture.SetErrorIfNone(XML_DTD_UNKNOWN_ELEM, CZString(u"the document is not valid"), CZString());
    }
    error = valid ? MicrosoftDomParseError() : capture.Error();
    return valid;
}

CZString MicrosoftDomDocument::formatParseErrorDisplayString(const MicrosoftDomParseError& error) {
    if (error.errorCode == 0) return CZString(u"No MSXML Parse Error reported (error code = 0)");
    return ZelorUtilities::formatString(
        u"MSXML Parse Error in '%s' on line %ld and column %ld (%ld from start of file)\r\n\t%s\r\n"
        u"Error Code %ld/0x%lx: Reason=%s",
        error.url.c_str(), error.line, error.linepos, error.filepos, error.srcText.c_str(), error.errorCode,
        error.errorCode, error.reason.c_str());
}
