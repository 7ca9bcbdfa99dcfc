#pragma once
// The calling thread's instance of each dictionary, and the process-wide
// factories they are built from. The rows and look-up interfaces the ids read
// are the attributes' (datamodel/attributes/DictionaryLookup.h); the
// per-thread storage answers the ids' questions (IdDictionaryAccess).
//
// Dictionaries are per thread: each thread builds its own on first use from
// the process-wide factory installed for it (a thread without a factory sees
// an empty dictionary) and keeps it in its CoreDllPerThreadStorage, which
// frees it when the thread ends. Each instance gets a process-unique serial so that an
// id's cached row pointer is only ever used with the instance it came from.
#include <cstdint>
#include <functional>
#include <memory>
#include "datamodel/attributes/DictionaryLookup.h"

class DataModelDictionaries {
public:
    template <class T>
    using Factory = std::function<std::unique_ptr<T>()>;

    // Process-wide; threads that already built their dictionary keep it.
    static void SetFeatureDictionaryFactory(Factory<FeatureDictionaryInterface> factory);
    static void SetValueDictionaryFactory(Factory<ValueDictionaryInterface> factory);
    static void SetCapabilityDictionaryFactory(Factory<CapabilityDictionaryInterface> factory);

    // The calling thread's instance, built on first use.
    static const FeatureDictionaryInterface& GetFeatureDictionary();
    static const ValueDictionaryInterface& GetValueDictionary();
    static const CapabilityDictionaryInterface& GetCapabilityDictionary();
    // The calling thread's dictionaries, for adding and changing rows.
    static FeatureDictionaryInterface& GetFeatureDictionaryForChange();
    static ValueDictionaryInterface& GetValueDictionaryForChange();
    static CapabilityDictionaryInterface& GetCapabilityDictionaryForChange();
    // The serial of the calling thread's instance (built on first use); never 0.
    static std::uint64_t GetFeatureDictionarySerial();
    static std::uint64_t GetCapabilityDictionarySerial();

    // Frees the calling thread's dictionaries; the next use builds new ones.
    static void ReleaseCallingThreadDictionaries();

    // For the per-thread storage: a new instance from the installed factory
    // (an empty dictionary when there is none or it makes none), and the next
    // process-unique serial.
    static std::unique_ptr<FeatureDictionaryInterface> BuildFeatureDictionary();
    static std::unique_ptr<ValueDictionaryInterface> BuildValueDictionary();
    static std::unique_ptr<CapabilityDictionaryInterface> BuildCapabilityDictionary();
    static std::uint64_t NextDictionarySerial();
};
