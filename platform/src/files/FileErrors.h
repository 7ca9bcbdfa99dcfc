#pragma once
// Linux errors of file calls as Windows error numbers.
#include <string>
#include "platform/system/WinTypes.h"

namespace kqplatform {

DWORD ErrorFromErrno(int error);
// For a path that does not exist: ERROR_FILE_NOT_FOUND when its folder
// exists, ERROR_PATH_NOT_FOUND when the folder is missing too.
DWORD MissingPathError(const std::string& linuxPath);
// The Windows error of a failed call on linuxPath (ENOENT and ENOTDIR are
// told apart as MissingPathError does).
DWORD ErrorForPath(int error, const std::string& linuxPath);

}  // namespace kqplatform
