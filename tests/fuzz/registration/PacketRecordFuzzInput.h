#pragma once
// One fuzz input as the payload of a received packet: its command records
// are read out with Packet::NextRecord, each converted in an exact-size copy
// with SwapManipulateRecord as well, and its fields read. Nothing may be
// read or written past the packet.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "registration/record/FieldList.h"
#include "registration/channels/Packet.h"

namespace packetrecordfuzz {

inline bool Run(const std::uint8_t* data, std::size_t size) {
    Packet packet;
    packet.Append(data, static_cast<LONG>(size));
    packet.Finish();
    const BYTE* first = packet.GetData();
    const std::size_t whole = static_cast<std::size_t>(packet.GetSize());
    FieldList fields;
    ReadFieldsFromPacket(&packet, nullptr, &fields, 1);
    packet.SetPosition(0);
    BYTE* record = nullptr;
    uint32_t length = 0;
    for (int n = 0; Packet::NextRecord(&packet, &record, &length); ++n) {
        if (n > 100000 || record < first + 8 || length < 8 || record + length > first + whole - 2) return false;
        // An exact-size copy: a touch past the record is a sanitizer finding.
        std::unique_ptr<BYTE[]> copy(new BYTE[length]);
        std::copy(record, record + length, copy.get());
        SwapManipulateRecord(copy.get(), length);
    }
    // The converter alone on the whole input, as a record of its size.
    std::unique_ptr<BYTE[]> raw(new BYTE[size ? size : 1]);
    std::copy(data, data + size, raw.get());
    SwapManipulateRecord(raw.get(), static_cast<uint32_t>(size));
    return true;
}

}  // namespace packetrecordfuzz
