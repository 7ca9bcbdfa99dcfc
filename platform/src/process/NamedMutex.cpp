// Mutexes. A named mutex is a lock file under <root>/mutexes holding two
// open-file-description locks: byte 0 is held exclusively by the owning
// process, byte 1 shared by every process that has the mutex open. Byte 2
// records ownership (1 while owned): an owner that finds it set took over
// from one that ended without releasing, so its wait is abandoned. The
// kernel drops the locks of a process that dies.
//
// Within a process one object stands for each name; thread ownership and
// recursion are kept there. Waits go through WaitHub; while a wait is
// blocked by another process, a poller wakes the waits every few
// milliseconds so that they try the file lock again.
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>
#include "platform/src/files/FileErrors.h"
#include "platform/src/process/HandleTable.h"
#include "platform/src/process/ThreadRecord.h"
#include "platform/system/MachineRoot.h"
#include "platform/system/WinError.h"
#include "platform/process/WinMutex.h"
#include "platform/system/WinString.h"

namespace kqplatform {
namespace {

const off_t kOwnerByte = 0;
const off_t kPresenceByte = 1;
const off_t kStateByte = 2;

bool FileLock(int fd, short type, off_t byte, bool test = false, bool* conflict = nullptr) {
    struct flock lock = {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = byte;
    lock.l_len = 1;
    if (test) {
        if (fcntl(fd, F_OFD_GETLK, &lock) != 0) return false;
        *conflict = lock.l_type != F_UNLCK;
        return true;
    }
    return fcntl(fd, F_OFD_SETLK, &lock) == 0;
}

void WriteState(int fd, char state) { (void)!pwrite(fd, &state, 1, kStateByte); }

char ReadState(int fd) {
    char state = 0;
    return pread(fd, &state, 1, kStateByte) == 1 ? state : 0;
}

// Wakes all waits while some wait is blocked by another process.
class Poller {
public:
    static void NoteBlocked() {
        s_blocked.store(true);
        pid_t self = getpid();
        // Also after fork(), where the parent's thread does not exist.
        if (s_startedIn.exchange(self) != self) std::thread(Run).detach();
    }

private:
    static void Run() {
        for (;;) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            if (s_blocked.exchange(false)) {
                // The wait that noted the block did so under the hub lock and
                // sleeps by releasing it: taking the lock first makes sure it
                // sleeps before it is woken, so the wake-up is not lost between
                // its check and its sleep (it would then sleep until its time
                // ran out, for ever when it has none).
                { std::lock_guard<std::mutex> hub(WaitHub::Lock()); }
                WaitHub::Notify();
            }
        }
    }
    static std::atomic<bool> s_blocked;
    static std::atomic<pid_t> s_startedIn;
};
std::atomic<bool> Poller::s_blocked{false};
std::atomic<pid_t> Poller::s_startedIn{0};

// State under the hub lock.
class MutexObject : public Waitable {
public:
    explicit MutexObject(int fd) : m_fd(fd) {}
    ~MutexObject() override {
        if (m_fd >= 0) close(m_fd);
    }

    bool IsSignaled() const override {
        if (m_owner != 0) return m_owner == GetCurrentThreadId();
        if (m_fd < 0 || m_fileHeld) return true;
        if (!FileLock(m_fd, F_WRLCK, kOwnerByte)) {
            Poller::NoteBlocked();
            return false;
        }
        m_fileHeld = true;
        if (ReadState(m_fd) != 0) m_abandoned = true;
        return true;
    }

    bool Acquire() override {
        if (m_owner == 0) {
            CurrentThreadRecord();  // so that the thread's end reaches OnThreadDetach
            m_owner = GetCurrentThreadId();
            if (m_fd >= 0) WriteState(m_fd, 1);
        }
        ++m_count;
        bool abandoned = m_abandoned;
        m_abandoned = false;
        return abandoned;
    }

    // False when the calling thread does not own the mutex.
    bool Release() {
        if (m_owner == 0 || m_owner != GetCurrentThreadId()) return false;
        if (--m_count == 0) {
            m_owner = 0;
            if (m_fd >= 0) {
                WriteState(m_fd, 0);
                DropFileLock();
            }
        }
        return true;
    }

    // The owner went away without releasing: the next owner is told.
    void Abandon() {
        m_owner = 0;
        m_count = 0;
        if (m_fd >= 0) {
            DropFileLock();  // the state byte stays set
        } else {
            m_abandoned = true;
        }
    }

    DWORD Owner() const { return m_owner; }
    void OnLastHandleClosed() override;

private:
    void DropFileLock() {
        FileLock(m_fd, F_UNLCK, kOwnerByte);
        m_fileHeld = false;
    }

    const int m_fd;  // -1 for an unnamed mutex
    DWORD m_owner = 0;
    unsigned m_count = 0;
    mutable bool m_fileHeld = false;
    mutable bool m_abandoned = false;
};

// Live mutexes of this process, by name, and all of them for the thread
// detach callback.
struct Registry {
    std::mutex lock;
    std::map<std::u16string, std::weak_ptr<MutexObject>> byName;
    std::vector<std::weak_ptr<MutexObject>> all;
    pid_t pid = 0;  // a forked child shares no mutex objects with its parent
};

Registry& TheRegistry() {
    static Registry* registry = new Registry;
    return *registry;
}

void MutexObject::OnLastHandleClosed() {
    std::lock_guard<std::mutex> guard(WaitHub::Lock());
    if (m_owner != 0) Abandon();
    WaitHub::Notify();
}

void OnThreadDetach(void*) {
    std::vector<std::shared_ptr<MutexObject>> live;
    {
        Registry& registry = TheRegistry();
        std::lock_guard<std::mutex> guard(registry.lock);
        for (const auto& weak : registry.all) {
            if (auto object = weak.lock()) live.push_back(std::move(object));
        }
    }
    const DWORD self = GetCurrentThreadId();
    std::lock_guard<std::mutex> guard(WaitHub::Lock());
    bool changed = false;
    for (const auto& object : live) {
        if (object->Owner() == self) {
            object->Abandon();
            changed = true;
        }
    }
    if (changed) WaitHub::Notify();
}

void Track(const std::shared_ptr<MutexObject>& object) {
    static bool registered = false;
    Registry& registry = TheRegistry();  // lock held by the caller
    if (!registered) {
        registered = true;
        PlatformRegisterThreadDetach(OnThreadDetach, &registry);
    }
    std::vector<std::weak_ptr<MutexObject>> kept;
    for (auto& weak : registry.all) {
        if (!weak.expired()) kept.push_back(std::move(weak));
    }
    kept.push_back(object);
    registry.all.swap(kept);
}

// The name without the namespace prefix; empty for none.
std::u16string MutexName(LPCWSTR name) {
    if (name == nullptr) return std::u16string();
    std::u16string text(name);
    for (const char16_t* prefix : {u"Global\\", u"Local\\"}) {
        std::u16string p(prefix);
        if (text.compare(0, p.size(), p) == 0) return text.substr(p.size());
    }
    return text;
}

// The lock file of a name: its UTF-8 bytes, every byte other than a letter,
// digit, '-' or '_' as "%XX", so that no name reaches outside the folder.
// Long names keep a prefix and a hash of the whole.
bool LockFilePath(const std::u16string& name, std::string& path) {
    int size = WideCharToMultiByte(CP_UTF8, 0, name.data(), static_cast<int>(name.size()), nullptr, 0, nullptr,
                                   nullptr);
    if (size <= 0) {
        SetLastError(ERROR_INVALID_NAME);
        return false;
    }
    std::string utf8(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, name.data(), static_cast<int>(name.size()), &utf8[0], size, nullptr, nullptr);
    static const char kHex[] = "0123456789ABCDEF";
    std::string encoded;
    for (unsigned char c : utf8) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_') {
            encoded.push_back(static_cast<char>(c));
        } else {
            encoded.push_back('%');
            encoded.push_back(kHex[c >> 4]);
            encoded.push_back(kHex[c & 15]);
        }
    }
    if (encoded.size() > 200) {
        std::uint64_t hash = 14695981039346656037ull;
        for (unsigned char c : utf8) hash = (hash ^ c) * 1099511628211ull;
        std::string suffix = "~";
        for (int shift = 60; shift >= 0; shift -= 4) suffix.push_back(kHex[(hash >> shift) & 15]);
        encoded = encoded.substr(0, 180) + suffix;
    }
    std::string folder = PlatformMachineRoot() + "/mutexes";
    if (mkdir(folder.c_str(), 01777) == 0) {
        chmod(folder.c_str(), 01777);  // past the umask: every account creates here
    } else if (errno != EEXIST) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return false;
    }
    path = folder + "/" + encoded;
    return true;
}

// Opens the lock file and marks this process as having it open; tells
// whether another process has it open already.
int OpenLockFile(const std::string& path, bool create, bool& openElsewhere) {
    int fd = open(path.c_str(), O_RDWR | O_CLOEXEC | (create ? O_CREAT : 0), 0666);
    if (fd < 0) return -1;
    if (create) fchmod(fd, 0666);
    openElsewhere = false;
    if (!FileLock(fd, F_WRLCK, kPresenceByte, true, &openElsewhere) || !FileLock(fd, F_RDLCK, kPresenceByte)) {
        close(fd);
        return -1;
    }
    return fd;
}

HANDLE OpenOrCreate(const std::u16string& name, bool create, bool initialOwner) {
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> guard(registry.lock);
    if (registry.pid != getpid()) {
        registry.pid = getpid();
        registry.byName.clear();
    }
    if (std::shared_ptr<MutexObject> existing = registry.byName[name].lock()) {
        HANDLE handle = RegisterHandle(std::move(existing));
        SetLastError(create ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
        return handle;
    }
    registry.byName.erase(name);
    std::string path;
    if (!LockFilePath(name, path)) return nullptr;
    bool openElsewhere = false;
    int fd = OpenLockFile(path, create, openElsewhere);
    if (fd < 0) {
        // A full or failing disk says so; any other refusal is a denial.
        const bool disk = errno == ENOSPC || errno == EDQUOT || errno == EIO;
        SetLastError(errno == ENOENT ? ERROR_FILE_NOT_FOUND : disk ? ErrorFromErrno(errno) : ERROR_ACCESS_DENIED);
        return nullptr;
    }
    if (!create && !openElsewhere) {
        close(fd);  // a file left behind, no live mutex
        SetLastError(ERROR_FILE_NOT_FOUND);
        return nullptr;
    }
    auto object = std::make_shared<MutexObject>(fd);
    registry.byName[name] = object;
    Track(object);
    if (create && initialOwner && !openElsewhere) {
        std::lock_guard<std::mutex> hub(WaitHub::Lock());
        if (object->IsSignaled()) object->Acquire();
    }
    HANDLE handle = RegisterHandle(std::move(object));
    SetLastError(create && openElsewhere ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
    return handle;
}

}  // namespace
}  // namespace kqplatform

HANDLE CreateMutexW(LPSECURITY_ATTRIBUTES, BOOL initialOwner, LPCWSTR name) {
    std::u16string key = kqplatform::MutexName(name);
    if (key.empty()) {
        auto object = std::make_shared<kqplatform::MutexObject>(-1);
        {
            std::lock_guard<std::mutex> guard(kqplatform::TheRegistry().lock);
            kqplatform::Track(object);
        }
        if (initialOwner) {
            std::lock_guard<std::mutex> hub(kqplatform::WaitHub::Lock());
            object->Acquire();
        }
        SetLastError(ERROR_SUCCESS);
        return kqplatform::RegisterHandle(std::move(object));
    }
    return kqplatform::OpenOrCreate(key, true, initialOwner != FALSE);
}

HANDLE OpenMutexW(DWORD, BOOL, LPCWSTR name) {
    std::u16string key = kqplatform::MutexName(name);
    if (key.empty()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return kqplatform::OpenOrCreate(key, false, false);
}

BOOL ReleaseMutex(HANDLE mutex) {
    std::shared_ptr<kqplatform::MutexObject> object = kqplatform::LookupHandleAs<kqplatform::MutexObject>(mutex);
    if (!object) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    std::lock_guard<std::mutex> guard(kqplatform::WaitHub::Lock());
    if (!object->Release()) {
        SetLastError(ERROR_NOT_OWNER);
        return FALSE;
    }
    kqplatform::WaitHub::Notify();
    return TRUE;
}
