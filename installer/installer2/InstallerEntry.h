#pragma once
// The installer's start: the program's folder made current, the data
// module built and loaded, the single-instance mutex taken, the wizard run.
// Every path, an escaping exception included, answers 0.
#include "platform/WinTypes.h"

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

int RunInstaller(const char* commandLine);
