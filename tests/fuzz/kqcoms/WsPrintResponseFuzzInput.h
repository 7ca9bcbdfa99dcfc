#pragma once
// One fuzz input through the reader of a WS-Print GetPrinterElements answer:
// the first byte chooses the groups asked for (bit 0 description, bit 1
// status, bit 2 configuration, in that order; none: status), the rest is the
// whole HTTP response as a device would send it.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>
#include "communications/commdll/ZelorWsdRequest.h"

namespace wsprintresponsefuzz {

inline std::vector<ZelorWsdRequest::Group> Groups(std::uint8_t selector) {
    std::vector<ZelorWsdRequest::Group> groups;
    if (selector & 1) groups.push_back(GetPrinterElementsResponse::PrinterDescription);
    if (selector & 2) groups.push_back(GetPrinterElementsResponse::PrinterStatus);
    if (selector & 4) groups.push_back(GetPrinterElementsResponse::PrinterConfiguration);
    if (groups.empty()) groups.push_back(GetPrinterElementsResponse::PrinterStatus);
    return groups;
}

inline std::unique_ptr<GetPrinterElementsResponse> Read(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return nullptr;
    ByteBuffer answer(data + 1, static_cast<unsigned long>(size - 1));
    return ZelorWsdRequest::ReadPrinterElementsAnswer(answer, Groups(data[0]));
}

// False when the answer holds a group that was not asked for.
inline bool Run(const std::uint8_t* data, std::size_t size) {
    std::unique_ptr<GetPrinterElementsResponse> response = Read(data, size);
    if (response == nullptr) return true;
    std::uint8_t selector = data[0] & 7;
    if (selector == 0) selector = 2;
    if (response->GetPrinterDescription() != nullptr && !(selector & 1)) return false;
    if (response->GetPrinterStatus() != nullptr && !(selector & 2)) return false;
    if (response->GetPrinterConfiguration() != nullptr && !(selector & 4)) return false;
    GetPrinterElementsResponse copy(*response);
    return (copy.GetPrinterStatus() != nullptr) == (response->GetPrinterStatus() != nullptr);
}

}  // namespace wsprintresponsefuzz
