/*
 * Takes the ZCAP document and its path from the product data when asked whether to go
 * bidirectional, and hands out copies of them on request.
 */
#include "deviceinterface/DevCapInterface.h"

DevCapInterface::DevCapInterface()
    : ThreadedBidi(DataModelIds::EVENT_ANY, DATA_MODEL_NEVER_WAITED_FOR, CZString(u"ZDevCapInterface"), 1, 600) {}

DevCapInterface::~DevCapInterface() { ShutDownThreads(); }

bool DevCapInterface::ProceedWithBidi() {
    // Cleared first so that nothing from an earlier call survives.
    m_documentPath = CZString();
    m_document.clear();
    GetProductData().GetPath(ProductData::InfoZcap, m_documentPath);
    GetProductData().LoadFile(ProductData::InfoZcap, m_document);
    return false;
}

bool DevCapInterface::ProvideCacheDataBytes(ByteBuffer& bytes) {
    bytes = m_document;
    return true;
}

bool DevCapInterface::GetZcap(ByteBuffer& bytes, CZString& name) {
    bytes = m_document;
    name = m_documentPath;
    return true;
}
