#pragma once
// LocalPort: a port of the local port monitor.
#include "utilities/ground/CZString.h"
#include "utilities/ground/KqUtilApi.h"

class LocalPort {
public:
    LocalPort();
    virtual ~LocalPort();

    // True when a port of that name can be opened.
    bool OpenPort(const CZString& portName);
    // True when the port exists or was created.
    bool AddLocalPort(const CZString& portName);

private:
    CZString m_name;
};
