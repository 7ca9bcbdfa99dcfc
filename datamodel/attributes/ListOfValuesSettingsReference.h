#pragma once
// ListOfValuesSettingsReference: a read-only view of a stored list of
// option values. Without a stored list it answers as for an empty list.
#include <memory>
#include <set>
#include <vector>
#include "datamodel/attributes/ListOfValues.h"
#include "datamodel/attributes/ValueId.h"
#include "datamodel/ground/KqCoreApi.h"
#include "utilities/ground/SharedPtr.h"

class KQCORE_API ListOfValuesSettingsReferenceIterator {
public:
    virtual ~ListOfValuesSettingsReferenceIterator();

protected:
    friend class ListOfValuesSettingsReference;
    explicit ListOfValuesSettingsReferenceIterator(std::unique_ptr<ListValueIterator> it) : m_it(std::move(it)) {}

private:
    std::unique_ptr<ListValueIterator> m_it;
};

class KQCORE_API ListOfValuesSettingsReference {
public:
    ListOfValuesSettingsReference();
    // The list is not owned and must outlive the reference; null: none.
    ListOfValuesSettingsReference(const ListOfValues* list, bool flag);
    ListOfValuesSettingsReference(const ListOfValuesSettingsReference& other) = default;
    ListOfValuesSettingsReference& operator=(const ListOfValuesSettingsReference& other) = default;
    ~ListOfValuesSettingsReference();

    unsigned GetSize() const { return m_pList->GetNumItems(); }
    bool IsValueIdInList(const ValueId& value) const;
    void GetVectorOfValues(std::vector<ValueId>& out) const;
    SharedPtr<std::vector<ValueId>> GetSharedVectorOfValues() const;
    // The values' keywords joined by ", ".
    CZString GetCpssDisplayStringForValueList() const;
    std::unique_ptr<ListOfValuesSettingsReferenceIterator> GetIterator() const;
    bool IsValid(const ListOfValuesSettingsReferenceIterator& it) const;
    void Increment(ListOfValuesSettingsReferenceIterator& it) const;
    // The item's value; the unspecified value for an item holding no value id.
    ValueId GetValue(const ListOfValuesSettingsReferenceIterator& it) const;
    const ListOfValues& GetListOfValuesRef() const { return *m_pList; }
    bool GetFlag() const { return m_bFlag; }
    void Dump() const {}

private:
    SharedPtr<ListOfValues> m_spEmpty;
    const ListOfValues* m_pList;
    bool m_bFlag;
};
