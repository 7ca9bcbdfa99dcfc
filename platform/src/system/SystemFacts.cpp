// Memory, drive space and file systems, and the headless display devices.
#include <sys/statfs.h>
#include <sys/statvfs.h>
#include <cstring>
#include <string>
#include "platform/src/system/HardwareFacts.h"
#include "platform/src/files/PathResolve.h"
#include "platform/system/WinError.h"
#include "platform/system/WinSystemFacts.h"

namespace {

// Lets a failing check set the last error and leave the function in one statement.
BOOL Fail(DWORD error) {
    SetLastError(error);
    return FALSE;
}

// The Linux folder of a drive's root or any folder on it; null: the current one.
bool FolderOf(LPCWSTR path, std::string& folder) {
    std::u16string text = path != nullptr ? std::u16string(path) : kqplatform::CurrentDirectoryWindows();
    return kqplatform::TranslatePath(text.c_str(), 0, folder);
}

// Takes exactly a letter, a colon and a slash of either kind: "c:\" gives 'C', while "C:" and
// "C:\Windows" are refused. The tests run left to right and stop at the first mismatch, so a short
// string is not read past its null. On failure letter is unchanged.
bool IsDriveRoot(LPCWSTR root, char16_t& letter) {
    if (root == nullptr) return false;
    char16_t c = root[0];
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
    if (c < u'A' || c > u'Z' || root[1] != u':' || (root[2] != u'\\' && root[2] != u'/') || root[3] != 0)
        return false;
    letter = c;
    return true;
}

// A null buffer means the caller doesn't want this text and counts as success. The size is in
// characters and must cover the null: "data" needs 5.
bool CopyText(const std::u16string& text, LPWSTR buffer, DWORD size) {
    if (buffer == nullptr) return true;
    if (text.size() + 1 > size) return false;
    std::memcpy(buffer, text.c_str(), (text.size() + 1) * sizeof(WCHAR));
    return true;
}

// File systems not listed, such as ext4, are told as NTFS.
const char16_t* FileSystemName(long type) {
    switch (static_cast<unsigned long>(type)) {
        case 0x4d44ul: return u"FAT32";  // vfat and msdos share the magic number
        case 0x2011BAB0ul: return u"exFAT";
        case 0x9660ul: return u"CDFS";
        case 0x15013346ul: return u"UDF";
        default: return u"NTFS";
    }
}

// Cuts a long text to capacity - 1 characters and always ends it with a null. The capacity must be
// at least 1, or the subtraction would wrap.
void CopyFixed(WCHAR* field, size_t capacity, const char16_t* text) {
    size_t length = std::char_traits<char16_t>::length(text);
    if (length >= capacity) length = capacity - 1;
    std::memcpy(field, text, length * sizeof(WCHAR));
    field[length] = 0;
}

}  // namespace

BOOL GlobalMemoryStatusEx(LPMEMORYSTATUSEX buffer) {
    // The caller has to fill in dwLength before the call.
    if (buffer == nullptr || buffer->dwLength != sizeof(MEMORYSTATUSEX)) return Fail(ERROR_INVALID_PARAMETER);
    std::uint64_t total = 0, available = 0, swapTotal = 0, swapFree = 0;
    if (!kqplatform::ReadMemInfo("MemTotal", total)) return Fail(ERROR_NOT_SUPPORTED);
    if (!kqplatform::ReadMemInfo("MemAvailable", available)) kqplatform::ReadMemInfo("MemFree", available);
    kqplatform::ReadMemInfo("SwapTotal", swapTotal);
    kqplatform::ReadMemInfo("SwapFree", swapFree);
    // Multiplies before dividing, since the integer division would otherwise give 0 for nearly any
    // load. With 16 GiB in total and 4 available, 12 * 100 / 16 gives 75.
    buffer->dwMemoryLoad = total > 0 ? static_cast<DWORD>((total - available) * 100 / total) : 0;
    buffer->ullTotalPhys = total;
    buffer->ullAvailPhys = available;
    // The page file figures count physical memory plus swap, so without swap they equal the
    // physical ones.
    buffer->ullTotalPageFile = total + swapTotal;
    buffer->ullAvailPageFile = available + swapFree;
    // A 32-bit process's user address space.
    buffer->ullTotalVirtual = 0x7FFE0000ull;
    buffer->ullAvailVirtual = 0x7FFE0000ull;
    buffer->ullAvailExtendedVirtual = 0;
    return TRUE;
}

BOOL GetDiskFreeSpaceW(LPCWSTR root, LPDWORD sectorsPerCluster, LPDWORD bytesPerSector, LPDWORD freeClusters,
                       LPDWORD totalClusters) {
    std::string folder;
    if (!FolderOf(root, folder)) return FALSE;
    struct statvfs info;
    if (statvfs(folder.c_str(), &info) != 0) return Fail(ERROR_PATH_NOT_FOUND);
    // statvfs counts its blocks in units of f_frsize; f_bsize serves when that is 0.
    const std::uint64_t block = info.f_frsize != 0 ? info.f_frsize : info.f_bsize;
    // A block of 4096 bytes is told as 8 sectors of 512. A block below 512 is its own sector, so
    // that the ratio is 1 and not 0.
    const std::uint64_t sector = block < 512 ? block : 512;
    // Larger counts are capped instead of wrapping to a small number: with 4096-byte blocks that
    // begins at 16 TiB.
    auto clusters = [](std::uint64_t count) { return static_cast<DWORD>(count > 0xFFFFFFFFull ? 0xFFFFFFFFull : count); };
    if (sectorsPerCluster != nullptr) *sectorsPerCluster = static_cast<DWORD>(block / sector);
    if (bytesPerSector != nullptr) *bytesPerSector = static_cast<DWORD>(sector);
    // f_bavail leaves out the blocks reserved for the superuser.
    if (freeClusters != nullptr) *freeClusters = clusters(info.f_bavail);
    if (totalClusters != nullptr) *totalClusters = clusters(info.f_blocks);
    return TRUE;
}

BOOL GetDiskFreeSpaceExW(LPCWSTR directory, ULARGE_INTEGER* freeToCaller, ULARGE_INTEGER* totalBytes,
                         ULARGE_INTEGER* totalFree) {
    std::string folder;
    if (!FolderOf(directory, folder)) return FALSE;
    struct statvfs info;
    if (statvfs(folder.c_str(), &info) != 0) return Fail(ERROR_PATH_NOT_FOUND);
    const std::uint64_t block = info.f_frsize != 0 ? info.f_frsize : info.f_bsize;
    // block is 64 bits wide, so the product is too, even where the count has a narrower type.
    if (freeToCaller != nullptr) freeToCaller->QuadPart = info.f_bavail * block;
    if (totalBytes != nullptr) totalBytes->QuadPart = info.f_blocks * block;
    if (totalFree != nullptr) totalFree->QuadPart = info.f_bavail * block;
    return TRUE;
}

BOOL GetVolumeInformationW(LPCWSTR root, LPWSTR volumeName, DWORD volumeNameSize, LPDWORD serialNumber,
                           LPDWORD maximumComponentLength, LPDWORD fileSystemFlags, LPWSTR fileSystemName,
                           DWORD fileSystemNameSize) {
    char16_t letter = 0;
    if (!IsDriveRoot(root, letter)) return Fail(ERROR_INVALID_NAME);
    const std::string folder = kqplatform::DriveFolder(letter);
    if (folder.empty()) return Fail(ERROR_PATH_NOT_FOUND);
    struct statfs info;
    if (statfs(folder.c_str(), &info) != 0) return Fail(ERROR_PATH_NOT_FOUND);
    std::u16string label;
    // The last part of the folder's path serves as the volume label: "/mnt/data" gives "data".
    // Without a slash, npos + 1 wraps to 0 and the whole name is taken.
    const size_t slash = folder.find_last_of('/');
    for (char c : folder.substr(slash + 1)) label.push_back(static_cast<char16_t>(c));
    // Both texts are tried before the numbers are filled in. If the second doesn't fit, the call
    // fails although the label has already been copied.
    if (!CopyText(label, volumeName, volumeNameSize) || !CopyText(FileSystemName(info.f_type), fileSystemName,
                                                                   fileSystemNameSize))
        return Fail(ERROR_BAD_LENGTH);
    if (serialNumber != nullptr) {
        std::uint64_t id = 0;
        // Copies the raw bytes of the file system id, no more than either side holds, then folds
        // both halves into 32 bits: 0x1111111122222222 becomes 0x33333333.
        std::memcpy(&id, &info.f_fsid, sizeof id < sizeof info.f_fsid ? sizeof id : sizeof info.f_fsid);
        *serialNumber = static_cast<DWORD>(id ^ (id >> 32));
    }
    if (maximumComponentLength != nullptr) *maximumComponentLength = 255;
    if (fileSystemFlags != nullptr) *fileSystemFlags = FILE_CASE_PRESERVED_NAMES | FILE_UNICODE_ON_DISK;
    return TRUE;
}

// Knows one adapter with one monitor, so any index but 0 ends the enumeration. The failures here
// leave the last error as it was.
BOOL EnumDisplayDevicesW(LPCWSTR device, DWORD index, PDISPLAY_DEVICEW displayDevice, DWORD) {
    if (displayDevice == nullptr || displayDevice->cb != sizeof(DISPLAY_DEVICEW)) return FALSE;
    if (index != 0) return FALSE;
    const std::u16string adapter = u"\\\\.\\DISPLAY1";
    // Clears all that follows cb, so the fields not set below read as zero or empty and the
    // caller's size is kept.
    std::memset(reinterpret_cast<BYTE*>(displayDevice) + sizeof(DWORD), 0, sizeof(DISPLAY_DEVICEW) - sizeof(DWORD));
    // A null device asks for the adapter. Passing the DeviceName returned here back as device then
    // gives its monitor; that comparison is exact, including letter case.
    if (device == nullptr) {
        CopyFixed(displayDevice->DeviceName, 32, adapter.c_str());
        CopyFixed(displayDevice->DeviceString, 128, u"Headless Display Adapter");
        displayDevice->StateFlags = DISPLAY_DEVICE_ATTACHED_TO_DESKTOP | DISPLAY_DEVICE_PRIMARY_DEVICE;
        CopyFixed(displayDevice->DeviceID, 128, u"ROOT\\DISPLAY\\0000");
        return TRUE;
    }
    if (std::u16string(device) != adapter) return FALSE;
    CopyFixed(displayDevice->DeviceName, 32, u"\\\\.\\DISPLAY1\\Monitor0");
    CopyFixed(displayDevice->DeviceString, 128, u"Generic Non-PnP Monitor");
    displayDevice->StateFlags = DISPLAY_DEVICE_ACTIVE | DISPLAY_DEVICE_ATTACHED;
    CopyFixed(displayDevice->DeviceID, 128, u"MONITOR\\Default_Monitor");
    return TRUE;
}
