#pragma once
// ResourceLoader: one language text table, read by number. Text tables are
// data files, never code: a table is read once into memory and nothing in it
// is executed. A loader can instead wrap a module whose string resources are
// registered with the platform (PlatformRegisterStringResource); it reads
// those and does not own the module.
//
// Table format: UTF-8 (an optional byte-order mark), one text per line,
// "number<TAB>text". The number is decimal; in the text "\n", "\r", "\t"
// and "\\" stand for a line feed, a carriage return, a tab and a backslash.
// Empty lines and lines starting with '#' are ignored, and so is a line that
// is not of that form. When a number occurs twice, its first text counts.
#include <map>
#include "utilities/utilitiesdll/strings/ByteBuffer.h"
#include "utilities/ground/CZString.h"
#include "utilities/ground/KqUtilApi.h"
#include "platform/system/WinTypes.h"

class ResourceLoader {
public:
    ResourceLoader();
    explicit ResourceLoader(HINSTANCE module);
    ~ResourceLoader();
    ResourceLoader(const ResourceLoader&) = delete;
    ResourceLoader& operator=(const ResourceLoader&) = delete;

    // Reads the text table at path (a Windows-form path). False when the
    // loader already holds a table or module, or the file cannot be read.
    bool LoadDll(const CZString& path);
    // Forgets the table (and the wrapped module).
    void Unload();
    bool IsLoaded() const { return m_loaded || m_module != nullptr; }

    // The text of id; empty when there is none.
    CZString LoadStringW(UINT id) const;
    // Copies the text of id into buffer (see CopyText); a missing text is
    // copied as the empty text.
    HRESULT LoadStringW(UINT id, WCHAR* buffer, DWORD sizeInBytes) const;
    // Copies text into buffer, whose size is in bytes, cut to fit and always
    // terminated. S_OK; HRESULT_FROM_WIN32(ERROR_INSUFFICIENT_BUFFER) when
    // cut; E_INVALIDARG for a null buffer or a size below one character.
    static HRESULT CopyText(const CZString& text, WCHAR* buffer, DWORD sizeInBytes);
    // The bytes of a binary resource of the wrapped module (name or type:
    // MAKEINTRESOURCEW or a name) into bytes: S_OK, or E_FAIL when it is
    // missing or cannot be loaded. Text tables carry no binary resources:
    // E_FAIL. The flag has no effect.
    HRESULT LoadCustomResource(LPCWSTR name, LPCWSTR type, ByteBuffer& bytes, bool flag) const;
    // The resource written whole to the file at path (replacing it): S_OK,
    // E_FAIL when the resource is missing or the file cannot be written.
    HRESULT UnpackCustomResourceToFile(UINT id, LPCWSTR type, const CZString& path, bool flag) const;
    // The wrapped module; null for a text table.
    HINSTANCE GetInstance() const { return m_module; }

    // The texts of a table in the format above.
    static std::map<UINT, CZString> ParseTextTable(const ByteBuffer& bytes);

private:
    HINSTANCE m_module;
    bool m_loaded;
    std::map<UINT, CZString> m_texts;
};
