#include "installer/installer2/wizard/InstallerEntry.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <memory>

#include "installer/installer2/wizard/InstallerDataModule.h"
#include "installer/installer2/wizard/InstallerWizard.h"
#include "platform/system/WinError.h"
#include "platform/windows/WinMessageBox.h"
#include "platform/registry/WinRegistry.h"
#include "platform/files/WinFile.h"
#include "platform/process/WinMutex.h"
#include "platform/process/WinThread.h"
#include "utilities/utilitiesdll/strings/ByteBuffer.h"
#include "utilities/utilitiesdll/strings/ZelorUtilities.h"

namespace {

void MakeProgramFolderCurrent() {
    WCHAR path[MAX_PATH + 1] = {};
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    CZString folder(path, static_cast<int>(length));
    const int slash = folder.ReverseFind(u'\\');
    if (slash < 0) return;
    folder = folder.Left(slash + 1);
    SetCurrentDirectoryW(folder.c_str());
}

// The error of a write to the user's part of the machine store (what a
// read-only or full machine root refuses first); ERROR_SUCCESS when it takes
// writes. Nothing is left behind.
LSTATUS StoreWriteError() {
    HKEY key = nullptr;
    LSTATUS status = RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\Zelor\\Installer2", 0, nullptr,
                                     REG_OPTION_NON_VOLATILE, KEY_SET_VALUE, nullptr, &key, nullptr);
    if (status != ERROR_SUCCESS) return status;
    const DWORD one = 1;
    status = RegSetValueExW(key, u"StoreCheck", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&one), sizeof one);
    if (status == ERROR_SUCCESS) status = RegDeleteValueW(key, u"StoreCheck");
    RegCloseKey(key);
    return status;
}

// Says why nothing can be installed when the store takes no writes: in a
// message box and on standard error. False then.
// Why the installation cannot start: on stderr and in a message box.
void SayCannotStart(CZString text) {
    text.TrimRight();
    const ByteBuffer utf8 = ZelorUtilities::UTF8_Encode(text.c_str(), text.GetLength());
    std::string line(utf8.begin(), utf8.end());
    line.erase(std::remove(line.begin(), line.end(), '\0'), line.end());
    std::fprintf(stderr, "ZDriverInstaller: %s\n", line.c_str());
    MessageBoxW(nullptr, text.c_str(), u"Zelor Print Driver Installer", MB_OK | MB_ICONERROR);
}

bool StoreWritable() {
    const LSTATUS error = StoreWriteError();
    if (error == ERROR_SUCCESS) return true;
    // A read-only or full store is the whole cause; any other refusal is
    // followed by the system's text of it.
    CZString text = CZString(u"The installation cannot start: ");
    if (error == ERROR_WRITE_PROTECT) {
        text += u"this computer's settings store is read-only.";
    } else if (error == ERROR_DISK_FULL) {
        text += u"the disk of this computer's settings store is full.";
    } else {
        text += CZString(u"this computer's settings store could not be written. ") +
                ZelorUtilities::FormatLastErrorDisplayString(static_cast<DWORD>(error));
    }
    SayCannotStart(text);
    return false;
}

}  // namespace

SingleInstanceMutex::~SingleInstanceMutex() {
    if (m_handle == nullptr) return;
    if (m_owned) ReleaseMutex(m_handle);
    CloseHandle(m_handle);
}

bool SingleInstanceMutex::Acquire() {
    if (m_handle != nullptr) return m_owned;
    m_handle = CreateMutexW(nullptr, TRUE, InstallerDataModule::kMutexName);
    if (m_handle == nullptr) {
        // Not another instance: the lock itself could not be made.
        const DWORD error = GetLastError();
        SayCannotStart(CZString(u"The installation cannot start: its lock against a second installer could not be "
                                u"made. ") +
                       ZelorUtilities::FormatLastErrorDisplayString(error));
    }
    m_owned = m_handle != nullptr && GetLastError() != ERROR_ALREADY_EXISTS;
    return m_owned;
}

bool RunWizardIfOnlyInstance(InstallerDataModule& module, SingleInstanceMutex& mutex) {
    if (!mutex.Acquire()) return false;
    module.SetRanWizardAsOwner();
    RunInstallWizard(module);
    return true;
}

int ExitStatusOf(const InstallerDataModule& module) {
    switch (module.installOutcome) {
    case InstallOutcome::AllInstalled: return kExitInstalled;
    case InstallOutcome::SomeFailed: return kExitSomeFailed;
    default: return kExitNothing;
    }
}

int RunInstaller(const char* commandLine) {
    int status = kExitNotRun;
    try {
        MakeProgramFolderCurrent();
        if (!StoreWritable()) return kExitNotRun;
        SingleInstanceMutex mutex;
        auto module = std::make_unique<InstallerDataModule>(CZString(commandLine != nullptr ? commandLine : ""));
        if (module->LoadConfiguration() && RunWizardIfOnlyInstance(*module, mutex)) status = ExitStatusOf(*module);
        // The module goes first: its folder is removed while the mutex is held.
        module.reset();
    } catch (...) {
        status = kExitNotRun;
    }
    return status;
}
