// DeviceStatusSNMP: the directory (LDAP) server the device uses for fax
// addressing, read on demand.
#include "deviceinterface/DeviceSnmp.h"
#include "deviceinterface/DeviceStatusSNMP.h"
#include <utility>
#include "utilities/utilitiesdll/strings/Number.h"

namespace {

const WCHAR kBase[] = u"1.3.6.1.4.1.32473.8.74.6.2.1.9.7.155";
const WCHAR kDeviceTypes[] = u"1.3.6.1.2.1.25.3.2.1.2";
// hrDeviceModem: the fax unit among the Host Resources devices.
const WCHAR kFaxUnitType[] = u"1.3.6.1.2.1.25.3.1.14";
const WCHAR kFaxMemoryFallback[] = u"1.3.6.1.4.1.32473.8.52.2.120";

CZString Object(const WCHAR* suffix) { return CZString(kBase) + suffix; }

// Looks at characters, not values, so "000" is zero as well.
bool IsAllZero(const std::vector<CZString>& numbers) {
    for (const CZString& number : numbers)
        for (int i = 0; i < number.GetLength(); ++i)
            if (number[i] != u'0') return false;
    return true;
}

}  // namespace

bool DeviceStatusSNMP::SplitAddressAndPort(const CZString& value, CZString& address, INT32& port) {
    address.Empty();
    port = 0;
    const std::vector<CZString> parts = value.Tokenize(u'.');
    if (parts.size() != 5 && parts.size() != 9) return false;
    // At most five digits each, so the conversions below deal with no more than 99999.
    for (const CZString& part : parts)
        if (part.IsEmpty() || part.GetLength() > 5 || !part.IsContainNumericCharsOnly()) return false;
    const std::vector<CZString> numbers(parts.begin(), parts.end() - 1);
    for (const CZString& number : numbers)
        if (Number(number).GetIntValue(0.499999) > 255) return false;
    const INT32 p = Number(parts.back()).GetIntValue(0.499999);
    if (p > 65535) return false;
    // Set only after all checks, so a false return leaves the address empty and the port 0.
    port = p;
    // "0.0.0.0.389" succeeds with an empty address but keeps port 389.
    if (IsAllZero(numbers)) return true;
    for (size_t i = 0; i < numbers.size(); ++i) {
        if (i != 0) address += u'.';
        address += numbers[i];
    }
    return true;
}

INT32 DeviceStatusSNMP::ServerKindFor(const CZString& text) {
    static const std::pair<const WCHAR*, INT32> kKinds[] = {{u"ads", 0},      {u"domino", 2}, {u"exchange", 4},
                                                            {u"netscape", 1}, {u"netware", 3}, {u"nds", 3}};
    // Case is ignored. An unknown or empty name gives 5, which still selects a block of attribute
    // rows in GetLDAPServerData.
    for (const auto& kind : kKinds)
        if (text.CompareNoCase(kind.first) == 0) return kind.second;
    return 5;
}

bool DeviceStatusSNMP::GetLDAPServerData() {
    if (GetPortName().IsEmpty()) return false;
    // Falls back to the product data while the field is still VALUE_ANY, so this does not depend
    // on Update having run.
    const int family = GetControllerFamilyField() != DataModelIds::VALUE_ANY ? GetControllerFamilyField()
                                                                            : ProductFamily();
    if (family == ProductData::kFamilyQuenta || family == ProductData::kFamilyQuillSP) return false;

    DeviceSnmp snmp = Transaction();
    std::vector<SimpleOID> servers = {DeviceSnmp::Record(Object(u".114.11")), DeviceSnmp::Record(Object(u".114.21")),
                                      DeviceSnmp::Record(Object(u".113.11")), DeviceSnmp::Record(Object(u".113.21")),
                                      DeviceSnmp::Record(Object(u".118.1"))};
    // The one request that must succeed; after it, failures leave gaps but the data is still
    // stored.
    if (!snmp.GetMany(GetPortName(), servers)) return false;
    SimpleOID kindRecord = DeviceSnmp::Record(Object(u".382.11"));
    snmp.GetOne(GetPortName(), kindRecord);

    _LDAPServerData data;
    data.serverKind = ServerKindFor(CZString(kindRecord.value));
    // The results are ignored on purpose of the flags below: a refused value leaves the address
    // empty, so its flag is not added.
    SplitAddressAndPort(CZString(servers[0].value), data.primaryAddress, data.primaryPort);
    SplitAddressAndPort(CZString(servers[1].value), data.backupAddress, data.backupPort);
    data.primaryHost = CZString(servers[2].value);
    data.backupHost = CZString(servers[3].value);
    data.searchRoot = CZString(servers[4].value);
    // One bit per value present: a primary host and a primary address alone add 4 and 1.
    if (!data.primaryHost.IsEmpty()) data.serverFlags |= 4;
    if (!data.backupHost.IsEmpty()) data.serverFlags |= 8;
    if (!data.primaryAddress.IsEmpty()) data.serverFlags |= 1;
    if (!data.backupAddress.IsEmpty()) data.serverFlags |= 2;

    // The order sets the positions read below: row 11 is at 0, rows 1 and 2 at 1 and 2, rows 4 to
    // 10 at 3 to 9, and row 12 at 10.
    const int rows[11] = {11, 1, 2, 4, 5, 6, 7, 8, 9, 10, 12};
    std::vector<SimpleOID> attributes;
    for (int row : rows) {
        CZString suffix;
        // Each server kind has a block of 20 rows: kind 4 (exchange) asks for row 11 as 91 and row
        // 1 as 81.
        suffix.Format(u".384.%d", 20 * data.serverKind + row);
        attributes.push_back(DeviceSnmp::Record(Object(suffix.c_str())));
    }
    snmp.GetMany(GetPortName(), attributes);
    data.attribute11 = CZString(attributes[0].value);
    data.nameAttribute = CZString(attributes[1].value);
    data.emailAttribute = CZString(attributes[2].value);
    for (int i = 0; i < 7; ++i) data.attributes4To10[i] = CZString(attributes[3 + i].value);
    data.faxNumberAttribute = CZString(attributes[10].value);
    // Standard LDAP attribute names stand in where the device gave none.
    if (data.nameAttribute.IsEmpty()) data.nameAttribute = u"cn";
    if (data.faxNumberAttribute.IsEmpty()) data.faxNumberAttribute = u"facsimileTelephoneNumber";

    INT32 faxUnit = -1;
    snmp.Walk(GetPortName(), CZString(kDeviceTypes), [&](const SimpleOID& row) {
        CZString type(row.value);
        // The type may be written with a leading dot, which would defeat the comparison.
        type.TrimLeft(u'.');
        if (type != kFaxUnitType) return false;
        // The first fax unit with a usable index ends the walk; otherwise faxUnit stays -1.
        return LastArc(row.oid, faxUnit);
    });
    bool memoryRead = false;
    if (faxUnit >= 0) {
        CZString oid;
        oid.Format(u"1.3.6.1.4.1.32473.8.53.13.2.1.6.%d.170.1", faxUnit);
        SimpleOID memory = DeviceSnmp::Record(oid);
        if (snmp.GetOne(GetPortName(), memory)) {
            data.faxMemory = memory.intValue;
            memoryRead = true;
        }
    }
    // Reached when no fax unit was found or its memory object gave no answer.
    if (!memoryRead) {
        SimpleOID memory = DeviceSnmp::Record(CZString(kFaxMemoryFallback));
        if (snmp.GetOne(GetPortName(), memory)) data.faxMemory = memory.intValue;
    }

    StoreLDAPServerData(data);
    return true;
}
