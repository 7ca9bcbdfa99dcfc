#pragma once
// NamedPaperItemList: the items of one stock list, sorted by name without
// regard to case (equal names keep the order of the settings). The list owns
// its items; every removal from the settings renumbers the contexts of the
// items behind it, so each item keeps naming its own stock.
#include <cstddef>
#include <memory>
#include <vector>
#include "datamodel/namedpaper/NamedPaperItem.h"

class FeatureServices;
class SelectedNamedPaperItems;
class Settings;

class NamedPaperItemList {
public:
    NamedPaperItemList(FeatureServices& services, Settings& settings, bool userList);
    // Copies of every item (without their marks), in the same order.
    NamedPaperItemList(const NamedPaperItemList& other);
    virtual ~NamedPaperItemList();

    // Reads the stock list of the settings anew; empty when the list is not
    // specified there.
    void ReinitializeFromSettings();
    bool IsEmpty() const { return m_items.empty(); }
    unsigned long GetSize() const { return static_cast<unsigned long>(m_items.size()); }
    bool IsUserList() const { return m_bUserList; }
    const FeatureIdWithContext& GetListContext() const { return m_listContext; }

    void ResetIndex() const { m_cursor = 0; }
    bool HasMoreItems() const { return m_cursor < m_items.size(); }
    // Must not be called at the end.
    NamedPaperItem& GetNextItem() { return *m_items[m_cursor++]; }
    const NamedPaperItem& GetNextItem() const { return *m_items[m_cursor++]; }
    // Null at the end.
    NamedPaperItem* GetNextItemPtr() { return HasMoreItems() ? m_items[m_cursor++].Get() : nullptr; }
    const NamedPaperItem* GetNextItemPtr() const { return HasMoreItems() ? m_items[m_cursor++].Get() : nullptr; }

    // This very object (by address).
    bool ContainsItem(const NamedPaperItem* item) const;
    // Same length and equal names position by position.
    bool IsEqual(const NamedPaperItemList& other) const;

    // A copy of the item in sorted position; the stock is in the settings
    // already and nothing is written.
    void AddNamedPaper(const NamedPaperItem& item);
    // Removes the item and its stock; null does nothing.
    void DeleteItem(const NamedPaperItem* item);
    // Removes the selected items of this list and their stocks; selected
    // items of another list are left alone.
    void DeleteItems(const SelectedNamedPaperItems& selection);
    void DeleteAllItems();
    // With exactly one selected item: the edited stock (a temporary stock at
    // the end of the user's list) takes the name and the selected stock's
    // place in the order, and the selected stock of this list goes. The
    // edited item is freed in every case.
    void EditAndCreateNamedPaper(SelectedNamedPaperItems& selection, const ValueId& name,
                                 std::unique_ptr<NamedPaperItem> edited);
    void SortList();

protected:
    NamedPaperItemList& operator=(const NamedPaperItemList& other);
    bool operator==(const NamedPaperItemList& other) const { return IsEqual(other); }
    void AssignNamedPaperItems(const NamedPaperItemList& other);

    static unsigned GetItemIndex(const FeatureIdWithContext& context);
    void FixItemMappingsDueToDelete(unsigned deletedIndex);
    void FixAllItemMappings(const std::vector<unsigned>& deletedIndexes);
    NamedPaperItem& AddItemToEndOfList(std::unique_ptr<NamedPaperItem> item);
    NamedPaperItem& InsertItemInSortedOrder(std::unique_ptr<NamedPaperItem> item);
    void RemoveItemFromList(const NamedPaperItem* item);
    // Removes the selected items of this list and gives their indexes.
    std::vector<unsigned> RemoveItemsFromList(const SelectedNamedPaperItems& selection);
    void RemoveAllListItems();
    void DeleteItemsFromSettings(const std::vector<unsigned>& indexes);
    void DeleteAllItemsFromSettings();
    std::vector<SharedPtr<NamedPaperItem>>::iterator FindItem(const NamedPaperItem* item);
    Settings& GetSettings() const { return m_settings; }
    FeatureServices& GetFeatureServices() const { return m_services; }
    static bool LessPaper(const SharedPtr<NamedPaperItem>& a, const SharedPtr<NamedPaperItem>& b);

private:
    FeatureServices& m_services;
    Settings& m_settings;
    std::vector<SharedPtr<NamedPaperItem>> m_items;
    mutable size_t m_cursor = 0;
    bool m_bUserList;
    FeatureIdWithContext m_listContext;
};
