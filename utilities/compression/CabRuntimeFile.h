#pragma once
// C run-time style descriptor calls (_open, _read, _write, _lseek, _close,
// remove) for the disk files of the cabinet callbacks, made over the
// platform's file calls so that Windows-form names are understood. Errors
// come back as run-time error numbers in the out argument, not in errno.
// Descriptors are small positive numbers, below every buffer-file handle.
#include "platform/system/WinTypes.h"

namespace CabRuntimeFile {

constexpr int kErrorNoEntry = 2;      // ENOENT
constexpr int kErrorBadHandle = 9;    // EBADF
constexpr int kErrorAccess = 13;      // EACCES
constexpr int kErrorExists = 17;      // EEXIST
constexpr int kErrorInvalid = 22;     // EINVAL

int Open(const char* name, int openFlags, int permissionMode, int& error);
int Read(int descriptor, void* destination, UINT count, int& error);
int Write(int descriptor, const void* source, UINT count, int& error);
LONG Seek(int descriptor, LONG offset, int origin, int& error);
int Close(int descriptor, int& error);
int Remove(const char* name, int& error);

}  // namespace CabRuntimeFile
