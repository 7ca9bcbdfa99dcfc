#include "datamodel/specialpages/InsertItem.h"
#include "datamodel/attributes/ListOfValuesItemId.h"
#include "datamodel/specialpages/SelectedSpecialPageItems.h"
#include "datamodel/specialpages/SpecialPageSummaryItem.h"
#include "datamodel/specialpages/SpecialPagesSummaryItemList.h"
#include "utilities/ground/ThrowSupport.h"
#include "datamodel/specialpages/SpecialPageIds.h"

using namespace DataModelIds;
using namespace DataModelIds::SpecialPageIds;

namespace {

FeatureIdWithContext ItemContext(unsigned index) { return SpecialPageItem::ListItemContext(kInsertSheet, index); }

FeatureIdWithContext Member(const FeatureIdWithContext& context, tagFeatureEnum feature) {
    return FeatureIdWithContext(context, FeatureId(feature));
}

// A member missing from an entry reads as 0 (after page), 1 (count) or -1
// (order: appended after its page).
int ReadInteger(const Settings& settings, const FeatureIdWithContext& path, int fallback) {
    int value = fallback;
    return settings.GetIntegerValue(path, value) == 3 ? fallback : value;
}

unsigned NonNegative(int value) { return value < 0 ? 0u : static_cast<unsigned>(value); }

}  // namespace

InsertItem::InsertItem(Settings& settings, const FeatureIdWithContext& context, InsertPageMapper& mapper)
    : SpecialPageItem(settings, CheckedContext(context, kInsertSheet)), m_mapper(mapper) {
    ReinitializeFromSettings();
}

InsertItem::InsertItem(Settings& settings, unsigned index, InsertPageMapper& mapper)
    : SpecialPageItem(settings, ItemContext(index)), m_mapper(mapper) {
    ReinitializeFromSettings();
}

InsertItem::InsertItem(Settings& settings, const FeatureIdWithContext& context, InsertPageMapper& mapper, Unread)
    : SpecialPageItem(settings, context), m_mapper(mapper) {}

FeatureId InsertItem::GetRootFeatureId() const { return FeatureId(kInsertSheet); }

const FeatureId* InsertItem::GetLocationFeatureIdPtr() const {
    static thread_local const FeatureId location(kInsertAfterPageNumber);
    return &location;
}

Settings::ExcludedFeatures InsertItem::GetPositionFeatures() {
    return Features({kInsertAfterPageNumber, kInsertCount, kInsertPagesCol, kInsertPagesColDefaults});
}

FeatureIdWithContext InsertItem::EntryPath(const FeatureIdWithContext& item, unsigned entry) {
    FeatureIdWithContext path = Member(item, kInsertPagesCol);
    path.PushListOfValuesItemId(ListOfValuesItemId(entry));
    return path;
}

void InsertItem::Place(unsigned afterPage, unsigned quantity, int order) {
    Position position(new InsertPageMappingItem(*this, afterPage, quantity, 0, order));
    m_mapper.AddInsert(position);
    m_positions.push_back(position);
    WriteNewPosition(*position);
}

void InsertItem::WriteEntry(const FeatureIdWithContext& item, unsigned entry, const InsertPageMappingItem& position) {
    const FeatureIdWithContext path = EntryPath(item, entry);
    GetSettings().SetIntegerValue(Member(path, kInsertAfterPageNumber), static_cast<int>(position.GetAfterPage()));
    GetSettings().SetIntegerValue(Member(path, kInsertCount), static_cast<int>(position.GetQuantity()));
    GetSettings().SetIntegerValue(Member(path, kInsertAfterIndex), position.GetOrder());
}

void InsertItem::WriteNewPosition(InsertPageMappingItem& position) {
    const unsigned n = GetSettings().GetNumberOfListOfValuesItems(MemberPath(kInsertPagesCol));
    WriteEntry(GetFeatureIdWithContext(), n, position);
    position.SetSettingsIndex(n);
}

void InsertItem::ReinitializeFromSettings() {
    m_positions.clear();
    Settings& settings = GetSettings();
    const FeatureIdWithContext entries = MemberPath(kInsertPagesCol);
    if (settings.IsSpecified(entries)) {
        const unsigned n = settings.GetNumberOfListOfValuesItems(entries);
        for (unsigned j = 0; j < n; ++j) {
            const FeatureIdWithContext path = EntryPath(GetFeatureIdWithContext(), j);
            Position position(new InsertPageMappingItem(
                *this, NonNegative(ReadInteger(settings, Member(path, kInsertAfterPageNumber), 0)),
                NonNegative(ReadInteger(settings, Member(path, kInsertCount), 1)), j,
                ReadInteger(settings, Member(path, kInsertAfterIndex), -1)));
            m_mapper.AddInsert(position);
            m_positions.push_back(position);
        }
    } else {
        int after = 0, count = 0;
        if (settings.GetIntegerValue(MemberPath(kInsertAfterPageNumber), after) != 1 ||
            settings.GetIntegerValue(MemberPath(kInsertCount), count) != 1)
            ZLR_THROW_EMPTY(ExceptionFeatureNotFound);
        Position position(new InsertPageMappingItem(*this, NonNegative(after), NonNegative(count), 0, -1));
        m_mapper.AddInsert(position);
        m_positions.push_back(position);
        WriteEntry(GetFeatureIdWithContext(), 0, *position);
    }
    SetProcessingStatus(UNCHANGED);
}

CZString InsertItem::GetDumpDisplayString(bool verbose) const {
    CZString text;
    text.Format(u"InsertItem page data for %s:\n", SpecialPageItem::GetDumpDisplayString(verbose).c_str());
    for (const Position& position : m_positions) {
        CZString line;
        line.Format(u"\t%s\n", position->GetDumpDisplayString(verbose).c_str());
        text = text + line;
    }
    return text;
}

namespace {

// The context of a new item at the end of "insert-sheet", holding a copy of source.
FeatureIdWithContext NewDefinition(const FeatureIdWithContext& source, Settings& settings,
                                   const Settings::ExcludedFeatures& excluded) {
    const FeatureIdWithContext context =
        ItemContext(settings.GetNumberOfListOfValuesItems(FeatureIdWithContext(FeatureId(kInsertSheet))));
    SpecialPageItem::CopyCollectionLeavingOut(settings, source, context, excluded, false);
    return context;
}

}  // namespace

template <class Places>
SharedPtr<InsertItem> InsertItem::CreateCopy(const FeatureIdWithContext& source, Settings& settings,
                                             const Places& places, unsigned quantity, InsertPageMapper& mapper,
                                             const Settings::ExcludedFeatures& excluded) {
    const FeatureIdWithContext context = NewDefinition(source, settings, excluded);
    SharedPtr<InsertItem> item(new InsertItem(settings, context, mapper, Unread()));
    item->AddPages(places, quantity);
    return item;
}

SharedPtr<InsertItem> InsertItem::CreateCopyButWithDifferentPages(const FeatureIdWithContext& source,
                                                                  Settings& settings,
                                                                  const std::vector<unsigned>& pages,
                                                                  unsigned quantity, InsertPageMapper& mapper,
                                                                  const Settings::ExcludedFeatures& excluded) {
    return CreateCopy(source, settings, pages, quantity, mapper, excluded);
}

SharedPtr<InsertItem> InsertItem::CreateCopyButWithDifferentPages(const FeatureIdWithContext& source,
                                                                  Settings& settings,
                                                                  const SelectedSpecialPageItems& selection,
                                                                  unsigned quantity, InsertPageMapper& mapper,
                                                                  const Settings::ExcludedFeatures& excluded) {
    return CreateCopy(source, settings, selection, quantity, mapper, excluded);
}

void InsertItem::AddPages(const std::vector<unsigned>& pages, unsigned quantity) {
    for (unsigned page : pages) Place(page, quantity, -1);
}

void InsertItem::AddPages(const SelectedSpecialPageItems& selection, unsigned quantity) {
    for (const SharedPtr<SpecialPageSummaryItem>& line : selection.GetItems())
        if (const InsertSummaryItem* insert = dynamic_cast<const InsertSummaryItem*>(line.Get())) {
            Place(insert->GetAfterPage(), quantity, insert->GetInsertPageMappingItem()->GetOrder());
            m_mapper.RenumberAfterPage(insert->GetAfterPage());
        }
}

void InsertItem::DeletePageEntry(const Position& position) {
    m_mapper.DeleteInsert(position);
    for (std::list<Position>::iterator it = m_positions.begin(); it != m_positions.end(); ++it) {
        if (it->Get() != position.Get()) continue;
        m_positions.erase(it);
        break;
    }
    SetProcessingStatus(m_positions.empty() ? TO_BE_DELETED : MODIFIED);
}

void InsertItem::PromoteInsert(const Position& position) { m_mapper.PromoteInsert(position); }

void InsertItem::DemoteInsert(const Position& position) { m_mapper.DemoteInsert(position); }

void InsertItem::UpdatePageIndex(const Position& position) {
    const FeatureIdWithContext path = EntryPath(GetFeatureIdWithContext(), position->GetSettingsIndex());
    GetSettings().SetIntegerValue(Member(path, kInsertAfterIndex), position->GetOrder());
    SetProcessingStatus(MODIFIED);
}

bool InsertItem::UpdatePagesInSettings() {
    if (GetProcessingStatus() != MODIFIED) return false;
    GetSettings().DeleteAllListOfValuesItems(MemberPath(kInsertPagesCol));
    unsigned entry = 0;
    for (const Position& position : m_positions) {
        WriteEntry(GetFeatureIdWithContext(), entry, *position);
        position->SetSettingsIndex(entry++);
    }
    return true;
}

void InsertItem::AddLocationFeaturesForItemInSettings(unsigned index) {
    Settings& settings = GetSettings();
    const FeatureIdWithContext other = ItemContext(index);
    const FeatureIdWithContext otherEntries = Member(other, kInsertPagesCol);
    if (!settings.IsSpecified(otherEntries)) {
        int after = 0, count = 0;
        if (settings.GetIntegerValue(Member(other, kInsertAfterPageNumber), after) != 1 ||
            settings.GetIntegerValue(Member(other, kInsertCount), count) != 1)
            ZLR_THROW_EMPTY(ExceptionFeatureNotFound);
        WriteEntry(other, 0, InsertPageMappingItem(*this, NonNegative(after), NonNegative(count), 0, 0));
    }
    unsigned n = settings.GetNumberOfListOfValuesItems(MemberPath(kInsertPagesCol));
    const unsigned entries = settings.GetNumberOfListOfValuesItems(otherEntries);
    for (unsigned j = 0; j < entries; ++j) {
        const FeatureIdWithContext path = EntryPath(other, j);
        Position position(new InsertPageMappingItem(
            *this, NonNegative(ReadInteger(settings, Member(path, kInsertAfterPageNumber), 0)),
            NonNegative(ReadInteger(settings, Member(path, kInsertCount), 1)), n, -1));
        m_mapper.AddInsert(position);
        m_positions.push_back(position);
        WriteEntry(GetFeatureIdWithContext(), n, *position);
        ++n;
    }
    SetProcessingStatus(UNCHANGED);
}

bool InsertItem::AreSettingsTheSameExceptFor(const FeatureIdWithContext& other,
                                             const Settings::ExcludedFeatures& excluded) const {
    Settings::ExcludedFeatures ignored = excluded;
    for (const SharedPtr<FeatureId>& feature : GetPositionFeatures()) ignored.push_back(feature);
    return GetSettings().AreValuesTheSameExceptFor(GetFeatureIdWithContext(), other, ignored);
}

void InsertItem::AddSummaryItemsToSummaryItemList(SpecialPagesSummaryItemList& list) const {
    for (const Position& position : m_positions)
        list.AddSummaryItem(std::unique_ptr<SpecialPageSummaryItem>(new InsertSummaryItem(position)));
}
