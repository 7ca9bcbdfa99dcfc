/*
 * Hands the document on to ZelorDomDocument and adds only the category.
 */
#include "datamodel/translators/ZcapDomDocument.h"

ZcapDomDocument::ZcapDomDocument(std::unique_ptr<XmlDomDocument> document, bool indent)
    : ZelorDomDocument(std::move(document), indent) {}

ZcapDomDocument::~ZcapDomDocument() = default;
