// DeviceStatusSNMP: the Printer MIB input table, tray by tray, and the
// converters of the device's tray, media type and colour names.
#include <utility>
#include "deviceinterface/DeviceSnmp.h"
#include "deviceinterface/DeviceStatusSNMP.h"
#include "deviceinterface/SnmpTrayRows.h"
#include "datamodel/ground/ValueIds.h"

namespace {

using DataModelIds::tagValueEnum;

tagValueEnum V(int value) { return static_cast<tagValueEnum>(value); }

bool Has(const CZString& text, const WCHAR* part) { return text.Find(part) >= 0; }

// "tray1" to "tray4" give first to first + 3, another "tray" 5001, none other.
tagValueEnum FeederTray(const CZString& lowered, int first, int other) {
    const WCHAR* trays[4] = {u"tray1", u"tray2", u"tray3", u"tray4"};
    for (int i = 0; i < 4; ++i)
        if (Has(lowered, trays[i])) return V(first + i);
    if (Has(lowered, u"tray")) return DataModelIds::VALUE_ANY;
    return V(other);
}

CZString Column(int column, int tray) {
    CZString oid;
    oid.Format(u"1.3.6.1.2.1.43.8.2.1.%d.1.%d", column, tray);
    return oid;
}

CZString Text(const SimpleOID& record) { return CZString(record.value); }

bool IsUnknownName(const CZString& text) { return text.CompareNoCase(u"Unknown") == 0; }

}  // namespace

// ---- Converters --------------------------------------------------------------------------------------

DataModelIds::tagValueEnum DeviceStatusSNMP::TrayIdFor(const CZString& text) {
    if (text.IsBlank()) return DataModelIds::VALUE_ANY;
    CZString lowered = text;
    lowered.MakeLower();
    if (Has(lowered, u"feeder 1")) return FeederTray(lowered, 9450, 9480);
    if (Has(lowered, u"feeder 2")) return FeederTray(lowered, 9454, 9481);
    for (int n = 3; n <= 8; ++n) {
        CZString feeder;
        feeder.Format(u"feeder %d", n);
        if (Has(lowered, feeder)) return Has(lowered, u"tray") ? DataModelIds::VALUE_ANY : V(9482 + n - 3);
    }
    if (Has(lowered, u"inserter a")) return FeederTray(lowered, 9458, 9488);
    if (Has(lowered, u"inserter b")) return FeederTray(lowered, 9462, 9489);
    if (Has(lowered, u"envelope feeder")) return V(7125);
    if (Has(lowered, u"bypass tray") || Has(lowered, u"mp tray")) return V(7151);
    static const std::pair<const WCHAR*, int> kTrays[] = {
        {u"tray 2", 7154}, {u"tray 3", 7155}, {u"tray 1 (bypass)", 7151}, {u"tray 4 (bypass)", 7151},
        {u"tray 4", 7156}, {u"tray 5 (bypass)", 7151}, {u"tray 5", 7157}, {u"tray 6", 7158},
        {u"tray 1", 7153}, {u"tray5 (bypass)", 7151}, {u"tray2", 7154}, {u"tray3", 7155},
        {u"tray4", 7156}, {u"tray5", 7157}, {u"tray6", 7158}, {u"tray1", 7153},
        {u"tray7", 7159}, {u"tray 7", 7159}, {u"tray8", 7160}, {u"tray 8", 7160},
        {u"tray9", 7161}, {u"tray 9", 7161},
    };
    for (const auto& tray : kTrays)
        if (Has(lowered, tray.first)) return V(tray.second);
    for (int n = 1; n <= 8; ++n) {
        CZString feeder;
        feeder.Format(u"feeder%d", n);
        if (Has(lowered, feeder)) return V(9480 + n - 1);
    }
    return DataModelIds::VALUE_ANY;
}

DataModelIds::tagValueEnum DeviceStatusSNMP::TrayTypeFor(const CZString& text, const CZString& productId,
                                                         int productFamily) {
    if (text.IsEmpty()) return DataModelIds::VALUE_ANY;
    for (std::size_t i = 0; i < SnmpTrayRows::kMediaTypeCount; ++i) {
        const SnmpTrayRows::MediaTypeRow& row = SnmpTrayRows::kMediaTypes[i];
        if (text.CompareNoCase(row.text) != 0) continue;
        bool special = false;
        switch (row.special) {
            case SnmpTrayRows::kCardStockProducts:
                for (const WCHAR* id : {u"DS48", u"DN28", u"DRUN", u"VBUZ", u"BUFV", u"DQ83", u"VSJG"})
                    special = special || productId == id;
                break;
            case SnmpTrayRows::kFennicFamily:
                special = productFamily == ProductData::kFamilyFennic;
                break;
            case SnmpTrayRows::kQuentaFamily:
                special = productFamily == ProductData::kFamilyQuenta;
                break;
            case SnmpTrayRows::kTabsProduct:
                special = productId == u"DS83";
                break;
            case SnmpTrayRows::kNone:
                break;
        }
        return V(special ? row.specialValue : row.value);
    }
    return DataModelIds::VALUE_ANY;
}

DataModelIds::tagValueEnum DeviceStatusSNMP::TrayColorFor(const CZString& text) {
    if (text.IsEmpty()) return DataModelIds::VALUE_ANY;
    for (std::size_t i = 0; i < SnmpTrayRows::kMediaColorCount; ++i)
        if (text.CompareNoCase(SnmpTrayRows::kMediaColors[i].text) == 0) return V(SnmpTrayRows::kMediaColors[i].value);
    return DataModelIds::VALUE_ANY;
}

DataModelIds::tagValueEnum DeviceStatusSNMP::ConvertSNMPTrayIdToTrayId(const CZString& text) const {
    return TrayIdFor(text);
}

DataModelIds::tagValueEnum DeviceStatusSNMP::ConvertSNMPTypeToTrayType(const CZString& text) {
    return TrayTypeFor(text, GetProductData().GetPrinterProductUniqueId(), ProductFamily());
}

DataModelIds::tagValueEnum DeviceStatusSNMP::ConvertSNMPColorToTrayColor(const CZString& text) const {
    return TrayColorFor(text);
}

// ---- One tray's entry ---------------------------------------------------------------------------------

INT32 DeviceStatusSNMP::TrayLevel(INT32 level, INT32 capacity) {
    if (level == kLevelSomeRemaining || level == kLevelUnknown) return level;
    if (capacity <= 0 || level < 0) return kLevelUnknown;
    const double percent = static_cast<double>(level) * 100.0 / static_cast<double>(capacity);
    return percent >= 100.0 ? 100 : static_cast<INT32>(percent);
}

bool DeviceStatusSNMP::TrayDimensionsUsable(INT32 width, INT32 length) {
    return width > 0 && length > 0 && width <= kMaxTrayDimension && length <= kMaxTrayDimension;
}

namespace {

// Column 3: 3 ten-thousandths of an inch (unit 1), 4 micrometres (unit 0).
INT32 UnitOf(INT32 printerMibUnit) { return printerMibUnit == 3 ? 1 : 0; }

}  // namespace

DeviceStatus::_TrayState DeviceStatusSNMP::QuentaTray(const TrayColumns& c, const CZString& productId,
                                                      int productFamily) {
    _TrayState tray;
    if (c.status >= 16 && c.status <= 31) {
        tray.status = V(ValueIds::kTrayStatus_NotReady);
    } else if (c.level == 50) {
        tray.status = V(ValueIds::kTrayStatus_Low);
        tray.level = -5;
    } else if (c.level == 0) {
        tray.status = V(ValueIds::kTrayStatus_Empty);
        tray.level = 0;
    } else if (c.status >= 8 && c.status <= 15) {
        tray.status = V(ValueIds::kTrayStatus_NotReady);
    } else {
        tray.status = V(ValueIds::kTrayStatus_Ready);
        tray.level = kLevelSomeRemaining;
    }
    if (!c.name.IsEmpty()) tray.tray = TrayIdFor(c.name);
    if (!c.mediaType.IsEmpty()) {
        tray.mediaType = TrayTypeFor(c.mediaType, productId, productFamily);
        if (!IsUnknownName(c.mediaType)) tray.mediaName = c.mediaType;
    }
    if (productId == u"2923" && static_cast<int>(tray.mediaType) == ValueIds::kMediaType_CardstockLightweightGlossy)
        tray.mediaType = V(ValueIds::kMediaType_CardstockGlossy);
    tray.unit = UnitOf(c.unit);
    tray.width = c.width;
    tray.length = c.length;
    // Both -3, both -2, or anything out of range: no known size.
    if (!TrayDimensionsUsable(c.width, c.length)) tray.mediaSize = DataModelIds::VALUE_ANY;
    return tray;
}

DeviceStatus::_TrayState DeviceStatusSNMP::SharedTray(const TrayColumns& c, int family, const CZString& productId,
                                                      int productFamily) {
    _TrayState tray;
    tray.level = TrayLevel(c.level, c.capacity);
    if (family == ProductData::kFamilyQuillSP && c.status >= 2 && c.status <= 4) {
        tray.status = V(ValueIds::kTrayStatus_NotReady);
    } else if (family == ProductData::kFamilyOstrel &&
               ((c.status >= 16 && c.status <= 31) || (c.status >= 48 && c.status <= 63))) {
        tray.status = V(ValueIds::kTrayStatus_NotReady);
    } else if (c.level == 0) {
        tray.status = V(ValueIds::kTrayStatus_Empty);
    } else if (tray.level >= 1 && tray.level <= 14) {
        tray.status = V(ValueIds::kTrayStatus_Low);
    } else {
        tray.status = V(ValueIds::kTrayStatus_Ready);
    }
    if (!c.name.IsEmpty()) tray.tray = TrayIdFor(c.name);
    if (tray.tray == DataModelIds::VALUE_ANY && !c.description.IsEmpty()) tray.tray = TrayIdFor(c.description);
    if (!c.mediaType.IsEmpty()) {
        tray.mediaType = TrayTypeFor(c.mediaType, productId, productFamily);
        if (family == ProductData::kFamilyQuillSP && !IsUnknownName(c.mediaType)) tray.mediaName = c.mediaType;
    }
    if (!c.mediaColor.IsEmpty()) tray.mediaColor = TrayColorFor(c.mediaColor);
    if (family == ProductData::kFamilyQuillSP) tray.weight = c.weight;
    tray.unit = UnitOf(c.unit);
    tray.width = c.width;
    tray.length = c.length;
    if (!TrayDimensionsUsable(c.width, c.length)) tray.mediaSize = DataModelIds::VALUE_ANY;
    return tray;
}

// ---- The walk --------------------------------------------------------------------------------------------

bool DeviceStatusSNMP::GetQuentaTrayStatus(std::vector<_TrayState>& trays) { return WalkTrays(Walker::Quenta, trays); }

bool DeviceStatusSNMP::GetOstrel4TrayStatus(std::vector<_TrayState>& trays) { return WalkTrays(Walker::Shared, trays); }

bool DeviceStatusSNMP::WalkTrays(Walker walker, std::vector<_TrayState>& trays) {
    static const int kQuentaColumns[] = {3, 6, 7, 10, 13, 21};
    static const int kSharedColumns[] = {3, 6, 7, 9, 10, 13, 18, 20, 21, 22};
    const int* columns = walker == Walker::Quenta ? kQuentaColumns : kSharedColumns;
    const int count = walker == Walker::Quenta ? 6 : 10;
    const CZString productId = GetProductData().GetPrinterProductUniqueId();
    const int productFamily = ProductFamily();
    const int family = GetControllerFamilyField();
    DeviceSnmp snmp = Transaction();
    int answered = 0;
    // One character names the tray in the original walk: trays 1 to 9.
    for (int t = 1; t <= 9; ++t) {
        if (IsStopSet()) break;
        SimpleOID probe = DeviceSnmp::Record(Column(11, t));
        if (!snmp.GetOne(GetPortName(), probe)) break;
        std::vector<SimpleOID> request;
        for (int i = 0; i < count; ++i) request.push_back(DeviceSnmp::Record(Column(columns[i], t)));
        snmp.GetMany(GetPortName(), request);  // a failed fetch leaves the columns empty and zero

        TrayColumns values;
        values.status = probe.intValue;
        for (int i = 0; i < count; ++i) {
            const SimpleOID& r = request[static_cast<size_t>(i)];
            switch (columns[i]) {
                case 3: values.unit = r.intValue; break;
                case 6: values.length = r.intValue; break;
                case 7: values.width = r.intValue; break;
                case 9: values.capacity = r.intValue; break;
                case 10: values.level = r.intValue; break;
                case 13: values.name = Text(r); break;
                case 18: values.description = Text(r); break;
                case 20: values.weight = r.intValue; break;
                case 21: values.mediaType = Text(r); break;
                case 22: values.mediaColor = Text(r); break;
                default: break;
            }
        }
        ++answered;
        if (walker == Walker::Quenta) {
            trays.push_back(QuentaTray(values, productId, productFamily));
        } else {
            _TrayState tray = SharedTray(values, family, productId, productFamily);
            if (tray.tray != DataModelIds::VALUE_ANY) trays.push_back(std::move(tray));
        }
    }
    return answered > 0;
}

bool DeviceStatusSNMP::UpdateTrayStatus() {
    const int family = GetControllerFamilyField();
    std::vector<_TrayState> trays;
    bool read = false;
    if (family == ProductData::kFamilyQuenta) {
        read = GetQuentaTrayStatus(trays);
    } else if (family == ProductData::kFamilyOstrel || family == ProductData::kFamilyQuillSP ||
               family == ProductData::kFamilyCaldris) {
        read = GetOstrel4TrayStatus(trays);
    }
    if (read) StoreTrays(trays);
    return read;
}
