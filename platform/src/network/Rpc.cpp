// UUIDs on libuuid. The 16 bytes of a generated UUID are in network order;
// the GUID fields are host integers, as Windows keeps them.
#include <uuid/uuid.h>
#include <cstdio>
#include <cstdlib>
#include "platform/network/WinRpc.h"

RPC_STATUS UuidCreate(UUID* uuid) {
    if (uuid == nullptr) return RPC_S_INVALID_ARG;
    uuid_t bytes;
    uuid_generate_random(bytes);
    uuid->Data1 = (static_cast<std::uint32_t>(bytes[0]) << 24) | (static_cast<std::uint32_t>(bytes[1]) << 16) |
                  (static_cast<std::uint32_t>(bytes[2]) << 8) | bytes[3];
    uuid->Data2 = static_cast<std::uint16_t>((bytes[4] << 8) | bytes[5]);
    uuid->Data3 = static_cast<std::uint16_t>((bytes[6] << 8) | bytes[7]);
    for (int i = 0; i < 8; ++i) uuid->Data4[i] = bytes[8 + i];
    return RPC_S_OK;
}

RPC_STATUS UuidToStringA(const UUID* uuid, RPC_CSTR* text) {
    if (uuid == nullptr || text == nullptr) return RPC_S_INVALID_ARG;
    char* out = static_cast<char*>(std::malloc(37));
    if (out == nullptr) return RPC_S_OUT_OF_MEMORY;
    std::snprintf(out, 37, "%08x-%04x-%04x-%02x%02x-%02x%02x%02x%02x%02x%02x", static_cast<unsigned>(uuid->Data1),
                  uuid->Data2, uuid->Data3, uuid->Data4[0], uuid->Data4[1], uuid->Data4[2], uuid->Data4[3],
                  uuid->Data4[4], uuid->Data4[5], uuid->Data4[6], uuid->Data4[7]);
    *text = reinterpret_cast<RPC_CSTR>(out);
    return RPC_S_OK;
}

RPC_STATUS RpcStringFreeA(RPC_CSTR* text) {
    if (text == nullptr) return RPC_S_INVALID_ARG;
    std::free(*text);
    *text = nullptr;
    return RPC_S_OK;
}
