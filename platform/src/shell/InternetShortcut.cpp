// CLSID_InternetShortcut: a web address and its .url file.
#include <atomic>
#include <cstring>
#include <string>
#include "platform/src/shell/InternetShortcutObject.h"
#include "platform/system/WinError.h"
#include "platform/files/WinFile.h"
#include "platform/shell/WinInternetShortcut.h"
#include "platform/system/WinString.h"
#include "platform/process/WinThread.h"

// Implements a COM object that holds one web address and saves it to, or loads it from, a small
// text file with an "[InternetShortcut]" section and a "URL=" line. Its two interfaces share one
// reference count, one address and one remembered file name. SetURL and Load fill in the address,
// while GetURL and Save give it out. A Save without a file name needs an earlier Load, or an
// earlier Save that was told to remember its file.
const CLSID CLSID_InternetShortcut = {0xFBF23B40, 0xE3F0, 0x101B, {0x84, 0x88, 0x00, 0xAA, 0x00, 0x3E, 0x56, 0xF8}};
const IID IID_IUniformResourceLocatorW = {0xCABB0DA0, 0xDA57, 0x11CF, {0x99, 0x74, 0x00, 0x20, 0xAF, 0xD7, 0x97, 0x62}};

namespace {

constexpr char kShortcutSection[] = "[InternetShortcut]";

// Packs a Win32 error into a failure HRESULT: error 2 becomes 0x80070002. Call it before anything
// else can change the last error.
HRESULT ShortcutLastError() {
    const DWORD error = GetLastError();
    return error == 0 ? E_FAIL : static_cast<HRESULT>(0x80070000u | (error & 0xFFFFu));
}

class InternetShortcut final : public IUniformResourceLocatorW, public IPersistFile {
public:
    HRESULT QueryInterface(REFIID riid, void** object) override {
        if (object == nullptr) return E_POINTER;
        // Both base interfaces derive from IUnknown, so the cast must choose one. Using the same
        // one each time keeps the IUnknown pointer equal for every query, which COM callers
        // compare to identify an object.
        if (riid == IID_IUnknown || riid == IID_IUniformResourceLocatorW) {
            *object = static_cast<IUniformResourceLocatorW*>(this);
        } else if (riid == IID_IPersistFile) {
            *object = static_cast<IPersistFile*>(this);
        } else {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        AddRef();
        return S_OK;
    }
    ULONG AddRef() override { return ++m_references; }
    ULONG Release() override {
        // The count is kept in a local because the member is gone once the object has deleted
        // itself.
        const ULONG left = --m_references;
        if (left == 0) delete this;
        return left;
    }

    HRESULT SetURL(LPCWSTR url, DWORD) override {
        m_url = url != nullptr ? std::u16string(url) : std::u16string();
        return S_OK;
    }
    HRESULT GetURL(LPWSTR* url) override {
        if (url == nullptr) return E_POINTER;
        *url = nullptr;
        // An object without an address answers S_FALSE with a null pointer, which SUCCEEDED
        // accepts, so callers have to check the pointer as well.
        if (m_url.empty()) return S_FALSE;
        // The copy belongs to the caller, who frees it with CoTaskMemFree.
        auto* copy = static_cast<LPWSTR>(CoTaskMemAlloc((m_url.size() + 1) * sizeof(WCHAR)));
        if (copy == nullptr) return E_OUTOFMEMORY;
        std::memcpy(copy, m_url.c_str(), (m_url.size() + 1) * sizeof(WCHAR));
        *url = copy;
        return S_OK;
    }

    HRESULT GetClassID(CLSID* classId) override {
        if (classId == nullptr) return E_POINTER;
        *classId = CLSID_InternetShortcut;
        return S_OK;
    }
    HRESULT Save(LPCOLESTR fileName, BOOL remember) override {
        const std::u16string target = fileName != nullptr ? std::u16string(fileName) : m_file;
        if (target.empty()) return E_INVALIDARG;
        std::string url;
        const int bytes = WideCharToMultiByte(CP_ACP, 0, m_url.c_str(), -1, nullptr, 0, nullptr, nullptr);
        if (bytes > 1) {
            url.assign(static_cast<size_t>(bytes), '\0');
            WideCharToMultiByte(CP_ACP, 0, m_url.c_str(), -1, url.data(), bytes, nullptr, nullptr);
            url.resize(static_cast<size_t>(bytes) - 1);
        }
        const std::string content = std::string(kShortcutSection) + "\r\nURL=" + url + "\r\n";
        HANDLE file = CreateFileW(target.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                                  nullptr);
        if (file == INVALID_HANDLE_VALUE) return ShortcutLastError();
        DWORD written = 0;
        const BOOL ok = WriteFile(file, content.data(), static_cast<DWORD>(content.size()), &written, nullptr);
        // A short write counts as a failure too. The error is read before CloseHandle, which could
        // replace it.
        const HRESULT hr = ok && written == content.size() ? S_OK : ShortcutLastError();
        CloseHandle(file);
        // The name is stored after a successful write only, so a failed Save keeps the earlier
        // file as the default.
        if (SUCCEEDED(hr) && (remember || fileName == nullptr)) m_file = target;
        return hr;
    }
    HRESULT Load(LPCOLESTR fileName, DWORD) override {
        if (fileName == nullptr) return E_INVALIDARG;
        HANDLE file = CreateFileW(fileName, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) return ShortcutLastError();
        std::string content;
        char chunk[4096];
        DWORD got = 0;
        // The limit is tested before each read, so the content can pass 64 KiB by less than one
        // chunk.
        while (content.size() < (1u << 16) && ReadFile(file, chunk, sizeof chunk, &got, nullptr) && got > 0) {
            content.append(chunk, got);
        }
        CloseHandle(file);
        bool inSection = false;
        size_t start = 0;
        while (start < content.size()) {
            size_t end = content.find('\n', start);
            // The last line may lack its line break; start then moves past the end and the loop
            // stops.
            if (end == std::string::npos) end = content.size();
            std::string line = content.substr(start, end - start);
            if (!line.empty() && line.back() == '\r') line.pop_back();
            start = end + 1;
            // Any line starting with a bracket opens or closes the wanted section, so a "URL="
            // line under another heading is passed over. The heading must match exactly, including
            // case.
            if (!line.empty() && line[0] == '[') {
                inSection = line == kShortcutSection;
            } else if (inSection && line.compare(0, 4, "URL=") == 0) {
                const std::string url = line.substr(4);
                const int length = MultiByteToWideChar(CP_ACP, 0, url.c_str(), -1, nullptr, 0);
                // Holds at least one character even when the conversion fails, so that cutting off
                // the terminator below cannot go under zero.
                std::u16string wide(length > 0 ? static_cast<size_t>(length) : 1, u'\0');
                if (length > 0) MultiByteToWideChar(CP_ACP, 0, url.c_str(), -1, wide.data(), length);
                wide.resize(wide.size() - 1);
                // The object changes only here, at the first "URL=" line of the section; a Load
                // that fails leaves the earlier address and file name in place.
                m_url = wide;
                m_file = fileName;
                return S_OK;
            }
        }
        return E_FAIL;
    }

private:
    // Private, so outside code cannot delete the object and has to go through Release.
    ~InternetShortcut() = default;
    // Starts at 1 for the creator, who therefore releases the object without a prior AddRef.
    std::atomic<ULONG> m_references{1};
    std::u16string m_url;
    std::u16string m_file;
};

}  // namespace

namespace kqplatform {

IUnknown* NewInternetShortcut() { return static_cast<IUniformResourceLocatorW*>(new InternetShortcut()); }

}  // namespace kqplatform
