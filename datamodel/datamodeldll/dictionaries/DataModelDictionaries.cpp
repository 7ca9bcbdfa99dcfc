#include "datamodel/datamodeldll/dictionaries/DataModelDictionaries.h"

#include <atomic>
#include <mutex>
#include "datamodel/datamodeldll/dictionaries/CoreDllPerThreadStorage.h"
#include "utilities/ground/ThrowSupport.h"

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

template <class T, class Empty>
std::unique_ptr<T> Build() {
    DataModelDictionaries::Factory<T> factory;
    {
        std::lock_guard<std::mutex> guard(g_factoryLock);
        factory = FactoryOf<T>();
    }
    std::unique_ptr<T> built = factory ? factory() : nullptr;
    return built ? std::move(built) : std::unique_ptr<T>(new Empty());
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

std::unique_ptr<FeatureDictionaryInterface> DataModelDictionaries::BuildFeatureDictionary() {
    return Build<FeatureDictionaryInterface, EmptyFeatureDictionary>();
}
std::unique_ptr<ValueDictionaryInterface> DataModelDictionaries::BuildValueDictionary() {
    return Build<ValueDictionaryInterface, EmptyValueDictionary>();
}
std::unique_ptr<CapabilityDictionaryInterface> DataModelDictionaries::BuildCapabilityDictionary() {
    return Build<CapabilityDictionaryInterface, EmptyCapabilityDictionary>();
}
std::uint64_t DataModelDictionaries::NextDictionarySerial() { return g_nextSerial.fetch_add(1); }

const FeatureDictionaryInterface& DataModelDictionaries::GetFeatureDictionary() {
    return CoreDllPerThreadStorage::GetCoreDllPerThreadStorageObject().GetFeatureDictionary();
}
const ValueDictionaryInterface& DataModelDictionaries::GetValueDictionary() {
    return CoreDllPerThreadStorage::GetCoreDllPerThreadStorageObject().GetValueDictionary();
}
const CapabilityDictionaryInterface& DataModelDictionaries::GetCapabilityDictionary() {
    return CoreDllPerThreadStorage::GetCoreDllPerThreadStorageObject().GetCapabilityDictionary();
}
FeatureDictionaryInterface& DataModelDictionaries::GetFeatureDictionaryForChange() {
    return CoreDllPerThreadStorage::GetCoreDllPerThreadStorageObject().GetFeatureDictionaryForChange();
}
ValueDictionaryInterface& DataModelDictionaries::GetValueDictionaryForChange() {
    return CoreDllPerThreadStorage::GetCoreDllPerThreadStorageObject().GetValueDictionaryForChange();
}
CapabilityDictionaryInterface& DataModelDictionaries::GetCapabilityDictionaryForChange() {
    return CoreDllPerThreadStorage::GetCoreDllPerThreadStorageObject().GetCapabilityDictionaryForChange();
}
std::uint64_t DataModelDictionaries::GetFeatureDictionarySerial() {
    return CoreDllPerThreadStorage::GetCoreDllPerThreadStorageObject().GetFeatureDictionarySerial();
}
std::uint64_t DataModelDictionaries::GetCapabilityDictionarySerial() {
    return CoreDllPerThreadStorage::GetCoreDllPerThreadStorageObject().GetCapabilityDictionarySerial();
}

void DataModelDictionaries::ReleaseCallingThreadDictionaries() {
    CoreDllPerThreadStorage::GetCoreDllPerThreadStorageObject().ReleaseDictionaries();
}
