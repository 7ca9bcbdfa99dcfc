#pragma once
// The body stage of a stored-state blob: what follows its 16-byte header.
// The body is meant to be the compressed-buffer state of the namespaces
// bytes. Compression is not built yet, so the stage stores the bytes as they
// are (StoreWithoutCompression) and gives them back unchanged; blobs written
// now carry their body uncompressed and without a compressed-buffer footer.
#include "ByteBuffer.h"
#include "KqUtilApi.h"
#include "platform/WinTypes.h"

class KQUTIL_API PersistentAttributesBody {
public:
    // The body for the given original bytes.
    static ByteBuffer CreateBodyState(const ByteBuffer& original);
    // The original bytes of a body, and the size the body states for them.
    static void GetOriginalData(const ByteBuffer& body, ByteBuffer& original, LONG& statedOriginalSize);

private:
    // Pass-through standing in for the compressed buffer: the body is the
    // original bytes themselves, whose stated size is their own size.
    static ByteBuffer StoreWithoutCompression(const ByteBuffer& original);
    static void ReadWithoutCompression(const ByteBuffer& body, ByteBuffer& original, LONG& statedOriginalSize);
};
