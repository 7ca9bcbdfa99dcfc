#include "utilities/attributebytes/GlobalCaches.h"

#include "utilities/utilitiesdll/memory/GenericCache.h"
#include "utilities/utilitiesdll/memory/MultipleCache.h"
#include "utilities/ground/UtilitiesDllPerThreadStorage.h"

namespace {

typedef UtilitiesDllPerThreadStorage Storage;

// A cached value with the source bytes it was made from.
template <class Value>
struct SourcedValue {
    ByteBuffer source;
    Value value;
};

// Hits only an entry made from the same source.
struct SameSource {
    const ByteBuffer& source;
    template <class Value>
    bool operator()(const SourcedValue<Value>& stored) const {
        return stored.source == source;
    }
};

typedef GenericCache<ULONG, SourcedValue<ZDevmodePropertyBag>> PropertyBagCache;
typedef GenericCache<ULONG, SourcedValue<AttributeBytesIndexedList>> DeviceSettingsCache;
typedef MultipleCache<AttributeBytesNameSpacesId, ULONG, SourcedValue<AttributeBytesIndexedList>> DevmodeListCache;
typedef GenericCache<CZString, PCLHalftone> HalftonesCache;

// Unbounded, never evicting; the weights only matter once limited.
constexpr bool kLimited = false;
constexpr ULONG kMaximum = 0;
constexpr ULONG kEvictionCount = 0;
constexpr LONG kHitWeight = 4;
constexpr LONG kAgeWeight = -1;
constexpr LONG kIdleWeight = -3;

template <class Cache>
void* Make(const char16_t* name) {
    return new Cache(CZString(name), kLimited, kMaximum, kEvictionCount, kHitWeight, kAgeWeight, kIdleWeight);
}
template <class Cache>
void Delete(void* cache) {
    delete static_cast<Cache*>(cache);
}

void* MakePropertyBagCache() { return Make<PropertyBagCache>(u"ZDevmodePropertyBagCache"); }
void* MakeDeviceSettingsCache() { return Make<DeviceSettingsCache>(u"DeviceSettingsManager Cache"); }
// Its inner caches take the name of their first add.
void* MakeDevmodeListCache() { return Make<DevmodeListCache>(u""); }
void* MakeHalftonesCache() { return Make<HalftonesCache>(u"PCL Halftones Cache"); }

// Registered on first use rather than at load, so the registration never
// depends on the order in which the library's static objects are built.
void RegisterFactories() {
    static const bool registered = [] {
        Storage::RegisterCacheFactory(Storage::ZDevmodePropertyBagCache, &MakePropertyBagCache,
                                      &Delete<PropertyBagCache>);
        Storage::RegisterCacheFactory(Storage::DeviceSettingsManagerCache, &MakeDeviceSettingsCache,
                                      &Delete<DeviceSettingsCache>);
        Storage::RegisterCacheFactory(Storage::ZDevmodeAttributeBytesIndexedListCache, &MakeDevmodeListCache,
                                      &Delete<DevmodeListCache>);
        Storage::RegisterCacheFactory(Storage::PCLHalftonesCache, &MakeHalftonesCache, &Delete<HalftonesCache>);
        return true;
    }();
    (void)registered;
}

PropertyBagCache& PropertyBags() {
    RegisterFactories();
    return *static_cast<PropertyBagCache*>(Storage::GetZDevmodePropertyBagCache());
}
DeviceSettingsCache& DeviceSettingsLists() {
    RegisterFactories();
    return *static_cast<DeviceSettingsCache*>(Storage::GetDeviceSettingsManagerCache());
}
DevmodeListCache& DevmodeLists() {
    RegisterFactories();
    return *static_cast<DevmodeListCache*>(Storage::GetZDevmodeAttributeBytesIndexedListCache());
}
HalftonesCache& Halftones() {
    RegisterFactories();
    return *static_cast<HalftonesCache*>(Storage::GetPCLHalftonesCache());
}

}  // namespace

const ZDevmodePropertyBag* GlobalCaches::CheckZDevmodePropertyBagCache(ULONG key, const ByteBuffer& source) {
    const SourcedValue<ZDevmodePropertyBag>* found = PropertyBags().CheckInPlace(key, SameSource{source});
    return found == nullptr ? nullptr : &found->value;
}

void GlobalCaches::AddZDevmodePropertyBagCacheEntry(ULONG key, const ByteBuffer& source,
                                                    const ZDevmodePropertyBag& bag) {
    PropertyBags().Add(key, SourcedValue<ZDevmodePropertyBag>{source, bag});
}

bool GlobalCaches::CheckDeviceSettingsManagerAttributeBytesIndexedListCache(ULONG key, const ByteBuffer& source,
                                                                            AttributeBytesIndexedList& out) {
    const SourcedValue<AttributeBytesIndexedList>* found = DeviceSettingsLists().CheckInPlace(key, SameSource{source});
    if (found == nullptr) return false;
    out = found->value;
    return true;
}

void GlobalCaches::AddDeviceSettingsManagerAttributeBytesIndexedListCacheEntry(ULONG key, const ByteBuffer& source,
                                                                               const AttributeBytesIndexedList& list) {
    DeviceSettingsLists().Add(key, SourcedValue<AttributeBytesIndexedList>{source, list});
}

bool GlobalCaches::CheckZDevmodeAttributeBytesIndexedListCache(const AttributeBytesNameSpacesId& nameSpace, ULONG key,
                                                               const ByteBuffer& source,
                                                               AttributeBytesIndexedList& out) {
    const SourcedValue<AttributeBytesIndexedList>* found =
        DevmodeLists().CheckInPlace(nameSpace, key, SameSource{source});
    if (found == nullptr) return false;
    out = found->value;
    return true;
}

void GlobalCaches::AddZDevmodeAttributeBytesIndexedListCacheEntry(const CZString& name,
                                                                  const AttributeBytesNameSpacesId& nameSpace,
                                                                  ULONG key, const ByteBuffer& source,
                                                                  const AttributeBytesIndexedList& list) {
    DevmodeLists().Add(name, nameSpace, key, SourcedValue<AttributeBytesIndexedList>{source, list});
}

bool GlobalCaches::CheckPCLHalftonesCache(const CZString& key, PCLHalftone& out) { return Halftones().Check(key, out); }

void GlobalCaches::AddPCLHalftonesCacheEntry(const CZString& key, const PCLHalftone& halftone) {
    Halftones().Add(key, halftone);
}
