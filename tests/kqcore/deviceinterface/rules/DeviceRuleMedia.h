#pragma once
// A media handler for the device rules' media-size conditions, which fake
// gate facts made here hand out and the row reader takes on this thread.
#include "datamodel/datamodeldll/handlers/MediaHandler.h"
#include "tests/kqcore/CapabilitiesTestServices.h"
#include "tests/kqcore/DataModelManagerTestSupport.h"
#include "tests/support/DeviceRuleTestSupport.h"
#include "tests/support/RowReader.h"

namespace kqcoretest {

struct DeviceRuleMedia {
    DeviceRuleMedia() { kqrows::RowReader::SetThreadMediaHandler(&handler); }
    ~DeviceRuleMedia() { kqrows::RowReader::SetThreadMediaHandler(nullptr); }
    kqrules::FakeGateFacts Facts() {
        kqrules::FakeGateFacts facts;
        facts.mediaHandler = &handler;
        return facts;
    }
    CapabilitiesTestServices services;
    PlainProductFacts productFacts;
    ProductStringLoader strings{productFacts};
    MediaHandler handler{strings, services, nullptr};
};

}  // namespace kqcoretest
