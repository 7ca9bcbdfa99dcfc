#pragma once
// A secondary index built on first use from its dictionary's primary index.
// The dictionary keeps it from then on. A build that fails (a key met twice)
// leaves no index behind, so the next use tries again; dictionaries that add
// rows after construction call Get before adding, so that every such row is
// checked by the index and a bad row is refused instead of breaking the build.
#include <cstddef>
#include <memory>
#include <utility>
#include "utilities/dictionary/Dictionary.h"

template <class ConcreteIndex, class Entry>
class LazyDictionaryIndex {
public:
    // keys: how many keys the index will hold, when known; otherwise one
    // per row is assumed.
    ConcreteIndex& Get(Dictionary<Entry>& dictionary, std::size_t keys = 0) {
        if (!m_index) {
            auto index = std::make_unique<ConcreteIndex>();
            index->Reserve(keys != 0 ? keys : dictionary.GetEntryCount());
            m_index = &dictionary.AddIndexWithThreadProtection(std::move(index));
        }
        return *m_index;
    }
    bool IsBuilt() const { return m_index != nullptr; }

private:
    ConcreteIndex* m_index = nullptr;
};
