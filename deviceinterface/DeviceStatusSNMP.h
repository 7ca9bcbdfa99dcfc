#pragma once
// DeviceStatusSNMP: the device status read over SNMP on the download thread,
// by controller family: alerts (the maker's status table on Quenta devices,
// the Printer MIB alert table and the Host Resources states elsewhere),
// toner levels, input trays, the room for stored jobs and, on demand, the
// directory server settings. Fennic printers are read as Ostrel ones.
//
// DeviceStatusSNMP.cpp: Update, toner and stored-job room;
// DeviceStatusSNMPTrays.cpp: the input trays and their converters;
// DeviceStatusSNMPAlerts.cpp: the alerts; DeviceStatusSNMPDirectory.cpp: the
// directory server. The static steps below read device values without a
// network (the fuzz target drives them).
#include <vector>
#include "deviceinterface/DeviceStatus.h"

struct SimpleOID;
class DeviceSnmp;

class DeviceStatusSNMP : public DeviceStatus {
public:
    // Tray dimensions above this (in either unit) are not a size.
    static constexpr INT32 kMaxTrayDimension = 1000000;

    DeviceStatusSNMP(void* printer, const CZString& systemObjectId, const CZString& community, ULONGLONG queryFlags);
    ~DeviceStatusSNMP() override;

    bool Update() override;
    bool GetLDAPServerData() override;

    bool UpdateTonerLevels();
    bool GetTonerLevels();
    bool Get52QuentaTonerLevels();
    bool GetQuentaTonerLevels();
    void UpdateSavedJobAbilities();

    bool UpdateStatusString();
    bool GetQuentaStatusStrings(std::vector<_AlertInfo>& alerts);
    bool GetOstrelProductionStatus(std::vector<_AlertInfo>& alerts);

    bool UpdateTrayStatus();
    bool GetQuentaTrayStatus(std::vector<_TrayState>& trays);
    bool GetOstrel4TrayStatus(std::vector<_TrayState>& trays);

    DataModelIds::tagValueEnum ConvertSNMPTrayIdToTrayId(const CZString& text) const;
    DataModelIds::tagValueEnum ConvertSNMPTypeToTrayType(const CZString& text);
    DataModelIds::tagValueEnum ConvertSNMPColorToTrayColor(const CZString& text) const;

    const CZString& GetSystemObjectId() const { return m_systemObjectId; }

    // ---- Steps without a network ----------------------------------------------------------------
    static DataModelIds::tagValueEnum TrayIdFor(const CZString& text);
    // productId and productFamily: the product data's, for the few names that depend on them.
    static DataModelIds::tagValueEnum TrayTypeFor(const CZString& text, const CZString& productId, int productFamily);
    static DataModelIds::tagValueEnum TrayColorFor(const CZString& text);
    // A toner percentage from a Printer MIB level and capacity: -2 gives 0,
    // -3 stays -3; otherwise only a positive capacity and a level of 0 or
    // more give a percentage (64-bit, within 0 to 100). False: nothing to store.
    static bool TonerPercent(INT32 level, INT32 capacity, INT32& percent);
    // The shared walker's tray level: -3 and -2 as they are, -2 for a
    // capacity of 0 or less or another negative level, else level x 100 /
    // capacity truncated, at most 100.
    static INT32 TrayLevel(INT32 level, INT32 capacity);
    // Width and length both above 0 and at most kMaxTrayDimension.
    static bool TrayDimensionsUsable(INT32 width, INT32 length);
    // The two-letter code of the device's language table for a three-letter
    // user language ("DEU" "DE"; "EN" for every code not listed).
    static CZString DeviceLanguageCode(const CZString& userLanguage);
    // The last arc of an object name; false when it has none or it is not a number that fits.
    static bool LastArc(const WCHAR* oid, INT32& arc);
    // The bytes a text value carried (the code page's decoding undone).
    static std::vector<unsigned char> ValueBytes(const SimpleOID& record);
    // A text value whose bytes are UTF-8; invalid sequences become U+FFFD.
    static CZString DecodeUtf8Value(const SimpleOID& record);
    // The records for the Host Resources state of a device without serious
    // alerts: the overall one, then one per detected-error condition.
    static void AppendDeviceStateAlerts(INT32 deviceStatus, INT32 printerStatus,
                                        const std::vector<unsigned char>& errorState,
                                        std::vector<_AlertInfo>& alerts);
    // An address value: four or eight numbers, then the port. False for any
    // other form; an all-zero address counts as not given (empty).
    static bool SplitAddressAndPort(const CZString& value, CZString& address, INT32& port);
    static INT32 ServerKindFor(const CZString& text);

    // The Quenta walker's entry from the columns of one tray.
    struct TrayColumns {
        INT32 unit = 0;        // column 3
        INT32 length = 0;      // column 6
        INT32 width = 0;       // column 7
        INT32 capacity = 0;    // column 9
        INT32 level = 0;       // column 10
        INT32 status = 0;      // column 11
        CZString name;         // column 13
        CZString description;  // column 18
        INT32 weight = 0;      // column 20
        CZString mediaType;    // column 21
        CZString mediaColor;   // column 22
    };
    static _TrayState QuentaTray(const TrayColumns& columns, const CZString& productId, int productFamily);
    // The shared walker's entry; family is the controller-family field.
    static _TrayState SharedTray(const TrayColumns& columns, int family, const CZString& productId,
                                 int productFamily);

private:
    enum class Walker { Quenta, Shared };
    bool WalkTrays(Walker walker, std::vector<_TrayState>& trays);
    DeviceSnmp Transaction() const;
    int ProductFamily();

    CZString m_systemObjectId;
    CZString m_community;
    CZString m_statusText1;
    CZString m_statusText2;
};
