#pragma once
// Where the driver keeps its registry data below a hive:
//     Software\Zelor\<component>\[V5.0\]
// Shared by the per-user store and the registry key's own checks.
#include "utilities/ground/CZString.h"

namespace driverregistrypaths {

// The component of the driver's own data.
inline const WCHAR* DriverComponent() { return u"PrinterDriver"; }

// "Software\Zelor\<component>\" [+ "V5.0\"].
inline CZString BasePath(const CZString& component, bool versioned) {
    CZString path = CZString(u"Software\\Zelor\\") + component + u'\\';
    if (versioned) path += u"V5.0\\";
    return path;
}

}  // namespace driverregistrypaths
