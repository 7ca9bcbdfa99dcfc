#pragma once
// The observer, policy and transaction parts of a data model for tests: the
// capability-dependent policy answers are all "no" (they belong to the
// capabilities manager), and the transaction manager is made on first use
// over a root transactor, as the data model does.
#include <memory>
#include "datamodel/datamodeldll/DataModelFeatureServices.h"
#include "datamodel/datamodeldll/EventObserverManager.h"
#include "datamodel/datamodeldll/FeatureChangeObserverManager.h"
#include "datamodel/datamodeldll/FeaturePolicies.h"
#include "datamodel/datamodeldll/TransactionManager.h"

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

    FeatureChangeObserverManager changes{CZString(u"current settings")};
    EventObserverManager events{CZString(u"events")};
    NoCapabilityPolicies policies;
    std::unique_ptr<TransactionManager> transactions;
};

}  // namespace kqcoretest
