#pragma once
// StateInfoManagerMkII: answers interpreted states from the second-generation
// engine's feature state records; a feature without a record is enabled.
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>
#include "constraintengine/state/IStateInfoManager.h"

class IConstraintEngineMkIIHost;

class StateInfoManagerMkII : public IStateInfoManager {
public:
    explicit StateInfoManagerMkII(IConstraintEngineMkIIHost* host);
    StateInfoManagerMkII(const StateInfoManagerMkII&) = delete;
    StateInfoManagerMkII& operator=(const StateInfoManagerMkII&) = delete;
    ~StateInfoManagerMkII() override;

    std::shared_ptr<InterpretedState> GetInterpretedState(const FeatureIdWithContext& feature) const override;
    std::shared_ptr<InterpretedState> GetUnspecifiedInterpretedState(
        const FeatureIdWithContext& feature) const override;
    // Always answers 0.
    int GetOptionInterpretedStates(const FeatureIdWithContext& feature, const std::vector<ValueId>& values,
                                   std::vector<InterpretedState>& states, bool includeDisabled, CZString* infoText,
                                   CZString* cbrText) const override;
    void AddOptionLink(const FeatureIdWithContext& feature, const ValueId& value,
                       const FeatureIdWithContext& otherFeature, const ValueId& otherValue) override;

    // The links kept for the other value (none read them here).
    size_t GetOptionLinkCount(const ValueId& otherValue) const;

private:
    struct KeyLess {
        bool operator()(const FeatureIdWithContext& a, const FeatureIdWithContext& b) const { return a.LessThan(b); }
    };
    struct LinkLess {
        typedef std::pair<FeatureIdWithContext, std::pair<FeatureIdWithContext, ValueId>> Link;
        bool operator()(const Link& a, const Link& b) const;
    };
    typedef std::set<LinkLess::Link, LinkLess> LinkSet;
    struct ValueLess {
        bool operator()(const ValueId& a, const ValueId& b) const { return a.GetValueEnum() < b.GetValueEnum(); }
    };

    IConstraintEngineMkIIHost* m_host;
    std::map<ValueId, LinkSet, ValueLess> m_optionLinks;
};
