#pragma once
// ElementsToInstall: the ordered print queues, scanners and software
// packages the pages chose, which the installation steps work through and
// the report, the registration start and information forwarding read.
#include <vector>

#include "installer/installer2/records/InstallerRecords.h"

struct ElementToInstall {
    CZString portName;
    int connection = Connection::Network;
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
    int buildInstallType = InstallType::Undecided;
    int result = ElementResult::NotTried;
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
    const ElementToInstall& At(int index) const;
    void Clear() { m_elements.clear(); }
    // Drops the elements from index count on (none when count is not below
    // the size).
    void RemoveFrom(int count) {
        if (count >= 0 && count < GetCount()) m_elements.resize(static_cast<size_t>(count));
    }

private:
    std::vector<ElementToInstall> m_elements;
};
