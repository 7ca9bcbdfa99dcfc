#include "datamodel/datamodeldll/dictionaries/CoreDllPerThreadStorage.h"

#include <algorithm>
#include <atomic>
#include <new>
#include <utility>
#include <vector>
#include "constraintengine/rules/features/ContextSetCache.h"
#include "datamodel/attributes/CapabilityId.h"
#include "datamodel/attributes/CapabilityIdWithContext.h"
#include "utilities/ground/CriticalResource.h"
#include "datamodel/attributes/FeatureIdWithContext.h"
#include "datamodel/attributes/IdDictionaryAccess.h"
#include "datamodel/attributes/ListOfValuesItemId.h"
#include "utilities/ground/ThrowSupport.h"
#include "platform/process/WinThread.h"
#include "datamodel/ground/FeatureIds.h"

using DataModelIds::CapabilityTypeEnum;
using DataModelIds::tagFeatureEnum;

namespace {

// The lock and the vector live from their first use (the library's load-time
// object forces it) until static destruction, after the load-time object has
// run library clean-up. The slot is a plain word, so a thread ending after
// unload still reads TLS_OUT_OF_INDEXES and does nothing.
struct AllocatedObjects {
    CriticalResource lock{u"AllocatedObjectsVectorResource"};
    std::vector<CoreDllPerThreadStorage*> objects;
};

AllocatedObjects& Allocated() {
    static AllocatedObjects allocated;
    return allocated;
}

std::atomic<DWORD> g_tlsSlot{TLS_OUT_OF_INDEXES};

// Each thread keeps the object its slot last gave it, good while no object
// has been deleted and the slot not given back since: those bump the
// generation (under the lock).
std::atomic<unsigned> g_generation{1};
struct CachedObject {
    CoreDllPerThreadStorage* object;
    unsigned generation;
};
thread_local CachedObject t_cached{nullptr, 0};

void InvalidateCachedObjects() {
    g_generation.fetch_add(1, std::memory_order_acq_rel);
    IdDictionaryAccess::ForgetFeatureDictionarySerials();
}
// Set once library clean-up has given the slot back: no new slot after that.
std::atomic<bool> g_slotReleased{false};

#define LOCK_ALLOCATED_OBJECTS(name) OwnedCriticalResource name(Allocated().lock, __FILE__, __LINE__, false)

// Table 1 (feature 2 is the job-level member).
const int kConstantFeatures[] = {1, 188, 189, 197, 198, 199, 200, 210, 567, 636, 638, 642, 827};
// Table 2; the first row is the fallback.
const int kConstantFeaturesWithContext[] = {2, 188, 189, 197, 198, 199, 200, 286};
// Table 3; the first row is the fallback.
const struct {
    int feature;
    int type;
} kConstantCapabilities[] = {
    {2, DataModelIds::CAPTYPE_SUPPORTED_FEATURES},
    {63, DataModelIds::CAPTYPE_SUPPORTED_VALUES},
    {153, DataModelIds::CAPTYPE_SUPPORTED_VALUES},
    {162, DataModelIds::CAPTYPE_SUPPORTED_VALUES},
    {635, DataModelIds::CAPTYPE_SUPPORTED_VALUES},
};

template <class T, size_t N>
int IndexOf(const T (&table)[N], int feature) {
    for (size_t i = 0; i < N; ++i)
        if (table[i] == feature) return static_cast<int>(i);
    return -1;
}

}  // namespace

CoreDllPerThreadStorage::CoreDllPerThreadStorage() : m_jobLevelFeatureId(DataModelIds::FEATURE_JOB_LEVEL) {}

// Members go in reverse order: cached ids first, the dictionaries last.
CoreDllPerThreadStorage::~CoreDllPerThreadStorage() = default;

DWORD CoreDllPerThreadStorage::GetTlsSlot() { return g_tlsSlot.load(); }

void CoreDllPerThreadStorage::AllocateTlsSlot() {
    LOCK_ALLOCATED_OBJECTS(owner);
    if (g_tlsSlot.load() == TLS_OUT_OF_INDEXES && !g_slotReleased.load()) g_tlsSlot.store(TlsAlloc());
}

size_t CoreDllPerThreadStorage::GetAllocatedObjectCount() {
    LOCK_ALLOCATED_OBJECTS(owner);
    return Allocated().objects.size();
}

CoreDllPerThreadStorage& CoreDllPerThreadStorage::GetCoreDllPerThreadStorageObject() {
    CachedObject& cached = t_cached;
    // Read before the slot: a deletion after this read fails the next check.
    const unsigned generation = g_generation.load(std::memory_order_acquire);
    if (cached.object != nullptr && cached.generation == generation) return *cached.object;
    CoreDllPerThreadStorage* object = nullptr;
    DWORD slot = g_tlsSlot.load();
    if (slot != TLS_OUT_OF_INDEXES) object = static_cast<CoreDllPerThreadStorage*>(TlsGetValue(slot));
    if (object == nullptr) object = GetCoreDllPerThreadStorageObjectWorker();
    cached = CachedObject{object, generation};
    return *object;
}

CoreDllPerThreadStorage* CoreDllPerThreadStorage::GetCoreDllPerThreadStorageObjectWorker() {
    // A use before the load-time object ran (another library's static
    // initialisation) gets the slot early; a use after unload gets none.
    if (g_tlsSlot.load() == TLS_OUT_OF_INDEXES) AllocateTlsSlot();
    LOCK_ALLOCATED_OBJECTS(owner);
    DWORD slot = g_tlsSlot.load();
    if (slot == TLS_OUT_OF_INDEXES) ZLR_THROW_EMPTY(ExceptionAccessPriorToInitialization);
    void* value = TlsGetValue(slot);
    if (value != nullptr) return static_cast<CoreDllPerThreadStorage*>(value);

    void* block = LocalAlloc(LMEM_ZEROINIT, sizeof(CoreDllPerThreadStorage));
    if (block == nullptr) ZLR_THROW_EMPTY(ExceptionOutOfMemory);
    CoreDllPerThreadStorage* object;
    try {
        object = new (block) CoreDllPerThreadStorage();
    } catch (...) {
        LocalFree(block);
        throw;
    }
    try {
        Allocated().objects.push_back(object);
    } catch (...) {
        DestroyAndFree(object);
        ZLR_THROW_EMPTY(ExceptionOutOfMemory);
    }
    TlsSetValue(slot, object);
    return object;
}

void CoreDllPerThreadStorage::DestroyAndFree(CoreDllPerThreadStorage* object) {
    object->~CoreDllPerThreadStorage();
    LocalFree(object);
}

void CoreDllPerThreadStorage::DeleteCoreDllPerThreadStorageObject() {
    if (g_tlsSlot.load() == TLS_OUT_OF_INDEXES) return;
    LOCK_ALLOCATED_OBJECTS(owner);
    DWORD slot = g_tlsSlot.load();
    if (slot == TLS_OUT_OF_INDEXES) return;
    CoreDllPerThreadStorage* object = static_cast<CoreDllPerThreadStorage*>(TlsGetValue(slot));
    if (object == nullptr) return;
    std::vector<CoreDllPerThreadStorage*>& objects = Allocated().objects;
    auto it = std::find(objects.begin(), objects.end(), object);
    if (it != objects.end()) objects.erase(it);
    // Cleared first: a destructor that reaches the data model must not see
    // the half-destroyed object.
    TlsSetValue(slot, nullptr);
    InvalidateCachedObjects();
    DestroyAndFree(object);
}

void CoreDllPerThreadStorage::DeleteAllCoreDllPerThreadStorageObjects() {
    if (g_tlsSlot.load() == TLS_OUT_OF_INDEXES) return;
    LOCK_ALLOCATED_OBJECTS(owner);
    DWORD slot = g_tlsSlot.load();
    if (slot == TLS_OUT_OF_INDEXES) return;
    std::vector<CoreDllPerThreadStorage*>& objects = Allocated().objects;
    CoreDllPerThreadStorage* own = static_cast<CoreDllPerThreadStorage*>(TlsGetValue(slot));
    if (own == nullptr && !objects.empty()) {
        own = objects.front();
        TlsSetValue(slot, own);
    }
    // Taken out one at a time, so a destructor that reaches the data model
    // never finds a freed object in the vector.
    InvalidateCachedObjects();
    while (!objects.empty()) {
        CoreDllPerThreadStorage* object = objects.back();
        objects.pop_back();
        if (object != nullptr && object != own) DestroyAndFree(object);
    }
    DeleteCoreDllPerThreadStorageObject();
    objects.clear();
    TlsFree(slot);
    g_tlsSlot.store(TLS_OUT_OF_INDEXES);
    g_slotReleased.store(true);
    InvalidateCachedObjects();
}

// ---- Dictionaries -------------------------------------------------------------

template <class T>
T& CoreDllPerThreadStorage::GetOrBuild(DictionaryMember<T>& member, std::unique_ptr<T> (*build)()) {
    if (!member.instance) {
        member.instance = build();
        member.serial = DataModelDictionaries::NextDictionarySerial();
    }
    return *member.instance;
}

const FeatureDictionaryInterface& CoreDllPerThreadStorage::GetFeatureDictionary() { return GetFeatureDictionaryForChange(); }
FeatureDictionaryInterface& CoreDllPerThreadStorage::GetFeatureDictionaryForChange() {
    return GetOrBuild(m_featureDictionary, &DataModelDictionaries::BuildFeatureDictionary);
}

const ValueDictionaryInterface& CoreDllPerThreadStorage::GetValueDictionary() { return GetValueDictionaryForChange(); }
ValueDictionaryInterface& CoreDllPerThreadStorage::GetValueDictionaryForChange() {
    return GetOrBuild(m_valueDictionary, &DataModelDictionaries::BuildValueDictionary);
}

const CapabilityDictionaryInterface& CoreDllPerThreadStorage::GetCapabilityDictionary() {
    return GetCapabilityDictionaryForChange();
}
CapabilityDictionaryInterface& CoreDllPerThreadStorage::GetCapabilityDictionaryForChange() {
    return GetOrBuild(m_capabilityDictionary, &DataModelDictionaries::BuildCapabilityDictionary);
}

std::uint64_t CoreDllPerThreadStorage::GetFeatureDictionarySerial() {
    GetFeatureDictionary();
    return m_featureDictionary.serial;
}

std::uint64_t CoreDllPerThreadStorage::GetValueDictionarySerial() {
    GetValueDictionary();
    return m_valueDictionary.serial;
}

std::uint64_t CoreDllPerThreadStorage::GetCapabilityDictionarySerial() {
    GetCapabilityDictionary();
    return m_capabilityDictionary.serial;
}

void CoreDllPerThreadStorage::ReleaseDictionaries() {
    // Capabilities first: their rows may refer to features.
    m_capabilityDictionary.instance.reset();
    m_valueDictionary.instance.reset();
    m_featureDictionary.instance.reset();
    IdDictionaryAccess::ForgetFeatureDictionarySerials();
}

// ---- Constant ids -------------------------------------------------------------

const FeatureId& CoreDllPerThreadStorage::GetConstantFeatureId(tagFeatureEnum feature) {
    int index = IndexOf(kConstantFeatures, feature);
    if (index < 0) return m_jobLevelFeatureId;
    std::unique_ptr<FeatureId>& member = m_constantFeatureIds[index];
    if (!member) member.reset(new FeatureId(feature));
    return *member;
}

const FeatureIdWithContext& CoreDllPerThreadStorage::GetConstantFeatureIdWithContext(tagFeatureEnum feature) {
    int index = IndexOf(kConstantFeaturesWithContext, feature);
    if (index < 0) index = 0;
    std::unique_ptr<FeatureIdWithContext>& member = m_constantFeatureIdsWithContext[index];
    if (!member) {
        FeatureId id(static_cast<tagFeatureEnum>(kConstantFeaturesWithContext[index]));
        member.reset(kConstantFeaturesWithContext[index] == FeatureIds::kPages
                         ? new FeatureIdWithContext(id, ListOfValuesItemId(0))
                         : new FeatureIdWithContext(id));
    }
    return *member;
}

CapabilityId& CoreDllPerThreadStorage::GetConstantCapabilityId(tagFeatureEnum feature, CapabilityTypeEnum type) {
    int index = 0;
    for (int i = 0; i < kConstantCapabilityCount; ++i) {
        if (kConstantCapabilities[i].feature == feature && kConstantCapabilities[i].type == type) index = i;
    }
    std::unique_ptr<CapabilityId>& member = m_constantCapabilityIds[index];
    if (!member) {
        member.reset(new CapabilityId(static_cast<tagFeatureEnum>(kConstantCapabilities[index].feature),
                                      static_cast<CapabilityTypeEnum>(kConstantCapabilities[index].type)));
    }
    return *member;
}

const CapabilityIdWithContext& CoreDllPerThreadStorage::GetConstantCapabilityIdWithContext(tagFeatureEnum,
                                                                                           CapabilityTypeEnum) {
    if (!m_constantCapabilityIdWithContext) {
        m_constantCapabilityIdWithContext.reset(new CapabilityIdWithContext(
            FeatureIdWithContext(FeatureId(DataModelIds::FEATURE_JOB_LEVEL)), DataModelIds::CAPTYPE_SUPPORTED_FEATURES));
    }
    return *m_constantCapabilityIdWithContext;
}

// ---- Constant context sets ------------------------------------------------------

std::shared_ptr<const ContextSet> CoreDllPerThreadStorage::GetConstantContextSet(int index) const {
    auto it = m_constantContextSets.find(index);
    return it == m_constantContextSets.end() ? std::shared_ptr<const ContextSet>() : it->second;
}

void CoreDllPerThreadStorage::SetConstantContextSet(int index, std::shared_ptr<const ContextSet> set) {
    m_constantContextSets.emplace(index, std::move(set));
}

// ---- The answers to the ids and the engine -------------------------------------
// Beside the storage, so that the ids' most frequent question (the serial of
// the thread's feature dictionary) is answered in one call.

namespace {

class PerThreadIdDictionaries : public IdDictionaryAccess {
public:
    const FeatureDictionaryInterface& GetFeatureDictionary() override { return Storage().GetFeatureDictionary(); }
    const ValueDictionaryInterface& GetValueDictionary() override { return Storage().GetValueDictionary(); }
    const CapabilityDictionaryInterface& GetCapabilityDictionary() override {
        return Storage().GetCapabilityDictionary();
    }
    FeatureDictionaryInterface& GetFeatureDictionaryForChange() override {
        return Storage().GetFeatureDictionaryForChange();
    }
    ValueDictionaryInterface& GetValueDictionaryForChange() override { return Storage().GetValueDictionaryForChange(); }
    CapabilityDictionaryInterface& GetCapabilityDictionaryForChange() override {
        return Storage().GetCapabilityDictionaryForChange();
    }
    std::uint64_t GetFeatureDictionarySerial() override { return Storage().GetFeatureDictionarySerial(); }
    std::uint64_t GetCapabilityDictionarySerial() override { return Storage().GetCapabilityDictionarySerial(); }

    const FeatureId& GetConstantFeatureId(DataModelIds::tagFeatureEnum feature) override {
        return Storage().GetConstantFeatureId(feature);
    }
    const FeatureIdWithContext& GetConstantFeatureIdWithContext(DataModelIds::tagFeatureEnum feature) override {
        return Storage().GetConstantFeatureIdWithContext(feature);
    }
    CapabilityId& GetConstantCapabilityId(DataModelIds::tagFeatureEnum feature,
                                          DataModelIds::CapabilityTypeEnum type) override {
        return Storage().GetConstantCapabilityId(feature, type);
    }
    const CapabilityIdWithContext& GetConstantCapabilityIdWithContext(DataModelIds::tagFeatureEnum feature,
                                                                      DataModelIds::CapabilityTypeEnum type) override {
        return Storage().GetConstantCapabilityIdWithContext(feature, type);
    }

private:
    static CoreDllPerThreadStorage& Storage() { return CoreDllPerThreadStorage::GetCoreDllPerThreadStorageObject(); }
};

// Installed by the run-time start-up code when the library loads and never
// destroyed: threads may still ask while the process ends.
struct PerThreadIdDictionariesInstallation {
    PerThreadIdDictionariesInstallation() { IdDictionaryAccess::Install(new PerThreadIdDictionaries); }
};

PerThreadIdDictionariesInstallation g_perThreadIdDictionariesInstallation;

}  // namespace

namespace {

class PerThreadContextSets : public ContextSetCache {
public:
    std::shared_ptr<const ContextSet> GetConstantContextSet(int index) override {
        return CoreDllPerThreadStorage::GetCoreDllPerThreadStorageObject().GetConstantContextSet(index);
    }
    void SetConstantContextSet(int index, std::shared_ptr<const ContextSet> set) override {
        CoreDllPerThreadStorage::GetCoreDllPerThreadStorageObject().SetConstantContextSet(index, std::move(set));
    }
};

// Installed by the run-time start-up code when the library loads and never
// destroyed: threads may still ask while the process ends.
struct PerThreadContextSetsInstallation {
    PerThreadContextSetsInstallation() { ContextSetCache::Install(new PerThreadContextSets); }
};

PerThreadContextSetsInstallation g_perThreadContextSetsInstallation;

}  // namespace
