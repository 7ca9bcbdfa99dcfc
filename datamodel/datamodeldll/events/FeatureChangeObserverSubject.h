#pragma once
// FeatureChangeObserverSubject: a change of one setting of one settings
// instance, of one kind; any of the three may be a wildcard in a
// registration. Subjects are always keyed by a feature path: a capability
// path is replaced by the path of its feature, and a value change of the
// supported-features, required-features or user-definable capability
// becomes the kind of change of its own.
#include <cstdint>
#include <memory>
#include "datamodel/attributes/SettingIdWithContext.h"
#include "datamodel/datamodeldll/events/FeatureChangeId.h"
#include "datamodel/ground/KqCoreApi.h"
#include "datamodel/datamodeldll/events/SettingsInstanceId.h"
#include "utilities/observermanager/IObserverSubject.h"
#include "utilities/ground/SharedPtr.h"

class KQCORE_API FeatureChangeObserverSubject : public IObserverSubject {
public:
    using SettingPtr = SharedPtr<SettingIdWithContext>;

    // Normalises the setting and the kind as described above.
    FeatureChangeObserverSubject(const SettingsInstanceId& instance, const SettingPtr& setting,
                                 const FeatureChangeId& change);
    // The setting of subject with another instance and kind. noWildcards
    // clears the wildcard flag; otherwise it is computed from the parts.
    FeatureChangeObserverSubject(const FeatureChangeObserverSubject& subject, const SettingsInstanceId& instance,
                                 const FeatureChangeId& change, bool noWildcards);
    FeatureChangeObserverSubject(const FeatureChangeObserverSubject& other);
    FeatureChangeObserverSubject& operator=(const FeatureChangeObserverSubject& other);
    ~FeatureChangeObserverSubject() override;

    unsigned GetHashValue() const override { return m_uiHashValue; }
    bool IsEqual(const IObserverSubject& other) const override;
    bool IsEqualWithWildcards(const IObserverSubject& other) const override;
    // other is the registered pattern; its setting's wildcards match any run
    // of components.
    bool IsEqualWithWildcardsOnlyOnRight(const IObserverSubject& other) const override;
    // By hash, instance, kind, then setting; a subject of another type by
    // address.
    bool LessThan(const IObserverSubject& other) const override;
    // IsEqual, with which the order of LessThan agrees.
    bool IsEquivalent(const IObserverSubject& other) const override { return IsEqual(other); }
    std::unique_ptr<IObserverSubject> Clone() const override;
    SharedPtr<IObserverSubject> CloneShared() const override;
    // "FeatureChangeObserverSubject: <instance> | <kind> | <setting>"
    CZString GetDumpDisplayString(bool verbose) const override;
    void Dump(bool, UINT64) const override {}
    void ObserverDump(bool) const override {}
    // The feature number of the setting.
    int GetEnum() const override;
    // From the high byte: the instance, the kind, and a byte each of the
    // setting's first and last components; each 0 where it is a wildcard.
    unsigned GetMatchKey() const override;

    const SettingIdWithContext& GetSettingIdWithContext() const { return *m_spSetting; }
    const SettingPtr& GetSharedSettingIdWithContext() const { return m_spSetting; }
    const FeatureChangeId& GetFeatureChangeId() const { return m_change; }
    const SettingsInstanceId& GetSettingsInstanceId() const { return m_instance; }
    unsigned CalculateFeatureChangeObserverSubjectChecksum() const;
    // The hash of a subject from its parts: the setting's checksum, the kind
    // and the instance, through one step of the minimal-standard generator.
    static unsigned CalculateChecksum(uint32_t settingChecksum, unsigned change, unsigned instance);

    bool operator==(const FeatureChangeObserverSubject& other) const { return IsEqual(other); }
    bool operator<(const FeatureChangeObserverSubject& other) const { return LessThan(other); }

private:
    bool ComputeHasWildcards() const;

    SettingPtr m_spSetting;
    FeatureChangeId m_change;
    SettingsInstanceId m_instance;
    unsigned m_uiHashValue;
};
