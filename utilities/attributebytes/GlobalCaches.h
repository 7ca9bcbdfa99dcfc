#pragma once
// GlobalCaches: the calling thread's four caches (held by its per-thread
// storage, freed when the thread ends). They are unbounded and never evict.
//
// The property-bag, device-settings and DEVMODE caches are keyed by a 32-bit
// hash the caller computes from the source bytes the value was made from
// (Hash32 fits). Different sources can share a hash, so every entry also
// keeps its source: a check hits only when the stored source equals the one
// given, and an add under a hash held by another source replaces that entry.
//
// Checks copy the value out, except the property-bag check, which shares the
// stored bag. The first call on a thread may raise what the per-thread
// storage raises when it is unavailable; a missing key never raises.
#include <utility>
#include <vector>
#include "utilities/attributebytes/AttributeBytesId.h"
#include "utilities/attributebytes/AttributeBytesIndexedList.h"
#include "utilities/utilitiesdll/strings/ByteBuffer.h"
#include "utilities/ground/CZString.h"
#include "utilities/ground/KqUtilApi.h"
#include "utilities/ground/SharedPtr.h"
#include "platform/system/WinTypes.h"

// A DEVMODE property: its id and its bytes.
typedef std::pair<WORD, SharedPtr<ByteBuffer>> ZDevmodeProperty;
typedef std::vector<SharedPtr<ZDevmodeProperty>> ZDevmodePropertyBag;
// A halftone pattern: its size and its bytes.
typedef std::pair<SIZE, ByteBuffer> PCLHalftone;

class GlobalCaches {
public:
    // The stored bag, valid until its entry is replaced or the thread ends;
    // null on a miss.
    static const ZDevmodePropertyBag* CheckZDevmodePropertyBagCache(ULONG key, const ByteBuffer& source);
    static void AddZDevmodePropertyBagCacheEntry(ULONG key, const ByteBuffer& source, const ZDevmodePropertyBag& bag);

    static bool CheckDeviceSettingsManagerAttributeBytesIndexedListCache(ULONG key, const ByteBuffer& source,
                                                                         AttributeBytesIndexedList& out);
    static void AddDeviceSettingsManagerAttributeBytesIndexedListCacheEntry(ULONG key, const ByteBuffer& source,
                                                                            const AttributeBytesIndexedList& list);

    static bool CheckZDevmodeAttributeBytesIndexedListCache(const AttributeBytesNameSpacesId& nameSpace, ULONG key,
                                                            const ByteBuffer& source, AttributeBytesIndexedList& out);
    // The name labels the namespace's inner cache when this add creates it.
    static void AddZDevmodeAttributeBytesIndexedListCacheEntry(const CZString& name,
                                                               const AttributeBytesNameSpacesId& nameSpace, ULONG key,
                                                               const ByteBuffer& source,
                                                               const AttributeBytesIndexedList& list);

    // Keyed by the pattern's name itself.
    static bool CheckPCLHalftonesCache(const CZString& key, PCLHalftone& out);
    static void AddPCLHalftonesCacheEntry(const CZString& key, const PCLHalftone& halftone);
};
