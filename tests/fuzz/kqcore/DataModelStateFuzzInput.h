#pragma once
// One fuzz input through the data-model state import: the bytes are read as
// a namespace container and imported, as outside data, into the settings
// instances of a fresh model (capabilities, current settings, the four
// default levels and the active level), opening any sealed secrets on the
// way. Whatever is accepted must export, and the export must import into a
// second model again; a failure there aborts. Refusals are the system's
// exceptions; anything else escaping is a fault.
#include <cstdlib>
#include "datamodel/datamodeldll/capabilities/CapabilitiesManager.h"
#include "datamodel/translators/DataModelState.h"
#include "tests/kqcore/CapabilitiesTestServices.h"
#include "utilities/attributebytes/AttributeBytesNameSpaces.h"
#include "utilities/ground/Exceptions.h"

namespace statefuzz {

enum Outcome { kAccepted, kRefused };

const DataModelState::Filter kAll{DataModelIds::FPE_ALL_FEATURES, DataModelIds::IOECONTEXT_INCLUSIVE,
                                  DataModelIds::IOEFE_INCLUSIVE};

inline DataModelState StateOf(kqcoretest::CapabilitiesTestServices& services) {
    return DataModelState(services.GetCapabilitiesRef().GetCapabilitiesSettingsRef(),
                          services.GetCurrentSettingsRef(), services.GetDefaultSettingsRef(), services, nullptr);
}

inline Outcome Run(const unsigned char* data, size_t size) {
    const ByteBuffer bytes(data, static_cast<unsigned long>(size));
    kqcoretest::CapabilitiesTestServices first;
    try {
        const AttributeBytesNameSpaces container(bytes, nullptr);
        StateOf(first).ImportDataModelNameSpaces(container, AttributeTranslator::E_EXTERNAL_DATA_MAY_BE_OLD_VERSION,
                                                 AttributeTranslator::E_ACTION_REPLACE, kAll);
    } catch (const ZelorException&) {
        return kRefused;
    }
    try {
        AttributeBytesNameSpaces exported;
        StateOf(first).ExportDataModelNameSpaces(exported, kAll, SecretSettingsProtection::SECRET_SCOPE_USER);
        kqcoretest::CapabilitiesTestServices second;
        StateOf(second).ImportDataModelNameSpaces(exported, AttributeTranslator::E_INTERNAL_DATA_CURRENT_VERSION,
                                                  AttributeTranslator::E_ACTION_REPLACE, kAll);
    } catch (const ZelorException&) {
        std::abort();
    }
    return kAccepted;
}

}  // namespace statefuzz
