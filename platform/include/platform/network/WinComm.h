#pragma once
// Serial ports. "COMn", "COMn:" and "\\.\COMn" open, through CreateFileW,
// the tty the machine setting HKLM "Software\Zelor\Platform\SerialPorts",
// value "COMn" (a Linux path), names; a port is exclusive (a second open
// fails with ERROR_ACCESS_DENIED, across processes too) and is put in raw
// mode at 9600 bit/s, 8 data bits, no parity, one stop bit. ReadFile and
// WriteFile on it follow COMMTIMEOUTS; with an OVERLAPPED they complete at
// once when they can, else return ERROR_IO_PENDING, finish on a worker and
// set the OVERLAPPED's event. Modem lines a tty lacks (a pty) read as 0 and
// are set without effect.
#include "platform/PlatformApi.h"
#include "platform/files/WinFile.h"
#include "platform/system/WinTypes.h"

// Internal holds the operation's Win32 error (STATUS_PENDING while it
// runs), InternalHigh the bytes transferred.
struct OVERLAPPED {
    ULONG_PTR Internal;
    ULONG_PTR InternalHigh;
    DWORD Offset;
    DWORD OffsetHigh;
    HANDLE hEvent;
};
#define STATUS_PENDING 0x00000103u
// The far end of the tty went away (a pty whose other side closed).
#ifndef ERROR_DEVICE_NOT_CONNECTED
#define ERROR_DEVICE_NOT_CONNECTED 1167L
#endif

KQPLATFORM_API BOOL GetOverlappedResult(HANDLE file, LPOVERLAPPED overlapped, LPDWORD transferred, BOOL wait);

#define CBR_110 110
#define CBR_300 300
#define CBR_600 600
#define CBR_1200 1200
#define CBR_2400 2400
#define CBR_4800 4800
#define CBR_9600 9600
#define CBR_14400 14400
#define CBR_19200 19200
#define CBR_38400 38400
#define CBR_57600 57600
#define CBR_115200 115200

#define NOPARITY 0
#define ODDPARITY 1
#define EVENPARITY 2
#define MARKPARITY 3
#define SPACEPARITY 4
#define ONESTOPBIT 0
#define ONE5STOPBITS 1
#define TWOSTOPBITS 2

#define DTR_CONTROL_DISABLE 0
#define DTR_CONTROL_ENABLE 1
#define DTR_CONTROL_HANDSHAKE 2
#define RTS_CONTROL_DISABLE 0
#define RTS_CONTROL_ENABLE 1
#define RTS_CONTROL_HANDSHAKE 2
#define RTS_CONTROL_TOGGLE 3

struct DCB {
    DWORD DCBlength;
    DWORD BaudRate;
    DWORD fBinary : 1;
    DWORD fParity : 1;
    DWORD fOutxCtsFlow : 1;
    DWORD fOutxDsrFlow : 1;
    DWORD fDtrControl : 2;
    DWORD fDsrSensitivity : 1;
    DWORD fTXContinueOnXoff : 1;
    DWORD fOutX : 1;
    DWORD fInX : 1;
    DWORD fErrorChar : 1;
    DWORD fNull : 1;
    DWORD fRtsControl : 2;
    DWORD fAbortOnError : 1;
    DWORD fDummy2 : 17;
    WORD wReserved;
    WORD XonLim;
    WORD XoffLim;
    BYTE ByteSize;
    BYTE Parity;
    BYTE StopBits;
    char XonChar;
    char XoffChar;
    char ErrorChar;
    char EofChar;
    char EvtChar;
    WORD wReserved1;
};
typedef DCB* LPDCB;

struct COMMTIMEOUTS {
    DWORD ReadIntervalTimeout;
    DWORD ReadTotalTimeoutMultiplier;
    DWORD ReadTotalTimeoutConstant;
    DWORD WriteTotalTimeoutMultiplier;
    DWORD WriteTotalTimeoutConstant;
};
typedef COMMTIMEOUTS* LPCOMMTIMEOUTS;

struct COMSTAT {
    DWORD fCtsHold : 1;
    DWORD fDsrHold : 1;
    DWORD fRlsdHold : 1;
    DWORD fXoffHold : 1;
    DWORD fXoffSent : 1;
    DWORD fEof : 1;
    DWORD fTxim : 1;
    DWORD fReserved : 25;
    DWORD cbInQue;
    DWORD cbOutQue;
};
typedef COMSTAT* LPCOMSTAT;

#define CE_RXOVER 0x0001u
#define CE_OVERRUN 0x0002u
#define CE_RXPARITY 0x0004u
#define CE_FRAME 0x0008u
#define CE_BREAK 0x0010u

#define PURGE_TXABORT 0x0001u
#define PURGE_RXABORT 0x0002u
#define PURGE_TXCLEAR 0x0004u
#define PURGE_RXCLEAR 0x0008u

#define MS_CTS_ON 0x0010u
#define MS_DSR_ON 0x0020u
#define MS_RING_ON 0x0040u
#define MS_RLSD_ON 0x0080u

#define SETXOFF 1
#define SETXON 2
#define SETRTS 3
#define CLRRTS 4
#define SETDTR 5
#define CLRDTR 6
#define SETBREAK 8
#define CLRBREAK 9

// A speed termios lacks, or a byte size outside 5 to 8, gives
// ERROR_INVALID_PARAMETER and leaves the port as it was.
KQPLATFORM_API BOOL GetCommState(HANDLE file, LPDCB dcb);
KQPLATFORM_API BOOL SetCommState(HANDLE file, LPDCB dcb);
KQPLATFORM_API BOOL GetCommTimeouts(HANDLE file, LPCOMMTIMEOUTS timeouts);
KQPLATFORM_API BOOL SetCommTimeouts(HANDLE file, LPCOMMTIMEOUTS timeouts);
// The queue sizes are kept; the tty's own queues serve.
KQPLATFORM_API BOOL SetupComm(HANDLE file, DWORD inQueue, DWORD outQueue);
KQPLATFORM_API BOOL PurgeComm(HANDLE file, DWORD flags);
// The line errors since the last call (none are seen on a tty: 0) and the
// queued byte counts.
KQPLATFORM_API BOOL ClearCommError(HANDLE file, LPDWORD errors, LPCOMSTAT status);
KQPLATFORM_API BOOL GetCommModemStatus(HANDLE file, LPDWORD modemStatus);
KQPLATFORM_API BOOL EscapeCommFunction(HANDLE file, DWORD function);

// Tests: the Linux path of the tty a handle from CreateFileW or lineGetID
// has open; false for any other handle.
KQPLATFORM_API BOOL PlatformCommPortPath(HANDLE file, char* path, DWORD size);
