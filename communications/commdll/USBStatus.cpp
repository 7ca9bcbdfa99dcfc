#include "communications/commdll/USBStatus.h"

#include <cstdio>
#include <cstring>
#include <string>
#include "platform/system/WinError.h"
#include "platform/files/WinFile.h"
#include "platform/registry/WinRegistry.h"

namespace {

bool IsNameChar(WCHAR c) {
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

CZString AfterLast(const CZString& text, WCHAR separator) {
    const int at = text.ReverseFind(separator);
    return at < 0 ? text : text.Mid(at + 1);
}

CZString ParentIdPrefix(const CZString& instanceId) {
    HKEY key = nullptr;
    const CZString path = CZString(u"SYSTEM\\CurrentControlSet\\Enum\\") + instanceId;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return CZString();
    WCHAR value[256] = {};
    DWORD size = sizeof value - sizeof(WCHAR);
    DWORD type = 0;
    CZString prefix;
    if (RegQueryValueExW(key, u"ParentIdPrefix", nullptr, &type, reinterpret_cast<BYTE*>(value), &size) ==
            ERROR_SUCCESS &&
        type == REG_SZ) {
        int count = 0;
        while (count < static_cast<int>(size / sizeof(WCHAR)) && value[count] != 0) ++count;
        prefix = CZString(value, count);
    }
    RegCloseKey(key);
    return prefix;
}

}  // namespace

USBStatus::USBStatus() = default;

USBStatus::~USBStatus() { Close(); }

void USBStatus::Close() {
    if (m_request != INVALID_HANDLE_VALUE) CloseHandle(m_request);
    if (m_response != INVALID_HANDLE_VALUE) CloseHandle(m_response);
    m_request = m_response = INVALID_HANDLE_VALUE;
}

bool USBStatus::PrefixForPort(const CZString& instanceId, const CZString& portName, CZString& prefix) {
    if (portName.IsBlank()) return false;
    CZString id = instanceId, port = portName;
    id.MakeUpper();
    port.MakeUpper();
    for (int at = id.Find(port.c_str()); at >= 0; at = id.Find(port.c_str(), at + 1)) {
        const int end = at + port.GetLength();
        // A whole name: "USB001" is not the start of "USB0010".
        if ((at > 0 && IsNameChar(id[at - 1])) || (end < id.GetLength() && IsNameChar(id[end]))) continue;
        CZString before = instanceId.Left(at > 0 ? at - 1 : 0);
        prefix = AfterLast(before, u'\\');
        if (prefix.GetLength() > 63) prefix = prefix.Left(63);
        return true;
    }
    return false;
}

int USBStatus::FindStatusEndPointFromPrinterPort(const CZString& portName) {
    Close();
    if (!m_setup.Available()) return USB_NO_SETUP;
    CZString prefix;
    bool found = false;
    for (const CZString& id : m_setup.InstanceIds(u"USBPRINT"))
        if ((found = PrefixForPort(id, portName, prefix))) break;
    if (!found) return USB_PORT_NOT_FOUND;
    CZString key;
    for (const CZString& id : m_setup.InstanceIds(u"USB")) {
        if (ParentIdPrefix(id).CompareNoCase(prefix.c_str()) != 0) continue;
        const int amp = id.ReverseFind(u'&');
        key = AfterLast(amp >= 0 ? id.Left(amp) : id, u'\\');
        break;
    }
    if (!key.IsBlank()) {
        key.MakeUpper();
        for (const CZString& path : m_setup.InterfacePaths(GUID_DEVINTERFACE_IMAGE)) {
            CZString upper = path;
            upper.MakeUpper();
            if (upper.Find(key.c_str()) < 0) continue;
            m_request = CreateFileW((path + u"\\Pipe01").c_str(), GENERIC_READ | GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
            m_response = CreateFileW((path + u"\\Pipe00").c_str(), GENERIC_READ | GENERIC_WRITE,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
            break;
        }
    }
    return m_request == INVALID_HANDLE_VALUE ? USB_NOT_OPEN : USB_OK;
}

int USBStatus::SendMessage(const std::vector<BYTE>& payload, int type) {
    const size_t packets = payload.empty() ? 1 : (payload.size() + kMaxPayloadSent - 1) / kMaxPayloadSent;
    if (packets > 1) std::printf("writeRequest: we need to packetize the data.\n");
    std::vector<BYTE> packet;
    try {
        packet.resize(kHeaderSize + kMaxPayloadSent);
    } catch (const std::bad_alloc&) {
        std::printf("writeRequest: Failed to malloc packet.\n");
        return USB_NO_MEMORY;
    }
    for (size_t i = 0; i < packets; ++i) {
        const size_t offset = i * kMaxPayloadSent;
        const size_t most = kMaxPayloadSent;
        const size_t length = payload.size() - offset < most ? payload.size() - offset : most;
        packetheader header{};
        header.signature = 'x';
        header.version = 1;
        header.lastPacket = i + 1 == packets ? 1 : 0;
        header.length[0] = static_cast<BYTE>(length >> 8);
        header.length[1] = static_cast<BYTE>(length);
        header.count[1] = 1;
        header.type[0] = static_cast<BYTE>(type >> 8);
        header.type[1] = static_cast<BYTE>(type);
        std::memcpy(packet.data(), &header, kHeaderSize);
        if (length) std::memcpy(packet.data() + kHeaderSize, payload.data() + offset, length);
        DWORD written = 0;
        const DWORD size = static_cast<DWORD>(kHeaderSize + length);
        if (!WriteFile(m_request, packet.data(), size, &written, nullptr) || written != size) {
            std::printf("writeRequest: Failed to write data to the printer\n");
            return USB_WRITE_FAILED;
        }
    }
    return USB_OK;
}

bool USBStatus::ReadExactly(BYTE* buffer, DWORD count) {
    DWORD have = 0;
    while (have < count) {
        DWORD read = 0;
        if (!ReadFile(m_response, buffer + have, count - have, &read, nullptr) || read == 0) return false;
        have += read;
    }
    return true;
}

int USBStatus::ParseHeader(const BYTE* bytes, int& length, bool& last, int& type) {
    if (bytes[0] != 'x' || bytes[1] != 1 || bytes[2] > 1 || bytes[3] > 2) return USB_BAD_HEADER;
    length = (bytes[4] << 8) | bytes[5];
    last = bytes[2] == 1;
    type = (bytes[8] << 8) | bytes[9];
    return USB_OK;
}

int USBStatus::ReadHeader(int& length, bool& last, int& type) {
    BYTE bytes[kHeaderSize];
    if (!ReadExactly(bytes, kHeaderSize)) return USB_READ_FAILED;
    return ParseHeader(bytes, length, last, type);
}

std::vector<BYTE> USBStatus::Wrap(const CZString& request) const {
    std::vector<char> ansi = (CZString(u"<soap-env>") + request + u"</soap-env>").GetAsMultiByte();
    return std::vector<BYTE>(ansi.begin(), ansi.begin() + static_cast<std::ptrdiff_t>(std::strlen(ansi.data())));
}

int USBStatus::RequestXML(const CZString& request, WCHAR* buffer, DWORD* capacity) {
    if (m_request == INVALID_HANDLE_VALUE || m_response == INVALID_HANDLE_VALUE) return USB_NOT_OPEN;
    if (capacity == nullptr) return USB_TOO_LONG;
    // The whole request, in as many packets as it needs.
    int result = SendMessage(Wrap(request), kXmlRequest);
    if (result != USB_OK) return result;
    const DWORD room = *capacity;
    std::vector<BYTE> collected;
    size_t total = 0;
    std::vector<BYTE> payload;
    for (bool last = false; !last;) {
        int length = 0, type = 0;
        result = ReadHeader(length, last, type);
        if (result != USB_OK) return result;
        payload.resize(static_cast<size_t>(length));
        if (length > 0 && !ReadExactly(payload.data(), static_cast<DWORD>(length))) return USB_READ_FAILED;
        total += static_cast<size_t>(length);
        if (total >= kMaxResponseBytes) return USB_TOO_LONG;
        // Held only while it can still fit the caller's buffer; counted to the end.
        if (total < room) collected.insert(collected.end(), payload.begin(), payload.end());
    }
    *capacity = static_cast<DWORD>(total + 1);
    if (total >= room) return USB_TOO_LONG;
    CZString text(reinterpret_cast<const char*>(collected.data()), static_cast<int>(collected.size()));
    const int count = text.GetLength() < static_cast<int>(room) ? text.GetLength() : static_cast<int>(room) - 1;
    std::memcpy(buffer, text.c_str(), static_cast<size_t>(count) * sizeof(WCHAR));
    buffer[count] = 0;
    return USB_OK;
}

int USBStatus::RequestXMLToFile(const CZString& request, const CZString& path) {
    if (m_request == INVALID_HANDLE_VALUE || m_response == INVALID_HANDLE_VALUE) return USB_NOT_OPEN;
    int result = SendMessage(Wrap(request), kXmlRequest);
    if (result != USB_OK) return result;
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return USB_NOT_OPEN;
    std::vector<BYTE> payload;
    for (bool last = false; !last && result == USB_OK;) {
        int length = 0, type = 0;
        result = ReadHeader(length, last, type);
        if (result != USB_OK) break;
        if (length > kMaxPayloadRead) {
            result = USB_TOO_LONG;
            break;
        }
        payload.resize(static_cast<size_t>(length));
        if (length > 0 && !ReadExactly(payload.data(), static_cast<DWORD>(length))) {
            result = USB_READ_FAILED;
            break;
        }
        DWORD written = 0;
        if (length > 0) WriteFile(file, payload.data(), static_cast<DWORD>(length), &written, nullptr);
    }
    CloseHandle(file);
    return result;
}
