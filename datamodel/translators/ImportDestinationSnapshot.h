#pragma once
// ImportDestinationSnapshot: what an import may change (the destination's
// root list, its feature-list cache entries and the imported version stamp
// of the upgrade services), taken before the import starts and put back when the
// import fails, so that an import lands whole or not at all. An import into
// several settings instances keeps each of them aside.
#include <memory>
#include <vector>
#include "datamodel/datamodeldll/manager/DriverVersionAttributes.h"
#include "datamodel/datamodeldll/KqCoreApi.h"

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
    struct Destination {
        SingleSettingsImportState* state;
        std::unique_ptr<AttributeValue> root;
    };
    std::vector<Destination> m_destinations;
    TranslatorUpgradeServices* m_pUpgrade;
    bool m_bHadVersion = false;
    DriverVersionAttributes m_version;
};
