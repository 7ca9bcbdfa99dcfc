/*
 * Passes its constructor arguments straight to ZelorDomDocument, which does all the indenting and
 * category handling for the job-ticket export.
 */
#include "datamodel/translators/ZpifDomDocument.h"

ZpifDomDocument::ZpifDomDocument(std::unique_ptr<XmlDomDocument> document, bool indent)
    : ZelorDomDocument(std::move(document), indent) {}

ZpifDomDocument::ZpifDomDocument(std::unique_ptr<XmlDomDocument> document, bool indent, PreparedElements prepared)
    : ZelorDomDocument(std::move(document), indent, std::move(prepared)) {}

ZpifDomDocument::~ZpifDomDocument() = default;
