#pragma once
// One fuzz input through the colour permission source's readers: the
// device's "permissions.xml" answer, read twice with either starting answer
// (a document that decides leaves both the same), and the same bytes as the
// source's cache blob.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include "deviceinterface/CacheBlob.h"
#include "deviceinterface/K52ColorPin.h"

namespace colorpermissionfuzz {

inline void Run(const uint8_t* data, size_t size) {
    const ByteBuffer bytes(data, static_cast<unsigned long>(size));
    bool granted = true;
    bool refused = false;
    const bool read = K52ColorPin::ParseDocument(bytes, granted);
    if (K52ColorPin::ParseDocument(bytes, refused) != read) std::abort();
    CacheBlobReader reader(bytes);
    INT32 value = 0;
    if (reader.GetInt(value) != (size >= 4)) std::abort();
}

}  // namespace colorpermissionfuzz
