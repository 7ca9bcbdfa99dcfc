#pragma once
// One fuzz input through the colour modes source's readers: the device's
// "downloadedvcds.html" answer, the same bytes as the source's cache blob
//, and the
// look-up of every placeholder in what was read, so slots of any number are
// met.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>
#include "deviceinterface/DeviceDocument.h"
#include "deviceinterface/QuentaVCDs.h"

namespace colormodesfuzz {

inline void Check(const std::vector<QuentaVCDs::_VCD>& modes) {
    if (modes.size() > QuentaVCDs::kMaxModes) std::abort();
    for (const QuentaVCDs::_VCD& mode : modes) {
        if (!DeviceDocument::IsAcceptableName(mode.name)) std::abort();
    }
    for (int value = 6000; value <= 6060; ++value) {
        const QuentaVCDs::_VCD* found = QuentaVCDs::GetIndexedVCD(value, modes);
        if (found != nullptr && (found->slotIndex < 1 || found->slotIndex > QuentaVCDs::kSlots)) std::abort();
    }
}

inline void Run(const uint8_t* data, size_t size) {
    const ByteBuffer bytes(data, static_cast<unsigned long>(size));
    std::vector<QuentaVCDs::_VCD> modes;
    QuentaVCDs::ParseDocument(bytes, modes);
    Check(modes);
    std::vector<QuentaVCDs::_VCD> cached;
    if (QuentaVCDs::UnpackModes(bytes, cached)) {
        Check(cached);
        ByteBuffer again;
        QuentaVCDs::PackModes(cached, again);
        if (again.size() > bytes.size() || !std::equal(again.begin(), again.end(), bytes.begin())) std::abort();
    }
}

}  // namespace colormodesfuzz
