#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include "utilities/utilitiesdll/texts/ResourceLoader.h"
#include "utilities/utilitiesdll/files/SimpleFile.h"
#include "utilities/ground/UtilitiesDllPerThreadStorage.h"
#include "platform/system/WinError.h"
#include "platform/files/WinFile.h"
#include "platform/files/WinPath.h"
#include "platform/windows/WinResource.h"

namespace resource_loader_test {

namespace {

std::string FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string Bytes(const ByteBuffer& buffer) { return std::string(buffer.begin(), buffer.end()); }

}  // namespace

TEST(ResourceLoaderTest, KqutilsCompanionLibraryReadsBackByteForByte) {
    ResourceLoader loader(GetUtilitiesDllModuleHandle());
    ByteBuffer bytes;
    ASSERT_EQ(loader.LoadCustomResource(MAKEINTRESOURCEW(200), u"BINARY_DATA", bytes, false), S_OK);
    const std::string built = FileBytes(KQ_SELF_DELETING_LIBRARY);
    ASSERT_FALSE(built.empty());
    EXPECT_TRUE(Bytes(bytes) == built);
    EXPECT_EQ(Bytes(bytes).substr(0, 4), "\x7f" "ELF");
    // "#200" names the same ordinal; type names ignore case.
    ByteBuffer again;
    EXPECT_EQ(loader.LoadCustomResource(u"#200", u"binary_data", again, true), S_OK);
    EXPECT_EQ(again.size(), bytes.size());

    const CZString path(u"C:\\unpacked\\SelfDeleting.dll");
    ASSERT_TRUE(CreateDirectoryW(u"C:\\unpacked", nullptr));
    ASSERT_EQ(loader.UnpackCustomResourceToFile(200, u"BINARY_DATA", path, false), S_OK);
    std::string linux;
    ASSERT_TRUE(PlatformWindowsPathToLinux(path.c_str(), linux));
    EXPECT_TRUE(FileBytes(linux) == built);
}

TEST(ResourceLoaderTest, MissingResourcesAndTextTablesFail) {
    ResourceLoader loader(GetUtilitiesDllModuleHandle());
    ByteBuffer bytes;
    EXPECT_EQ(loader.LoadCustomResource(MAKEINTRESOURCEW(201), u"BINARY_DATA", bytes, false), E_FAIL);
    EXPECT_EQ(loader.LoadCustomResource(MAKEINTRESOURCEW(200), u"OTHER", bytes, false), E_FAIL);
    EXPECT_EQ(loader.UnpackCustomResourceToFile(201, u"BINARY_DATA", CZString(u"C:\\missing.bin"), false), E_FAIL);
    EXPECT_EQ(GetFileAttributesW(u"C:\\missing.bin"), INVALID_FILE_ATTRIBUTES);
    ResourceLoader empty;
    EXPECT_EQ(empty.LoadCustomResource(MAKEINTRESOURCEW(200), u"BINARY_DATA", bytes, false), E_FAIL);

    // A text table carries texts only.
    ASSERT_TRUE(CreateDirectoryW(u"C:\\tables", nullptr));
    const std::string table = "1\tone\n";
    SimpleFile(CZString(u"C:\\tables\\kqtxt.txt"), SimpleFile::RawBytes)
        .WriteTheFile(ByteBuffer(reinterpret_cast<const unsigned char*>(table.data()), table.size()));
    ResourceLoader texts;
    ASSERT_TRUE(texts.LoadDll(CZString(u"C:\\tables\\kqtxt.txt")));
    EXPECT_EQ(texts.LoadStringW(1), CZString(u"one"));
    EXPECT_EQ(texts.LoadCustomResource(MAKEINTRESOURCEW(200), u"BINARY_DATA", bytes, false), E_FAIL);
    EXPECT_TRUE(bytes.empty());
}

}  // namespace resource_loader_test
