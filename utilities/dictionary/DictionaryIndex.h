#pragma once
// The abstract index of a dictionary over the row type Entry: maps keys drawn
// from a row to the stored row. Rows are never owned by an index except the
// dictionary's primary index (see Dictionary.h).
#include <vector>

template <class Entry>
class DictionaryIndex {
public:
    virtual ~DictionaryIndex() {}

    // The stored row found under key number 0 of the given row; throws
    // ExceptionUnknownKeyRequest when that key is not present.
    virtual Entry* GetActualIndexEntry(const Entry& entry) = 0;
    // Indexes the row under its key number keyNumber; moreKeys tells whether
    // key number keyNumber + 1 exists.
    virtual Entry* AddIndexEntry(Entry* entry, unsigned keyNumber, bool& moreKeys) = 0;
    // Gives every row of this index, under all its keys, to the other index.
    virtual void AddIndexEntriesTo(DictionaryIndex& other) const = 0;
    virtual void RemoveIndexEntries(const Entry& entry) = 0;
    // Frees the rows this index owns (the primary index only).
    virtual void DestroyIndexedEntries() = 0;
    // Whether the two rows have the same list of keys.
    virtual bool AreEntriesIndexedIdentically(const Entry& first, const Entry& second) const = 0;
    virtual void Dump() const = 0;
    virtual std::vector<const Entry*> GetActualIndexEntries(const Entry& entry, unsigned keyNumber,
                                                            bool& moreKeys) const = 0;
    virtual std::vector<Entry*> GetActualIndexEntries(const Entry& entry, unsigned keyNumber, bool& moreKeys) = 0;
    // Throws, changing nothing, when AddIndexEntry of every key of the row
    // would fail; a key held by `replacing` counts as free (that row is about
    // to be re-keyed). Lets the dictionary refuse a row before any index
    // holds it.
    virtual void CheckEntryCanBeIndexed(const Entry& entry, const Entry* replacing) const = 0;
};
