#pragma once
// The RPC run-time's UUID calls ("rpcrt4.dll") on libuuid: random UUIDs and
// their text form "xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx" (lower case).
#include "platform/PlatformApi.h"
#include "platform/com/WinCom.h"
#include "platform/system/WinTypes.h"

typedef GUID UUID;
typedef long RPC_STATUS;
typedef unsigned char* RPC_CSTR;

#define RPC_S_OK 0L
#define RPC_S_OUT_OF_MEMORY 14L
#define RPC_S_INVALID_ARG 87L
#define RPC_S_UUID_LOCAL_ONLY 1824L
#define RPC_S_UUID_NO_ADDRESS 1739L

KQPLATFORM_API RPC_STATUS UuidCreate(UUID* uuid);
// The text form in a block the caller frees with RpcStringFreeA.
KQPLATFORM_API RPC_STATUS UuidToStringA(const UUID* uuid, RPC_CSTR* text);
KQPLATFORM_API RPC_STATUS RpcStringFreeA(RPC_CSTR* text);
