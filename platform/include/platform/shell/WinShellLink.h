#pragma once
// Shell links (CLSID_ShellLink): the target program, its arguments, a
// description and the working folder, set and read through IShellLinkW or
// IShellLinkA (texts in the thread's ANSI code page) and saved to or loaded
// from a .lnk file through IPersistFile. The file is this layer's own small
// UTF-8 text form ("[ShellLink]" and one "key=value" line per field), which
// Load reads back; another file fails with E_FAIL.
#include "platform/PlatformApi.h"
#include "platform/com/WinCom.h"
#include "platform/files/WinFile.h"
#include "platform/com/WinOle.h"
#include "platform/system/WinTypes.h"

extern KQPLATFORM_API const CLSID CLSID_ShellLink;
extern KQPLATFORM_API const IID IID_IShellLinkW;
extern KQPLATFORM_API const IID IID_IShellLinkA;
extern KQPLATFORM_API const IID IID_IPersistFile;

#define SLGP_RAWPATH 0x4u

// The getters copy at most size - 1 characters and a terminator (a longer
// text is cut), answering S_OK; E_INVALIDARG for no buffer or size <= 0.
// GetPath fills no find data (it may be null).
struct IShellLinkW : IUnknown {
    virtual HRESULT GetPath(LPWSTR file, int size, WIN32_FIND_DATAW* data, DWORD flags) = 0;
    virtual HRESULT SetPath(LPCWSTR file) = 0;
    virtual HRESULT GetArguments(LPWSTR arguments, int size) = 0;
    virtual HRESULT SetArguments(LPCWSTR arguments) = 0;
    virtual HRESULT GetDescription(LPWSTR description, int size) = 0;
    virtual HRESULT SetDescription(LPCWSTR description) = 0;
    virtual HRESULT GetWorkingDirectory(LPWSTR folder, int size) = 0;
    virtual HRESULT SetWorkingDirectory(LPCWSTR folder) = 0;

protected:
    ~IShellLinkW() = default;
};

struct IShellLinkA : IUnknown {
    virtual HRESULT GetPath(LPSTR file, int size, void* data, DWORD flags) = 0;
    virtual HRESULT SetPath(LPCSTR file) = 0;
    virtual HRESULT GetArguments(LPSTR arguments, int size) = 0;
    virtual HRESULT SetArguments(LPCSTR arguments) = 0;
    virtual HRESULT GetDescription(LPSTR description, int size) = 0;
    virtual HRESULT SetDescription(LPCSTR description) = 0;
    virtual HRESULT GetWorkingDirectory(LPSTR folder, int size) = 0;
    virtual HRESULT SetWorkingDirectory(LPCSTR folder) = 0;

protected:
    ~IShellLinkA() = default;
};

struct IPersistFile : IUnknown {
    virtual HRESULT GetClassID(CLSID* classId) = 0;
    // Saves to fileName (null: the file last loaded or saved with remember);
    // errors of the file calls as HRESULTs.
    virtual HRESULT Save(LPCOLESTR fileName, BOOL remember) = 0;
    virtual HRESULT Load(LPCOLESTR fileName, DWORD mode) = 0;

protected:
    ~IPersistFile() = default;
};
