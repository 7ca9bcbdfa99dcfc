#pragma once
// One fuzz input as the body of an HTTP 200 answer to an XML-RPC call,
// decoded as RpcCall decodes it. The outcome must be a row of the call's
// status table: a success with status 0 and no text, a fault struct, or
// "Invalid server response" with -3; a base64 result ends in zero bytes
// that make it a terminated UTF-16 text.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "registration/channels/RpcCall.h"

namespace rpcresponsefuzz {

inline bool Run(const std::uint8_t* data, std::size_t size) {
    // An exact-size copy: a read past the body is a sanitizer finding.
    std::unique_ptr<char[]> body(new char[size > 0 ? size : 1]);
    if (size > 0) std::memcpy(body.get(), data, size);
    RpcCall call(nullptr, PmString(u"/xmlrpc/2"), PmString(u"sendRegistration"), false);
    const bool success = call.DecodeResponse(body.get(), size);
    const std::u16string text = call.GetErrorText().c_str();
    if (success) {
        if (call.GetStatus() != 0 || !text.empty()) return false;
    } else if (call.GetResultType() != RpcCall::kStruct) {
        if (call.GetStatus() != -3 || text != u"Invalid server response") return false;
    }
    const BYTE* bytes = nullptr;
    std::size_t count = 0;
    if (call.GetBase64Result(bytes, count)) {
        const std::size_t end = count + (count % 2);
        if (bytes[end] != 0 || bytes[end + 1] != 0) return false;
    }
    PmString string;
    if (call.GetStringResult(string) && call.GetResultType() != RpcCall::kString) return false;
    return true;
}

}  // namespace rpcresponsefuzz
