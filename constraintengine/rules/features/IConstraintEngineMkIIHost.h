#pragma once
// IConstraintEngineMkIIHost: the second-generation engine's view of the data
// model. The derived host answers the data-model questions; this base owns
// the feature state records (one per feature with context), the records
// waiting per observer priority and the user and sync phases, and decides
// which constraints run at which priority and in which order. Those own
// operations drive the records, so the host stands beside them; they reach
// the engine through IConstraintEngineMkIIContext.
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <unordered_set>
#include <vector>
#include "datamodel/attributes/AttributeValue.h"
#include "datamodel/attributes/FeatureIdWithContext.h"
#include "datamodel/attributes/ListOfValuesItemId.h"
#include "datamodel/attributes/ValueId.h"
#include "datamodel/datamodeldll/events/FeatureChangeId.h"
#include "datamodel/ground/KqCoreApi.h"
#include "datamodel/attributes/ListOfValuesSettingsReference.h"
#include "datamodel/datamodeldll/settings/RangeOfInteger.h"
#include "utilities/utilitiesdll/strings/Dimension.h"
#include "utilities/ground/SharedPtr.h"
#include "utilities/ground/SmallBlockCache.h"

class ConstrainableFeature;
class IConstraintEngineMkIIContext;
class FeatureInfo;
class NotificationDeferral;
typedef std::shared_ptr<AttributeValue> AttributeValueSharedPtr;
typedef std::shared_ptr<FeatureInfo> FeatureInfoSharedPtr;

class IConstraintEngineMkIIHost {
public:
    // Records ordered by their keys (conceptual order).
    struct RecordKeyLess {
        bool operator()(const FeatureInfoSharedPtr& a, const FeatureInfoSharedPtr& b) const;
    };
    struct KeyLess {
        bool operator()(const FeatureIdWithContext& a, const FeatureIdWithContext& b) const {
            return a.ConceptuallyLessThan(b);
        }
    };
    // Operands equal as ConstrainableFeature::operator== has them; hashed by
    // their feature and inclusion, the contexts left to the comparison.
    struct ConstrainableFeatureHash {
        size_t operator()(const std::shared_ptr<ConstrainableFeature>& feature) const;
    };
    struct ConstrainableFeatureEqual {
        bool operator()(const std::shared_ptr<ConstrainableFeature>& a,
                        const std::shared_ptr<ConstrainableFeature>& b) const;
    };
    typedef std::map<FeatureIdWithContext, FeatureInfoSharedPtr, KeyLess,
                     SmallBlockAllocator<std::pair<const FeatureIdWithContext, FeatureInfoSharedPtr>>>
        FeatureInfoMap;
    typedef std::set<FeatureInfoSharedPtr, RecordKeyLess, SmallBlockAllocator<FeatureInfoSharedPtr>> RecordSet;
    typedef std::map<int, std::shared_ptr<RecordSet>> PendingMap;
    // One item move of a reordering: the item's old and new number.
    struct ListItemMove {
        unsigned from;
        unsigned to;
    };

    IConstraintEngineMkIIHost();
    IConstraintEngineMkIIHost(const IConstraintEngineMkIIHost&) = delete;
    IConstraintEngineMkIIHost& operator=(const IConstraintEngineMkIIHost&) = delete;
    virtual ~IConstraintEngineMkIIHost();

    virtual bool AreConstraintsInvolvingFeatureAllowed(const FeatureIdWithContext& feature) = 0;
    virtual bool IsFeatureApplicable(const FeatureIdWithContext& feature) = 0;
    virtual bool IsFeatureSupported(const FeatureIdWithContext& feature) = 0;
    virtual bool IsFeatureRequired(const FeatureIdWithContext& feature) = 0;
    virtual bool AcceptsDynamicValues(const FeatureIdWithContext& feature) = 0;
    virtual bool IsFeatureReadOnly(const FeatureIdWithContext& feature) = 0;
    virtual bool IsFeatureStateOnly(const FeatureIdWithContext& feature) = 0;
    virtual bool IsFeatureImmutable(const FeatureIdWithContext& feature) = 0;
    virtual bool IsValueSpecified(const SettingIdWithContext& setting) = 0;
    virtual unsigned GetNumberOfListItems(const SettingIdWithContext& setting) = 0;
    // Marked unspecified when the settings report it so; empty when none.
    virtual AttributeValueSharedPtr GetCurrentValue(const FeatureIdWithContext& feature) = 0;
    virtual AttributeValueSharedPtr GetDefaultValue(const FeatureIdWithContext& feature) = 0;
    virtual AttributeValueSharedPtr GetUnspecifiedDefaultAsSpecified(const FeatureIdWithContext& feature) = 0;
    virtual void GetAllContextsForFeature(const FeatureId& feature, std::vector<FeatureIdWithContext>& contexts) = 0;
    virtual ListOfValuesSettingsReference GetSupportedValues(const FeatureIdWithContext& feature) = 0;
    virtual void GetIntegerRanges(const FeatureIdWithContext& feature, std::vector<RangeOfInteger>& ranges) = 0;
    virtual void GetDimensionRange(const FeatureIdWithContext& feature, Dimension& minimum, Dimension& maximum) = 0;
    virtual std::unique_ptr<NotificationDeferral> GetDeferSettingsNotifications() = 0;
    // The constraint id is for the host's trace text.
    virtual void SetValue(const FeatureIdWithContext& feature, const AttributeValue& value, unsigned constraintId) = 0;
    virtual void SetIsSpecified(const FeatureIdWithContext& feature, bool specified, unsigned constraintId,
                                bool notify) = 0;
    virtual void SetListOfOptionValues(const FeatureIdWithContext& feature, const std::vector<ValueId>& values,
                                       bool replace, unsigned constraintId) = 0;
    // Binds the engine; the derived host registers its observers.
    virtual void SetConstraintEngine(IConstraintEngineMkIIContext* engine);
    // Called by the engine as it is destroyed: the records, pending work and
    // shared operands (which point into the engine) are let go, and no
    // record is created any more.
    virtual void DetachConstraintEngine(IConstraintEngineMkIIContext* engine);
    // The record of the feature outside its special-page collection, when
    // the key lies in one and the feature is supported there.
    virtual FeatureInfoSharedPtr GetJobLevelFeatureInfo(const FeatureIdWithContext& feature) = 0;
    virtual void RegisterFeatureForChanges(FeatureInfo& record) = 0;
    virtual void ScheduleAtPriority(int priority, bool newPriority) = 0;
    virtual void AddFeatureChangeNotification(const SharedPtr<SettingIdWithContext>& setting,
                                              const FeatureChangeId& change) = 0;
    virtual void RemoveIntegerRangesFromCapabilities(const FeatureIdWithContext& feature,
                                                     const std::vector<RangeOfInteger>& ranges) = 0;
    virtual void RemoveValuesFromCapabilities(const FeatureIdWithContext& feature,
                                              const std::vector<ValueId>& values) = 0;
    virtual void UnspecifyAndRemoveFeature(const FeatureIdWithContext& feature) = 0;
    virtual void RemoveUnspecifiedFromCapabilities(const FeatureIdWithContext& feature) = 0;
    virtual void SetDimensionRangeCapability(const FeatureIdWithContext& feature, const Dimension& minimum,
                                             const Dimension& maximum) = 0;
    virtual void SetIntegerRangeCapability(const FeatureIdWithContext& feature, int minimum, int maximum) = 0;
    virtual void BeginMassSet() = 0;
    virtual void EndMassSet() = 0;
    virtual void Dump() const {}

    IConstraintEngineMkIIContext* GetConstraintEngine() const { return m_engine; }

    // The stored record; with create a new one (empty for a syntax without
    // records, and then nothing is stored).
    FeatureInfoSharedPtr GetFeatureInfo(const FeatureIdWithContext& feature, bool create);
    // Replaces the caller's operand by an equal one already shared, else
    // keeps and initialises it.
    void ShareConstrainableFeature(std::shared_ptr<ConstrainableFeature>& feature);
    void ScheduleFeatureInfo(const FeatureInfoSharedPtr& record);
    void RunConstraintsAtPriority(int priority);
    void OnValuesChanged(const std::vector<std::shared_ptr<FeatureIdWithContext>>& settings);
    void OnCapabilitiesChanged(const FeatureIdWithContext& setting);
    void BeginUserChange();
    // Only when a record remembered a value since the last time.
    void ForgetRememberedValues();
    void NoteValueRemembered() { m_anyRemembered = true; }
    void EndUserPhase() { m_userPhase = false; }
    bool IsUserPhase() const { return m_userPhase; }
    bool IsSyncPhase() const { return m_syncPhase; }
    void OnListItemsDeleted(const FeatureIdWithContext& list, const std::vector<ListOfValuesItemId>& deleted);
    void OnListItemsReordered(const FeatureIdWithContext& list, const std::vector<ListItemMove>& moves);

    const FeatureInfoMap& GetFeatureInfoMap() const { return m_records; }
    // The records waiting at the priority (empty when none).
    std::vector<FeatureInfoSharedPtr> GetPendingRecords(int priority) const;
    const RecordSet& GetSyncMarkedRecords() const { return m_syncMarked; }

private:
    void OwnersChanged(const FeatureIdWithContext& setting);
    void ValueChanged(const FeatureInfoSharedPtr& record);
    // The index of the item number at the list's level in the key, or -1.
    static int ItemAtListLevel(const FeatureIdWithContext& key, const FeatureIdWithContext& list);
    // Takes the records out of every pending and sync set, re-keys them
    // (keys and dependants' keys) and puts them back.
    struct Rekey {
        FeatureInfoSharedPtr record;
        bool absolute;
        int number;
    };
    void RekeyRecords(const FeatureIdWithContext& list, const std::vector<Rekey>& rekeys);

    IConstraintEngineMkIIContext* m_engine;
    FeatureInfoMap m_records;
    RecordSet m_syncMarked;
    std::unordered_set<std::shared_ptr<ConstrainableFeature>, ConstrainableFeatureHash, ConstrainableFeatureEqual,
                       SmallBlockAllocator<std::shared_ptr<ConstrainableFeature>>>
        m_constrainableFeatures;
    PendingMap m_pending;
    // Counts the changes of the pending sets other than a run's own taking.
    std::uint64_t m_pendingChanges;
    bool m_userPhase;
    bool m_syncPhase;
    bool m_detached;
    bool m_anyRemembered = false;
};
