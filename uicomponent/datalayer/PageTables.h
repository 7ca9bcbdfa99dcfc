#pragma once
// PageTables: one set of compiled-in page-definition records, written by
// scripts/gen_rows.py from page files: an array of 32-bit words per record
// kind, a pool of kind records, a pool of feature-number arrays, the
// compiled-in strings and the containers' page sizes, the one writable part.
// PageRecord reads one record of a set; only the definition wrappers use it.
//
// A pointer word is a handle: 0 none, else 1 + the index of the record in the
// array its field names (kind records and number arrays: 1 + the word offset
// in their pool). A text word of 65536 or more is 65536 + the index of a
// string (0 the shared empty string); a feature word of 5000 or more is 5000
// + the index of a feature path.
#include <atomic>
#include <cstdint>
#include <vector>
#include "uicomponent/ground/KqGuiApi.h"
#include "datamodel/attributes/FeatureIdWithContext.h"
#include "utilities/ground/CZString.h"

class ListOfFeaturesRef;

struct PageArray {
    const uint32_t* words;
    uint32_t count;  // records (pools: words)
};

struct PageTables {
    // Words per record of each array.
    enum RecordWords : uint32_t {
        kRootWords = 15,
        kTabbedWords = 6,
        kContainerWords = 17,
        kColumnWords = 7,
        kMoleculeWords = 12,
        kBranchWords = 3,
        kPathWords = 2,
        kActionWords = 3,
        kControlWords = 5,
        kOptionWords = 10,
        kSummaryWords = 4,
        kValueWords = 4,
        kListColumnWords = 3,
        kSectionWords = 8,
        kItemWords = 13,
        kRowWords = 7,
    };
    static constexpr uint32_t kTextBase = 65536;
    static constexpr uint32_t kFeaturePathBase = 5000;

    PageArray roots, tabbed, containers, columns, molecules, branches, paths, actions, controls, options, summaries,
        values, listColumns, sections, items, rows;
    PageArray kinds;    // kind-record pool
    PageArray numbers;  // feature-number pool
    // Width and height of each container: they only grow.
    std::atomic<uint32_t>* sizes;
    const char16_t* const* strings;
    uint32_t stringCount;

    // The text of a text word: a string of the set, else the language text of
    // that number (empty when the table lacks it).
    CZString text(uint32_t word) const;
    // The feature numbers of a feature word, outermost first (one for a
    // number, the path's for 5000 and above; none for a path that is not).
    std::vector<int> featureNumbers(uint32_t word) const;
    // Raises the size words of a container to at least width and height.
    void growSize(uint32_t container, uint32_t width, uint32_t height) const;
};

// One record of a table set (null words: none). Words and bytes past the
// record's array read 0.
class PageRecord {
public:
    PageRecord() = default;
    PageRecord(const PageTables* tables, const uint32_t* words, uint32_t size)
        : m_tables(tables), m_words(words), m_size(size) {}
    // The record of a handle in array (wordsEach words a record); none for 0
    // or a handle past the array.
    static PageRecord InArray(const PageTables* tables, const PageArray& array, uint32_t wordsEach, uint32_t handle);

    explicit operator bool() const { return m_words != nullptr; }
    const PageTables* tables() const { return m_tables; }
    const uint32_t* words() const { return m_words; }
    int word(uint32_t offset) const;
    uint32_t unsignedWord(uint32_t offset) const { return static_cast<uint32_t>(word(offset)); }
    int byteAt(uint32_t offset) const;
    CZString text(uint32_t offset) const;
    // A text number at offset, -1 for a string.
    int textId(uint32_t offset) const;
    // The string a word points to (a text word of 65536 or more); null else.
    const char16_t* wideString(uint32_t offset) const;
    FeatureIdWithContext feature(uint32_t offset, const ListOfFeaturesRef& features) const;
    // The records of the array whose handle is at offset and count at offset + 4
    // (a count of 0 or less: none).
    std::vector<PageRecord> list(uint32_t offset, const PageArray PageTables::*array, uint32_t wordsEach) const;
    // The record whose handle is at offset.
    PageRecord at(uint32_t offset, const PageArray PageTables::*array, uint32_t wordsEach) const;
    // The kind record whose pool handle is at offset.
    PageRecord kindRecord(uint32_t offset) const;
    // The words of the number array at offset (count at offset + 4).
    std::vector<uint32_t> numbers(uint32_t offset) const;

private:
    const PageTables* m_tables = nullptr;
    const uint32_t* m_words = nullptr;
    uint32_t m_size = 0;
};

// The library's own tables, and the root handle of each of the fourteen root
// slots (0: none yet).
const PageTables& LibraryPageTables();
extern const uint32_t LibraryPageTablesSlots[14];
// The root handles of the two popup catalogues: main, then printer.
extern const uint32_t LibraryPageTablesCatalogues[2];
