#pragma once
// AttributeFilter: decides, setting by setting, which settings take part in
// an export or an import. One kind per purpose; each answers from the
// feature policies, from fixed feature sets of its own or from sets handed
// to it. The context rule (IOECONTEXT_EXCLUSIVE) leaves CPSS context
// features out; the feature rule says whether the kind's test names the
// settings admitted (IOEFE_INCLUSIVE) or those left out (IOEFE_EXCLUSIVE,
// where a matching setting is still admitted when its parent is).
#include <functional>
#include <memory>
#include <vector>
#include "datamodel/attributes/FeatureIdWithContext.h"
#include "datamodel/attributes/SettingIdWithContext.h"
#include "datamodel/ground/DataModelIds.h"
#include "datamodel/datamodeldll/settings/DriverVersionAttributes.h"
#include "datamodel/ground/KqCoreApi.h"

class FeaturePolicies;

class KQCORE_API AttributeFilter {
public:
    // 1: only specified settings cross; 2: unspecified simple values do not,
    // an unspecified list does when something specified lies inside; 3:
    // specified and unspecified alike.
    enum UnspecifiedValuesRule : int { UVR_SPECIFIED_ONLY = 1, UVR_SPECIFIED_OR_CONTAINING = 2, UVR_ALL = 3 };

    virtual ~AttributeFilter() = 0;

    virtual bool IsSpecialCase() const { return false; }
    virtual bool IsIncludedInExport(const SettingIdWithContext& setting, bool isList) const = 0;
    virtual bool IsIncludedInImport(const SettingIdWithContext& setting, bool isList) const = 0;
    // IsIncludedInImport of every feature path (a FeatureIdWithContext, not
    // the job) ending in this feature, when the feature alone decides it:
    // asked before a path is made.
    enum FeatureDecisionEnum { E_DECIDED_BY_PATH, E_REFUSED, E_ADMITTED };
    virtual FeatureDecisionEnum DecideImportOfFeature(const FeatureId& leaf, bool isList) const;
    // IsIncludedInImport, by the path's leaf feature when that decides.
    bool IsPathIncludedInImport(const SettingIdWithContext& setting, bool isList) const;
    // A feature the policies call a managed parent, context test passing.
    virtual bool IsManagedParentList(const FeatureIdWithContext& feature) const;
    // As IsManagedParentList, and a context parent.
    virtual bool IsManagedContextParentList(const FeatureIdWithContext& feature) const;
    // The setting's feature is in the kind's second feature set.
    virtual bool IsInSecondaryFeatureSet(const SettingIdWithContext& setting) const;
    virtual std::unique_ptr<AttributeFilter> Clone() const = 0;
    // Called once by the translator that takes the filter.
    virtual void Prepare() {}

    // Null only for the all-features kind made without policies.
    const FeaturePolicies* GetFeaturePolicies() const { return m_pPolicies; }
    DataModelIds::IncludeOrExcludeContextsEnum GetContextsKind() const { return m_eContextsKind; }
    DataModelIds::IncludeOrExcludeFeaturesEnum GetFeaturesKind() const { return m_eFeaturesKind; }
    int GetUnspecifiedValuesRule() const { return m_iUnspecifiedRule; }
    // Translators skip the filter's tests altogether.
    bool IsPassAll() const { return m_bPassAll; }

    // For the validator: the standard decision with the validation policies.
    bool IsSupportValidated(const SettingIdWithContext& setting) const;
    bool AreValuesValidated(const SettingIdWithContext& setting) const;

protected:
    using Test = std::function<bool(const SettingIdWithContext&)>;
    using Ask = std::function<bool(const SettingIdWithContext&)>;

    AttributeFilter(const FeaturePolicies* policies, DataModelIds::IncludeOrExcludeContextsEnum contexts,
                    DataModelIds::IncludeOrExcludeFeaturesEnum features, int unspecifiedRule, bool passAll = false);
    AttributeFilter(const AttributeFilter&) = default;
    AttributeFilter& operator=(const AttributeFilter&) = delete;

    const FeaturePolicies& Policies() const;
    // False when contexts are excluded and the setting's leaf is a CPSS context feature.
    bool PassesContextTest(const SettingIdWithContext& setting) const;
    // testCapabilities: capabilities are matched by the test too, instead of
    // being answered by the feature rule alone. ask: the same question for
    // the parent setting.
    bool StandardDecision(const SettingIdWithContext& setting, bool testCapabilities, const Test& test,
                          const Ask& ask) const;
    // The path as a feature path, or null for a capability path.
    static const FeatureIdWithContext* AsFeature(const SettingIdWithContext& setting);

private:
    const FeaturePolicies* m_pPolicies;
    DataModelIds::IncludeOrExcludeContextsEnum m_eContextsKind;
    DataModelIds::IncludeOrExcludeFeaturesEnum m_eFeaturesKind;
    int m_iUnspecifiedRule;
    bool m_bPassAll;
};

// Every setting, CPSS context features aside when contexts are excluded.
// Pass-all when contexts are included and the rule is 3.
class AllFeaturesAttributeFilter : public AttributeFilter {
public:
    AllFeaturesAttributeFilter(const FeaturePolicies* policies, DataModelIds::IncludeOrExcludeContextsEnum contexts,
                               int unspecifiedRule = UVR_ALL);
    ~AllFeaturesAttributeFilter() override;
    bool IsIncludedInExport(const SettingIdWithContext& setting, bool isList) const override;
    bool IsIncludedInImport(const SettingIdWithContext& setting, bool isList) const override;
    std::unique_ptr<AttributeFilter> Clone() const override;
};

// The filters whose answers depend on a data-model mode.
class ModeAttributeFilter : public AttributeFilter {
public:
    DataModelIds::DataModelModeEnum GetMode() const { return m_eMode; }

protected:
    ModeAttributeFilter(const FeaturePolicies& policies, DataModelIds::DataModelModeEnum mode,
                        DataModelIds::IncludeOrExcludeContextsEnum contexts,
                        DataModelIds::IncludeOrExcludeFeaturesEnum features, int unspecifiedRule)
        : AttributeFilter(&policies, contexts, features, unspecifiedRule), m_eMode(mode) {}

    DataModelIds::DataModelModeEnum m_eMode;
};

// Saved settings of a data-model mode.
class SavedSettingsAttributeFilter : public ModeAttributeFilter {
public:
    SavedSettingsAttributeFilter(const FeaturePolicies& policies, DataModelIds::DataModelModeEnum mode,
                                 DataModelIds::IncludeOrExcludeContextsEnum contexts,
                                 DataModelIds::IncludeOrExcludeFeaturesEnum features);
    bool IsIncludedInExport(const SettingIdWithContext& setting, bool isList) const override;
    bool IsIncludedInImport(const SettingIdWithContext& setting, bool isList) const override;
    bool IsInSecondaryFeatureSet(const SettingIdWithContext& setting) const override;
    std::unique_ptr<AttributeFilter> Clone() const override;
};

// Default settings of a data-model mode.
class DefaultSettingsAttributeFilter : public ModeAttributeFilter {
public:
    DefaultSettingsAttributeFilter(const FeaturePolicies& policies, DataModelIds::DataModelModeEnum mode,
                                   DataModelIds::IncludeOrExcludeContextsEnum contexts,
                                   DataModelIds::IncludeOrExcludeFeaturesEnum features);
    bool IsIncludedInExport(const SettingIdWithContext& setting, bool isList) const override;
    bool IsIncludedInImport(const SettingIdWithContext& setting, bool isList) const override;
    bool IsInSecondaryFeatureSet(const SettingIdWithContext& setting) const override;
    std::unique_ptr<AttributeFilter> Clone() const override;
};

// Settings that driver defaults affect, for a data-model mode.
class DriverDefaultsAttributeFilter : public ModeAttributeFilter {
public:
    DriverDefaultsAttributeFilter(const FeaturePolicies& policies, DataModelIds::DataModelModeEnum mode,
                                  DataModelIds::IncludeOrExcludeContextsEnum contexts,
                                  DataModelIds::IncludeOrExcludeFeaturesEnum features);
    bool IsIncludedInExport(const SettingIdWithContext& setting, bool isList) const override;
    bool IsIncludedInImport(const SettingIdWithContext& setting, bool isList) const override;
    std::unique_ptr<AttributeFilter> Clone() const override;
};

class DevModeAttributeFilter : public AttributeFilter {
public:
    DevModeAttributeFilter(const FeaturePolicies& policies, DataModelIds::IncludeOrExcludeContextsEnum contexts,
                           DataModelIds::IncludeOrExcludeFeaturesEnum features);
    bool IsIncludedInExport(const SettingIdWithContext& setting, bool isList) const override;
    bool IsIncludedInImport(const SettingIdWithContext& setting, bool isList) const override;
    bool IsInSecondaryFeatureSet(const SettingIdWithContext& setting) const override;
    std::unique_ptr<AttributeFilter> Clone() const override;
};

// Job tickets: the file purpose (215) or the print purpose (216).
class ZpifAttributeFilter : public AttributeFilter {
public:
    ZpifAttributeFilter(const FeaturePolicies& policies, DataModelIds::FeaturesParticipatingInFormatEnum purpose,
                        DataModelIds::IncludeOrExcludeContextsEnum contexts,
                        DataModelIds::IncludeOrExcludeFeaturesEnum features);
    bool IsIncludedInExport(const SettingIdWithContext& setting, bool isList) const override;
    bool IsIncludedInImport(const SettingIdWithContext& setting, bool isList) const override;
    // The file's import asks the feature alone (the printed form asks its
    // parent's capabilities).
    FeatureDecisionEnum DecideImportOfFeature(const FeatureId& leaf, bool isList) const override;
    std::unique_ptr<AttributeFilter> Clone() const override;
    DataModelIds::FeaturesParticipatingInFormatEnum GetPurpose() const { return m_ePurpose; }

private:
    DataModelIds::FeaturesParticipatingInFormatEnum m_ePurpose;
};

// Context-based restrictions; capabilities are tested too.
class CbrAttributeFilter : public AttributeFilter {
public:
    CbrAttributeFilter(const FeaturePolicies& policies, DataModelIds::IncludeOrExcludeContextsEnum contexts,
                       DataModelIds::IncludeOrExcludeFeaturesEnum features);
    bool IsIncludedInExport(const SettingIdWithContext& setting, bool isList) const override;
    bool IsIncludedInImport(const SettingIdWithContext& setting, bool isList) const override;
    std::unique_ptr<AttributeFilter> Clone() const override;
};

// Settings named by id sets, one for export and one for import, each with
// a match mode: 1 the setting's own id, 2 the first id of its path, 3 every
// id of its path (with the parent walk), 4 the first depth ids of its path
// (list items never count). Starts with empty sets, modes 1, depths 1.
class CustomAttributeFilter : public AttributeFilter {
public:
    using Ids = std::vector<SharedPtr<AttributeId, AttributeIdCompare>>;

    CustomAttributeFilter(const FeaturePolicies& policies, DataModelIds::IncludeOrExcludeContextsEnum contexts,
                          DataModelIds::IncludeOrExcludeFeaturesEnum features);
    CustomAttributeFilter(const CustomAttributeFilter& other);
    bool IsIncludedInExport(const SettingIdWithContext& setting, bool isList) const override;
    bool IsIncludedInImport(const SettingIdWithContext& setting, bool isList) const override;
    std::unique_ptr<AttributeFilter> Clone() const override;

    void SetExportIds(const std::vector<std::unique_ptr<AttributeId>>& ids, int matchMode, unsigned depth);
    void SetImportIds(const std::vector<std::unique_ptr<AttributeId>>& ids, int matchMode, unsigned depth);

private:
    struct Match {
        Ids ids;
        int mode = 1;
        unsigned depth = 1;
    };
    bool IdTest(const SettingIdWithContext& setting, const Match& match) const;
    bool Decide(const SettingIdWithContext& setting, const Match& match, const Ask& ask) const;
    static void Fill(Match& match, const std::vector<std::unique_ptr<AttributeId>>& ids, int mode, unsigned depth);

    Match m_export;
    Match m_import;
};

class DeviceSettingsAttributeFilter : public AttributeFilter {
public:
    DeviceSettingsAttributeFilter(const FeaturePolicies& policies,
                                  DataModelIds::IncludeOrExcludeContextsEnum contexts,
                                  DataModelIds::IncludeOrExcludeFeaturesEnum features);
    bool IsIncludedInExport(const SettingIdWithContext& setting, bool isList) const override;
    bool IsIncludedInImport(const SettingIdWithContext& setting, bool isList) const override;
    std::unique_ptr<AttributeFilter> Clone() const override;
};

// Members of the user's or the printer's stock lists; manages no parents.
class StockListAttributeFilter : public AttributeFilter {
public:
    StockListAttributeFilter(const FeaturePolicies& policies, DataModelIds::StockListParticipateEnum stockList,
                             DataModelIds::IncludeOrExcludeContextsEnum contexts,
                             DataModelIds::IncludeOrExcludeFeaturesEnum features);
    bool IsIncludedInExport(const SettingIdWithContext& setting, bool isList) const override;
    bool IsIncludedInImport(const SettingIdWithContext& setting, bool isList) const override;
    bool IsManagedParentList(const FeatureIdWithContext&) const override { return false; }
    bool IsManagedContextParentList(const FeatureIdWithContext&) const override { return false; }
    std::unique_ptr<AttributeFilter> Clone() const override;

private:
    DataModelIds::StockListParticipateEnum m_eStockList;
};

// What the validator examines; manages no parents.
class SettingsValidationAttributeFilter : public AttributeFilter {
public:
    SettingsValidationAttributeFilter(const FeaturePolicies& policies,
                                      DataModelIds::IncludeOrExcludeContextsEnum contexts,
                                      DataModelIds::IncludeOrExcludeFeaturesEnum features);
    bool IsIncludedInExport(const SettingIdWithContext& setting, bool isList) const override;
    bool IsIncludedInImport(const SettingIdWithContext& setting, bool isList) const override;
    bool IsManagedParentList(const FeatureIdWithContext&) const override { return false; }
    bool IsManagedContextParentList(const FeatureIdWithContext&) const override { return false; }
    std::unique_ptr<AttributeFilter> Clone() const override;
};

// The background-form settings of the first form (eight fixed paths).
class UsedBackgroundFormAttributeFilter : public AttributeFilter {
public:
    UsedBackgroundFormAttributeFilter(const FeaturePolicies& policies,
                                      DataModelIds::IncludeOrExcludeContextsEnum contexts,
                                      DataModelIds::IncludeOrExcludeFeaturesEnum features);
    bool IsIncludedInExport(const SettingIdWithContext& setting, bool isList) const override;
    bool IsIncludedInImport(const SettingIdWithContext& setting, bool isList) const override;
    std::unique_ptr<AttributeFilter> Clone() const override;
};

// The 34 features a fax job prints with, when printed in the job ticket.
class FaxPrintAttributeFilter : public AttributeFilter {
public:
    FaxPrintAttributeFilter(const FeaturePolicies& policies, DataModelIds::IncludeOrExcludeContextsEnum contexts,
                            DataModelIds::IncludeOrExcludeFeaturesEnum features);
    bool IsIncludedInExport(const SettingIdWithContext& setting, bool isList) const override;
    bool IsIncludedInImport(const SettingIdWithContext& setting, bool isList) const override;
    std::unique_ptr<AttributeFilter> Clone() const override;
};

// The version stamp of one kind of driver data; capabilities are tested too.
class DriverVersionAttributeFilter : public AttributeFilter {
public:
    DriverVersionAttributeFilter(const FeaturePolicies& policies, DriverVersionAttributes::KindOfDriverDataEnum kind,
                                 DataModelIds::IncludeOrExcludeContextsEnum contexts,
                                 DataModelIds::IncludeOrExcludeFeaturesEnum features);
    bool IsIncludedInExport(const SettingIdWithContext& setting, bool isList) const override;
    bool IsIncludedInImport(const SettingIdWithContext& setting, bool isList) const override;
    std::unique_ptr<AttributeFilter> Clone() const override;
    void SetKindOfDriverData(DriverVersionAttributes::KindOfDriverDataEnum kind) { m_eKind = kind; }
    DriverVersionAttributes::KindOfDriverDataEnum GetKindOfDriverData() const { return m_eKind; }

private:
    DriverVersionAttributes::KindOfDriverDataEnum m_eKind;
};
