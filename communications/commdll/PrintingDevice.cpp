#include "communications/commdll/PrintingDevice.h"

#include <vector>
#include "communications/commdll/CErrorMap.h"
#include "communications/commdll/CIPAddress.h"
#include "communications/commdll/CSNMPTransaction.h"
#include "communications/commdll/DeviceText.h"
#include "communications/commdll/SimpleOID.h"
#include "communications/commdll/SnmpWalk.h"

namespace {

const WCHAR kSysObjectId[] = u"1.3.6.1.2.1.1.2.0";
const WCHAR kSysName[] = u"1.3.6.1.2.1.1.5.0";
const WCHAR kDeviceDescr1[] = u"1.3.6.1.2.1.25.3.2.1.3.1";
const WCHAR kSysLocation[] = u"1.3.6.1.2.1.1.6.0";
const WCHAR kSysContact[] = u"1.3.6.1.2.1.1.4.0";
const WCHAR kDeviceType[] = u"1.3.6.1.2.1.25.3.2.1.2";
const WCHAR kSubnetObject[] = u"1.3.6.1.4.1.32473.8.64.4.2.1.7.%d.22440000";
const WCHAR kPrinterMib[] = u"1.3.6.1.2.1.43";
const WCHAR kMediaPathType[] = u"1.3.6.1.2.1.43.13.4.1.9";
const WCHAR kColorantValue[] = u"1.3.6.1.2.1.43.12.1.1.4";
const WCHAR kInterpreterLangFamily[] = u"1.3.6.1.2.1.43.15.1.1.2";

constexpr DWORD kPingTimeoutMs = 150;
constexpr int kPingAttempts = 2;

bool EndsWith(const CZString& text, const WCHAR* suffix) {
    CZString tail(suffix);
    return text.GetLength() >= tail.GetLength() && text.Right(tail.GetLength()).Compare(tail) == 0;
}

int LastArc(const WCHAR* oid) {
    const WCHAR* last = oid;
    for (const WCHAR* p = oid; *p != 0; ++p)
        if (*p == u'.') last = p + 1;
    int value = 0;
    for (; *last >= u'0' && *last <= u'9'; ++last) value = value * 10 + (*last - u'0');
    return value;
}

void SetOid(SimpleOID& record, const WCHAR* oid) {
    int i = 0;
    for (; oid[i] != 0 && i < 511; ++i) record.oid[i] = oid[i];
    record.oid[i] = 0;
}

}  // namespace

PrintingDevice::PrintingDevice() = default;
PrintingDevice::~PrintingDevice() = default;

bool PrintingDevice::operator==(const PrintingDevice& other) const {
    return m_IPAddress.Compare(other.m_IPAddress) == 0 && m_SystemName.Compare(other.m_SystemName) == 0;
}

bool PrintingDevice::IsUnder(const WCHAR* oid, const WCHAR* column) { return SnmpWalk::IsUnder(oid, column); }

bool PrintingDevice::IsAfter(const WCHAR* a, const WCHAR* b) { return SnmpWalk::IsAfter(a, b); }

void PrintingDevice::Setup(CSNMPTransaction& transaction, const CZString& community) const {
    transaction.SetBudget(kQuestionMaxRequests, kQuestionMaxMilliseconds);
    if (community.IsBlank()) return;
    std::vector<char> name = community.GetAsMultiByte();
    transaction.initialize(name.data(), name.data());
}

template <typename Visit>
bool PrintingDevice::Walk(CSNMPTransaction& transaction, const CZString& column, Visit visit) {
    return SnmpWalk::Walk(transaction, m_IPAddress, column, visit, kMaxWalkRows) == SnmpWalk::End::Stopped;
}

bool PrintingDevice::GetIdentification(const CZString& address, bool pingFirst, bool askSubnet,
                                       bool useBasicDeviceService, const CZString& community) {
    m_IPAddress = address;
    return GetIdentification(pingFirst, askSubnet, useBasicDeviceService, community);
}

bool PrintingDevice::GetIdentification(bool pingFirst, bool askSubnet, bool, const CZString& community) {
    // The thread's last error is this identification's, none when the
    // device did not answer the ping.
    CErrorMap::GetInstance()->SetErrorCode(0);
    if (m_IPAddress.IsBlank()) return false;
    if (pingFirst) {
        CIPAddress address(m_IPAddress);
        if (!address.Ping(kPingTimeoutMs, kPingAttempts)) return false;
    }
    CSNMPTransaction transaction(m_stopEvent);
    Setup(transaction, community);
    SimpleOID objectId{};
    SetOid(objectId, kSysObjectId);
    if (!transaction.ExecuteOneOID(m_IPAddress, &objectId)) return false;
    m_SysObjectID = objectId.value;

    CSimpleOIDList list;
    list.AddOID(kSysName);
    list.AddOID(kDeviceDescr1);
    list.AddOID(kSysLocation);
    list.AddOID(kSysContact);
    bool identified = false;
    if (transaction.ExecuteMultOID(m_IPAddress, &list)) {
        m_SystemName = DeviceText::FromRecord(*list[0]).c_str();
        CZString model = DeviceText::FromRecord(*list[1]).c_str();
        int cut = model.Find(u',');
        if (cut >= 0) model = model.Left(cut);
        cut = model.Find(u';');
        if (cut >= 0) model = model.Left(cut);
        m_Model = model;
        m_Location = DeviceText::FromRecord(*list[2]).c_str();
        m_Contact = DeviceText::FromRecord(*list[3]).c_str();
        identified = !m_Model.IsBlank();
    }

    if (askSubnet) {
        std::vector<int> processors;
        if (DeviceIndexes(transaction, u".3", true, processors) && !processors.empty()) {
            SimpleOID subnet{};
            CZString oid;
            oid.Format(kSubnetObject, processors.front());
            SetOid(subnet, oid.c_str());
            if (transaction.ExecuteOneOID(m_IPAddress, &subnet)) m_Subnet = subnet.value;
        }
    }
    return identified;
}

bool PrintingDevice::DeviceIndexes(CSNMPTransaction& transaction, const WCHAR* suffix, bool firstOnly,
                                   std::vector<int>& indexes) {
    Walk(transaction, kDeviceType, [&](const SimpleOID& row) {
        if (!EndsWith(CZString(row.value), suffix)) return false;
        indexes.push_back(LastArc(row.oid));
        return firstOnly;
    });
    return true;
}

bool PrintingDevice::IsPrinter(const CZString& community) {
    CSNMPTransaction transaction(m_stopEvent);
    Setup(transaction, community);
    SimpleOID record{};
    if (!transaction.ExecuteGetNextOID(m_IPAddress, kPrinterMib, &record)) return false;
    return IsUnder(record.oid, kPrinterMib);
}

bool PrintingDevice::CanDuplex(const CZString& community) {
    CSNMPTransaction transaction(m_stopEvent);
    Setup(transaction, community);
    std::vector<int> printers;
    DeviceIndexes(transaction, u".5", false, printers);
    for (int index : printers) {
        CZString column;
        column.Format(u"%s.%d", kMediaPathType, index);
        if (Walk(transaction, column, [](const SimpleOID& row) { return row.intValue == 3 || row.intValue == 4; }))
            return true;
    }
    return false;
}

bool PrintingDevice::SupportsPDL(PDLs language, const CZString& community) {
    CSNMPTransaction transaction(m_stopEvent);
    Setup(transaction, community);
    std::vector<int> printers;
    DeviceIndexes(transaction, u".5", false, printers);
    auto matches = [language](int family) {
        switch (language) {
            case POSTSCRIPT: return family == 6;
            case PCL: return family == 3;
            case PCL_XL: return family == 47 || family == 3;
            default: return false;
        }
    };
    for (int index : printers) {
        CZString column;
        column.Format(u"%s.%d", kInterpreterLangFamily, index);
        if (Walk(transaction, column, [&](const SimpleOID& row) { return matches(row.intValue); })) return true;
    }
    return false;
}

bool PrintingDevice::SupportsColorPrinting(const CZString& community) {
    CSNMPTransaction transaction(m_stopEvent);
    Setup(transaction, community);
    bool color = Walk(transaction, kColorantValue, [](const SimpleOID& row) {
        CZString value(row.value);
        return value.CompareNoCase(u"Yellow") == 0 || value.CompareNoCase(u"Magenta") == 0 ||
               value.CompareNoCase(u"Cyan") == 0;
    });
    m_Color = color ? COLOR : BLACK_AND_WHITE;
    return color;
}

bool PrintingDevice::ConvertHostNameToDNS() {
    CZString address;
    if (!m_HostName.IsBlank() && CIPAddress::ConvertDNSToIPAddress(m_HostName, address)) return true;
    CZString name;
    if (!CIPAddress::ConvertIPAddressToDNS(m_IPAddress, name) || name.IsBlank()) return false;
    m_HostName = name;
    return true;
}
