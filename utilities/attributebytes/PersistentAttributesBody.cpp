#include "utilities/attributebytes/PersistentAttributesBody.h"

#include "utilities/compression/CabCompressedBuffer.h"

ByteBuffer PersistentAttributesBody::CreateBodyState(const ByteBuffer& original) {
    CabCompressedBuffer compressed;
    compressed.Store(original);
    return compressed.GetCompressedBufferState();
}

void PersistentAttributesBody::GetOriginalData(const ByteBuffer& body, ByteBuffer& original,
                                               LONG& statedOriginalSize) {
    std::unique_ptr<CabCompressedBuffer> compressed = CabCompressedBuffer::CreateWithBufferState(body);
    ByteBuffer data;
    compressed->GetOriginalData(data);
    statedOriginalSize = compressed->GetOriginalDataSize();
    original.swap(data);
}
