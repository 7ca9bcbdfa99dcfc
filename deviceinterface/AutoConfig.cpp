#include "deviceinterface/AutoConfig.h"
#include <algorithm>
#include <string>
#include "datamodel/attributes/FeatureId.h"
#include "datamodel/attributes/FeatureIdWithContext.h"
#include "datamodel/datamodeldll/featureservices/FeatureServices.h"
#include "datamodel/datamodeldll/featureservices/OptionFeatureRef.h"
#include "datamodel/datamodeldll/featureservices/ScalarFeatureRefs.h"
#include "deviceinterface/CacheBlob.h"
#include "deviceinterface/DownloadThreadScope.h"
#include "environment/Printer.h"
#include "utilities/registry/DataCache.h"
#include "utilities/ground/Exceptions.h"
#include "platform/process/WinThread.h"

namespace {

using Rules = AutoConfig::Rules;

const WCHAR* const kVariableMarker = u"*VAR";
const WCHAR* const kHasRunValue = u"AutoConfigHasRun";
const WCHAR* const kAlwaysFirstRunProduct = u"DO37";
const ULONG kCacheKeyNumber = 0x8CF00D42;
// Rows one walk reads at most.
const int kMaxWalkRows = 1024;
// Rules and entries a mapping file or cache blob gives at most.
const size_t kMaxRules = 4096;

const struct {
    const WCHAR* keyword;
    UINT32 type;
} kRuleTypes[] = {
    {u"ACF_VALUE_EQUALS_MAP", AutoConfigInfo::ACF_VALUE_EQUALS_MAP},
    {u"ACF_VALUE_CONTAINS_MAP", AutoConfigInfo::ACF_VALUE_CONTAINS_MAP},
    {u"ACF_SEQUENCE_EQUALS", AutoConfigInfo::ACF_SEQUENCE_EQUALS},
    {u"ACF_SEQUENCE_CONTAINS", AutoConfigInfo::ACF_SEQUENCE_CONTAINS},
    {u"ACF_SEQUENCE_CONTAINS_OID", AutoConfigInfo::ACF_SEQUENCE_CONTAINS_OID},
    {u"ACF_SEQUENCE_CONTAINS_PRIORITY_MATCH", AutoConfigInfo::ACF_SEQUENCE_CONTAINS_PRIORITY_MATCH},
};

// The next ";"-ended field of rest (the rest of the line when there is no
// ";"); rest continues after it.
CZString NextField(CZString& rest, bool trimTrailingBlanks) {
    CZString field;
    const int end = rest.Find(u';');
    if (end < 0) {
        field = rest;
        rest = CZString();
    } else {
        field = rest.Left(end);
        rest = rest.Mid(end + 1);
    }
    if (trimTrailingBlanks) field.TrimRight(u" \t");
    return field;
}

bool IsStopEventSet(HANDLE stopEvent) { return stopEvent != nullptr && WaitForSingleObject(stopEvent, 0) == WAIT_OBJECT_0; }

// The value of the first pair that matches text, or empty (see the rule types).
CZString Lookup(AutoConfigInfo& rule, const CZString& text) {
    const bool priority = rule.ruleType == AutoConfigInfo::ACF_SEQUENCE_CONTAINS_OID ||
                          rule.ruleType == AutoConfigInfo::ACF_SEQUENCE_CONTAINS_PRIORITY_MATCH;
    const bool contains = priority || rule.ruleType == AutoConfigInfo::ACF_VALUE_CONTAINS_MAP ||
                          rule.ruleType == AutoConfigInfo::ACF_SEQUENCE_CONTAINS;
    const size_t count = priority && rule.matchLimit >= 0
                             ? std::min(rule.mapping.size(), static_cast<size_t>(rule.matchLimit))
                             : rule.mapping.size();
    for (size_t i = 0; i < count; ++i) {
        const std::pair<CZString, CZString>& pair = rule.mapping[i];
        const bool match = contains ? text.Find(pair.first.c_str()) >= 0 : text == pair.first;
        if (!match) continue;
        if (priority) rule.matchLimit = static_cast<INT32>(i);
        return pair.second;
    }
    return CZString();
}

// The text after the last "." of oid.
CZString RowIndex(const CZString& oid) {
    const int dot = oid.ReverseFind(u'.');
    return dot < 0 ? oid : oid.Mid(dot + 1);
}

// The variable reference of an identifier: from "*VAR" up to and including its last "*".
bool ReplaceVariable(AutoConfigInfo& rule, const AutoConfig::Variables& variables, bool& skip) {
    skip = false;
    const int start = rule.objectIdentifier.Find(kVariableMarker);
    if (start < 0) return false;
    const int last = rule.objectIdentifier.ReverseFind(u'*');
    const CZString reference = rule.objectIdentifier.Mid(start, last - start + 1);
    auto found = variables.find(reference);
    if (found == variables.end()) return false;
    if (found->second == CZString(u"UNSPECIFIED")) {
        skip = true;
        return false;
    }
    rule.objectIdentifier =
        rule.objectIdentifier.Left(start) + found->second + rule.objectIdentifier.Mid(last + 1);
    return true;
}

// A device reached through kqcoms' SNMP transaction.
class SnmpDevice : public AutoConfig::Device {
public:
    SnmpDevice(ComsDelayLoad::SnmpSession& session, const CZString& address) : m_session(session), m_address(address) {}
    bool Get(const CZString& oid, ComsDelayLoad::SnmpAnswer& answer) override {
        return m_session.Get(m_address, oid, answer);
    }
    void Walk(const CZString& column, const ComsDelayLoad::SnmpSession::AnswerVisitor& visit) override {
        m_session.WalkAnswers(m_address, column, visit, kMaxWalkRows);
    }

private:
    ComsDelayLoad::SnmpSession& m_session;
    CZString m_address;
};

}  // namespace

const WCHAR* const AutoConfig::kProbeOid = u"1.3.6.1.2.1.1.2.0";

AutoConfig::Device::~Device() = default;

AutoConfig::AutoConfig(const CZString& community)
    : ThreadedBidi(DataModelIds::EVENT_UPDATE_AUTOCONFIG_DATA, DATA_MODEL_WAITS, CZString(u"ZAutoConfig"),
                   kCacheKeyNumber, -1),
      m_community(community),
      m_bFirstRun(false) {}

AutoConfig::~AutoConfig() { ShutDownThreads(); }

// ---- The mapping file ------------------------------------------------------------------------

Rules AutoConfig::ParseMappings(const ByteBuffer& file, const CZString& productName, bool firstRun) {
    Rules rules;
    AutoConfigInfo rule;
    bool inRule = false;
    bool knownType = false;
    const std::string text(file.begin(), file.end());
    size_t start = 0;
    while (start < text.size() && rules.size() < kMaxRules) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        CZString line(text.data() + start, static_cast<int>(end - start));
        start = end + 1;
        line.TrimRight(u" \t\r\n\v\f");
        if (line.IsEmpty() || line.Left(8) == CZString(u"comment;")) continue;
        if (!inRule) {
            rule = AutoConfigInfo();
            CZString rest = line;
            const CZString type = NextField(rest, false);
            knownType = false;
            for (const auto& known : kRuleTypes) {
                if (type == CZString(known.keyword)) {
                    rule.ruleType = known.type;
                    knownType = true;
                }
            }
            rule.feature = NextField(rest, true);
            rule.objectIdentifier = NextField(rest, true);
            rule.isVariable = rule.feature.Find(kVariableMarker) >= 0;
            inRule = true;
            continue;
        }
        CZString rest = line;
        rest.TrimLeft(u" \t");
        const CZString key = NextField(rest, true);
        if (key == CZString(u"end")) {
            // A rule of an unknown type is left out whole.
            if (knownType) rules.push_back(rule);
            inRule = false;
        } else if (key == CZString(u"default")) {
            rule.value = NextField(rest, true);
        } else if (key == CZString(u"model-default")) {
            const CZString product = NextField(rest, true);
            const CZString value = NextField(rest, true);
            if (firstRun && product == productName) rule.value = value;
        } else {
            rule.mapping.emplace_back(key, NextField(rest, true));
        }
    }
    return rules;
}

// ---- The queries ----------------------------------------------------------------------------

CZString AutoConfig::AnswerText(const ComsDelayLoad::SnmpAnswer& answer) {
    CZString text;
    if (answer.type == 2) {
        text.Format(u"%d", answer.intValue);
        return text;
    }
    const size_t length = answer.length < 0 ? 0 : std::min(static_cast<size_t>(answer.length), answer.value.size());
    size_t terminated = 0;
    while (terminated < length && answer.value[terminated] != 0) ++terminated;
    if (terminated == length) return length == 0 ? CZString() : CZString(answer.value.data(), static_cast<int>(length));
    for (size_t i = 0; i < length; ++i) {
        CZString unit;
        unit.Format(u"%02lX ", static_cast<unsigned long>(answer.value[i]));
        text += unit;
    }
    text.TrimRight(u' ');
    return text;
}

bool AutoConfig::RunQueries(Rules& rules, Variables& variables, Device& device, HANDLE stopEvent) {
    ComsDelayLoad::SnmpAnswer probe;
    if (!device.Get(CZString(kProbeOid), probe)) return false;
    for (AutoConfigInfo& rule : rules) {
        if (IsStopEventSet(stopEvent)) return false;
        bool skip = false;
        ReplaceVariable(rule, variables, skip);
        if (!skip && rule.ruleType <= AutoConfigInfo::ACF_VALUE_CONTAINS_MAP) {
            ComsDelayLoad::SnmpAnswer answer;
            if (device.Get(rule.objectIdentifier.Left(511), answer)) {
                const CZString result = Lookup(rule, AnswerText(answer));
                if (!result.IsEmpty()) rule.value = result;
            }
        } else if (!skip && rule.ruleType <= AutoConfigInfo::ACF_SEQUENCE_CONTAINS_PRIORITY_MATCH) {
            bool stopped = false;
            device.Walk(rule.objectIdentifier, [&](const ComsDelayLoad::SnmpAnswer& row) {
                const CZString result = Lookup(
                    rule, rule.ruleType == AutoConfigInfo::ACF_SEQUENCE_CONTAINS_OID ? row.oid : AnswerText(row));
                if (!result.IsEmpty()) rule.value = result;
                if (rule.value == CZString(u"ACF_GET_INDEX")) rule.value = RowIndex(row.oid);
                stopped = IsStopEventSet(stopEvent);
                return stopped;
            });
            if (stopped) return false;
        }
        if (rule.feature.Find(kVariableMarker) >= 0) {
            variables[rule.feature] = rule.value;
            rule.isVariable = true;
        }
    }
    return true;
}

// ---- The data model ------------------------------------------------------------------------

void AutoConfig::ApplyRules(const Rules& rules, FeatureServices& featureServices) {
    struct MassSet {
        explicit MassSet(FeatureServices& services) : m_services(services) { m_services.BeginMassSet(); }
        ~MassSet() { m_services.EndMassSet(); }
        FeatureServices& m_services;
    } massSet(featureServices);
    for (const AutoConfigInfo& rule : rules) {
        if (rule.isVariable || rule.value.IsEmpty()) continue;
        const FeatureIdWithContext feature{FeatureId(rule.feature)};
        if (rule.value == CZString(u"BOOLEAN_TRUE") || rule.value == CZString(u"BOOLEAN_FALSE")) {
            featureServices.GetBooleanFeature(feature).SetValue(rule.value == CZString(u"BOOLEAN_TRUE"));
        } else {
            featureServices.GetOptionFeature(feature).SetValue(rule.value, true);
        }
    }
}

void AutoConfig::PackRules(const Rules& rules, ByteBuffer& blob) {
    blob.clear();
    std::vector<const AutoConfigInfo*> kept;
    for (const AutoConfigInfo& rule : rules) {
        // A text over a 16-bit byte length cannot be written: left out.
        if (!rule.isVariable && rule.feature.GetLength() <= 0x7FFF && rule.value.GetLength() <= 0x7FFF)
            kept.push_back(&rule);
    }
    CacheBlobWriter writer(blob);
    writer.PutInt(static_cast<INT32>(kept.size()));
    for (const AutoConfigInfo* rule : kept) {
        writer.PutText(rule->feature);
        writer.PutText(rule->value);
    }
}

bool AutoConfig::UnpackRules(const ByteBuffer& blob, Rules& rules) {
    CacheBlobReader reader(blob);
    UINT32 count = 0;
    if (!reader.GetCount(count, 4) || count > kMaxRules) return false;
    Rules read;
    for (UINT32 i = 0; i < count; ++i) {
        AutoConfigInfo rule;
        if (!reader.GetText(rule.feature) || !reader.GetText(rule.value)) return false;
        read.push_back(rule);
    }
    rules.insert(rules.end(), read.begin(), read.end());
    return true;
}

// ---- The source ------------------------------------------------------------------------------

void AutoConfig::GetFeatureValuePairs(std::vector<CZString>& features, std::vector<CZString>& values) {
    ZLR_OWN_RESOURCE(m_resultLock);
    for (const AutoConfigInfo& rule : m_rules) {
        if (rule.isVariable || rule.value.IsEmpty()) continue;
        features.push_back(rule.feature);
        values.push_back(rule.value);
    }
}

AutoConfig::Rules AutoConfig::GetCurrentRules() {
    ZLR_OWN_RESOURCE(m_resultLock);
    return m_rules;
}

void AutoConfig::SetDefaults(const ProductData* productData, FeatureServices* featureServices) {
    if (productData != nullptr) GetProductData().CopyFromAnother(*productData, false, false);
    if (!GetAutoFile()) return;
    ParseAutoConfigMappings();
    if (featureServices != nullptr) UpdateDataModel_Internal(GetCurrentRules(), *featureServices);
}

bool AutoConfig::IsAlwaysFirstRunProduct() {
    return Printer::IsValidHandle(GetProductData().GetAssociatedPrinterHandle()) &&
           GetProductData().GetPrinterProductUniqueId().CompareNoCase(kAlwaysFirstRunProduct) == 0;
}

bool AutoConfig::IsFirstRunOfPrinter() {
    Printer printer(GetProductData().GetAssociatedPrinterHandle());
    if (!printer.IsValidHandle()) return false;
    ByteBuffer data;
    return !printer.GetPrinterDataW(CZString(kHasRunValue), data);
}

bool AutoConfig::AllowEmptyPortCaseToExecute() {
    if (GetProductData().GetPrinterProductUniqueId().CompareNoCase(kAlwaysFirstRunProduct) == 0) return true;
    return IsFirstRunOfPrinter();
}

bool AutoConfig::CreateGreatestAccessHandleIfPossible(const ProductData&) { return true; }

HANDLE AutoConfig::RunDownloadThread() {
    if (IsAlwaysFirstRunProduct()) {
        m_bFirstRun = true;
    } else if (IsFirstRunOfPrinter()) {
        const DWORD one = 1;
        Printer(GetProductData().GetAssociatedPrinterHandle())
            .SetPrinterDataW(CZString(kHasRunValue), REG_DWORD, reinterpret_cast<const BYTE*>(&one), sizeof one);
        m_bFirstRun = true;
    } else if (GetPortName().IsEmpty()) {
        return nullptr;
    }
    return StartThread(&AutoConfig::DownloadThread);
}

DWORD AutoConfig::DownloadThread(LPVOID parameter) {
    AutoConfig& self = *static_cast<AutoConfig*>(parameter);
    return RunDownloadScope(
        self.GetThreadToken(), ECIE_THREAD_RUN_AUTO_CONFIG, u"RunAutoConfig", [&] { self.Download(); }, false);
}

void AutoConfig::Download() {
    SetSuccess(false);
    if (!GetAutoFile()) return;
    ParseAutoConfigMappings();
    ExecuteQueries();
}

bool AutoConfig::GetAutoFile() {
    ZLR_OWN_RESOURCE(m_resultLock);
    m_mappingFile.clear();
    return GetProductData().LoadFile(ProductData::InfoAuto, m_mappingFile);
}

void AutoConfig::ParseAutoConfigMappings() {
    CZString productName;
    GetProductData().GetInfo(ProductData::InfoModelName, productName);
    ByteBuffer file;
    {
        ZLR_OWN_RESOURCE(m_resultLock);
        file = m_mappingFile;
    }
    Rules rules = ParseMappings(file, productName, m_bFirstRun);
    ZLR_OWN_RESOURCE(m_resultLock);
    m_rules.swap(rules);
}

void AutoConfig::ExecuteQueries() {
    if (GetPortName().IsEmpty()) return;
    ComsDelayLoad::SnmpSession session(GetStopEvent());
    session.UseCommunity(m_community);
    SnmpDevice device(session, GetPortName());
    Rules rules = GetCurrentRules();
    const bool success = RunQueries(rules, m_variables, device, GetStopEvent());
    {
        ZLR_OWN_RESOURCE(m_resultLock);
        m_rules.swap(rules);
    }
    SetSuccess(success);
}

bool AutoConfig::UpdateDataModelWithBidiInfo() {
    const Rules rules = GetCurrentRules();
    if (rules.empty()) return false;
    if (GetFeatureServices() != nullptr) UpdateDataModel_Internal(rules, *GetFeatureServices());
    return true;
}

bool AutoConfig::UpdateDataModelWithCachedBidiInfo() {
    if (m_cachedRules.empty()) return false;
    if (GetFeatureServices() != nullptr) UpdateDataModel_Internal(m_cachedRules, *GetFeatureServices());
    return true;
}

void AutoConfig::UpdateDataModel_Internal(const Rules& rules, FeatureServices& featureServices) {
    ZLR_OWN_RESOURCE(m_resultLock);
    ApplyRules(rules, featureServices);
}

bool AutoConfig::ProvideCacheDataBytes(ByteBuffer& bytes) {
    {
        ZLR_OWN_RESOURCE(m_resultLock);
        PackRules(m_rules, bytes);
    }
    const HANDLE printer = GetProductData().GetAssociatedPrinterHandle();
    try {
        ByteBuffer stored;
        DataCache(printer, GetCacheKey(), kCacheKeyNumber, true).GetCachedBytesValue(GetCacheValueName().c_str(), stored);
        if (stored.size() != bytes.size() || !std::equal(stored.begin(), stored.end(), bytes.begin()))
            Printer(printer).ClearDevmodeMergeCache();
    } catch (const ExceptionDataCacheFailure&) {
        Printer(printer).ClearDevmodeMergeCache();
    }
    return true;
}

bool AutoConfig::UnpackCachedDataBytes(const ByteBuffer& bytes) { return UnpackRules(bytes, m_cachedRules); }
