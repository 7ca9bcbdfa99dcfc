#pragma once
// An index with at most one row per key. A concrete index supplies the rule
// that draws keys from a row (GetKeyFromEntry) and the key's debug text.
#include <algorithm>
#include <cstddef>
#include <unordered_map>
#include <utility>
#include <vector>
#include "utilities/ground/CZString.h"
#include "utilities/dictionary/DictionaryIndex.h"
#include "utilities/dictionary/DictionaryKeyTraits.h"
#include "utilities/dictionary/DictionaryNodePool.h"
#include "utilities/ground/ThrowSupport.h"

template <class Key, class Entry, class Traits = typename DefaultDictionaryKeyTraits<Key>::type>
class DictionaryIndexWithUnique : public DictionaryIndex<Entry> {
public:
    DictionaryIndexWithUnique() = default;
    DictionaryIndexWithUnique(const DictionaryIndexWithUnique&) = delete;
    DictionaryIndexWithUnique& operator=(const DictionaryIndexWithUnique&) = delete;
    // Frees the table, never the rows.
    ~DictionaryIndexWithUnique() override {}

    // Key number keyNumber of the row; sets moreKeys to whether key number
    // keyNumber + 1 exists.
    virtual Key GetKeyFromEntry(const Entry& entry, unsigned keyNumber, bool& moreKeys) const = 0;
    virtual CZString GetKeyNameForDebugDisplay(const Key& key) const = 0;

    // Room for this many keys without growing the table.
    void Reserve(std::size_t keys) { m_table.reserve(keys); }

    const Entry& GetEntryRef(const Key& key) const { return *Find(key); }
    Entry& GetNonConstEntryRef(const Key& key) { return *Find(key); }
    bool Exists(const Key& key) const { return m_table.find(key) != m_table.end(); }
    // The stored row, or null when the key is not held: one search, no throw.
    const Entry* FindEntry(const Key& key) const {
        auto found = m_table.find(key);
        return found == m_table.end() ? nullptr : found->second;
    }

    // Indexes the row under an explicitly given key; a present key throws
    // ExceptionDuplicateDictionaryIndexEntry and leaves the index unchanged.
    Entry* AddIndexEntry(Entry* entry, const Key& key) {
        if (!m_table.emplace(key, entry).second) {
            ZLR_THROW(ExceptionDuplicateDictionaryIndexEntry, u"the dictionary has a row under the key \"%s\" already",
                      GetKeyNameForDebugDisplay(key).c_str());
        }
        return entry;
    }

    // Every key of the row, in key-number order.
    std::vector<Key> GetKeysFromEntry(const Entry& entry) const {
        std::vector<Key> keys;
        bool more = true;
        for (unsigned n = 0; more; ++n) keys.push_back(GetKeyFromEntry(entry, n, more));
        return keys;
    }

    Entry* GetActualIndexEntry(const Entry& entry) override {
        bool more = false;
        return &GetNonConstEntryRef(GetKeyFromEntry(entry, 0, more));
    }
    Entry* AddIndexEntry(Entry* entry, unsigned keyNumber, bool& moreKeys) override {
        return AddIndexEntry(entry, GetKeyFromEntry(*entry, keyNumber, moreKeys));
    }
    void AddIndexEntriesTo(DictionaryIndex<Entry>& other) const override {
        for (const auto& item : m_table) {
            bool more = true;
            for (unsigned n = 0; more; ++n) other.AddIndexEntry(item.second, n, more);
        }
    }
    void RemoveIndexEntries(const Entry& entry) override {
        for (const Key& key : GetKeysFromEntry(entry)) {
            auto found = m_table.find(key);
            if (found == m_table.end()) {
                ZLR_THROW(ExceptionUnknownKeyRequest, u"the dictionary has no row under the key \"%s\" to remove",
                          GetKeyNameForDebugDisplay(key).c_str());
            }
            m_table.erase(found);
        }
    }
    // Each row is deleted once even when it is held under several keys.
    void DestroyIndexedEntries() override {
        std::vector<Entry*> rows;
        for (const auto& item : m_table) rows.push_back(item.second);
        m_table.clear();
        std::sort(rows.begin(), rows.end());
        rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
        for (Entry* row : rows) delete row;
    }
    bool AreEntriesIndexedIdentically(const Entry& first, const Entry& second) const override {
        std::vector<Key> a = GetKeysFromEntry(first), b = GetKeysFromEntry(second);
        if (a.size() != b.size()) return false;
        DictionaryDetail::Equal<Key, Traits> equal;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (!equal(a[i], b[i])) return false;
        return true;
    }
    void Dump() const override {
        for (const auto& item : m_table) item.second->Dump();
    }
    std::vector<const Entry*> GetActualIndexEntries(const Entry& entry, unsigned keyNumber,
                                                    bool& moreKeys) const override {
        return {&GetEntryRef(GetKeyFromEntry(entry, keyNumber, moreKeys))};
    }
    std::vector<Entry*> GetActualIndexEntries(const Entry& entry, unsigned keyNumber, bool& moreKeys) override {
        return {&GetNonConstEntryRef(GetKeyFromEntry(entry, keyNumber, moreKeys))};
    }
    // Also refuses a row that repeats one of its own keys.
    void CheckEntryCanBeIndexed(const Entry& entry, const Entry* replacing) const override {
        bool more = true;
        const Key first = GetKeyFromEntry(entry, 0, more);
        CheckKeyIsFree(first, replacing);
        if (!more) return;
        std::vector<Key> keys{first};
        DictionaryDetail::Equal<Key, Traits> equal;
        for (unsigned n = 1; more; ++n) {
            Key key = GetKeyFromEntry(entry, n, more);
            CheckKeyIsFree(key, replacing);
            for (const Key& earlier : keys)
                if (equal(key, earlier)) {
                    ZLR_THROW(ExceptionDuplicateDictionaryIndexEntry, u"a dictionary row repeats its key \"%s\"",
                              GetKeyNameForDebugDisplay(key).c_str());
                }
            keys.push_back(std::move(key));
        }
    }

private:
    void CheckKeyIsFree(const Key& key, const Entry* replacing) const {
        auto found = m_table.find(key);
        if (found != m_table.end() && found->second != replacing) {
            ZLR_THROW(ExceptionDuplicateDictionaryIndexEntry, u"the dictionary has a row under the key \"%s\" already",
                      GetKeyNameForDebugDisplay(key).c_str());
        }
    }
    Entry* Find(const Key& key) const {
        auto found = m_table.find(key);
        if (found == m_table.end()) {
            ZLR_THROW(ExceptionUnknownKeyRequest, u"the dictionary has no row under the key \"%s\"",
                      GetKeyNameForDebugDisplay(key).c_str());
        }
        return found->second;
    }

    std::unordered_map<Key, Entry*, DictionaryDetail::Hash<Key, Traits>, DictionaryDetail::Equal<Key, Traits>,
                       DictionaryDetail::NodeAllocator<std::pair<const Key, Entry*>>>
        m_table;
};
