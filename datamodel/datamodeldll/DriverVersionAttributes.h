#pragma once
// DriverVersionAttributes: the stamp (driver version, PDL, creator, printer
// and originator identity) that every kind of data written by the driver
// carries. So far only the classification of the stamp's features.
#include "datamodel/datamodeldll/KqCoreApi.h"

class SettingId;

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
};
