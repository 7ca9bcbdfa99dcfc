#pragma once
// A fuzz target's network of its own: a fresh network namespace whose
// loopback is up, so its peers listen on the well-known ports (80, 161)
// and nothing it sends leaves the process. Needs the rights to make one
// (root in the test machines); the regression tests run their inputs in a
// namespace of the suite's instead.
#include <net/if.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace fuzzsupport {

inline void UseOwnNetwork() {
    if (unshare(CLONE_NEWNET) != 0) {
        std::perror("unshare(CLONE_NEWNET)");
        std::abort();
    }
    const int control = socket(AF_INET, SOCK_DGRAM, 0);
    ifreq request{};
    std::strncpy(request.ifr_name, "lo", IFNAMSIZ - 1);
    if (control < 0 || ioctl(control, SIOCGIFFLAGS, &request) != 0) std::abort();
    request.ifr_flags = static_cast<short>(request.ifr_flags | IFF_UP | IFF_RUNNING);
    if (ioctl(control, SIOCSIFFLAGS, &request) != 0) std::abort();
    close(control);
}

}  // namespace fuzzsupport
