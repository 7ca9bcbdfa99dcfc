#pragma once
// MainDlg: the printer search page (template 101): it hosts the discovery
// control and turns its selection into the choice's selected devices.
#include <memory>
#include <vector>

#include "communications/commdll/PrintingDevice.h"
#include "installer/installer2/pages/BaseWindow.h"
#include "installer/installer2/records/InstallerContext.h"
#include "uicomponent/discovery/DeviceDiscoveryUIMolecule.h"

class UIServices;

// What the search page reads, and the choice it sets.
using SearchPageRecords = StepRecords<const InstallerEnvironment, const InstallerSettings, const InstallerModelData,
                                      InstallerChoice>;

// What the printer step hands the search page.
struct SearchParameters {
    DWORD featureFlags = 0;       // the control's views
    DWORD discoveryMethods = 0;
    bool hideExtendedSearch = false;
    CZString portValue;
    CZString gatewayAndSubnet;
    bool forcePrinterDetection = false;
    int installScreen = PSC_DISCOVERED_PRINTERS;  // after a choice: the selection context
    CZString walkupHtmlFile;                      // may hold path variables
    bool scanDriverSupportsIPv6 = false;
    CZString communityName;
};

class MainDlg : public BaseWindow {
public:
    static constexpr int kPlaceholderId = 1086;
    // The installer's settings key of the control, below HKEY_LOCAL_MACHINE.
    static constexpr char16_t kSettingsKey[] = u"Software\\Zelor\\Installer3";
    // Posted at the start: the box saying why a silent run's printer was
    // not identified, once the page shows.
    static constexpr UINT kMessageIdentificationFailure = WM_APP + 301;

    MainDlg(SearchPageRecords records, SearchParameters& parameters);
    ~MainDlg();

    // Modal, without owner: 1 with the chosen devices in the choice, 0
    // when closed (Cancelled() tells whether the user confirmed).
    INT_PTR Show();
    bool Cancelled() const { return cancelled; }
    // The control's start-up settings for this page.
    _DDUIInitStruct DiscoveryInit() const;
    // devices when given, else the control's selected one, into the
    // choice's selected devices; false without a device or for an IPv6
    // network scanner the scan drivers cannot reach.
    bool GetSelectedPrinter(const std::vector<PrintingDevice>* devices);
    DeviceDiscoveryUIMolecule* Discovery() const { return discovery.get(); }

    INT_PTR HandleMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) override;
    void LoadTexts() override;

private:
    INT_PTR Proceed();
    void AskForModel(const CZString& address);
    PrintSelectionContext Context() const;

    const InstallerEnvironment& environment;
    const InstallerSettings& settings;
    const InstallerModelData& models;
    InstallerChoice& choice;
    SearchParameters& parameters;
    std::unique_ptr<DeviceDiscoveryUIMolecule> discovery;
    std::unique_ptr<UIServices> services;
    bool cancelled = false;
    bool firstShow = true;
};
