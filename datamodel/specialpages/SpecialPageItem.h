#pragma once
// SpecialPageItem: the view of one special page (a cover, a page exception
// or an insert definition) over the settings it lives in. Items are rebuilt
// from the settings after every edit; the processing status tells the list
// what an edit did to the item until then.
#include <vector>
#include "datamodel/attributes/FeatureIdWithContext.h"
#include "datamodel/datamodeldll/settings/Settings.h"
#include "utilities/utilitiesdll/strings/Dimension.h"
#include "datamodel/ground/KqCoreApi.h"

class KQCORE_API SpecialPageItem {
public:
    enum ProcessingStatus : int { UNCHANGED = 1, NEW = 2, MODIFIED = 3, TO_BE_DELETED = 4 };

    SpecialPageItem(Settings& settings, const FeatureIdWithContext& context);
    SpecialPageItem(const SpecialPageItem& other) = default;
    SpecialPageItem& operator=(const SpecialPageItem& other) = default;
    virtual ~SpecialPageItem();

    // "Settings Index: %ld, <context> [STATUS]".
    virtual CZString GetDumpDisplayString(bool verbose) const;
    virtual void Dump(bool) const {}
    virtual FeatureIdWithContext GetRootFeatureIdWithContext() const;
    virtual FeatureId GetRootFeatureId() const = 0;
    // Null when the kind has no location feature.
    virtual const FeatureId* GetLocationFeatureIdPtr() const = 0;
    virtual FeatureIdWithContext GetLocationFeatureRelativeIdWithContext() const;
    virtual void ReinitializeFromSettings() = 0;

    const FeatureIdWithContext& GetFeatureIdWithContext() const { return m_context; }
    // Also recomputes the index in the settings.
    void SetFeatureIdWithContext(const FeatureIdWithContext& context);
    // The index of the context's leaf list item; 0 when the leaf is none.
    static unsigned DeriveIndexInSettingsFromFeatureIdWithContext(const FeatureIdWithContext& context);
    unsigned GetIndexInSettings() const { return m_uIndex; }

    ProcessingStatus GetProcessingStatus() const { return m_eStatus; }
    void SetProcessingStatus(ProcessingStatus status) { m_eStatus = status; }

    // True when the item already names its paper ("media", or both media
    // dimensions); otherwise writes width and height and returns false.
    bool EnsurePaperSizeIsSpecified(const Dimension& width, const Dimension& height);

    Settings& GetSettings() const { return *m_pSettings; }
    // The path of a member of this item.
    FeatureIdWithContext MemberPath(DataModelIds::tagFeatureEnum member) const;

    // Copies the collection at source to target (an empty collection when
    // the source has none) leaving out the excluded members; with overlay
    // the members are written over target's own instead of replacing it.
    static void CopyCollectionLeavingOut(Settings& settings, const SettingIdWithContext& source,
                                         const SettingIdWithContext& target,
                                         const Settings::ExcludedFeatures& excluded, bool overlay);
    static Settings::ExcludedFeatures Features(std::initializer_list<DataModelIds::tagFeatureEnum> features);
    // Item index of the list root.
    static FeatureIdWithContext ListItemContext(DataModelIds::tagFeatureEnum root, unsigned index);
    // The context itself; ExceptionInappropriateAttributeId unless its
    // feature is root.
    static const FeatureIdWithContext& CheckedContext(const FeatureIdWithContext& context,
                                                      DataModelIds::tagFeatureEnum root);

private:
    Settings* m_pSettings;
    FeatureIdWithContext m_context;
    unsigned m_uIndex = 0;
    ProcessingStatus m_eStatus = UNCHANGED;
};
