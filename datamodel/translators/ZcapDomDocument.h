#pragma once
// ZcapDomDocument: the DOM document of a capability-document export. The
// export names the section being written (2 capabilities to 6 current
// settings) before each section; the translator places every top-level
// attribute in that section's category element.
#include "datamodel/translators/ZelorDomDocument.h"

class ZcapDomDocument : public ZelorDomDocument {
public:
    ZcapDomDocument(std::unique_ptr<XmlDomDocument> document, bool indent);
    ~ZcapDomDocument() override;

    int GetCurrentCategory() const { return m_iCurrentCategory; }
    void SetCurrentCategory(int category) { m_iCurrentCategory = category; }

private:
    int m_iCurrentCategory = 2;
};
