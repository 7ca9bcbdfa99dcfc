#pragma once
// The frame of every download thread of the device-data sources: the
// creating user's token, the execution-context scope, and every exception
// caught and shown through the foundation library's display (exit code 1);
// with showWithLowPermissions false, not shown on a thread that runs with
// low permissions.
#include <exception>
#include <new>
#include "utilities/ground/ExecutionContext.h"
#include "utilities/ground/ExecutionContextIds.h"
#include "utilities/ground/ThrowSupport.h"
#include "utilities/ground/ZelorException.h"
#include "utilities/utilitiesdll/machine/OperatingSystem.h"
#include "utilities/utilitiesdll/threads/ThreadTokenManager.h"
#include "platform/system/WinTypes.h"

template <typename Body>
DWORD RunDownloadScope(ThreadTokenManager& token, ExecutionContextIdEnum context, const WCHAR* scopeName, Body body,
                       bool showWithLowPermissions = true) {
    try {
        token.SetThreadToken();
        ZLR_EXECUTION_CONTEXT(context, CZString(scopeName));
        body();
        return 0;
    } catch (const std::exception& e) {
        if (showWithLowPermissions || !OperatingSystem::IsThreadWithLowPermissions())
            ZelorException::DisplayExceptionMessage(false, false, &e, CZString(__FILE__), __LINE__,
                                                    CZString(scopeName), nullptr, nullptr, CZString(), CZString());
    } catch (...) {
        if (showWithLowPermissions || !OperatingSystem::IsThreadWithLowPermissions())
            ZelorException::DisplayExceptionMessage(false, false, nullptr, CZString(__FILE__), __LINE__,
                                                    CZString(scopeName), nullptr, nullptr, CZString(), CZString());
    }
    return 1;
}
