// USB devices described by tests, for the device-information calls of
// "setupapi.dll" and the file calls on their device paths.
#include "platform/src/setup/UsbDevices.h"

#include "platform/src/files/FileDevices.h"
#include "platform/src/setup/DeviceNodes.h"
#include "platform/src/system/HardwareFacts.h"

#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <vector>
#include "platform/system/WinError.h"
#include "platform/files/WinFile.h"
#include "platform/registry/WinRegistry.h"
#include "platform/setup/WinSetupApi.h"

// Simulates the Windows device-information and device-file calls over an in-memory list of devices
// that tests seed. SetupDiGetClassDevsW copies matching entries, together with registered root
// devices and PCI devices, into an InfoSet, and the later calls find their entry in that set
// through the index kept in the Reserved field. OpenDevicePath turns a device path into a stream:
// a PrintStream that appends to a file, or one end of a shared Pipe whose other end
// PlatformOpenUsbPrinterSide hands to the test. A root device is made in a set, collects its
// values there, and reaches the registry on DIF_REGISTERDEVICE. One lock guards both the device
// list and the list of sets.
const GUID GUID_DEVINTERFACE_USBPRINT = {0x28D78FAD, 0x5A12, 0x11D1, {0xAE, 0x5B, 0x00, 0x00, 0xF8, 0x03, 0xA8, 0xC2}};
const GUID GUID_DEVINTERFACE_IMAGE = {0x6BDD1FC6, 0x810F, 0x11D0, {0xBE, 0xC7, 0x08, 0x00, 0x2B, 0xE2, 0x09, 0x2F}};

namespace kqplatform {
namespace {

// Bounds the wait in PipeRead, so that a side that never answers delays a reader by five seconds
// instead of blocking it for good.
constexpr auto kPipeWait = std::chrono::seconds(5);

// One direction of a status channel.
struct Pipe {
    // Guards the four members below it. PipeRead gives it up while waiting, which is what lets the
    // writer get in.
    std::mutex mutex;
    // Signalled after bytes are added and when an end is closed, the two events that can finish a
    // wait in PipeRead.
    std::condition_variable changed;
    std::deque<unsigned char> bytes;
    // Both flags start false, so a pipe whose writer has not been opened yet counts as open: a
    // reader waits for data instead of seeing the end at once.
    bool writerClosed = false;
    bool readerClosed = false;
};

// Serves both as an entry of the seeded list and as a copy in an InfoSet or PrintStream. Copying
// it copies the values but shares the two pipes, so every copy of one device talks over the same
// channel.
struct Device {
    std::u16string instanceId;
    // Set only when the seed names an interface class; interfaceClass means something only then.
    // OpenDevicePath and the interface enumeration pass over devices without it.
    bool hasInterface = false;
    GUID interfaceClass{};
    std::u16string devicePath;
    std::u16string hardwareId;
    std::string id1284;
    // Kept apart from id1284 so that a device with an empty id can be told from a device with
    // none; only the latter makes the id query fail as unsupported.
    bool has1284 = false;
    // The file that PrintStream appends print data to; while it is empty, writes to the device
    // fail with ERROR_WRITE_FAULT.
    std::string outputFile;
    std::shared_ptr<Pipe> requests = std::make_shared<Pipe>();   // driver writes Pipe01
    std::shared_ptr<Pipe> responses = std::make_shared<Pipe>();  // driver reads Pipe00
    // A root-enumerated device: its class, and until it is registered the
    // values it will have (value name to type and bytes).
    bool root = false;
    // Decides where property values live: false means in pending, true means in the registry.
    // RegisterRootDevice switches it once every value is written.
    bool registered = false;
    GUID classGuid{};
    std::u16string className;
    std::map<std::u16string, std::pair<DWORD, std::vector<BYTE>>> pending;
    // SetupDiSetClassInstallParamsW's record, and the install flags left.
    std::vector<BYTE> classInstallParams;
    // Belongs to this copy in this set. ChangeProperties adds DI_NEEDRESTART and
    // SetupDiGetDeviceInstallParamsW reports it, so both calls must use the same set for the flag
    // to be seen.
    DWORD installFlags = 0;
};

// Guards the device list and the list of sets. It is not recursive: SetOf takes it, so code that
// already holds it must not call SetOf or DeviceOf. Where a pipe's mutex is needed too, this lock
// is taken first, as when OpenDevicePath constructs a PipeEnd.
std::mutex g_devicesLock;
std::vector<Device>& Devices() {
    // Created on first use and never deleted, so the list exists for callers that run during
    // static construction and is still there while static objects are destroyed at exit.
    static auto* devices = new std::vector<Device>();
    return *devices;
}

// What an HDEVINFO points to. Entries are only ever appended, so the index a caller holds in
// Reserved keeps naming the same device until the set is destroyed.
struct InfoSet {
    std::vector<Device> devices;  // a snapshot
    // True when the set was created for one class; SetupDiCreateDeviceInfoW then refuses devices
    // of another class. A set without it takes any class.
    bool hasClass = false;
    GUID classGuid{};
    DWORD installFlags = 0;
};

// A registered root-enumerated device as a set holds it.
Device RootDeviceOf(const std::u16string& instanceId) {
    // Only the identity and the class are loaded here. Other properties are read from the registry
    // when asked for, so a set shows changes made after it was built.
    Device device;
    device.instanceId = instanceId;
    device.root = true;
    device.registered = true;
    DeviceClassGuid(instanceId, device.classGuid);
    DWORD type = 0;
    std::vector<BYTE> bytes;
    // A device without a Class value is still listed, with an empty class name.
    if (ReadDeviceValue(instanceId, u"Class", type, bytes)) device.className = TextOfBytes(bytes);
    return device;
}
std::vector<InfoSet*>& Sets() {
    static auto* sets = new std::vector<InfoSet*>();
    return *sets;
}

// Folds ASCII letters only and keeps the length, so an offset found in the folded text is also
// valid in the original, which SetupDiCreateDeviceInfoW relies on when it cuts off a prefix.
std::u16string Upper(std::u16string text) {
    for (char16_t& c : text)
        if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
    return text;
}

// Constructing a string from a null pointer is undefined, so optional seed texts pass through here
// and become empty.
std::u16string Text(PCWSTR text) { return text != nullptr ? std::u16string(text) : std::u16string(); }

// Comparing the raw bytes is exact because a GUID has no padding: 4 + 2 + 2 + 8 bytes make up its
// 16.
bool SameGuid(const GUID& a, const GUID& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Looks the handle up by comparing addresses and never dereferences it first, so a handle that is
// not in the list gives ERROR_INVALID_HANDLE instead of a read through a bad pointer. On failure
// the last error is already set, and callers just return.
InfoSet* SetOf(HDEVINFO handle) {
    std::lock_guard<std::mutex> lock(g_devicesLock);
    for (InfoSet* set : Sets())
        if (set == handle) return set;
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
}

// Sets the error and yields FALSE, so a failing path can be a single return statement.
BOOL Fail(DWORD error) {
    SetLastError(error);
    return FALSE;
}

// Reads from a pipe, waiting at most kPipeWait for the first bytes and then
// taking what is there.
BOOL PipeRead(Pipe& pipe, void* buffer, DWORD size, DWORD& done) {
    std::unique_lock<std::mutex> lock(pipe.mutex);
    // The predicate is checked before waiting, so queued bytes or a closed writer return without
    // delay, and spurious wake-ups go back to waiting.
    pipe.changed.wait_for(lock, kPipeWait, [&] { return !pipe.bytes.empty() || pipe.writerClosed; });
    auto* out = static_cast<unsigned char*>(buffer);
    // Takes what is queued up to the caller's size and leaves the rest: with 10 bytes queued and a
    // size of 4, done becomes 4 and 6 bytes remain for the next call.
    while (done < size && !pipe.bytes.empty()) {
        out[done++] = pipe.bytes.front();
        pipe.bytes.pop_front();
    }
    // A timeout and a closed writer both end as success with done at 0; the caller tells them from
    // data by the count alone.
    return TRUE;
}

// Never waits for the reader: the whole buffer is queued at once, so done is either size or
// untouched.
BOOL PipeWrite(Pipe& pipe, const void* buffer, DWORD size, DWORD& done) {
    std::lock_guard<std::mutex> lock(pipe.mutex);
    // Applies only after a reading end was opened and closed. Before the first opening the flag is
    // false, so a driver may write its request before the test starts reading.
    if (pipe.readerClosed) return Fail(ERROR_BROKEN_PIPE);
    const auto* in = static_cast<const unsigned char*>(buffer);
    pipe.bytes.insert(pipe.bytes.end(), in, in + size);
    done = size;
    pipe.changed.notify_all();
    return TRUE;
}

// The stream behind the bare device path: write-only print data plus the IEEE 1284 id query.
// Reading goes through the PIPE00 path instead.
class PrintStream : public DeviceStream {
public:
    explicit PrintStream(const Device& device) : m_device(device) {}
    BOOL Read(void*, DWORD, DWORD&) override { return Fail(ERROR_INVALID_FUNCTION); }
    BOOL Write(const void* buffer, DWORD size, DWORD& done) override {
        if (m_device.outputFile.empty()) return Fail(ERROR_WRITE_FAULT);
        // Opened for appending and closed again on each write, so the data of several writes and
        // several handles adds up in one file and is on disk when the call returns.
        FILE* out = std::fopen(m_device.outputFile.c_str(), "ab");
        if (out == nullptr) return Fail(ERROR_WRITE_FAULT);
        done = static_cast<DWORD>(std::fwrite(buffer, 1, size, out));
        std::fclose(out);
        // A short write reports the count that did get through in done and still fails.
        return done == size ? TRUE : Fail(ERROR_WRITE_FAULT);
    }
    BOOL Control(DWORD code, void* output, DWORD outputSize, DWORD& returned) override {
        if (code != IOCTL_PAR_QUERY_DEVICE_ID || !m_device.has1284) return Fail(ERROR_INVALID_FUNCTION);
        // The id is handed out as its bytes without a terminator, so a buffer of exactly the id's
        // length is enough; a 40-byte id needs 40 bytes and sets returned to 40.
        if (output == nullptr || outputSize < m_device.id1284.size()) return Fail(ERROR_INSUFFICIENT_BUFFER);
        std::memcpy(output, m_device.id1284.data(), m_device.id1284.size());
        returned = static_cast<DWORD>(m_device.id1284.size());
        return TRUE;
    }

private:
    // A copy, so an open handle goes on working after PlatformClearUsbDevices has emptied the
    // list.
    Device m_device;
};

// One end of a pipe: the reading end or the writing end.
class PipeEnd : public DeviceStream {
public:
    // Opening an end opens that side again.
    PipeEnd(std::shared_ptr<Pipe> pipe, bool reader) : m_pipe(std::move(pipe)), m_reader(reader) {
        // Clears the flag that an earlier close left behind; without this, a channel used once
        // would refuse writes or report its end at once on the second opening. It locks the pipe,
        // so the creator must not hold that mutex.
        std::lock_guard<std::mutex> lock(m_pipe->mutex);
        (m_reader ? m_pipe->readerClosed : m_pipe->writerClosed) = false;
    }
    BOOL Read(void* buffer, DWORD size, DWORD& done) override {
        // The direction is fixed at opening; the wrong operation for an end fails with
        // ERROR_INVALID_FUNCTION and does not touch the pipe.
        return m_reader ? PipeRead(*m_pipe, buffer, size, done) : Fail(ERROR_INVALID_FUNCTION);
    }
    BOOL Write(const void* buffer, DWORD size, DWORD& done) override {
        return m_reader ? Fail(ERROR_INVALID_FUNCTION) : PipeWrite(*m_pipe, buffer, size, done);
    }
    // Closing the writing end leaves queued bytes in place, so the reader still drains them before
    // it sees an empty read. The notification wakes a reader that would otherwise sit out the rest
    // of its wait.
    void OnLastHandleClosed() override {
        std::lock_guard<std::mutex> lock(m_pipe->mutex);
        (m_reader ? m_pipe->readerClosed : m_pipe->writerClosed) = true;
        m_pipe->changed.notify_all();
    }

private:
    std::shared_ptr<Pipe> m_pipe;
    bool m_reader;
};

HANDLE Register(std::shared_ptr<KernelObject> object) {
    HANDLE handle = RegisterHandle(std::move(object));
    // Clears any error left by earlier calls, so a caller that checks the last error after a
    // successful open does not see a stale one.
    SetLastError(ERROR_SUCCESS);
    return handle;
}

}  // namespace

// The default for streams that know no control codes, which PipeEnd inherits.
BOOL DeviceStream::Control(DWORD, void*, DWORD, DWORD&) { return Fail(ERROR_INVALID_FUNCTION); }

namespace {

// The return value says only whether the handle is a DeviceStream; false leaves result and done
// untouched. When it is true, result carries the outcome of the read, which may itself be FALSE.
bool ReadUsbDevice(HANDLE handle, void* buffer, DWORD size, LPDWORD done, LPOVERLAPPED, BOOL& result) {
    std::shared_ptr<DeviceStream> device = LookupHandleAs<DeviceStream>(handle);
    if (!device) return false;
    DWORD moved = 0;
    result = device->Read(buffer, size, moved);
    // Written on failure as well, so the caller's count is never left at an old value.
    if (done != nullptr) *done = moved;
    return true;
}

// Mirrors ReadUsbDevice: false means the handle is of another kind, and the success of the write
// itself is in result.
bool WriteUsbDevice(HANDLE handle, const void* buffer, DWORD size, LPDWORD done, LPOVERLAPPED, BOOL& result) {
    std::shared_ptr<DeviceStream> device = LookupHandleAs<DeviceStream>(handle);
    if (!device) return false;
    DWORD moved = 0;
    result = device->Write(buffer, size, moved);
    if (done != nullptr) *done = moved;
    return true;
}

// Connects the file calls to this device kind from a constructor, so that the static object below
// does it during start-up and no explicit initialisation call is needed.
struct UsbFileDeviceInstallation {
    UsbFileDeviceInstallation() {
        FileDevice device;
        device.open = &OpenDevicePath;
        device.read = &ReadUsbDevice;
        device.write = &WriteUsbDevice;
        InstallFileDevice(FileDeviceKind::kUsbDevice, device);
    }
};
UsbFileDeviceInstallation g_usbFileDeviceInstallation;

}  // namespace

// Has three outcomes: a handle for a match, INVALID_HANDLE_VALUE with an error for a known device
// that may not be opened this way, and nullptr, with no error set, when the path names none of the
// devices.
HANDLE OpenDevicePath(const WCHAR* path, DWORD, DWORD disposition) {
    if (path == nullptr) return nullptr;
    const std::u16string name = Upper(path);
    std::lock_guard<std::mutex> lock(g_devicesLock);
    for (const Device& device : Devices()) {
        if (!device.hasInterface || device.devicePath.empty()) continue;
        const std::u16string base = Upper(device.devicePath);
        // Only a prefix match, because the pipe names follow the device path. The check of the
        // rest then rejects longer names: with a device path "X1", the name "X12" leaves "2" and
        // the search goes on to the next device.
        if (name.compare(0, base.size(), base) != 0) continue;
        const std::u16string rest = name.substr(base.size());
        if (rest != u"" && rest != u"\\PIPE01" && rest != u"\\PIPE00") continue;
        // A device can only be opened, not created or truncated, so the dispositions that would do
        // that are refused once the path is known to be a device.
        if (disposition != OPEN_EXISTING && disposition != OPEN_ALWAYS) {
            SetLastError(ERROR_ACCESS_DENIED);
            return INVALID_HANDLE_VALUE;
        }
        if (rest.empty()) return Register(std::make_shared<PrintStream>(device));
        // The driver's ends: it writes requests to PIPE01 and reads responses from PIPE00.
        // PlatformOpenUsbPrinterSide opens the opposite end of each.
        if (rest == u"\\PIPE01") return Register(std::make_shared<PipeEnd>(device.requests, false));
        return Register(std::make_shared<PipeEnd>(device.responses, true));
    }
    return nullptr;
}

}  // namespace kqplatform

BOOL DeviceIoControl(HANDLE device, DWORD code, LPVOID, DWORD, LPVOID output, DWORD outputSize, LPDWORD returned,
                     LPOVERLAPPED overlapped) {
    if (returned != nullptr) *returned = 0;
    // Only synchronous calls are supported; the count has already been zeroed, so the caller does
    // not read a stale one.
    if (overlapped != nullptr) return kqplatform::Fail(ERROR_INVALID_PARAMETER);
    auto stream = kqplatform::LookupHandleAs<kqplatform::DeviceStream>(device);
    if (!stream) {
        // Separates a valid handle of another kind, which has no such function, from a value that
        // is no handle at all.
        return kqplatform::Fail(kqplatform::LookupHandle(device) ? ERROR_INVALID_FUNCTION : ERROR_INVALID_HANDLE);
    }
    DWORD done = 0;
    BOOL ok = stream->Control(code, output, outputSize, done);
    if (returned != nullptr) *returned = done;
    return ok;
}

using kqplatform::Devices;
using kqplatform::g_devicesLock;

// Copies everything out of the seed, so the caller may free its texts after the call. Only the
// instance id is required; a missing optional member becomes an empty text or a cleared flag.
BOOL PlatformAddUsbDevice(const PLATFORM_USB_DEVICE* seed) {
    if (seed == nullptr || seed->InstanceId == nullptr) return kqplatform::Fail(ERROR_INVALID_PARAMETER);
    kqplatform::Device device;
    device.instanceId = seed->InstanceId;
    device.hasInterface = seed->InterfaceClass != nullptr;
    if (device.hasInterface) device.interfaceClass = *seed->InterfaceClass;
    device.devicePath = kqplatform::Text(seed->DevicePath);
    device.hardwareId = kqplatform::Text(seed->HardwareId);
    device.has1284 = seed->DeviceId1284 != nullptr;
    if (device.has1284) device.id1284 = seed->DeviceId1284;
    if (seed->OutputFile != nullptr) device.outputFile = seed->OutputFile;
    // The prefix goes to the registry under the device's Enum key, not into the Device. This
    // happens before the device is listed, so when the key cannot be created the call returns
    // FALSE and no device appears.
    if (seed->ParentIdPrefix != nullptr) {
        std::u16string key = u"SYSTEM\\CurrentControlSet\\Enum\\" + device.instanceId;
        HKEY handle = nullptr;
        if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, key.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &handle,
                            nullptr) != ERROR_SUCCESS)
            return FALSE;
        std::u16string value = seed->ParentIdPrefix;
        RegSetValueExW(handle, u"ParentIdPrefix", 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                       static_cast<DWORD>((value.size() + 1) * sizeof(WCHAR)));
        RegCloseKey(handle);
    }
    std::lock_guard<std::mutex> lock(g_devicesLock);
    Devices().push_back(device);
    return TRUE;
}

// Affects only later lookups. Sets hold their own copies, and open streams keep their device copy
// or their shared pipe.
void PlatformClearUsbDevices() {
    std::lock_guard<std::mutex> lock(g_devicesLock);
    Devices().clear();
}

// Gives a test the printer's view of the channel: requests is the end to read from, responses the
// end to write to. Both handles belong to the caller.
BOOL PlatformOpenUsbPrinterSide(PCWSTR devicePath, HANDLE* requests, HANDLE* responses) {
    if (devicePath == nullptr || requests == nullptr || responses == nullptr)
        return kqplatform::Fail(ERROR_INVALID_PARAMETER);
    const std::u16string name = kqplatform::Upper(devicePath);
    std::lock_guard<std::mutex> lock(g_devicesLock);
    for (const kqplatform::Device& device : Devices()) {
        if (kqplatform::Upper(device.devicePath) != name) continue;
        for (auto* pipe : {device.requests.get(), device.responses.get()}) {
            // Drops bytes left from an earlier exchange. That includes requests already written,
            // so a test opens this side before the driver starts to send. The lock ends with each
            // turn of the loop, which matters because the PipeEnd constructors below take the same
            // mutex.
            std::lock_guard<std::mutex> pipeLock(pipe->mutex);
            pipe->bytes.clear();
        }
        *requests = kqplatform::Register(std::make_shared<kqplatform::PipeEnd>(device.requests, true));
        *responses = kqplatform::Register(std::make_shared<kqplatform::PipeEnd>(device.responses, false));
        return TRUE;
    }
    return kqplatform::Fail(ERROR_FILE_NOT_FOUND);
}

// Builds a snapshot in a fixed order: seeded devices, then registered root devices, then PCI
// devices. Seeded devices added or cleared later do not change it. The caller owns the set and
// frees it with SetupDiDestroyDeviceInfoList.
HDEVINFO SetupDiGetClassDevsW(const GUID* classGuid, PCWSTR enumerator, HWND, DWORD flags) {
    const bool all = (flags & DIGCF_ALLCLASSES) != 0;
    // Without DIGCF_ALLCLASSES the class is dereferenced in the loops below, so a null one must be
    // refused here.
    if (!all && classGuid == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    auto* set = new kqplatform::InfoSet;
    // The added backslash makes the enumerator match as a whole: "usb" becomes "USB\" and so does
    // not take in an id beginning with "USBPRINT\".
    const std::u16string prefix = enumerator != nullptr ? kqplatform::Upper(enumerator) + u"\\" : u"";
    std::lock_guard<std::mutex> lock(g_devicesLock);
    for (const kqplatform::Device& device : Devices()) {
        if (!prefix.empty() && kqplatform::Upper(device.instanceId).compare(0, prefix.size(), prefix) != 0) continue;
        // For seeded devices the class given is compared with the interface class; for root
        // devices, further down, it is compared with the setup class.
        if (!all && (!device.hasInterface || !kqplatform::SameGuid(device.interfaceClass, *classGuid))) continue;
        if ((flags & DIGCF_DEVICEINTERFACE) != 0 && !device.hasInterface) continue;
        set->devices.push_back(device);
    }
    // The registered root-enumerated devices of the machine hive.
    if ((flags & DIGCF_DEVICEINTERFACE) == 0 && (prefix.empty() || prefix == u"ROOT\\")) {
        for (const std::u16string& id : kqplatform::RegisteredRootDevices()) {
            kqplatform::Device device = kqplatform::RootDeviceOf(id);
            if (!all && !kqplatform::SameGuid(device.classGuid, *classGuid)) continue;
            set->devices.push_back(device);
        }
    }
    // The machine's PCI devices, each with its hardware ids as one multi-string.
    if (all && (flags & DIGCF_DEVICEINTERFACE) == 0 && (prefix.empty() || prefix == u"PCI\\")) {
        for (const kqplatform::PciDevice& pci : kqplatform::ReadPciDevices()) {
            kqplatform::Device device;
            device.instanceId = kqplatform::PciInstancePrefix(pci) + u"\\" + kqplatform::PciInstanceName(pci);
            for (const std::u16string& id : kqplatform::PciHardwareIds(pci)) {
                // Puts a single terminator between ids and none at the end; CopyOut adds the
                // closing two. The ids "A" and "B" are held as 3 characters and delivered as 5.
                if (!device.hardwareId.empty()) device.hardwareId.push_back(u'\0');
                device.hardwareId += id;
            }
            set->devices.push_back(device);
        }
    }
    kqplatform::Sets().push_back(set);
    return set;
}

// Frees the set with all its entries, so a root device that was created but never registered is
// gone without a trace in the registry.
BOOL SetupDiDestroyDeviceInfoList(HDEVINFO handle) {
    std::lock_guard<std::mutex> lock(g_devicesLock);
    auto& sets = kqplatform::Sets();
    for (auto it = sets.begin(); it != sets.end(); ++it) {
        if (*it != handle) continue;
        delete *it;
        sets.erase(it);
        return TRUE;
    }
    return kqplatform::Fail(ERROR_INVALID_HANDLE);
}

BOOL SetupDiEnumDeviceInfo(HDEVINFO handle, DWORD index, PSP_DEVINFO_DATA device) {
    kqplatform::InfoSet* set = kqplatform::SetOf(handle);
    if (set == nullptr) return FALSE;
    // The size check guards the writes below: a structure of another size could not hold all the
    // members filled in.
    if (device == nullptr || device->cbSize != sizeof(SP_DEVINFO_DATA))
        return kqplatform::Fail(ERROR_INVALID_USER_BUFFER);
    if (index >= set->devices.size()) return kqplatform::Fail(ERROR_NO_MORE_ITEMS);
    const kqplatform::Device& found = set->devices[index];
    device->ClassGuid = found.root ? found.classGuid : found.interfaceClass;
    device->DevInst = kqplatform::DevNodeOf(found.instanceId);
    // The link between a caller's record and its entry. DeviceOf reads this index back, so the
    // record is good only with the set it came from.
    device->Reserved = index;
    return TRUE;
}

namespace {

// Turns a caller's record back into the entry of the set. The pointer aims into a vector: use it
// within the call and do not keep it, since SetupDiCreateDeviceInfoW may move the entries and
// destroying the set frees them.
kqplatform::Device* DeviceOf(HDEVINFO handle, PSP_DEVINFO_DATA device) {
    kqplatform::InfoSet* set = kqplatform::SetOf(handle);
    if (set == nullptr) return nullptr;
    if (device == nullptr || device->cbSize != sizeof(SP_DEVINFO_DATA) || device->Reserved >= set->devices.size()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return &set->devices[device->Reserved];
}

// Counts in characters, not bytes, terminators included. The needed size is reported before the
// buffer is checked, so a first call with no buffer fails with ERROR_INSUFFICIENT_BUFFER but tells
// the caller what to allocate. A 10-character text needs 11, or 12 as a multi-string.
BOOL CopyOut(const std::u16string& text, bool multi, WCHAR* out, DWORD capacity, DWORD* required) {
    const DWORD needed = static_cast<DWORD>(text.size() + (multi ? 2 : 1));
    if (required != nullptr) *required = needed;
    if (out == nullptr || capacity < needed) return kqplatform::Fail(ERROR_INSUFFICIENT_BUFFER);
    std::memcpy(out, text.data(), text.size() * sizeof(WCHAR));
    out[text.size()] = 0;
    if (multi) out[text.size() + 1] = 0;
    return TRUE;
}

}  // namespace

BOOL SetupDiGetDeviceInstanceIdW(HDEVINFO set, PSP_DEVINFO_DATA device, PWSTR id, DWORD idSize,
                                 PDWORD requiredSize) {
    kqplatform::Device* found = DeviceOf(set, device);
    if (found == nullptr) return FALSE;
    return CopyOut(found->instanceId, false, id, idSize, requiredSize);
}

BOOL SetupDiEnumDeviceInterfaces(HDEVINFO handle, PSP_DEVINFO_DATA device, const GUID* interfaceClass, DWORD index,
                                 PSP_DEVICE_INTERFACE_DATA deviceInterface) {
    kqplatform::InfoSet* set = kqplatform::SetOf(handle);
    if (set == nullptr) return FALSE;
    if (interfaceClass == nullptr || deviceInterface == nullptr ||
        deviceInterface->cbSize != sizeof(SP_DEVICE_INTERFACE_DATA))
        return kqplatform::Fail(ERROR_INVALID_PARAMETER);
    DWORD seen = 0;
    for (size_t i = 0; i < set->devices.size(); ++i) {
        const kqplatform::Device& candidate = set->devices[i];
        // With a device given, only its own entry can match. An entry has at most one interface,
        // so any index above 0 then ends in ERROR_NO_MORE_ITEMS.
        if (device != nullptr && device->Reserved != i) continue;
        if (!candidate.hasInterface || !kqplatform::SameGuid(candidate.interfaceClass, *interfaceClass)) continue;
        // The index counts matching interfaces, not entries. If entries 1 and 2 match and entry 0
        // does not, index 1 skips entry 1 as the zeroth match and stops at entry 2.
        if (seen++ != index) continue;
        deviceInterface->InterfaceClassGuid = candidate.interfaceClass;
        deviceInterface->Flags = 1;  // active
        // Stores the position in the set, not the interface index, since
        // SetupDiGetDeviceInterfaceDetailW uses it directly to reach the entry.
        deviceInterface->Reserved = i;
        return TRUE;
    }
    return kqplatform::Fail(ERROR_NO_MORE_ITEMS);
}

BOOL SetupDiGetDeviceInterfaceDetailW(HDEVINFO handle, PSP_DEVICE_INTERFACE_DATA deviceInterface,
                                      PSP_DEVICE_INTERFACE_DETAIL_DATA_W detail, DWORD detailSize,
                                      PDWORD requiredSize, PSP_DEVINFO_DATA device) {
    kqplatform::InfoSet* set = kqplatform::SetOf(handle);
    if (set == nullptr) return FALSE;
    if (deviceInterface == nullptr || deviceInterface->Reserved >= set->devices.size())
        return kqplatform::Fail(ERROR_INVALID_PARAMETER);
    const kqplatform::Device& found = set->devices[deviceInterface->Reserved];
    // Measured in bytes up to and including the path's terminator, not from the structure's padded
    // size: a 10-character path adds (10 + 1) * 2 = 22 bytes to the offset of DevicePath.
    const DWORD needed = static_cast<DWORD>(offsetof(SP_DEVICE_INTERFACE_DETAIL_DATA_W, DevicePath) +
                                            (found.devicePath.size() + 1) * sizeof(WCHAR));
    if (requiredSize != nullptr) *requiredSize = needed;
    // Comes before the look at cbSize, so the usual sizing call with a null detail gets its answer
    // and the structure is read only once it is known to exist.
    if (detail == nullptr || detailSize < needed) return kqplatform::Fail(ERROR_INSUFFICIENT_BUFFER);
    if (detail->cbSize != sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_W)) return kqplatform::Fail(ERROR_INVALID_USER_BUFFER);
    std::memcpy(detail->DevicePath, found.devicePath.c_str(), (found.devicePath.size() + 1) * sizeof(WCHAR));
    if (device != nullptr && device->cbSize == sizeof(SP_DEVINFO_DATA)) {
        device->ClassGuid = found.interfaceClass;
        device->DevInst = kqplatform::DevNodeOf(found.instanceId);
        // Lets the record be passed on to the calls that go through DeviceOf, just like one from
        // SetupDiEnumDeviceInfo.
        device->Reserved = deviceInterface->Reserved;
    }
    return TRUE;
}

BOOL SetupDiGetDeviceRegistryPropertyW(HDEVINFO set, PSP_DEVINFO_DATA device, DWORD property, PDWORD valueType,
                                       PBYTE buffer, DWORD bufferSize, PDWORD requiredSize) {
    kqplatform::Device* found = DeviceOf(set, device);
    if (found == nullptr) return FALSE;
    // Root devices answer for each property that has a value name, from the registry once
    // registered and from pending before that. Other devices know only their hardware ids.
    if (found->root) {
        const char16_t* name = kqplatform::DevicePropertyValueName(property);
        if (name == nullptr) return kqplatform::Fail(static_cast<DWORD>(ERROR_INVALID_REG_PROPERTY));
        DWORD type = 0;
        std::vector<BYTE> bytes;
        if (found->registered) {
            if (!kqplatform::ReadDeviceValue(found->instanceId, name, type, bytes))
                return kqplatform::Fail(ERROR_INVALID_DATA);
        } else {
            auto value = found->pending.find(name);
            if (value == found->pending.end()) return kqplatform::Fail(ERROR_INVALID_DATA);
            type = value->second.first;
            bytes = value->second.second;
        }
        // Size and type are filled in before the buffer check, so a sizing call learns both
        // although it fails.
        if (requiredSize != nullptr) *requiredSize = static_cast<DWORD>(bytes.size());
        if (valueType != nullptr) *valueType = type;
        if (buffer == nullptr || bufferSize < bytes.size()) return kqplatform::Fail(ERROR_INSUFFICIENT_BUFFER);
        if (!bytes.empty()) std::memcpy(buffer, bytes.data(), bytes.size());
        return TRUE;
    }
    if (property != SPDRP_HARDWAREID || found->hardwareId.empty()) return kqplatform::Fail(ERROR_INVALID_DATA);
    if (valueType != nullptr) *valueType = REG_MULTI_SZ;
    DWORD chars = 0;
    // The interface counts in bytes and CopyOut in characters, so sizes are divided by 2 on the
    // way in and multiplied on the way out. An odd size rounds down: 9 bytes hold 4 characters.
    BOOL ok = CopyOut(found->hardwareId, true, reinterpret_cast<WCHAR*>(buffer), bufferSize / sizeof(WCHAR), &chars);
    if (requiredSize != nullptr) *requiredSize = chars * sizeof(WCHAR);
    return ok;
}

// ---- Root-enumerated devices -------------------------------------------------------------------
HDEVINFO SetupDiGetClassDevsExW(const GUID* classGuid, PCWSTR enumerator, HWND parent, DWORD flags,
                                HDEVINFO deviceInfoSet, PCWSTR machineName, PVOID reserved) {
    // Adding to an existing set is not supported, so a given set is refused instead of being
    // ignored.
    if (reserved != nullptr || deviceInfoSet != nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    // Only the local machine is served; a null or empty name stands for it.
    if (machineName != nullptr && *machineName != 0) {
        SetLastError(static_cast<DWORD>(ERROR_INVALID_MACHINENAME));
        return INVALID_HANDLE_VALUE;
    }
    return SetupDiGetClassDevsW(classGuid, enumerator, parent, flags);
}

// Starts an empty set for SetupDiCreateDeviceInfoW to fill. The caller frees it like a set from
// SetupDiGetClassDevsW.
HDEVINFO SetupDiCreateDeviceInfoList(const GUID* classGuid, HWND) {
    auto* set = new kqplatform::InfoSet;
    if (classGuid != nullptr) {
        set->hasClass = true;
        set->classGuid = *classGuid;
    }
    std::lock_guard<std::mutex> lock(g_devicesLock);
    kqplatform::Sets().push_back(set);
    return set;
}

// Adds a root device to the set only; nothing is written to the registry until
// SetupDiCallClassInstaller is called with DIF_REGISTERDEVICE. All checks come before the entry is
// appended, so a failed call leaves the set as it was.
BOOL SetupDiCreateDeviceInfoW(HDEVINFO handle, PCWSTR deviceName, const GUID* classGuid, PCWSTR description, HWND,
                              DWORD flags, PSP_DEVINFO_DATA device) {
    kqplatform::InfoSet* set = kqplatform::SetOf(handle);
    if (set == nullptr) return FALSE;
    if (deviceName == nullptr || *deviceName == 0 || classGuid == nullptr ||
        (flags & ~(DICD_GENERATE_ID | DICD_INHERIT_CLASSDRVS)) != 0)
        return kqplatform::Fail(ERROR_INVALID_PARAMETER);
    if (device != nullptr && device->cbSize != sizeof(SP_DEVINFO_DATA))
        return kqplatform::Fail(ERROR_INVALID_USER_BUFFER);
    if (set->hasClass && !kqplatform::SameGuid(set->classGuid, *classGuid))
        return kqplatform::Fail(static_cast<DWORD>(ERROR_CLASS_MISMATCH));
    const std::u16string name = deviceName;
    kqplatform::Device made;
    made.root = true;
    made.classGuid = *classGuid;
    if ((flags & DICD_GENERATE_ID) != 0) {
        // Here the name is a class name that becomes the middle part of the id, so a backslash in
        // it would add a level to the id.
        if (name.size() > MAX_CLASS_NAME_LEN || name.find(u'\\') != std::u16string::npos)
            return kqplatform::Fail(ERROR_INVALID_PARAMETER);
        const std::u16string className = kqplatform::Upper(name);
        // Collects the numbers in use under the prefix from both the registry and this set. The
        // set must be included because its unregistered devices are not in the registry, and two
        // created in a row would otherwise get the same id.
        std::vector<std::u16string> taken;
        const std::u16string prefix = u"ROOT\\" + className + u"\\";
        for (const std::u16string& id : kqplatform::RegisteredRootDevices())
            if (kqplatform::Upper(id).compare(0, prefix.size(), prefix) == 0) taken.push_back(id.substr(prefix.size()));
        for (const kqplatform::Device& other : set->devices)
            if (kqplatform::Upper(other.instanceId).compare(0, prefix.size(), prefix) == 0)
                taken.push_back(other.instanceId.substr(prefix.size()));
        std::u16string number;
        // Picks the lowest free number, so gaps are filled: with 0000 and 0002 taken the result is
        // 0001. The limit keeps the number at four digits, which the fixed four-character copy
        // depends on.
        for (unsigned n = 0; n < 10000 && number.empty(); ++n) {
            char text[8];
            std::snprintf(text, sizeof text, "%04u", n);
            const std::u16string candidate(text, text + 4);
            bool used = false;
            for (const std::u16string& t : taken) used = used || t == candidate;
            if (!used) number = candidate;
        }
        if (number.empty()) return kqplatform::Fail(static_cast<DWORD>(ERROR_DEVINST_ALREADY_EXISTS));
        made.instanceId = prefix + number;
        made.className = name;
    } else {
        // Without DICD_GENERATE_ID the name is the complete instance id and is used as given; the
        // class name is then looked up from the GUID.
        if (name.size() > MAX_DEVICE_ID_LEN) return kqplatform::Fail(ERROR_INVALID_PARAMETER);
        if (kqplatform::RootDeviceRegistered(name)) return kqplatform::Fail(static_cast<DWORD>(ERROR_DEVINST_ALREADY_EXISTS));
        made.instanceId = name;
        made.className = kqplatform::KnownClassName(*classGuid);
    }
    if (description != nullptr && *description != 0)
        made.pending[u"DeviceDesc"] = {REG_SZ, kqplatform::TextBytes(description)};
    set->devices.push_back(made);
    if (device != nullptr) {
        device->ClassGuid = made.classGuid;
        device->DevInst = kqplatform::DevNodeOf(made.instanceId);
        // The new entry is the last one, and this index makes the record usable with the other
        // calls at once.
        device->Reserved = set->devices.size() - 1;
    }
    return TRUE;
}

BOOL SetupDiSetDeviceRegistryPropertyW(HDEVINFO set, PSP_DEVINFO_DATA device, DWORD property, const BYTE* buffer,
                                       DWORD bufferSize) {
    kqplatform::Device* found = DeviceOf(set, device);
    if (found == nullptr) return FALSE;
    const bool multi = property == SPDRP_HARDWAREID || property == SPDRP_COMPATIBLEIDS;
    // Only these four properties of root devices can be set; anything else, and any property of a
    // seeded or PCI device, is refused.
    if (!found->root || !(multi || property == SPDRP_FRIENDLYNAME || property == SPDRP_DEVICEDESC))
        return kqplatform::Fail(static_cast<DWORD>(ERROR_INVALID_REG_PROPERTY));
    const char16_t* name = kqplatform::DevicePropertyValueName(property);
    std::vector<BYTE> bytes;
    if (buffer != nullptr) {
        // The texts are copied as given, their size even and at most 64 KiB.
        if (bufferSize % 2 != 0 || bufferSize > 65536) return kqplatform::Fail(ERROR_INVALID_PARAMETER);
        bytes.assign(buffer, buffer + bufferSize);
    }
    const DWORD type = buffer == nullptr ? REG_NONE : multi ? REG_MULTI_SZ : REG_SZ;
    if (!found->registered) {
        // A null buffer removes the value from an unregistered device, so it will not be written
        // at registration.
        if (buffer == nullptr) found->pending.erase(name);
        else found->pending[name] = {type, bytes};
        return TRUE;
    }
    // Once the device is registered the change goes straight to the registry, where every set
    // reads it.
    const LONG status = kqplatform::WriteDeviceValue(found->instanceId, name, type, bytes);
    return status == ERROR_SUCCESS ? TRUE : kqplatform::Fail(static_cast<DWORD>(status));
}

namespace {

// Moves a device from the set into the registry, either completely or not at all: the entry
// changes state only after all values are written.
BOOL RegisterRootDevice(kqplatform::Device& device) {
    // The registry is asked as well, because another set may have registered the same id since
    // this entry was made.
    if (device.registered || kqplatform::RootDeviceRegistered(device.instanceId))
        return kqplatform::Fail(static_cast<DWORD>(ERROR_DEVINST_ALREADY_EXISTS));
    HKEY key = nullptr;
    const std::u16string path = std::u16string(kqplatform::kEnumKey) + u"\\" + device.instanceId;
    LONG status = RegCreateKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                                  nullptr);
    if (status != ERROR_SUCCESS) return kqplatform::Fail(static_cast<DWORD>(status));
    auto write = [&](const char16_t* name, DWORD type, const std::vector<BYTE>& bytes) {
        // Stops writing after the first failure and keeps its status, so the one check after the
        // key is closed covers every write.
        if (status == ERROR_SUCCESS)
            status = RegSetValueExW(key, name, 0, type, bytes.empty() ? nullptr : bytes.data(),
                                    static_cast<DWORD>(bytes.size()));
    };
    for (const auto& value : device.pending) write(value.first.c_str(), value.second.first, value.second.second);
    write(u"ClassGUID", REG_SZ, kqplatform::TextBytes(kqplatform::GuidText(device.classGuid)));
    if (!device.className.empty()) write(u"Class", REG_SZ, kqplatform::TextBytes(device.className));
    const DWORD configFlags = 0;
    write(u"ConfigFlags", REG_DWORD,
          std::vector<BYTE>(reinterpret_cast<const BYTE*>(&configFlags),
                            reinterpret_cast<const BYTE*>(&configFlags) + sizeof configFlags));
    RegCloseKey(key);
    if (status != ERROR_SUCCESS) {
        // Removes the half-written key. The entry keeps its pending values and stays unregistered,
        // so the registration can be tried again.
        RegDeleteKeyW(HKEY_LOCAL_MACHINE, path.c_str());
        return kqplatform::Fail(static_cast<DWORD>(status));
    }
    device.registered = true;
    // From here on the registry is the only source for the values, and
    // SetupDiGetDeviceRegistryPropertyW no longer looks at pending.
    device.pending.clear();
    return TRUE;
}

BOOL ChangeProperties(kqplatform::Device& device) {
    // Needs a record stored earlier by SetupDiSetClassInstallParamsW. Records for other functions
    // may have other sizes, so the size is checked before the copy and the function after it.
    if (device.classInstallParams.size() != sizeof(SP_PROPCHANGE_PARAMS))
        return kqplatform::Fail(static_cast<DWORD>(ERROR_NO_CLASSINSTALL_PARAMS));
    SP_PROPCHANGE_PARAMS params{};
    // Copied into a real structure because the stored form is plain bytes with no type of its own.
    std::memcpy(&params, device.classInstallParams.data(), sizeof params);
    if (params.ClassInstallHeader.InstallFunction != DIF_PROPERTYCHANGE)
        return kqplatform::Fail(static_cast<DWORD>(ERROR_NO_CLASSINSTALL_PARAMS));
    if (params.StateChange < DICS_ENABLE || params.StateChange > DICS_STOP ||
        (params.Scope != DICS_FLAG_GLOBAL && params.Scope != DICS_FLAG_CONFIGSPECIFIC))
        return kqplatform::Fail(ERROR_INVALID_PARAMETER);
    // The registry is checked again since the device may have been removed after this set was
    // built.
    if (!device.root || !device.registered || !kqplatform::RootDeviceRegistered(device.instanceId))
        return kqplatform::Fail(static_cast<DWORD>(ERROR_NO_SUCH_DEVINST));
    if (params.StateChange == DICS_PROPCHANGE) {
        DWORD type = 0;
        std::vector<BYTE> driver;
        const bool hasDriver = kqplatform::ReadDeviceValue(device.instanceId, u"Driver", type, driver);
        // Asks for a restart only when the device has a driver and the machine is set to want one.
        // The flag stays on the entry until the set is destroyed.
        if (hasDriver && kqplatform::MachineAsksForRestart()) device.installFlags |= DI_NEEDRESTART;
        std::vector<BYTE> ids;
        kqplatform::ReadDeviceValue(device.instanceId, u"HardwareID", type, ids);
        const std::vector<std::u16string> list = kqplatform::MultiTexts(ids);
        // Reports the restart with the first hardware id, or with an empty text for a device that
        // lists none.
        kqplatform::NotifyDeviceHook(PLATFORM_DEVICE_RESTARTED, device.instanceId,
                                     list.empty() ? std::u16string() : list[0]);
    }
    return TRUE;
}

}  // namespace

// Dispatches on the function code: registration and property changes act on the set's own entry,
// so their effects show in later calls with the same set. Other codes fail with
// ERROR_DI_DO_DEFAULT, which tells the caller that no installer handled them.
BOOL SetupDiCallClassInstaller(DI_FUNCTION function, HDEVINFO set, PSP_DEVINFO_DATA device) {
    kqplatform::Device* found = DeviceOf(set, device);
    if (found == nullptr) return FALSE;
    switch (function) {
    case DIF_REGISTERDEVICE:
        if (!found->root) return kqplatform::Fail(static_cast<DWORD>(ERROR_NO_SUCH_DEVINST));
        return RegisterRootDevice(*found);
    case DIF_PROPERTYCHANGE:
        return ChangeProperties(*found);
    default:
        return kqplatform::Fail(static_cast<DWORD>(ERROR_DI_DO_DEFAULT));
    }
}

BOOL SetupDiSetClassInstallParamsW(HDEVINFO set, PSP_DEVINFO_DATA device, PSP_CLASSINSTALL_HEADER header,
                                   DWORD size) {
    kqplatform::Device* found = DeviceOf(set, device);
    if (found == nullptr) return FALSE;
    if (header == nullptr) {
        found->classInstallParams.clear();
        return TRUE;
    }
    // cbSize covers the header alone, while size covers the whole record. The record for
    // DIF_PROPERTYCHANGE must match exactly, as ChangeProperties copies it into its structure.
    if (header->cbSize != sizeof(SP_CLASSINSTALL_HEADER) || size < sizeof(SP_CLASSINSTALL_HEADER) ||
        (header->InstallFunction == DIF_PROPERTYCHANGE && size != sizeof(SP_PROPCHANGE_PARAMS)))
        return kqplatform::Fail(ERROR_INVALID_USER_BUFFER);
    const BYTE* bytes = reinterpret_cast<const BYTE*>(header);
    // Keeps a copy, so the caller's record may go away before the class installer is called.
    found->classInstallParams.assign(bytes, bytes + size);
    return TRUE;
}

BOOL SetupDiGetDeviceInstallParamsW(HDEVINFO handle, PSP_DEVINFO_DATA device, PSP_DEVINSTALL_PARAMS_W params) {
    kqplatform::InfoSet* set = kqplatform::SetOf(handle);
    if (set == nullptr) return FALSE;
    if (params == nullptr || params->cbSize != sizeof(SP_DEVINSTALL_PARAMS_W))
        return kqplatform::Fail(ERROR_INVALID_USER_BUFFER);
    DWORD flags = set->installFlags;
    // With a device the flags are that entry's own; without one they are those of the set.
    if (device != nullptr) {
        kqplatform::Device* found = DeviceOf(handle, device);
        if (found == nullptr) return FALSE;
        flags = found->installFlags;
    }
    // The size is saved first because clearing the structure wipes it, and the caller needs it
    // intact to use the structure again.
    const DWORD size = params->cbSize;
    std::memset(params, 0, sizeof *params);
    params->cbSize = size;
    params->Flags = flags;
    return TRUE;
}

BOOL SetupDiGetDeviceInfoListDetailW(HDEVINFO handle, PSP_DEVINFO_LIST_DETAIL_DATA_W detail) {
    kqplatform::InfoSet* set = kqplatform::SetOf(handle);
    if (set == nullptr) return FALSE;
    if (detail == nullptr || detail->cbSize != sizeof(SP_DEVINFO_LIST_DETAIL_DATA_W))
        return kqplatform::Fail(ERROR_INVALID_USER_BUFFER);
    // A set created without a class reports an all-zero GUID.
    detail->ClassGuid = set->hasClass ? set->classGuid : GUID{};
    detail->RemoteMachineHandle = nullptr;
    // An empty machine name marks the set as local, the only kind there is here.
    detail->RemoteMachineName[0] = 0;
    return TRUE;
}

// Failure is INVALID_HANDLE_VALUE, not a null key, so callers must compare with that. On success
// the caller owns the key and closes it.
HKEY SetupDiOpenDevRegKey(HDEVINFO set, PSP_DEVINFO_DATA device, DWORD scope, DWORD, DWORD keyType, REGSAM access) {
    HKEY invalid = reinterpret_cast<HKEY>(INVALID_HANDLE_VALUE);
    kqplatform::Device* found = DeviceOf(set, device);
    if (found == nullptr) return invalid;
    if ((scope != DICS_FLAG_GLOBAL && scope != DICS_FLAG_CONFIGSPECIFIC) ||
        (keyType != DIREG_DEV && keyType != DIREG_DRV)) {
        SetLastError(ERROR_INVALID_FLAGS);
        return invalid;
    }
    // An unregistered device has no keys yet, and creating one here would leave a key behind for a
    // device that does not exist.
    if (!found->root || !found->registered || !kqplatform::RootDeviceRegistered(found->instanceId)) {
        SetLastError(static_cast<DWORD>(ERROR_KEY_DOES_NOT_EXIST));
        return invalid;
    }
    HKEY key = nullptr;
    LONG status;
    if (keyType == DIREG_DRV) {
        DWORD type = 0;
        std::vector<BYTE> driver;
        // The Driver value holds the path of the driver's key below kClassKey: "X\0001" leads to
        // the subkey 0001 of X. Without it no driver is installed and there is nothing to open.
        if (!kqplatform::ReadDeviceValue(found->instanceId, u"Driver", type, driver) ||
            kqplatform::TextOfBytes(driver).empty()) {
            SetLastError(static_cast<DWORD>(ERROR_KEY_DOES_NOT_EXIST));
            return invalid;
        }
        const std::u16string path = std::u16string(kqplatform::kClassKey) + u"\\" + kqplatform::TextOfBytes(driver);
        status = RegOpenKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, access, &key);
        // The driver key is opened and never created; a missing one is reported with the same
        // error as a missing Driver value.
        if (status == ERROR_FILE_NOT_FOUND) status = ERROR_KEY_DOES_NOT_EXIST;
    } else {
        const std::u16string path =
            std::u16string(kqplatform::kEnumKey) + u"\\" + found->instanceId + u"\\Device Parameters";
        // The device's own parameter key, in contrast, is created when missing, so the first
        // caller to store a setting needs no extra step.
        status = RegCreateKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, access, nullptr, &key, nullptr);
    }
    if (status != ERROR_SUCCESS) {
        SetLastError(static_cast<DWORD>(status));
        return invalid;
    }
    return key;
}
