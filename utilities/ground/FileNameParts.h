#pragma once
// The folder and name parts of a backslash path, split where the ground's
// exception descriptions need them and shared by every area through
// ZelorUtilities.h.
#include "utilities/ground/CZString.h"
#include "utilities/ground/KqUtilApi.h"

namespace ZelorUtilities {

// The part after the last backslash; the whole path when there is none.
KQUTIL_API CZString getFileNameFromFullPath(const CZString& path);
// Up to and including the last backslash; empty when there is none.
KQUTIL_API CZString getPathFromFileName(const CZString& path);

}  // namespace ZelorUtilities
