/*
 * Reads one restriction's user, application and time limits from the settings and works out
 * whether they apply at that moment. PopulateFromSettings fills the fields and clears m_active
 * when the application or the time does not fit; PopulateConstraintCondition later turns the same
 * fields into trigger conditions. The application and the time are evaluated once, during reading,
 * so a change of either calls for a newly created object.
 */
#include "datamodel/cbrs/CbrContext.h"

#include <algorithm>
#include <set>
#include "datamodel/cbrs/CbrConstraintServices.h"
#include "datamodel/attributes/ListOfValuesSettingsReference.h"
#include "datamodel/datamodeldll/settings/Settings.h"
#include "datamodel/ground/FeatureIds.h"
#include "datamodel/ground/ValueIds.h"

using namespace DataModelIds;

namespace {

FeatureId F(int n) { return FeatureId(static_cast<tagFeatureEnum>(n)); }

// Reduces a list to its distinct value numbers, which lets operator== ignore order and repeats:
// lists holding 3, 1, 3 and 1, 3 give the same set.
std::set<int> AsSet(const std::vector<ValueId>& values) {
    std::set<int> out;
    for (const ValueId& v : values) out.insert(v.GetValueEnum());
    return out;
}

bool Holds(const std::vector<ValueId>& values, const ValueId& value) {
    return std::find(values.begin(), values.end(), value) != values.end();
}

CZString DumpValues(const std::vector<ValueId>& values) { return ValueId::GetVectorOfValuesDumpDisplayString(values); }

}  // namespace

CbrContext::CbrContext() : m_application(ValueIds::kApplications_UnknownApplication) {}

SharedPtr<CbrContext> CbrContext::CreateFromSettings(const SettingIdWithContext& item, const Settings& settings,
                                                     const int& delta, const ValueId& application, const tm& now) {
    // The unique_ptr owns the object while it is being filled, so a failed read frees it and the
    // caller gets a null pointer. Ownership moves to the SharedPtr only after success.
    std::unique_ptr<CbrContext> context(new CbrContext());
    if (!context->PopulateFromSettings(item, settings, delta, application, now)) return SharedPtr<CbrContext>();
    return SharedPtr<CbrContext>(context.release());
}

bool CbrContext::PopulateFromSettings(const SettingIdWithContext& item, const Settings& settings, const int& delta,
                                      const ValueId& application, const tm& now) {
    std::unique_ptr<SettingIdWithContext> context =
        settings.MakeSettingIdWithContext(item, F(FeatureIds::kContext), false);
    if (!context) return false;
    // A missing path is remembered here instead of returned at once. The remaining fields are
    // still read, but a false result at the end makes CreateFromSettings drop the whole object.
    bool result = true;

    std::unique_ptr<SettingIdWithContext> user =
        settings.MakeSettingIdWithContext(*context, F(FeatureIds::kUserName), false);
    std::unique_ptr<SettingIdWithContext> domain =
        settings.MakeSettingIdWithContext(*context, F(FeatureIds::kUserDomain), false);
    // The name read has to return 1 for this to count as a user restriction. The return value for
    // the domain is not looked at: the domain takes part in comparison and in the dump but creates
    // no condition.
    if (user)
        m_userRestricted = settings.GetStringValue(*user, m_userName) == 1;
    else
        result = false;
    if (domain)
        settings.GetStringValue(*domain, m_userDomain);
    else
        result = false;

    m_application = application;

    // Separates two cases: a path that cannot be made spoils the whole read through result, while
    // a status other than 1 or an empty list just means that this list sets no limit.
    auto readList = [&](int feature, std::vector<ValueId>& out) {
        std::unique_ptr<SettingIdWithContext> path = settings.MakeSettingIdWithContext(*context, F(feature), false);
        if (!path) {
            result = false;
            return false;
        }
        int status = 3;
        ListOfValuesSettingsReference list = settings.GetListOfValuesValue(*path, status);
        if (status == 1) list.GetVectorOfValues(out);
        return status == 1 && !out.empty();
    };
    m_hasApplications = readList(FeatureIds::kApplications, m_applications);
    m_hasApplicationsAllBut = readList(FeatureIds::kApplicationsAllBut, m_applicationsAllBut);

    m_applicationMatches = false;
    // Either list is enough for a match. With an all-but list of A and B, application C matches
    // because it is not exempted. With only an applications list of A, C does not match and the
    // context becomes inactive. With neither list, m_applicationMatches stays false but m_active
    // is left alone.
    if (m_hasApplicationsAllBut && !Holds(m_applicationsAllBut, m_application)) m_applicationMatches = true;
    if (!m_applicationMatches && m_hasApplications && Holds(m_applications, m_application)) m_applicationMatches = true;
    if ((m_hasApplications || m_hasApplicationsAllBut) && !m_applicationMatches) m_active = false;

    SharedPtr<JobCreationTimes> times = JobCreationTimes::CreateFromSettings(*context, settings, delta);
    // No creation times means no time limit, so m_active is untouched in the else branch. When
    // times exist, now must fall inside them or the context becomes inactive.
    if (times.Get()) {
        m_times = *times;
        m_hasTimes = true;
        m_inTimeWindow = m_times.IsDayAndTimeRestricted(now);
        if (!m_inTimeWindow) m_active = false;
    } else {
        m_hasTimes = false;
        m_inTimeWindow = false;
        m_times = JobCreationTimes();
    }
    // A context without any limit is rejected, since it would add no condition to a trigger.
    if (!m_userRestricted && !m_hasApplications && !m_hasApplicationsAllBut && !m_hasTimes) return false;
    return result;
}

void CbrContext::PopulateConstraintCondition(CbrConstraintServices& services, SharedPtr<Condition>& trigger,
                                             bool) const {
    if (!m_active) return;
    const FeatureIdWithContext job = CbrConstraintServices::JobLevel();
    // The condition does not name the user. It tests a job switch that CbrDataSource sets to true,
    // and the time condition below works the same way. The local c is needed because
    // AddOrAssignCondition takes a non-const reference.
    if (m_userRestricted) {
        SharedPtr<Condition> c =
            services.BuildCondition(job, F(FeatureIds::kZdrvCbrUserRestricted), EQUAL_TO, true, ConditionOptions());
        CbrConstraintServices::AddOrAssignCondition(trigger, c);
    }
    if (m_hasApplications) {
        SharedPtr<Condition> c =
            services.BuildCondition(job, F(FeatureIds::kCreatorNamePdl), EQUAL_TO, m_applications, ConditionOptions());
        CbrConstraintServices::AddOrAssignCondition(trigger, c);
    }
    if (m_hasApplicationsAllBut) {
        SharedPtr<Condition> c = services.BuildCondition(job, F(FeatureIds::kCreatorNamePdl), NOT_EQUAL_TO,
                                                         m_applicationsAllBut, ConditionOptions());
        CbrConstraintServices::AddOrAssignCondition(trigger, c);
    }
    // A time set that is empty adds no condition, even when the window test succeeded.
    if (m_inTimeWindow && !m_times.IsEmpty()) {
        SharedPtr<Condition> c =
            services.BuildCondition(job, F(FeatureIds::kZdrvCbrTimeRestricted), EQUAL_TO, true, ConditionOptions());
        CbrConstraintServices::AddOrAssignCondition(trigger, c);
    }
}

void CbrContext::GetApplicationRelatedValues(std::vector<ValueId>& applications, std::vector<ValueId>& allBut) const {
    // Appends without clearing, because CbrList calls this for one context after another with the
    // same two vectors.
    applications.insert(applications.end(), m_applications.begin(), m_applications.end());
    allBut.insert(allBut.end(), m_applicationsAllBut.begin(), m_applicationsAllBut.end());
}

bool CbrContext::operator==(const CbrContext& other) const {
    // CbrList uses this comparison to decide whether two save restrictions can be merged. Lists
    // and times are compared only when their flags are set, and the evaluated results count as
    // well as the stored limits.
    if (m_active != other.m_active || m_userRestricted != other.m_userRestricted || m_userName != other.m_userName ||
        m_userDomain != other.m_userDomain || m_application != other.m_application ||
        m_applicationMatches != other.m_applicationMatches)
        return false;
    if (m_hasApplications != other.m_hasApplications ||
        (m_hasApplications && AsSet(m_applications) != AsSet(other.m_applications)))
        return false;
    if (m_hasApplicationsAllBut != other.m_hasApplicationsAllBut ||
        (m_hasApplicationsAllBut && AsSet(m_applicationsAllBut) != AsSet(other.m_applicationsAllBut)))
        return false;
    if (m_hasTimes != other.m_hasTimes || m_inTimeWindow != other.m_inTimeWindow) return false;
    return !m_hasTimes || m_times == other.m_times;
}

CZString CbrContext::GetDumpDisplayString() const {
    // Pieces are collected first so that the separator falls only between them. User u1 in domain
    // d1 with no other limit gives "If User = u1 @ d1".
    std::vector<CZString> pieces;
    if (m_userRestricted) {
        CZString p(u"If User = ");
        p += m_userName;
        if (!m_userDomain.IsEmpty()) {
            p += u" @ ";
            p += m_userDomain;
        }
        pieces.push_back(p);
    }
    if (m_hasApplications) {
        CZString p(u"If App is one of ");
        p += DumpValues(m_applications);
        pieces.push_back(p);
    }
    if (m_hasApplicationsAllBut) {
        CZString p(u"If App is NOT one of ");
        p += DumpValues(m_applicationsAllBut);
        pieces.push_back(p);
    }
    if (m_hasTimes) {
        CZString p(u"If Time matches ");
        p += m_times.GetDumpDisplayString();
        p += u" [Current time does";
        p += m_inTimeWindow ? u"]" : u" NOT]";
        pieces.push_back(p);
    }
    CZString out;
    for (size_t i = 0; i < pieces.size(); ++i) {
        if (i) out += u"; ";
        out += pieces[i];
    }
    return out;
}
