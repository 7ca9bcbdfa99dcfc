#pragma once
// The finishing helpers: the rule half of the finishing UI. The capability
// manager creates one of its kind with the population's integrator
// interfaces and itself; addSyncConstraints and addRestrictionConstraints
// hand the finishing rows over once (the members of FinishingRuleRows, run
// with the helper as their facts: offered from the manager, (multi
// preference) from the multi helper); getUIFinishingValue maps a
// "finishings" entry to the UI value that shows it; initialize gives the
// feature services and registers for the finishing events.
#include <memory>
#include <vector>
#include "constraintengine/rules/features/ConditionOptions.h"
#include "datamodel/attributes/ValueId.h"
#include "datamodel/ground/DataModelIds.h"
#include "deviceinterface/DeviceRuleRunner.h"
#include "uicomponent/ground/KqGuiApi.h"
#include "utilities/observermanager/IObserver.h"

class FeatureIdWithContext;
class FeatureServices;
class IConstraintsIntegratorMkII;
class ListOfValuesRef;
class MultiFinishingPreferences;
class SourceDataIntegratorInterfaces;
class UIFinishingCapabilityManager;
class UIFinishingImageClickProcessor;

class UIFinishingHelper {
public:
    typedef DataModelIds::tagFeatureEnum Feature;
    typedef DataModelIds::tagValueEnum Value;

    // Neither is owned; the feature services stay empty until initialize.
    UIFinishingHelper(SourceDataIntegratorInterfaces& integrators, UIFinishingCapabilityManager& manager);
    virtual ~UIFinishingHelper();
    UIFinishingHelper(const UIFinishingHelper&) = delete;
    UIFinishingHelper& operator=(const UIFinishingHelper&) = delete;

    virtual void initialize(FeatureServices& services);
    // Member FinishingCommonSync / FinishingCommonRestriction; a subclass
    // runs its own member, which calls its base's first.
    virtual void addSyncConstraints();
    virtual void addRestrictionConstraints();
    // The UI value that shows the entry, "unspecified" when none does; the
    // asking feature matters for "111" alone.
    virtual Value getUIFinishingValue(ValueId finishing, Feature asking) = 0;

    // Sets the job-level option when it is supported and differs.
    void setOptionValueIfSupported(Feature feature, Value value);
    // A lone "unspecified" item, an empty list or an unspecified list become
    // an empty unspecified list (true); a specified list stays (false).
    bool normalizeFinishingsList(ListOfValuesRef list);

    // Row builders (members of the same names).
    void addFinishingsSyncRows(Feature feature, Value uiValue, Value finishingsValue);
    void addBookletClearsRow(Feature feature);

    // The runner's facts: the manager's answer, and the options of a (multi
    // preference) condition (the multi helper's; null in the others).
    bool isFeatureOffered(Feature feature) const;
    virtual std::unique_ptr<ConditionOptions> makePreferenceOptions(Feature feature) const;

    FeatureServices* getFeatureServices() const { return m_featureServices; }

protected:
    // Runs a member of FinishingRuleRows into the interfaces' integrator (or
    // the one given).
    void runMember(const char16_t* member, const std::vector<DeviceRuleRunner::Argument>& arguments = {},
                   IConstraintsIntegratorMkII* integrator = nullptr);
    static DeviceRuleRunner::Argument FeatureArgument(Feature feature);
    static DeviceRuleRunner::Argument PathArgument(const FeatureIdWithContext& path);
    static DeviceRuleRunner::Argument ValueArgument(Value value);
    // The helpers' shared part of getUIFinishingValue: "111" (asking feature
    // as given), the rest by the simple or the advanced column.
    Value mapEntry(ValueId finishing, Feature asking, bool simple) const;
    Value readOption(Feature feature) const;

    FeatureServices* m_featureServices = nullptr;
    SourceDataIntegratorInterfaces& m_integrators;
    UIFinishingCapabilityManager& m_manager;
};

class UISimpleFinishingHelper : public UIFinishingHelper, public IObserver {
public:
    UISimpleFinishingHelper(SourceDataIntegratorInterfaces& integrators, UIFinishingCapabilityManager& manager);
    ~UISimpleFinishingHelper() override;
    // Registers for EVENT_STAPLE_POSITION_CHANGED, then creates the click processor.
    void initialize(FeatureServices& services) override;
    void addSyncConstraints() override;
    void addRestrictionConstraints() override;
    // "20" is "zdrv-2002" while the simple staple holds it, else "zdrv-20".
    Value getUIFinishingValue(ValueId finishing, Feature asking) override;
    // EVENT_STAPLE_POSITION_CHANGED: clears the simple staple while the staple
    // position is unspecified.
    void ProcessNotification(const INotification& notification, unsigned priority) override;

    UIFinishingImageClickProcessor* getClickProcessor() const { return m_clickProcessor.get(); }

private:
    std::unique_ptr<UIFinishingImageClickProcessor> m_clickProcessor;
};

class UIAdvancedFinishingHelper : public UIFinishingHelper, public IObserver {
public:
    UIAdvancedFinishingHelper(SourceDataIntegratorInterfaces& integrators, UIFinishingCapabilityManager& manager);
    ~UIAdvancedFinishingHelper() override;
    // Registers for EVENT_DRIVER_UI_FINISHING_NONE, _DEFAULT and SINGLE_FINISHING.
    void initialize(FeatureServices& services) override;
    void addSyncConstraints() override;
    void addRestrictionConstraints() override;
    Value getUIFinishingValue(ValueId finishing, Feature asking) override;
    // NONE sets "zdrv-ui-finshing-none", DEFAULT "zdrv-ui-finshing-printer-def";
    // SINGLE_FINISHING naming "finishing-template" writes the template's
    // display string (or an empty string) to "zdrv-priv-ui-new-name".
    void ProcessNotification(const INotification& notification, unsigned priority) override;

    // Row builders (members of the same names).
    void addExclusionRow(Feature a, Feature b);
    void addExclusionRowInContext(FeatureIdWithContext a, FeatureIdWithContext b);
    void addExclusionToFalseRow(Feature a, Feature b);
    void addTrueExclusionRow(Feature a, Feature b);
    void addTrueExclusionRowInContext(FeatureIdWithContext a, FeatureIdWithContext b);
    void addBookletClearsRowInContext(FeatureIdWithContext path);
    void addBookletClearsToFalseRow(Feature b);
    void addMultiFinishingExclusionRows(Feature a, Feature b);

protected:
    void registerFor(int event);
};

class UIMultiFinishingHelper : public UIAdvancedFinishingHelper {
public:
    UIMultiFinishingHelper(SourceDataIntegratorInterfaces& integrators, UIFinishingCapabilityManager& manager);
    ~UIMultiFinishingHelper() override;
    // The advanced registrations, then MULTI_FINISHING and SINGLE_FINISHING.
    void initialize(FeatureServices& services) override;
    void addSyncConstraints() override;
    void addRestrictionConstraints() override;
    // Keeps "zdrv-ui-finshing-multi-flag" in step, then the advanced handling.
    void ProcessNotification(const INotification& notification, unsigned priority) override;

    // The preferred-value rule (MultiFinishingPreferences), shared with the
    // FinishingConditionOptions of this helper's rows.
    ConditionOptions::ValuePtr getPreferredAlternateValue(Feature feature) const;
    Value getPreferredZFoldValue() const;
    std::unique_ptr<ConditionOptions> makePreferenceOptions(Feature feature) const override;

    // Row builders (members of the same names).
    void addMultiValueSyncRows(Feature individual, Feature multi, Value multiValue);
    void addPositionPreferenceRows(IConstraintsIntegratorMkII& integrator, Value multiStaple, Value multiPunch,
                                   Feature staple, Value staplePosition, Feature punch, Value punchPosition);

private:
    std::shared_ptr<MultiFinishingPreferences> m_preferences;
};

// Whether an entry of the list has the value's number.
bool IsValueInList(const std::vector<ValueId>& list, ValueId value);
