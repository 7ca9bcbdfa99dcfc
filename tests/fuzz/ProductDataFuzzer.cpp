// libFuzzer entry for the product data readers: stored mappings (the
// payload of the "ZProductData" printer data value), mapping files, PDL
// instruction files and the entity expansion of their instructions. Set
// KQ_MACHINE_ROOT to a scratch folder: the mapping file is written there.
#include <cstddef>
#include <cstdint>
#include <vector>
#include "utilities/utilitiesdll/ByteBuffer.h"
#include "environment/ProductData.h"
#include "utilities/utilitiesdll/SimpleFile.h"
#include "platform/WinFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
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

    static const bool folderMade = CreateDirectoryW(u"C:\\fuzz", nullptr) || true;
    (void)folderMade;
    try {
        SimpleFile(u"C:\\fuzz\\input.map", SimpleFile::RawBytes).WriteTheFile(bytes);
    } catch (...) {
        return 0;
    }
    ProductData transient;
    transient.Initialize(INVALID_HANDLE_VALUE, CZString(), ProductData::ModelTypeNone, CZString());
    transient.ParseMapFile(u"C:\\fuzz\\input.map");
    ProductData::ResetMappingsForTesting();
    return 0;
}
