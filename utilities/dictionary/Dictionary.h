#pragma once
// The rows of one table and the indexes over them.
//
// The first index added is the primary index: it is given key number 0 of
// each row only, owns the rows and frees them with the dictionary. Every other
// index holds non-owning pointers to the same rows. No operation removes a
// row; rows are changed in place.
//
// Adding and re-keying are all-or-nothing: every index checks a row before
// any index takes it, so a refused row leaves every index as it was.
#include <algorithm>
#include <cstddef>
#include <memory>
#include <typeinfo>
#include <vector>
#include "utilities/ground/CZString.h"
#include "utilities/ground/CriticalResource.h"
#include "utilities/dictionary/DictionaryIndex.h"
#include "utilities/ground/ThrowSupport.h"
#include "utilities/utilitiesdll/time/UtcTime.h"
#include "platform/process/WinThread.h"

template <class Entry>
class Dictionary {
public:
    using Index = DictionaryIndex<Entry>;
    using IndexList = std::vector<Index*>;

    Dictionary()
        : m_lockName(typeid(Dictionary).name()),
          m_lock(m_lockName.c_str()),
          m_threadIdAtCreation(GetCurrentThreadId()) {}
    Dictionary(const Dictionary&) = delete;
    Dictionary& operator=(const Dictionary&) = delete;

    virtual ~Dictionary() {
        if (!m_indexes.empty()) m_indexes.front()->DestroyIndexedEntries();
        for (auto& index : m_indexes) index.reset();
    }

    // An index added to a dictionary that holds rows is filled from the
    // primary index at once. A key met twice while it is filled throws
    // ExceptionDuplicateDictionaryIndexEntry; the index is then destroyed and
    // not added.
    template <class ConcreteIndex>
    ConcreteIndex& AddIndex(std::unique_ptr<ConcreteIndex> index) {
        if (!m_indexes.empty()) m_indexes.front()->AddIndexEntriesTo(*index);
        ConcreteIndex& added = *index;
        m_indexes.push_back(std::move(index));
        return added;
    }
    template <class ConcreteIndex>
    ConcreteIndex& AddIndexWithThreadProtection(std::unique_ptr<ConcreteIndex> index) {
        ZLR_OWN_RESOURCE(m_lock);
        return AddIndex(std::move(index));
    }

    // Stores the row and indexes it in every index not in leaveOut. When
    // leaveOut holds the primary index, the row is not stored: the stored row
    // with the same key number 0 is indexed instead and the given row freed.
    // A key that a unique index holds already throws
    // ExceptionDuplicateDictionaryIndexEntry and nothing is indexed.
    Entry& AddEntry(std::unique_ptr<Entry> entry, const IndexList* leaveOut = nullptr) {
        Index& primary = Primary();
        if (IsLeftOut(primary, leaveOut)) {
            Entry* stored = primary.GetActualIndexEntry(*entry);
            CheckIndexable(*stored, leaveOut, nullptr);
            IndexRow(stored, leaveOut);
            return *stored;
        }
        CheckIndexable(*entry, leaveOut, nullptr);
        Entry* stored = entry.get();
        IndexRow(stored, leaveOut);
        entry.release();
        ++m_entryCount;
        return *stored;
    }
    Entry& AddEntryWithThreadProtection(std::unique_ptr<Entry> entry, const IndexList* leaveOut = nullptr) {
        ZLR_OWN_RESOURCE(m_lock);
        return AddEntry(std::move(entry), leaveOut);
    }

    // Gives the stored row the replacement's values and indexes it under its
    // new keys; the stored row keeps its address. oldEntry is the stored row
    // or an exact copy. leaveOut must not hold the primary index. A key of the
    // replacement held by another row throws
    // ExceptionDuplicateDictionaryIndexEntry and leaves the row with its old
    // values under its old keys.
    const Entry& ReplaceEntryAndReIndex(const Entry& oldEntry, Entry& replacement,
                                        const IndexList* leaveOut = nullptr) {
        ZLR_OWN_RESOURCE(m_lock);
        if (m_indexes.empty()) return oldEntry;
        Entry* stored = Primary().GetActualIndexEntry(oldEntry);
        CheckIndexable(replacement, leaveOut, stored);

        Entry previous(*stored);
        std::vector<Index*> removed;
        try {
            for (auto& index : m_indexes) {
                if (IsLeftOut(*index, leaveOut)) continue;
                index->RemoveIndexEntries(oldEntry);
                removed.push_back(index.get());
            }
            *stored = replacement;
            IndexRow(stored, leaveOut);
        } catch (...) {
            // Back to the old values under the old keys, so that the primary
            // index owns the row again and all indexes agree.
            *stored = previous;
            for (Index* index : removed) AddAllKeys(*index, stored);
            throw;
        }
        return *stored;
    }

    // Gives the stored row the replacement's values without touching any
    // index: the caller guarantees that no key changes. The list has no
    // effect.
    Entry& ChangeNonKeyValuesInEntry(const Entry& oldEntry, Entry& replacement, const IndexList* = nullptr) {
        ZLR_OWN_RESOURCE(m_lock);
        if (m_indexes.empty()) return const_cast<Entry&>(oldEntry);
        Entry* stored = Primary().GetActualIndexEntry(oldEntry);
        *stored = replacement;
        return *stored;
    }

    virtual void Dump() const {
        if (!m_indexes.empty()) m_indexes.front()->Dump();
    }

    // Rows stored, for sizing an index before it is filled.
    std::size_t GetEntryCount() const { return m_entryCount; }
    const UtcTime& GetUtcTimeAtCreation() const { return m_utcTimeAtCreation; }
    unsigned long GetThreadIdAtCreation() const { return m_threadIdAtCreation; }

private:
    Index& Primary() {
        if (m_indexes.empty()) ZLR_THROW(ExceptionAccessPriorToInitialization, u"dictionary has no index");
        return *m_indexes.front();
    }
    static bool IsLeftOut(const Index& index, const IndexList* leaveOut) {
        return leaveOut && std::find(leaveOut->begin(), leaveOut->end(), &index) != leaveOut->end();
    }
    bool IsPrimary(const Index& index) const { return &index == m_indexes.front().get(); }

    void CheckIndexable(const Entry& entry, const IndexList* leaveOut, const Entry* replacing) const {
        for (const auto& index : m_indexes)
            if (!IsLeftOut(*index, leaveOut)) index->CheckEntryCanBeIndexed(entry, replacing);
    }

    // The primary index under key number 0 only, every other under all keys.
    void AddAllKeys(Index& index, Entry* entry) {
        bool more = true;
        if (IsPrimary(index)) {
            index.AddIndexEntry(entry, 0, more);
            return;
        }
        for (unsigned n = 0; more; ++n) index.AddIndexEntry(entry, n, more);
    }

    // Checked beforehand, so only a failure to allocate can stop it half way;
    // the indexes already done are then undone.
    void IndexRow(Entry* entry, const IndexList* leaveOut) {
        std::size_t next = 0;
        try {
            for (; next < m_indexes.size(); ++next)
                if (!IsLeftOut(*m_indexes[next], leaveOut)) AddAllKeys(*m_indexes[next], entry);
        } catch (...) {
            for (std::size_t done = 0; done < next; ++done)
                if (!IsLeftOut(*m_indexes[done], leaveOut)) m_indexes[done]->RemoveIndexEntries(*entry);
            throw;
        }
    }

    std::vector<std::unique_ptr<Index>> m_indexes;
    std::size_t m_entryCount = 0;
    CZString m_lockName;
    CriticalResource m_lock;
    UtcTime m_utcTimeAtCreation;
    DWORD m_threadIdAtCreation;
};
