// CLSID_ShellLink: link fields through IShellLinkW/A and a .lnk text file.
#include <atomic>
#include <string>
#include "platform/system/WinError.h"
#include "platform/shell/WinShellLink.h"
#include "platform/system/WinString.h"
#include "platform/process/WinThread.h"
#include "platform/src/shell/EscapedLine.h"
#include "platform/src/files/PathText.h"
#include "platform/src/shell/ShellLinkObject.h"

// Keeps the four text fields of a shell link in memory and moves them to and from a small text
// file. The wide and ANSI setters and getters work on the same UTF-16 fields, with the ANSI ones
// converting on the way. Save writes a header line and then one key=value line per field; Load
// reads that form back and replaces the fields only once the text has been accepted. The object
// counts its own references and deletes itself when the last one is released.
const CLSID CLSID_ShellLink = {0x00021401, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
const IID IID_IShellLinkW = {0x000214F9, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
const IID IID_IShellLinkA = {0x000214EE, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
const IID IID_IPersistFile = {0x0000010B, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

namespace {

const char kLinkHeader[] = "[ShellLink]";
// In the order of LinkField, whose values index both this table and m_fields; a new field needs an
// entry in each at the same place.
const char* const kLinkKeys[] = {"path", "arguments", "description", "workingDirectory"};
enum LinkField { kLinkPath, kLinkArguments, kLinkDescription, kLinkFolder, kLinkFieldCount };

// A last error of 0 becomes E_FAIL, because HRESULT_FROM_WIN32(0) is S_OK and would report a
// failed call as a success.
HRESULT LinkLastError() {
    DWORD error = GetLastError();
    return error == 0 ? E_FAIL : HRESULT_FROM_WIN32(error);
}

std::u16string LinkWideFromAnsi(const char* text) {
    if (text == nullptr || text[0] == 0) return std::u16string();
    // With a length of -1 the size counts the terminator, so the string is cut by one after the
    // conversion: "abc" gives 4, then 3.
    int size = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
    if (size <= 0) return std::u16string();
    std::u16string wide(static_cast<size_t>(size), u'\0');
    MultiByteToWideChar(CP_ACP, 0, text, -1, wide.data(), size);
    wide.resize(static_cast<size_t>(size - 1));
    return wide;
}

std::string LinkAnsiFromWide(const std::u16string& text) {
    if (text.empty()) return std::string();
    // The same two passes as in LinkWideFromAnsi: measure with the terminator, convert, then drop
    // it.
    int size = WideCharToMultiByte(CP_ACP, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    if (size <= 0) return std::string();
    std::string narrow(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_ACP, 0, text.c_str(), -1, narrow.data(), size, nullptr, nullptr);
    narrow.resize(static_cast<size_t>(size - 1));
    return narrow;
}

// Cuts text that does not fit and still answers S_OK, with the buffer terminated. With size 5,
// "C:\Temp" comes out as "C:\T": four characters and the zero.
template <class Char>
HRESULT LinkCopyOut(const std::basic_string<Char>& text, Char* buffer, int size) {
    if (buffer == nullptr || size <= 0) return E_INVALIDARG;
    size_t count = std::min(text.size(), static_cast<size_t>(size - 1));
    text.copy(buffer, count);
    buffer[count] = 0;
    return S_OK;
}

// One object behind three interfaces. IUnknown is reachable through more than one base, so
// conversions to it have to name the base they go through.
class ShellLink final : public IShellLinkW, public IShellLinkA, public IPersistFile {
public:
    HRESULT QueryInterface(REFIID riid, void** out) override {
        if (out == nullptr) return E_POINTER;
        *out = nullptr;
        // IUnknown is answered with the IShellLinkW base each time, as COM tells objects apart by
        // comparing their IUnknown pointers.
        if (riid == IID_IUnknown || riid == IID_IShellLinkW) {
            *out = static_cast<IShellLinkW*>(this);
        } else if (riid == IID_IShellLinkA) {
            *out = static_cast<IShellLinkA*>(this);
        } else if (riid == IID_IPersistFile) {
            *out = static_cast<IPersistFile*>(this);
        } else {
            return E_NOINTERFACE;
        }
        AddRef();
        return S_OK;
    }
    ULONG AddRef() override { return ++m_references; }
    ULONG Release() override {
        ULONG left = --m_references;
        // No member may be touched after this, which is why the count was copied to a local first.
        if (left == 0) delete this;
        return left;
    }

    // IShellLinkW
    HRESULT GetPath(LPWSTR file, int size, WIN32_FIND_DATAW*, DWORD) override {
        // The find data and the flags are ignored; the path comes back just as it was set.
        return LinkCopyOut(m_fields[kLinkPath], file, size);
    }
    HRESULT SetPath(LPCWSTR file) override { return Set(kLinkPath, file); }
    HRESULT GetArguments(LPWSTR arguments, int size) override {
        return LinkCopyOut(m_fields[kLinkArguments], arguments, size);
    }
    HRESULT SetArguments(LPCWSTR arguments) override { return Set(kLinkArguments, arguments); }
    HRESULT GetDescription(LPWSTR description, int size) override {
        return LinkCopyOut(m_fields[kLinkDescription], description, size);
    }
    HRESULT SetDescription(LPCWSTR description) override { return Set(kLinkDescription, description); }
    HRESULT GetWorkingDirectory(LPWSTR folder, int size) override {
        return LinkCopyOut(m_fields[kLinkFolder], folder, size);
    }
    HRESULT SetWorkingDirectory(LPCWSTR folder) override { return Set(kLinkFolder, folder); }

    // IShellLinkA
    HRESULT GetPath(LPSTR file, int size, void*, DWORD) override { return GetAnsi(kLinkPath, file, size); }
    HRESULT SetPath(LPCSTR file) override { return SetAnsi(kLinkPath, file); }
    HRESULT GetArguments(LPSTR arguments, int size) override { return GetAnsi(kLinkArguments, arguments, size); }
    HRESULT SetArguments(LPCSTR arguments) override { return SetAnsi(kLinkArguments, arguments); }
    HRESULT GetDescription(LPSTR description, int size) override {
        return GetAnsi(kLinkDescription, description, size);
    }
    HRESULT SetDescription(LPCSTR description) override { return SetAnsi(kLinkDescription, description); }
    HRESULT GetWorkingDirectory(LPSTR folder, int size) override { return GetAnsi(kLinkFolder, folder, size); }
    HRESULT SetWorkingDirectory(LPCSTR folder) override { return SetAnsi(kLinkFolder, folder); }

    // IPersistFile
    HRESULT GetClassID(CLSID* classId) override {
        if (classId == nullptr) return E_POINTER;
        *classId = CLSID_ShellLink;
        return S_OK;
    }
    HRESULT Save(LPCOLESTR fileName, BOOL remember) override {
        // A null name means the file last loaded or remembered; when there is none the target is
        // empty and the call is refused.
        std::u16string target = fileName != nullptr ? std::u16string(fileName) : m_file;
        if (target.empty()) return E_INVALIDARG;
        std::string content = std::string(kLinkHeader) + "\r\n";
        for (int i = 0; i < kLinkFieldCount; ++i) {
            // Load splits the text at line breaks, so a raw break in a field would end it early.
            // The field is escaped here and unescaped there.
            content += std::string(kLinkKeys[i]) + "=" + kqplatform::EscapeLineText(m_fields[i]) + "\r\n";
        }
        HANDLE file = CreateFileW(target.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                                  nullptr);
        if (file == INVALID_HANDLE_VALUE) return LinkLastError();
        DWORD written = 0;
        BOOL ok = WriteFile(file, content.data(), static_cast<DWORD>(content.size()), &written, nullptr);
        // The error is read before CloseHandle, which could replace it. A write that stored fewer
        // bytes than asked also counts as failed.
        HRESULT hr = ok && written == content.size() ? S_OK : LinkLastError();
        CloseHandle(file);
        // A failed save, or one under a new name without remember, leaves the current file name as
        // it was.
        if (SUCCEEDED(hr) && (remember || fileName == nullptr)) m_file = target;
        return hr;
    }
    HRESULT Load(LPCOLESTR fileName, DWORD) override {
        if (fileName == nullptr) return E_INVALIDARG;
        HANDLE file = CreateFileW(fileName, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) return LinkLastError();
        std::string content;
        char chunk[4096];
        DWORD got = 0;
        // Reading stops once 1 MiB (1 << 20 bytes) is held, and the text up to there is what gets
        // parsed.
        while (content.size() < (1u << 20) && ReadFile(file, chunk, sizeof chunk, &got, nullptr) && got > 0) {
            content.append(chunk, got);
        }
        CloseHandle(file);
        // Parsed into locals first, so a file refused below leaves the object's fields and file
        // name untouched. A key missing from the file ends up as an empty field.
        std::u16string fields[kLinkFieldCount];
        size_t start = 0;
        bool headed = false;
        while (start < content.size()) {
            size_t end = content.find('\n', start);
            // The last line may lack its line break.
            if (end == std::string::npos) end = content.size();
            std::string line = content.substr(start, end - start);
            // Both CR LF and bare LF endings are taken.
            if (!line.empty() && line.back() == '\r') line.pop_back();
            start = end + 1;
            if (!headed) {
                // The header has to be the very first line; even a blank line before it makes the
                // load fail.
                if (line != kLinkHeader) return E_FAIL;
                headed = true;
                continue;
            }
            size_t equals = line.find('=');
            if (equals == std::string::npos) continue;
            for (int i = 0; i < kLinkFieldCount; ++i) {
                // Only the first '=' separates, so values may contain more of them. For
                // "path=C:\a" equals is 4 and the value starts at 5. Unknown keys are passed over,
                // and a repeated key keeps its last value.
                if (line.compare(0, equals, kLinkKeys[i]) == 0 && equals == std::string(kLinkKeys[i]).size()) {
                    fields[i] = kqplatform::UnescapeLineText(std::string_view(line).substr(equals + 1));
                }
            }
        }
        // Reached without a header when the file was empty.
        if (!headed) return E_FAIL;
        for (int i = 0; i < kLinkFieldCount; ++i) m_fields[i] = fields[i];
        m_file = fileName;
        return S_OK;
    }

private:
    // Private, so outside code cannot delete the object or put it on the stack; Release is what
    // ends it.
    ~ShellLink() = default;
    // A null text clears the field, and the ANSI setter does the same through LinkWideFromAnsi.
    HRESULT Set(LinkField field, LPCWSTR text) {
        m_fields[field] = text == nullptr ? std::u16string() : std::u16string(text);
        return S_OK;
    }
    HRESULT SetAnsi(LinkField field, LPCSTR text) {
        m_fields[field] = LinkWideFromAnsi(text);
        return S_OK;
    }
    HRESULT GetAnsi(LinkField field, LPSTR buffer, int size) {
        // Converted before copying, so the size limit counts ANSI bytes and not UTF-16 units.
        return LinkCopyOut(LinkAnsiFromWide(m_fields[field]), buffer, size);
    }

    // Starts at 1: the reference that NewShellLink hands to its caller, who must release it.
    std::atomic<ULONG> m_references{1};
    std::u16string m_fields[kLinkFieldCount];
    std::u16string m_file;
};

}  // namespace

namespace kqplatform {

IUnknown* NewShellLink() { return static_cast<IShellLinkW*>(new ShellLink()); }

}  // namespace kqplatform
