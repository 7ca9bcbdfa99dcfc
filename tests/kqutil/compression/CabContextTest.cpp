/*
 * Packs one source into a cabinet and unpacks it again through the compression and decompression
 * contexts, with both memory and disk files. A context is given an input and an output file object
 * and does its work in a single call; the objects' names matter, since the name stored in the
 * cabinet has to match the output object on the way back. Failures must raise, leave the output
 * empty and close the input. The last test fixes the texts shown for the library's error codes.
 */
#include <gtest/gtest.h>

#include <string>
#include "utilities/compression/CabBufferAsFile.h"
#include "utilities/compression/CabCompressionContext.h"
#include "utilities/compression/CabDecompressionContext.h"
#include "utilities/compression/CabFile.h"
#include "utilities/ground/Exceptions.h"
#include "platform/system/WinError.h"
#include "platform/files/WinFile.h"

namespace cab_context_test {

namespace {

unsigned Le(const ByteBuffer& bytes, size_t at, int size) {
    unsigned value = 0;
    for (int i = size - 1; i >= 0; --i) value = (value << 8) | bytes.at(at + i);
    return value;
}

ByteBuffer Sample(size_t size) {
    ByteBuffer bytes;
    // The pattern repeats after 13 bytes (a, h, b, i and so on), so it shrinks well and a shifted
    // or missing byte shows up in a comparison.
    for (size_t i = 0; i < size; ++i) bytes.push_back(static_cast<unsigned char>((i * 7) % 13 + 'a'));
    return bytes;
}

// The input is taken by value, so a run works on its own copy and the caller's bytes remain good
// for comparison. The cabinet buffer grows through the out object.
ByteBuffer Compress(const char* inputName, ByteBuffer input) {
    ByteBuffer cabinet;
    CabBufferAsFile in(CZString(inputName), input, nullptr, false);
    CabBufferAsFile out(CZString(u"out.cab"), cabinet, nullptr, false);
    CabCompressionContext context(in, out);
    context.CompressSourceFile();
    return cabinet;
}

// The cabinet's one file into a buffer file of the given name.
ByteBuffer Decompress(ByteBuffer cabinet, const char* outputName) {
    ByteBuffer output;
    CabBufferAsFile in(CZString(u"in.cab"), cabinet, nullptr, false);
    // This name has to equal the one inside the cabinet. With another name the run finds no object
    // for the file and raises.
    CabBufferAsFile out(CZString(outputName), output, nullptr, false);
    CabDecompressionContext context(in, out);
    context.DecompressSourceFile();
    return output;
}

}  // namespace

TEST(CabContextTest, CompressionMakesAOneFileMszipCabinet) {
    // 70000 bytes make two full blocks of 32768 and a third of 4464, so the cabinet has to join
    // several blocks.
    ByteBuffer original = Sample(70000);
    ByteBuffer cabinet = Compress("some\\dir\\payload.bin", original);
    ASSERT_GE(cabinet.size(), 36u);
    EXPECT_EQ(std::string(cabinet.begin(), cabinet.begin() + 4), "MSCF");
    EXPECT_EQ(Le(cabinet, 8, 4), cabinet.size());
    EXPECT_EQ(Le(cabinet, 26, 2), 1u);      // folders
    EXPECT_EQ(Le(cabinet, 28, 2), 1u);      // files
    EXPECT_EQ(Le(cabinet, 32, 2), 12345u);  // set id
    // The folder entry follows the 36-byte header and has its compression type at offset 6. The
    // mask leaves out the other bits of that field.
    EXPECT_EQ(Le(cabinet, 36 + 6, 2) & tcompMASK_TYPE, static_cast<unsigned>(tcompTYPE_MSZIP));
    size_t file = Le(cabinet, 16, 4);
    EXPECT_EQ(Le(cabinet, file, 4), original.size());
    // The directories in the input's name are dropped; the bare file name is stored.
    EXPECT_STREQ(reinterpret_cast<const char*>(&cabinet.at(file + 16)), "payload.bin");
    EXPECT_LT(cabinet.size(), original.size() / 4);

    EXPECT_EQ(Decompress(cabinet, "payload.bin"), original);
}

TEST(CabContextTest, DiskFilesArePackedThroughWindowsPaths) {
    // A folder left by an earlier run is accepted, so the test can be repeated.
    ASSERT_TRUE(CreateDirectoryW(u"C:\\cabcontext", nullptr) || GetLastError() == ERROR_ALREADY_EXISTS);
    ByteBuffer original = Sample(5000);
    {
        CabFile source("C:\\cabcontext\\source.txt", nullptr, false);
        int error = 0;
        int handle = source.OpenCabFile(_O_BINARY | _O_CREAT | _O_WRONLY, _S_IREAD | _S_IWRITE, error);
        ASSERT_NE(handle, -1);
        source.WriteCabFile(handle, original.data(), static_cast<UINT>(original.size()), error);
        // Closed before the compressor opens the same path through another object.
        source.CloseCabFile(handle, error);
    }
    CabFile source("C:\\cabcontext\\source.txt", nullptr, false);
    CabFile cabinetFile("C:\\cabcontext\\packed.cab", nullptr, false);
    {
        // cabinetFile is the output here and the input of the second context. The inner block
        // destroys the first context before the second is created.
        CabCompressionContext context(source, cabinetFile);
        context.CompressSourceFile();
    }
    EXPECT_NE(GetFileAttributesW(u"C:\\cabcontext\\packed.cab"), INVALID_FILE_ATTRIBUTES);

    ByteBuffer unpacked;
    // Named without the directory, because that is how the packed file is stored.
    CabBufferAsFile target(CZString(u"source.txt"), unpacked, nullptr, false);
    CabDecompressionContext context(cabinetFile, target);
    context.DecompressSourceFile();
    EXPECT_EQ(unpacked, original);
}

TEST(CabContextTest, RefusedRunsRaiseAndWriteNothing) {
    ByteBuffer cabinet = Compress("orphan.bin", Sample(100));
    ByteBuffer notACabinet = Sample(200);
    // Without its last 10 bytes the header still looks right, but the data end too early.
    ByteBuffer truncated(cabinet.begin(), cabinet.end() - 10);
    const struct {
        const char* what;
        // The inputs are held by reference and copied for each round, so one failing run can't
        // affect the next.
        const ByteBuffer& input;
    } cases[] = {{"not a cabinet", notACabinet}, {"no object for its file", cabinet}, {"truncated", truncated}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ByteBuffer copy = c.input;
        ByteBuffer output;
        CabBufferAsFile in(CZString(u"in.cab"), copy, nullptr, false);
        CabBufferAsFile out(CZString(u"other.bin"), output, nullptr, false);
        {
            CabDecompressionContext context(in, out);
            EXPECT_THROW(context.DecompressSourceFile(), ExceptionCompression);
        }  // destroying the context after the failure does not raise
        // Nothing partly unpacked may be left in the output, and the input must be closed again
        // although the run raised.
        EXPECT_TRUE(output.empty());
        EXPECT_FALSE(in.IsOpen());
    }
    // The unmatched file must not land on disk under its stored name instead.
    EXPECT_EQ(GetFileAttributesW(u"orphan.bin"), INVALID_FILE_ATTRIBUTES);
}

TEST(CabContextTest, NamesTooLongForTheLibraryAreRefused) {
    std::string longName(300, 'n');
    // Tries the 300-character name once as the output and once as the input, with a short name on
    // the other side, so each side is checked separately.
    for (bool longOutput : {true, false}) {
        SCOPED_TRACE(longOutput);
        ByteBuffer input = Sample(10);
        ByteBuffer cabinet;
        CabBufferAsFile in(CZString(longOutput ? "in.bin" : longName.c_str()), input, nullptr, false);
        CabBufferAsFile out(CZString(longOutput ? longName.c_str() : "out.cab"), cabinet, nullptr, false);
        CabCompressionContext context(in, out);
        EXPECT_THROW(context.CompressSourceFile(), ExceptionFileOperationCompression);
        // The refusal comes before any cabinet byte is written.
        EXPECT_TRUE(cabinet.empty());
    }
}

TEST(CabContextTest, ErrorCodesHaveDisplayTexts) {
    ByteBuffer a, b;
    CabBufferAsFile in(CZString(u"a"), a, nullptr, false);
    CabBufferAsFile out(CZString(u"b"), b, nullptr, false);
    CabCompressionContext fci(in, out);
    // Codes are looked up within a range: 8 is known, while 9, just past it, and -1 both give the
    // fallback text.
    const struct {
        int code;
        const char16_t* text;
    } fciTexts[] = {{0, u"FCIERR_NONE (No error)"},
                    {4, u"FCIERR_TEMP_FILE (Could not create a temporary file)"},
                    {9, u"Unknown FCIERR_XXX value"},
                    {-1, u"Unknown FCIERR_XXX value"}};
    for (const auto& t : fciTexts) EXPECT_EQ(fci.CreateDisplayStringFromOperationError(t.code), CZString(t.text));
    // A result of 0 means that the text starts with this name; the explanation in the brackets is
    // left open.
    EXPECT_EQ(fci.CreateDisplayStringFromOperationError(8).Find(u"FCIERR_MCI_FAIL ("), 0);

    ByteBuffer c, d;
    CabBufferAsFile in2(CZString(u"c"), c, nullptr, false);
    CabBufferAsFile out2(CZString(u"d"), d, nullptr, false);
    CabDecompressionContext fdi(in2, out2);
    // The same range check with a longer list: 11 still has a text, 12 doesn't.
    const struct {
        int code;
        const char16_t* text;
    } fdiTexts[] = {{2, u"FDIERROR_NOT_A_CABINET (Cabinet file does not have the correct format)"},
                    {11, u"FDIERROR_USER_ABORT (FDI aborted)"},
                    {12, u"Unknown FDIERROR_XXX value"}};
    for (const auto& t : fdiTexts) EXPECT_EQ(fdi.CreateDisplayStringFromOperationError(t.code), CZString(t.text));
}

}  // namespace cab_context_test
