#include "datamodel/namedpaper/NamedPaperItemList.h"
#include <algorithm>
#include "datamodel/attributes/ListOfValuesItemId.h"
#include "datamodel/datamodeldll/settings/Settings.h"
#include "datamodel/namedpaper/SelectedNamedPaperItems.h"
#include "datamodel/specialpages/SpecialPageItem.h"

NamedPaperItemList::NamedPaperItemList(FeatureServices& services, Settings& settings, bool userList)
    : m_services(services), m_settings(settings), m_bUserList(userList),
      m_listContext(NamedPaperItem::GetListContext(userList)) {}

NamedPaperItemList::NamedPaperItemList(const NamedPaperItemList& other)
    : m_services(other.m_services), m_settings(other.m_settings), m_bUserList(other.m_bUserList),
      m_listContext(other.m_listContext) {
    AssignNamedPaperItems(other);
}

NamedPaperItemList::~NamedPaperItemList() = default;

NamedPaperItemList& NamedPaperItemList::operator=(const NamedPaperItemList& other) {
    if (this != &other) {
        m_bUserList = other.m_bUserList;
        m_listContext = other.m_listContext;
        AssignNamedPaperItems(other);
    }
    return *this;
}

void NamedPaperItemList::AssignNamedPaperItems(const NamedPaperItemList& other) {
    std::vector<SharedPtr<NamedPaperItem>> items;
    for (const SharedPtr<NamedPaperItem>& item : other.m_items) items.emplace_back(new NamedPaperItem(*item));
    m_items.swap(items);
    m_cursor = 0;
}

void NamedPaperItemList::ReinitializeFromSettings() {
    RemoveAllListItems();
    if (!m_settings.IsSpecified(m_listContext)) return;
    const unsigned n = m_settings.GetNumberOfListOfValuesItems(m_listContext);
    for (unsigned i = 0; i < n; ++i)
        AddItemToEndOfList(std::unique_ptr<NamedPaperItem>(new NamedPaperItem(m_settings, i, m_bUserList)));
    SortList();
}

bool NamedPaperItemList::ContainsItem(const NamedPaperItem* item) const {
    return std::any_of(m_items.begin(), m_items.end(),
                       [item](const SharedPtr<NamedPaperItem>& own) { return own.Get() == item; });
}

bool NamedPaperItemList::IsEqual(const NamedPaperItemList& other) const {
    if (m_items.size() != other.m_items.size()) return false;
    for (size_t i = 0; i < m_items.size(); ++i)
        if (!(*m_items[i] == *other.m_items[i])) return false;
    return true;
}

void NamedPaperItemList::AddNamedPaper(const NamedPaperItem& item) {
    InsertItemInSortedOrder(std::unique_ptr<NamedPaperItem>(new NamedPaperItem(item)));
}

void NamedPaperItemList::DeleteItem(const NamedPaperItem* item) {
    if (!item) return;
    const FeatureIdWithContext context = item->GetFeatureIdWithContext();
    RemoveItemFromList(item);
    m_settings.DeleteListOfValuesItem(context);
    FixItemMappingsDueToDelete(GetItemIndex(context));
}

void NamedPaperItemList::DeleteItems(const SelectedNamedPaperItems& selection) {
    const std::vector<unsigned> indexes = RemoveItemsFromList(selection);
    if (indexes.empty()) return;
    DeleteItemsFromSettings(indexes);
    FixAllItemMappings(indexes);
}

void NamedPaperItemList::DeleteAllItems() {
    RemoveAllListItems();
    DeleteAllItemsFromSettings();
}

void NamedPaperItemList::EditAndCreateNamedPaper(SelectedNamedPaperItems& selection, const ValueId& name,
                                                 std::unique_ptr<NamedPaperItem> edited) {
    if (selection.GetNumberSelected() != 1 || !edited) return;
    const std::vector<unsigned> indexes = RemoveItemsFromList(selection);
    edited->SetNameInSettings(name);
    InsertItemInSortedOrder(std::unique_ptr<NamedPaperItem>(new NamedPaperItem(*edited)));
    if (indexes.empty()) return;
    DeleteItemsFromSettings(indexes);
    FixAllItemMappings(indexes);
}

void NamedPaperItemList::SortList() { std::stable_sort(m_items.begin(), m_items.end(), LessPaper); }

unsigned NamedPaperItemList::GetItemIndex(const FeatureIdWithContext& context) {
    return SpecialPageItem::DeriveIndexInSettingsFromFeatureIdWithContext(context);
}

void NamedPaperItemList::FixItemMappingsDueToDelete(unsigned deletedIndex) {
    for (const SharedPtr<NamedPaperItem>& item : m_items) {
        const unsigned index = GetItemIndex(item->GetFeatureIdWithContext());
        if (index > deletedIndex) item->SetFeatureIdWithContext(NamedPaperItem::GetItemContext(m_bUserList, index - 1));
    }
}

void NamedPaperItemList::FixAllItemMappings(const std::vector<unsigned>& deletedIndexes) {
    for (const SharedPtr<NamedPaperItem>& item : m_items) {
        const unsigned index = GetItemIndex(item->GetFeatureIdWithContext());
        const unsigned lower = static_cast<unsigned>(
            std::count_if(deletedIndexes.begin(), deletedIndexes.end(), [index](unsigned d) { return d < index; }));
        if (lower) item->SetFeatureIdWithContext(NamedPaperItem::GetItemContext(m_bUserList, index - lower));
    }
}

NamedPaperItem& NamedPaperItemList::AddItemToEndOfList(std::unique_ptr<NamedPaperItem> item) {
    m_items.emplace_back(item.release());
    return *m_items.back();
}

NamedPaperItem& NamedPaperItemList::InsertItemInSortedOrder(std::unique_ptr<NamedPaperItem> item) {
    SharedPtr<NamedPaperItem> added(item.release());
    auto place = std::find_if(m_items.begin(), m_items.end(), [&added](const SharedPtr<NamedPaperItem>& own) {
        return !own->IsTemporary() && LessPaper(added, own);
    });
    return **m_items.insert(place, added);
}

void NamedPaperItemList::RemoveItemFromList(const NamedPaperItem* item) {
    const auto found = FindItem(item);
    if (found == m_items.end()) return;
    const size_t position = static_cast<size_t>(found - m_items.begin());
    m_items.erase(found);
    if (position < m_cursor) --m_cursor;
}

// Only items of this list are recorded: an index taken from an item of the
// other list would delete an unrelated stock here.
std::vector<unsigned> NamedPaperItemList::RemoveItemsFromList(const SelectedNamedPaperItems& selection) {
    std::vector<unsigned> indexes;
    for (NamedPaperItem* item : selection.GetItems()) {
        if (!ContainsItem(item)) continue;
        const unsigned index = GetItemIndex(item->GetFeatureIdWithContext());
        RemoveItemFromList(item);
        if (std::find(indexes.begin(), indexes.end(), index) == indexes.end()) indexes.push_back(index);
    }
    return indexes;
}

void NamedPaperItemList::RemoveAllListItems() {
    m_items.clear();
    m_cursor = 0;
}

void NamedPaperItemList::DeleteItemsFromSettings(const std::vector<unsigned>& indexes) {
    Settings::ItemIds items;
    for (unsigned index : indexes) items.push_back(ListOfValuesItemId(index));
    m_settings.DeleteListOfValuesItems(m_listContext, items);
}

void NamedPaperItemList::DeleteAllItemsFromSettings() { m_settings.DeleteAllListOfValuesItems(m_listContext); }

std::vector<SharedPtr<NamedPaperItem>>::iterator NamedPaperItemList::FindItem(const NamedPaperItem* item) {
    return std::find_if(m_items.begin(), m_items.end(),
                        [item](const SharedPtr<NamedPaperItem>& own) { return own.Get() == item; });
}

bool NamedPaperItemList::LessPaper(const SharedPtr<NamedPaperItem>& a, const SharedPtr<NamedPaperItem>& b) {
    return *a < *b;
}
