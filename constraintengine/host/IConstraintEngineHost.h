#pragma once
// IConstraintEngineHost: how the first-generation engine reads and changes
// the data model. Its one implementation is the first-generation host.
#include <memory>
#include <vector>
#include "constraintengine/host/ConstraintComparison.h"
#include "constraintengine/host/IConstraintMsgGenerator.h"
#include "datamodel/attributes/ListOfValuesItemId.h"
#include "datamodel/attributes/ValueId.h"
#include "datamodel/ground/DataModelIds.h"
#include "datamodel/ground/KqCoreApi.h"
#include "utilities/ground/SharedPtr.h"

class AttributeValue;
class FeatureIdWithContext;
class IConstraintEngine;
class SettingIdWithContext;

class IConstraintEngineHost {
public:
    virtual ~IConstraintEngineHost();
    virtual bool IsRequired(const FeatureIdWithContext& feature) = 0;
    virtual bool IsReadOnly(const FeatureIdWithContext& feature) = 0;
    virtual bool IsImmutable(const FeatureIdWithContext& feature) = 0;
    virtual bool AreConstraintsInvolvingFeatureAllowed(const FeatureIdWithContext& feature) = 0;
    virtual bool IsFeatureAllowedByRestrictions(const SettingIdWithContext& setting) = 0;
    virtual bool AreFeatureRestrictionsActiveForConstraints() = 0;
    virtual bool CompareCurrentValue(const SettingIdWithContext& setting, const AttributeValue* reference,
                                     ConstraintComparison::OperatorComparisonEnum comparison) = 0;
    virtual bool CompareValues(const AttributeValue* value, const AttributeValue* reference,
                               ConstraintComparison::OperatorComparisonEnum comparison) = 0;
    virtual void RemoveFeatureFromCapabilities(const FeatureIdWithContext& feature) = 0;
    virtual void RemoveValuesFromCapabilities(const FeatureIdWithContext& feature,
                                              const std::vector<ValueId>& values) = 0;
    virtual void RemoveUnspecifiedFromCapabilities(const FeatureIdWithContext& feature) = 0;
    virtual std::unique_ptr<AttributeValue> GetCurrentValue(const SettingIdWithContext& setting) = 0;
    virtual std::unique_ptr<AttributeValue> GetDefaultValue(const FeatureIdWithContext& feature) = 0;
    virtual bool SetValue(const FeatureIdWithContext& feature, const AttributeValue* value, bool* changed,
                          bool checkOnly, bool markSpecifiedOnly) = 0;
    virtual int GetContextRoot(const SettingIdWithContext& setting, int* kind) = 0;
    virtual int GetResolvedContextKind(const SettingIdWithContext& context, const SettingIdWithContext& selection) = 0;
    virtual void GetListItemIds(const SettingIdWithContext& setting, std::vector<ListOfValuesItemId>& items) = 0;
    virtual unsigned GetNumberOfListItems(const SettingIdWithContext& setting) = 0;
    virtual std::unique_ptr<SettingIdWithContext> ResolveInContext(const SettingIdWithContext& context,
                                                                   const SettingIdWithContext& selection, bool* flag,
                                                                   bool ignoreSupport) = 0;
    virtual std::unique_ptr<SettingIdWithContext> TranslateToContext(DataModelIds::tagFeatureEnum root,
                                                                     const SettingIdWithContext& setting) = 0;
    virtual bool ResolveRelationCounterpart(const SettingIdWithContext& setting, const FeatureId& first,
                                            const FeatureId& second, SharedPtr<SettingIdWithContext>& counterpart,
                                            bool* fromJob) = 0;
    virtual bool AreInSameContext(const SettingIdWithContext& a, const SettingIdWithContext& b) = 0;
    virtual bool GetSupportedValues(const FeatureIdWithContext& feature, std::vector<ValueId>& values) = 0;
    virtual void GetSupportedValuesWithUnspecified(const FeatureIdWithContext& feature,
                                                   std::vector<ValueId>& values) = 0;
    virtual void ReportFeatureStateChanged(const FeatureIdWithContext& feature) = 0;
    virtual void ReportUnspecifiedStateChanged(const FeatureIdWithContext& feature) = 0;
    virtual void ReportOptionStateChanged(const FeatureIdWithContext& feature) = 0;
    virtual void DetachEngine() = 0;
    virtual void RegisterEngineContexts(IConstraintEngine* engine) = 0;
    virtual void SetFeatureRestrictionsForConstraints(const std::vector<SharedPtr<SettingIdWithContext>>& settings) = 0;
    virtual void RemoveFeatureRestrictionsForConstraints() = 0;
    virtual void AddConstraintMsgGenerator(IConstraintMsgGeneratorSharedPtr& generator) = 0;
    // The user's switch for info texts built from explanations; the engine
    // reads it once when it is made.
    virtual bool IsProgrammaticInfoButtonMessageOn() const { return false; }
};
