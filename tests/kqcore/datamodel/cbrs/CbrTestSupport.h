#pragma once
// Restriction documents for the restriction tests: items written into a
// restriction settings instance and exported as the printer would send
// them.
#include <memory>
#include <string>
#include <vector>
#include "datamodel/attributes/CapabilityId.h"
#include "datamodel/attributes/OptionValue.h"
#include "datamodel/translators/CbrTranslator.h"
#include "tests/kqcore/PathBuilder.h"
#include "tests/kqcore/TestXmlTranslator.h"
#include "datamodel/ground/FeatureIds.h"

namespace kqcoretest {

class CbrDocument {
public:
    enum : int {
        kItems = FeatureIds::kContextBasedRestrictions,
        kContext = FeatureIds::kContext,
        kUserName = FeatureIds::kUserName,
        kApplications = FeatureIds::kApplications,
        kAllBut = FeatureIds::kApplicationsAllBut,
        kTimes = FeatureIds::kJobCreationTimes,
        kDays = FeatureIds::kDaysOfWeek,
        kPeriods = FeatureIds::kDayTimePeriods,
        kRestricted = FeatureIds::kRestricted,
        kRestrictedAllBut = FeatureIds::kRestrictedAllBut,
        kWebLink = FeatureIds::kWebLinkUserRestrictions,
    };

    CbrDocument()
        : m_settings(SettingsContext(DataModelIds::SETTINGS_CBRS, &m_changes, &m_events, nullptr, nullptr,
                                     &m_s.upgrade, true, DataModelIds::IOECONTEXT_INCLUSIVE, true, false, 0)) {}

    static FeatureId F(int n) { return FeatureId(static_cast<DataModelIds::tagFeatureEnum>(n)); }
    static ValueId V(int n) { return ValueId(static_cast<DataModelIds::tagValueEnum>(n)); }
    static FeatureIdWithContext ItemPath(unsigned item) { return Path({Feat(kItems), Item(item)}); }
    static FeatureIdWithContext ContextPath(unsigned item) { return Path({Feat(kItems), Item(item), Feat(kContext)}); }

    CbrDocument& User(unsigned item, const char16_t* name) {
        FeatureIdWithContext p = ContextPath(item);
        p.PushSetting(F(kUserName));
        m_settings.SetStringValue(p, CZString(name));
        return *this;
    }
    CbrDocument& UnspecifiedUser(unsigned item) {
        FeatureIdWithContext p = ContextPath(item);
        p.PushSetting(F(kUserName));
        m_settings.SetStringValue(p, CZString(u"x"));
        m_settings.SetIsSpecified(p, false);
        return *this;
    }
    CbrDocument& Applications(unsigned item, int feature, const std::vector<int>& values) {
        FeatureIdWithContext p = ContextPath(item);
        p.PushSetting(F(feature));
        m_settings.SetListOfOptionValues(p, Ids(values));
        return *this;
    }
    // Entry of job-creation-times: days (may be empty) and periods.
    CbrDocument& Times(unsigned item, unsigned entry, const std::vector<int>& days,
                       const std::vector<RangeOfInteger>& periods) {
        FeatureIdWithContext e = ContextPath(item);
        e.PushSetting(F(kTimes));
        e.PushListOfValuesItemId(ListOfValuesItemId(entry));
        if (!days.empty()) {
            FeatureIdWithContext d = e;
            d.PushSetting(F(kDays));
            m_settings.SetListOfOptionValues(d, Ids(days));
        }
        if (!periods.empty()) {
            FeatureIdWithContext p = e;
            p.PushSetting(F(kPeriods));
            m_settings.SetListOfRangesOfInteger(p, periods);
        }
        return *this;
    }
    // A supported-values capability of feature inside restricted (or restricted-all-but).
    CbrDocument& Values(unsigned item, int feature, const std::vector<int>& values, bool allBut = false) {
        m_settings.SetListOfOptionValues(*Capability(item, feature, DataModelIds::CAPTYPE_SUPPORTED_VALUES, allBut),
                                         Ids(values));
        return *this;
    }
    // A supported-features capability of feature inside restricted.
    CbrDocument& Features(unsigned item, int feature, const std::vector<int>& features) {
        std::vector<FeatureId> ids;
        for (int f : features) ids.push_back(F(f));
        m_settings.SetListOfFeatureIds(*Capability(item, feature, DataModelIds::CAPTYPE_SUPPORTED_FEATURES, false), ids);
        return *this;
    }
    // A side setting of the item: the fall-back value of feature.
    CbrDocument& Side(unsigned item, int feature, int value) {
        FeatureIdWithContext p = ItemPath(item);
        p.PushSetting(F(feature));
        m_settings.SetOptionValue(p, V(value));
        return *this;
    }
    CbrDocument& Link(const char16_t* link) {
        m_settings.SetStringValue(Path({Feat(kWebLink)}), CZString(link));
        return *this;
    }

    Settings& GetSettings() { return m_settings; }

    ByteBuffer Bytes() {
        CbrTranslator translator(std::unique_ptr<AttributeFilter>(new AllFeaturesAttributeFilter(&m_s.policies,
                                                                                                 DataModelIds::IOECONTEXT_INCLUSIVE)),
                                 m_s.creator, m_s.policies, m_s.upgrade, m_settings);
        ByteBuffer out;
        translator.ExportToBuffer(out, AttributeTranslatorForXml::E_RAW_XML_OUTPUT, true);
        return out;
    }
    std::string Xml() {
        const ByteBuffer b = Bytes();
        return std::string(b.begin(), b.end());
    }

private:
    static std::vector<SharedPtr<AttributeId>> Ids(const std::vector<int>& values) {
        std::vector<SharedPtr<AttributeId>> ids;
        for (int v : values) ids.push_back(SharedPtr<AttributeId>(new ValueId(V(v))));
        return ids;
    }
    std::unique_ptr<SettingIdWithContext> Capability(unsigned item, int feature, DataModelIds::CapabilityTypeEnum type,
                                                     bool allBut) {
        FeatureIdWithContext list = ItemPath(item);
        list.PushSetting(F(allBut ? kRestrictedAllBut : kRestricted));
        // The collection must exist before a member is placed in it.
        return m_settings.MakeSettingIdWithContext(list, CapabilityId(static_cast<DataModelIds::tagFeatureEnum>(feature), type),
                                                   false);
    }

    TestXmlSettings m_s;
    FeatureChangeObserverManager m_changes{CZString(u"cbr document")};
    EventObserverManager m_events{CZString(u"cbr document events")};
    Settings m_settings;
};

}  // namespace kqcoretest
