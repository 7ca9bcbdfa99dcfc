// DeviceStatusSNMP: the alerts. Quenta devices through the maker's status
// table with texts in the user's language; every other family through the
// Printer MIB alert table and, when that holds nothing serious, the Host
// Resources device and printer states.
#include <limits>
#include "deviceinterface/DeviceSnmp.h"
#include "deviceinterface/DeviceStatusSNMP.h"
#include "platform/system/WinString.h"
#include "datamodel/ground/ValueIds.h"

namespace {

using DataModelIds::tagValueEnum;

const WCHAR kLanguageTable[] = u"1.3.6.1.4.1.32473.8.51.4.1.1.5";
const WCHAR kStatusRows[] = u"1.3.6.1.4.1.32473.8.53.17.2.1.3";
// Indexed by the object name of the text wanted and then by language, as GetQuentaStatusStrings
// composes it.
const WCHAR kLocalizedTexts[] = u"1.3.6.1.4.1.32473.8.51.16.2.1.3";
const WCHAR kStatusRowText[] = u"1.3.6.1.4.1.32473.8.53.17.2.1.10.1";
const WCHAR kStatusRowSecondText[] = u"1.3.6.1.4.1.32473.8.53.17.2.1.11.1";
// The severity column of the Printer MIB alert table for device index 1; each row's last arc is
// the alert's index.
const WCHAR kAlertSeverity[] = u"1.3.6.1.2.1.43.18.1.1.2.1";
const WCHAR kDeviceStatus[] = u"1.3.6.1.2.1.25.3.2.1.5.1";
const WCHAR kPrinterStatus[] = u"1.3.6.1.2.1.25.3.5.1.1.1";
const WCHAR kDetectedErrorState[] = u"1.3.6.1.2.1.25.3.5.1.2.1";

tagValueEnum V(int value) { return static_cast<tagValueEnum>(value); }

DeviceStatus::_AlertInfo Alert(int severity, const CZString& text, const CZString& detail) {
    DeviceStatus::_AlertInfo alert;
    alert.severity = V(severity);
    alert.text = text;
    alert.detail = detail;
    return alert;
}

// Worse first: critical, warning, info.
int Rank(int severity) {
    // The severity constants are compared through this rank, so no code relies on the numeric
    // order of their values.
    return severity == ValueIds::kAlertSeverityLevel_Critical  ? 2
           : severity == ValueIds::kAlertSeverityLevel_Warning ? 1
                                                               : 0;
}

}  // namespace

// ---- Steps -----------------------------------------------------------------------------------------------

CZString DeviceStatusSNMP::DeviceLanguageCode(const CZString& userLanguage) {
    // Matched exactly, case included. English is the fallback, so the lookup in the device's table
    // has a code to search for in any user language.
    static const WCHAR* const kCodes[][2] = {{u"ESN", u"ES"}, {u"DEU", u"DE"}, {u"FRA", u"FR"},
                                             {u"ITA", u"IT"}, {u"JPN", u"JA"}, {u"PTB", u"PT"}};
    for (const auto& code : kCodes)
        if (userLanguage == code[0]) return CZString(code[1]);
    return CZString(u"EN");
}

bool DeviceStatusSNMP::LastArc(const WCHAR* oid, INT32& arc) {
    const CZString name(oid);
    const int dot = name.ReverseFind(u'.');
    // Refuses a name without a dot and one that ends in a dot, as neither has a last number. On
    // each false return arc keeps the caller's value, which callers use as their default.
    if (dot < 0 || dot + 1 >= name.GetLength()) return false;
    long long value = 0;
    for (int i = dot + 1; i < name.GetLength(); ++i) {
        const WCHAR c = name[i];
        if (c < u'0' || c > u'9') return false;
        value = value * 10 + (c - u'0');
        // Tested at each digit, so value is at most 2147483647 before the next multiplication and
        // the 64-bit sum cannot overflow, however long the digits run.
        if (value > std::numeric_limits<INT32>::max()) return false;
    }
    arc = static_cast<INT32>(value);
    return true;
}

std::vector<unsigned char> DeviceStatusSNMP::ValueBytes(const SimpleOID& record) {
    std::vector<unsigned char> bytes;
    int count = record.length;
    // A length outside 0 to 255 is taken as no bytes at all, not cut to 255.
    if (count < 0 || count > 255) count = 0;
    for (int i = 0; i < count; ++i) {
        const WCHAR c = record.value[i];
        if (c <= 0xFF) {
            // Widened bytes, and the code page's identical range.
            bytes.push_back(static_cast<unsigned char>(c));
            continue;
        }
        char back[4] = {};
        // A character above 0xFF came from the code page's own table: under code page 1252 the
        // byte 0x80 was decoded to U+20AC and is turned back into 0x80 here. One character can
        // give more than one byte, hence the buffer and the loop.
        const int n = WideCharToMultiByte(CP_ACP, 0, &c, 1, back, sizeof back, nullptr, nullptr);
        for (int k = 0; k < n; ++k) bytes.push_back(static_cast<unsigned char>(back[k]));
    }
    return bytes;
}

CZString DeviceStatusSNMP::DecodeUtf8Value(const SimpleOID& record) {
    const std::vector<unsigned char> bytes = ValueBytes(record);
    // The conversion rejects a zero size, so an empty value is answered first.
    if (bytes.empty()) return CZString();
    const char* data = reinterpret_cast<const char*>(bytes.data());
    const int size = static_cast<int>(bytes.size());
    // The first call only measures. As the size is passed explicitly, no terminator is counted,
    // and the string is built from exactly this many characters. Flags of 0 let invalid sequences
    // be replaced instead of failing the call.
    const int needed = MultiByteToWideChar(CP_UTF8, 0, data, size, nullptr, 0);
    if (needed <= 0) return CZString();
    std::vector<WCHAR> wide(static_cast<size_t>(needed));
    MultiByteToWideChar(CP_UTF8, 0, data, size, wide.data(), needed);
    return CZString(wide.data(), needed);
}

void DeviceStatusSNMP::AppendDeviceStateAlerts(INT32 deviceStatus, INT32 printerStatus,
                                               const std::vector<unsigned char>& errorState,
                                               std::vector<_AlertInfo>& alerts) {
    int severity = ValueIds::kAlertSeverityLevel_Info;
    // The printer status refines the device status: 3 (warning) with 4 (printing) gives a warning,
    // 5 (down) is critical whatever the printer says, and 2 (running) stays info.
    switch (deviceStatus) {
        case 1:
            severity = printerStatus == 6 ? ValueIds::kAlertSeverityLevel_Critical : ValueIds::kAlertSeverityLevel_Info;
            break;
        case 3:
        case 4:
            severity = printerStatus >= 3 && printerStatus <= 5 ? ValueIds::kAlertSeverityLevel_Warning
                                                                : ValueIds::kAlertSeverityLevel_Info;
            break;
        case 5: severity = ValueIds::kAlertSeverityLevel_Critical; break;
        default: break;
    }
    // Added in each case, so the list holds at least one entry after this call, even for a device
    // with nothing to report.
    alerts.push_back(Alert(severity, CZString(), CZString()));
    // An octet that was not sent reads as 0, so it raises no condition.
    const unsigned char first = errorState.size() > 0 ? errorState[0] : 0;
    const unsigned char second = errorState.size() > 1 ? errorState[1] : 0;
    // hrPrinterDetectedErrorState: noPaper 0x40, inputTrayEmpty 0x04 (second
    // octet), offline 0x02, noToner 0x10, doorOpen 0x08, jammed 0x04,
    // inputTrayMissing 0x80 (second), outputFull 0x08 (second).
    const struct {
        bool set;
        int severity;
    } conditions[] = {
        {(first & 0x40) != 0 || (second & 0x04) != 0, ValueIds::kAlertSeverityLevel_Warning},
        {(first & 0x02) != 0, ValueIds::kAlertSeverityLevel_Critical},
        {(first & 0x10) != 0, ValueIds::kAlertSeverityLevel_Warning},
        {(first & 0x08) != 0, ValueIds::kAlertSeverityLevel_Critical},
        {(first & 0x04) != 0, ValueIds::kAlertSeverityLevel_Critical},
        {(second & 0x80) != 0, ValueIds::kAlertSeverityLevel_Warning},
        {(second & 0x08) != 0, ValueIds::kAlertSeverityLevel_Critical},
    };
    // Several conditions may hold at once. The octets 0x50 and 0x08 add a warning for paper, a
    // warning for toner and a critical entry for the full output; low paper (0x80) and low toner
    // (0x20) in the first octet add none.
    for (const auto& condition : conditions)
        if (condition.set) alerts.push_back(Alert(condition.severity, CZString(), CZString()));
}

// ---- Readers ------------------------------------------------------------------------------------------------

bool DeviceStatusSNMP::GetQuentaStatusStrings(std::vector<_AlertInfo>& alerts) {
    DeviceSnmp snmp = Transaction();
    // -1 means the language has not been looked up yet; the index found is kept, so later passes
    // skip this walk.
    if (GetDeviceLanguageIndex() == -1) {
        // Stays 1 when no row has the code or the matching row's name has no usable last arc.
        INT32 index = 1;
        const CZString code = DeviceLanguageCode(m_statusText1);
        snmp.Walk(GetPortName(), CZString(kLanguageTable), [&](const SimpleOID& row) {
            if (code.Compare(row.value) != 0) return false;
            INT32 arc = 0;
            if (LastArc(row.oid, arc)) index = arc;
            return true;
        });
        SetDeviceLanguageIndex(index);
    }
    const INT32 language = GetDeviceLanguageIndex();

    snmp.Walk(GetPortName(), CZString(kStatusRows), [&](const SimpleOID& row) {
        // Row value 8 becomes 2 (critical), 2 becomes 1 (warning), and each other value 0 (info).
        const INT32 code = row.intValue == 8 ? 2 : row.intValue == 2 ? 1 : 0;
        SetStatusRowSeverity(code);
        if (code == 0) {
            alerts.push_back(Alert(ValueIds::kAlertSeverityLevel_Info, m_statusText2, CZString()));
            return false;
        }
        CZString text, detail;
        INT32 r = 0;
        if (LastArc(row.oid, r) && r != 0) {
            CZString textOid, detailOid;
            // The text table's index holds a whole object name preceded by its number of arcs: the
            // 14 of kStatusRowText plus the row make the 15 written here. The language index comes
            // last.
            textOid.Format(u"%s.15.%s.%d.%d", kLocalizedTexts, kStatusRowText, r, language);
            detailOid.Format(u"%s.%d", kStatusRowSecondText, r);
            std::vector<SimpleOID> request = {DeviceSnmp::Record(textOid), DeviceSnmp::Record(detailOid)};
            // The result is not needed to go on: the severity is known from the row, so the alert
            // is added either way.
            snmp.GetMany(GetPortName(), request);
            // The localized text arrives as UTF-8 and has to be decoded from its bytes; the second
            // text is taken as the record holds it.
            text = DecodeUtf8Value(request[0]);
            detail = CZString(request[1].value);
        }
        alerts.push_back(Alert(
            code == 2 ? ValueIds::kAlertSeverityLevel_Critical : ValueIds::kAlertSeverityLevel_Warning, text, detail));
        return false;
    });
    // Keeps the list from being empty when the walk delivered no row, so one info entry is stored.
    if (alerts.empty()) alerts.push_back(Alert(ValueIds::kAlertSeverityLevel_Info, CZString(), CZString(u"blank")));
    return true;
}

bool DeviceStatusSNMP::GetOstrelProductionStatus(std::vector<_AlertInfo>& alerts) {
    DeviceSnmp snmp = Transaction();
    int worst = ValueIds::kAlertSeverityLevel_Info;
    bool indexed = true;
    snmp.Walk(GetPortName(), CZString(kAlertSeverity), [&](const SimpleOID& row) {
        INT32 a = 0;
        // Without the index the row's other columns cannot be named. The walk ends and the method
        // returns false, so UpdateStatusString stores none of the alerts gathered so far.
        if (!LastArc(row.oid, a)) {
            indexed = false;
            return true;
        }
        std::vector<SimpleOID> request;
        for (int column : {4, 7, 8}) {
            CZString oid;
            oid.Format(u"1.3.6.1.2.1.43.18.1.1.%d.1.%d", column, a);
            request.push_back(DeviceSnmp::Record(oid));
        }
        snmp.GetMany(GetPortName(), request);
        const INT32 level = row.intValue;
        // Printer MIB severities: 3 is critical, anything above it a warning, and lower values are
        // info.
        const int severity = level == 3  ? ValueIds::kAlertSeverityLevel_Critical
                             : level > 3 ? ValueIds::kAlertSeverityLevel_Warning
                                         : ValueIds::kAlertSeverityLevel_Info;
        // The answers follow the column order above, so position 2 is column 8, the alert's
        // description.
        alerts.push_back(Alert(severity, CZString(request[2].value), CZString()));
        if (Rank(severity) > Rank(worst)) worst = severity;
        return false;
    });
    if (!indexed) return false;
    // Also true for an empty alert table. With rows of severity 1 and 4 the worst is a warning, so
    // the device states are not asked.
    if (worst == ValueIds::kAlertSeverityLevel_Info) {
        std::vector<SimpleOID> request = {DeviceSnmp::Record(CZString(kDeviceStatus)),
                                          DeviceSnmp::Record(CZString(kPrinterStatus)),
                                          DeviceSnmp::Record(CZString(kDetectedErrorState))};
        snmp.GetMany(GetPortName(), request);
        AppendDeviceStateAlerts(request[0].intValue, request[1].intValue, ValueBytes(request[2]), alerts);
    }
    return true;
}

bool DeviceStatusSNMP::UpdateStatusString() {
    std::vector<_AlertInfo> alerts;
    const bool quenta = static_cast<int>(GetControllerFamilyField()) == ProductData::kFamilyQuenta;
    const bool read = quenta ? GetQuentaStatusStrings(alerts) : GetOstrelProductionStatus(alerts);
    // After a failed read nothing is stored here, so a partial list is not passed on as the
    // device's state.
    if (read) StoreAlerts(alerts, quenta);
    return read;
}
