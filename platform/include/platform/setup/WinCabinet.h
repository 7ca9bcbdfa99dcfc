#pragma once
// The cabinet library: FCI writes and FDI reads cabinet files (signature
// "MSCF", version 1.3) with MSZIP or no compression. Every byte goes through
// the caller's callbacks (open, read, write, seek, close take C run-time
// style flags and handles), so a cabinet may live in memory or on disk.
//
// FCI keeps a cabinet's folders and file table in memory until
// FCIFlushCabinet writes the whole cabinet in one pass; it never calls the
// temporary-file or delete callbacks. One cabinet holds everything: sets
// spanning several cabinets are neither written nor read.
//
// FDI checks every size and offset of the cabinet against the bytes present,
// and the checksum of every data block that has one (a stored checksum of 0
// means none); a cabinet that fails a check is refused with
// FDIERROR_CORRUPT_CABINET and nothing more of it is written.
#include "platform/PlatformApi.h"
#include "platform/system/WinTypes.h"

// ---- Run-time flags the library passes to the open and seek callbacks ------
#ifndef _O_RDONLY
#define _O_RDONLY 0x0000
#define _O_WRONLY 0x0001
#define _O_RDWR 0x0002
#define _O_APPEND 0x0008
#define _O_CREAT 0x0100
#define _O_TRUNC 0x0200
#define _O_EXCL 0x0400
#define _O_SEQUENTIAL 0x0020
#define _O_BINARY 0x8000
#endif
#ifndef _S_IREAD
#define _S_IREAD 0x0100
#define _S_IWRITE 0x0080
#endif

// DOS attribute bits kept for a file in a cabinet.
#define _A_RDONLY 0x01
#define _A_HIDDEN 0x02
#define _A_SYSTEM 0x04
#define _A_ARCH 0x20
#define _A_EXEC 0x40
#define _A_NAME_IS_UTF 0x80

// ---- Shared records ------------------------------------------------------------------
// Error record: erfOper is the FCIERR or FDIERROR code, erfType the
// run-time error number a callback reported (0 when none), fError set on
// failure. Left unchanged by calls that succeed.
struct ERF {
    int erfOper;
    int erfType;
    BOOL fError;
};
typedef ERF* PERF;

typedef USHORT TCOMP;
#define tcompMASK_TYPE 0x000F
#define tcompTYPE_NONE 0x0000
#define tcompTYPE_MSZIP 0x0001

#define CB_MAX_CHUNK 32768u
#define CB_MAX_DISK 0x7FFFFFFFL
#define CB_MAX_FILENAME 256
#define CB_MAX_CABINET_NAME 256
#define CB_MAX_CAB_PATH 256
#define CB_MAX_DISK_NAME 256

// ---- FCI: writing ----------------------------------------------------------------------
enum FCIERROR {
    FCIERR_NONE = 0,
    FCIERR_OPEN_SRC = 1,
    FCIERR_READ_SRC = 2,
    FCIERR_ALLOC_FAIL = 3,
    FCIERR_TEMP_FILE = 4,
    FCIERR_BAD_COMPR_TYPE = 5,
    FCIERR_CAB_FILE = 6,
    FCIERR_USER_ABORT = 7,
    FCIERR_MCI_FAIL = 8,
    FCIERR_CAB_FORMAT_LIMIT = 9,
};

// Parameters of the cabinet being built. cb: largest cabinet allowed (0: no
// limit); cbFolderThresh: a folder is closed after the file that brings its
// size to this (compressed bytes, plus those not yet compressed; 0: never).
// Reserve sizes: up to 60000 bytes in the header, 255 per folder and per
// data block, written as zeros. iCab counts from 1 (stored zero-based).
// szCabPath is prefixed to szCab as it is, so it ends in its separator or is
// empty.
struct CCAB {
    ULONG cb;
    ULONG cbFolderThresh;
    UINT cbReserveCFHeader;
    UINT cbReserveCFFolder;
    UINT cbReserveCFData;
    int iCab;
    int iDisk;
    int fFailOnIncompressible;
    USHORT setID;
    char szDisk[CB_MAX_DISK_NAME];
    char szCab[CB_MAX_CABINET_NAME];
    char szCabPath[CB_MAX_CAB_PATH];
};
typedef CCAB* PCCAB;

typedef void* HFCI;

#define statusFile 0
#define statusFolder 1
#define statusCabinet 2

typedef void* (*PFNFCIALLOC)(ULONG cb);
typedef void (*PFNFCIFREE)(void* memory);
typedef INT_PTR (*PFNFCIOPEN)(char* pszFile, int oflag, int pmode, int* err, void* pv);
typedef UINT (*PFNFCIREAD)(INT_PTR hf, void* memory, UINT cb, int* err, void* pv);
typedef UINT (*PFNFCIWRITE)(INT_PTR hf, void* memory, UINT cb, int* err, void* pv);
typedef int (*PFNFCICLOSE)(INT_PTR hf, int* err, void* pv);
typedef LONG (*PFNFCISEEK)(INT_PTR hf, LONG dist, int seektype, int* err, void* pv);
typedef int (*PFNFCIDELETE)(char* pszFile, int* err, void* pv);
typedef BOOL (*PFNFCIGETTEMPFILE)(char* pszTempName, int cbTempName, void* pv);
// Called once per file as FCIAddFile takes it; -1 aborts.
typedef int (*PFNFCIFILEPLACED)(PCCAB pccab, char* pszFile, LONG cbFile, BOOL fContinuation, void* pv);
// Called only to continue a set, which this library never does.
typedef BOOL (*PFNFCIGETNEXTCABINET)(PCCAB pccab, ULONG cbPrevCab, void* pv);
// statusFile after each data block (compressed, uncompressed bytes),
// statusFolder when a folder closes (bytes done, bytes in all), statusCabinet
// before the cabinet is written (estimated, actual size; the answer is the
// size wanted and is not used). -1 aborts.
typedef LONG (*PFNFCISTATUS)(UINT typeStatus, ULONG cb1, ULONG cb2, void* pv);
// Opens a file to be added: its handle, with its DOS date, time and
// attributes; -1 on failure.
typedef INT_PTR (*PFNFCIGETOPENINFO)(char* pszName, USHORT* pdate, USHORT* ptime, USHORT* pattribs,
                                     int* err, void* pv);

// Null with the error record set on failure (a missing callback, reserve
// sizes too large, no memory from pfnalloc, which allocates the context).
KQPLATFORM_API HFCI FCICreate(PERF perf, PFNFCIFILEPLACED pfnfcifp, PFNFCIALLOC pfna, PFNFCIFREE pfnf,
                              PFNFCIOPEN pfnopen, PFNFCIREAD pfnread, PFNFCIWRITE pfnwrite,
                              PFNFCICLOSE pfnclose, PFNFCISEEK pfnseek, PFNFCIDELETE pfndelete,
                              PFNFCIGETTEMPFILE pfnfcigtf, PCCAB pccab, void* pv);
// Reads the whole source (through pfnfcigoi, the read and close callbacks)
// into the current folder under pszFileName (1 to 255 bytes), compressed
// with typeCompress; a different type closes the current folder first.
// fExecute adds _A_EXEC.
KQPLATFORM_API BOOL FCIAddFile(HFCI hfci, char* pszSourceFile, char* pszFileName, BOOL fExecute,
                               PFNFCIGETNEXTCABINET pfnfcignc, PFNFCISTATUS pfnfcis,
                               PFNFCIGETOPENINFO pfnfcigoi, TCOMP typeCompress);
KQPLATFORM_API BOOL FCIFlushFolder(HFCI hfci, PFNFCIGETNEXTCABINET pfnfcignc, PFNFCISTATUS pfnfcis);
// Writes the cabinet to szCabPath + szCab (open flags _O_RDWR | _O_BINARY |
// _O_CREAT | _O_TRUNC, mode _S_IREAD | _S_IWRITE). The context then starts
// an empty cabinet with the same parameters.
KQPLATFORM_API BOOL FCIFlushCabinet(HFCI hfci, BOOL fGetNextCab, PFNFCIGETNEXTCABINET pfnfcignc,
                                    PFNFCISTATUS pfnfcis);
// Discards what was not flushed and frees the context.
KQPLATFORM_API BOOL FCIDestroy(HFCI hfci);

// ---- FDI: reading -----------------------------------------------------------------------
enum FDIERROR {
    FDIERROR_NONE = 0,
    FDIERROR_CABINET_NOT_FOUND = 1,
    FDIERROR_NOT_A_CABINET = 2,
    FDIERROR_UNKNOWN_CABINET_VERSION = 3,
    FDIERROR_CORRUPT_CABINET = 4,
    FDIERROR_ALLOC_FAIL = 5,
    FDIERROR_BAD_COMPR_TYPE = 6,
    FDIERROR_MDI_FAIL = 7,
    FDIERROR_TARGET_FILE = 8,
    FDIERROR_RESERVE_MISMATCH = 9,
    FDIERROR_WRONG_CABINET = 10,
    FDIERROR_USER_ABORT = 11,
};

typedef void* HFDI;

#define cpuUNKNOWN (-1)
#define cpu80286 0
#define cpu80386 1

struct FDICABINETINFO {
    LONG cbCabinet;
    USHORT cFolders;
    USHORT cFiles;
    USHORT setID;
    USHORT iCabinet;
    BOOL fReserve;
    BOOL hasprev;
    BOOL hasnext;
};
typedef FDICABINETINFO* PFDICABINETINFO;

enum FDINOTIFICATIONTYPE {
    fdintCABINET_INFO = 0,
    fdintPARTIAL_FILE = 1,
    fdintCOPY_FILE = 2,
    fdintCLOSE_FILE_INFO = 3,
    fdintNEXT_CABINET = 4,
    fdintENUMERATE = 5,
};

// What a notification carries:
//   fdintCABINET_INFO: psz1 next cabinet, psz2 next disk (both "" when
//     none), psz3 the cabinet path given to FDICopy, setID, iCabinet.
//     -1 aborts.
//   fdintPARTIAL_FILE: a file begun in an earlier cabinet (psz1 its name,
//     psz2/psz3 that cabinet and disk); it is skipped. -1 aborts.
//   fdintCOPY_FILE: psz1 name, cb size, date, time, attribs, iFolder. The
//     answer is the handle to write the file to, 0 to skip it, -1 to abort.
//   fdintCLOSE_FILE_INFO: hf, psz1, date, time, attribs, cb 1 when _A_EXEC
//     was set. The callback closes hf and answers TRUE; FALSE or -1 aborts.
//   fdintNEXT_CABINET: a file goes on in the next cabinet (psz1, psz2 as
//     stored, psz3 the path). -1 aborts; any other answer fails the copy
//     with FDIERROR_CABINET_NOT_FOUND, as sets are not read.
// pv is FDICopy's pvUser throughout.
struct FDINOTIFICATION {
    LONG cb;
    char* psz1;
    char* psz2;
    char* psz3;
    void* pv;
    INT_PTR hf;
    USHORT date;
    USHORT time;
    USHORT attribs;
    USHORT setID;
    USHORT iCabinet;
    USHORT iFolder;
    FDIERROR fdie;
};
typedef FDINOTIFICATION* PFDINOTIFICATION;

struct FDIDECRYPT;
typedef FDIDECRYPT* PFDIDECRYPT;

typedef void* (*PFNALLOC)(ULONG cb);
typedef void (*PFNFREE)(void* pv);
typedef INT_PTR (*PFNOPEN)(char* pszFile, int oflag, int pmode);
typedef UINT (*PFNREAD)(INT_PTR hf, void* pv, UINT cb);
typedef UINT (*PFNWRITE)(INT_PTR hf, void* pv, UINT cb);
typedef int (*PFNCLOSE)(INT_PTR hf);
typedef LONG (*PFNSEEK)(INT_PTR hf, LONG dist, int seektype);
typedef INT_PTR (*PFNFDINOTIFY)(FDINOTIFICATIONTYPE fdint, PFDINOTIFICATION pfdin);
typedef int (*PFNFDIDECRYPT)(PFDIDECRYPT pfdid);

KQPLATFORM_API HFDI FDICreate(PFNALLOC pfnalloc, PFNFREE pfnfree, PFNOPEN pfnopen, PFNREAD pfnread,
                              PFNWRITE pfnwrite, PFNCLOSE pfnclose, PFNSEEK pfnseek, int cpuType,
                              PERF perf);
// Reads the header at the start of the open file hf (the handle is left
// open, its position moved). FALSE with FDIERROR_NOT_A_CABINET or
// FDIERROR_UNKNOWN_CABINET_VERSION in the error record otherwise.
KQPLATFORM_API BOOL FDIIsCabinet(HFDI hfdi, INT_PTR hf, PFDICABINETINFO pfdici);
// Opens pszCabPath + pszCabinet (_O_BINARY | _O_RDONLY | _O_SEQUENTIAL) and
// hands every file of it to pfnfdin in the order of the cabinet's file table.
// Bytes after the cabinet's recorded size are ignored. flags and pfnfdid are
// not used (no cabinet is encrypted).
KQPLATFORM_API BOOL FDICopy(HFDI hfdi, char* pszCabinet, char* pszCabPath, int flags, PFNFDINOTIFY pfnfdin,
                            PFNFDIDECRYPT pfnfdid, void* pvUser);
KQPLATFORM_API BOOL FDIDestroy(HFDI hfdi);
