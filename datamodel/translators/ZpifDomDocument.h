#pragma once
// ZpifDomDocument: the DOM document of a job-ticket export. It adds nothing
// to its base; the prepared category elements (the client-default
// collection) are handed to the base's constructor.
#include "datamodel/translators/ZelorDomDocument.h"

class ZpifDomDocument : public ZelorDomDocument {
public:
    ZpifDomDocument(std::unique_ptr<XmlDomDocument> document, bool indent);
    ZpifDomDocument(std::unique_ptr<XmlDomDocument> document, bool indent, PreparedElements prepared);
    ~ZpifDomDocument() override;
};
