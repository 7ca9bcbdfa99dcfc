#pragma once
// CbrContext: when one restriction applies: the user it names, the
// applications it concerns or exempts and its job creation times, already
// evaluated against the calling application and the current time.
#include <ctime>
#include <memory>
#include <vector>
#include "constraintengine/rules/conditions/Condition.h"
#include "datamodel/attributes/SettingIdWithContext.h"
#include "datamodel/attributes/ValueId.h"
#include "datamodel/cbrs/JobCreationTimes.h"
#include "datamodel/ground/KqCoreApi.h"
#include "utilities/ground/CZString.h"
#include "utilities/ground/SharedPtr.h"

class CbrConstraintServices;
class Settings;

class CbrContext {
public:
    CbrContext(const CbrContext& other) = default;
    CbrContext& operator=(const CbrContext& other) = default;

    // Null when the item has no context or the context names nothing.
    static SharedPtr<CbrContext> CreateFromSettings(const SettingIdWithContext& item, const Settings& settings,
                                                    const int& delta, const ValueId& application, const tm& now);

    // Adds the user, application and time conditions to trigger (nothing
    // when inactive).
    void PopulateConstraintCondition(CbrConstraintServices& services, SharedPtr<Condition>& trigger, bool dryRun) const;
    void GetApplicationRelatedValues(std::vector<ValueId>& applications, std::vector<ValueId>& allBut) const;

    bool IsActive() const { return m_active; }
    bool IsUserRestricted() const { return m_userRestricted; }
    bool ApplicationMatches() const { return m_applicationMatches; }
    bool HasApplications() const { return m_hasApplications; }
    bool HasApplicationsAllBut() const { return m_hasApplicationsAllBut; }
    bool HasTimes() const { return m_hasTimes; }
    bool IsInTimeWindow() const { return m_inTimeWindow; }
    const JobCreationTimes& GetJobCreationTimes() const { return m_times; }

    bool operator==(const CbrContext& other) const;
    CZString GetDumpDisplayString() const;

private:
    CbrContext();
    bool PopulateFromSettings(const SettingIdWithContext& item, const Settings& settings, const int& delta,
                              const ValueId& application, const tm& now);

    bool m_active = true;
    bool m_userRestricted = false;
    CZString m_userName;
    CZString m_userDomain;
    ValueId m_application;
    bool m_applicationMatches = false;
    bool m_hasApplications = false;
    std::vector<ValueId> m_applications;
    bool m_hasApplicationsAllBut = false;
    std::vector<ValueId> m_applicationsAllBut;
    bool m_hasTimes = false;
    bool m_inTimeWindow = false;
    JobCreationTimes m_times;
};
