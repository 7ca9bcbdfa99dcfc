#include "utilities/utilitiesdll/strings/ZelorUtilities.h"

#include "utilities/utilitiesdll/machine/DriverLoadedContext.h"
#include "utilities/utilitiesdll/machine/OperatingSystem.h"
#include "utilities/utilitiesdll/machine/PrintQueueAccess.h"

#include "platform/system/HostContext.h"
#include "platform/windows/WinMessageBox.h"
#include "platform/registry/WinRegistry.h"
#include "platform/process/WinThread.h"

namespace ZelorUtilities {

namespace {
CZString ProcessModuleName() {
    WCHAR path[MAX_PATH + 1] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    return getFileNameFromFullPath(CZString(path));
}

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

bool MayBeANonInteractiveProcess() {
    PlatformHostContext context = PlatformGetHostContext();
    return context == PlatformHostContext::Spooler || context == PlatformHostContext::Service;
}

// Never waits for a user: in a non-interactive process the box is recorded
// by the message-box sink with the service flags and answered IDNO at once,
// as nobody can answer it there.
int NoHangDebugMessageBox(HWND owner, const WCHAR* text, const WCHAR* caption, UINT style) {
    bool nonInteractive = MayBeANonInteractiveProcess();
    CZString fullCaption;
    fullCaption.Format(nonInteractive ? u"%s (Non-Interactive Process: %s)" : u"%s (Process: %s)",
                       caption != nullptr ? caption : u"", ProcessModuleName().c_str());
    if (nonInteractive) {
        MessageBoxW(nullptr, text, fullCaption, style | MB_SERVICE_NOTIFICATION | MB_SETFOREGROUND);
        return IDNO;
    }
    int answer = MessageBoxW(owner, text, fullCaption, style);
    return answer != 0 ? answer : IDNO;
}

}  // namespace ZelorUtilities
