#pragma once
// A secondary index built on first use from its dictionary's primary index.
// The dictionary keeps it from then on. A build that fails (a key met twice)
// leaves no index behind, so the next use tries again; dictionaries that add
// rows after construction call Get before adding, so that every such row is
// checked by the index and a bad row is refused instead of breaking the build.
#include <memory>
#include "utilities/dictionary/Dictionary.h"

template <class ConcreteIndex, class Entry>
class LazyDictionaryIndex {
public:
    ConcreteIndex& Get(Dictionary<Entry>& dictionary) {
        if (!m_index) m_index = &dictionary.AddIndexWithThreadProtection(std::make_unique<ConcreteIndex>());
        return *m_index;
    }
    bool IsBuilt() const { return m_index != nullptr; }

private:
    ConcreteIndex* m_index = nullptr;
};
