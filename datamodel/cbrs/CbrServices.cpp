#include "datamodel/cbrs/CbrServices.h"

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <set>
#include "datamodel/attributes/FeatureIdWithContext.h"
#include "datamodel/attributes/ListOfValuesItemId.h"
#include "datamodel/cbrs/CbrConstraintServices.h"
#include "datamodel/cbrs/CbrDataSource.h"
#include "datamodel/cbrs/CbrTexts.h"
#include "datamodel/datamodeldll/settings/Settings.h"
#include "datamodel/translators/CbrTranslator.h"
#include "datamodel/translators/AttributeFilterCreator.h"
#include "utilities/ground/ExecutionContext.h"
#include "utilities/ground/ExecutionContextIds.h"
#include "utilities/ground/ThrowSupport.h"
#include "utilities/utilitiesdll/texts/ProductStringLoader.h"
#include "datamodel/ground/FeatureIds.h"

using namespace DataModelIds;

namespace {

FeatureId F(int n) { return FeatureId(static_cast<tagFeatureEnum>(n)); }

std::set<int> Numbers(const std::vector<ValueId>& values) {
    std::set<int> out;
    for (const ValueId& v : values)
        if (v.GetValueEnum() != VALUE_ANY) out.insert(v.GetValueEnum());
    return out;
}

}  // namespace

tm CbrServices::LocalNow() {
    const std::time_t now = std::time(nullptr);
    tm local{};
    localtime_r(&now, &local);
    return local;
}

CbrServices::CbrServices(CbrDataSource& source, IConstraintsIntegratorMkII& integrator, EventObserverManager& events,
                         IAttributeFilterCreator& creator, const FeaturePolicies& policies,
                         DataModelObserverInterfaces& observers, TranslatorUpgradeServices& upgrade,
                         ProductStringLoader& strings, const Clock& clock)
    : IConstraintMsgGenerator(CMT_CBR_MESSAGE),
      m_source(source),
      m_integrator(integrator),
      m_events(events),
      m_creator(creator),
      m_observers(observers),
      m_policies(policies),
      m_upgrade(upgrade),
      m_strings(strings),
      m_changes(CZString(u"CbrFeatureChangeObserverManager")),
      m_created(clock ? clock() : LocalNow()),
      m_settings(new Settings(SettingsContext(SettingsInstanceId(SETTINGS_CBRS), &m_changes, &m_events, nullptr,
                                              nullptr, &m_upgrade, true, IOECONTEXT_EXCLUSIVE, true, false, 0))) {}

CbrServices::~CbrServices() = default;

int CbrServices::GetRoundedDeviceTimeDelta(const int& delta) {
    const std::int64_t d = delta;
    const std::int64_t magnitude = d < 0 ? -d : d;
    const std::int64_t r = magnitude % 3600;
    std::int64_t rounded = magnitude;
    if (r == 0) return delta;
    if (r < 210)
        rounded = magnitude - r;
    else if (r > 3390)
        rounded = magnitude - r + 3600;
    else
        return delta;
    const std::int64_t result = d < 0 ? -rounded : rounded;
    // Rounding the largest magnitudes away from zero may leave int: keep d.
    if (result > INT32_MAX || result < INT32_MIN) return delta;
    return static_cast<int>(result);
}

std::unique_ptr<CbrTranslator> CbrServices::CreateCbrTranslator(Settings& settings) const {
    return std::unique_ptr<CbrTranslator>(
        new CbrTranslator(m_creator.CreateAttributeFilter(FPE_CBR_FEATURES, IOECONTEXT_EXCLUSIVE, IOEFE_INCLUSIVE),
                          m_creator, m_policies, m_upgrade, settings));
}

CbrConstraintServices& CbrServices::GetCbrConstraintServices() {
    if (!m_constraints) {
        SharedPtr<IConstraintMsgGenerator> self(this, false);
        m_constraints.reset(new CbrConstraintServices(m_integrator, self));
    }
    return *m_constraints;
}

// Device-sent documents are outside input: the lists the restrictions walk
// are bounded.
void CbrServices::CheckBounds() const {
    const Settings& s = *m_settings;
    std::unique_ptr<SettingIdWithContext> items =
        s.MakeSettingIdWithContext(FeatureIdWithContext(), F(FeatureIds::kContextBasedRestrictions), false);
    if (!items) return;
    const unsigned count = s.GetNumberOfListOfValuesItems(*items);
    auto refuse = [](const char16_t* what) {
        ZLR_THROW(ExceptionInvalidArgument, u"restriction document refused: too many %s", what);
    };
    if (count > CbrLimits::kMaxRestrictionItems) refuse(u"restrictions");
    auto listSize = [&](const SettingIdWithContext& base, int feature, unsigned& size) {
        std::unique_ptr<SettingIdWithContext> path = s.MakeSettingIdWithContext(base, F(feature), false);
        std::vector<ValueId> values;
        size = 0;
        if (!path) return path;
        if (feature == FeatureIds::kDayTimePeriods) {
            std::vector<RangeOfInteger> ranges;
            s.GetListOfRangesOfIntegerValue(*path, ranges);
            size = static_cast<unsigned>(ranges.size());
        } else if (feature == FeatureIds::kJobCreationTimes) {
            size = s.GetNumberOfListOfValuesItems(*path);
        } else {
            s.GetListOfValuesAsVector(*path, values);
            size = static_cast<unsigned>(values.size());
        }
        return path;
    };
    for (unsigned i = 0; i < count; ++i) {
        std::unique_ptr<SettingIdWithContext> item = items->Clone();
        item->PushListOfValuesItemId(ListOfValuesItemId(i));
        std::unique_ptr<SettingIdWithContext> context =
            s.MakeSettingIdWithContext(*item, F(FeatureIds::kContext), false);
        if (!context) continue;
        unsigned size = 0;
        listSize(*context, FeatureIds::kApplications, size);
        if (size > CbrLimits::kMaxListItems) refuse(u"applications");
        listSize(*context, FeatureIds::kApplicationsAllBut, size);
        if (size > CbrLimits::kMaxListItems) refuse(u"applications");
        std::unique_ptr<SettingIdWithContext> times = listSize(*context, FeatureIds::kJobCreationTimes, size);
        if (size > CbrLimits::kMaxListItems) refuse(u"job creation times");
        for (unsigned t = 0; times && t < size; ++t) {
            std::unique_ptr<SettingIdWithContext> entry = times->Clone();
            entry->PushListOfValuesItemId(ListOfValuesItemId(t));
            unsigned inner = 0;
            listSize(*entry, FeatureIds::kDaysOfWeek, inner);
            if (inner > CbrLimits::kMaxListItems) refuse(u"days");
            listSize(*entry, FeatureIds::kDayTimePeriods, inner);
            if (inner > CbrLimits::kMaxListItems) refuse(u"periods");
        }
    }
}

void CbrServices::ImportCbrXmlData(const ByteBuffer& document, int delta) {
    ZLR_EXECUTION_CONTEXT(ECIE_IMPORT_CBR_XML_DATA, CZString());
    CreateCbrTranslator(*m_settings)
        ->ImportFromBuffer(document, AttributeTranslator::E_EXTERNAL_DATA_MAY_BE_OLD_VERSION,
                           AttributeTranslator::E_ACTION_REPLACE);
    CheckBounds();
    CZString link;
    const int status = m_settings->GetStringValue(FeatureIdWithContext(F(FeatureIds::kWebLinkUserRestrictions)), link);
    m_source.SetUserRestrictionsWebLink(link, status == 1);
    m_changes.NotifyObservers();
    const int rounded = GetRoundedDeviceTimeDelta(delta);
    const ValueId application = m_source.GetCurrentApplication();
    CbrList list = CbrList::CreateFromSettings(FeatureIdWithContext(), *m_settings, rounded, application, m_created);
    if (!m_list.IsEmpty()) m_replaced.push_back(m_list);
    m_list = list;
    m_list.AddCbrConstraints(GetCbrConstraintServices(), m_observers, false);
}

bool CbrServices::IsEqual(const IConstraintMsgGenerator& other) const {
    return GetConstraintMsgTypeEnum() == other.GetConstraintMsgTypeEnum() && this == &other;
}

bool CbrServices::LessThan(const IConstraintMsgGenerator& other) const {
    if (GetConstraintMsgTypeEnum() != other.GetConstraintMsgTypeEnum())
        return GetConstraintMsgTypeEnum() < other.GetConstraintMsgTypeEnum();
    return std::less<const IConstraintMsgGenerator*>()(this, &other);
}

// ---- Messages and report

CZString CbrServices::GenerateMessage(const std::vector<SharedPtr<IConstraintMsgRequest>>& requests) const {
    CbrList collected;
    for (const SharedPtr<IConstraintMsgRequest>& request : requests)
        if (request.Get() && request->GetConstraintMsgTypeEnum() == CMT_CBR_MESSAGE)
            if (const CbrInstance* instance = dynamic_cast<const CbrInstance*>(request.Get()))
                collected.AddCbrInstance(*instance);
    for (unsigned k = 0; k < collected.GetNumberOfInstances(); ++k) {
        const CZString name = m_strings.GetStringForFeature(collected.GetCbrInstance(k).GetTargetFeature().GetFeatureEnum());
        for (unsigned j = 0; j < m_list.GetNumberOfInstances(); ++j) {
            const CbrInstance& candidate = m_list.GetCbrInstance(j);
            if (m_strings.GetStringForFeature(candidate.GetTargetFeature().GetFeatureEnum()) != name) continue;
            bool sameRestrictions = false, sameContext = false;
            for (unsigned c = 0; c < collected.GetNumberOfInstances(); ++c) {
                const CbrInstance& have = collected.GetCbrInstance(c);
                if (!(have.GetRestrictionList() == candidate.GetRestrictionList())) continue;
                sameRestrictions = true;
                if (have.GetContext() == candidate.GetContext()) sameContext = true;
            }
            if (sameRestrictions && !sameContext) collected.AddCbrInstance(candidate);
        }
    }
    if (collected.IsEmpty()) return CZString();
    return GetCbrDescriptionForSingleFeature(collected.GetCbrInstance(0).GetTargetFeature(), collected, true);
}

CZString CbrServices::GetCbrDescriptionForSingleFeature(const FeatureId&, const CbrList& list, bool rows) const {
    const CZString values = GetRestrictedValuesDescription(list);
    bool timeCounts = !rows, appCounts = !rows;
    for (unsigned i = 0; rows && i < list.GetNumberOfInstances(); ++i) {
        const CbrInstance& instance = list.GetCbrInstance(i);
        if (!instance.IsActive()) continue;
        if (instance.GetContext().IsInTimeWindow()) timeCounts = true;
        if (instance.GetContext().ApplicationMatches()) appCounts = true;
    }
    if (values.IsEmpty()) return values;
    CZString out = values;
    bool addedTime = false;
    if (timeCounts) {
        const CZString times = GetDateTimeContextDescription(list);
        if (!times.IsEmpty()) {
            out += u"\r\n";
            out += times;
            addedTime = true;
        }
    }
    if (appCounts) {
        const CZString apps = GetApplicationContextDescription(list);
        if (!apps.IsEmpty()) {
            out += !rows && addedTime ? u"\r\r\n" : u"\r\n";
            out += apps;
        }
    }
    return out;
}

CZString CbrServices::GetRestrictedValuesDescription(const CbrList& list) const {
    std::vector<ValueId> values;
    list.GetAllRestrictedValues(values);
    CZString out = m_strings.LoadStringW(CbrTexts::kValuesLead);
    out += u" ";
    bool first = true;
    for (int v : Numbers(values)) {
        if (!first) out += u", ";
        out += m_strings.GetStringForValue(v);
        first = false;
    }
    return out;
}

CZString CbrServices::GetApplicationContextDescription(const CbrList& list) const {
    std::vector<ValueId> applications, allBut;
    list.GetAllApplicationRelatedValues(applications, allBut);
    std::set<int> under = Numbers(applications), exempt = Numbers(allBut);
    auto names = [](unsigned lead, const std::set<int>& set, const ProductStringLoader& strings) {
        CZString out = strings.LoadStringW(lead);
        out += u" ";
        bool first = true;
        for (int v : set) {
            if (!first) out += u", ";
            out += ValueId(static_cast<tagValueEnum>(v)).GetValueName();
            first = false;
        }
        return out;
    };
    if (!exempt.empty()) {
        for (int v : under) exempt.erase(v);
        if (exempt.empty()) return CZString();
        return names(CbrTexts::kAppsAllButLead, exempt, m_strings);
    }
    if (!under.empty()) return names(CbrTexts::kAppsLead, under, m_strings);
    return CZString();
}

CZString CbrServices::GetDateTimeContextDescription(const CbrList& list) const {
    JobCreationTimes times;
    if (!list.GetAllRestrictedDateTimes(times)) return CZString();
    return times.GetDescription(m_strings);
}

void CbrServices::GetCbrReportForUi(std::vector<std::pair<CZString, CZString>>& report) const {
    report.clear();
    report.reserve(m_list.GetNumberOfInstances());
    if (m_list.IsEmpty()) return;
    std::vector<std::pair<FeatureId, CbrList>> groups;
    m_list.GetCbrInstancesByTargetFeature(m_strings, groups);
    for (const auto& group : groups)
        report.emplace_back(m_strings.GetStringForFeature(group.first.GetFeatureEnum()),
                            GetCbrDescriptionForSingleFeature(group.first, group.second, false));
}
