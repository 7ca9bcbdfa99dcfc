#pragma once
// IdDictionaryAccess: what the ids ask of the data model, answered by the
// per-thread storage: the calling thread's dictionaries (for the features
// and values made at run time, to change), their serials and its constant
// ids. The data model installs its answers when kqcore loads;
// without them every question raises ExceptionAccessPriorToInitialization.
#include <atomic>
#include <cstdint>
#include "datamodel/attributes/DictionaryLookup.h"
#include "datamodel/ground/DataModelIds.h"

class CapabilityId;
class CapabilityIdWithContext;
class FeatureId;
class FeatureIdWithContext;

class IdDictionaryAccess {
public:
    virtual ~IdDictionaryAccess();

    // The installed answers; never null. Inline: the ids ask on every
    // look-up of a row.
    static IdDictionaryAccess& Get() {
        IdDictionaryAccess* installed = s_installed.load(std::memory_order_acquire);
        return installed != nullptr ? *installed : Uninitialised();
    }
    // Installed once at library start; null puts back the uninitialised
    // answers. The object must outlive every caller.
    static void Install(IdDictionaryAccess* access);

    // GetFeatureDictionarySerial of the installed answers, kept per thread
    // from the last answer until ForgetFeatureDictionarySerials. Inline: the
    // ids ask on every look-up of a row.
    static std::uint64_t FeatureDictionarySerial() {
        const KeptSerial& kept = t_keptSerial;
        // Read before asking: a release after this read fails the next check.
        const unsigned generation = s_serialGeneration.load(std::memory_order_acquire);
        if (kept.generation == generation && kept.serial != 0) return kept.serial;
        return AskFeatureDictionarySerial(generation);
    }
    // Any thread's feature dictionary was released or its storage freed:
    // every thread asks again.
    static void ForgetFeatureDictionarySerials();

    // The calling thread's instances, built on first use.
    virtual const FeatureDictionaryInterface& GetFeatureDictionary() = 0;
    virtual const ValueDictionaryInterface& GetValueDictionary() = 0;
    virtual const CapabilityDictionaryInterface& GetCapabilityDictionary() = 0;
    virtual FeatureDictionaryInterface& GetFeatureDictionaryForChange() = 0;
    virtual ValueDictionaryInterface& GetValueDictionaryForChange() = 0;
    virtual CapabilityDictionaryInterface& GetCapabilityDictionaryForChange() = 0;
    // Never 0; a rebuilt instance never repeats an earlier serial.
    virtual std::uint64_t GetFeatureDictionarySerial() = 0;
    virtual std::uint64_t GetCapabilityDictionarySerial() = 0;

    // The calling thread's constant ids; valid until the thread's storage
    // is freed.
    virtual const FeatureId& GetConstantFeatureId(DataModelIds::tagFeatureEnum feature) = 0;
    virtual const FeatureIdWithContext& GetConstantFeatureIdWithContext(DataModelIds::tagFeatureEnum feature) = 0;
    virtual CapabilityId& GetConstantCapabilityId(DataModelIds::tagFeatureEnum feature,
                                                  DataModelIds::CapabilityTypeEnum type) = 0;
    virtual const CapabilityIdWithContext& GetConstantCapabilityIdWithContext(
        DataModelIds::tagFeatureEnum feature, DataModelIds::CapabilityTypeEnum type) = 0;

private:
    static IdDictionaryAccess& Uninitialised();
    static std::atomic<IdDictionaryAccess*> s_installed;
    // The thread's last answer and the generation it was given in.
    struct KeptSerial {
        std::uint64_t serial;
        unsigned generation;
    };
    static std::uint64_t AskFeatureDictionarySerial(unsigned generation);
    static std::atomic<unsigned> s_serialGeneration;
    static __thread KeptSerial t_keptSerial __attribute__((tls_model("initial-exec")));
};
