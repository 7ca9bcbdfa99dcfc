#include "environment/Application.h"

#include "utilities/utilitiesdll/machine/DriverLoadedContext.h"
#include "utilities/ground/Exceptions.h"
#include "utilities/utilitiesdll/machine/OperatingSystem.h"
#include "utilities/ground/ThrowSupport.h"
#include "utilities/utilitiesdll/threads/ZProcess.h"
#include "utilities/utilitiesdll/strings/ZelorUtilities.h"
#include "platform/process/WinThread.h"
#include "platform/windows/WinUser.h"
#include "platform/files/WinVersion.h"

namespace {

CZString Cleaned(const CZString& text) {
    CZString cleaned = text;
    cleaned.MakeLower();
    cleaned.Remove(u'"');
    cleaned.TrimLeft();
    cleaned.TrimRight();
    return cleaned;
}

// Up to and including ".exe"; empty when it holds none.
CZString UpToExe(const CZString& cleaned) {
    const int exe = cleaned.Find(u".exe");
    return exe >= 0 ? cleaned.Left(exe + 4) : CZString();
}

}  // namespace

Application::Application() = default;
Application::~Application() = default;

bool Application::IsApplicationFromAdobeAcrobatFamily(const CZString& fileName) {
    CZString name = fileName;
    name.MakeLower();
    return name == u"acrobat.exe" || name == u"acrord32.exe" || name == u"acrord64.exe";
}

bool Application::IsApplicationMicrosoftWord(const CZString& fileName) {
    return fileName.CompareNoCase(u"winword.exe") == 0;
}

bool Application::IsCallingApplicationUsingPhotoWizDll() { return GetModuleHandleW(u"photowiz.dll") != nullptr; }

bool Application::DoesApplicationNeedCustomSizeRemovedFromPrintCapabilitiesXml() {
    return IsCallingApplicationUsingPhotoWizDll();
}

bool Application::IsMsBinderTempSpoolFile(const CZString& path) {
    if (path.IsEmpty()) return false;
    CZString lower = path;
    lower.MakeLower();
    return lower.Find(u".tmp") >= 0 && lower.Find(u"\\obd") >= 0;
}

CZString Application::GetCallingApplicationPathAndFilename() {
    CZString path = UpToExe(Cleaned(OperatingSystem::GetNameOfModule(nullptr, true)));
    if (!path.IsEmpty()) return path;
    const CZString commandLine = Cleaned(CZString(GetCommandLineW()));
    path = UpToExe(commandLine);
    return path.IsEmpty() ? commandLine : path;
}

CZString Application::GetCallingApplicationOrDllPathAndFilename() {
    CZString result = GetCallingApplicationPathAndFilename();
    const CZString fileName = ZelorUtilities::getFileNameFromFullPath(result);
    if (fileName == u"splwow64.exe") {
        DWORD client = 0;
        if (OperatingSystem::IsOsVersionWin7OrLater()) client = DriverLoadedContext().GetClientApplicationProcessId();
        if (client == 0) {
            HWND foreground = GetForegroundWindow();
            HWND parent = foreground != nullptr ? GetParent(foreground) : nullptr;
            GetWindowThreadProcessId(parent != nullptr ? parent : foreground, &client);
        }
        ZProcess process;
        result = process.GetProcessExecutableName(client);
        result.MakeLower();
        if (ZelorUtilities::getFileNameFromFullPath(result) == u"splwow64.exe") result = CZString(u"explorer.exe");
    } else if (fileName == u"rundll32.exe") {
        CZString commandLine(GetCommandLineW());
        commandLine.MakeLower();
        const int start = commandLine.Find(u"rundll32.exe");
        result = start >= 0 && commandLine.GetLength() > start + 13 ? commandLine.Mid(start + 13) : CZString();
    }
    result.MakeLower();
    return result;
}

CZString Application::GetCallingApplicationFilename() {
    return ZelorUtilities::getFileNameFromFullPath(GetCallingApplicationOrDllPathAndFilename());
}

CZString Application::GetCallingApplicationOrDllVersionString() {
    OperatingSystem os;
    ULONGLONG version = 0;
    if (!os.GetFileVersion(GetCallingApplicationPathAndFilename(), version)) return CZString();
    return ZelorUtilities::GetDisplayableFileVersion(version);
}

CZString Application::GetCallingApplicationFilenameWithoutExtensionOrSpaces() {
    return ZelorUtilities::GetNameWithoutExtensionOrSpaces(GetCallingApplicationFilename());
}

bool Application::IsCallingApplicationTheBoundsCheckerTestApp() {
    return Application().GetCallingApplicationFilenameWithoutExtensionOrSpaces() == u"testit";
}

// Files here carry no version resources, so neither the file nor the
// calling application's file has a block and the description is empty.
CZString Application::GetCallingApplicationDescription(const CZString& path) {
    if (path.IsEmpty()) ZLR_THROW(ExceptionApplicationFailure, u"no application file to describe (empty path)");
    OperatingSystem os;
    if (os.GetFileVersionBlock(path) == nullptr) os.GetFileVersionBlock(GetCallingApplicationOrDllPathAndFilename());
    return CZString();
}

CZString Application::GetCallingApplicationDescription() {
    return GetCallingApplicationDescription(GetCallingApplicationPathAndFilename());
}

bool Application::GetApplicationNameAndVersionForZpif(CZString& name, CZString& version) {
    name.Empty();
    version.Empty();
    try {
        Application application;
        name = application.GetCallingApplicationFilename();
        version = application.GetCallingApplicationOrDllVersionString();
        version.TrimLeft();
        version.TrimRight();
        return true;
    } catch (const ZelorException& e) {
        ZelorException::DisplayExceptionMessage(
            false, false, &e, CZString(__FILE__), __LINE__, CZString(__func__), nullptr, nullptr, CZString(),
            CZString(u"An exception occurred while getting application name or version."));
        return false;
    }
}
