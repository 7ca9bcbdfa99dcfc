#include "installer/installer2/InstallerEntry.h"

#include <memory>

#include "installer/installer2/InstallerDataModule.h"
#include "installer/installer2/InstallerWizard.h"
#include "platform/WinError.h"
#include "platform/WinFile.h"
#include "platform/WinMutex.h"
#include "platform/WinThread.h"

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

}  // namespace

SingleInstanceMutex::~SingleInstanceMutex() {
    if (m_handle == nullptr) return;
    if (m_owned) ReleaseMutex(m_handle);
    CloseHandle(m_handle);
}

bool SingleInstanceMutex::Acquire() {
    if (m_handle != nullptr) return m_owned;
    m_handle = CreateMutexW(nullptr, TRUE, InstallerDataModule::kMutexName);
    m_owned = m_handle != nullptr && GetLastError() != ERROR_ALREADY_EXISTS;
    return m_owned;
}

bool RunWizardIfOnlyInstance(InstallerDataModule& module, SingleInstanceMutex& mutex) {
    if (!mutex.Acquire()) return false;
    module.SetRanWizardAsOwner();
    RunInstallWizard(module);
    return true;
}

int RunInstaller(const char* commandLine) {
    try {
        MakeProgramFolderCurrent();
        SingleInstanceMutex mutex;
        auto module = std::make_unique<InstallerDataModule>(CZString(commandLine != nullptr ? commandLine : ""));
        if (module->LoadConfiguration()) RunWizardIfOnlyInstance(*module, mutex);
        // The module goes first: its folder is removed while the mutex is held.
        module.reset();
    } catch (...) {
    }
    return 0;
}
