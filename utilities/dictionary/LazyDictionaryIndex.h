#pragma once
// A secondary index built on first use from its dictionary's primary index.
// The dictionary keeps it from then on. A build that fails (a key met twice)
// leaves no index behind, so the next use tries again; dictionaries that add
// rows after construction call Get before adding, so that every such row is
// checked by the index and a bad row is refused instead of breaking the build.
#include <memory>
#include <utility>
#include "utilities/dictionary/Dictionary.h"

template <class ConcreteIndex, class Entry>
class LazyDictionaryIndex {
public:
    ConcreteIndex& Get(Dictionary<Entry>& dictionary) {
        if (!m_index) {
            auto index = std::make_unique<ConcreteIndex>();
            index->Reserve(dictionary.GetEntryCount());
            m_index = &dictionary.AddIndexWithThreadProtection(std::move(index));
        }
        return *m_index;
    }
    bool IsBuilt() const { return m_index != nullptr; }

private:
    ConcreteIndex* m_index = nullptr;
};
