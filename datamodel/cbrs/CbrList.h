#pragma once
// CbrInstance: one restriction of the printer, a context and what it
// restricts; it is also the message request of its constraint rows.
// CbrList: all restrictions of the printer, in document order.
#include <ctime>
#include <memory>
#include <utility>
#include <vector>
#include "constraintengine/host/IConstraintMsgRequest.h"
#include "datamodel/cbrs/CbrContext.h"
#include "datamodel/cbrs/CbrRestriction.h"
#include "datamodel/ground/KqCoreApi.h"

class CbrConstraintServices;
class DataModelObserverInterfaces;
class ProductStringLoader;

class CbrInstance : public IConstraintMsgRequest {
public:
    CbrInstance(const CbrInstance& other);
    CbrInstance& operator=(const CbrInstance& other);
    ~CbrInstance() override;

    // Null when the item has no usable context or restriction list.
    static SharedPtr<CbrInstance> CreateFromSettings(const SettingIdWithContext& item, const Settings& settings,
                                                     const int& delta, const ValueId& application, const tm& now);

    // Identity: the same type and the same object.
    bool IsEqual(const IConstraintMsgRequest& other) const override;
    bool LessThan(const IConstraintMsgRequest& other) const override;

    bool IsActive() const { return m_active; }
    const CbrContext& GetContext() const { return *m_context; }
    const CbrRestrictionList& GetRestrictionList() const { return *m_restrictions; }
    CbrRestrictionList& GetRestrictionList() { return *m_restrictions; }
    const FeatureId& GetTargetFeature() const { return m_restrictions->GetTargetFeature(); }
    void GetRestrictedValues(std::vector<ValueId>& out) const { m_restrictions->GetRestrictedValues(out); }

    // Adds the instance's rows (none when inactive); the rows name this
    // object without owning it.
    void AddCbrConstraint(CbrConstraintServices& services, DataModelObserverInterfaces& observers, bool dryRun);
    CZString GetDumpDisplayString() const;

private:
    CbrInstance();
    bool PopulateFromSettings(const SettingIdWithContext& item, const Settings& settings, const int& delta,
                              const ValueId& application, const tm& now);

    bool m_active = true;
    std::unique_ptr<CbrContext> m_context;
    std::unique_ptr<CbrRestrictionList> m_restrictions;
};

class CbrList {
public:
    CbrList() = default;

    static CbrList CreateFromSettings(const SettingIdWithContext& root, const Settings& settings, const int& delta,
                                      const ValueId& application, const tm& now);

    unsigned GetNumberOfInstances() const { return static_cast<unsigned>(m_instances.size()); }
    bool IsEmpty() const { return m_instances.empty(); }
    void AddCbrInstance(SharedPtr<CbrInstance>& instance) { m_instances.push_back(instance); }
    void AddCbrInstance(const CbrInstance& instance);
    const CbrInstance& GetCbrInstance(unsigned index) const;
    CbrInstance& GetCbrInstance(unsigned index);
    void GetAllRestrictedValues(std::vector<ValueId>& out) const;
    void GetAllApplicationRelatedValues(std::vector<ValueId>& applications, std::vector<ValueId>& allBut) const;
    bool GetAllRestrictedDateTimes(JobCreationTimes& times) const;
    // Groups by the display name of the restricted feature, in order of
    // first appearance.
    void GetCbrInstancesByTargetFeature(ProductStringLoader& strings,
                                        std::vector<std::pair<FeatureId, CbrList>>& groups) const;
    void AddCbrConstraints(CbrConstraintServices& services, DataModelObserverInterfaces& observers, bool dryRun);

private:
    void PopulateFromSettings(const SettingIdWithContext& root, const Settings& settings, const int& delta,
                              const ValueId& application, const tm& now);
    void Remove(const CbrInstance& instance);

    std::vector<SharedPtr<CbrInstance>> m_instances;
};
