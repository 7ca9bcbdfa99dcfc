#pragma once
// One fuzz input as the stored list of saved networks ("Subnets" of the
// user's store, read by SubnetList::Initialize, in the same form as the
// saved searches): reading returns, and every text kept is a whole entry of
// the bytes, walked here again from the start.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>
#include "uicomponent/discovery/CountedTextList.h"
#include "uicomponent/discovery/SubnetList.h"
#include "utilities/registry/RegistryKey.h"
#include "platform/registry/WinRegistry.h"

namespace savednetworksfuzz {

inline void CheckWholeEntries(const uint8_t* data, size_t size, const std::vector<CZString>& texts) {
    if (texts.empty()) return;
    if (size < 4) std::abort();
    const uint32_t count = data[0] | data[1] << 8 | data[2] << 16 | static_cast<uint32_t>(data[3]) << 24;
    if (texts.size() > count) std::abort();
    size_t offset = 4;
    for (const CZString& text : texts) {
        if (size - offset < 2) std::abort();
        const size_t length = data[offset] | data[offset + 1] << 8;
        offset += 2;
        if (size - offset < length || static_cast<size_t>(text.GetLength()) != length / 2) std::abort();
        for (size_t unit = 0; unit < length / 2; ++unit) {
            if (text[static_cast<int>(unit)] != (data[offset + 2 * unit] | data[offset + 2 * unit + 1] << 8))
                std::abort();
        }
        offset += length;
    }
}

inline void Run(const uint8_t* data, size_t size) {
    const ByteBuffer bytes(data, static_cast<unsigned long>(size));
    const std::vector<CZString> texts = CountedTextList::Read(bytes);
    CheckWholeEntries(data, size, texts);

    RegistryKey key = RegistryKey::CreateRegistryKey(
        RegistryKey(HKEY_CURRENT_USER, false), CZString(u"Software\\Zelor\\PrinterDriver\\V5.0\\FuzzSubnets"),
        KEY_ALL_ACCESS, false);
    key.SetBytesValue(CZString(u"Subnets"), bytes);
    SubnetList list(true);
    list.Initialize(CZString(u"FuzzSubnets"));
    if (list.GetSubnets() != texts) std::abort();
}

}  // namespace savednetworksfuzz
