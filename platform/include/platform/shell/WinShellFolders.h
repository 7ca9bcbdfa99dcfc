#pragma once
// The shell's special folders as item lists, and the shell's allocator. An
// item list here holds one item, the folder's path; it is task memory
// (CoTaskMemAlloc), freed with the shell allocator's Free or CoTaskMemFree.
#include "platform/PlatformApi.h"
#include "platform/com/WinCom.h"
#include "platform/files/WinFile.h"
#include "platform/system/WinTypes.h"

struct SHITEMID {
    WORD cb;  // the item's size with this field; 0 ends the list
    BYTE abID[1];
};
struct ITEMIDLIST {
    SHITEMID mkid;
};
typedef ITEMIDLIST* LPITEMIDLIST;
typedef const ITEMIDLIST* LPCITEMIDLIST;

struct IMalloc : public IUnknown {
    virtual void* Alloc(SIZE_T cb) = 0;
    virtual void* Realloc(void* pv, SIZE_T cb) = 0;
    virtual void Free(void* pv) = 0;
    virtual SIZE_T GetSize(void* pv) = 0;
    virtual int DidAlloc(void* pv) = 0;
    virtual void HeapMinimize() = 0;
};
extern KQPLATFORM_API const IID IID_IMalloc;

// The folder of csidl (SHGetFolderPathW's folders) as a new item list; its
// errors, E_INVALIDARG for a null out.
KQPLATFORM_API HRESULT SHGetSpecialFolderLocation(HWND owner, int csidl, LPITEMIDLIST* list);
// The path of a list made above into path (MAX_PATH characters); FALSE for
// a null or empty list or one of another form.
KQPLATFORM_API BOOL SHGetPathFromIDListW(LPCITEMIDLIST list, LPWSTR path);
// The process's one task-memory allocator, with a reference for the caller.
KQPLATFORM_API HRESULT SHGetMalloc(IMalloc** malloc);
