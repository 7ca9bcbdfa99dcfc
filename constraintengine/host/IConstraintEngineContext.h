#pragma once
// IConstraintEngineContext: the first-generation engine as its constraints
// and its state-information manager see it. ConstraintEngine implements it,
// so the constraints force values, remove capabilities and record disabled
// states without including the engine.
#include <map>
#include <memory>
#include "constraintengine/host/IConstraintMsgGenerator.h"
#include "datamodel/attributes/AttributeValue.h"
#include "datamodel/attributes/FeatureIdWithContext.h"

class Constraint;
class ExplanationEntry;
class IConstraintEngineHost;
class SettingIdWithContext;

// Context key to entry, as constraintengine/rules/statements/DriverStateResult.h
// completes it.
typedef std::multimap<int, ExplanationEntry> ExplanationMap;

class IConstraintEngineContext {
public:
    virtual ~IConstraintEngineContext() = default;

    virtual IConstraintEngineHost* GetHost() const = 0;
    virtual IConstraintMsgGeneratorSharedPtr GetConstraintMsgGenerator(
        IConstraintMsgGenerator::ConstraintMsgTypeEnum type) const = 0;

    // Lower keys rank first and explain more strongly: 0 immutable, 1
    // read-only, else kind x 1000000 + the index of the feature's path.
    virtual int GetFeatureContextKey(const FeatureIdWithContext& feature) = 0;
    virtual int GetResultContextKey(const FeatureIdWithContext& selection, const FeatureIdWithContext& trigger) = 0;
    virtual bool WasValueChanged(const FeatureIdWithContext& feature) const = 0;
    virtual std::shared_ptr<AttributeValue> GetRecordedValue(const FeatureIdWithContext& feature) const = 0;
    virtual void ReleaseDisabledFeature(const FeatureIdWithContext& feature) = 0;
    // Resolved, restrictions active and the feature not allowed by them.
    virtual bool IsExcluded(const SettingIdWithContext* resolved) = 0;

    // Value operations.
    virtual bool ForceValueInListItems(const FeatureIdWithContext& feature, const AttributeValue* reference,
                                       int relation, const AttributeValue* preferred) = 0;
    virtual bool RemoveFromCapabilities(const FeatureIdWithContext& feature, const AttributeValue* reference,
                                        int relation, const ExplanationMap& explanations,
                                        const Constraint* constraint) = 0;
    virtual void DisableValue(const FeatureIdWithContext& feature, const AttributeValue* reference, int relation,
                              const ExplanationMap& explanations, const Constraint* constraint) = 0;
    virtual void RemoveInvalidStateInfo(const Constraint* constraint, const FeatureIdWithContext& feature) = 0;

    // A feature with context of the resolved path.
    static FeatureIdWithContext AsFeature(const SettingIdWithContext& setting);
    // The value syntax (or unique syntax) of the feature; AVTE_UNSPECIFIED
    // for a feature the dictionary does not know (the any-feature among them).
    static AttributeValue::AttributeValueEnum SyntaxOf(const FeatureIdWithContext& feature, bool unique);
    // The option value 5001 ("unspecified"), not specified.
    static std::unique_ptr<AttributeValue> UnspecifiedOption();
};
