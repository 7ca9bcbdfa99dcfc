/*
 * Runs one status pass over a printer: Update settles the controller-family field, then reads
 * alerts, toner and trays if the query flags ask for them, and last the room for stored jobs. The
 * field must be set first, because the later steps pick their objects by it. The toner readers
 * build a list of object names, send it and find the answers by their position in the list, so
 * building and reading must keep the same order. Results reach the shared status through the base
 * class's setters.
 */
#include "deviceinterface/DeviceStatusSNMP.h"
#include <algorithm>
#include <cstdint>
#include "deviceinterface/DeviceSnmp.h"
#include "utilities/utilitiesdll/texts/TextResourceLoader.h"
#include "datamodel/ground/ValueIds.h"

namespace {

using DataModelIds::tagValueEnum;

// Printer MIB supply columns. The final 1 is the device index and Supply appends the supply's own,
// so the level of supply 3 ends in 9.1.3.
const WCHAR kSupplyCapacity[] = u"1.3.6.1.2.1.43.11.1.1.8.1.";
const WCHAR kSupplyLevel[] = u"1.3.6.1.2.1.43.11.1.1.9.1.";
const WCHAR kQuentaRemaining[] = u"1.3.6.1.4.1.32473.8.53.13.2.1.6.1.251.";
const WCHAR kDiskRating[] = u"1.3.6.1.4.1.32473.8.74.6.2.1.7.22.600.348.1";

enum : int { kDiskTooLow = ValueIds::kZdrvSavedJobDiskAvail_DiskSpaceTooLow,
             kDiskWarning = ValueIds::kZdrvSavedJobDiskAvail_DiskSpaceWarning,
             kDiskAmple = ValueIds::kZdrvSavedJobDiskAvail_DiskSpaceAmple };

CZString Supply(const WCHAR* column, int index) {
    CZString oid;
    oid.Format(u"%s%d", column, index);
    return oid;
}

// Where each colour's supply is, by "TONERTYPE" (0: none).
struct TonerLayout {
    const WCHAR* name;
    int black, secondBlack, cyan, magenta, yellow;
    // False when only the level is requested; it then tells empty or some remaining, not a
    // percentage.
    bool capacities;
};
// Each layout needs a black supply, because GetTonerLevels uses black's position in the answers
// without testing it for -1.
const TonerLayout kLayouts[] = {
    {u"MonoSingleBlack", 1, 0, 0, 0, 0, true},
    {u"SpecialCaseMonoDoubleBlack", 3, 0, 0, 0, 0, true},  // supply 4 in a second query
    {u"ColorKKCMY_Order", 1, 2, 3, 4, 5, true},
    {u"ColorKCMY_Order", 1, 0, 2, 3, 4, true},
    {u"ColorKYMC_Order", 1, 0, 4, 3, 2, true},
    {u"ColorOnOff", 1, 0, 2, 3, 4, false},
    {u"MonoOnOff", 1, 0, 0, 0, 0, false},
};

}  // namespace

DeviceStatusSNMP::DeviceStatusSNMP(void* printer, const CZString& systemObjectId, const CZString& community,
                                   ULONGLONG queryFlags)
    : DeviceStatus(queryFlags), m_systemObjectId(systemObjectId), m_community(community) {
    if (printer != nullptr) {
        TextResourceLoader::Initialize(static_cast<HANDLE>(printer), false);
    } else {
        TextResourceLoader::InitializeByUsingFirstAvailableThreadData();
    }
    // GetQuentaStatusStrings turns the first text into the device's language code and shows the
    // second for rows that are neither warning nor critical.
    m_statusText1 = TextResourceLoader::LoadStringW(40586);
    m_statusText2 = TextResourceLoader::LoadStringW(282);
}

// Called here rather than left to the base destructor, because by then this class's strings are
// destroyed and Update no longer resolves to this class.
DeviceStatusSNMP::~DeviceStatusSNMP() { ShutDownThreads(); }

DeviceSnmp DeviceStatusSNMP::Transaction() const { return DeviceSnmp(GetStopEvent(), m_community); }

// The family as the product data gives it: Fennic still shows here, while the field set in Update
// holds Ostrel for it.
int DeviceStatusSNMP::ProductFamily() { return GetProductData().GetControllerFamily(); }

bool DeviceStatusSNMP::Update() {
    const int family = ProductFamily();
    // A family not named below leaves the field at its present value.
    tagValueEnum field = GetControllerFamilyField();
    if (family == ProductData::kFamilyQuenta || family == ProductData::kFamilyCaldris ||
        family == ProductData::kFamilyOstrel || family == ProductData::kFamilyQuillSP) {
        field = static_cast<tagValueEnum>(family);
    } else if (family == ProductData::kFamilyFennic) {
        field = static_cast<tagValueEnum>(ProductData::kFamilyOstrel);
    }
    SetControllerFamilyField(field);

    bool read = true;
    if ((GetQueryFlags() & kQueryAlertsTonerAndTrays) != 0) {
        if (IsStopSet()) return false;
        // The call stands left of read, so an earlier failure does not short-circuit it: toner and
        // trays are still tried after the alerts failed.
        read = UpdateStatusString() && read;
        if (IsStopSet()) return false;
        read = UpdateTonerLevels() && read;
        if (IsStopSet()) return false;
        read = UpdateTrayStatus() && read;
    }
    // Runs whatever the query flags are, and a failed read here does not change the result of
    // Update.
    UpdateSavedJobAbilities();
    return !IsStopSet() && read;
}

// ---- Toner ---------------------------------------------------------------------------------------------

bool DeviceStatusSNMP::TonerPercent(INT32 level, INT32 capacity, INT32& percent) {
    if (level == kLevelUnknown) {
        percent = 0;
        return true;
    }
    if (level == kLevelSomeRemaining) {
        percent = kLevelSomeRemaining;
        return true;
    }
    if (level < 0 || capacity <= 0) return false;
    // Level 3000 of 8000 gives 37 (truncated), 9000 of 8000 gives 112 and is cut to 100. In 32
    // bits the product would overflow from a level of 21474837 on.
    const std::int64_t value = static_cast<std::int64_t>(level) * 100 / capacity;
    percent = static_cast<INT32>(std::min<std::int64_t>(100, std::max<std::int64_t>(0, value)));
    return true;
}

bool DeviceStatusSNMP::UpdateTonerLevels() {
    if (static_cast<int>(GetControllerFamilyField()) != ProductData::kFamilyQuenta) return GetTonerLevels();
    // The percentages of the newer platform come first; the Printer MIB supplies are asked when
    // that reader returns false: old platform, failed request or four zeros.
    return Get52QuentaTonerLevels() || GetQuentaTonerLevels();
}

bool DeviceStatusSNMP::GetTonerLevels() {
    CZString tonerType;
    GetProductData().GetInfo(ProductData::InfoTonerType, tonerType);
    // Nothing to read counts as success, so Update does not report a failure for such a device.
    if (tonerType == u"StatusButNoToner") return true;
    const TonerLayout* layout = nullptr;
    for (const TonerLayout& candidate : kLayouts)
        if (tonerType == candidate.name) layout = &candidate;
    if (layout == nullptr) return false;

    // Per colour (black, cyan, magenta, yellow): its supplies and, in the
    // request, the capacity's and the level's positions.
    struct Colour {
        // A pointer to the member lets one loop store any colour; a position of -1 means not
        // requested.
        INT32 DeviceStatus::*field;
        int supply;
        int capacityAt = -1;
        int levelAt = -1;
    };
    // Black must stay first: the code below treats index 0 as the colour whose supplies are
    // summed.
    Colour colours[4] = {{&DeviceStatusSNMP::m_blackLevel, layout->black},
                         {&DeviceStatusSNMP::m_cyanLevel, layout->cyan},
                         {&DeviceStatusSNMP::m_magentaLevel, layout->magenta},
                         {&DeviceStatusSNMP::m_yellowLevel, layout->yellow}};
    std::vector<SimpleOID> request;
    int secondBlackCapacityAt = -1, secondBlackLevelAt = -1;
    // For ColorKKCMY_Order, supplies 1, 3, 4 and 5 fill positions 0 to 7, capacity before level,
    // and the second black takes 8 and 9.
    for (Colour& colour : colours) {
        if (colour.supply == 0) continue;
        if (layout->capacities) {
            colour.capacityAt = static_cast<int>(request.size());
            request.push_back(DeviceSnmp::Record(Supply(kSupplyCapacity, colour.supply)));
        }
        colour.levelAt = static_cast<int>(request.size());
        request.push_back(DeviceSnmp::Record(Supply(kSupplyLevel, colour.supply)));
    }
    if (layout->secondBlack != 0) {
        secondBlackCapacityAt = static_cast<int>(request.size());
        request.push_back(DeviceSnmp::Record(Supply(kSupplyCapacity, layout->secondBlack)));
        secondBlackLevelAt = static_cast<int>(request.size());
        request.push_back(DeviceSnmp::Record(Supply(kSupplyLevel, layout->secondBlack)));
    }
    DeviceSnmp snmp = Transaction();
    if (!snmp.GetMany(GetPortName(), request)) return false;

    INT32 blackCapacity = colours[0].capacityAt >= 0 ? request[colours[0].capacityAt].intValue : 0;
    INT32 blackLevel = request[colours[0].levelAt].intValue;
    // Two black supplies count as one: 1000 of 4000 and 3000 of 4000 make 4000 of 8000, so 50
    // percent.
    if (secondBlackLevelAt >= 0) {
        blackCapacity += request[secondBlackCapacityAt].intValue;
        blackLevel += request[secondBlackLevelAt].intValue;
    }
    // Supply 4 has its own request, so if that fails the figures of supply 3 are still stored.
    if (tonerType == u"SpecialCaseMonoDoubleBlack") {
        std::vector<SimpleOID> fourth = {DeviceSnmp::Record(Supply(kSupplyCapacity, 4)),
                                         DeviceSnmp::Record(Supply(kSupplyLevel, 4))};
        if (snmp.GetMany(GetPortName(), fourth)) {
            blackCapacity += fourth[0].intValue;
            blackLevel += fourth[1].intValue;
        }
    }

    for (int i = 0; i < 4; ++i) {
        const Colour& colour = colours[i];
        if (colour.supply == 0) continue;
        const INT32 level = i == 0 ? blackLevel : request[colour.levelAt].intValue;
        if (layout->capacities) {
            const INT32 capacity = i == 0 ? blackCapacity : request[colour.capacityAt].intValue;
            INT32 percent = 0;
            // An unusable level or capacity skips this colour only; the others are stored and the
            // method still succeeds.
            if (TonerPercent(level, capacity, percent)) StoreLevel(colour.field, percent);
        } else {
            // Without a capacity only -3 and 0 say something definite; a level of 45, for example,
            // becomes VALUE_ANY.
            StoreLevel(colour.field, level == kLevelSomeRemaining || level == 0 ? level : DataModelIds::VALUE_ANY);
        }
    }
    return true;
}

bool DeviceStatusSNMP::Get52QuentaTonerLevels() {
    if (GetProductData().GetPlatformVersion() < 3.2) return false;
    CZString tonerType;
    GetProductData().GetInfo(ProductData::InfoTonerType, tonerType);
    DeviceSnmp snmp = Transaction();
    if (tonerType == u"QuentaBW") {
        SimpleOID black = DeviceSnmp::Record(CZString(kQuentaRemaining) + u"5210");
        if (!snmp.GetOne(GetPortName(), black)) return false;
        // Stored as received, since these objects need no capacity to scale by.
        StoreLevel(&DeviceStatusSNMP::m_blackLevel, black.intValue);
        return true;
    }
    std::vector<SimpleOID> request;
    for (const WCHAR* object : {u"5210", u"5207", u"5208", u"5209"})
        request.push_back(DeviceSnmp::Record(CZString(kQuentaRemaining) + object));
    if (!snmp.GetMany(GetPortName(), request)) return false;
    // Four zeros count as no answer and send UpdateTonerLevels to the Printer MIB; one colour
    // above zero is enough to accept them all.
    if (std::all_of(request.begin(), request.end(), [](const SimpleOID& r) { return r.intValue == 0; })) return false;
    StoreLevel(&DeviceStatusSNMP::m_blackLevel, request[0].intValue);
    StoreLevel(&DeviceStatusSNMP::m_cyanLevel, request[1].intValue);
    StoreLevel(&DeviceStatusSNMP::m_magentaLevel, request[2].intValue);
    StoreLevel(&DeviceStatusSNMP::m_yellowLevel, request[3].intValue);
    return true;
}

bool DeviceStatusSNMP::GetQuentaTonerLevels() {
    CZString tonerType;
    GetProductData().GetInfo(ProductData::InfoTonerType, tonerType);
    if (tonerType == u"StatusButNoToner") return true;
    std::vector<INT32 DeviceStatus::*> fields;
    if (tonerType == u"QuentaBW") {
        fields = {&DeviceStatusSNMP::m_blackLevel};
    } else {
        // Listed in supply order, as the index plus one is the supply asked for: cyan is supply 1,
        // black supply 4.
        fields = {&DeviceStatusSNMP::m_cyanLevel, &DeviceStatusSNMP::m_magentaLevel, &DeviceStatusSNMP::m_yellowLevel,
                  &DeviceStatusSNMP::m_blackLevel};
    }
    std::vector<SimpleOID> request;
    for (size_t supply = 1; supply <= fields.size(); ++supply) {
        request.push_back(DeviceSnmp::Record(Supply(kSupplyCapacity, static_cast<int>(supply))));
        request.push_back(DeviceSnmp::Record(Supply(kSupplyLevel, static_cast<int>(supply))));
    }
    DeviceSnmp snmp = Transaction();
    if (!snmp.GetMany(GetPortName(), request)) return false;
    for (size_t i = 0; i < fields.size(); ++i) {
        INT32 percent = 0;
        // Each supply takes two places, capacity then level: yellow, at index 2, is read from
        // positions 4 and 5.
        if (TonerPercent(request[2 * i + 1].intValue, request[2 * i].intValue, percent))
            StoreLevel(fields[i], percent);
    }
    return true;
}

// ---- Room for stored jobs --------------------------------------------------------------------------------

void DeviceStatusSNMP::UpdateSavedJobAbilities() {
    const int family = GetControllerFamilyField();
    if (family == ProductData::kFamilyQuenta) {
        SetSavedJobDiskState(static_cast<tagValueEnum>(kDiskAmple));
        return;
    }
    // Reset before the request, so a failed read leaves VALUE_ANY and not the result of an earlier
    // pass.
    SetSavedJobDiskState(DataModelIds::VALUE_ANY);
    // Fennic has to be tested through the product data, because the field already holds Ostrel for
    // it.
    if (family == ProductData::kFamilyQuillSP || ProductFamily() == ProductData::kFamilyFennic) return;
    DeviceSnmp snmp = Transaction();
    SimpleOID rating = DeviceSnmp::Record(CZString(kDiskRating));
    if (!snmp.GetOne(GetPortName(), rating)) return;
    const INT32 v = rating.intValue;
    // Up to 1, zero and negatives included, is too low; 2 and 3 are a warning; 4 and more is
    // ample.
    SetSavedJobDiskState(static_cast<tagValueEnum>(v <= 1 ? kDiskTooLow : v <= 3 ? kDiskWarning : kDiskAmple));
}
