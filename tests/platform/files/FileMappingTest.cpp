// Read-only file mappings and device-dependent bitmaps made from pictures.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/files/WinFile.h"
#include "platform/files/WinFileMapping.h"
#include "platform/gdi/WinGdi.h"
#include "tests/support/TestSupport.h"

namespace file_mapping_test {

namespace {

// Checks read-only views of a file's bytes and bitmaps filled from packed pixel rows. The mapping
// test goes from file handle to mapping object to views, closes both handles and still reads
// through a view, then unmaps by address. The bitmap test selects its result into a memory DC, the
// only way here to read the pixels back. Both end with input that has no size: an empty file and a
// zero width.
TEST(FileMappingTest, MapsAFileForReadingOnly) {
    kqtest::PutFile(u"C:\\map\\data.bin", "0123456789");
    const HANDLE file = CreateFileW(u"C:\\map\\data.bin", GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    const HANDLE mapping = CreateFileMappingW(file, nullptr, PAGE_READONLY, 0, 0, nullptr);
    ASSERT_NE(mapping, nullptr);
    const auto* view = static_cast<const char*>(MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(std::string(view, 10), "0123456789");
    // Offset 4 and length 6 reach exactly the tenth and last byte.
    const auto* tail = static_cast<const char*>(MapViewOfFile(mapping, FILE_MAP_READ, 0, 4, 6));
    ASSERT_NE(tail, nullptr);
    EXPECT_EQ(std::string(tail, 6), "456789");
    // 8 + 5 = 13 lies beyond the ten bytes, so the range is refused rather than shortened.
    EXPECT_EQ(MapViewOfFile(mapping, FILE_MAP_READ, 0, 8, 5), nullptr) << "past the end";
    CloseHandle(mapping);
    CloseHandle(file);
    EXPECT_EQ(view[9], '9') << "a view outlives its handles";
    EXPECT_TRUE(UnmapViewOfFile(view));
    EXPECT_TRUE(UnmapViewOfFile(tail));
    // The first unmapping ended the view, so the same address no longer names one.
    EXPECT_FALSE(UnmapViewOfFile(view));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_ADDRESS));

    kqtest::PutFile(u"C:\\map\\empty.bin", "");
    const HANDLE empty = CreateFileW(u"C:\\map\\empty.bin", GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                     FILE_ATTRIBUTE_NORMAL, nullptr);
    EXPECT_EQ(CreateFileMappingW(empty, nullptr, PAGE_READONLY, 0, 0, nullptr), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_INVALID));
    // The same empty file now gives a different error, so the protection is judged before the
    // size.
    EXPECT_EQ(CreateFileMappingW(empty, nullptr, 0x04 /* PAGE_READWRITE */, 0, 0, nullptr), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_SUPPORTED));
    CloseHandle(empty);
}

TEST(FileMappingTest, CreateDIBitmapCopiesThePictureIn) {
    // Two by one, 24 bits: red, then blue.
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = 2;
    info.bmiHeader.biHeight = 1;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    // Each pixel is stored blue, green, red. Two pixels take 6 bytes, and the last two zeros pad
    // the row to a multiple of four.
    const unsigned char bits[8] = {0, 0, 255, 255, 0, 0, 0, 0};
    const HDC screen = GetDC(nullptr);
    const HBITMAP bitmap = CreateDIBitmap(screen, &info.bmiHeader, CBM_INIT, bits, &info, DIB_RGB_COLORS);
    ASSERT_NE(bitmap, nullptr);
    const HDC memory = CreateCompatibleDC(screen);
    const HGDIOBJ old = SelectObject(memory, bitmap);
    EXPECT_EQ(GetPixel(memory, 0, 0), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(memory, 1, 0), RGB(0, 0, 255));
    // A bitmap must not be selected into a DC when it is deleted, so the old one goes back first.
    SelectObject(memory, old);
    DeleteDC(memory);
    DeleteObject(bitmap);
    info.bmiHeader.biWidth = 0;
    EXPECT_EQ(CreateDIBitmap(screen, &info.bmiHeader, CBM_INIT, bits, &info, DIB_RGB_COLORS), nullptr);
    ReleaseDC(nullptr, screen);
}

}  // namespace

}  // namespace file_mapping_test
