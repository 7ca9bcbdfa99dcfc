#pragma once
// The tests' page files (tests/fixtures/pages/<name>.txt), compiled into the
// test program by the page-table generator, and a root of one of them put
// into a root slot for the length of a test.
#include <stdexcept>
#include <string>
#include "uicomponent/datalayer/PageTables.h"
#include "uicomponent/datalayer/UIData.h"

// The tables of a fixture file by its stem; null for none.
const PageTables* FixturePageTables(const char* name);

namespace kqguitest {

inline const PageTables& FixturePages(const char* name) {
    const PageTables* tables = FixturePageTables(name);
    if (tables == nullptr) throw std::invalid_argument(std::string("no page fixture ") + name);
    return *tables;
}

// The fixture's root stands in the slot until the end of the scope.
class ScopedFixtureRoot {
public:
    explicit ScopedFixtureRoot(const char* name, UIData::RootSlot slot = UIData::kDocumentCaldris)
        : m_root(FixturePages(name), 1), m_slot(slot), m_previous(UIData::replaceRoot(slot, &m_root)) {}
    ~ScopedFixtureRoot() { UIData::replaceRoot(m_slot, m_previous); }
    ScopedFixtureRoot(const ScopedFixtureRoot&) = delete;
    ScopedFixtureRoot& operator=(const ScopedFixtureRoot&) = delete;
    const UIDataRoot& root() const { return m_root; }

private:
    UIRecordRoot m_root;
    UIData::RootSlot m_slot;
    const UIDataRoot* m_previous;
};

// A root of the library's tables carrying one popup catalogue stands in the
// slot until the end of the scope (the real roots are not authored yet).
class ScopedCatalogueRoot {
public:
    enum Catalogue { kMain, kPrinter };
    ScopedCatalogueRoot(Catalogue catalogue, UIData::RootSlot slot)
        : m_root(LibraryPageTables(), LibraryPageTablesCatalogues[catalogue]),
          m_slot(slot),
          m_previous(UIData::replaceRoot(slot, &m_root)) {}
    ~ScopedCatalogueRoot() { UIData::replaceRoot(m_slot, m_previous); }
    ScopedCatalogueRoot(const ScopedCatalogueRoot&) = delete;
    ScopedCatalogueRoot& operator=(const ScopedCatalogueRoot&) = delete;

private:
    UIRecordRoot m_root;
    UIData::RootSlot m_slot;
    const UIDataRoot* m_previous;
};

}  // namespace kqguitest
