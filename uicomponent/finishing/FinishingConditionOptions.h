#pragma once
// FinishingConditionOptions: condition options whose preferred alternate
// value the multi finishing helper's preferred-value rule works out anew from
// the current settings each time the constraint engine asks.
//
// The rule (MultiFinishingPreferences) is shared: the multi helper, every
// FinishingConditionOptions made for its rows and every clone hold it, so a
// row the engine keeps answers after the manager has deleted its helper; the
// rule reads through the data model's feature services, which outlive the
// engine's rows.
#include <memory>
#include "constraintengine/rules/features/ConditionOptions.h"
#include "datamodel/ground/DataModelIds.h"
#include "uicomponent/ground/KqGuiApi.h"

class FeatureServices;

class MultiFinishingPreferences {
public:
    // Until the services are given every preferred value is "unspecified".
    void setFeatureServices(FeatureServices* services) { m_services = services; }

    // A new OptionValue of the preferred value of the feature: a staple's
    // position from the punch the multi punch names, a punch's from the
    // staple the multi staple names, the z-fold's from getPreferredZFoldValue;
    // "unspecified" when no rule applies. Never empty.
    ConditionOptions::ValuePtr getPreferredAlternateValue(DataModelIds::tagFeatureEnum feature) const;
    DataModelIds::tagValueEnum getPreferredValue(DataModelIds::tagFeatureEnum feature) const;
    // "unspecified" unless the multi z-fold is on; then "zdrv-1011" when a
    // staple or punch sits at a position that needs it, else "zdrv-1008".
    DataModelIds::tagValueEnum getPreferredZFoldValue() const;

private:
    DataModelIds::tagValueEnum read(int feature) const;

    FeatureServices* m_services = nullptr;
};

class FinishingConditionOptions : public ConditionOptions {
public:
    // The preferred alternate value "unspecified", every treatment unset.
    FinishingConditionOptions(std::shared_ptr<const MultiFinishingPreferences> rule,
                              DataModelIds::tagFeatureEnum key);
    FinishingConditionOptions(const FinishingConditionOptions& other);
    ~FinishingConditionOptions() override;

    ValuePtr GetPreferredAlternateValue() const override;
    std::unique_ptr<ConditionOptions> Clone() const override;

    DataModelIds::tagFeatureEnum getKey() const { return m_key; }

private:
    std::shared_ptr<const MultiFinishingPreferences> m_rule;
    DataModelIds::tagFeatureEnum m_key;
};
