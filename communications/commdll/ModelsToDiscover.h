#pragma once
// ModelsToDiscover: the printer models a discovery is restricted to. An empty
// filter lets every device through.
#include <vector>
#include "communications/commdll/KqComsApi.h"
#include "communications/commdll/PrintingDevice.h"
#include "utilities/ground/CZString.h"

struct KQCOMS_API _ModelToDiscover {
    CZString m_Printer;       // model name
    CZString m_PnpID;         // USB PnP id
    CZString m_USBVendor;     // USB vendor id
    CZString m_USBProductID;  // USB product id
    CZString m_SysObjectID;   // sysObjectID values, comma-separated
};

class KQCOMS_API ModelsToDiscover {
public:
    ModelsToDiscover();
    ModelsToDiscover(const ModelsToDiscover&) = default;
    ModelsToDiscover& operator=(const ModelsToDiscover&) = default;
    virtual ~ModelsToDiscover();

    // Appends unless an entry with all five texts equal (exact) is there.
    void AddModelIfUnique(const _ModelToDiscover& entry);
    // Removes the devices matching no entry and completes USB matches; with
    // no entries the vector stays as it is.
    void ValidateDiscoveredPrintingDevices(std::vector<PrintingDevice>& devices) const;

    const std::vector<_ModelToDiscover>& GetModels() const { return m_Models; }

private:
    bool Matches(const _ModelToDiscover& entry, PrintingDevice& device) const;

    std::vector<_ModelToDiscover> m_Models;
};
