/*
 * Appends list and path pairs and hands them back by index, in the order they were added.
 */
#include "datamodel/datamodeldll/capabilities/ParentLists.h"

#include "utilities/ground/ThrowSupport.h"

ParentLists::ParentLists() = default;
ParentLists::ParentLists(const ParentLists& other) = default;
ParentLists& ParentLists::operator=(const ParentLists& other) = default;
ParentLists::~ParentLists() = default;

void ParentLists::AddParentInformation(const ListValue* list, const SettingIdWithContext& path) {
    // release passes the clone's ownership to the PathPtr, so the caller's path may change or go
    // away afterwards.
    m_entries.push_back({list, PathPtr(path.Clone().release())});
}

const ListValue* ParentLists::GetParentInformationByIndex(unsigned index, PathPtr& path) const {
    if (index >= m_entries.size()) ZLR_THROW_EMPTY(ExceptionIndexOutOfBounds);
    path = m_entries[index].path;
    return m_entries[index].list;
}
