#pragma once
// Internet shortcuts (CLSID_InternetShortcut): a web address set and read
// through IUniformResourceLocatorW and saved to or loaded from a .url file
// through IPersistFile (IID_IPersistFile, WinShellLink.h). The file is the
// shortcut's text: "[InternetShortcut]" and a line "URL=<address>", in the
// ANSI code page; Load reads that back and fails with E_FAIL for a file
// without the section or the line.
#include "platform/PlatformApi.h"
#include "platform/com/WinCom.h"
#include "platform/shell/WinShellLink.h"
#include "platform/system/WinTypes.h"

extern KQPLATFORM_API const CLSID CLSID_InternetShortcut;
extern KQPLATFORM_API const IID IID_IUniformResourceLocatorW;

struct IUniformResourceLocatorW : IUnknown {
    // flags are accepted and change nothing; a null address empties it.
    virtual HRESULT SetURL(LPCWSTR url, DWORD flags) = 0;
    // A copy in task memory the caller frees (CoTaskMemFree); S_FALSE and
    // null when there is none.
    virtual HRESULT GetURL(LPWSTR* url) = 0;

protected:
    ~IUniformResourceLocatorW() = default;
};
