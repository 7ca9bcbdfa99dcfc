// Product cabinets: unpacking into the product data folders, the stored
// mappings in the queue's printer data, data files on demand, and the
// clean-up of product data folders and per-printer registry keys.
#include <algorithm>
#include "utilities/compression/CCabFileMpt.h"
#include "utilities/compression/CabCompressedBuffer.h"
#include "utilities/utilitiesdll/machine/DriverLoadedContext.h"
#include "utilities/utilitiesdll/encoding/Crc32.h"
#include "utilities/ground/Exceptions.h"
#include "utilities/utilitiesdll/machine/OperatingSystem.h"
#include "environment/PrintDriver.h"
#include "environment/Printer.h"
#include "environment/ProductData.h"
#include "utilities/registry/RegistryKey.h"
#include "utilities/utilitiesdll/threads/RevertToPrinterSelfWrapper.h"
#include "utilities/utilitiesdll/files/SimpleFile.h"
#include "utilities/ground/ThrowSupport.h"
#include "environment/User.h"
#include "utilities/ground/ZelorException.h"
#include "utilities/utilitiesdll/strings/ZelorUtilities.h"
#include "platform/system/WinError.h"
#include "platform/files/WinFile.h"
#include "platform/process/WinMutex.h"
#include "platform/system/WinFormatMessage.h"
#include "platform/registry/WinRegistry.h"
#include "platform/spooler/WinSpool.h"

namespace {

const WCHAR kDriverData[] = u"PrinterDriverData";
const WCHAR kStoredMappings[] = u"ZProductData";

bool EndsWithNoCase(const CZString& name, const WCHAR* ending) {
    const CZString tail(ending);
    return name.GetLength() >= tail.GetLength() && name.Right(tail.GetLength()).CompareNoCase(tail) == 0;
}

bool IsFolder(const CZString& path) {
    const DWORD attributes = GetFileAttributesW(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool IsSpoolerProcess() { return DriverLoadedContext().IsSpoolerContext(); }

// How an extraction ended. Failures leave the files as they are; the
// callers go on, and the product cabinet's are kept for the user's message.
enum class Unpacked {
    kWhole,    // also when there is no cabinet: nothing to unpack
    kDamaged,  // the cabinet exists but its bytes are no whole cabinet
    kFailed,   // a whole cabinet whose files could not all be written (cause in the text)
};

Unpacked Extract(const CZString& cabinet, const CZString& folder, CZString* failure = nullptr) {
    CCabFileMpt cab;
    DWORD result = 0;
    if (cab.ExtractCabFile(cabinet, folder, result, CAB_OverwriteIfDifferentTime)) return Unpacked::kWhole;
    switch (result) {
    case ERROR_INVALID_DATA:
    case ERROR_NOT_SUPPORTED:
    case ERROR_HANDLE_EOF: return Unpacked::kDamaged;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND: return Unpacked::kWhole;
    default: break;
    }
    if (failure != nullptr) {
        CZString cause;
        if (result == CCabFileMpt::kResultCannotMakeFolder) {
            cause = u"a folder for its files cannot be made";
        } else {
            WCHAR text[512] = {};
            if (FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, result, 0, text,
                               512, nullptr) > 0) {
                cause = text;
                cause.TrimRight();
            } else {
                cause.Format(u"error %lu", result);
            }
        }
        failure->Format(u"the product cabinet %s cannot be unpacked into %s: %s", cabinet.c_str(), folder.c_str(),
                        cause.c_str());
    }
    return Unpacked::kFailed;
}

// The printers of an enumeration at level 2 or 4 (names, and for level 2
// server and share); false when the enumeration fails.
struct QueueNames {
    CZString printer;
    CZString server;
    CZString share;
};
bool EnumerateQueues(DWORD flags, DWORD level, std::vector<QueueNames>& queues) {
    ByteBuffer buffer;
    DWORD returned = 0;
    if (!Printer::EnumeratePrinters(flags, level, buffer, &returned)) return false;
    for (DWORD i = 0; i < returned; ++i) {
        QueueNames names;
        if (level == 4) {
            names.printer = reinterpret_cast<const PRINTER_INFO_4W*>(buffer.data())[i].pPrinterName;
        } else {
            const PRINTER_INFO_2W& info = reinterpret_cast<const PRINTER_INFO_2W*>(buffer.data())[i];
            names.printer = info.pPrinterName;
            names.server = info.pServerName;
            names.share = info.pShareName;
        }
        queues.push_back(names);
    }
    return true;
}

// Holds, while it lives, a lock every process on the machine shares for one
// product data folder, so that programs started together unpack it one at a
// time: the later ones find the files whole and keep them. A lock that
// cannot be had within the wait leaves the unpacking as it was, uncoordinated.
class FolderUnpackLock {
public:
    explicit FolderUnpackLock(const CZString& folder) {
        CZString lower(folder);
        lower.MakeLower();
        CZString name;
        name.Format(u"Local\\ZelorProductDataUnpack-%08lX", Hash32::GetHash32(lower));
        m_mutex = CreateMutexW(nullptr, FALSE, name.c_str());
        if (m_mutex == nullptr) return;
        const DWORD waited = WaitForSingleObject(m_mutex, kWaitMs);
        m_owned = waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED;
    }
    ~FolderUnpackLock() {
        if (m_owned) ReleaseMutex(m_mutex);
        if (m_mutex != nullptr) CloseHandle(m_mutex);
    }
    FolderUnpackLock(const FolderUnpackLock&) = delete;
    FolderUnpackLock& operator=(const FolderUnpackLock&) = delete;

private:
    static constexpr DWORD kWaitMs = 120000;
    HANDLE m_mutex = nullptr;
    bool m_owned = false;
};

}  // namespace

bool ProductData::ListFolder(const CZString& folder, std::vector<CZString>& folders, std::vector<CZString>& files) {
    WIN32_FIND_DATAW found{};
    HANDLE search = FindFirstFileW(folder + u"\\*.*", &found);
    if (search == INVALID_HANDLE_VALUE) return false;
    do {
        const CZString name(found.cFileName);
        if (name == u"." || name == u"..") continue;
        (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY ? folders : files).push_back(name);
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return true;
}

// ---- Unpacking ---------------------------------------------------------------------------------

bool ProductData::UnpackProductCabFile(DWORD reason) {
    ZLR_OWN_RESOURCE(m_CriticalStaticResource);
    CZString details;
    if (!Printer::TestPrinterHandle(m_hPrinter, details)) return false;
    const CZString packageFolder = GetProductDataFolderWithoutVersion();
    const FolderUnpackLock acrossProcesses(packageFolder);
    m_sDamagedCabinet.Empty();
    m_sUnpackFailure.Empty();
    try {
        const CZString cabinet = PrintDriver().GetDriverFiles(m_hPrinter, PrintDriver::FT_PRODUCT_CAB, CZString());
        if (Extract(cabinet, packageFolder, &m_sUnpackFailure) == Unpacked::kDamaged) m_sDamagedCabinet = cabinet;
    } catch (const ZelorException&) {
        // No cabinet path: whatever was unpacked before is used.
    }
    {
        RevertToPrinterSelfWrapper revert;
        revert.RemoveImpersonationTokenOnlyIfInSpooler();
        UnpackCabFilesInAllDirectoriesRecursively(packageFolder, true);
        CopyOrviskFilesTOFreeCPFolder(packageFolder);
        revert.RestoreImpersonationToken();
    }
    if (!Printer::TestPrinterHandle(m_hPrinter, details)) return false;
    try {
        if (PrintDriver().GetDriverCapability(m_hPrinter, PrintDriver::kPdlGroup) & PrintDriver::kPostScript) {
            MoveIccAndIcmProfilesToColorFolderRecursively(packageFolder);
        }
    } catch (const ZelorException&) {
        // Profiles stay where the cabinet put them.
    }
    UpdateRegistryMappings(GetProductDataFolderWithVersion());
    bool store = reason == 10500 || reason == 3 || reason == 10504;
    if (!store) {
        try {
            store = !Printer(m_hPrinter).IsRemotePrinterConnection() && IsSpoolerProcess();
        } catch (const ZelorException&) {
            store = false;
        }
    }
    if (store) StoreMappingsInPrinterData(reason);
    return true;
}

void ProductData::StoreMappingsInPrinterData(DWORD reason) {
    ByteBuffer payload;
    // A mapping too long for the stored form is not stored: later processes
    // unpack the cabinet again instead of reading cut texts.
    if (!BuildStoredMappingsPayload(m_productMappings, payload)) return;
    try {
        ByteBuffer compressed;
        CabCompressedBuffer::CompressBuffer(payload.data(), static_cast<DWORD>(payload.size()), compressed, -1);
        CZString name;
        Printer(m_hPrinter).GetPrinterName(name);
        RevertToPrinterSelfWrapper revert;
        revert.RemoveImpersonationTokenOnlyIfInSpooler();
        Printer writer;
        writer.CreateAllAccessHandle(name);
        const bool written = writer.SetPrinterDataW(kStoredMappings, REG_BINARY, compressed.data(),
                                                    static_cast<DWORD>(compressed.size()));
        if (written && reason == 10500) {
            std::vector<CZString> names;
            writer.EnumPrinterDataExW(kDriverData, names);
            for (const CZString& value : names) {
                if (value.Left(6) == u"PDMap-") writer.DeletePrinterDataExW(kDriverData, value);
            }
        }
        revert.RestoreImpersonationToken();
    } catch (const ZelorException&) {
        // The mappings stay in memory; a later process unpacks again.
    }
}

bool ProductData::ReadStoredMappingsIntoList(std::vector<MappingData>& list) {
    try {
        ByteBuffer stored;
        if (!Printer(m_hPrinter).GetPrinterDataW(kStoredMappings, stored) || stored.empty()) return false;
        ByteBuffer payload;
        CabCompressedBuffer::UncompressBuffer(stored, payload);
        return ReadStoredMappingsPayload(payload, list);
    } catch (const ZelorException&) {
        return false;
    }
}

bool ProductData::UnpackProductCabFile(const CZString& cabinetPath, const CZString& folder) {
    ZLR_OWN_RESOURCE(m_CriticalStaticResource);
    m_bTransient = true;
    m_sTransientPath = folder;
    m_sDamagedCabinet.Empty();
    m_sUnpackFailure.Empty();
    if (Extract(cabinetPath, folder, &m_sUnpackFailure) == Unpacked::kDamaged) m_sDamagedCabinet = cabinetPath;
    UpdateRegistryMappings(GetProductDataFolderWithVersion());
    return true;
}

bool ProductData::IsCabinetDamaged(const CZString& cabinetPath, const CZString& folder) {
    return Extract(cabinetPath, folder) == Unpacked::kDamaged;
}

bool ProductData::UnpackDtdCabFile(DWORD) {
    ZLR_OWN_RESOURCE(m_CriticalStaticResource);
    try {
        const CZString cabinet = PrintDriver().GetDriverFiles(m_hPrinter, PrintDriver::FT_DTD_CAB, CZString());
        if (SimpleFile::DoesFileExist(cabinet)) {
            CZString folder;
            folder.Format(u"%s\\DTDs", PrintDriver::GetZelorDriverDataFilePathFromHandle(m_hPrinter).c_str());
            Extract(cabinet, folder);
        }
    } catch (const ZelorException&) {
    }
    return true;
}

bool ProductData::UnpackJarCabFile(DWORD) {
    ZLR_OWN_RESOURCE(m_CriticalStaticResource);
    try {
        PrintDriver driver;
        const CZString cabinet = driver.GetDriverFiles(m_hPrinter, PrintDriver::FT_JAR_CAB, CZString());
        if (SimpleFile::DoesFileExist(cabinet)) Extract(cabinet, driver.GetDriverPathFromHandle(m_hPrinter));
    } catch (const ZelorException&) {
    }
    return true;
}

bool ProductData::HasProductCabBeenExtracted() const { return IsFolder(GetProductDataFolderWithVersion()); }

bool ProductData::UnpackCabFilesInAllDirectoriesRecursively(const CZString& folder, bool deleteCabinets) {
    ZLR_OWN_RESOURCE(m_CriticalStaticResource);
    std::vector<CZString> folders, files;
    if (!ListFolder(folder, folders, files)) return true;
    for (const CZString& name : folders) UnpackCabFilesInAllDirectoriesRecursively(folder + u"\\" + name, true);
    for (const CZString& name : files) {
        if (!EndsWithNoCase(name, u".CAB")) continue;
        const CZString cabinet = folder + u"\\" + name;
        // The first failure is the one the user is told.
        Extract(cabinet, folder, m_sUnpackFailure.IsEmpty() ? &m_sUnpackFailure : nullptr);
        if (deleteCabinets) DeleteFileW(cabinet);
    }
    return true;
}

bool ProductData::MoveIccAndIcmProfilesToColorFolderRecursively(const CZString& folder) {
    ZLR_OWN_RESOURCE(m_CriticalStaticResource);
    std::vector<CZString> folders, files;
    if (!ListFolder(folder, folders, files)) return true;
    for (const CZString& name : folders) MoveIccAndIcmProfilesToColorFolderRecursively(folder + u"\\" + name);
    CZString colourFolder;
    for (const CZString& name : files) {
        if (!EndsWithNoCase(name, u".ICC") && !EndsWithNoCase(name, u".ICM")) continue;
        if (colourFolder.IsEmpty()) colourFolder = OperatingSystem::GetColorDirectoryPath();
        if (colourFolder.IsEmpty()) return true;
        RevertToPrinterSelfWrapper revert;
        revert.RemoveImpersonationTokenOnlyIfInSpooler();
        const CZString target = colourFolder + u"\\" + name;
        DeleteFileW(target);
        MoveFileW(folder + u"\\" + name, target);
        revert.RestoreImpersonationToken();
    }
    return true;
}

bool ProductData::CopyOrviskFilesTOFreeCPFolder(const CZString& folder) {
    std::vector<CZString> folders, files;
    if (!ListFolder(folder, folders, files)) return true;
    for (const CZString& name : folders) {
        if (EndsWithNoCase(name, u".FreeCP")) {
            CopyOrviskFilesTOFreeCPFolderRecursively(folder + u"\\" + name.Left(name.GetLength() - 7),
                                                     folder + u"\\" + name);
        } else {
            CopyOrviskFilesTOFreeCPFolder(folder + u"\\" + name);
        }
    }
    return true;
}

bool ProductData::CopyOrviskFilesTOFreeCPFolderRecursively(const CZString& source, const CZString& target) {
    std::vector<CZString> folders, files;
    if (!ListFolder(source, folders, files)) return true;
    for (const CZString& name : folders) {
        const CZString targetFolder = target + u"\\" + name;
        if (!IsFolder(targetFolder)) CreateDirectoryW(targetFolder, nullptr);
        CopyOrviskFilesTOFreeCPFolderRecursively(source + u"\\" + name, targetFolder);
    }
    // Files already in the target are kept: the FreeCP copy wins.
    for (const CZString& name : files) CopyFileW(source + u"\\" + name, target + u"\\" + name, TRUE);
    return true;
}

bool ProductData::LoadFile(InfoType type, ByteBuffer& bytes) {
    CZString path;
    if (!GetPath(type, path)) return false;
    try {
        if (!SimpleFile::DoesFileExist(path)) {
            if (!UnpackProductCabFile(0) || !SimpleFile::DoesFileExist(path)) return false;
        }
        SimpleFile(path, SimpleFile::RawBytes).ReadTheFile(bytes);
        return true;
    } catch (const ZelorException&) {
        return false;
    }
}

// ---- Clean-up --------------------------------------------------------------------------------------

bool ProductData::EnumerateProductDataFoldersUsedByInstalledDrivers(std::vector<CZString>& folders) {
    folders.clear();
    ByteBuffer buffer;
    DWORD count = 0;
    if (!PrintDriver::EnumeratePrinterDrivers(3, buffer, &count)) return false;
    for (DWORD i = 0; i < count; ++i) {
        const DRIVER_INFO_3W& info = reinterpret_cast<const DRIVER_INFO_3W*>(buffer.data())[i];
        CZString dataFile = ZelorUtilities::getFileNameFromFullPath(CZString(info.pDataFile));
        dataFile.MakeLower();
        const int dot = dataFile.Find(u'.');
        for (const WCHAR* file = info.pDependentFiles; file != nullptr && *file != 0;) {
            CZString dependent(file);
            file += dependent.GetLength() + 1;
            dependent.MakeLower();
            if (ZelorUtilities::getFileNameFromFullPath(dependent).Find(u"kqcore") < 0) continue;
            if (dataFile.Left(1) != u"z" || dot <= 5) continue;
            folders.push_back(u"kq" + dataFile.Mid(1, dataFile.GetLength() - 8) + dataFile.Mid(dot - 2, 2));
        }
    }
    return true;
}

bool ProductData::DeleteOrphanedProductDataFolders() {
    std::vector<CZString> used;
    if (!EnumerateProductDataFoldersUsedByInstalledDrivers(used)) return false;
    const CZString root = ProductDataRootFolder();
    WIN32_FIND_DATAW found{};
    HANDLE search = FindFirstFileW(root + u"\\kq*", &found);
    if (search == INVALID_HANDLE_VALUE) return GetLastError() == ERROR_FILE_NOT_FOUND;
    std::vector<CZString> orphans;
    do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) continue;
        const CZString name(found.cFileName);
        const bool inUse = std::any_of(used.begin(), used.end(),
                                       [&](const CZString& folder) { return folder.CompareNoCase(name) == 0; });
        if (!inUse) orphans.push_back(name);
    } while (FindNextFileW(search, &found));
    FindClose(search);
    for (const CZString& name : orphans) OperatingSystem::DeleteDirectoryUsingShell(root + u"\\" + name);
    RemoveDirectoryW(root);  // only when it has become empty
    return true;
}

bool ProductData::EnumeratePerPrinterRegKeysForInstalledPrinters(std::vector<CZString>& keys) {
    keys.clear();
    const bool vistaOrLater = OperatingSystem::IsOsVersionVistaOrLater();
    std::vector<QueueNames> queues;
    const DWORD flags = vistaOrLater ? PRINTER_ENUM_LOCAL : (PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS);
    if (!EnumerateQueues(flags, 4, queues)) return false;
    for (const QueueNames& queue : queues) {
        keys.push_back(ZelorUtilities::ConvertPrinterNameToRegistryKey(queue.printer, nullptr));
    }
    if (vistaOrLater) {
        std::vector<QueueNames> connections;
        if (!EnumerateQueues(PRINTER_ENUM_CONNECTIONS, 2, connections)) {
            keys.clear();
            return false;
        }
        for (const QueueNames& connection : connections) {
            keys.push_back(ZelorUtilities::ConvertPrinterNameToRegistryKey(connection.printer, nullptr));
            keys.push_back(
                ZelorUtilities::ConvertPrinterNameToRegistryKey(connection.server + u"\\" + connection.share, nullptr));
        }
    }
    return true;
}

bool ProductData::DeleteOrphanedPerPrinterRegKeys(CleanupTarget target) {
    try {
        RevertToPrinterSelfWrapper revert;
        HKEY root = nullptr;
        bool closeRoot = false;
        switch (target) {
            case CleanupDefaultUser:
                revert.RemoveImpersonationToken();
                if (RegOpenKeyExW(HKEY_USERS, u".default", 0, KEY_ALL_ACCESS, &root) != ERROR_SUCCESS) return false;
                closeRoot = true;
                break;
            case CleanupCurrentUser:
                root = HKEY_CURRENT_USER;
                break;
            case CleanupLocalMachine:
                revert.RemoveImpersonationToken();
                root = HKEY_LOCAL_MACHINE;
                break;
            case CleanupTerminalServerInstall:
                revert.RemoveImpersonationToken();
                if (RegOpenKeyExW(HKEY_LOCAL_MACHINE,
                                  u"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Terminal Server\\Install", 0,
                                  KEY_ALL_ACCESS, &root) != ERROR_SUCCESS) {
                    return false;
                }
                closeRoot = true;
                break;
            default:
                return false;
        }
        RegistryKey rootKey(root, closeRoot);
        std::vector<CZString> queueKeys;
        if (!EnumeratePerPrinterRegKeysForInstalledPrinters(queueKeys)) return false;
        CZString errorText;
        std::unique_ptr<RegistryKey> base =
            RegistryKey::CreateRegistryKey(rootKey, User::GetUserBasePathFromRegistry(true), KEY_READ, errorText, false);
        if (!base) return true;
        std::vector<CZString> subkeys;
        base->EnumKeyNames(subkeys);
        const CZString temporaryFolder = base->GetStringValue(u"TPath", CZString());
        const CZString user = base->GetStringValue(u"User", CZString());
        for (const CZString& name : subkeys) {
            if (std::find(queueKeys.begin(), queueKeys.end(), name) != queueKeys.end()) continue;
            if (name.Left(6).CompareNoCase(u"//CSR|") == 0) continue;
            // Connections are listed only for the current user: outside that
            // user's own hive a connection key may be another user's queue.
            if (target != CleanupCurrentUser && name.Left(2) == u"//") continue;
            try {
                std::unique_ptr<RegistryKey> queueKey = RegistryKey::OpenRegistryKey(*base, name, KEY_READ);
                if (!queueKey) continue;
                if (!RegistryKey::OpenRegistryKey(*queueKey, u"PrinterPorts", KEY_READ) &&
                    !RegistryKey::OpenRegistryKey(*queueKey, u"MergedDms", KEY_READ)) {
                    continue;
                }
                queueKey.reset();
                base->DeleteKeyAndSubkeys(name);
                if (!temporaryFolder.IsEmpty()) DeleteFileW(GenerateDmCacheFileName(name, user, temporaryFolder));
            } catch (const ExceptionRegistryRequest&) {
                // This key is skipped; the others are still cleaned.
            }
        }
        revert.RestoreImpersonationToken();
        return true;
    } catch (const std::exception& e) {
        ZelorException::DisplayExceptionMessage(false, false, &e, ZelorExceptionSupport::SourceFileName(__FILE__),
                                                __LINE__, CZString(u"ProductData::DeleteOrphanedPerPrinterRegKeys"),
                                                nullptr, nullptr, CZString(), CZString());
        return false;
    }
}

CZString ProductData::GenerateDmCacheFileName(const CZString& printerKey, const CZString& user,
                                              const CZString& temporaryFolder) {
    const CZString folder = temporaryFolder + u"Zelor\\";
    OperatingSystem::CreateDirectoryW(folder.Left(folder.GetLength() - 1));
    CZString name;
    name.Format(u"%sl2c_%x_%x.tmp", folder.c_str(), Hash32::GetHash32(user), Hash32::GetHash32(printerKey));
    return name;
}
