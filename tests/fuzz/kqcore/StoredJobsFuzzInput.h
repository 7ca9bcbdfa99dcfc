#pragma once
// One fuzz input through the stored-jobs source's reader: the device's
// "/storedJobs.xml" answer. Every job taken must be bounded in number, its
// name and id in length, and hold no control character.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include "deviceinterface/DeviceDocument.h"
#include "deviceinterface/PrintWith.h"

namespace storedjobsfuzz {

inline void Check(const PrintWith::Jobs& jobs) {
    if (jobs.size() > PrintWith::kMaxJobs) std::abort();
    for (const PrintWith::Job& job : jobs) {
        for (const CZString* text : {&job.first, &job.second}) {
            if (!text->IsEmpty() && !DeviceDocument::IsAcceptableName(*text)) std::abort();
        }
    }
}

// The jobs read (personal then shared), or -1 when the body is no
// stored-jobs document or does not parse.
inline int Run(const uint8_t* data, size_t size) {
    const ByteBuffer bytes(data, static_cast<unsigned long>(size));
    PrintWith::Jobs personal, shared;
    bool read = false;
    try {
        if (!PrintWith::ParseDocument(bytes, personal, shared, read)) return -1;
    } catch (const std::exception&) {
        // The parser's exceptions reach the data-model thread's caller.
        return -1;
    }
    Check(personal);
    Check(shared);
    return static_cast<int>(personal.size() + shared.size());
}

}  // namespace storedjobsfuzz
