#pragma once
// ParentLists: the chain of enclosing lists met while descending into a
// settings tree, outermost first, each with the path that names it. Copies
// share the stored paths; entries appended to one copy stay out of others.
#include <vector>
#include "datamodel/attributes/ListValue.h"
#include "datamodel/attributes/SettingIdWithContext.h"
#include "datamodel/ground/KqCoreApi.h"
#include "utilities/ground/SharedPtr.h"

class ParentLists {
public:
    using PathPtr = SharedPtr<SettingIdWithContext>;

    ParentLists();
    ParentLists(const ParentLists& other);
    ParentLists& operator=(const ParentLists& other);
    ~ParentLists();

    // Keeps a clone of the path; the list is not owned.
    void AddParentInformation(const ListValue* list, const SettingIdWithContext& path);
    unsigned GetNumberOfParents() const { return static_cast<unsigned>(m_entries.size()); }
    // The entry's list, its path shared into path; ExceptionIndexOutOfBounds
    // (path untouched) for an index not below the number of entries.
    const ListValue* GetParentInformationByIndex(unsigned index, PathPtr& path) const;

private:
    struct Entry {
        const ListValue* list;
        PathPtr path;
    };
    std::vector<Entry> m_entries;
};
