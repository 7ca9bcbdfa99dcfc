#pragma once
// The second-generation host and engine on a small data model: the real
// settings, capabilities and observer managers of the capabilities test
// services, job-level option features of the real dictionary, rows added
// before the engine initialises, and user changes delivered as the user
// interface delivers them (set, then NotifyObservers).
#include <memory>
#include <string>
#include <vector>
#include "constraintengine/rules/conditions/Condition.h"
#include "constraintengine/engines/ConstraintEngineMkII.h"
#include "constraintengine/rules/constraints/ConstraintMkIIDefinition.h"
#include "constraintengine/rules/features/ConstraintMkIIOptions.h"
#include "datamodel/attributes/OptionValue.h"
#include "datamodel/datamodeldll/manager/ConstraintEngineMkIIHost.h"
#include "tests/kqcore/CapabilitiesTestServices.h"
#include "datamodel/ground/FeatureIds.h"

namespace kqcoretest {

// Records every priority it is called at before acting on it.
class RecordingHost : public ConstraintEngineMkIIHost {
public:
    using ConstraintEngineMkIIHost::ConstraintEngineMkIIHost;
    void ProcessNotification(const INotification& notification, unsigned priority) override {
        priorities.push_back(priority);
        ConstraintEngineMkIIHost::ProcessNotification(notification, priority);
    }
    std::vector<unsigned> priorities;
};

// Counts the registrations the host asks for, by priority.
class CountingServices : public CapabilitiesTestServices {
public:
    using DataModelFeatureServices::RegisterObserver;
    void RegisterObserver(IObserver& observer, const SettingsInstanceId& instance, const SettingIdWithContext& setting,
                          const FeatureChangeId& change, unsigned priority) override {
        registrations.push_back(priority);
        CapabilitiesTestServices::RegisterObserver(observer, instance, setting, change, priority);
    }
    std::vector<unsigned> registrations;
};

struct HostFixture {
    // "zdrv-job-type" and "zdrv-personal-saved-and-print".
    static constexpr int kJobType = FeatureIds::kZdrvJobType;
    static constexpr int kSaved = FeatureIds::kZdrvPersonalSavedAndPrint;

    HostFixture() {
        CapabilitiesManager& capabilities = services.GetCapabilitiesRef();
        capabilities.AddSupportedFeatures(FeatureIdWithContext(), Features({kJobType, kSaved}), true);
        capabilities.SetSupportedValues(Path({kJobType}), Values({7890, 7891, 7892}), false);
        capabilities.SetSupportedValues(Path({kSaved}), Values({8070, 8071, 8072}), false);
        Settings& settings = services.GetCurrentSettingsRef();
        settings.SetOptionValue(Path({kJobType}), ValueId(DataModelIds::tagValueEnum(7890)));
        settings.SetOptionValue(Path({kSaved}), ValueId(DataModelIds::tagValueEnum(8070)));
        services.NotifyObservers();
    }
    ~HostFixture() {
        engine.reset();
        host.reset();
    }

    static std::vector<ValueId> Values(std::initializer_list<int> numbers) {
        std::vector<ValueId> out;
        for (int n : numbers) out.push_back(ValueId(DataModelIds::tagValueEnum(n)));
        return out;
    }
    void Row(const Condition& trigger, const Condition& target,
             const ConstraintMkIIOptions& options =
                 ConstraintMkIIOptions(ConstraintMkIIOptions::CT_INTERATTRIBUTE_RESTRICTION)) {
        ConstraintMkIIDefinitionSharedPtr row(new ConstraintMkIIDefinition(trigger, target, options));
        engine->AddConstraintDefinition(row);
    }
    // Records take their order numbers in the order first asked: features
    // ranked earlier are stronger, so rows from them correct later ones.
    void Initialize(std::initializer_list<int> ranking = {kJobType, kSaved}) {
        host->SetConstraintEngine(engine.get());
        for (int feature : ranking) host->GetFeatureInfo(Path({feature}), true)->GetPriority();
        engine->Initialize();
    }
    void UserSets(int feature, int value) {
        services.GetCurrentSettingsRef().SetOptionValue(Path({feature}), ValueId(DataModelIds::tagValueEnum(value)));
        services.NotifyObservers();
    }
    int OptionOf(int feature) {
        int status = 3;
        const AttributeValue* value = services.GetCurrentSettingsRef().GetValue(Path({feature}), status);
        if (!value || status != 1 || value->GetAttributeValueType() != AttributeValue::AVTE_OPTION) return 5001;
        return static_cast<const OptionValue&>(*value).GetValueIdValueIncludeUnspecified().GetValueEnum();
    }

    CountingServices services;
    std::shared_ptr<RecordingHost> host = std::make_shared<RecordingHost>(services);
    std::unique_ptr<ConstraintEngineMkII> engine{new ConstraintEngineMkII(host)};
};

}  // namespace kqcoretest
