#pragma once
// The print spooler: printer queues and their handles, printer data, drivers
// and the driver directory, ports and the standard TCP/IP port monitor,
// forms, jobs, print processors, the default printer and device modes.
//
// State lives in one SQLite database under the machine root
// (<root>/spool/spooler.db); every call is one transaction, so several
// threads and processes may use the spooler at once. Names of printers,
// drivers, ports, forms, printer-data keys and values compare ignoring case
// and keep the spelling they were created with.
//
// Handles are this process's own (ClosePrinter, not CloseHandle, closes
// them). A handle keeps the access granted when it was opened, decided from
// the calling thread's identity at that moment (WinSecurity.h):
//   - PRINTER_ACCESS_USE: everyone;
//   - PRINTER_ACCESS_ADMINISTER (also through PRINTER_ALL_ACCESS): administrators;
//   - no defaults, or a desired access of 0: PRINTER_ACCESS_USE.
// Writes of the queue (SetPrinterW levels 2, 7 and 8, the printer-data
// setters and deleters) need PRINTER_ACCESS_ADMINISTER on the handle; adding
// printers, forms and drivers needs an administrator (ERROR_ACCESS_DENIED).
//
// Opened names: "Queue", "\\THISMACHINE\Queue" (the local computer's name),
// a seeded connection "\\server\share", null or "\\THISMACHINE" for the
// local print server, and ",XcvPort <port>" or "\\server\,XcvPort <port>"
// for a port monitor's transceive handle (XcvDataW).
//
// Buffers of the Get/Enum calls follow Windows: a size query with a buffer
// too small (or none) fails with ERROR_INSUFFICIENT_BUFFER and the bytes
// needed in *pcbNeeded; the record or array sits at the buffer's start and
// its strings behind it. The printer-data calls answer their error as the
// result (ERROR_MORE_DATA with the size needed in *pcbNeeded).
//
// The machine is described by a seed file (PlatformSeedMachine, below).
#include <string>
#include <vector>
#include "platform/PlatformApi.h"
#include "platform/security/WinSecurity.h"
#include "platform/system/WinTypes.h"

struct DEVMODEW;

// ---- Access rights ------------------------------------------------------------
#define SERVER_ACCESS_ADMINISTER 0x00000001u
#define SERVER_ACCESS_ENUMERATE 0x00000002u
#define PRINTER_ACCESS_ADMINISTER 0x00000004u
#define PRINTER_ACCESS_USE 0x00000008u
#define JOB_ACCESS_ADMINISTER 0x00000010u
#define JOB_ACCESS_READ 0x00000020u
#define SERVER_ALL_ACCESS 0x000F0003u
#define SERVER_READ 0x00020002u
#define PRINTER_ALL_ACCESS 0x000F000Cu
#define PRINTER_READ 0x00020008u
#define PRINTER_WRITE 0x00020008u
#define PRINTER_EXECUTE 0x00020008u
#define JOB_ALL_ACCESS 0x000F0030u

// ---- Printers -------------------------------------------------------------------
#define PRINTER_ENUM_DEFAULT 0x00000001u
#define PRINTER_ENUM_LOCAL 0x00000002u
#define PRINTER_ENUM_CONNECTIONS 0x00000004u
#define PRINTER_ENUM_FAVORITE 0x00000004u
#define PRINTER_ENUM_NAME 0x00000008u
#define PRINTER_ENUM_REMOTE 0x00000010u
#define PRINTER_ENUM_SHARED 0x00000020u
#define PRINTER_ENUM_NETWORK 0x00000040u

#define PRINTER_ATTRIBUTE_QUEUED 0x00000001u
#define PRINTER_ATTRIBUTE_DIRECT 0x00000002u
#define PRINTER_ATTRIBUTE_DEFAULT 0x00000004u
#define PRINTER_ATTRIBUTE_SHARED 0x00000008u
#define PRINTER_ATTRIBUTE_NETWORK 0x00000010u
#define PRINTER_ATTRIBUTE_HIDDEN 0x00000020u
#define PRINTER_ATTRIBUTE_LOCAL 0x00000040u
#define PRINTER_ATTRIBUTE_ENABLE_DEVQ 0x00000080u
#define PRINTER_ATTRIBUTE_KEEPPRINTEDJOBS 0x00000100u
#define PRINTER_ATTRIBUTE_DO_COMPLETE_FIRST 0x00000200u
#define PRINTER_ATTRIBUTE_WORK_OFFLINE 0x00000400u
#define PRINTER_ATTRIBUTE_ENABLE_BIDI 0x00000800u
#define PRINTER_ATTRIBUTE_RAW_ONLY 0x00001000u
#define PRINTER_ATTRIBUTE_PUBLISHED 0x00002000u

// PRINTER_INFO_7W dwAction.
#define DSPRINT_PUBLISH 0x00000001u
#define DSPRINT_UPDATE 0x00000002u
#define DSPRINT_UNPUBLISH 0x00000004u
#define DSPRINT_REPUBLISH 0x00000008u
#define DSPRINT_PENDING 0x80000000u

struct PRINTER_DEFAULTSW {
    LPWSTR pDatatype;
    DEVMODEW* pDevMode;
    ACCESS_MASK DesiredAccess;
};
typedef PRINTER_DEFAULTSW* LPPRINTER_DEFAULTSW;
typedef PRINTER_DEFAULTSW* PPRINTER_DEFAULTSW;

struct PRINTER_INFO_1W {
    DWORD Flags;
    LPWSTR pDescription;
    LPWSTR pName;
    LPWSTR pComment;
};

// pServerName is null for a local queue, "\\server" for a connection.
struct PRINTER_INFO_2W {
    LPWSTR pServerName;
    LPWSTR pPrinterName;
    LPWSTR pShareName;
    LPWSTR pPortName;
    LPWSTR pDriverName;
    LPWSTR pComment;
    LPWSTR pLocation;
    DEVMODEW* pDevMode;
    LPWSTR pSepFile;
    LPWSTR pPrintProcessor;
    LPWSTR pDatatype;
    LPWSTR pParameters;
    void* pSecurityDescriptor;  // always null here; ignored by SetPrinterW
    DWORD Attributes;
    DWORD Priority;
    DWORD DefaultPriority;
    DWORD StartTime;
    DWORD UntilTime;
    DWORD Status;
    DWORD cJobs;
    DWORD AveragePPM;
};
typedef PRINTER_INFO_2W* PPRINTER_INFO_2W;
typedef PRINTER_INFO_2W* LPPRINTER_INFO_2W;

struct PRINTER_INFO_4W {
    LPWSTR pPrinterName;
    LPWSTR pServerName;
    DWORD Attributes;
};
typedef PRINTER_INFO_4W* PPRINTER_INFO_4W;

struct PRINTER_INFO_5W {
    LPWSTR pPrinterName;
    LPWSTR pPortName;
    DWORD Attributes;
    DWORD DeviceNotSelectedTimeout;
    DWORD TransmissionRetryTimeout;
};
typedef PRINTER_INFO_5W* PPRINTER_INFO_5W;

struct PRINTER_INFO_7W {
    LPWSTR pszObjectGUID;
    DWORD dwAction;
};
typedef PRINTER_INFO_7W* PPRINTER_INFO_7W;

// Level 8: the queue's global default device mode; level 9: the calling
// user's own default (null when the user has none).
struct PRINTER_INFO_8W {
    DEVMODEW* pDevMode;
};
struct PRINTER_INFO_9W {
    DEVMODEW* pDevMode;
};

// pDefault's data type and device mode are not kept with the handle.
// Null or "\\THISMACHINE": the local print server; ERROR_INVALID_PRINTER_NAME
// for an unknown name or an empty or blank one, ERROR_ACCESS_DENIED when the
// access asked for is not granted.
KQPLATFORM_API BOOL OpenPrinterW(LPWSTR pPrinterName, LPHANDLE phPrinter, LPPRINTER_DEFAULTSW pDefault);
KQPLATFORM_API BOOL ClosePrinter(HANDLE hPrinter);
// Levels 1, 2, 4, 5, 7, 8 and 9; ERROR_INVALID_LEVEL otherwise.
KQPLATFORM_API BOOL GetPrinterW(HANDLE hPrinter, DWORD Level, LPBYTE pPrinter, DWORD cbBuf, LPDWORD pcbNeeded);
// Levels 2, 7, 8 and 9, Command 0. Level 2 replaces the queue's settings
// (share name, port, driver, comment, location, separator file, print
// processor, data type, parameters, attributes, priorities, times) and, when
// pDevMode is not null, the global device mode; a name change is refused
// (ERROR_INVALID_PARAMETER). Level 7 publishes, updates or unpublishes.
// Level 9 needs only PRINTER_ACCESS_USE.
KQPLATFORM_API BOOL SetPrinterW(HANDLE hPrinter, DWORD Level, LPBYTE pPrinter, DWORD Command);
// Flags: PRINTER_ENUM_LOCAL, PRINTER_ENUM_CONNECTIONS (either or both), or
// PRINTER_ENUM_NAME with a null Name or the local computer's name (local
// queues). Levels 1, 2, 4 and 5. *pcReturned is the record count.
KQPLATFORM_API BOOL EnumPrintersW(DWORD Flags, LPWSTR Name, DWORD Level, LPBYTE pPrinterEnum, DWORD cbBuf,
                                  LPDWORD pcbNeeded, LPDWORD pcReturned);
// Removes a local port no queue uses (ERROR_UNKNOWN_PORT, ERROR_BUSY).
// Administrators only.
KQPLATFORM_API BOOL DeletePortW(LPWSTR pName, HWND hWnd, LPWSTR pPortName);
#define ERROR_PRINTER_DRIVER_IN_USE 3001L
// Removes a local driver of the environment (null: the local one) that no
// queue uses (ERROR_UNKNOWN_PRINTER_DRIVER, ERROR_PRINTER_DRIVER_IN_USE); its
// files stay. Administrators only.
KQPLATFORM_API BOOL DeletePrinterDriverW(LPWSTR pName, LPWSTR pEnvironment, LPWSTR pDriverName);
#define DPD_DELETE_UNUSED_FILES 0x00000001
#define DPD_DELETE_SPECIFIC_VERSION 0x00000002
#define DPD_DELETE_ALL_FILES 0x00000004
// As DeletePrinterDriverW; with DPD_DELETE_UNUSED_FILES or
// DPD_DELETE_ALL_FILES the driver's files that no other driver names are
// removed from the driver directory too. With DPD_DELETE_SPECIFIC_VERSION
// only a driver of version dwVersionFlag is removed.
KQPLATFORM_API BOOL DeletePrinterDriverExW(LPWSTR pName, LPWSTR pEnvironment, LPWSTR pDriverName, DWORD dwDeleteFlag,
                                           DWORD dwVersionFlag);
// The longest name of a local queue, in characters; a queue's name holds no
// backslash and no comma.
#define MAX_PRINTER_NAME 220
// Level 2 on the local machine (pName null or the local name). The driver,
// the port and the print processor must exist (ERROR_UNKNOWN_PRINTER_DRIVER,
// ERROR_UNKNOWN_PORT, ERROR_UNKNOWN_PRINTPROCESSOR), the name must be new
// (ERROR_PRINTER_ALREADY_EXISTS) and valid (ERROR_INVALID_PRINTER_NAME: empty,
// longer than MAX_PRINTER_NAME, or holding "\" or ","). The handle has
// PRINTER_ALL_ACCESS.
KQPLATFORM_API HANDLE AddPrinterW(LPWSTR pName, DWORD Level, LPBYTE pPrinter);
// Removes the queue of a handle opened with DELETE access (PRINTER_ALL_ACCESS
// has it), with its printer data, its jobs and its users' settings; the
// handle stays to be closed.
KQPLATFORM_API BOOL DeletePrinter(HANDLE hPrinter);

// The calling user's default printer (each user has their own).
// *pcchBuffer: characters in, characters with terminator out;
// ERROR_INSUFFICIENT_BUFFER with the size needed; ERROR_FILE_NOT_FOUND when
// the user has none.
KQPLATFORM_API BOOL GetDefaultPrinterW(LPWSTR pszBuffer, LPDWORD pcchBuffer);
// The printer must exist (ERROR_INVALID_PRINTER_NAME). Also exported by
// "winspool.drv" as ordinal 204.
KQPLATFORM_API BOOL SetDefaultPrinterW(LPCWSTR pszPrinter);

// ---- Printer data -------------------------------------------------------------
// Keys are paths such as "PrinterDriverData" or "DsDriver\Sub" (components
// separated by '\'); the legacy calls without "Ex" work in
// "PrinterDriverData". The value "ChangeId" of "PrinterDriverData" is the
// spooler's own REG_DWORD: it changes whenever the queue's settings or
// printer data change (read only).
struct PRINTER_ENUM_VALUESW {
    LPWSTR pValueName;
    DWORD cbValueName;  // bytes, terminator included
    DWORD dwType;
    LPBYTE pData;
    DWORD cbData;
};
typedef PRINTER_ENUM_VALUESW* PPRINTER_ENUM_VALUESW;

// ERROR_FILE_NOT_FOUND for a missing key or value; ERROR_MORE_DATA when nSize
// is smaller than the value (pData may then be null). *pcbNeeded is the
// value's size on success and on ERROR_MORE_DATA.
KQPLATFORM_API DWORD GetPrinterDataW(HANDLE hPrinter, LPWSTR pValueName, LPDWORD pType, LPBYTE pData, DWORD nSize,
                                     LPDWORD pcbNeeded);
KQPLATFORM_API DWORD GetPrinterDataExW(HANDLE hPrinter, LPCWSTR pKeyName, LPCWSTR pValueName, LPDWORD pType,
                                       LPBYTE pData, DWORD nSize, LPDWORD pcbNeeded);
// Creates the key path when missing.
KQPLATFORM_API DWORD SetPrinterDataW(HANDLE hPrinter, LPWSTR pValueName, DWORD Type, LPBYTE pData, DWORD cbData);
KQPLATFORM_API DWORD SetPrinterDataExW(HANDLE hPrinter, LPCWSTR pKeyName, LPCWSTR pValueName, DWORD Type,
                                       LPBYTE pData, DWORD cbData);
KQPLATFORM_API DWORD DeletePrinterDataW(HANDLE hPrinter, LPWSTR pValueName);
KQPLATFORM_API DWORD DeletePrinterDataExW(HANDLE hPrinter, LPCWSTR pKeyName, LPCWSTR pValueName);
// The values of one key, in the order first set, as an array of
// PRINTER_ENUM_VALUESW followed by names and data.
KQPLATFORM_API DWORD EnumPrinterDataExW(HANDLE hPrinter, LPCWSTR pKeyName, LPBYTE pEnumValues, DWORD cbEnumValues,
                                        LPDWORD pcbEnumValues, LPDWORD pnEnumValues);
// The subkey names of a key ("" for the top-level keys) as a multi-string in
// name order; a key without subkeys gives an empty multi-string (2 bytes).
KQPLATFORM_API DWORD EnumPrinterKeyW(HANDLE hPrinter, LPCWSTR pKeyName, LPWSTR pSubkey, DWORD cbSubkey,
                                     LPDWORD pcbSubkey);

// ---- Drivers ------------------------------------------------------------------
// Environments: "Windows x64" (the local one, also for a null environment),
// "Windows NT x86", "Windows 4.0".
struct DRIVER_INFO_1W {
    LPWSTR pName;
};
struct DRIVER_INFO_2W {
    DWORD cVersion;
    LPWSTR pName;
    LPWSTR pEnvironment;
    LPWSTR pDriverPath;
    LPWSTR pDataFile;
    LPWSTR pConfigFile;
};
// pDependentFiles is a multi-string of full paths.
struct DRIVER_INFO_3W {
    DWORD cVersion;
    LPWSTR pName;
    LPWSTR pEnvironment;
    LPWSTR pDriverPath;
    LPWSTR pDataFile;
    LPWSTR pConfigFile;
    LPWSTR pHelpFile;
    LPWSTR pDependentFiles;
    LPWSTR pMonitorName;
    LPWSTR pDefaultDataType;
};
typedef DRIVER_INFO_3W* PDRIVER_INFO_3W;
struct DRIVER_INFO_8W {
    DWORD cVersion;
    LPWSTR pName;
    LPWSTR pEnvironment;
    LPWSTR pDriverPath;
    LPWSTR pDataFile;
    LPWSTR pConfigFile;
    LPWSTR pHelpFile;
    LPWSTR pDependentFiles;
    LPWSTR pMonitorName;
    LPWSTR pDefaultDataType;
    LPWSTR pszzPreviousNames;
    FILETIME ftDriverDate;
    ULONGLONG dwlDriverVersion;
    LPWSTR pszMfgName;
    LPWSTR pszOEMUrl;
    LPWSTR pszHardwareID;
    LPWSTR pszProvider;
    LPWSTR pszPrintProcessor;
    LPWSTR pszVendorSetup;
    LPWSTR pszzColorProfiles;
    LPWSTR pszInfPath;
    DWORD dwPrinterDriverAttributes;
    LPWSTR pszzCoreDriverDependencies;
    FILETIME ftMinInboxDriverVerDate;
    ULONGLONG dwlMinInboxDriverVerVersion;
};

// The driver of the queue; levels 1, 2, 3 and 8. pEnvironment null: the
// local environment. ERROR_UNKNOWN_PRINTER_DRIVER when the queue's driver is
// not installed for the environment.
KQPLATFORM_API BOOL GetPrinterDriverW(HANDLE hPrinter, LPWSTR pEnvironment, DWORD Level, LPBYTE pDriverInfo,
                                      DWORD cbBuf, LPDWORD pcbNeeded);
// The drivers installed on the local machine for the environment ("all" for
// every environment); levels 1, 2, 3 and 8.
KQPLATFORM_API BOOL EnumPrinterDriversW(LPWSTR pName, LPWSTR pEnvironment, DWORD Level, LPBYTE pDriverInfo,
                                        DWORD cbBuf, LPDWORD pcbNeeded, LPDWORD pcReturned);
// Level 1: "C:\WINDOWS\system32\spool\DRIVERS\<folder>" (x64, W32X86 or
// WIN40), created on first use. The installed files of version-3 drivers
// lie in its subfolder "3". cbDriverDirectory and *pcbNeeded are bytes.
KQPLATFORM_API BOOL GetPrinterDriverDirectoryW(LPWSTR pName, LPWSTR pEnvironment, DWORD Level,
                                               LPBYTE pDriverDirectory, DWORD cbDriverDirectory,
                                               LPDWORD pcbNeeded);

// ---- Colour profiles ----------------------------------------------------------------
// The colour-profile folder, "C:\WINDOWS\system32\spool\drivers\color",
// created on first use (the colour-management library's call).
// pMachineName null or the local name; *pdwSize is bytes in and out; a
// buffer too small fails with ERROR_INSUFFICIENT_BUFFER and the size needed.
KQPLATFORM_API BOOL GetColorDirectoryW(PCWSTR pMachineName, PWSTR pBuffer, PDWORD pdwSize);

// ---- Print processors -------------------------------------------------------------
struct PRINTPROCESSOR_INFO_1W {
    LPWSTR pName;
};
// Level 1; "winprint" is always installed.
KQPLATFORM_API BOOL EnumPrintProcessorsW(LPWSTR pName, LPWSTR pEnvironment, DWORD Level, LPBYTE pPrintProcessorInfo,
                                         DWORD cbBuf, LPDWORD pcbNeeded, LPDWORD pcReturned);

// ---- Ports and port monitors ----------------------------------------------------
#define PORT_TYPE_WRITE 0x0001u
#define PORT_TYPE_READ 0x0002u
#define PORT_TYPE_REDIRECTED 0x0004u
#define PORT_TYPE_NET_ATTACHED 0x0008u

struct PORT_INFO_1W {
    LPWSTR pName;
};
struct PORT_INFO_2W {
    LPWSTR pPortName;
    LPWSTR pMonitorName;
    LPWSTR pDescription;
    DWORD fPortType;
    DWORD Reserved;
};
typedef PORT_INFO_2W* PPORT_INFO_2W;

// Levels 1 and 2. pName null or the local name: the local ports ("LPT1:",
// "COM1:" and "FILE:" of the "Local Port" monitor, and those seeded);
// "\\server": the ports seeded for that server.
KQPLATFORM_API BOOL EnumPortsW(LPWSTR pName, DWORD Level, LPBYTE pPort, DWORD cbBuf, LPDWORD pcbNeeded,
                               LPDWORD pcReturned);

// The standard TCP/IP monitor's port configuration ("GetConfigInfo" answers
// it, "AddPort" takes it) and the input of "GetConfigInfo".
#define PROTOCOL_RAWTCP_TYPE 1u
#define PROTOCOL_LPR_TYPE 2u
struct PORT_DATA_1 {
    WCHAR sztPortName[64];
    DWORD dwVersion;
    DWORD dwProtocol;
    DWORD cbSize;
    DWORD dwReserved;
    WCHAR sztHostAddress[49];
    WCHAR sztSNMPCommunity[33];
    DWORD dwDoubleSpool;
    WCHAR sztQueue[33];
    WCHAR sztIPAddress[16];
    BYTE Reserved[540];
    DWORD dwPortNumber;
    DWORD dwSNMPEnabled;
    DWORD dwSNMPDevIndex;
};
static_assert(sizeof(PORT_DATA_1) == 964, "PORT_DATA_1 is 964 bytes");
struct CONFIG_INFO_DATA_1 {
    BYTE Reserved[128];
    DWORD dwVersion;
};
static_assert(sizeof(CONFIG_INFO_DATA_1) == 132, "CONFIG_INFO_DATA_1 is 132 bytes");

// A port monitor's transceive call on a handle opened as ",XcvPort <port>"
// or ",XcvMonitor <monitor>" (monitors "Standard TCP/IP Port" and "Local
// Port"; opening a monitor needs an administrator). The call answers TRUE
// once it reached the monitor; the monitor's answer is *pdwStatus.
// On a port of the "Standard TCP/IP Port" monitor: "HostName" and
// "IPAddress" answer from the port's configuration (seeding also writes it
// to HKEY_LOCAL_MACHINE, key
// "SYSTEM\CurrentControlSet\Control\Print\Monitors\Standard TCP/IP Port\Ports\<port>",
// as the REG_SZ values of the same names, for readers of the registry);
// "GetConfigInfo" (input a CONFIG_INFO_DATA_1 of version 1) answers the
// port's PORT_DATA_1 (a seeded port: raw protocol, port 9100, SNMP off).
// On a port of the "WSD Port" monitor: "DeviceID".
// On the "Standard TCP/IP Port" monitor: "AddPort" with a PORT_DATA_1
// (version 1, cbSize 964, a name and a host address) adds the port: an IP
// address (dotted IPv4, or holding ':') answers as "IPAddress", any other
// host as "HostName". On the "Local Port" monitor: "AddPort" with the
// port's name (UTF-16 with its terminator). Both need a handle opened with
// SERVER_ACCESS_ADMINISTER (else ERROR_ACCESS_DENIED); a name already in
// use gives ERROR_ALREADY_EXISTS and the existing port stays; a record
// that does not parse ERROR_INVALID_PARAMETER.
// Text answers are UTF-16 with terminator; an output buffer too small gives
// status ERROR_INSUFFICIENT_BUFFER with the bytes needed, an unknown data
// name ERROR_INVALID_PARAMETER. Also exported by "winspool.drv" under its name.
KQPLATFORM_API BOOL XcvDataW(HANDLE hXcv, PCWSTR pszDataName, PBYTE pInputData, DWORD cbInputData, PBYTE pOutputData,
                             DWORD cbOutputData, PDWORD pcbOutputNeeded, PDWORD pdwStatus);

// ---- Forms ------------------------------------------------------------------------
// Forms belong to the print server: every queue lists the same forms, the
// built-in ones first (FORM_BUILTIN), then those added in the order added.
#define FORM_USER 0x00000000u
#define FORM_BUILTIN 0x00000001u
#define FORM_PRINTER 0x00000002u

struct SIZEL {
    LONG cx;
    LONG cy;
};
struct RECTL {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
};

// Sizes in thousandths of a millimetre.
struct FORM_INFO_1W {
    DWORD Flags;
    LPWSTR pName;
    SIZEL Size;
    RECTL ImageableArea;
};
typedef FORM_INFO_1W* PFORM_INFO_1W;

// Level 1.
KQPLATFORM_API BOOL EnumFormsW(HANDLE hPrinter, DWORD Level, LPBYTE pForm, DWORD cbBuf, LPDWORD pcbNeeded,
                               LPDWORD pcReturned);
KQPLATFORM_API BOOL GetFormW(HANDLE hPrinter, LPWSTR pFormName, DWORD Level, LPBYTE pForm, DWORD cbBuf,
                             LPDWORD pcbNeeded);
// Administrators only. ERROR_FILE_EXISTS for a name taken; the stored flags
// are FORM_USER.
KQPLATFORM_API BOOL AddFormW(HANDLE hPrinter, DWORD Level, LPBYTE pForm);
// Administrators only. ERROR_INVALID_FORM_NAME for an unknown form,
// ERROR_INVALID_PARAMETER for a built-in one.
KQPLATFORM_API BOOL SetFormW(HANDLE hPrinter, LPWSTR pFormName, DWORD Level, LPBYTE pForm);

// ---- Jobs ---------------------------------------------------------------------------
#define JOB_POSITION_UNSPECIFIED 0u

#define JOB_STATUS_PAUSED 0x00000001u
#define JOB_STATUS_ERROR 0x00000002u
#define JOB_STATUS_SPOOLING 0x00000008u
#define JOB_STATUS_PRINTING 0x00000010u
#define JOB_STATUS_PRINTED 0x00000080u

// Submitted is in UTC.
struct JOB_INFO_1W {
    DWORD JobId;
    LPWSTR pPrinterName;
    LPWSTR pMachineName;
    LPWSTR pUserName;
    LPWSTR pDocument;
    LPWSTR pDatatype;
    LPWSTR pStatus;
    DWORD Status;
    DWORD Priority;
    DWORD Position;
    DWORD TotalPages;
    DWORD PagesPrinted;
    SYSTEMTIME Submitted;
};
typedef JOB_INFO_1W* PJOB_INFO_1W;

struct JOB_INFO_2W {
    DWORD JobId;
    LPWSTR pPrinterName;
    LPWSTR pMachineName;
    LPWSTR pUserName;
    LPWSTR pDocument;
    LPWSTR pNotifyName;
    LPWSTR pDatatype;
    LPWSTR pPrintProcessor;
    LPWSTR pParameters;
    LPWSTR pDriverName;
    DEVMODEW* pDevMode;
    LPWSTR pStatus;
    void* pSecurityDescriptor;
    DWORD Status;
    DWORD Priority;
    DWORD Position;
    DWORD StartTime;
    DWORD UntilTime;
    DWORD TotalPages;
    DWORD Size;
    SYSTEMTIME Submitted;
    DWORD Time;
    DWORD PagesPrinted;
};
typedef JOB_INFO_2W* PJOB_INFO_2W;

// Levels 1 and 2; ERROR_INVALID_PARAMETER for a job id the queue does not hold.
KQPLATFORM_API BOOL GetJobW(HANDLE hPrinter, DWORD JobId, DWORD Level, LPBYTE pJob, DWORD cbBuf, LPDWORD pcbNeeded);
// Levels 1 and 2 with Command 0: document name, data type, status text,
// priority and, at level 2, notify name and parameters (Position
// JOB_POSITION_UNSPECIFIED leaves the job's place). The job's owner may set
// their job; others need PRINTER_ACCESS_ADMINISTER on the handle.
KQPLATFORM_API BOOL SetJobW(HANDLE hPrinter, DWORD JobId, DWORD Level, LPBYTE pJob, DWORD Command);

// ---- Device modes -------------------------------------------------------------------
#define CCHDEVICENAME 32
#define CCHFORMNAME 32
#define DM_SPECVERSION 0x0401

#define DM_ORIENTATION 0x00000001u
#define DM_PAPERSIZE 0x00000002u
#define DM_PAPERLENGTH 0x00000004u
#define DM_PAPERWIDTH 0x00000008u
#define DM_SCALE 0x00000010u
#define DM_COPIES 0x00000100u
#define DM_DEFAULTSOURCE 0x00000200u
#define DM_PRINTQUALITY 0x00000400u
#define DM_COLOR 0x00000800u
#define DM_DUPLEX 0x00001000u
#define DM_YRESOLUTION 0x00002000u
#define DM_TTOPTION 0x00004000u
#define DM_COLLATE 0x00008000u
#define DM_FORMNAME 0x00010000u
#define DM_ICMMETHOD 0x00800000u
#define DM_ICMINTENT 0x01000000u

#define DMORIENT_PORTRAIT 1
#define DMORIENT_LANDSCAPE 2
#define DMCOLOR_MONOCHROME 1
#define DMCOLOR_COLOR 2
#define DMCOLLATE_FALSE 0
#define DMCOLLATE_TRUE 1
#define DMTT_BITMAP 1
#define DMTT_DOWNLOAD 2
#define DMTT_SUBDEV 3
#define DMTT_DOWNLOAD_OUTLINE 4
#define DMICMMETHOD_NONE 1
#define DMICMMETHOD_SYSTEM 2
#define DMICMMETHOD_DRIVER 3
#define DMICMMETHOD_DEVICE 4
#define DMICM_SATURATE 1
#define DMICM_CONTRAST 2
#define DMICM_COLORIMETRIC 3
#define DMICM_ABS_COLORIMETRIC 4
#define DMPAPER_LETTER 1
#define DMPAPER_A4 9

// The printer form of the device mode (the display members share its
// storage on Windows and are left out). dmSize is sizeof(DEVMODEW); the
// driver's private bytes (dmDriverExtra of them) follow the structure.
struct DEVMODEW {
    WCHAR dmDeviceName[CCHDEVICENAME];
    WORD dmSpecVersion;
    WORD dmDriverVersion;
    WORD dmSize;
    WORD dmDriverExtra;
    DWORD dmFields;
    short dmOrientation;
    short dmPaperSize;
    short dmPaperLength;
    short dmPaperWidth;
    short dmScale;
    short dmCopies;
    short dmDefaultSource;
    short dmPrintQuality;
    short dmColor;
    short dmDuplex;
    short dmYResolution;
    short dmTTOption;
    short dmCollate;
    WCHAR dmFormName[CCHFORMNAME];
    WORD dmLogPixels;
    DWORD dmBitsPerPel;
    DWORD dmPelsWidth;
    DWORD dmPelsHeight;
    DWORD dmNup;
    DWORD dmDisplayFrequency;
    DWORD dmICMMethod;
    DWORD dmICMIntent;
    DWORD dmMediaType;
    DWORD dmDitherType;
    DWORD dmReserved1;
    DWORD dmReserved2;
    DWORD dmPanningWidth;
    DWORD dmPanningHeight;
};
typedef DEVMODEW* PDEVMODEW;
typedef DEVMODEW* LPDEVMODEW;
static_assert(sizeof(DEVMODEW) == 220, "DEVMODEW layout");

// DocumentPropertiesW modes.
#define DM_UPDATE 1
#define DM_COPY 2
#define DM_PROMPT 4
#define DM_MODIFY 8
#define DM_OUT_DEFAULT DM_UPDATE
#define DM_OUT_BUFFER DM_COPY
#define DM_IN_PROMPT DM_PROMPT
#define DM_IN_BUFFER DM_MODIFY

// Answered by the stand-in driver (PlatformSpoolSetDriverDevMode); a null
// hPrinter opens the queue pDeviceName names. fMode 0:
// the bytes of the device mode (dmSize + dmDriverExtra). DM_OUT_BUFFER: the
// queue's device mode (the user's default, else the global one) into
// pDevModeOutput, with DM_IN_BUFFER the public members that pDevModeInput
// marks in dmFields merged over it; answers IDOK (1). DM_IN_PROMPT shows
// nothing and counts as the user accepting. A negative answer on failure.
KQPLATFORM_API LONG DocumentPropertiesW(HWND hWnd, HANDLE hPrinter, LPWSTR pDeviceName, PDEVMODEW pDevModeOutput,
                                        PDEVMODEW pDevModeInput, DWORD fMode);

// Capabilities the stand-in driver answers: the records a test set for the
// capability (PlatformSpoolSetDriverCapability), pDevice naming a queue;
// pPort and pDevMode are not read. The answer is the number of records,
// copied to pOutput when it is not null; -1 for an unknown queue
// (ERROR_INVALID_PRINTER_NAME) or a capability without records
// (ERROR_NOT_SUPPORTED).
KQPLATFORM_API int DeviceCapabilitiesW(LPCWSTR pDevice, LPCWSTR pPort, WORD fwCapability, LPWSTR pOutput,
                                       const DEVMODEW* pDevMode);

// ---- Execution context -----------------------------------------------------------------
// From the host context (HostContext.h): application and service processes
// answer PRINT_EXECUTION_CONTEXT_APPLICATION, the spooler
// PRINT_EXECUTION_CONTEXT_SPOOLER_SERVICE, the print host
// PRINT_EXECUTION_CONTEXT_WOW64 with the client's process id
// (PlatformSpoolSetClientProcessId). Exported by "winspool.drv" under its name.
enum PRINT_EXECUTION_CONTEXT {
    PRINT_EXECUTION_CONTEXT_APPLICATION = 0,
    PRINT_EXECUTION_CONTEXT_SPOOLER_SERVICE = 1,
    PRINT_EXECUTION_CONTEXT_SPOOLER_ISOLATION_HOST = 2,
    PRINT_EXECUTION_CONTEXT_FILTER_PIPELINE = 3,
    PRINT_EXECUTION_CONTEXT_WOW64 = 4
};
struct PRINT_EXECUTION_DATA {
    PRINT_EXECUTION_CONTEXT context;
    DWORD clientAppPID;
};
KQPLATFORM_API BOOL GetPrintExecutionData(PRINT_EXECUTION_DATA* pData);

// ---- Seeding and tests -----------------------------------------------------------------
// Describes the machine from a text file (a Windows-form or Linux path).
// Lines are "key = value" under section headers; '#' or ';' at a line's
// start begins a comment; names and values are trimmed; the file is UTF-8.
//
//   [user alice]                 a user of the machine (PlatformAddUser)
//   admin = yes                  yes/no (default no)
//   groups = Print Operators, Users
//   default = Office             the user's default printer
//
//   [driver Zelor Universal]     a driver; files are names in the driver
//   environment = Windows x64    directory's "3" folder or full paths
//   version = 3
//   driver = unidrv.dll
//   data = zobycqd.gpd
//   config = unidrvui.dll
//   help = unidrv.hlp
//   dependent = kqcore.dll, kqup.dll
//   monitor =                    (the language monitor, default none)
//   datatype = RAW
//   printprocessor = winprint    (reported at DRIVER_INFO_8W only)
//   hardwareid = usbprint\zelorobyc
//   manufacturer = Zelor
//   inf = C:\drivers\zelor.inf
//
//   [printprocessor ZelorV5Print]
//
//   [port IP_10.0.0.5]           a port; monitors: "Local Port",
//   monitor = Standard TCP/IP Port   "Standard TCP/IP Port", "WSD Port",
//   description = Standard TCP/IP Port   or any other name
//   hostname = printer1.example  (TCP/IP: written to the monitor's registry)
//   ipaddress = 10.0.0.5         (TCP/IP; default: the address in "IP_x")
//   deviceid = uuid:...          (WSD)
//   server = \\PRINTSRV          (a port of another server; default local)
//   type = 3                     (PORT_TYPE_* bits; default write | read)
//
//   [printer Office]             a local queue
//   driver = Zelor Universal
//   port = IP_10.0.0.5
//   share = Office               (share name; default the queue's name)
//   shared = yes                 (adds PRINTER_ATTRIBUTE_SHARED)
//   attributes = 0x240           (default PRINTER_ATTRIBUTE_LOCAL |
//                                 PRINTER_ATTRIBUTE_DO_COMPLETE_FIRST)
//   printprocessor = winprint    datatype = RAW   comment =   location =
//   sepfile =                    parameters =
//   published = yes              (in the directory, with a GUID)
//   priority = 1
//   data PrinterDriverData\zModelId = sz:OBYC   printer data: the last
//   data PrinterDriverData\zCount = dword:7     '\' splits key and value
//   data PrinterDriverData\zBlob = binary:01 02 ff   name; types sz,
//   data DsDriver\printLanguage = multi_sz:PCLXL|PostScript  expand_sz,
//                                                multi_sz ('|' separates),
//                                                dword, qword, binary (hex)
//
//   [connection \\PRINTSRV\Lobby]  a queue of another server the machine
//   driver = ...   port = ...      is connected to (same keys as printer)
//
//   [form Photo 4x6]             a user form (thousandths of a millimetre)
//   size = 101600, 152400
//   area = 0, 0, 101600, 152400
//
//   [job Office 7]               a job of a queue, by its id
//   document = Report.docx       user = alice   machine = \\THISMACHINE
//   datatype = RAW   parameters = L5=7;   priority = 1   pages = 3
//   size = 12345   status = 0
//   submitted = 2026-01-02 09:05:07.250   (UTC)
//
//   [colorprofile Office]        a queue's default colour profile
//   profile = ZelorRGB.icc       (the profile's file name)
//   user = alice                 (that user's association; default machine-wide)
//
//   [wsddevice uuid:0011-2233]   a WSD device function discovery finds
//   ipaddress = 10.0.0.9         (its IP address; default none)
//   urls = http://10.0.0.9:5357/x | http://[fe80::9]/x   (transport
//                                 addresses, '|' separates; default none)
//
//   [directory CORP]             the directory of the machine's domain
//   url = ldap://127.0.0.1:3890  (its server; WinActiveDs.h)
//
// Seeding adds to the store (an existing entry of the same name is
// replaced), all of it or nothing. FALSE with ERROR_FILE_NOT_FOUND for a
// missing file, ERROR_INVALID_DATA (the line in *errorLine and what is wrong
// there in *message, when given) for bytes that are not UTF-8 text, a line
// that does not parse, a section kind or key not listed above, a bad number
// or data type, or a reference to something not described (a queue whose
// driver, port or print processor the machine lacks, a job or default
// printer of a missing queue); then nothing is stored, users included.
//
// When KQ_MACHINE_SEED names a file, the spooler store of a machine root
// that holds no seed yet seeds from it and records the file; a seed that is
// refused (also a folder, or a file holding nothing but blanks) leaves the
// root unseeded (standard error says where and why), so
// the corrected file applies on the next run. A root holding a seed keeps
// it: another file, or the same one changed, is not applied, and standard
// error says which seed the root holds.
KQPLATFORM_API BOOL PlatformSeedMachine(LPCWSTR path, DWORD* errorLine = nullptr, std::string* message = nullptr);

// The stand-in driver's answers (process-wide, for tests).
// The device mode the driver gives a queue that has none stored: its public
// part (dmSize must be sizeof(DEVMODEW)) and its private bytes.
KQPLATFORM_API void PlatformSpoolSetDriverDevMode(const DEVMODEW& publicPart, const std::vector<BYTE>& privateBytes);
// The records the driver answers a capability with from now on (e.g. its
// paper records, 0xFFF5, of 152 bytes each): recordSize bytes each, the
// count being records.size() / recordSize (a partial record is dropped).
KQPLATFORM_API void PlatformSpoolSetDriverCapability(WORD capability, DWORD recordSize,
                                                     const std::vector<BYTE>& records);
// The print host's client process id (GetPrintExecutionData).
KQPLATFORM_API void PlatformSpoolSetClientProcessId(DWORD processId);
// Makes GetPrinterW refuse a level with ERROR_INVALID_LEVEL (refuse FALSE
// accepts it again), as older spoolers do.
KQPLATFORM_API void PlatformSpoolRefuseLevel(DWORD level, BOOL refuse);
// The next call of the named spooler function (so far "GetPrinterDriverW")
// that is given a buffer large enough fills it and then fails with error.
KQPLATFORM_API void PlatformSpoolFailNextCall(LPCSTR function, DWORD error);
// Forgets the answers, refusals and failures set above.
KQPLATFORM_API void PlatformSpoolResetTestState();
// The spooler handles (printers, servers, monitors) open in this process.
KQPLATFORM_API size_t PlatformSpoolOpenHandleCount();
