/*
 * Keeps the item views of one list feature in step with its settings: a change notice for the root
 * list empties m_items and has the subclass read each settings item again. The duplicate merge
 * uses the same creation hook, with m_items as its working space, and leaves it empty. Two kinds
 * of index run through the code, the place in the settings and the place in m_items; they part as
 * soon as the subclass leaves an item out.
 */
#include "datamodel/specialpages/SpecialPageItemList.h"
#include <list>
#include "datamodel/attributes/ListOfValuesItemId.h"
#include "datamodel/datamodeldll/events/FeatureChangeNotification.h"
#include "datamodel/datamodeldll/featureservices/FeatureServices.h"
#include "utilities/ground/Exceptions.h"
#include "utilities/observermanager/NotificationBundle.h"

using namespace DataModelIds;

// GetRootFeatureId is pure virtual at this level, so registering has to wait for the subclass
// constructor. Services and settings are held by reference and must outlive the list.
SpecialPageItemList::SpecialPageItemList(FeatureServices& services, Settings& settings)
    : m_services(services), m_settings(settings), m_instance(settings.GetSettingsInstanceId()) {}

// The subclasses cancel the subscription: it names their root feature.
SpecialPageItemList::~SpecialPageItemList() = default;

FeatureIdWithContext SpecialPageItemList::GetRootFeatureIdWithContext() const {
    return FeatureIdWithContext(GetRootFeatureId());
}

// An empty path stands for a kind without a location feature.
FeatureIdWithContext SpecialPageItemList::GetLocationFeatureRelativeIdWithContext() const {
    const FeatureId* location = GetLocationFeatureIdPtr();
    return location ? FeatureIdWithContext(*location) : FeatureIdWithContext();
}

FeatureIdWithContext SpecialPageItemList::ItemPath(unsigned index) const {
    return FeatureIdWithContext(GetRootFeatureId(), ListOfValuesItemId(index));
}

// Appends to out without clearing it, so one vector can gather the paths of several lists. Without
// a location feature the path ends at the wildcard member.
void SpecialPageItemList::GetFeaturesToObserve(std::vector<FeatureIdWithContext>& out) const {
    FeatureIdWithContext path(GetRootFeatureId());
    path.PushFeature(FeatureId(FEATURE_ANY));
    if (const FeatureId* location = GetLocationFeatureIdPtr()) path.PushFeature(*location);
    out.push_back(path);
}

void SpecialPageItemList::EnsurePaperSizeIsSpecified(const Dimension& width, const Dimension& height) {
    for (const SharedPtr<SpecialPageItem>& item : m_items) item->EnsurePaperSizeIsSpecified(width, height);
}

void SpecialPageItemList::RemoveAllListItems() { m_items.clear(); }

// The flag turns a second call into a no-op. The arguments must stay the same as those in
// UnregisterForChangeNotifications.
void SpecialPageItemList::RegisterForChangeNotifications() {
    if (m_bRegistered) return;
    m_services.RegisterObserver(*this, m_instance, GetRootFeatureIdWithContext(), FEAT_CHANGE_VALUE_CHANGED,
                                OBSERVER_PRIORITY_PRIVILEGED);
    m_bRegistered = true;
}

void SpecialPageItemList::UnregisterForChangeNotifications() {
    if (!m_bRegistered) return;
    m_services.UnregisterObserver(*this, m_instance, GetRootFeatureIdWithContext(), FEAT_CHANGE_VALUE_CHANGED,
                                  OBSERVER_PRIORITY_PRIVILEGED);
    m_bRegistered = false;
}

// Bundles also carry changes of other features and instances; both the instance and the path must
// match before the list is rebuilt.
void SpecialPageItemList::ProcessNotification(const INotification& notification, unsigned) {
    const NotificationBundle* bundle = dynamic_cast<const NotificationBundle*>(&notification);
    if (!bundle) return;
    const FeatureIdWithContext root = GetRootFeatureIdWithContext();
    for (NotificationBundleIterator it = bundle->GetIterator(); it.MoreNotifications();) {
        const FeatureChangeNotification* change = dynamic_cast<const FeatureChangeNotification*>(&it.GetNext());
        if (change && change->GetSettingsInstanceId() == m_instance && change->GetSettingIdWithContext().IsEqual(root))
            ReinitializeFromSettings();
    }
}

// Clears before the check, so a list no longer specified ends up empty. Raw pointers from
// FindItemAtIndex must not be kept across this call.
void SpecialPageItemList::ReinitializeFromSettings() {
    RemoveAllListItems();
    const FeatureIdWithContext root = GetRootFeatureIdWithContext();
    if (!m_settings.IsSpecified(root)) return;
    const unsigned n = m_settings.GetNumberOfListOfValuesItems(root);
    for (unsigned i = 0; i < n; ++i) CreateAndAddSpecialPageItemFromSettings(i);
}

void SpecialPageItemList::IdentifyDuplicateItems(std::vector<int>& out) const {
    out.clear();
    const unsigned n = m_settings.GetNumberOfListOfValuesItems(GetRootFeatureIdWithContext());
    out.assign(n, -1);
    if (n < 2) return;
    const Settings::ExcludedFeatures ignored = GetFeaturesToIgnoreWhenComparing();
    std::list<unsigned> candidates;
    for (unsigned i = 0; i < n; ++i) candidates.push_back(i);
    // Each round takes the first open item and strikes out the later ones equal to it. For A B A A
    // B, item 0 claims 2 and 3, then item 1 claims 4, giving -1 -1 0 0 1. An entry thus names the
    // first of its group, never another duplicate.
    while (!candidates.empty()) {
        const unsigned b = candidates.front();
        candidates.pop_front();
        const FeatureIdWithContext first = ItemPath(b);
        for (std::list<unsigned>::iterator p = candidates.begin(); p != candidates.end();) {
            if (m_settings.AreValuesTheSameExceptFor(first, ItemPath(*p), ignored)) {
                out[*p] = static_cast<int>(b);
                p = candidates.erase(p);
            } else {
                ++p;
            }
        }
    }
}

// Example: for X A A, where the subclass leaves X out, duplicates is -1 -1 1. A at index 1 gets
// position 0, so item 2 hands its location features to m_items[0] and index 2 is deleted.
void SpecialPageItemList::UpgradeListDataInSettings() {
    RemoveAllListItems();
    const FeatureIdWithContext root = GetRootFeatureIdWithContext();
    if (!m_settings.IsSpecified(root)) return;
    const unsigned n = m_settings.GetNumberOfListOfValuesItems(root);
    if (n == 0) return;
    std::vector<int> duplicates;
    IdentifyDuplicateItems(duplicates);
    // position[i]: where settings item i stands in m_items, -1 for none. An
    // item left out while reading (an exception without pages) has none, so
    // its duplicates keep their own place.
    std::vector<int> position;
    Settings::ItemIds toDelete;
    for (unsigned i = 0; i < n; ++i) {
        if (duplicates[i] == -1) {
            // The creation hook returns nothing, so growth of m_items is the only sign that an
            // item was added.
            const size_t before = m_items.size();
            CreateAndAddSpecialPageItemFromSettings(i);
            position.push_back(m_items.size() > before ? static_cast<int>(m_items.size()) - 1 : -1);
            continue;
        }
        // Pushed before the checks below, so that position keeps one entry per settings item. The
        // lookup is in range because a duplicate refers to an earlier index.
        position.push_back(-1);
        const int target = position[static_cast<size_t>(duplicates[i])];
        if (target < 0) continue;
        try {
            AddLocationFeaturesForItemInSettingsToThisSpecialPageItem(i, static_cast<unsigned>(target));
        } catch (const ExceptionIndexOutOfBounds&) {
            continue;  // its pages or positions were not moved: keep it
        } catch (const ExceptionFeatureNotFound&) {
            continue;
        }
        toDelete.push_back(ListOfValuesItemId(i));
    }
    // Deleted after the loop and in one call: removing items on the way would shift the indexes
    // that duplicates and position still use.
    if (!toDelete.empty()) m_settings.DeleteListOfValuesItems(root, toDelete);
    // The views carry indexes from before the deletion. ReinitializeFromSettings has to fill the
    // list again before it is used.
    RemoveAllListItems();
}

// Searches by stored index, since m_items[index] would be a different item once one has been left
// out. The pointer stays owned by m_items.
SpecialPageItem* SpecialPageItemList::FindItemAtIndex(unsigned index) const {
    for (const SharedPtr<SpecialPageItem>& item : m_items)
        if (item->GetIndexInSettings() == index) return item.Get();
    return nullptr;
}

// Gathers the indexes first and deletes once, so that no index is shifted by an earlier deletion.
void SpecialPageItemList::DeleteItemsToBeDeleted() {
    Settings::ItemIds doomed;
    for (const SharedPtr<SpecialPageItem>& item : m_items)
        if (item->GetProcessingStatus() == SpecialPageItem::TO_BE_DELETED)
            doomed.push_back(ListOfValuesItemId(item->GetIndexInSettings()));
    if (!doomed.empty()) m_settings.DeleteListOfValuesItems(GetRootFeatureIdWithContext(), doomed);
}
