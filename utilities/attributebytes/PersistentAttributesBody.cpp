#include "PersistentAttributesBody.h"

ByteBuffer PersistentAttributesBody::CreateBodyState(const ByteBuffer& original) {
    return StoreWithoutCompression(original);
}

void PersistentAttributesBody::GetOriginalData(const ByteBuffer& body, ByteBuffer& original,
                                               LONG& statedOriginalSize) {
    ReadWithoutCompression(body, original, statedOriginalSize);
}

ByteBuffer PersistentAttributesBody::StoreWithoutCompression(const ByteBuffer& original) { return original; }

void PersistentAttributesBody::ReadWithoutCompression(const ByteBuffer& body, ByteBuffer& original,
                                                      LONG& statedOriginalSize) {
    original = body;
    statedOriginalSize = static_cast<LONG>(body.size());
}
