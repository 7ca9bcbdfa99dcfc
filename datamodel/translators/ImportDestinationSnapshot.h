#pragma once
// ImportDestinationSnapshot: what an import may change (the destination's
// root list, its feature-list cache entries and the imported version stamp
// of the upgrade services), taken before the import starts and put back when the
// import fails, so that an import lands whole or not at all. An import into
// several settings instances keeps each of them aside.
#include <memory>
#include <vector>
#include "datamodel/attributes/AttributeId.h"
#include "datamodel/datamodeldll/settings/DriverVersionAttributes.h"
#include "datamodel/ground/KqCoreApi.h"
#include "utilities/ground/SharedPtr.h"

class AttributeValue;
class ImportState;
class SingleSettingsImportState;
class TranslatorUpgradeServices;

class ImportDestinationSnapshot {
public:
    ImportDestinationSnapshot(ImportState& state, TranslatorUpgradeServices* upgrade,
                              DriverVersionAttributes::KindOfDriverDataEnum kind);
    ImportDestinationSnapshot(const ImportDestinationSnapshot&) = delete;
    ImportDestinationSnapshot& operator=(const ImportDestinationSnapshot&) = delete;
    ~ImportDestinationSnapshot();

    void Restore();

private:
    // A member of the root list as it was: its id (ids are never changed in
    // place, so the member's own is shared) and a copy of its value.
    struct Member {
        SharedPtr<AttributeId, AttributeIdCompare> id;
        std::unique_ptr<AttributeValue> value;
    };
    struct Destination {
        SingleSettingsImportState* state;
        bool specified;
        std::vector<Member> members;
    };
    std::vector<Destination> m_destinations;
    TranslatorUpgradeServices* m_pUpgrade;
    bool m_bHadVersion = false;
    DriverVersionAttributes m_version;
};
