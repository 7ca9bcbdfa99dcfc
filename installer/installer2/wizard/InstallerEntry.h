#pragma once
// The installer's start: the program's folder made current, the data
// module built and loaded, the single-instance mutex taken, the wizard run.
// The exit status tells a deployment script what happened (InstallerExit).
#include "platform/system/WinTypes.h"

class InstallerDataModule;

// The named mutex "ZDRIVERINSTALLER_MUTEX", owned while the wizard runs;
// released and closed at destruction.
class SingleInstanceMutex {
public:
    SingleInstanceMutex() = default;
    ~SingleInstanceMutex();
    SingleInstanceMutex(const SingleInstanceMutex&) = delete;
    SingleInstanceMutex& operator=(const SingleInstanceMutex&) = delete;
    // False when it cannot be made or another instance has it.
    bool Acquire();

private:
    HANDLE m_handle = nullptr;
    bool m_owned = false;
};

// Runs the wizard on the loaded module when this instance takes the mutex;
// false, with nothing done, when another instance has it.
bool RunWizardIfOnlyInstance(InstallerDataModule& module, SingleInstanceMutex& mutex);

// The program's exit status.
enum InstallerExit {
    kExitInstalled = 0,     // every element tried was installed
    kExitSomeFailed = 1,    // some elements failed, others were installed
    kExitNothing = 2,       // nothing installed: every element failed, or the run stopped before
    kExitNotRun = 3,        // no configuration, another instance running, or an unexpected error
};
// The status of a wizard that ran, from its outcome.
int ExitStatusOf(const InstallerDataModule& module);

int RunInstaller(const char* commandLine);
