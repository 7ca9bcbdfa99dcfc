#pragma once
// The telephony line functions (API versions 1.0 to 1.4) over the machine's
// modem list: HKLM "Software\Zelor\Platform\Modems", one subkey a modem
// (device ids in the order of the subkeys' names), with the values "Name"
// (REG_SZ), "Port" (REG_SZ, the Linux path of the modem's tty), "MaxRate",
// "MediaModes" and "BearerModes" (REG_DWORD). lineMakeCall sends "ATDT" and
// the number to the tty and turns the modem's answers (verbose or numeric)
// into LINE_REPLY and LINE_CALLSTATE: CONNECT gives CONNECTED, after which
// lineGetID "comm/datamodem" hands out a port handle on the tty (the caller
// closes it) and everything after the connect line is the handle's to read;
// BUSY, NO ANSWER, NO DIALTONE, NO CARRIER and ERROR give DISCONNECTED with
// the busy, no-answer, no-dial-tone, unavailable and bad-address modes, as
// does a line that goes away while dialling (unavailable), and a line that
// goes away later gives DISCONNECTED with the normal mode. Messages are posted to a hidden window of the
// thread that called lineInitialize: the callback runs only while that
// thread dispatches messages. There are no dialling rules:
// lineTranslateAddress gives the number unchanged.
#include "platform/PlatformApi.h"
#include "platform/system/WinTypes.h"

#ifndef CALLBACK
#define CALLBACK
#endif

typedef struct HLINEAPP__* HLINEAPP;
typedef struct HLINE__* HLINE;
typedef struct HCALL__* HCALL;
typedef HLINEAPP* LPHLINEAPP;
typedef HLINE* LPHLINE;
typedef HCALL* LPHCALL;

typedef void(CALLBACK* LINECALLBACK)(DWORD device, DWORD message, DWORD_PTR instance, DWORD_PTR param1,
                                     DWORD_PTR param2, DWORD_PTR param3);

#define LINE_CALLSTATE 2
#define LINE_CLOSE 3
#define LINE_LINEDEVSTATE 8
#define LINE_REPLY 12
#define LINE_CREATE 19

#define LINECALLSTATE_IDLE 0x00000001u
#define LINECALLSTATE_OFFERING 0x00000002u
#define LINECALLSTATE_DIALTONE 0x00000008u
#define LINECALLSTATE_DIALING 0x00000010u
#define LINECALLSTATE_RINGBACK 0x00000020u
#define LINECALLSTATE_BUSY 0x00000040u
#define LINECALLSTATE_SPECIALINFO 0x00000080u
#define LINECALLSTATE_CONNECTED 0x00000100u
#define LINECALLSTATE_PROCEEDING 0x00000200u
#define LINECALLSTATE_DISCONNECTED 0x00004000u
#define LINECALLSTATE_UNKNOWN 0x00008000u

#define LINEDISCONNECTMODE_NORMAL 0x00000001u
#define LINEDISCONNECTMODE_UNKNOWN 0x00000002u
#define LINEDISCONNECTMODE_REJECT 0x00000004u
#define LINEDISCONNECTMODE_PICKUP 0x00000008u
#define LINEDISCONNECTMODE_FORWARDED 0x00000010u
#define LINEDISCONNECTMODE_BUSY 0x00000020u
#define LINEDISCONNECTMODE_NOANSWER 0x00000040u
#define LINEDISCONNECTMODE_BADADDRESS 0x00000080u
#define LINEDISCONNECTMODE_UNREACHABLE 0x00000100u
#define LINEDISCONNECTMODE_CONGESTION 0x00000200u
#define LINEDISCONNECTMODE_INCOMPATIBLE 0x00000400u
#define LINEDISCONNECTMODE_UNAVAIL 0x00000800u
#define LINEDISCONNECTMODE_NODIALTONE 0x00001000u

#define LINECALLPRIVILEGE_NONE 0x00000001u
#define LINECALLPRIVILEGE_MONITOR 0x00000002u
#define LINECALLPRIVILEGE_OWNER 0x00000004u

#define LINEMEDIAMODE_UNKNOWN 0x00000002u
#define LINEMEDIAMODE_INTERACTIVEVOICE 0x00000004u
#define LINEMEDIAMODE_AUTOMATEDVOICE 0x00000008u
#define LINEMEDIAMODE_DATAMODEM 0x00000010u
#define LINEMEDIAMODE_G3FAX 0x00000020u

#define LINEBEARERMODE_VOICE 0x00000001u
#define LINEBEARERMODE_SPEECH 0x00000002u
#define LINEBEARERMODE_MULTIUSE 0x00000004u
#define LINEBEARERMODE_DATA 0x00000008u

#define LINEADDRESSMODE_ADDRESSID 0x00000001u
#define LINEADDRESSMODE_DIALABLEADDR 0x00000002u

#define LINECALLSELECT_LINE 0x00000001u
#define LINECALLSELECT_ADDRESS 0x00000002u
#define LINECALLSELECT_CALL 0x00000004u

#define STRINGFORMAT_ASCII 0x00000001u
#define STRINGFORMAT_BINARY 0x00000004u

#define LINEERR_ALLOCATED static_cast<LONG>(0x80000001u)
#define LINEERR_BADDEVICEID static_cast<LONG>(0x80000002u)
#define LINEERR_CALLUNAVAIL static_cast<LONG>(0x80000005u)
#define LINEERR_INCOMPATIBLEAPIVERSION static_cast<LONG>(0x8000000Cu)
#define LINEERR_INIFILECORRUPT static_cast<LONG>(0x8000000Eu)
#define LINEERR_INVALADDRESS static_cast<LONG>(0x80000010u)
#define LINEERR_INVALAPPHANDLE static_cast<LONG>(0x80000014u)
#define LINEERR_INVALCALLHANDLE static_cast<LONG>(0x80000018u)
#define LINEERR_INVALCALLSELECT static_cast<LONG>(0x8000001Bu)
#define LINEERR_INVALCALLSTATE static_cast<LONG>(0x8000001Cu)
#define LINEERR_INVALCARD static_cast<LONG>(0x8000001Eu)
#define LINEERR_INVALDEVICECLASS static_cast<LONG>(0x80000023u)
#define LINEERR_INVALLINEHANDLE static_cast<LONG>(0x8000002Bu)
#define LINEERR_INVALLOCATION static_cast<LONG>(0x8000002Du)
#define LINEERR_INVALMEDIAMODE static_cast<LONG>(0x8000002Fu)
#define LINEERR_INVALPARAM static_cast<LONG>(0x80000032u)
#define LINEERR_INVALPOINTER static_cast<LONG>(0x80000035u)
#define LINEERR_INVALPRIVSELECT static_cast<LONG>(0x80000036u)
#define LINEERR_NODRIVER static_cast<LONG>(0x80000043u)
#define LINEERR_NOMEM static_cast<LONG>(0x80000044u)
#define LINEERR_OPERATIONFAILED static_cast<LONG>(0x80000048u)
#define LINEERR_OPERATIONUNAVAIL static_cast<LONG>(0x80000049u)
#define LINEERR_RESOURCEUNAVAIL static_cast<LONG>(0x8000004Bu)
#define LINEERR_STRUCTURETOOSMALL static_cast<LONG>(0x8000004Du)
#define LINEERR_UNINITIALIZED static_cast<LONG>(0x80000050u)
#define LINEERR_ADDRESSBLOCKED static_cast<LONG>(0x80000053u)
#define LINEERR_NOMULTIPLEINSTANCE static_cast<LONG>(0x80000056u)

#define LINEMAPPER 0xFFFFFFFFu

struct LINEEXTENSIONID {
    DWORD dwExtensionID0, dwExtensionID1, dwExtensionID2, dwExtensionID3;
};
typedef LINEEXTENSIONID* LPLINEEXTENSIONID;

// The strings lie at their offsets from the structure's start, inside
// dwTotalSize; a structure too small for them gets dwNeededSize only.
struct LINEDEVCAPS {
    DWORD dwTotalSize, dwNeededSize, dwUsedSize;
    DWORD dwProviderInfoSize, dwProviderInfoOffset;
    DWORD dwSwitchInfoSize, dwSwitchInfoOffset;
    DWORD dwPermanentLineID;
    DWORD dwLineNameSize, dwLineNameOffset;
    DWORD dwStringFormat;
    DWORD dwAddressModes;
    DWORD dwNumAddresses;
    DWORD dwBearerModes;
    DWORD dwMaxRate;
    DWORD dwMediaModes;
};
typedef LINEDEVCAPS* LPLINEDEVCAPS;

struct LINECALLPARAMS {
    DWORD dwTotalSize;
    DWORD dwBearerMode;
    DWORD dwMinRate;
    DWORD dwMaxRate;
    DWORD dwMediaMode;
    DWORD dwCallParamFlags;
    DWORD dwAddressMode;
    DWORD dwAddressID;
};
typedef LINECALLPARAMS* LPLINECALLPARAMS;

struct LINECALLSTATUS {
    DWORD dwTotalSize, dwNeededSize, dwUsedSize;
    DWORD dwCallState;
    DWORD dwCallStateMode;
    DWORD dwCallPrivilege;
    DWORD dwCallFeatures;
    DWORD dwDevSpecificSize, dwDevSpecificOffset;
};
typedef LINECALLSTATUS* LPLINECALLSTATUS;

struct VARSTRING {
    DWORD dwTotalSize, dwNeededSize, dwUsedSize;
    DWORD dwStringFormat;
    DWORD dwStringSize, dwStringOffset;
};
typedef VARSTRING* LPVARSTRING;

struct LINETRANSLATEOUTPUT {
    DWORD dwTotalSize, dwNeededSize, dwUsedSize;
    DWORD dwDialableStringSize, dwDialableStringOffset;
    DWORD dwDisplayableStringSize, dwDisplayableStringOffset;
    DWORD dwCurrentCountry, dwDestCountry;
    DWORD dwTranslateResults;
};
typedef LINETRANSLATEOUTPUT* LPLINETRANSLATEOUTPUT;

KQPLATFORM_API LONG lineInitialize(LPHLINEAPP app, HINSTANCE instance, LINECALLBACK callback, LPCSTR appName,
                                   LPDWORD numDevs);
KQPLATFORM_API LONG lineShutdown(HLINEAPP app);
KQPLATFORM_API LONG lineNegotiateAPIVersion(HLINEAPP app, DWORD deviceId, DWORD lowVersion, DWORD highVersion,
                                            LPDWORD apiVersion, LPLINEEXTENSIONID extensionId);
KQPLATFORM_API LONG lineGetDevCaps(HLINEAPP app, DWORD deviceId, DWORD apiVersion, DWORD extVersion,
                                   LPLINEDEVCAPS caps);
KQPLATFORM_API LONG lineGetDevCapsA(HLINEAPP app, DWORD deviceId, DWORD apiVersion, DWORD extVersion,
                                    LPLINEDEVCAPS caps);
KQPLATFORM_API LONG lineOpen(HLINEAPP app, DWORD deviceId, LPHLINE line, DWORD apiVersion, DWORD extVersion,
                             DWORD_PTR callbackInstance, DWORD privileges, DWORD mediaModes,
                             const LINECALLPARAMS* callParams);
KQPLATFORM_API LONG lineClose(HLINE line);
// A positive request id; LINE_REPLY follows.
KQPLATFORM_API LONG lineMakeCall(HLINE line, LPHCALL call, LPCSTR destAddress, DWORD countryCode,
                                 const LINECALLPARAMS* callParams);
KQPLATFORM_API LONG lineDrop(HCALL call, LPCSTR userUserInfo, DWORD size);
// LINEERR_INVALCALLSTATE until the call is idle.
KQPLATFORM_API LONG lineDeallocateCall(HCALL call);
KQPLATFORM_API LONG lineGetCallStatus(HCALL call, LPLINECALLSTATUS status);
// "comm/datamodem" (a call, connected): a HANDLE and the tty's name;
// "tapi/line": the device id.
KQPLATFORM_API LONG lineGetID(HLINE line, DWORD addressId, HCALL call, DWORD select, LPVARSTRING deviceId,
                              LPCSTR deviceClass);
KQPLATFORM_API LONG lineTranslateAddress(HLINEAPP app, DWORD deviceId, DWORD apiVersion, LPCSTR addressIn,
                                         DWORD card, DWORD translateOptions, LPLINETRANSLATEOUTPUT output);
