#pragma once
// FeaturePolicies: how the data model treats a feature (saved, defaults,
// device settings, validation, immutability, transactions, CBRs, stock
// lists, ZPIF), read from the feature's dictionary properties and the data
// model's mode. The capabilities manager derives from it and answers the
// capability-dependent questions.
#include "datamodel/attributes/TransactionRecorder.h"
#include "datamodel/ground/DataModelIds.h"
#include "datamodel/ground/KqCoreApi.h"

class FeatureId;
class FeatureIdWithContext;
class SettingIdWithContext;

class FeaturePolicies : public TransactablePolicy {
public:
    explicit FeaturePolicies(DataModelIds::DataModelModeEnum mode) : m_eMode(mode) {}
    FeaturePolicies(const FeaturePolicies& other) = default;
    FeaturePolicies& operator=(const FeaturePolicies& other) = default;
    ~FeaturePolicies() override;

    virtual bool IsRequired(const FeatureIdWithContext& feature, bool flag) const = 0;
    virtual bool IsReadOnly(const FeatureIdWithContext& feature, bool flag) const = 0;
    virtual bool IsZpifExportable(const FeatureIdWithContext& feature) const = 0;
    virtual bool IsZpifImportable(const FeatureIdWithContext& feature) const = 0;
    virtual bool IsPrintedZpifCapable(const FeatureIdWithContext& feature) const = 0;
    // IsZpifImportable of every path ending in the feature, when the answer
    // depends on the feature alone (true, the answer in importable); false
    // when the path is needed.
    virtual bool IsZpifImportableFeature(const FeatureId& feature, bool& importable) const;

    DataModelIds::DataModelModeEnum GetDataModelMode() const { return m_eMode; }

    bool IsUnknownFeature(const FeatureIdWithContext& feature) const;
    bool IsStateOnlyFeature(const FeatureIdWithContext& feature) const;
    bool IsDeviceOnly(const FeatureIdWithContext& feature) const;
    bool IsSavedInDevMode(const FeatureIdWithContext& feature) const;
    bool IsLoadedFromDevMode(const FeatureIdWithContext& feature) const;
    bool IsSavedInSavedSettings(const FeatureIdWithContext& feature, DataModelIds::DataModelModeEnum mode) const;
    bool IsLoadedFromSavedSettings(const FeatureIdWithContext& feature, DataModelIds::DataModelModeEnum mode) const;
    bool IsSavedInDefaultSettings(const FeatureIdWithContext& feature, DataModelIds::DataModelModeEnum mode) const;
    bool IsLoadedFromDefaultSettings(const FeatureIdWithContext& feature, DataModelIds::DataModelModeEnum mode) const;
    bool IsSavedInDeviceSettings(const FeatureIdWithContext& feature) const;
    bool IsLoadedFromDeviceSettings(const FeatureIdWithContext& feature) const;
    bool IsAffectedByDriverDefaults(const FeatureIdWithContext& feature, DataModelIds::DataModelModeEnum mode) const;
    // True only for a feature that is not validated at all (191).
    bool IsAllValidationDenied(const FeatureIdWithContext& feature) const;
    bool IsSupportForFeatureValidated(const FeatureIdWithContext& feature) const;
    bool AreValuesForFeatureValidated(const FeatureIdWithContext& feature) const;
    bool IsPrintedZpifCapable_ThisDoesNotConsiderCapabilities(const FeatureIdWithContext& feature) const;
    bool IsManagedParent(const FeatureIdWithContext& feature) const;
    bool IsContextParent(const FeatureIdWithContext& feature) const;
    bool IsStatusFeature(const FeatureIdWithContext& feature) const;
    bool IsImmutable(const FeatureIdWithContext& feature) const;
    bool AreConstraintsInvolvingFeatureAllowed(const FeatureIdWithContext& feature) const;
    // Only feature paths are; the job always; status, state-only and
    // code-driven features never.
    bool IsTransactable(const SettingIdWithContext& setting) const override;
    bool IsSavedInCbrs(const SettingIdWithContext& setting) const;
    bool IsLoadedFromCbrs(const SettingIdWithContext& setting) const { return IsSavedInCbrs(setting); }
    bool IsParticipatingInStockList(const FeatureIdWithContext& feature,
                                    DataModelIds::StockListParticipateEnum asked) const;
    void Dump() const {}

protected:
    bool IsDocumentOnly(const FeatureIdWithContext& feature) const;
    bool IsImportZpifCapable(const FeatureIdWithContext& feature) const;
    static bool IsImportZpifCapableFeature(const FeatureId& feature);
    bool IsExportZpifCapable(const FeatureIdWithContext& feature) const;
    bool IsStatus(const FeatureId& feature) const;
    bool IsCodeDriven(const FeatureId& feature) const;
    DataModelIds::RequiredEnum GetRequiredEnum(const FeatureId& feature) const;
    bool IsNonDocumentFeatureInDocumentMode(const FeatureIdWithContext& feature) const;
    bool IsDeviceOnlyFeatureInDocumentMode(const FeatureIdWithContext& feature) const;
    bool IsNonDeviceFeatureInDeviceMode(const FeatureIdWithContext& feature) const;
    bool IsDocumentOnlyFeatureInDeviceMode(const FeatureIdWithContext& feature) const;

private:
    bool IsSpecialCbrRootFeature(const SettingIdWithContext& setting) const;

    DataModelIds::DataModelModeEnum m_eMode;
};
