// Whether a network other than loopback is up.
#include <ifaddrs.h>
#include <net/if.h>
#include <atomic>
#include "platform/system/WinError.h"
#include "platform/network/WinSensApi.h"

namespace {
// Answers from g_alive when it holds 0 or 1, and with -1 looks through the machine's interfaces
// afresh on each call, so PlatformSetNetworkAlive can fix the answer for the whole process.
std::atomic<int> g_alive{-1};
}

BOOL IsNetworkAlive(LPDWORD lpdwFlags) {
    bool alive = false;
    int fixed = g_alive.load();
    if (fixed >= 0) {
        alive = fixed == 1;
    } else {
        ifaddrs* list = nullptr;
        if (getifaddrs(&list) == 0) {
            // The walk ends at the first interface that is up, running and not loopback.
            for (ifaddrs* entry = list; entry != nullptr && !alive; entry = entry->ifa_next) {
                unsigned flags = entry->ifa_flags;
                alive = (flags & IFF_UP) != 0 && (flags & IFF_RUNNING) != 0 && (flags & IFF_LOOPBACK) == 0;
            }
            freeifaddrs(list);
        }
    }
    if (lpdwFlags != nullptr) *lpdwFlags = alive ? NETWORK_ALIVE_LAN : 0;
    SetLastError(ERROR_SUCCESS);
    return alive ? TRUE : FALSE;
}

void PlatformSetNetworkAlive(int alive) { g_alive.store(alive < 0 ? -1 : (alive != 0 ? 1 : 0)); }
