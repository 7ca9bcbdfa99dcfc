#pragma once
// One fuzz input as the discovery page's status thread reads the maker's
// HTTP/XML status reply (alerts, housings, trays, the keywords turned into
// values): it returns or raises the system's exception, and the results
// stay within what the element may hold.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include "uicomponent/discovery/DeviceListElement.h"
#include "utilities/ground/ZelorException.h"

namespace discoverystatusdocumentfuzz {

inline void Run(const uint8_t* data, size_t size) {
    const ByteBuffer reply(data, static_cast<unsigned long>(size));
    DeviceListElement::_StatusResults results;
    try {
        DeviceListElement::ReadStatusDocument(reply, results);
    } catch (const ZelorException&) {
        // The system's exception: what was read before it stays.
    }
    const INT32 state = results.deviceState;
    if (state != DeviceListElement::kStateReady && state != DeviceListElement::kStateWarning &&
        state != DeviceListElement::kStateAnswering && state != DeviceListElement::kStateError) {
        std::abort();
    }
    if (results.trayCount < 0 || static_cast<size_t>(results.trayCount) != results.trays.size()) std::abort();
}

}  // namespace discoverystatusdocumentfuzz
