#include "datamodel/specialpages/InsertList.h"
#include "datamodel/attributes/ListOfValuesItemId.h"
#include "datamodel/specialpages/InsertItem.h"
#include "datamodel/specialpages/SelectedSpecialPageItems.h"
#include "datamodel/specialpages/SpecialPageSummaryItem.h"
#include "utilities/ground/ThrowSupport.h"
#include "datamodel/specialpages/SpecialPageIds.h"

using namespace DataModelIds;
using namespace DataModelIds::SpecialPageIds;

InsertList::InsertList(FeatureServices& services, Settings& settings) : SpecialPageItemList(services, settings) {
    RegisterForChangeNotifications();
}

InsertList::~InsertList() { UnregisterForChangeNotifications(); }

InsertItem& InsertList::At(size_t position) const {
    return static_cast<InsertItem&>(*m_items[position]);
}

Settings::ExcludedFeatures InsertList::GetInsertFeaturesToIgnoreWhenComparing() {
    return InsertItem::GetPositionFeatures();
}

Settings::ExcludedFeatures InsertList::GetFeaturesToIgnoreWhenComparing() const {
    return GetInsertFeaturesToIgnoreWhenComparing();
}

FeatureId InsertList::GetRootFeatureId() const { return FeatureId(kInsertSheet); }

const FeatureId* InsertList::GetLocationFeatureIdPtr() const {
    static thread_local const FeatureId location(kInsertAfterPageNumber);
    return &location;
}

void InsertList::CreateAndAddSpecialPageItemFromSettings(unsigned index) {
    m_items.push_back(SharedPtr<SpecialPageItem>(new InsertItem(GetSettings(), index, m_mapper)));
}

void InsertList::AddLocationFeaturesForItemInSettingsToThisSpecialPageItem(unsigned sourceIndex,
                                                                           unsigned targetPosition) {
    if (targetPosition >= m_items.size()) ZLR_THROW_EMPTY(ExceptionIndexOutOfBounds);
    At(targetPosition).AddLocationFeaturesForItemInSettings(sourceIndex);
}

void InsertList::RemoveAllListItems() {
    SpecialPageItemList::RemoveAllListItems();
    m_mapper.DeleteAllInserts();
}

unsigned InsertList::TemporaryQuantity() const {
    int quantity = 1;
    const FeatureIdWithContext path{FeatureIdWithContext(FeatureId(kInsertTempCol)), FeatureId(kInsertCount)};
    if (GetSettings().GetIntegerValue(path, quantity) != 1 || quantity < 0) return 1;
    return static_cast<unsigned>(quantity);
}

Settings::ExcludedFeatures InsertList::LeftOutOfTheTemporaryCollection() const {
    Settings::ExcludedFeatures left = m_excludedFromUICopy;
    left.push_back(SharedPtr<FeatureId>(new FeatureId(kInsertPagesColDefaults)));
    return left;
}

void InsertList::AddInserts(const std::vector<unsigned>& pages) { AddInserts(pages, nullptr, true); }

void InsertList::AddInserts(const std::vector<unsigned>& pages, const SelectedSpecialPageItems* selection,
                            bool rebuild) {
    const FeatureIdWithContext temp{FeatureId(kInsertTempCol)};
    const unsigned quantity = TemporaryQuantity();
    bool matched = false;
    for (size_t i = 0; i < m_items.size() && !matched; ++i) {
        if (!At(i).AreSettingsTheSameExceptFor(temp, m_excludedFromUICopy)) continue;
        if (selection)
            At(i).AddPages(*selection, quantity);
        else
            At(i).AddPages(pages, quantity);
        At(i).SetProcessingStatus(SpecialPageItem::MODIFIED);
        matched = true;
    }
    if (!matched) {
        SharedPtr<InsertItem> created =
            selection ? InsertItem::CreateCopyButWithDifferentPages(temp, GetSettings(), *selection, quantity, m_mapper,
                                                                    LeftOutOfTheTemporaryCollection())
                      : InsertItem::CreateCopyButWithDifferentPages(temp, GetSettings(), pages, quantity, m_mapper,
                                                                    LeftOutOfTheTemporaryCollection());
        created->SetProcessingStatus(SpecialPageItem::NEW);
        m_items.push_back(SharedPtr<SpecialPageItem>(created.ReleaseOwnership()));
    }
    if (rebuild) ReinitializeFromSettings();
}

void InsertList::GenerateSortedMappingItemList(const SelectedSpecialPageItems& selection,
                                               std::list<Position>& out) const {
    out.clear();
    for (const SharedPtr<SpecialPageSummaryItem>& line : selection.GetItems()) {
        const InsertSummaryItem* insert = dynamic_cast<const InsertSummaryItem*>(line.Get());
        if (!insert) continue;
        const Position& position = insert->GetInsertPageMappingItem();
        std::list<Position>::iterator before = out.begin();
        while (before != out.end() && (*before)->GetOrder() <= position->GetOrder()) ++before;
        out.insert(before, position);
    }
}

void InsertList::EditAndCreateInserts(const SelectedSpecialPageItems& selection, const std::vector<unsigned>& pages) {
    std::list<Position> sorted;
    GenerateSortedMappingItemList(selection, sorted);
    for (std::list<Position>::reverse_iterator it = sorted.rbegin(); it != sorted.rend(); ++it)
        (*it)->GetInsertItem().DeletePageEntry(*it);
    if (selection.GetNumberOfSelectedItems() == 1) {
        const InsertSummaryItem* line = dynamic_cast<const InsertSummaryItem*>(&selection.GetFirstSelectedItem());
        const bool samePlace = line && pages.size() == 1 && pages.front() == line->GetAfterPage();
        AddInserts(pages, samePlace ? &selection : nullptr, false);
    } else {
        const FeatureIdWithContext root = GetRootFeatureIdWithContext();
        const FeatureIdWithContext temp{FeatureId(kInsertTempCol)};
        for (const SharedPtr<SpecialPageSummaryItem>& selected : selection.GetItems()) {
            const InsertSummaryItem* line = dynamic_cast<const InsertSummaryItem*>(selected.Get());
            if (!line) continue;
            const Position& position = line->GetInsertPageMappingItem();
            const unsigned c = GetSettings().GetNumberOfListOfValuesItems(root);
            const FeatureIdWithContext created{FeatureId(kInsertSheet), ListOfValuesItemId(c)};
            SpecialPageItem::CopyCollectionLeavingOut(GetSettings(), line->GetInsertItem().GetFeatureIdWithContext(),
                                                      created, InsertItem::GetPositionFeatures(), false);
            SpecialPageItem::CopyCollectionLeavingOut(GetSettings(), temp, created, LeftOutOfTheTemporaryCollection(),
                                                      true);
            const unsigned quantity = TemporaryQuantity();
            bool matched = false;
            for (size_t i = 0; i < m_items.size() && !matched; ++i) {
                if (!At(i).AreSettingsTheSameExceptFor(created, Settings::ExcludedFeatures())) continue;
                SelectedSpecialPageItems only;
                only.AddSelectedItem(*line);
                At(i).AddPages(only, quantity);
                At(i).SetProcessingStatus(SpecialPageItem::MODIFIED);
                GetSettings().DeleteListOfValuesItem(created);
                matched = true;
            }
            if (matched) continue;
            const FeatureIdWithContext entry = InsertItem::EntryPath(created, 0);
            GetSettings().SetIntegerValue(FeatureIdWithContext(entry, FeatureId(kInsertAfterPageNumber)),
                                          static_cast<int>(position->GetAfterPage()));
            GetSettings().SetIntegerValue(FeatureIdWithContext(entry, FeatureId(kInsertCount)),
                                          static_cast<int>(quantity));
            GetSettings().SetIntegerValue(FeatureIdWithContext(entry, FeatureId(kInsertAfterIndex)),
                                          position->GetOrder());
            SharedPtr<SpecialPageItem> item(new InsertItem(GetSettings(), c, m_mapper));
            item->SetProcessingStatus(SpecialPageItem::NEW);
            m_items.push_back(item);
        }
    }
    Settings::ItemIds doomed;
    for (size_t i = 0; i < m_items.size(); ++i) {
        if (At(i).GetProcessingStatus() == SpecialPageItem::MODIFIED) At(i).UpdatePagesInSettings();
        if (At(i).GetProcessingStatus() == SpecialPageItem::TO_BE_DELETED)
            doomed.push_back(ListOfValuesItemId(At(i).GetIndexInSettings()));
    }
    if (!doomed.empty()) GetSettings().DeleteListOfValuesItems(GetRootFeatureIdWithContext(), doomed);
    ReinitializeFromSettings();
}

void InsertList::PromoteInserts(const SelectedSpecialPageItems& selection) {
    std::list<Position> sorted;
    GenerateSortedMappingItemList(selection, sorted);
    for (const Position& position : sorted) position->GetInsertItem().PromoteInsert(position);
    ReinitializeFromSettings();
}

void InsertList::DemoteInserts(const SelectedSpecialPageItems& selection) {
    std::list<Position> sorted;
    GenerateSortedMappingItemList(selection, sorted);
    for (std::list<Position>::reverse_iterator it = sorted.rbegin(); it != sorted.rend(); ++it)
        (*it)->GetInsertItem().DemoteInsert(*it);
    ReinitializeFromSettings();
}

template <class Test>
bool InsertList::AllAfterOnePage(const SelectedSpecialPageItems& selection, Test test) const {
    if (!selection.AreItemsSelected()) return false;
    const InsertSummaryItem* first = dynamic_cast<const InsertSummaryItem*>(&selection.GetFirstSelectedItem());
    if (!first) return false;
    for (const SharedPtr<SpecialPageSummaryItem>& selected : selection.GetItems()) {
        const InsertSummaryItem* line = dynamic_cast<const InsertSummaryItem*>(selected.Get());
        if (!line || line->GetAfterPage() != first->GetAfterPage() || !test(*line->GetInsertPageMappingItem()))
            return false;
    }
    return true;
}

bool InsertList::AreSelectedInsertsPromotable(const SelectedSpecialPageItems& selection) const {
    return AllAfterOnePage(selection, [](const InsertPageMappingItem& position) { return position.GetOrder() != 0; });
}

bool InsertList::AreSelectedInsertsDemotable(const SelectedSpecialPageItems& selection) const {
    return AllAfterOnePage(selection, [this](const InsertPageMappingItem& position) {
        return static_cast<unsigned>(position.GetOrder() + 1) != m_mapper.GetTotalInsertsAfterPage(position.GetAfterPage());
    });
}

bool InsertList::DeleteItems(const SelectedSpecialPageItems& selection) {
    std::list<Position> sorted;
    GenerateSortedMappingItemList(selection, sorted);
    for (std::list<Position>::reverse_iterator it = sorted.rbegin(); it != sorted.rend(); ++it)
        (*it)->GetInsertItem().DeletePageEntry(*it);
    Settings::ItemIds emptied;
    for (size_t i = 0; i < m_items.size(); ++i) {
        if (At(i).GetPageCount() == 0) emptied.push_back(ListOfValuesItemId(At(i).GetIndexInSettings()));
        At(i).UpdatePagesInSettings();
    }
    if (!emptied.empty()) GetSettings().DeleteListOfValuesItems(GetRootFeatureIdWithContext(), emptied);
    ReinitializeFromSettings();
    return !sorted.empty();
}

void InsertList::DeleteAllItems() {
    RemoveAllListItems();
    GetSettings().DeleteAllListOfValuesItems(GetRootFeatureIdWithContext());
    ReinitializeFromSettings();
}

unsigned InsertList::GetTotalInserts() const {
    unsigned total = 0;
    for (size_t i = 0; i < m_items.size(); ++i) total += At(i).GetPageCount();
    return total;
}

void InsertList::AddSummaryItemsToSummaryItemList(SpecialPagesSummaryItemList& list) const {
    for (size_t i = 0; i < m_items.size(); ++i) At(i).AddSummaryItemsToSummaryItemList(list);
}

void InsertList::AddFeaturesToExcludeFromUICopy(const Settings::ExcludedFeatures& features) {
    m_excludedFromUICopy.insert(m_excludedFromUICopy.end(), features.begin(), features.end());
}
