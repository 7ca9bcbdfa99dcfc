/*
 * Runs an installation from the first configured program to the restart question, with the data
 * module as the state the steps share. RunInstallWizard installs printers, then scanners, then
 * software, notes in the module what succeeded, and stops early on a failed check, a declined
 * licence or a cancel. Otherwise it hands over to FinishInstallWizard, which writes the report,
 * shows the finish page when due and then acts on the installed queues. Results travel between
 * steps as module fields, so moving a step means checking which fields it sets and reads.
 */
#include "installer/installer2/wizard/InstallerWizard.h"

#include <exception>

#include "communications/commdll/CIPAddress.h"
#include "environment/DeviceSettingsManager.h"
#include "environment/Printer.h"
#include "environment/User.h"
#include "installer/installer2/pages/ContactLocationDlg.h"
#include "installer/installer2/pages/FinishDlg.h"
#include "installer/installer2/wizard/InstallerDataModule.h"
#include "installer/installer2/texts/InstallerTexts.h"
#include "installer/installer2/steps/InternetShortcuts.h"
#include "installer/installer2/steps/LaunchConfiguredExecutable.h"
#include "installer/installer2/pages/LicenseDlg.h"
#include "installer/installer2/steps/PrinterInstallation.h"
#include "installer/installer2/wizard/RegistrationStart.h"
#include "installer/installer2/steps/ScannerSoftwareInstallation.h"
#include "installer/installer2/steps/StartCheck.h"
#include "installer/installer2/steps/StatusPage.h"
#include "platform/files/WinFile.h"
#include "platform/spooler/WinSpool.h"
#include "platform/process/WinThread.h"
#include "utilities/attributebytes/AttributeBytesId.h"
#include "utilities/attributebytes/AttributeBytesIndexedList.h"
#include "utilities/attributebytes/AttributeBytesValue.h"
#include "utilities/compression/CCabFileMpt.h"
#include "utilities/utilitiesdll/machine/MiscRoutines.h"
#include "utilities/utilitiesdll/machine/OperatingSystem.h"

namespace {

CZString Variable(const InstallerDataModule& module, const WCHAR* name) {
    return module.pathVariables.GetValue(CZString(name));
}

// The HTML package copied beside the report and unpacked there.
void UnpackHtmlPackage(InstallerDataModule& module) {
    const CZString source = Variable(module, u"!INSTALLERDIR!") + u"\\htmlfiles.cab";
    const CZString copy = Variable(module, u"!INSTALLERHTMLDIR!") + u"\\htmlfiles.cab";
    if (!OperatingSystem::FileExists(source)) return;
    // The old copy goes first: a leftover newer than the source could otherwise survive the copy
    // and pass the test below as this run's package.
    OperatingSystem::DeleteFileW(copy);
    MiscRoutines routines;
    routines.ZCopyFile(source, copy, MiscRoutines::OverwriteIfNewerOrSame, false, false);
    if (!OperatingSystem::FileExists(copy)) return;
    CZString folder = Variable(module, u"!INSTALLERHTMLDIR!");
    folder.TrimRight(u'\\');
    WCHAR remembered[MAX_PATH] = {};
    const DWORD length = GetCurrentDirectoryW(MAX_PATH, remembered);
    // Unpacking runs with the report's folder as the current directory. The earlier one is put
    // back afterwards, because RunInstaller made the program's folder current for the whole run.
    SetCurrentDirectoryW(folder.c_str());
    CCabFileMpt cabinet;
    DWORD code = 0;
    cabinet.ExtractCabFile(copy, folder, code, CAB_OverwriteIfDifferentTime);
    // GetCurrentDirectoryW gives 0 on failure and a size above MAX_PATH when the buffer is too
    // short; remembered then holds no usable path, so nothing is put back.
    if (length > 0 && length < MAX_PATH) SetCurrentDirectoryW(remembered);
}

// Walks the elements in list order and points at the module's own entry, or gives null when none
// fits. With a failed queue, an installed USB queue and an installed network queue in the list,
// networkOnly false finds the second and true the third.
ElementToInstall* FirstInstalledQueue(InstallerDataModule& module, bool networkOnly) {
    for (int i = 0; i < module.elementsToInstall.GetCount(); ++i) {
        ElementToInstall& element = module.elementsToInstall.At(i);
        if (element.result == ElementResult::Installed && element.driver.kind == DriverKind::PrintDriver &&
            (!networkOnly || element.connection == Connection::Network))
            return &element;
    }
    return nullptr;
}

// The first installed queue alone supplies the address and the model names, even when several were
// installed. A run that installed only scanners has no such queue and gets no shortcuts.
void MakeShortcuts(InstallerDataModule& module) {
    ElementToInstall* element = FirstInstalledQueue(module, false);
    if (element == nullptr) return;
    PathVariableTable& variables = module.pathVariables;
    if (element->connection == Connection::Network) {
        // A copy is wrapped: the element's address stays as the contact
        // page, the serial-number read and information forwarding use it.
        CZString address = element->address;
        // In a URL an IPv6 address stands in square brackets, since its colons would otherwise
        // read as the port separator.
        CIPAddress::WrapIPv6URLIfNeeded(address);
        variables.Add(CZString(u"!IPADDRESSORDNS!"), address);
    }
    const ModelDescription& model = element->modelInfo;
    // The model's names have to be in the table before CreateInternetShortcuts is given it below.
    variables.Set(CZString(u"!ProjectModel!"), model.projectModel);
    variables.Set(CZString(u"!FullModel!"), model.fullModel);
    variables.Set(CZString(u"!FullURLModel!"), model.fullUrlModel);
    variables.Set(CZString(u"!ShortcutsModel!"), model.shortcutsModel);
    variables.Set(CZString(u"!FileDownloadModel!"), model.fileDownloadModel);
    variables.Set(CZString(u"!RegistrationModel!"), model.registrationModel);
    variables.Set(CZString(u"!VantraHDCookieModel!"), model.webInstallCookieModel);
    variables.Add(CZString(u"!InSertModelName1!"), model.fullModel);
    CreateInternetShortcuts(module, module.pathVariables);
}

// A setting of 1 stores 0 under NotifyOn and 2 stores 3; for other values nothing is written and
// the user's present setting stays.
void StoreJobTrackerSetting(const InstallerDataModule& module) {
    if (module.disableOrvisk != 1 && module.disableOrvisk != 2) return;
    User user(CZString(u"PrinterDriver"));
    user.StoreUserDataLongInRegistry(CZString(u"JobTracker"), CZString(u"NotifyOn"), false,
                                     module.disableOrvisk == 1 ? 0 : 3, false);
}

// Bidirectional communication off in the queue's device settings.
void TurnBidiOff(Printer& printer) {
    // Exceptions end in this function. If one reached FinishQueues, the handler there would skip
    // the test page, the sharing and the default setting of the same queue.
    try {
        DeviceSettingsManager settings(printer);
        AttributeBytesIndexedList& list = settings.GetAttributeBytesIndexedListRef();
        if (list.IsEmpty()) return;
        list.SetAttributeBytes(AttributeBytesFeatureId(256), AttributeBytesOptionValue(AttributeBytesValueId(7751), true));
        settings.SaveUpdatedAttributeBytesIndexedList();
    } catch (...) {
    }
}

// The finishing actions on every installed print queue (driver kind 0: a
// scanner's or a software package's element names no queue).
void FinishQueues(InstallerDataModule& module, bool testPage, bool makeDefault, bool share) {
    // One request of the four is enough to open the queues; a bidiSetting of 2 counts even when
    // the user chose nothing.
    if (!testPage && !makeDefault && !share && module.bidiSetting != 2) return;
    bool defaultMade = false;
    for (int i = 0; i < module.elementsToInstall.GetCount(); ++i) {
        const ElementToInstall& element = module.elementsToInstall.At(i);
        if (element.result != ElementResult::Installed || element.driver.kind != DriverKind::PrintDriver) continue;
        try {
            Printer printer(element.queueName, true);
            CZString name;
            printer.GetPrinterName(name);
            if (module.bidiSetting == 2) TurnBidiOff(printer);
            if (testPage) printer.PrintTestPage();
            if (share) {
                CZString shareName;
                printer.SharePrinter(shareName);
            }
            // The first queue that Windows accepts becomes the default and later ones are not
            // tried: if A is refused and B accepted, C is left alone.
            if (makeDefault && !defaultMade) defaultMade = SetDefaultPrinterW(name.c_str()) != FALSE;
        } catch (const std::exception&) {
            // A queue gone meanwhile does not keep the later ones from theirs.
            CZString line(u"ZDriverInstaller: the finishing actions skip the queue ");
            line += element.queueName;
            OutputDebugStringW(line.c_str());
        }
    }
}

}  // namespace

// An early return skips the report, the finish page and the actions on the queues. The caller
// still counts the wizard as run, so the exit status comes from installOutcome as it stands at
// that moment.
void RunInstallWizard(InstallerDataModule& module) {
    // The last argument is the stage, and the stages do not run in numerical order: 4 here, 1
    // after the printers, 2 after the scanners, 3 before the finish page, 0 after it and 5 near
    // the end. Stage 4 precedes the rights check, so it runs even when that check ends the wizard.
    LaunchConfiguredExecutable(module, module, module.pathVariables, 4);
    if (!CheckAdministratorAndOS(module.installType, module.supportedPrintOSList, module.supportedScanOSList)) return;
    if (!module.silentInstall) {
        LicenseDlg licence(module.pageResources, module.installedLanguages, module.pathVariables, module.eulaFormat);
        if (licence.Show(module.instance) != 1) return;
    }
    if (module.InstallTypeIncludesPrinters()) module.printersInstalled = InstallPrinterElements(module);
    bool anything = module.printersInstalled;
    if (module.cancelled) return;
    LaunchConfiguredExecutable(module, module, module.pathVariables, 1);
    if (!module.printersInstalled) {
        // Without an installed queue there is nothing to make default, test or share. The finish
        // page gets these values through finishParameters, and the 0 below keeps
        // FinishInstallWizard from looking for a network queue.
        module.setAsDefault = module.printTestPage = module.sharePrinter = 2;
        module.contactLocationBehavior = 0;
    }
    const int type = module.installType;
    const bool both = InstallType::IncludesPrinters(type) && InstallType::IncludesScanners(type);
    // With both kinds requested, scanners are tried only after a printer was installed; a failed
    // printer step leaves them out. Scanners alone depend on nothing before them.
    if (InstallType::ScannersAlone(type) || (both && module.printersInstalled)) {
        module.scannersInstalled = InstallScannerElements(module);
        if (module.scannersInstalled) anything = true;
    }
    // A cancel during the printers ended the wizard above, but here it may come after queues were
    // installed. In a combined run with such queues the wizard goes on, so that they still get
    // their report and finishing actions.
    if (module.cancelled && (InstallType::ScannersAlone(type) || (both && module.installOutcome == InstallOutcome::NothingInstalled))) return;
    LaunchConfiguredExecutable(module, module, module.pathVariables, 2);
    // Software follows installed printers only, so a scanners-alone run gets none. Its result does
    // not change anything, but it helps decide whether a silent run shows the finish page.
    if (module.printersInstalled) module.softwareInstalled = InstallSoftwareElements(module);
    FinishInstallWizard(module, anything);
}

// Also runs when nothing was installed, so that the report and the finish page can say so. The
// module's contactLocationPage, finishPage and progressPage must exist by now, as they are used
// without a null test.
void FinishInstallWizard(InstallerDataModule& module, bool anything) {
    // Unpacking comes before the report is written to the same folder; in the reverse order a
    // status.htm inside the package could replace the report.
    UnpackHtmlPackage(module);
    // Without its folder (the temporary folder could not be made) the report
    // goes where that folder would be, and the failure is said there.
    CZString reportFolder = Variable(module, u"!INSTALLERHTMLDIR!");
    if (reportFolder.IsEmpty()) reportFolder = module.InstallerHtmlFolder();
    const CZString reportPath = reportFolder + u"\\status.htm";
    CZString reportError;
    // The page is written in any case, but a failed write is only mentioned when there was
    // something to report: an installation was tried and the list has elements.
    const bool reportDue = module.installOutcome != InstallOutcome::NothingTried && module.elementsToInstall.GetCount() > 0;
    if (!WriteStatusPage(module.installOutcome, reportPath, module.pathVariables, module.installType, module) && reportDue) {
        reportError = WithValue(LanguageTextOr(49704, u"The installation report could not be written to %s."),
                                reportPath);
        OutputDebugStringW((CZString(u"ZDriverInstaller: ") + reportError).c_str());
    }
    if (module.shortcutsEnabled && anything) MakeShortcuts(module);

    if (module.contactLocationBehavior != 0) {
        // Contact and location are set over the network, so the page needs the address of an
        // installed network queue. When only USB queues were installed, the behaviour drops to 0.
        const ElementToInstall* network = FirstInstalledQueue(module, true);
        if (module.installType == InstallType::ScannersOnly || !anything || network == nullptr) module.contactLocationBehavior = 0;
        else module.contactLocationAddress = network->address;
    }
    ContactLocationDlg& contact = *module.contactLocationPage;
    contact.Configure(module.pageResources, module.contactLocationBehavior, module.contactLocationAddress,
                      module.deviceContactOid, module.deviceLocationOid, module.defaultDeviceContact,
                      module.defaultDeviceLocation, module.supportedContactFields);
    // The record holds plain pointers to the page resources, the progress page and the contact
    // page. The module owns all three, so they must not be replaced while the finish page is in
    // use.
    module.finishParameters = FinishParameters{&module.pageResources,
                                               reportPath,
                                               reportError,
                                               anything,
                                               module.printersInstalled,
                                               module.setAsDefault,
                                               module.printTestPage,
                                               module.sharePrinter,
                                               module.progressPage.get(),
                                               module.finalProgressState,
                                               &contact};
    LaunchConfiguredExecutable(module, module, module.pathVariables, 3);
    // A silent run shows the page unless both anything and softwareInstalled are true: with
    // printers installed but software failed, it appears despite silent mode.
    const bool finishShown = !(module.silentInstall && anything && module.softwareInstalled);
    if (finishShown) {
        // Show has to return before the page's choices are read further down. Information
        // forwarding, stage 0 and registration depend on the page as well and are skipped with it.
        module.finishPage->Show(module.finishParameters);
        ForwardInstallInformation(module);
        LaunchConfiguredExecutable(module, module, module.pathVariables, 0);
        LaunchRegistrationProgram(module);
    }

    StoreJobTrackerSetting(module);
    // Without the finish page the last progress page goes now, with its state.
    if (module.progressPage->IsRunning()) module.progressPage->Stop(module.finalProgressState);
    // The finish page's choices, or in silent mode the SilentInstall keys.
    const FinishDlg& finish = *module.finishPage;
    // Silent mode decides here, not whether the page was shown: a silent run that showed the page
    // because something failed still follows its configured keys.
    if (module.silentInstall)
        FinishQueues(module, module.silentTestPage, module.silentDefaultPrinter, module.silentSharePrinter);
    else
        FinishQueues(module, finish.TestPageChosen(), finish.DefaultPrinterChosen(), finish.ShareChosen());
    LaunchConfiguredExecutable(module, module, module.pathVariables, 5);
    // The restart question comes last, since a restart accepted earlier would cut off the steps
    // above.
    if (module.rebootRequired) MiscRoutines().ZlrRebootDlg(CZString(), CZString());
}
