#include "datamodel/specialpages/ExceptionList.h"
#include <algorithm>
#include "datamodel/attributes/ListOfValuesItemId.h"
#include "datamodel/specialpages/ExceptionItem.h"
#include "datamodel/specialpages/SelectedSpecialPageItems.h"
#include "datamodel/specialpages/SpecialPageSummaryItem.h"
#include "utilities/ground/ThrowSupport.h"
#include "datamodel/specialpages/SpecialPageIds.h"

using namespace DataModelIds;
using namespace DataModelIds::SpecialPageIds;

ExceptionList::ExceptionList(FeatureServices& services, Settings& settings) : SpecialPageItemList(services, settings) {
    RegisterForChangeNotifications();
}

ExceptionList::~ExceptionList() { UnregisterForChangeNotifications(); }

ExceptionItem& ExceptionList::At(size_t position) const {
    return static_cast<ExceptionItem&>(*m_items[position]);
}

Settings::ExcludedFeatures ExceptionList::GetExceptionFeaturesToIgnoreWhenComparing() {
    return SpecialPageItem::Features({kPages});
}

Settings::ExcludedFeatures ExceptionList::GetFeaturesToIgnoreWhenComparing() const {
    return GetExceptionFeaturesToIgnoreWhenComparing();
}

FeatureId ExceptionList::GetRootFeatureId() const { return FeatureId(kPageOverrides); }

const FeatureId* ExceptionList::GetLocationFeatureIdPtr() const {
    static thread_local const FeatureId pages(kPages);
    return &pages;
}

void ExceptionList::CreateAndAddSpecialPageItemFromSettings(unsigned index) {
    try {
        m_items.push_back(SharedPtr<SpecialPageItem>(new ExceptionItem(GetSettings(), index)));
    } catch (const ExceptionFeatureNotFound&) {
        // Without pages: not shown, left as it is.
    }
}

void ExceptionList::AddLocationFeaturesForItemInSettingsToThisSpecialPageItem(unsigned sourceIndex,
                                                                              unsigned targetPosition) {
    if (targetPosition >= m_items.size()) ZLR_THROW_EMPTY(ExceptionIndexOutOfBounds);
    std::vector<PageRange> ranges;
    ExceptionItem::GetPagesFromSettingsItem(GetSettings(), sourceIndex, ranges);
    At(targetPosition).AddPageRanges(ranges);
}

ExceptionItem* ExceptionList::FindException(const ExceptionSummaryItem& line) const {
    return static_cast<ExceptionItem*>(FindItemAtIndex(line.GetExceptionItem().GetIndexInSettings()));
}

void ExceptionList::AddExceptions(const std::vector<PageRange>& ranges) {
    const FeatureIdWithContext temp{FeatureId(kExceptionTempCol)};
    bool matched = false;
    for (size_t i = 0; i < m_items.size() && !matched; ++i) {
        if (!At(i).AreSettingsTheSameExceptFor(temp, m_excludedFromUICopy)) continue;
        At(i).AddPageRanges(ranges);
        matched = true;
    }
    if (!matched) {
        SharedPtr<ExceptionItem> created =
            ExceptionItem::CreateCopyButWithDifferentRanges(temp, GetSettings(), ranges, m_excludedFromUICopy);
        created->SetProcessingStatus(SpecialPageItem::NEW);
        m_items.push_back(SharedPtr<SpecialPageItem>(created.ReleaseOwnership()));
    }
    for (size_t i = 0; i < m_items.size(); ++i)
        if (At(i).GetProcessingStatus() == SpecialPageItem::UNCHANGED) At(i).RemovePages(ranges);
    DeleteItemsToBeDeleted();
    ReinitializeFromSettings();
}

void ExceptionList::EditAndCreateExceptions(const SelectedSpecialPageItems& selection,
                                            const std::vector<PageRange>& ranges) {
    std::vector<std::pair<PageRange, FeatureIdWithContext>> lines;
    for (const SharedPtr<SpecialPageSummaryItem>& line : selection.GetItems()) {
        const ExceptionSummaryItem* exception = dynamic_cast<const ExceptionSummaryItem*>(line.Get());
        if (!exception) continue;
        ExceptionItem* item = FindException(*exception);
        if (!item) continue;
        item->RemovePages({exception->GetPageRange()});
        lines.emplace_back(exception->GetPageRange(), item->GetFeatureIdWithContext());
    }
    if (selection.GetNumberOfSelectedItems() == 1) {
        AddExceptions(ranges);
        return;
    }
    const FeatureIdWithContext root = GetRootFeatureIdWithContext();
    const FeatureIdWithContext temp{FeatureId(kExceptionTempCol)};
    const Settings::ExcludedFeatures pagesOnly = SpecialPageItem::Features({kPages});
    for (const std::pair<PageRange, FeatureIdWithContext>& line : lines) {
        const unsigned c = GetSettings().GetNumberOfListOfValuesItems(root);
        const FeatureIdWithContext created{FeatureId(kPageOverrides), ListOfValuesItemId(c)};
        SpecialPageItem::CopyCollectionLeavingOut(GetSettings(), line.second, created, pagesOnly, false);
        SpecialPageItem::CopyCollectionLeavingOut(GetSettings(), temp, created, m_excludedFromUICopy, true);
        bool matched = false;
        for (size_t i = 0; i < m_items.size() && !matched; ++i) {
            if (!At(i).AreSettingsTheSameExceptFor(created, Settings::ExcludedFeatures())) continue;
            At(i).AddPageRanges({line.first});
            GetSettings().DeleteListOfValuesItem(created);
            matched = true;
        }
        if (matched) continue;
        GetSettings().SetListOfRangesOfInteger(FeatureIdWithContext(created, FeatureId(kPages)),
                                               {RangeOfInteger(static_cast<int>(line.first.GetFrom()),
                                                               static_cast<int>(line.first.GetTo()))});
        SharedPtr<SpecialPageItem> item(new ExceptionItem(GetSettings(), c));
        item->SetProcessingStatus(SpecialPageItem::NEW);
        m_items.push_back(item);
    }
    DeleteItemsToBeDeleted();
    ReinitializeFromSettings();
}

bool ExceptionList::DeleteItems(const std::vector<const ExceptionSummaryItem*>& lines) {
    bool removed = false;
    Settings::ItemIds emptied;
    for (const ExceptionSummaryItem* line : lines) {
        ExceptionItem* item = FindException(*line);
        if (!item || !item->RemovePages({line->GetPageRange()})) continue;
        removed = true;
        const ListOfValuesItemId index(item->GetIndexInSettings());
        if (item->GetNumberOfRanges() == 0 &&
            std::none_of(emptied.begin(), emptied.end(),
                         [&](const ListOfValuesItemId& id) { return id.GetItemIndex() == index.GetItemIndex(); }))
            emptied.push_back(index);
    }
    if (!emptied.empty()) GetSettings().DeleteListOfValuesItems(GetRootFeatureIdWithContext(), emptied);
    ReinitializeFromSettings();
    return removed;
}

void ExceptionList::DeleteAllItems() {
    RemoveAllListItems();
    GetSettings().DeleteAllListOfValuesItems(GetRootFeatureIdWithContext());
}

unsigned ExceptionList::GetTotalPageRanges() const {
    unsigned total = 0;
    for (size_t i = 0; i < m_items.size(); ++i) total += At(i).GetNumberOfRanges();
    return total;
}

void ExceptionList::AddSummaryItemsToSummaryItemList(SpecialPagesSummaryItemList& list) const {
    for (size_t i = 0; i < m_items.size(); ++i) At(i).AddSummaryItemsToSummaryItemList(list);
}

void ExceptionList::AddFeaturesToExcludeFromUICopy(const Settings::ExcludedFeatures& features) {
    m_excludedFromUICopy.insert(m_excludedFromUICopy.end(), features.begin(), features.end());
}
