#pragma once
// Simple MAPI ("MAPI32.DLL", built in): MAPISendMail sends the message by
// SMTP through the server of the machine's mail setting, to the message's
// MAPI_TO, MAPI_CC and MAPI_BCC recipients only. The setting is WIN.INI's
// [MAIL] section: "MAPI" (non-zero: mail is configured), "SMTPServer"
// (host:port), "SMTPLogon" (non-zero: the server wants a logon, asked in
// the logon dialog when the call passes MAPI_LOGON_UI) and "SMTPSender" (the
// account's address: the From: address and the envelope's sender unless the
// originator gives its own; without either nothing is sent).
#include <string>

#include "platform/PlatformApi.h"
#include "platform/system/WinTypes.h"

typedef ULONG_PTR LHANDLE;

struct MapiRecipDesc {
    ULONG ulReserved;
    ULONG ulRecipClass;  // MAPI_ORIG, MAPI_TO, MAPI_CC, MAPI_BCC
    LPSTR lpszName;
    LPSTR lpszAddress;  // "SMTP:" and the address; null: the name is the address
    ULONG ulEIDSize;
    LPVOID lpEntryID;
};
typedef MapiRecipDesc* lpMapiRecipDesc;

struct MapiFileDesc {
    ULONG ulReserved;
    ULONG flFlags;
    ULONG nPosition;
    LPSTR lpszPathName;
    LPSTR lpszFileName;
    LPVOID lpFileType;
};

struct MapiMessage {
    ULONG ulReserved;
    LPSTR lpszSubject;
    LPSTR lpszNoteText;
    LPSTR lpszMessageType;
    LPSTR lpszDateReceived;
    LPSTR lpszConversationID;
    ULONG flFlags;
    lpMapiRecipDesc lpOriginator;
    ULONG nRecipCount;
    lpMapiRecipDesc lpRecips;
    ULONG nFileCount;
    MapiFileDesc* lpFiles;
};
typedef MapiMessage* lpMapiMessage;

#define MAPI_ORIG 0u
#define MAPI_TO 1u
#define MAPI_CC 2u
#define MAPI_BCC 3u
#define MAPI_LOGON_UI 0x00000001u
#define MAPI_DIALOG 0x00000008u

#define SUCCESS_SUCCESS 0u
#define MAPI_USER_ABORT 1u
#define MAPI_E_FAILURE 2u
#define MAPI_E_LOGIN_FAILURE 3u
#define MAPI_E_UNKNOWN_RECIPIENT 14u
#define MAPI_E_ATTACHMENT_NOT_FOUND 11u

// 0 sent; MAPI_USER_ABORT the logon was cancelled; MAPI_E_LOGIN_FAILURE the
// server refused it, or it is needed and flags lack MAPI_LOGON_UI;
// MAPI_E_UNKNOWN_RECIPIENT no recipient with an address; MAPI_E_FAILURE
// anything else (no server set, the server unreachable or refusing).
// Attachments are not offered (MAPI_E_ATTACHMENT_NOT_FOUND).
typedef ULONG (*LPMAPISENDMAIL)(LHANDLE session, ULONG_PTR uiParam, lpMapiMessage message, ULONG flags,
                                      ULONG reserved);
KQPLATFORM_API ULONG MAPISendMail(LHANDLE session, ULONG_PTR uiParam, lpMapiMessage message, ULONG flags,
                                  ULONG reserved);
// Not a Windows call: the reply with which the mail server refused the
// calling thread's last MAPISendMail ("550 5.7.1 ..."), empty when it sent
// the message or failed before a server answered. Copies it with its
// terminator when size (in characters) allows and answers its length; else
// answers the size needed.
KQPLATFORM_API ULONG MAPIServerReplyW(LPWSTR buffer, ULONG size);
