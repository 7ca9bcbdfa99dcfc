// Run-time loading on the dynamic linker. A handle is a module's load base;
// the references handed out are kept here with the linker handle that backs
// them, so FreeLibrary gives back exactly what LoadLibrary took.
#include <dlfcn.h>
#include <link.h>
#include <unistd.h>
#include <map>
#include <mutex>
#include <string>
#include <vector>
#include "platform/network/WinActiveDs.h"
#include "platform/setup/WinCabinet.h"
#include "platform/gdi/WinColorSystem.h"
#include "platform/controls/WinCommonControls.h"
#include "platform/system/WinError.h"
#include "platform/files/WinFile.h"
#include "platform/system/WinGeo.h"
#include "platform/network/WinInet.h"
#include "platform/network/WinIpHlpApi.h"
#include "platform/network/WinLdap.h"
#include "platform/network/WinMapi.h"
#include "platform/process/WinLibrary.h"
#include "platform/files/WinPath.h"
#include "platform/spooler/WinPrintUi.h"
#include "platform/process/WinProcess.h"
#include "platform/security/WinSecurity.h"
#include "platform/setup/WinSetupApi.h"
#include "platform/shell/WinShell.h"
#include "platform/process/WinShutdown.h"
#include "platform/network/WinSock.h"
#include "platform/spooler/WinSpool.h"
#include "platform/system/WinString.h"
#include "platform/system/WinSystemFacts.h"
#include "platform/network/WinTapi.h"
#include "platform/windows/WinTheme.h"
#include "platform/process/WinThread.h"
#include "platform/files/WinVersion.h"
#include "platform/com/WinWbem.h"

namespace {

// What is owed to the linker for one load base. Hold adds a reference for each dlopen it takes
// over and FreeLibrary pays one back with a dlclose, so references equals the number of dlcloses
// still due on linkerHandle.
struct Held {
    void* linkerHandle;
    unsigned references;
};

// Guards both HeldModules and HiddenEntries. It is not recursive, so no function may call Hold,
// IsHidden, FreeLibrary or PlatformHideBuiltInEntry while holding it.
std::mutex g_heldLock;
// Left to the end of the process: libraries may be freed from static destructors.
std::map<HMODULE, Held>& HeldModules() {
    static auto* held = new std::map<HMODULE, Held>();
    return *held;
}

// One row of the table GetProcAddress searches for the platform module. The name is compared
// exactly, case included; an ordinal of 0 means the entry can be found by name only.
struct BuiltInExport {
    const char* name;
    WORD ordinal;
    const void* address;
};

// All built-in library names resolve to the one platform module, so this is a single name space: a
// handle obtained for "cabinet.dll" also finds the "wininet.dll" entries. GetProcAddress takes the
// first match, so a new row needs a name and a non-zero ordinal that no other row uses, whatever
// library it belongs to.
const BuiltInExport kBuiltInExports[] = {
    {"FCICreate", 10, reinterpret_cast<const void*>(&FCICreate)},
    {"FCIAddFile", 11, reinterpret_cast<const void*>(&FCIAddFile)},
    {"FCIFlushFolder", 12, reinterpret_cast<const void*>(&FCIFlushFolder)},
    {"FCIFlushCabinet", 13, reinterpret_cast<const void*>(&FCIFlushCabinet)},
    {"FCIDestroy", 14, reinterpret_cast<const void*>(&FCIDestroy)},
    {"FDICreate", 20, reinterpret_cast<const void*>(&FDICreate)},
    {"FDIIsCabinet", 21, reinterpret_cast<const void*>(&FDIIsCabinet)},
    {"FDICopy", 22, reinterpret_cast<const void*>(&FDICopy)},
    {"FDIDestroy", 23, reinterpret_cast<const void*>(&FDIDestroy)},
    // "winspool.drv" and "printui.dll" are the platform library too: the
    // print system's calls that code looks up by name (and SetDefaultPrinterW
    // by its ordinal; 0 is no ordinal).
    {"OpenPrinterW", 0, reinterpret_cast<const void*>(&OpenPrinterW)},
    {"ClosePrinter", 0, reinterpret_cast<const void*>(&ClosePrinter)},
    {"GetPrinterW", 0, reinterpret_cast<const void*>(&GetPrinterW)},
    {"SetPrinterW", 0, reinterpret_cast<const void*>(&SetPrinterW)},
    {"EnumPrintersW", 0, reinterpret_cast<const void*>(&EnumPrintersW)},
    {"GetDefaultPrinterW", 0, reinterpret_cast<const void*>(&GetDefaultPrinterW)},
    {"SetDefaultPrinterW", 204, reinterpret_cast<const void*>(&SetDefaultPrinterW)},
    {"XcvDataW", 0, reinterpret_cast<const void*>(&XcvDataW)},
    {"GetPrintExecutionData", 0, reinterpret_cast<const void*>(&GetPrintExecutionData)},
    {"PrintUIEntryW", 0, reinterpret_cast<const void*>(&PrintUIEntryW)},
    // "mscms.dll": the colour system.
    {"WcsGetDefaultColorProfileSize", 0, reinterpret_cast<const void*>(&WcsGetDefaultColorProfileSize)},
    {"WcsGetDefaultColorProfile", 0, reinterpret_cast<const void*>(&WcsGetDefaultColorProfile)},
    // "ActiveDS.dll": the directory client.
    {"ADsOpenObject", 0, reinterpret_cast<const void*>(&ADsOpenObject)},
    {"FreeADsMem", 0, reinterpret_cast<const void*>(&FreeADsMem)},
    // "Ws2_32.dll": the resolver calls looked up at run time.
    {"WSAStartup", 0, reinterpret_cast<const void*>(&WSAStartup)},
    {"WSACleanup", 0, reinterpret_cast<const void*>(&WSACleanup)},
    {"GetAddrInfoW", 0, reinterpret_cast<const void*>(&GetAddrInfoW)},
    {"FreeAddrInfoW", 0, reinterpret_cast<const void*>(&FreeAddrInfoW)},
    {"GetNameInfoW", 0, reinterpret_cast<const void*>(&GetNameInfoW)},
    {"gethostbyname", 0, reinterpret_cast<const void*>(&gethostbyname)},
    {"inet_ntoa", 0, reinterpret_cast<const void*>(&inet_ntoa)},
    {"inet_addr", 0, reinterpret_cast<const void*>(&inet_addr)},
    // "iphlpapi.dll" and "icmp.dll": ICMP echo and the adapters.
    {"IcmpCreateFile", 0, reinterpret_cast<const void*>(&IcmpCreateFile)},
    {"Icmp6CreateFile", 0, reinterpret_cast<const void*>(&Icmp6CreateFile)},
    {"IcmpCloseHandle", 0, reinterpret_cast<const void*>(&IcmpCloseHandle)},
    {"IcmpSendEcho2", 0, reinterpret_cast<const void*>(&IcmpSendEcho2)},
    {"Icmp6SendEcho2", 0, reinterpret_cast<const void*>(&Icmp6SendEcho2)},
    {"GetAdaptersInfo", 0, reinterpret_cast<const void*>(&GetAdaptersInfo)},
    // "wldap32.dll": the LDAP client calls, by name and by ordinal.
    {"ldap_initW", 301, reinterpret_cast<const void*>(&ldap_initW)},
    {"LdapGetLastError", 302, reinterpret_cast<const void*>(&LdapGetLastError)},
    {"ldap_set_optionW", 303, reinterpret_cast<const void*>(&ldap_set_optionW)},
    {"ldap_connect", 304, reinterpret_cast<const void*>(&ldap_connect)},
    {"ldap_bind_sW", 305, reinterpret_cast<const void*>(&ldap_bind_sW)},
    {"ldap_search_sW", 306, reinterpret_cast<const void*>(&ldap_search_sW)},
    {"ldap_search_ext_sW", 307, reinterpret_cast<const void*>(&ldap_search_ext_sW)},
    {"ldap_count_entries", 308, reinterpret_cast<const void*>(&ldap_count_entries)},
    {"ldap_first_entry", 309, reinterpret_cast<const void*>(&ldap_first_entry)},
    {"ldap_next_entry", 310, reinterpret_cast<const void*>(&ldap_next_entry)},
    {"ldap_first_attributeW", 311, reinterpret_cast<const void*>(&ldap_first_attributeW)},
    {"ldap_next_attributeW", 312, reinterpret_cast<const void*>(&ldap_next_attributeW)},
    {"ldap_get_valuesW", 313, reinterpret_cast<const void*>(&ldap_get_valuesW)},
    {"ldap_count_valuesW", 314, reinterpret_cast<const void*>(&ldap_count_valuesW)},
    {"ldap_value_freeW", 315, reinterpret_cast<const void*>(&ldap_value_freeW)},
    {"ldap_memfreeW", 316, reinterpret_cast<const void*>(&ldap_memfreeW)},
    {"ber_free", 317, reinterpret_cast<const void*>(&ber_free)},
    {"ldap_msgfree", 318, reinterpret_cast<const void*>(&ldap_msgfree)},
    {"ldap_unbind", 319, reinterpret_cast<const void*>(&ldap_unbind)},
    // "wininet.dll": the internet calls bound at run time (WinInet.h).
    {"InternetAttemptConnect", 0, reinterpret_cast<const void*>(&InternetAttemptConnect)},
    {"InternetCloseHandle", 0, reinterpret_cast<const void*>(&InternetCloseHandle)},
    {"InternetReadFile", 0, reinterpret_cast<const void*>(&InternetReadFile)},
    {"InternetOpenUrlW", 0, reinterpret_cast<const void*>(&InternetOpenUrlW)},
    {"InternetGetConnectedState", 0, reinterpret_cast<const void*>(&InternetGetConnectedState)},
    {"InternetSetOptionW", 0, reinterpret_cast<const void*>(&InternetSetOptionW)},
    {"InternetQueryOptionW", 0, reinterpret_cast<const void*>(&InternetQueryOptionW)},
    {"InternetOpenW", 0, reinterpret_cast<const void*>(&InternetOpenW)},
    {"InternetSetStatusCallback", 0, reinterpret_cast<const void*>(&InternetSetStatusCallback)},
    {"HttpQueryInfoW", 0, reinterpret_cast<const void*>(&HttpQueryInfoW)},
    {"InternetConnectW", 0, reinterpret_cast<const void*>(&InternetConnectW)},
    {"HttpOpenRequestW", 0, reinterpret_cast<const void*>(&HttpOpenRequestW)},
    {"HttpSendRequestW", 0, reinterpret_cast<const void*>(&HttpSendRequestW)},
    {"InternetGoOnline", 0, reinterpret_cast<const void*>(&InternetGoOnline)},
    {"InternetErrorDlg", 0, reinterpret_cast<const void*>(&InternetErrorDlg)},
    {"InternetCrackUrlW", 0, reinterpret_cast<const void*>(&InternetCrackUrlW)},
    // "setupapi.dll": device information (WinSetupApi.h).
    {"SetupDiGetClassDevsW", 0, reinterpret_cast<const void*>(&SetupDiGetClassDevsW)},
    {"SetupDiEnumDeviceInfo", 0, reinterpret_cast<const void*>(&SetupDiEnumDeviceInfo)},
    {"SetupDiGetDeviceInstanceIdW", 0, reinterpret_cast<const void*>(&SetupDiGetDeviceInstanceIdW)},
    {"SetupDiDestroyDeviceInfoList", 0, reinterpret_cast<const void*>(&SetupDiDestroyDeviceInfoList)},
    {"SetupDiEnumDeviceInterfaces", 0, reinterpret_cast<const void*>(&SetupDiEnumDeviceInterfaces)},
    {"SetupDiGetDeviceInterfaceDetailW", 0, reinterpret_cast<const void*>(&SetupDiGetDeviceInterfaceDetailW)},
    {"SetupDiGetDeviceRegistryPropertyW", 0, reinterpret_cast<const void*>(&SetupDiGetDeviceRegistryPropertyW)},
    {"SetupDiGetClassDevsExW", 0, reinterpret_cast<const void*>(&SetupDiGetClassDevsExW)},
    {"SetupDiGetINFClassW", 0, reinterpret_cast<const void*>(&SetupDiGetINFClassW)},
    {"SetupDiCreateDeviceInfoList", 0, reinterpret_cast<const void*>(&SetupDiCreateDeviceInfoList)},
    {"SetupDiCreateDeviceInfoW", 0, reinterpret_cast<const void*>(&SetupDiCreateDeviceInfoW)},
    {"SetupDiSetDeviceRegistryPropertyW", 0, reinterpret_cast<const void*>(&SetupDiSetDeviceRegistryPropertyW)},
    {"SetupDiCallClassInstaller", 0, reinterpret_cast<const void*>(&SetupDiCallClassInstaller)},
    {"SetupDiSetClassInstallParamsW", 0, reinterpret_cast<const void*>(&SetupDiSetClassInstallParamsW)},
    {"SetupDiGetDeviceInstallParamsW", 0, reinterpret_cast<const void*>(&SetupDiGetDeviceInstallParamsW)},
    {"SetupDiGetDeviceInfoListDetailW", 0, reinterpret_cast<const void*>(&SetupDiGetDeviceInfoListDetailW)},
    {"SetupDiOpenDevRegKey", 0, reinterpret_cast<const void*>(&SetupDiOpenDevRegKey)},
    {"CM_Get_Device_ID_ExW", 0, reinterpret_cast<const void*>(&CM_Get_Device_ID_ExW)},
    // "newdev.dll": a driver for the devices of a hardware id (WinSetupApi.h).
    {"UpdateDriverForPlugAndPlayDevicesW", 0, reinterpret_cast<const void*>(&UpdateDriverForPlugAndPlayDevicesW)},
    // "UxTheme.dll": the themed push button (WinTheme.h).
    {"IsThemeActive", 0, reinterpret_cast<const void*>(&IsThemeActive)},
    {"OpenThemeData", 0, reinterpret_cast<const void*>(&OpenThemeData)},
    {"SetWindowTheme", 0, reinterpret_cast<const void*>(&SetWindowTheme)},
    {"CloseThemeData", 0, reinterpret_cast<const void*>(&CloseThemeData)},
    {"DrawThemeBackground", 0, reinterpret_cast<const void*>(&DrawThemeBackground)},
    // "comctl32.dll" (WinCommonControls.h).
    {"InitCommonControlsEx", 0, reinterpret_cast<const void*>(&InitCommonControlsEx)},
    {"_TrackMouseEvent", 0, reinterpret_cast<const void*>(&_TrackMouseEvent)},
    // "kernel32.dll", "shell32.dll" and "SHLWAPI.DLL": the calls looked up by
    // name (WinVersion.h, WinShell.h).
    {"IsWow64Process", 0, reinterpret_cast<const void*>(&IsWow64Process)},
    {"GetNativeSystemInfo", 0, reinterpret_cast<const void*>(&GetNativeSystemInfo)},
    {"CreateToolhelp32Snapshot", 0, reinterpret_cast<const void*>(&CreateToolhelp32Snapshot)},
    {"Process32NextW", 0, reinterpret_cast<const void*>(&Process32NextW)},
    {"RestartDialog", 59, reinterpret_cast<const void*>(&RestartDialog)},
    // "advapi32.dll": the membership test looked up by name.
    {"CheckTokenMembership", 0, reinterpret_cast<const void*>(&CheckTokenMembership)},
    {"DllGetVersion", 0, reinterpret_cast<const void*>(&DllGetVersion)},
    {"AssocQueryStringW", 0, reinterpret_cast<const void*>(&AssocQueryStringW)},
    {"GetUserGeoID", 0, reinterpret_cast<const void*>(&GetUserGeoID)},
    {"GetGeoInfoW", 0, reinterpret_cast<const void*>(&GetGeoInfoW)},
    // "MAPI32.DLL": Simple MAPI (WinMapi.h).
    {"MAPISendMail", 0, reinterpret_cast<const void*>(&MAPISendMail)},
    // "kernel32.dll" and "user32.dll": the computer's facts (WinSystemFacts.h, WinThread.h).
    {"GlobalMemoryStatusEx", 0, reinterpret_cast<const void*>(&GlobalMemoryStatusEx)},
    {"GetDiskFreeSpaceW", 0, reinterpret_cast<const void*>(&GetDiskFreeSpaceW)},
    {"GetDiskFreeSpaceExW", 0, reinterpret_cast<const void*>(&GetDiskFreeSpaceExW)},
    {"GetVolumeInformationW", 0, reinterpret_cast<const void*>(&GetVolumeInformationW)},
    {"EnumDisplayDevicesW", 0, reinterpret_cast<const void*>(&EnumDisplayDevicesW)},
    {"SetThreadAffinityMask", 0, reinterpret_cast<const void*>(&SetThreadAffinityMask)},
    {"GetThreadPriority", 0, reinterpret_cast<const void*>(&GetThreadPriority)},
    {"SetThreadPriority", 0, reinterpret_cast<const void*>(&SetThreadPriority)},
    // "OLE32" (WinWbem.h).
    {"CoSetProxyBlanket", 0, reinterpret_cast<const void*>(&CoSetProxyBlanket)},
    // "TAPI32": the telephony line (WinTapi.h).
    {"lineInitialize", 0, reinterpret_cast<const void*>(&lineInitialize)},
    {"lineShutdown", 0, reinterpret_cast<const void*>(&lineShutdown)},
    {"lineNegotiateAPIVersion", 0, reinterpret_cast<const void*>(&lineNegotiateAPIVersion)},
    {"lineGetDevCaps", 0, reinterpret_cast<const void*>(&lineGetDevCaps)},
    {"lineGetDevCapsA", 0, reinterpret_cast<const void*>(&lineGetDevCapsA)},
    {"lineOpen", 0, reinterpret_cast<const void*>(&lineOpen)},
    {"lineClose", 0, reinterpret_cast<const void*>(&lineClose)},
    {"lineMakeCall", 0, reinterpret_cast<const void*>(&lineMakeCall)},
    {"lineDrop", 0, reinterpret_cast<const void*>(&lineDrop)},
    {"lineDeallocateCall", 0, reinterpret_cast<const void*>(&lineDeallocateCall)},
    {"lineGetCallStatus", 0, reinterpret_cast<const void*>(&lineGetCallStatus)},
    {"lineGetID", 0, reinterpret_cast<const void*>(&lineGetID)},
    {"lineTranslateAddress", 0, reinterpret_cast<const void*>(&lineTranslateAddress)},
};

// Built-in entries a test has hidden.
std::vector<std::string>& HiddenEntries() {
    // Never deleted, like the map of held modules, so lookups made during static destruction still
    // find it. Callers hold g_heldLock while they use the returned reference.
    static auto* hidden = new std::vector<std::string>();
    return *hidden;
}

// Takes g_heldLock itself, because a test may change the list while another thread is looking up
// an entry.
bool IsHidden(const char* name) {
    std::lock_guard<std::mutex> guard(g_heldLock);
    for (const std::string& entry : HiddenEntries()) {
        if (entry == name) return true;
    }
    return false;
}

// The platform library's handle, derived from the address of a function linked into it. This must
// give the same base as the handles Hold returns, since GetProcAddress compares the two to decide
// whether the built-in table applies.
HMODULE PlatformModule() { return PlatformModuleFromAddress(reinterpret_cast<const void*>(&FCICreate)); }

// Folds ASCII letters only and leaves other characters as they are, so the result does not depend
// on the locale and keeps its length.
std::u16string Lower(std::u16string text) {
    for (char16_t& c : text) {
        if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
    }
    return text;
}

// A single separator of either kind makes the name a path, which Load then looks up on disk
// instead of among the built-in and loaded modules.
bool IsPath(const std::u16string& name) { return name.find_first_of(u"\\/") != std::u16string::npos; }

// Whether a bare name, in any case, is one of the libraries the platform module stands in for. The
// name must carry no folder: "CABINET.DLL" and "cabinet" match, "C:\App\cabinet.dll" does not.
// Most names are listed with and without ".dll", because callers use both. A library added to
// kBuiltInExports must be listed here too, or Load searches for it as a file.
bool IsCabinetName(const std::u16string& name) {
    std::u16string lower = Lower(name);
    return lower == u"cabinet.dll" || lower == u"cabinet" || lower == u"winspool.drv" || lower == u"printui.dll" ||
           lower == u"printui" || lower == u"mscms.dll" || lower == u"mscms" ||
           lower == u"activeds.dll" || lower == u"activeds" || lower == u"ws2_32.dll" || lower == u"ws2_32" ||
           lower == u"iphlpapi.dll" || lower == u"iphlpapi" || lower == u"icmp.dll" || lower == u"icmp" ||
           lower == u"wldap32.dll" || lower == u"wldap32" || lower == u"wininet.dll" || lower == u"wininet" ||
           lower == u"setupapi.dll" || lower == u"setupapi" || lower == u"uxtheme.dll" || lower == u"uxtheme" ||
           lower == u"comctl32.dll" || lower == u"comctl32" || lower == u"kernel32.dll" || lower == u"kernel32" ||
           lower == u"shell32.dll" || lower == u"shell32" || lower == u"shlwapi.dll" || lower == u"shlwapi" ||
           lower == u"mapi32.dll" || lower == u"mapi32" || lower == u"user32.dll" || lower == u"user32" ||
           lower == u"ole32.dll" || lower == u"ole32" || lower == u"tapi32.dll" || lower == u"tapi32" ||
           lower == u"advapi32.dll" || lower == u"advapi32" || lower == u"newdev.dll" || lower == u"newdev" ||
           lower == u"cfgmgr32.dll" || lower == u"cfgmgr32";
}

// A built-in library named by its path in the system folder.
bool IsBuiltInSystemPath(const std::u16string& name) {
    // The name is split at its last separator and both halves must match: the file as a built-in
    // name, the folder as the system folder. If that folder is "C:\Windows\System32", then
    // "c:\windows\system32\mscms.dll" is built in while "C:\App\mscms.dll" is left to the file
    // search.
    size_t slash = name.find_last_of(u"\\/");
    if (slash == std::u16string::npos || !IsCabinetName(name.substr(slash + 1))) return false;
    WCHAR system[MAX_PATH];
    UINT length = GetSystemDirectoryW(system, MAX_PATH);
    // GetSystemDirectoryW returns 0 on failure and the size it needs, at least MAX_PATH, when the
    // buffer is too small. Only a length between the two means that system holds that many
    // characters.
    return length > 0 && length < MAX_PATH && Lower(name.substr(0, slash)) == Lower(std::u16string(system, length));
}

// "wbem\wmiutils.dll", relative or in the system folder: the WMI texts.
bool IsWmiUtilities(const std::u16string& name) {
    std::u16string lower = Lower(name);
    // Both separators are accepted by folding "/" to "\" first, so "wbem/WMIUtils.dll" compares
    // equal to the tail below. The tail has to stay in lower case because it is compared with
    // lowered text.
    for (char16_t& c : lower)
        if (c == u'/') c = u'\\';
    const std::u16string tail = u"wbem\\wmiutils.dll";
    if (lower == tail) return true;
    WCHAR system[MAX_PATH];
    UINT length = GetSystemDirectoryW(system, MAX_PATH);
    return length > 0 && length < MAX_PATH && lower == Lower(std::u16string(system, length)) + u"\\" + tail;
}

// The module whose dynamic section the linker handle names.
HMODULE BaseOfLinkerHandle(void* linkerHandle) {
    // dladdr needs an address inside the module to report its base. The link map's l_ld, the
    // dynamic section, is such an address; l_addr is only the difference between linked and loaded
    // addresses, and is 0 for a program linked at a fixed address.
    link_map* map = nullptr;
    if (dlinfo(linkerHandle, RTLD_DI_LINKMAP, &map) != 0 || map == nullptr) return nullptr;
    Dl_info info;
    if (dladdr(map->l_ld, &info) == 0) return nullptr;
    return static_cast<HMODULE>(info.dli_fbase);
}

// Takes over one linker reference and turns it into a module handle. From here on the reference
// belongs to HeldModules, or is closed again if no base can be found, so the caller must not
// dlclose it in either case.
HMODULE Hold(void* linkerHandle) {
    HMODULE base = BaseOfLinkerHandle(linkerHandle);
    if (base == nullptr) {
        dlclose(linkerHandle);
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    std::lock_guard<std::mutex> guard(g_heldLock);
    // A base seen for the first time gets a zeroed entry, so its count starts at 1 below. For a
    // module already held, dlopen has returned the same linker handle again, so storing it loses
    // nothing. Two loads of one library give references 2 and need two FreeLibrary calls.
    Held& held = HeldModules()[base];
    held.linkerHandle = linkerHandle;
    ++held.references;
    return base;
}

// A new linker reference to a module already loaded; null when the handle
// is no loaded module.
void* LinkerReferenceTo(HMODULE module) {
    // The program is reached through dlopen's null name rather than through a file name.
    if (module == GetModuleHandleW(nullptr)) return dlopen(nullptr, RTLD_NOW);
    Dl_info info;
    // dladdr accepts any address within a module, so its base is compared with the handle: a
    // pointer into the middle of a library is not a handle and is refused.
    if (dladdr(module, &info) == 0 || info.dli_fbase != module || info.dli_fname == nullptr) return nullptr;
    // RTLD_NOLOAD makes dlopen answer null instead of loading the file again if the module has
    // gone in the meantime. A non-null result still counts as a reference, which the caller passes
    // to Hold or closes.
    return dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD);
}

// Adds a counted reference to a module that is already in the process. Load uses it for built-in
// and already loaded libraries, so that their handles can be given to FreeLibrary like any other.
HMODULE HoldLoaded(HMODULE module) {
    void* linkerHandle = LinkerReferenceTo(module);
    if (linkerHandle == nullptr) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    return Hold(linkerHandle);
}

// The file names tried for one name, in order: as written, then the shared
// library forms of a ".dll" name.
std::vector<std::u16string> Candidates(const std::u16string& name) {
    // Only the part after the last separator is examined, so a dot in a folder name does not count
    // as an extension. The folder keeps its separator and can be put straight in front of the new
    // file names.
    size_t slash = name.find_last_of(u"\\/");
    std::u16string folder = slash == std::u16string::npos ? std::u16string() : name.substr(0, slash + 1);
    std::u16string file = slash == std::u16string::npos ? name : name.substr(slash + 1);
    std::u16string stem;
    std::vector<std::u16string> candidates;
    // A name without a dot is taken to mean ".dll": "C:\App\kqutil" gives "C:\App\kqutil.dll",
    // "C:\App\libkqutil.so" and "C:\App\kqutil.so", and the bare name itself is not tried.
    if (file.find(u'.') == std::u16string::npos) {
        stem = file;
        candidates.push_back(name + u".dll");
    } else {
        candidates.push_back(name);
        // Other extensions leave stem empty, so "filter.ocx" is tried only as written. The size
        // test also leaves a file called just ".dll" without a stem, which would otherwise produce
        // "lib.so".
        if (file.size() > 4 && Lower(file.substr(file.size() - 4)) == u".dll") stem = file.substr(0, file.size() - 4);
    }
    if (!stem.empty()) {
        candidates.push_back(folder + u"lib" + stem + u".so");
        candidates.push_back(folder + stem + u".so");
    }
    return candidates;
}

HMODULE LoadFromFiles(const std::u16string& name) {
    // The first candidate that exists settles the outcome. If dlopen refuses it, the search ends
    // with ERROR_BAD_EXE_FORMAT and later candidates are not tried; ERROR_MOD_NOT_FOUND means that
    // no candidate was there at all.
    for (const std::u16string& candidate : Candidates(name)) {
        std::string linuxPath;
        if (!PlatformWindowsPathToLinux(candidate.c_str(), linuxPath)) continue;
        // Checking for the file first is what separates the two errors, since dlopen returns null
        // both for a missing file and for one it cannot load.
        if (access(linuxPath.c_str(), F_OK) != 0) continue;
        void* linkerHandle = dlopen(linuxPath.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (linkerHandle == nullptr) {
            SetLastError(ERROR_BAD_EXE_FORMAT);
            return nullptr;
        }
        return Hold(linkerHandle);
    }
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
}

// The folder of the running program with its trailing backslash, so that Load can append a file
// name directly; empty when the program's path cannot be had.
std::u16string ProgramFolder() {
    WCHAR path[4096];
    DWORD length = GetModuleFileNameW(nullptr, path, 4096);
    // GetModuleFileNameW returns the buffer size when it had to cut the path, so 4096 means an
    // incomplete path, whose folder could be the wrong one.
    if (length == 0 || length >= 4096) return std::u16string();
    std::u16string text(path, length);
    size_t slash = text.find_last_of(u'\\');
    return slash == std::u16string::npos ? std::u16string() : text.substr(0, slash + 1);
}

// Decides where a name comes from, and the order matters. Built-in libraries named by their system
// path go first, because the next test would send them to the disk. Other paths are looked up only
// as files. A bare name is tried as a built-in library, then as a module already loaded, and last
// as a file in the program's folder; the current directory and the linker's search path are not
// consulted for it.
HMODULE Load(const std::u16string& name) {
    if (name.empty()) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    if (IsBuiltInSystemPath(name) || IsWmiUtilities(name)) return HoldLoaded(PlatformModule());
    if (IsPath(name)) return LoadFromFiles(name);
    if (IsCabinetName(name)) return HoldLoaded(PlatformModule());
    // GetModuleHandleW compares names without folder, extension or "lib" prefix, so "kqutil.dll"
    // finds a loaded "libkqutil.so" wherever it came from. It takes no reference, hence
    // HoldLoaded.
    if (HMODULE loaded = GetModuleHandleW(name.c_str())) return HoldLoaded(loaded);
    std::u16string folder = ProgramFolder();
    if (folder.empty()) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    return LoadFromFiles(folder + name);
}

// Converts text, which must not be null, from the ANSI code page; false when the conversion fails.
bool Ansi(LPCSTR text, std::u16string& wide) {
    // A length of -1 makes the count include the terminator: "abc" gives 4, the string is sized to
    // 4 for the second call and then cut to 3. An empty text gives 1 and succeeds with an empty
    // string, which Load refuses later.
    int length = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
    if (length <= 0) return false;
    wide.assign(static_cast<size_t>(length), u'\0');
    MultiByteToWideChar(CP_ACP, 0, text, -1, wide.data(), length);
    wide.resize(static_cast<size_t>(length) - 1);
    return true;
}

}  // namespace

// Lets a test make GetProcAddress fail for a built-in name, and undo it. A name is stored at most
// once, so hiding it twice still takes only one call to show it again. Loading the library itself
// is unaffected.
void PlatformHideBuiltInEntry(const char* name, bool hidden) {
    if (name == nullptr) return;
    std::lock_guard<std::mutex> guard(g_heldLock);
    std::vector<std::string>& entries = HiddenEntries();
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        if (*it == name) {
            // erase invalidates the iterator, so the function has to return here rather than go on
            // with the loop.
            if (!hidden) entries.erase(it);
            return;
        }
    }
    if (hidden) entries.push_back(name);
}

HMODULE LoadLibraryExW(LPCWSTR fileName, HANDLE file, DWORD flags) {
    // The checks come before Load because its string parameter cannot be built from a null
    // pointer. A file handle and the two flags that ask for a module without normal loading are
    // refused; other flags are accepted and have no effect.
    if (fileName == nullptr || file != nullptr ||
        (flags & (LOAD_LIBRARY_AS_DATAFILE | DONT_RESOLVE_DLL_REFERENCES)) != 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return Load(fileName);
}

HMODULE LoadLibraryW(LPCWSTR fileName) { return LoadLibraryExW(fileName, nullptr, 0); }

// Only converts the name; the file and flags are checked by LoadLibraryExW.
HMODULE LoadLibraryExA(LPCSTR fileName, HANDLE file, DWORD flags) {
    std::u16string wide;
    if (fileName == nullptr || !Ansi(fileName, wide)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return LoadLibraryExW(wide.c_str(), file, flags);
}

HMODULE LoadLibraryA(LPCSTR fileName) { return LoadLibraryExA(fileName, nullptr, 0); }

// Gives back one reference taken through Hold. A handle that was merely looked up, for instance
// with GetModuleHandleW, is not in the map unless the module is also held, and fails with
// ERROR_INVALID_HANDLE.
BOOL FreeLibrary(HMODULE module) {
    void* linkerHandle = nullptr;
    {
        std::lock_guard<std::mutex> guard(g_heldLock);
        auto found = HeldModules().find(module);
        if (found == HeldModules().end()) {
            SetLastError(ERROR_INVALID_HANDLE);
            return FALSE;
        }
        // Copied out first, because erasing the entry on the last reference destroys it.
        linkerHandle = found->second.linkerHandle;
        if (--found->second.references == 0) HeldModules().erase(found);
    }
    // Called after the lock is released: dlclose may run the library's destructors, and one that
    // calls FreeLibrary or GetProcAddress would otherwise block on g_heldLock.
    dlclose(linkerHandle);
    return TRUE;
}

// Finds an entry by name or ordinal: for the platform module first in kBuiltInExports, then, for
// names only, among the symbols the dynamic linker knows. A null module means the program. No
// reference is kept, so the address is good only while the module stays loaded.
FARPROC GetProcAddress(HMODULE module, LPCSTR procName) {
    if (module == nullptr) module = GetModuleHandleW(nullptr);
    if (procName == nullptr) {
        SetLastError(ERROR_PROC_NOT_FOUND);
        return nullptr;
    }
    // By Windows convention a procName whose value fits in 16 bits is an ordinal and not a
    // pointer. It must not be read as text: the value 204 selects SetDefaultPrinterW through the
    // ordinal column.
    const bool byOrdinal = reinterpret_cast<ULONG_PTR>(procName) <= 0xFFFF;
    if (module == PlatformModule()) {
        // A null procName was refused above, so ordinal 0 never matches.
        for (const BuiltInExport& entry : kBuiltInExports) {
            if (byOrdinal ? entry.ordinal == reinterpret_cast<ULONG_PTR>(procName)
                          : std::string(entry.name) == procName) {
                // A hidden entry ends the lookup here; falling through to dlsym could still find
                // the function by its symbol name. Hiding applies to names, so an ordinal lookup
                // is not affected.
                if (!byOrdinal && IsHidden(entry.name)) {
                    SetLastError(ERROR_PROC_NOT_FOUND);
                    return nullptr;
                }
                return reinterpret_cast<FARPROC>(const_cast<void*>(entry.address));
            }
        }
    }
    // Shared libraries on this platform export symbols by name only, so an ordinal that the table
    // does not have cannot be looked up any further.
    if (byOrdinal) {
        SetLastError(ERROR_PROC_NOT_FOUND);
        return nullptr;
    }
    void* linkerHandle = LinkerReferenceTo(module);
    if (linkerHandle == nullptr) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    void* symbol = dlsym(linkerHandle, procName);
    // The reference was needed only for the dlsym call. Closing it does not unload the module,
    // which was loaded before and keeps its other references.
    dlclose(linkerHandle);
    if (symbol == nullptr) {
        SetLastError(ERROR_PROC_NOT_FOUND);
        return nullptr;
    }
    return reinterpret_cast<FARPROC>(symbol);
}

// Looks up a module that is already loaded, without loading one. Unless the caller asks for an
// unchanged count, success also takes a reference that FreeLibrary has to give back.
BOOL GetModuleHandleExW(DWORD flags, LPCWSTR moduleName, HMODULE* module) {
    if (module == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    *module = nullptr;
    HMODULE found = nullptr;
    if ((flags & GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS) != 0) {
        // With this flag moduleName is not text but an address inside the wanted module, so it
        // must be handled before the branches that read it as a string.
        found = PlatformModuleFromAddress(moduleName);
    } else if (moduleName != nullptr && IsCabinetName(moduleName)) {
        // Built-in names need their own branch because no loaded file is called "wininet" or the
        // like; GetModuleHandleW itself recognises only "kernel32" in this way. A null name goes
        // to that function and means the program.
        found = PlatformModule();
    } else {
        found = GetModuleHandleW(moduleName);
    }
    if (found == nullptr) return FALSE;
    // The result is stored only after the reference has been taken, so on failure the caller is
    // left with the null written at the start.
    if ((flags & GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT) == 0 && HoldLoaded(found) == nullptr) return FALSE;
    *module = found;
    return TRUE;
}
