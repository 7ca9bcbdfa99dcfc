#pragma once
// Spooler: whether a job's output name designates a file rather than the
// queue's port.
#include "utilities/ground/CZString.h"
#include "utilities/ground/KqUtilApi.h"
#include "platform/system/WinTypes.h"

class Spooler {
public:
    Spooler();
    virtual ~Spooler();

    // Not implemented: raises ExceptionSpoolerFailure.
    ULONGLONG GetCapabilities();
    // False for an empty name and for the queue's own port (or one of its
    // comma-separated ports). Otherwise true when the name can be a file:
    // an existing file that may be opened for writing, or a new file whose
    // folder exists. Nothing is created.
    bool IsPrintToFile(HANDLE printer, const CZString& outputName);
};
