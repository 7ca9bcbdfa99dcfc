#pragma once
// SpecialPageItemList: the items of one list feature ("page-overrides" or
// "insert-sheet") as views, rebuilt whenever the list changes in its
// settings instance, and the merge of duplicate items that upgrades imported
// data. The subclasses register in their constructors.
#include <vector>
#include "datamodel/datamodeldll/settings/Settings.h"
#include "datamodel/specialpages/SpecialPageItem.h"
#include "utilities/observermanager/IObserver.h"
#include "utilities/ground/SharedPtr.h"
#include "datamodel/ground/KqCoreApi.h"

class FeatureServices;

class KQCORE_API SpecialPageItemList : public IObserver {
public:
    using Items = std::vector<SharedPtr<SpecialPageItem>>;

    SpecialPageItemList(FeatureServices& services, Settings& settings);
    SpecialPageItemList(const SpecialPageItemList&) = delete;
    SpecialPageItemList& operator=(const SpecialPageItemList&) = delete;
    ~SpecialPageItemList() override;

    // Rebuilds on every value change of the root list in this list's
    // settings instance.
    void ProcessNotification(const INotification& notification, unsigned priority) override;
    void Dump(bool) const override {}

    virtual unsigned GetSize() const { return static_cast<unsigned>(m_items.size()); }
    virtual FeatureIdWithContext GetRootFeatureIdWithContext() const;
    virtual Settings::ExcludedFeatures GetFeaturesToIgnoreWhenComparing() const = 0;
    // The paper rule of SpecialPageItem on every item.
    virtual void EnsurePaperSizeIsSpecified(const Dimension& width, const Dimension& height);
    virtual FeatureId GetRootFeatureId() const = 0;
    virtual const FeatureId* GetLocationFeatureIdPtr() const = 0;
    virtual FeatureIdWithContext GetLocationFeatureRelativeIdWithContext() const;
    // Root, any member, the location feature.
    virtual void GetFeaturesToObserve(std::vector<FeatureIdWithContext>& out) const;
    virtual void CreateAndAddSpecialPageItemFromSettings(unsigned index) = 0;
    virtual void AddLocationFeaturesForItemInSettingsToThisSpecialPageItem(unsigned sourceIndex,
                                                                           unsigned targetPosition) = 0;
    virtual void RemoveAllListItems();

    void RegisterForChangeNotifications();
    void UnregisterForChangeNotifications();
    bool IsRegistered() const { return m_bRegistered; }
    void ReinitializeFromSettings();
    // One entry per settings item: the index of the first earlier item equal
    // to it apart from the location features, or -1.
    void IdentifyDuplicateItems(std::vector<int>& out) const;
    // Every item takes over the location features of the later items equal
    // to it, which are deleted. A duplicate whose features could not be
    // moved stays in the settings as it is.
    void UpgradeListDataInSettings();

    Settings& GetSettings() { return m_settings; }
    const Settings& GetSettings() const { return m_settings; }
    const Items& GetItems() const { return m_items; }
    FeatureServices& GetFeatureServices() const { return m_services; }
    FeatureIdWithContext ItemPath(unsigned index) const;

protected:
    // The item object read from settings item index; null for none.
    SpecialPageItem* FindItemAtIndex(unsigned index) const;
    // Deletes the items marked TO_BE_DELETED from the settings in one call;
    // the item objects stay until the next rebuild.
    void DeleteItemsToBeDeleted();

    Items m_items;

private:
    FeatureServices& m_services;
    Settings& m_settings;
    const SettingsInstanceId& m_instance;
    bool m_bRegistered = false;
};
