#pragma once
// A small owner of a data model's parts for tests: the observer managers,
// the feature policies (capability-dependent answers all "no"; they belong
// to the capabilities manager), the transaction manager over a root
// transactor, the current settings attached to it and the default
// settings, each made on first use as the data model does.
#include <memory>
#include "datamodel/datamodeldll/featureservices/DataModelFeatureServices.h"
#include "datamodel/datamodeldll/featureservices/DefaultSettings.h"
#include "datamodel/datamodeldll/events/EventObserverManager.h"
#include "datamodel/datamodeldll/events/FeatureChangeObserverManager.h"
#include "datamodel/datamodeldll/settings/FeaturePolicies.h"
#include "datamodel/datamodeldll/settings/Settings.h"
#include "datamodel/datamodeldll/settings/TransactionManager.h"
#include "datamodel/datamodeldll/featureservices/AttributeFilter.h"

namespace kqcoretest {

class NoCapabilityPolicies : public FeaturePolicies {
public:
    explicit NoCapabilityPolicies(DataModelIds::DataModelModeEnum mode = DataModelIds::DM_MODE_DOCUMENT)
        : FeaturePolicies(mode) {}
    bool IsRequired(const FeatureIdWithContext&, bool) const override { return false; }
    bool IsReadOnly(const FeatureIdWithContext&, bool) const override { return false; }
    bool IsZpifExportable(const FeatureIdWithContext&) const override { return false; }
    bool IsZpifImportable(const FeatureIdWithContext&) const override { return false; }
    bool IsPrintedZpifCapable(const FeatureIdWithContext&) const override { return false; }
};

class TestFeatureServices : public DataModelFeatureServices {
public:
    ~TestFeatureServices() override {
        defaults.reset();
        current.reset();
    }
    FeatureChangeObserverManager& GetFeatureChangeObserverManagerRef() override { return changes; }
    EventObserverManager& GetEventObserverManagerRef() override { return events; }
    const FeaturePolicies& GetFeaturePoliciesRef() const override { return policies; }
    TransactionManager& GetTransactionManagerRef() override {
        if (!transactions) {
            transactions.reset(new TransactionManager(*this, 1));
            const FeatureIdWithContext job;
            transactions->SetRootTransactor(SharedPtr<Transactor>(new Transactor(transactions.get(), &policies, &job)));
        }
        return *transactions;
    }
    // Current settings of instance 23002 reporting to the same observers,
    // their changes recorded by the transaction manager.
    Settings& GetCurrentSettingsRef() override {
        if (!current) {
            current.reset(new Settings(SettingsContext(SettingsInstanceId(DataModelIds::SETTINGS_CURRENT), &changes,
                                                       &events, nullptr, nullptr, nullptr, false,
                                                       DataModelIds::IOECONTEXT_EXCLUSIVE, true, false, 0)));
            current->SetRootParentTransactor(GetTransactionManagerRef().GetRootTransactor().Get());
        }
        return *current;
    }
    DefaultSettings& GetDefaultSettingsRef() override {
        if (!defaults) defaults.reset(new DefaultSettings(*this, changes, events));
        return *defaults;
    }
    const DefaultSettings& GetDefaultSettingsRef() const override {
        return const_cast<TestFeatureServices&>(*this).GetDefaultSettingsRef();
    }
    // Every setting takes part.
    std::unique_ptr<AttributeFilter> CreateAttributeFilter(DataModelIds::FeaturesParticipatingInFormatEnum,
                                                           DataModelIds::IncludeOrExcludeContextsEnum contexts,
                                                           DataModelIds::IncludeOrExcludeFeaturesEnum) const override {
        return std::unique_ptr<AttributeFilter>(new AllFeaturesAttributeFilter(&policies, contexts));
    }

    FeatureChangeObserverManager changes{CZString(u"current settings")};
    EventObserverManager events{CZString(u"events")};
    NoCapabilityPolicies policies;
    std::unique_ptr<TransactionManager> transactions;
    std::unique_ptr<Settings> current;
    std::unique_ptr<DefaultSettings> defaults;
};

}  // namespace kqcoretest
