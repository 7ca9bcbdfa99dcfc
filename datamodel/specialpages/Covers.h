#pragma once
// Covers: the front and back cover of a job ("cover-front", "cover-back";
// a cover exists when its collection is specified) kept in step with the
// option "zdrv-cover-options" in both directions. An option change waits
// while any of the three features is unsupported and is applied once they
// all are.
#include <memory>
#include <vector>
#include "datamodel/specialpages/SpecialPageItem.h"
#include "utilities/observermanager/IObserver.h"

class CoverSummaryItem;
class FeatureServices;
class SpecialPagesSummaryItemList;

class KQCORE_API CoverItem : public SpecialPageItem {
public:
    enum Which_Cover_Enum : int { FRONT_COVER = 0, BACK_COVER = 1 };

    CoverItem(Settings& settings, const FeatureIdWithContext& context, Which_Cover_Enum which);
    CoverItem(const CoverItem& other) = default;
    CoverItem& operator=(const CoverItem& other) = default;

    FeatureId GetRootFeatureId() const override;
    const FeatureId* GetLocationFeatureIdPtr() const override { return nullptr; }
    void ReinitializeFromSettings() override {}
    CZString GetDumpDisplayString(bool verbose) const override;

    virtual std::unique_ptr<CoverItem> CloneItem() const;
    virtual bool IsEqual(const SpecialPageItem& other) const;
    virtual bool LessThan(const SpecialPageItem& other) const;
    bool operator==(const CoverItem& other) const;
    bool operator<(const CoverItem& other) const { return m_eWhich < other.m_eWhich; }

    // Blank unless "cover-type" is specified and is not "print-none".
    bool IsCoverBlank() const;
    Which_Cover_Enum GetWhichCover() const { return m_eWhich; }
    static bool IsAnInstanceOf(const SpecialPageItem& item);
    // "Front Cover", "Back Cover".
    static CZString GetDisplayName(Which_Cover_Enum which);

private:
    Which_Cover_Enum m_eWhich;
};

class KQCORE_API Covers : public IObserver {
public:
    Covers(FeatureServices& services, Settings& settings);
    // Copies flags and items and registers anew.
    Covers(const Covers& other);
    // Copies flags and items, not the subscriptions.
    Covers& operator=(const Covers& other);
    ~Covers() override;
    bool operator==(const Covers& other) const;

    void ProcessNotification(const INotification& notification, unsigned priority) override;
    void Dump(bool) const override {}

    // The change subscriptions; the support subscriptions last as long as
    // the object.
    void RegisterForChangeNotifications();
    void UnregisterForChangeNotifications();
    bool IsRegistered() const { return m_bRegistered; }

    // What the option asks for; without cached flags the support of both
    // covers is read first.
    bool IsAFrontCover(bool useCachedSupportFlags);
    bool IsABackCover(bool useCachedSupportFlags);
    const CoverItem& GetFrontCover() const { return m_front; }
    const CoverItem& GetBackCover() const { return m_back; }

    // Writes the paper into the covers that are on (only the blank ones when
    // onlyBlank) and name none.
    void EnsurePaperSizeIsSpecified(const Dimension& width, const Dimension& height, bool onlyBlank);
    // The cover back to its driver defaults, then unspecified.
    void RemoveCoverAndSetToDefaults(const FeatureIdWithContext& cover);
    // Items that are not covers are ignored.
    void DeleteItem(const SpecialPageItem& item);
    bool DeleteItems(const std::vector<const CoverSummaryItem*>& items);
    void DeleteAllItems();
    void AddSummaryItemsToSummaryItemList(SpecialPagesSummaryItemList& list) const;

private:
    void ReadSupport();
    void RegisterForSupportNotifications();
    void UnregisterForSupportNotifications();
    void ChangeSubscriptions(bool add);
    bool AllSupported() const { return m_bOptionsSupported && m_bFrontSupported && m_bBackSupported; }
    void ApplyOptionToCovers();
    void ApplyCoversToOption(bool frontChanged, bool backChanged);
    ValueId ReadOption() const;
    void SetOption(DataModelIds::tagValueEnum value);
    bool OptionAsks(bool front, bool useCached);

    FeatureServices& m_services;
    Settings& m_settings;
    bool m_bRegistered = false;
    bool m_bOptionsSupported = false;
    bool m_bFrontSupported = false;
    bool m_bBackSupported = false;
    bool m_bOptionSyncPending = false;
    CoverItem m_front;
    CoverItem m_back;
    CoverItem m_frontCopy;
    CoverItem m_backCopy;
};
