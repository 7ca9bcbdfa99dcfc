// The host-context setting: which kind of process the library runs in.
#include "platform/system/HostContext.h"

#include <atomic>
#include <cstdlib>
#include <string>

namespace {

// Marks the setting as not yet read; it has to differ from every PlatformHostContext value.
constexpr int kUnread = -1;
std::atomic<int> g_context{kUnread};

// Letter case, hyphens, underscores and spaces don't count: "Print-Host" and "PRINT_HOST" both
// become "printhost". An unknown or empty name means Application.
PlatformHostContext FromEnvironment() {
    const char* value = std::getenv("KQ_HOST_CONTEXT");
    if (value == nullptr) return PlatformHostContext::Application;
    std::string name;
    for (const char* p = value; *p; ++p) {
        char c = *p;
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != '-' && c != '_' && c != ' ') name.push_back(c);
    }
    if (name == "spooler") return PlatformHostContext::Spooler;
    if (name == "printhost") return PlatformHostContext::PrintHost;
    if (name == "service") return PlatformHostContext::Service;
    return PlatformHostContext::Application;
}

}  // namespace

// Reads the environment at the first call and keeps the answer. If the exchange fails, it has
// loaded the value set meanwhile into current, which is then returned.
PlatformHostContext PlatformGetHostContext() {
    int current = g_context.load();
    if (current == kUnread) {
        int read = static_cast<int>(FromEnvironment());
        // A concurrent PlatformSetHostContext wins over the environment.
        if (g_context.compare_exchange_strong(current, read)) return static_cast<PlatformHostContext>(read);
    }
    return static_cast<PlatformHostContext>(current);
}

void PlatformSetHostContext(PlatformHostContext context) { g_context.store(static_cast<int>(context)); }

// The next PlatformGetHostContext reads the environment again.
void PlatformResetHostContext() { g_context.store(kUnread); }
