#pragma once
// CbrRestriction: one restricted feature with its listed values (restricted,
// or for the permitted form the only ones allowed) and an optional value to
// fall back to. CbrRestrictionList: the restrictions of one restriction
// item, read from the restriction settings with the printer-to-driver
// mappings of job kinds, saving, trays and hold-for-release.
#include <memory>
#include <vector>
#include "constraintengine/rules/conditions/Condition.h"
#include "datamodel/attributes/AttributeValue.h"
#include "datamodel/attributes/FeatureId.h"
#include "datamodel/attributes/SettingIdWithContext.h"
#include "datamodel/attributes/ValueId.h"
#include "datamodel/ground/KqCoreApi.h"
#include "utilities/ground/CZString.h"
#include "utilities/ground/SharedPtr.h"

class CbrConstraintServices;
class DataModelObserverInterfaces;
class Settings;

class CbrRestriction {
public:
    // The permitted form (restricted false) appends "unspecified" to the
    // shared values.
    CbrRestriction(const FeatureId& feature, SharedPtr<std::vector<ValueId>>& values,
                   std::unique_ptr<AttributeValue> fallBack, bool restricted);
    CbrRestriction(const CbrRestriction& other);
    CbrRestriction& operator=(const CbrRestriction& other);

    const FeatureId& GetFeatureId() const { return m_feature; }
    std::vector<ValueId> GetRestrictionValues() const { return *m_values; }
    const SharedPtr<std::vector<ValueId>>& GetSharedValues() const { return m_values; }
    const AttributeValue* GetRollbackValue() const { return m_fallBack.get(); }
    // The fall-back value's id when it is an option value, else null.
    const ValueId* GetRollbackValueId() const;
    bool IsRestricted() const { return m_restricted; }

    // Adds this restriction's condition for row index to condition; false
    // while more rows follow. A dry run announces no event.
    bool PopulateConstraintCondition(CbrConstraintServices& services, DataModelObserverInterfaces& observers,
                                     unsigned row, SharedPtr<Condition>& condition,
                                     DataModelIds::tagComparisonEnum comparison, bool dryRun) const;

    bool operator==(const CbrRestriction& other) const;
    bool operator<(const CbrRestriction& other) const;
    CZString GetDumpDisplayString() const;

private:
    FeatureId m_feature;
    SharedPtr<std::vector<ValueId>> m_values;
    std::unique_ptr<AttributeValue> m_fallBack;
    bool m_restricted;
};

class CbrRestrictionList {
public:
    using Paths = std::vector<std::unique_ptr<SettingIdWithContext>>;

    CbrRestrictionList(const CbrRestrictionList& other) = default;
    CbrRestrictionList& operator=(const CbrRestrictionList& other) = default;

    // Null when the item describes no usable restriction.
    static SharedPtr<CbrRestrictionList> CreateFromSettings(const SettingIdWithContext& item, const Settings& settings);

    unsigned GetNumberOfRestrictions() const { return static_cast<unsigned>(m_restrictions.size()); }
    const CbrRestriction& GetCbrRestriction(unsigned index) const;
    const FeatureId& GetTargetFeature() const;
    void GetRestrictedValues(std::vector<ValueId>& out) const;
    void ReplaceRestrictionList(const FeatureId& feature, const ValueId& value);
    // Every restriction but the last joins the trigger, the last is the
    // target; false while more rows follow.
    bool PopulateConstraintConditions(CbrConstraintServices& services, DataModelObserverInterfaces& observers,
                                      unsigned row, SharedPtr<Condition>& trigger, SharedPtr<Condition>& target,
                                      bool dryRun) const;
    bool operator==(const CbrRestrictionList& other) const;
    CZString GetDumpDisplayString() const;

private:
    CbrRestrictionList() = default;
    bool PopulateFromSettings(const SettingIdWithContext& item, const Settings& settings);
    bool GenerateCbrRestrictionsFromListOfSettings(const Settings& settings, bool restricted, const Paths& listed,
                                                   Paths& side);
    bool GenerateCbrRestrictionsFromSupportedFeatureList(const Settings& settings, bool restricted,
                                                         const SettingIdWithContext& list, Paths& side,
                                                         bool jobMapping);
    void AddCbrRestrictionToList(const Settings& settings, bool restricted, const FeatureId& feature,
                                 SharedPtr<std::vector<ValueId>> values, Paths& side);
    void AddCbrRestrictionToList(const Settings& settings, bool restricted, const FeatureId& feature,
                                 const ValueId& value, Paths& side);

    std::vector<SharedPtr<CbrRestriction>> m_restrictions;
};
