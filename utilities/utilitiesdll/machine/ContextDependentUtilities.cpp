#include "utilities/utilitiesdll/strings/ZelorUtilities.h"

#include "utilities/utilitiesdll/machine/DriverLoadedContext.h"
#include "utilities/utilitiesdll/machine/OperatingSystem.h"
#include "utilities/utilitiesdll/library/PrintQueueAccess.h"

#include "platform/registry/WinRegistry.h"

namespace ZelorUtilities {

namespace {
// The part before the first ",", with every backslash turned into "/".
CZString RegistryKeyPart(const CZString& name) {
    int comma = name.Find(u',');
    CZString part = comma >= 0 ? name.Left(comma) : name;
    part.Replace(u'\\', u'/');
    return part;
}
}  // namespace

HKEY GetRegistryHiveByContext() {
    return DriverLoadedContext().IsSpoolerContext() ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
}

CZString ConvertPortNameToRegistryKey(const CZString& portName) {
    CZString key(u"PrinterPorts");
    if (!portName.IsEmpty()) key += u'\\' + RegistryKeyPart(portName);
    return key;
}

// A queue published under its hidden directory name is keyed by the
// server-relative name of its "DsSpooler" "UNCName", the server's domain
// left out ("\\srv.corp.example\q" gives "\\srv\q"). A value whose
// first "." lies after its last backslash is not used.
CZString ConvertPrinterNameToRegistryKey(const CZString& printerName, HANDLE printer) {
    CZString name = printerName;
    if (PrintQueueAccess::IsHiddenGuidPrinter(name) && OperatingSystem::IsOsVersionVistaOrLater() &&
        PrintQueueAccess::IsValidHandle(printer)) {
        CZString unc =
            PrintQueueAccess::Get().GetPrinterDataString(printer, CZString(u"DsSpooler"), CZString(u"UNCName"));
        const int dot = unc.Find(u'.');
        const int backslash = unc.ReverseFind(u'\\');
        if (dot >= 0 && backslash >= 0 && dot < backslash) name = unc.Left(dot) + unc.Mid(backslash);
    }
    return RegistryKeyPart(name);
}

CZString ConvertPrinterNameToFilenameCompatible(const CZString& printerName, HANDLE printer) {
    CZString name = ConvertPrinterNameToRegistryKey(printerName, printer);
    name.MakeLower();
    name.Replace(u"http://", u"http_");
    for (WCHAR unsafe : {u'\\', u'/', u':', u'?', u'"', u'<', u'>', u'|'}) name.Replace(unsafe, u'_');
    return name;
}

CZString CombinePrinterNameAndPortIntoRegistryKey(const CZString& printerName, const CZString& portName,
                                                  HANDLE printer) {
    CZString printerKey = ConvertPrinterNameToRegistryKey(printerName, printer);
    CZString portKey = ConvertPortNameToRegistryKey(portName);
    return printerKey.IsEmpty() ? portKey : printerKey + u'\\' + portKey;
}

}  // namespace ZelorUtilities
