#pragma once
// PrintDriver: what the system asks about the print driver of a queue: its
// files and folders, version and language, and a 64-bit capability word
// (core driver, PDLs, colour, inbox, print processor, FreeCP, language).
// Each query ORs its group's bits into the object's word, so one object
// answers a group once; one object serves one queue. Group answers are also
// kept per process, by queue and driver, in a cache shared by all threads.
//
// Most operations take an open printer handle; the by-name forms open the
// queue, call the handle form and close it again. Failures are raised as
// ExceptionPrintDriverFailure, whose message names the queue and the
// system's error text; the queries that turn a missing value into a default
// never raise.
#include <utility>
#include <vector>
#include "utilities/utilitiesdll/strings/ByteBuffer.h"
#include "utilities/ground/CZString.h"
#include "utilities/ground/CriticalResource.h"
#include "utilities/ground/KqUtilApi.h"
#include "platform/system/WinLocale.h"
#include "platform/system/WinTypes.h"

class KQUTIL_API PrintDriver {
public:
    // The package file that GetDriverFiles returns; "folder" is the driver
    // folder, "id" the product id argument or the one in the file names.
    enum FileType : int {
        FT_DATA_FILE = 0,                // the driver's data file
        FT_PCL_RENDERER = 1,             // folder\kqrpcl.dll (also 3 and any value above 32)
        FT_PS_RENDERER = 2,              // folder\kqrps.dll
        FT_PCL_RENDERER_TOO = 3,         // folder\kqrpcl.dll
        FT_RASTER_RENDERER = 4,          // folder\kqrras.dll
        FT_UI_PLUGIN = 5,                // folder\kqup.dll
        FT_CORE = 6,                     // folder\kqcore.dll
        FT_GUI = 7,                      // folder\kqgui.dll
        FT_WORKFLOW_UI = 8,              // the first dependent file naming a workflow UI library
        FT_WORKFLOW_TU = 9,              // folder\kqwftu.dll
        FT_WORKFLOW_WU = 10,             // folder\kqwfwu.dll
        FT_WATERMARK = 11,               // folder\kqwmrk.dll
        FT_COMS = 12,                    // folder\kqcoms.dll
        FT_BIDI = 13,                    // folder\kqbidi.dll
        FT_SPOOL_HELPER = 14,            // folder\kqxspl01.exe
        FT_JOB_TRACKER = 15,             // folder\kqjobt.exe
        FT_Z5PP = 16,                    // folder\z5pp.dll
        FT_Z5PRINT = 17,                 // folder\z5print.dll
        FT_FAX_SETUP_2 = 18,             // folder\kqfsu02.exe
        FT_FAX_PHONEBOOK_EDITOR = 19,    // folder\kqfpb02.exe
        FT_FAX_PHONEBOOK_LIBRARY = 20,   // folder\kqfpd02.dll
        FT_FAX_SETUP_1 = 21,             // folder\kqfsu01.exe
        FT_FAX_PHONEBOOK_1 = 22,         // folder\kqfpb01.exe
        FT_INI_FILE = 23,                // the first dependent file containing ".ini"
        FT_CFG_FILE = 24,                // the first dependent file containing ".cfg"
        FT_BINARY_DATA_FILE = 25,        // the data file as .bud / .bpd
        FT_PRODUCT_LIBRARY = 26,         // folder\kq_<id>.dll
        FT_PRODUCT_CAB = 27,             // folder\kq<id>QD.cab
        FT_TEXT_CAB = 28,                // the text cabinet chosen by "zResDll"
        FT_DTD_CAB = 29,                 // folder\kqDTDQD.cab
        FT_JAR_CAB = 30,                 // folder\kqJARQD.cab
        FT_STOCK_CLASS_PATH = 31,        // the class path of the stock-library client
        FT_CONFIG_FILE = 32,             // the driver's configuration file
    };

    // Capability word bits; a group mask is the set that one query decides.
    static constexpr ULONGLONG kBaseDriverGroup = 0xF;
    static constexpr ULONGLONG kUnidrv = 0x1;
    static constexpr ULONGLONG kPscript = 0x2;
    static constexpr ULONGLONG kXpsWithPsUi = 0x4;
    static constexpr ULONGLONG kXpsWithUnidrvUi = 0x8;
    static constexpr ULONGLONG kUnidrv1296 = 0x10;
    static constexpr ULONGLONG kCoreDriver5252 = 0x20;
    static constexpr ULONGLONG kPdlGroup = 0x7C0;
    static constexpr ULONGLONG kPclXl = 0x40;
    static constexpr ULONGLONG kHpgl2 = 0x80;
    static constexpr ULONGLONG kZRaster = 0x100;
    static constexpr ULONGLONG kPostScript = 0x200;
    static constexpr ULONGLONG kXps = 0x400;
    static constexpr ULONGLONG kColorGroup = 0x1800;
    static constexpr ULONGLONG kColor = 0x800;
    static constexpr ULONGLONG kMonochrome = 0x1000;
    static constexpr ULONGLONG kInboxGroup = 0x6000;
    static constexpr ULONGLONG kNotInbox = 0x2000;
    static constexpr ULONGLONG kInbox = 0x4000;
    static constexpr ULONGLONG kPrintProcessorGroup = 0x18000;
    static constexpr ULONGLONG kPrintProcessorMissing = 0x8000;
    static constexpr ULONGLONG kPrintProcessorInstalled = 0x10000;
    static constexpr ULONGLONG kFreeCPGroup = 0x60000;
    static constexpr ULONGLONG kFreeCPOff = 0x20000;
    static constexpr ULONGLONG kFreeCPOn = 0x40000;
    static constexpr ULONGLONG kLanguageKnown = 1ull << 47;

    // The installation phases that SetInstallationState stores.
    enum : DWORD {
        kPhaseNone = 1,
        kPhase1Started = 2,
        kPhase1Done = 4,
        kPhase2ADone = 8,
        kPhase2BDone = 16,
        kPhaseCompleted = 32,
    };

    // The process-wide capability words: a cache from (queue name, driver
    // name) to the word, and the lock every check and add runs under.
    typedef std::pair<CZString, CZString> CapabilityKey;
    struct ThreadSafeGenericCache;

    PrintDriver();
    PrintDriver(const PrintDriver&) = delete;
    PrintDriver& operator=(const PrintDriver&) = delete;
    virtual ~PrintDriver();

    // ---- Driver information and folders -------------------------------------------------
    // The driver-information record of that level, inside the object's
    // buffer (valid until the next GetDriverInfo).
    BYTE* GetDriverInfo(HANDLE printer, DWORD level);
    BYTE* GetDriverInfoPtr();
    size_t GetDriverInfoSize() const { return m_driverInfo.size(); }
    // Empty when the record cannot be read.
    CZString GetDriverName(HANDLE printer);
    CZString GetDriverPathFromHandle(HANDLE printer);
    CZString GetDriverPathFromName(const CZString& printerName);
    // File names only, lower-cased, in order.
    std::vector<CZString> GetDriverDependentFiles(HANDLE printer);
    CZString GetDriverFiles(HANDLE printer, FileType type, const CZString& productId);
    CZString GetDriverFiles(const CZString& printerName, FileType type, const CZString& productId);
    CZString GetProductUniqueIdUsedInTheDriverFilenames(HANDLE printer);
    static CZString GetPrinterDriverDirectoryRoot();
    static CZString GetZelorDriverDataFilePath();
    static CZString GetZelorDriverDataFilePathFromHandle(HANDLE printer);
    // The product cabinet's file name and last-modified time.
    bool GetProductDataCabFileNameAndFileTime(HANDLE printer, CZString& name, FILETIME* time);
    static bool EnumeratePrinterDrivers(DWORD level, ByteBuffer& buffer, DWORD* count);
    bool HasProductCabBeenExtracted(HANDLE printer);

    // ---- Version and language --------------------------------------------------------------
    static CZString GetDisplayableDriverVersion();
    CZString GetDisplayableDriverVersion(HANDLE printer);
    LANGID GetDriverLanguage(HANDLE printer);
    CZString GetDriverLanguageString(HANDLE printer);

    // ---- Printer-data values of the queue ("PrinterDriverData" unless a key is given) -------
    DWORD GetDeviceFeatureValueDWORDEx(HANDLE printer, const CZString& key, const CZString& valueName);
    DWORD GetDeviceFeatureValueDWORD(HANDLE printer, const CZString& valueName);
    DWORD GetDeviceFeatureValueDWORD(const CZString& printerName, const CZString& valueName);
    // True exactly when the DWORD reading gives 0.
    bool GetDeviceFeatureValueBOOLEx(HANDLE printer, const CZString& key, const CZString& valueName);
    bool GetDeviceFeatureValueBOOL(HANDLE printer, const CZString& valueName);
    CZString GetDeviceFeatureValueStringEx(HANDLE printer, const CZString& key, const CZString& valueName);
    CZString GetDeviceFeatureValueString(HANDLE printer, const CZString& valueName);
    CZString GetDeviceFeatureValueString(const CZString& printerName, const CZString& valueName);
    std::vector<CZString> GetDeviceFeatureValueStringsEx(HANDLE printer, const CZString& key,
                                                         const CZString& valueName);
    std::vector<CZString> GetDeviceFeatureValueStrings(HANDLE printer, const CZString& valueName);

    // ---- Capabilities ------------------------------------------------------------------------
    ULONGLONG GetDriverCapability(HANDLE printer, ULONGLONG mask);
    ULONGLONG GetDriverCapability(const CZString& printerName, ULONGLONG mask);
    ULONGLONG GetCapabilities(HANDLE printer);
    ULONGLONG GetBaseDriverTypeFromDriverInfo2(HANDLE printer);
    ULONGLONG GetPDLTypeFromHandle(HANDLE printer);
    ULONGLONG GetColorModeFromHandle(HANDLE printer);
    ULONGLONG GetInboxModeFromHandle(HANDLE printer);
    ULONGLONG GetFreeCPModeFromHandle(HANDLE printer);
    ULONGLONG GetPrintProcessorInstalledFromHandle(HANDLE printer);
    ULONGLONG GetPrintProcessorInstalledFromName(const CZString& printerName);
    bool IsWcsSupported(HANDLE printer);
    ULONGLONG GetCapabilityWord() const { return m_ullCapabilities; }

    // ---- Installation ---------------------------------------------------------------------------
    static bool AddPrintDriver(const CZString& infFile, const CZString& modelName, const CZString& folder);
    static DWORD SetInstallationState(HANDLE printer, DWORD phase);
    DWORD GetInstallationStateFromHandle(HANDLE printer);
    // The stored text of a phase, and the phase a stored text stands for.
    static CZString InstallationStateText(DWORD phase);
    static DWORD InstallationStateFromText(const CZString& text);
    // Not supported: each raises ExceptionPrintDriverFailure.
    static void BackupDriverStore(HANDLE printer);
    static void BackupDriverStore(const CZString& printerName);
    static void RestoreDriverStore(HANDLE printer);
    static void RestoreDriverStore(const CZString& printerName);

    // Forgets every cached capability word.
    static void ClearCapabilityCacheForTesting();

    static StaticLibCriticalResource m_StaticLibCriticalResource;
    static ThreadSafeGenericCache m_CapabilityCaches;

private:
    ULONGLONG GetYesFlagFromHandle(HANDLE printer, const WCHAR* feature, ULONGLONG yes, ULONGLONG no);
    CapabilityKey CapabilityCacheKey(HANDLE printer);
    CZString DataFilePath(HANDLE printer);

    ULONGLONG m_ullCapabilities;
    LONG m_lDriverInfoLevel;
    ByteBuffer m_driverInfo;
};
