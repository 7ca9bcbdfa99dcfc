#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <thread>
#include <unordered_map>
#include "utilities/attributebytes/AttributeBytesValue.h"
#include "utilities/utilitiesdll/encoding/Crc32.h"
#include "utilities/attributebytes/GlobalCaches.h"
#include "utilities/ground/UtilitiesDllPerThreadStorage.h"

namespace global_caches_test {

namespace {

ByteBuffer Bytes(std::initializer_list<unsigned char> bytes) {
    return ByteBuffer(bytes.begin(), static_cast<unsigned long>(bytes.size()));
}

AttributeBytesIndexedList ListWith(LONG value) {
    AttributeBytesIndexedList list;
    list.SetAttributeBytes(AttributeBytesFeatureId(1), AttributeBytesIntegerValue(value));
    return list;
}

LONG ValueIn(const AttributeBytesIndexedList& list) {
    const AttributeBytes* record = list.GetAttributeBytesPtr(AttributeBytesFeatureId(1));
    return record == nullptr ? -1
                             : static_cast<const AttributeBytesIntegerValue&>(record->GetAttributeBytesValue()).GetValue();
}

ZDevmodePropertyBag BagWith(WORD id) {
    return ZDevmodePropertyBag{SharedPtr<ZDevmodeProperty>(new ZDevmodeProperty(id, SharedPtr<ByteBuffer>(new ByteBuffer)))};
}

// Two different 8-byte sources with the same Hash32, by a birthday search
// over a fixed sequence (so always the same pair).
struct Collision {
    ByteBuffer first;
    ByteBuffer second;
    ULONG hash = 0;
};

ByteBuffer Candidate(ULONG i) {
    ULONG words[2] = {i, i * 2654435761u};
    return ByteBuffer(reinterpret_cast<const unsigned char*>(words), sizeof(words));
}

Collision FindHash32Collision() {
    std::unordered_map<ULONG, ULONG> seen;
    for (ULONG i = 0; i < (1u << 22); ++i) {
        ULONG hash = Hash32::GetHash32(Candidate(i));
        auto inserted = seen.emplace(hash, i);
        if (!inserted.second) return Collision{Candidate(inserted.first->second), Candidate(i), hash};
    }
    return Collision{};
}

// The three caches keyed by a source's hash, driven alike: a value carries
// one number, and check returns it (or -1 on a miss).
struct HashedCache {
    const char* name;
    std::function<void(ULONG, const ByteBuffer&, LONG)> add;
    std::function<LONG(ULONG, const ByteBuffer&)> check;
};

const AttributeBytesNameSpacesId kNameSpace(7);

std::vector<HashedCache> HashedCaches() {
    return {
        {"property bags",
         [](ULONG key, const ByteBuffer& source, LONG value) {
             GlobalCaches::AddZDevmodePropertyBagCacheEntry(key, source, BagWith(static_cast<WORD>(value)));
         },
         [](ULONG key, const ByteBuffer& source) -> LONG {
             const ZDevmodePropertyBag* bag = GlobalCaches::CheckZDevmodePropertyBagCache(key, source);
             return bag == nullptr ? -1 : (*bag)[0]->first;
         }},
        {"device-settings lists",
         [](ULONG key, const ByteBuffer& source, LONG value) {
             GlobalCaches::AddDeviceSettingsManagerAttributeBytesIndexedListCacheEntry(key, source, ListWith(value));
         },
         [](ULONG key, const ByteBuffer& source) -> LONG {
             AttributeBytesIndexedList out;
             return GlobalCaches::CheckDeviceSettingsManagerAttributeBytesIndexedListCache(key, source, out)
                        ? ValueIn(out)
                        : -1;
         }},
        {"DEVMODE lists",
         [](ULONG key, const ByteBuffer& source, LONG value) {
             GlobalCaches::AddZDevmodeAttributeBytesIndexedListCacheEntry(CZString(u"ns 7"), kNameSpace, key, source,
                                                                          ListWith(value));
         },
         [](ULONG key, const ByteBuffer& source) -> LONG {
             AttributeBytesIndexedList out;
             return GlobalCaches::CheckZDevmodeAttributeBytesIndexedListCache(kNameSpace, key, source, out)
                        ? ValueIn(out)
                        : -1;
         }},
    };
}

}  // namespace

TEST(GlobalCachesTest, SourcesWithTheSameHashNeverGetEachOthersValue) {
    Collision collision = FindHash32Collision();
    ASSERT_FALSE(collision.first.empty());
    ASSERT_NE(collision.first, collision.second);
    ASSERT_EQ(Hash32::GetHash32(collision.second), collision.hash);

    for (const HashedCache& cache : HashedCaches()) {
        SCOPED_TRACE(cache.name);
        cache.add(collision.hash, collision.first, 1);
        EXPECT_EQ(cache.check(collision.hash, collision.second), -1);
        EXPECT_EQ(cache.check(collision.hash, collision.first), 1);

        // The other source takes the hash's entry over.
        cache.add(collision.hash, collision.second, 2);
        EXPECT_EQ(cache.check(collision.hash, collision.second), 2);
        EXPECT_EQ(cache.check(collision.hash, collision.first), -1);

        EXPECT_EQ(cache.check(collision.hash + 1, collision.second), -1);
    }
}

TEST(GlobalCachesTest, DevmodeListsAreKeptPerNameSpace) {
    ByteBuffer source = Bytes({1, 2, 3});
    ULONG key = Hash32::GetHash32(source);
    GlobalCaches::AddZDevmodeAttributeBytesIndexedListCacheEntry(CZString(u"a"), AttributeBytesNameSpacesId(1), key,
                                                                 source, ListWith(10));
    GlobalCaches::AddZDevmodeAttributeBytesIndexedListCacheEntry(CZString(u"b"), AttributeBytesNameSpacesId(2), key,
                                                                 source, ListWith(20));
    AttributeBytesIndexedList out;
    ASSERT_TRUE(GlobalCaches::CheckZDevmodeAttributeBytesIndexedListCache(AttributeBytesNameSpacesId(1), key, source, out));
    EXPECT_EQ(ValueIn(out), 10);
    ASSERT_TRUE(GlobalCaches::CheckZDevmodeAttributeBytesIndexedListCache(AttributeBytesNameSpacesId(2), key, source, out));
    EXPECT_EQ(ValueIn(out), 20);
    EXPECT_FALSE(GlobalCaches::CheckZDevmodeAttributeBytesIndexedListCache(AttributeBytesNameSpacesId(3), key, source, out));
}

TEST(GlobalCachesTest, ChecksHandOutCopiesExceptPropertyBags) {
    ByteBuffer source = Bytes({9, 8});
    ULONG key = Hash32::GetHash32(source);
    GlobalCaches::AddDeviceSettingsManagerAttributeBytesIndexedListCacheEntry(key, source, ListWith(5));
    AttributeBytesIndexedList list;
    ASSERT_TRUE(GlobalCaches::CheckDeviceSettingsManagerAttributeBytesIndexedListCache(key, source, list));
    list.SetAttributeBytes(AttributeBytesFeatureId(1), AttributeBytesIntegerValue(6));
    ASSERT_TRUE(GlobalCaches::CheckDeviceSettingsManagerAttributeBytesIndexedListCache(key, source, list));
    EXPECT_EQ(ValueIn(list), 5);

    SIZE size = {16, 8};
    GlobalCaches::AddPCLHalftonesCacheEntry(CZString(u"pattern"), PCLHalftone(size, Bytes({0xAA, 0x55})));
    PCLHalftone halftone;
    ASSERT_TRUE(GlobalCaches::CheckPCLHalftonesCache(CZString(u"pattern"), halftone));
    EXPECT_EQ(halftone.first.cx, 16);
    EXPECT_EQ(halftone.first.cy, 8);
    EXPECT_EQ(halftone.second, Bytes({0xAA, 0x55}));
    halftone.second.clear();
    ASSERT_TRUE(GlobalCaches::CheckPCLHalftonesCache(CZString(u"pattern"), halftone));
    EXPECT_EQ(halftone.second.size(), 2u);
    EXPECT_FALSE(GlobalCaches::CheckPCLHalftonesCache(CZString(u"Pattern"), halftone));

    // The property bag's properties are shared with the cache.
    ZDevmodePropertyBag bag = BagWith(3);
    GlobalCaches::AddZDevmodePropertyBagCacheEntry(key, source, bag);
    const ZDevmodePropertyBag* stored = GlobalCaches::CheckZDevmodePropertyBagCache(key, source);
    ASSERT_NE(stored, nullptr);
    ASSERT_EQ(stored->size(), 1u);
    EXPECT_EQ((*stored)[0].Get(), bag[0].Get());
}

TEST(GlobalCachesTest, EachThreadHasItsOwnCachesFreedWithIt) {
    typedef UtilitiesDllPerThreadStorage Storage;
    ByteBuffer source = Bytes({4, 2});
    ULONG key = Hash32::GetHash32(source);
    SIZE size = {1, 1};
    GlobalCaches::AddPCLHalftonesCacheEntry(CZString(u"main"), PCLHalftone(size, ByteBuffer()));
    size_t objectsBefore = Storage::GetAllocatedObjectCount();

    SharedPtr<ByteBuffer> propertyBytes(new ByteBuffer(source));
    bool sawMainEntry = true;
    bool sawOwnEntry = false;
    int countWhileCached = 0;
    std::thread worker([&] {
        PCLHalftone halftone;
        sawMainEntry = GlobalCaches::CheckPCLHalftonesCache(CZString(u"main"), halftone);
        {
            ZDevmodePropertyBag bag{SharedPtr<ZDevmodeProperty>(new ZDevmodeProperty(1, propertyBytes))};
            GlobalCaches::AddZDevmodePropertyBagCacheEntry(key, source, bag);
        }
        sawOwnEntry = GlobalCaches::CheckZDevmodePropertyBagCache(key, source) != nullptr;
        countWhileCached = propertyBytes.GetReferenceCount();
    });
    worker.join();

    EXPECT_FALSE(sawMainEntry);
    EXPECT_TRUE(sawOwnEntry);
    EXPECT_EQ(countWhileCached, 2);
    // The worker's caches went with its storage object.
    EXPECT_EQ(propertyBytes.GetReferenceCount(), 1);
    EXPECT_EQ(Storage::GetAllocatedObjectCount(), objectsBefore);
    EXPECT_EQ(GlobalCaches::CheckZDevmodePropertyBagCache(key, source), nullptr);
    PCLHalftone halftone;
    EXPECT_TRUE(GlobalCaches::CheckPCLHalftonesCache(CZString(u"main"), halftone));
}

}  // namespace global_caches_test
