#pragma once
// Per-thread state of kqcore: the thread's feature, value and capability
// dictionaries and its constant ids, behind one thread-local slot. The object
// is made on the thread's first use of the data model and freed when the
// thread ends (the library's thread-detach hook) or when the library unloads.
//
// Everything reached through the object belongs to its thread: nothing in it
// is locked, and nothing it hands out may be used on another thread.
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include "datamodel/datamodeldll/dictionaries/DataModelDictionaries.h"
#include "datamodel/ground/DataModelIds.h"
#include "datamodel/attributes/FeatureId.h"
#include "datamodel/ground/KqCoreApi.h"
#include "platform/system/WinTypes.h"

class CapabilityId;
class CapabilityIdWithContext;
class ContextSet;
class FeatureIdWithContext;

class CoreDllPerThreadStorage {
public:
    // The calling thread's object, made on first use. Throws
    // ExceptionAccessPriorToInitialization when the library holds no slot and
    // ExceptionOutOfMemory when the object cannot be allocated.
    static CoreDllPerThreadStorage& GetCoreDllPerThreadStorageObject();
    // Frees the calling thread's object, if it has one.
    static void DeleteCoreDllPerThreadStorageObject();
    // Frees every thread's object and gives the slot back. Only at unload,
    // when no other thread uses the data model any more.
    static void DeleteAllCoreDllPerThreadStorageObjects();

    // Objects of threads that have used the data model and not yet ended.
    static size_t GetAllocatedObjectCount();
    // TLS_OUT_OF_INDEXES while no slot is held.
    static DWORD GetTlsSlot();
    // Allocates the slot if none is held; done once by the library at load.
    static void AllocateTlsSlot();

    // Built from the installed factory on first use on this thread.
    const FeatureDictionaryInterface& GetFeatureDictionary();
    const ValueDictionaryInterface& GetValueDictionary();
    const CapabilityDictionaryInterface& GetCapabilityDictionary();
    FeatureDictionaryInterface& GetFeatureDictionaryForChange();
    ValueDictionaryInterface& GetValueDictionaryForChange();
    CapabilityDictionaryInterface& GetCapabilityDictionaryForChange();
    // Serials of this thread's instances (built on first use); never 0, and
    // a rebuilt instance never repeats an earlier serial.
    std::uint64_t GetFeatureDictionarySerial();
    std::uint64_t GetValueDictionarySerial();
    std::uint64_t GetCapabilityDictionarySerial();
    // Frees the dictionaries; the next use builds new ones.
    void ReleaseDictionaries();

    // Unlisted numbers (and unlisted feature/type pairs) give the job-level
    // entry. The references stay valid until the thread's object is freed.
    const FeatureId& GetConstantFeatureId(DataModelIds::tagFeatureEnum feature);
    const FeatureIdWithContext& GetConstantFeatureIdWithContext(DataModelIds::tagFeatureEnum feature);
    CapabilityId& GetConstantCapabilityId(DataModelIds::tagFeatureEnum feature, DataModelIds::CapabilityTypeEnum type);
    // One entry (job level, supported features), whatever is asked for.
    const CapabilityIdWithContext& GetConstantCapabilityIdWithContext(DataModelIds::tagFeatureEnum feature,
                                                                      DataModelIds::CapabilityTypeEnum type);

    // The named constraint context set cached under index, or an empty
    // pointer. Setting keeps an entry already cached under that index.
    std::shared_ptr<const ContextSet> GetConstantContextSet(int index) const;
    void SetConstantContextSet(int index, std::shared_ptr<const ContextSet> set);

    CoreDllPerThreadStorage(const CoreDllPerThreadStorage&) = delete;
    CoreDllPerThreadStorage& operator=(const CoreDllPerThreadStorage&) = delete;

private:
    enum { kConstantFeatureCount = 13, kConstantFeatureWithContextCount = 8, kConstantCapabilityCount = 5 };

    CoreDllPerThreadStorage();
    ~CoreDllPerThreadStorage();
    static CoreDllPerThreadStorage* GetCoreDllPerThreadStorageObjectWorker();
    static void DestroyAndFree(CoreDllPerThreadStorage* object);

    template <class T>
    struct DictionaryMember {
        std::unique_ptr<T> instance;
        std::uint64_t serial = 0;
    };
    // The member's instance, built with its serial on first use.
    template <class T>
    static T& GetOrBuild(DictionaryMember<T>& member, std::unique_ptr<T> (*build)());

    DictionaryMember<FeatureDictionaryInterface> m_featureDictionary;
    DictionaryMember<ValueDictionaryInterface> m_valueDictionary;
    DictionaryMember<CapabilityDictionaryInterface> m_capabilityDictionary;
    FeatureId m_jobLevelFeatureId;
    std::unique_ptr<FeatureId> m_constantFeatureIds[kConstantFeatureCount];
    std::unique_ptr<FeatureIdWithContext> m_constantFeatureIdsWithContext[kConstantFeatureWithContextCount];
    std::unique_ptr<CapabilityId> m_constantCapabilityIds[kConstantCapabilityCount];
    std::unique_ptr<CapabilityIdWithContext> m_constantCapabilityIdWithContext;
    // Last, so the sets go before the ids and dictionaries.
    std::map<int, std::shared_ptr<const ContextSet>> m_constantContextSets;
};
