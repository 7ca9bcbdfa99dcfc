#pragma once
// ElementsToInstall: the ordered print queues, scanners and software
// packages the pages chose, which the installation steps work through and
// the report, the registration start and information forwarding read.
#include <vector>

#include "installer/installer2/InstallerRecords.h"

struct ElementToInstall {
    CZString portName;
    int connection = 2;  // 1 USB, 2 network, 0 other
    CZString address;
    CZString dnsName;
    CZString ipAddress;
    CZString usbPort;
    bool makeDefault = false;
    bool share = false;
    CZString queueName;
    CZString modelKey;
    ModelDescription modelInfo;
    DriverEntry driver;
    TargetEnvironment target;
    int buildInstallType = 0;
    int result = 0;  // 0 not tried, 1 installed, 2 failed
    CZString resultText;
    CZString errorText;
    // The report's advice for the failure (a text number); 0 for the
    // printer's address and cable.
    UINT adviceText = 0;
};

class ElementsToInstall {
public:
    void Append(const ElementToInstall& element) { m_elements.push_back(element); }
    int GetCount() const { return static_cast<int>(m_elements.size()); }
    // Throws ExceptionIndexOutOfBounds for an index outside the list.
    ElementToInstall& At(int index);
    void Clear() { m_elements.clear(); }
    // Drops the elements from index count on (none when count is not below
    // the size).
    void RemoveFrom(int count) {
        if (count >= 0 && count < GetCount()) m_elements.resize(static_cast<size_t>(count));
    }

private:
    std::vector<ElementToInstall> m_elements;
};
