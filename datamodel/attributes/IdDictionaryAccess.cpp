/*
 * Holds the process-wide pointer to the installed answers, the refusing object used while that
 * pointer is null, and the generation counter behind the per-thread serial cache. Install and
 * ForgetFeatureDictionarySerials raise the counter, and a thread notices at its next
 * FeatureDictionarySerial call that its kept serial belongs to an older generation.
 */
#include "datamodel/attributes/IdDictionaryAccess.h"

#include "utilities/ground/ThrowSupport.h"

namespace {

// What the ids see before the data model installs its answers.
class UninitialisedIdDictionaries : public IdDictionaryAccess {
public:
    const FeatureDictionaryInterface& GetFeatureDictionary() override { Refuse(); }
    const ValueDictionaryInterface& GetValueDictionary() override { Refuse(); }
    const CapabilityDictionaryInterface& GetCapabilityDictionary() override { Refuse(); }
    FeatureDictionaryInterface& GetFeatureDictionaryForChange() override { Refuse(); }
    ValueDictionaryInterface& GetValueDictionaryForChange() override { Refuse(); }
    CapabilityDictionaryInterface& GetCapabilityDictionaryForChange() override { Refuse(); }
    std::uint64_t GetFeatureDictionarySerial() override { Refuse(); }
    std::uint64_t GetCapabilityDictionarySerial() override { Refuse(); }
    const FeatureId& GetConstantFeatureId(DataModelIds::tagFeatureEnum) override { Refuse(); }
    const FeatureIdWithContext& GetConstantFeatureIdWithContext(DataModelIds::tagFeatureEnum) override { Refuse(); }
    CapabilityId& GetConstantCapabilityId(DataModelIds::tagFeatureEnum, DataModelIds::CapabilityTypeEnum) override {
        Refuse();
    }
    const CapabilityIdWithContext& GetConstantCapabilityIdWithContext(DataModelIds::tagFeatureEnum,
                                                                      DataModelIds::CapabilityTypeEnum) override {
        Refuse();
    }

private:
    // Being noreturn lets the overrides that return references end without a return statement.
    [[noreturn]] static void Refuse() { ZLR_THROW_EMPTY(ExceptionAccessPriorToInitialization); }
};

}  // namespace

std::atomic<IdDictionaryAccess*> IdDictionaryAccess::s_installed{nullptr};

IdDictionaryAccess::~IdDictionaryAccess() = default;

// Never destroyed: threads may still ask while the process ends.
IdDictionaryAccess& IdDictionaryAccess::Uninitialised() {
    static UninitialisedIdDictionaries* uninitialised = new UninitialisedIdDictionaries;
    return *uninitialised;
}

void IdDictionaryAccess::Install(IdDictionaryAccess* access) {
    // The pointer is stored before the generation rises. In the other order a thread could read
    // the new generation, ask the old object and keep that serial as current.
    s_installed.store(access, std::memory_order_release);
    ForgetFeatureDictionarySerials();
}

// Starts at 1 while a new thread's kept generation is 0, so its first question is not answered
// from the empty record.
std::atomic<unsigned> IdDictionaryAccess::s_serialGeneration{1};

__thread IdDictionaryAccess::KeptSerial IdDictionaryAccess::t_keptSerial = {0, 0};

std::uint64_t IdDictionaryAccess::AskFeatureDictionarySerial(unsigned generation) {
    // If this throws, the kept serial is left as it was and the next call asks again.
    const std::uint64_t serial = Get().GetFeatureDictionarySerial();
    t_keptSerial = KeptSerial{serial, generation};
    return serial;
}

void IdDictionaryAccess::ForgetFeatureDictionarySerials() { s_serialGeneration.fetch_add(1, std::memory_order_acq_rel); }
