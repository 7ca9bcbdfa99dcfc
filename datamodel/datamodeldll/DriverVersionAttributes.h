#pragma once
// DriverVersionAttributes: the stamp (driver version, PDL, creator, printer
// and originator identity) that every kind of data written by the driver
// carries: which features make up the stamp of each kind of data, and the
// stamp one document carried (its stamp features with their values).
#include <utility>
#include <vector>
#include "datamodel/datamodeldll/KqCoreApi.h"
#include "utilities/utilitiesdll/CZString.h"

class SettingId;
class Settings;

class KQCORE_API DriverVersionAttributes {
public:
    enum KindOfDriverDataEnum : int {
        KODD_ANY = 1,              // the union of every stamp
        KODD_ATTRIBUTE_BYTES = 2,  // with printer and job-originator identity
        KODD_ZPIF = 3,             // job tickets
        KODD_CBRS = 4,             // context-based restrictions
        KODD_ZSDF = 5,             // device documents
        KODD_STORED_SETTINGS = 6,  // saved, default and device settings
    };

    // Whether the id is a feature of the stamp of that kind (an id of another
    // kind never is).
    static bool IsDriverVersionAttributeFeature(const SettingId& id, int kind);

    // An empty stamp.
    DriverVersionAttributes() = default;
    // The specified top-level stamp features of the kind in the settings.
    DriverVersionAttributes(const Settings& settings, KindOfDriverDataEnum kind);

    bool IsEmpty() const { return m_values.empty(); }
    KindOfDriverDataEnum GetKindOfDriverData() const { return m_eKind; }
    // (feature name, value text) in the settings' order.
    const std::vector<std::pair<CZString, CZString>>& GetValues() const { return m_values; }
    // One "name = value" line per stamp feature.
    CZString GetDumpDisplayStringMultiLine() const;

private:
    KindOfDriverDataEnum m_eKind = KODD_ANY;
    std::vector<std::pair<CZString, CZString>> m_values;
};
