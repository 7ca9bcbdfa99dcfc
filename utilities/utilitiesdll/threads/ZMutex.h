#pragma once
// ZMutex: a named mutex shared by the processes of every account on the
// machine. One object stands for one hold: Wait takes it, the destructor
// gives back what this object took and closes the handle.
#include "utilities/ground/CZString.h"
#include "utilities/ground/KqUtilApi.h"
#include "platform/system/WinTypes.h"

class KQUTIL_API ZMutex {
public:
    // Creates or opens the mutex without taking it; holds no handle when
    // that fails.
    explicit ZMutex(const CZString& name);
    // A copy holds its own duplicate of the handle (none when the source
    // holds none) and no hold of its own.
    ZMutex(const ZMutex& other);
    ZMutex& operator=(const ZMutex& other);
    virtual ~ZMutex();

    // WAIT_OBJECT_0 or WAIT_ABANDONED (owned), WAIT_TIMEOUT or WAIT_FAILED;
    // ERROR_INVALID_HANDLE (6) at once without a handle.
    DWORD Wait(unsigned long milliseconds);

private:
    void ReleaseAndClose();

    HANDLE m_hMutex = nullptr;
    unsigned m_uHolds = 0;  // successful waits of this object
};
