#pragma once
// An index with any number of rows per key. It never owns rows.
//
// Order under one key: a row added to a key that already holds rows goes just
// before the last of them, so rows A, B, C added in turn come back as B, C, A.
// Removing a row keeps the others in their order.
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
class DictionaryIndexWithDuplicate : public DictionaryIndex<Entry> {
public:
    DictionaryIndexWithDuplicate() = default;
    DictionaryIndexWithDuplicate(const DictionaryIndexWithDuplicate&) = delete;
    DictionaryIndexWithDuplicate& operator=(const DictionaryIndexWithDuplicate&) = delete;
    ~DictionaryIndexWithDuplicate() override {}

    virtual Key GetKeyFromEntry(const Entry& entry, unsigned keyNumber, bool& moreKeys) const = 0;
    virtual CZString GetKeyNameForDebugDisplay(const Key& key) const = 0;

    // Room for this many keys without growing the table.
    void Reserve(std::size_t keys) { m_table.reserve(keys); }

    // No row under the key: ExceptionUnknownKeyRequest when throwWhenNone is
    // set, otherwise an empty vector.
    std::vector<const Entry*> GetEntryRefs(const Key& key, bool throwWhenNone) const {
        const std::vector<Entry*>& rows = Find(key, throwWhenNone);
        return std::vector<const Entry*>(rows.begin(), rows.end());
    }
    // The rows under the key, or null when there are none: one search, no copy.
    const std::vector<Entry*>* FindEntries(const Key& key) const {
        auto found = m_table.find(key);
        return found == m_table.end() ? nullptr : &found->second;
    }
    unsigned int NumberOfEntries(const Key& key) const {
        auto found = m_table.find(key);
        return found == m_table.end() ? 0u : static_cast<unsigned int>(found->second.size());
    }
    bool AnyExist(const Key& key) const { return NumberOfEntries(key) != 0; }

    // Adds the row under an explicitly given key; never refuses.
    Entry* AddIndexEntry(Entry* entry, const Key& key) {
        std::vector<Entry*>& rows = m_table[key];
        rows.insert(rows.empty() ? rows.end() : rows.end() - 1, entry);
        return entry;
    }

    std::vector<Key> GetKeysFromEntry(const Entry& entry) const {
        std::vector<Key> keys;
        bool more = true;
        for (unsigned n = 0; more; ++n) keys.push_back(GetKeyFromEntry(entry, n, more));
        return keys;
    }

    Entry* GetActualIndexEntry(const Entry& entry) override {
        bool more = false;
        return GetNonConstEntryRefs(GetKeyFromEntry(entry, 0, more), true).front();
    }
    Entry* AddIndexEntry(Entry* entry, unsigned keyNumber, bool& moreKeys) override {
        return AddIndexEntry(entry, GetKeyFromEntry(*entry, keyNumber, moreKeys));
    }
    // A duplicate index is never the primary index; it has nothing to hand on.
    void AddIndexEntriesTo(DictionaryIndex<Entry>&) const override {}
    // Under each key, removes the first stored row equal to the given row.
    void RemoveIndexEntries(const Entry& entry) override {
        for (const Key& key : GetKeysFromEntry(entry)) {
            auto found = m_table.find(key);
            if (found == m_table.end()) {
                ZLR_THROW(ExceptionUnknownKeyRequest, u"the dictionary has no row under the key \"%s\" to remove",
                          GetKeyNameForDebugDisplay(key).c_str());
            }
            std::vector<Entry*>& rows = found->second;
            auto row = rows.begin();
            while (row != rows.end() && !(**row == entry)) ++row;
            if (row == rows.end()) {
                ZLR_THROW(ExceptionUnknownKeyRequest, u"the dictionary has no such row under the key \"%s\" to remove",
                          GetKeyNameForDebugDisplay(key).c_str());
            }
            rows.erase(row);
            if (rows.empty()) m_table.erase(found);
        }
    }
    void DestroyIndexedEntries() override {}
    bool AreEntriesIndexedIdentically(const Entry& first, const Entry& second) const override {
        std::vector<Key> a = GetKeysFromEntry(first), b = GetKeysFromEntry(second);
        if (a.size() != b.size()) return false;
        DictionaryDetail::Equal<Key, Traits> equal;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (!equal(a[i], b[i])) return false;
        return true;
    }
    void Dump() const override {
        for (const auto& item : m_table)
            for (const Entry* row : item.second) row->Dump();
    }
    std::vector<const Entry*> GetActualIndexEntries(const Entry& entry, unsigned keyNumber,
                                                    bool& moreKeys) const override {
        return GetEntryRefs(GetKeyFromEntry(entry, keyNumber, moreKeys), true);
    }
    std::vector<Entry*> GetActualIndexEntries(const Entry& entry, unsigned keyNumber, bool& moreKeys) override {
        return GetNonConstEntryRefs(GetKeyFromEntry(entry, keyNumber, moreKeys), true);
    }
    // Never refuses a key; drawing the keys may still throw.
    void CheckEntryCanBeIndexed(const Entry& entry, const Entry*) const override { GetKeysFromEntry(entry); }

protected:
    std::vector<Entry*> GetNonConstEntryRefs(const Key& key, bool throwWhenNone) {
        return Find(key, throwWhenNone);
    }

private:
    const std::vector<Entry*>& Find(const Key& key, bool throwWhenNone) const {
        static const std::vector<Entry*> none;
        auto found = m_table.find(key);
        if (found != m_table.end()) return found->second;
        if (throwWhenNone) {
            ZLR_THROW(ExceptionUnknownKeyRequest, u"the dictionary has no row under the key \"%s\"",
                      GetKeyNameForDebugDisplay(key).c_str());
        }
        return none;
    }

    std::unordered_map<Key, std::vector<Entry*>, DictionaryDetail::Hash<Key, Traits>,
                       DictionaryDetail::Equal<Key, Traits>,
                       DictionaryDetail::NodeAllocator<std::pair<const Key, std::vector<Entry*>>>>
        m_table;
};
