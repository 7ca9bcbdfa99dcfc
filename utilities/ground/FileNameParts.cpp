#include "utilities/ground/FileNameParts.h"

namespace ZelorUtilities {

CZString getFileNameFromFullPath(const CZString& path) {
    int slash = path.ReverseFind(u'\\');
    return slash < 0 ? path : path.Mid(slash + 1);
}

CZString getPathFromFileName(const CZString& path) {
    int slash = path.ReverseFind(u'\\');
    return slash < 0 ? CZString() : path.Left(slash + 1);
}

}  // namespace ZelorUtilities
