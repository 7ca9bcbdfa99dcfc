#include "DataModelDictionaries.h"

#include <atomic>
#include <mutex>

FeatureDictionaryRow::~FeatureDictionaryRow() = default;
FeatureDictionaryInterface::~FeatureDictionaryInterface() = default;
ValueDictionaryRow::~ValueDictionaryRow() = default;
ValueDictionaryInterface::~ValueDictionaryInterface() = default;
CapabilityDictionaryRow::~CapabilityDictionaryRow() = default;
CapabilityDictionaryInterface::~CapabilityDictionaryInterface() = default;

namespace {

class EmptyFeatureDictionary : public FeatureDictionaryInterface {
public:
    const FeatureDictionaryRow* FindFeature(DataModelIds::tagFeatureEnum) const override { return nullptr; }
    const FeatureDictionaryRow* FindFeature(const CZString&) const override { return nullptr; }
    bool IsDeprecatedFeature(DataModelIds::tagFeatureEnum) const override { return false; }
};

class EmptyValueDictionary : public ValueDictionaryInterface {
public:
    const ValueDictionaryRow* FindValue(DataModelIds::tagValueEnum) const override { return nullptr; }
    const ValueDictionaryRow* FindValue(DataModelIds::tagFeatureEnum, const CZString&) const override {
        return nullptr;
    }
};

class EmptyCapabilityDictionary : public CapabilityDictionaryInterface {
public:
    const CapabilityDictionaryRow* FindCapability(DataModelIds::tagFeatureEnum,
                                                  DataModelIds::CapabilityTypeEnum) const override {
        return nullptr;
    }
    const CapabilityDictionaryRow* FindCapability(const CZString&) const override { return nullptr; }
    std::vector<const CapabilityDictionaryRow*> GetCapabilities(DataModelIds::tagFeatureEnum) const override {
        return {};
    }
};

std::atomic<std::uint64_t> g_nextSerial{1};
std::mutex g_factoryLock;

template <class T>
DataModelDictionaries::Factory<T>& FactoryOf() {
    static DataModelDictionaries::Factory<T> factory;
    return factory;
}

template <class T>
struct ThreadSlot {
    std::unique_ptr<T> instance;
    std::uint64_t serial = 0;
};

template <class T>
ThreadSlot<T>& RawSlot() {
    thread_local ThreadSlot<T> slot;
    return slot;
}

template <class T, class Empty>
ThreadSlot<T>& Slot() {
    ThreadSlot<T>& slot = RawSlot<T>();
    if (!slot.instance) {
        DataModelDictionaries::Factory<T> factory;
        {
            std::lock_guard<std::mutex> guard(g_factoryLock);
            factory = FactoryOf<T>();
        }
        std::unique_ptr<T> built = factory ? factory() : nullptr;
        slot.instance = built ? std::move(built) : std::unique_ptr<T>(new Empty());
        slot.serial = g_nextSerial.fetch_add(1);
    }
    return slot;
}

template <class T>
void SetFactory(DataModelDictionaries::Factory<T> factory) {
    std::lock_guard<std::mutex> guard(g_factoryLock);
    FactoryOf<T>() = std::move(factory);
}

}  // namespace

void DataModelDictionaries::SetFeatureDictionaryFactory(Factory<FeatureDictionaryInterface> factory) {
    SetFactory(std::move(factory));
}
void DataModelDictionaries::SetValueDictionaryFactory(Factory<ValueDictionaryInterface> factory) {
    SetFactory(std::move(factory));
}
void DataModelDictionaries::SetCapabilityDictionaryFactory(Factory<CapabilityDictionaryInterface> factory) {
    SetFactory(std::move(factory));
}

const FeatureDictionaryInterface& DataModelDictionaries::GetFeatureDictionary() {
    return *Slot<FeatureDictionaryInterface, EmptyFeatureDictionary>().instance;
}
const ValueDictionaryInterface& DataModelDictionaries::GetValueDictionary() {
    return *Slot<ValueDictionaryInterface, EmptyValueDictionary>().instance;
}
const CapabilityDictionaryInterface& DataModelDictionaries::GetCapabilityDictionary() {
    return *Slot<CapabilityDictionaryInterface, EmptyCapabilityDictionary>().instance;
}
std::uint64_t DataModelDictionaries::GetFeatureDictionarySerial() {
    return Slot<FeatureDictionaryInterface, EmptyFeatureDictionary>().serial;
}
std::uint64_t DataModelDictionaries::GetCapabilityDictionarySerial() {
    return Slot<CapabilityDictionaryInterface, EmptyCapabilityDictionary>().serial;
}

void DataModelDictionaries::ReleaseCallingThreadDictionaries() {
    // Capabilities first: their rows may refer to features.
    RawSlot<CapabilityDictionaryInterface>().instance.reset();
    RawSlot<ValueDictionaryInterface>().instance.reset();
    RawSlot<FeatureDictionaryInterface>().instance.reset();
}
