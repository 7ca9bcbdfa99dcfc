#pragma once
// One fuzz input through the product data readers: stored mappings (the
// payload of the "ZProductData" printer data value), mapping files, PDL
// instruction files and the entity expansion of their instructions. Needs a
// machine root: the mapping file is written to "C:\fuzz".
#include <cstddef>
#include <cstdint>
#include <vector>
#include "environment/ProductData.h"
#include "platform/files/WinFile.h"
#include "utilities/utilitiesdll/strings/ByteBuffer.h"
#include "utilities/utilitiesdll/files/SimpleFile.h"

namespace productdatafuzz {

inline void Run(const uint8_t* data, size_t size) {
    const ByteBuffer bytes(data, static_cast<unsigned long>(size));
    std::vector<MappingData> entries;
    ProductData::ReadStoredMappingsPayload(bytes, entries);

    const CZString text = bytes.getAsStringValueFromAnsiBuffer();
    std::vector<ProductData::PdlInstruction> records;
    ProductData::ParsePDLInstructions(text, true, records);
    const ProductData::PdlCoordinates coordinates = {{1, 2, 3, 4}};
    ByteBuffer out;
    for (const ProductData::PdlInstruction& record : records) {
        ProductData::ConvertAmpCommands(record.instruction, out, &coordinates);
    }
    ProductData::ConvertAmpCommands(text, out, nullptr);

    CreateDirectoryW(u"C:\\fuzz", nullptr);
    try {
        SimpleFile(u"C:\\fuzz\\input.map", SimpleFile::RawBytes).WriteTheFile(bytes);
    } catch (...) {
        return;
    }
    ProductData transient;
    transient.Initialize(INVALID_HANDLE_VALUE, CZString(), ProductData::ModelTypeNone, CZString());
    transient.ParseMapFile(u"C:\\fuzz\\input.map");
    ProductData::ResetMappingsForTesting();
}

}  // namespace productdatafuzz
