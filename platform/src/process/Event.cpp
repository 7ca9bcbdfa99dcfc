// Events: manual or auto reset, unnamed or named within the process.
#include <iterator>
#include <limits>
#include <map>
#include <string>
#include "platform/src/process/HandleTable.h"
#include "platform/system/WinError.h"
#include "platform/process/WinThread.h"

namespace kqplatform {
namespace {

// State under the hub lock.
class EventObject : public Waitable {
public:
    EventObject(bool manualReset, bool initialState) : m_manualReset(manualReset), m_signaled(initialState) {}

    bool IsSignaled() const override { return m_signaled; }
    bool IsSignaledFor(std::uint64_t waitTicket) const override {
        return m_signaled || (waitTicket < m_pulseTicket && m_pulseReleases > 0);
    }
    bool Acquire() override {
        if (m_manualReset) return false;
        if (m_signaled) {
            m_signaled = false;
        } else if (m_pulseReleases > 0) {
            --m_pulseReleases;
        }
        return false;
    }

    void Set(bool signaled) { m_signaled = signaled; }
    // Releases the waits begun before now: one for an auto-reset event, all
    // for a manual-reset one.
    void Pulse() {
        m_signaled = false;
        m_pulseTicket = WaitHub::NextTicket();
        m_pulseReleases = m_manualReset ? std::numeric_limits<unsigned>::max() : 1;
    }

private:
    const bool m_manualReset;
    bool m_signaled;
    std::uint64_t m_pulseTicket = 0;
    unsigned m_pulseReleases = 0;
};

// Names of live events. An entry whose event has gone counts as absent.
struct NamedEvents {
    std::mutex lock;
    std::map<std::u16string, std::weak_ptr<EventObject>> byName;
};

NamedEvents& Names() {
    static NamedEvents* names = new NamedEvents;
    return *names;
}

BOOL ChangeEvent(HANDLE handle, void (*change)(EventObject&)) {
    std::shared_ptr<EventObject> event = LookupHandleAs<EventObject>(handle);
    if (!event) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    std::lock_guard<std::mutex> guard(WaitHub::Lock());
    change(*event);
    WaitHub::Notify();
    return TRUE;
}

}  // namespace
}  // namespace kqplatform

using kqplatform::EventObject;

HANDLE CreateEventW(LPSECURITY_ATTRIBUTES, BOOL manualReset, BOOL initialState, LPCWSTR name) {
    if (name == nullptr || *name == u'\0') {
        SetLastError(ERROR_SUCCESS);
        return kqplatform::RegisterHandle(std::make_shared<EventObject>(manualReset != FALSE, initialState != FALSE));
    }
    kqplatform::NamedEvents& names = kqplatform::Names();
    std::lock_guard<std::mutex> guard(names.lock);
    for (auto it = names.byName.begin(); it != names.byName.end();) {
        it = it->second.expired() ? names.byName.erase(it) : std::next(it);
    }
    std::u16string key(name);
    if (std::shared_ptr<EventObject> existing = names.byName[key].lock()) {
        HANDLE handle = kqplatform::RegisterHandle(std::move(existing));
        SetLastError(ERROR_ALREADY_EXISTS);
        return handle;
    }
    auto event = std::make_shared<EventObject>(manualReset != FALSE, initialState != FALSE);
    names.byName[key] = event;
    HANDLE handle = kqplatform::RegisterHandle(std::move(event));
    SetLastError(ERROR_SUCCESS);
    return handle;
}

BOOL SetEvent(HANDLE event) {
    return kqplatform::ChangeEvent(event, [](EventObject& e) { e.Set(true); });
}

BOOL ResetEvent(HANDLE event) {
    return kqplatform::ChangeEvent(event, [](EventObject& e) { e.Set(false); });
}

BOOL PulseEvent(HANDLE event) {
    return kqplatform::ChangeEvent(event, [](EventObject& e) { e.Pulse(); });
}
