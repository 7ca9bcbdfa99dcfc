#pragma once
// The body stage of a stored-state blob: what follows its 16-byte header is
// the compressed-buffer state (cabinet compression with its footer) of the
// namespaces bytes.
#include "utilities/utilitiesdll/strings/ByteBuffer.h"
#include "utilities/ground/KqUtilApi.h"
#include "platform/system/WinTypes.h"

class PersistentAttributesBody {
public:
    // The body for the given original bytes.
    static ByteBuffer CreateBodyState(const ByteBuffer& original);
    // The original bytes of a body, and the size its footer states for them.
    // Raises the compressed buffer's exceptions for a damaged body.
    static void GetOriginalData(const ByteBuffer& body, ByteBuffer& original, LONG& statedOriginalSize);
};
