/*
 * Starts the product registration program and sends configured values to an installed network
 * printer, both after the finish page. The registration path copies the program to its
 * destination, reads the serial number by SNMP where it can and passes model, system, connection
 * and language on the command line. The forwarding path looks for a printer that reports itself
 * ready for it, asks the user and then writes the configured groups of values. Both take their
 * data from the list of installed elements and build their SNMP records with the same helper.
 */
#include "installer/installer2/wizard/RegistrationStart.h"

#include <algorithm>
#include <cstring>

#include "communications/commdll/CSNMPTransaction.h"
#include "installer/installer2/pages/InfoForwardingDlg.h"
#include "installer/installer2/wizard/InstallerDataModule.h"
#include "utilities/utilitiesdll/machine/MiscRoutines.h"
#include "utilities/utilitiesdll/machine/OperatingSystem.h"
#include "utilities/utilitiesdll/strings/ZelorUtilities.h"

namespace {

// A record of the OID (at most 511 characters) for a GET.
SimpleOID RecordFor(const CZString& oid) {
    SimpleOID record;
    // The copy below brings no terminator, so these zeros end the text. An empty OID leaves oid[0]
    // at 0, which LaunchRegistrationProgram tests before it asks the network.
    std::memset(&record, 0, sizeof record);
    const size_t length = std::min<size_t>(static_cast<size_t>(oid.GetLength()), 511);
    std::memcpy(record.oid, oid.c_str(), length * sizeof(WCHAR));
    return record;
}

// The OSYS and SERV parts by the running system.
void SystemParts(CZString& osys, CZString& serv) {
    // Only Windows 2000 needs this answer, because its server and workstation share one value; for
    // the later systems the value itself tells them apart.
    const bool server = OperatingSystem::IsServerOS(false);
    switch (OperatingSystem::GetCurrentOS()) {
    case OperatingSystem::Win2000:
        osys = server ? u"/OSYS=\"Windows 2000 Server\"" : u"/OSYS=\"Windows 2000\"";
        serv = server ? u"/SERV=\"Windows 2000 Server\"" : u"/SERV=\"\"";
        return;
    case OperatingSystem::WinXP32:
    case OperatingSystem::WinXP64:
        osys = u"/OSYS=\"Windows XP\"";
        serv = u"/SERV=\"\"";
        return;
    case OperatingSystem::WinServer2003_32:
    case OperatingSystem::WinServer2003_64:
        osys = u"/OSYS=\"Windows 2003 Server\"";
        serv = u"/SERV=\"Windows 2003 Server\"";
        return;
    case OperatingSystem::Vista32:
    case OperatingSystem::Vista64:
        osys = u"/OSYS=\"Windows Vista\"";
        serv = u"/SERV=\"\"";
        return;
    case OperatingSystem::Win7_32:
    case OperatingSystem::Win7_64:
        osys = u"/OSYS=\"Windows 7\"";
        serv = u"/SERV=\"\"";
        return;
    case OperatingSystem::WinServer2008_32:
    case OperatingSystem::WinServer2008_64:
        osys = u"/OSYS=\"Windows 2008 Server\"";
        serv = u"/SERV=\"Windows 2008 Server\"";
        return;
    default:
        osys = u"/OSYS=\"Other\"";
        serv = u"/SERV=\"\"";
        return;
    }
}

}  // namespace

CZString SerialNumberArgument(const CZString& value) {
    CZString text = value;
    text.Remove(u'"');
    // A value ending in backslashes would escape the closing quotation mark
    // under the C run time's argument rules: each of them is doubled.
    int trailing = 0;
    while (trailing < text.GetLength() && text[text.GetLength() - 1 - trailing] == u'\\') ++trailing;
    // The count is finished before anything is appended; appending while counting would lengthen
    // the run without end. Backslashes further inside stay single, as only those before a
    // quotation mark are special.
    for (int i = 0; i < trailing; ++i) text += u"\\";
    return text;
}

// A null serial and an empty one both give /SRNU="". A connection other than USB is passed as
// Ethernet.
CZString RegistrationCommandLine(const CZString& program, const ElementToInstall& element, const CZString* serial,
                                 const CZString& languageIdentifier) {
    CZString osys, serv;
    SystemParts(osys, serv);
    CZString line;
    // The parts from SystemParts bring their own switch names and quotation marks, so their places
    // in the format are bare.
    line.Format(u"\"%s\" /Install /MODL=\"%s\" %s %s %s /SRNU=\"%s\" /language=\"%s\"", program.c_str(),
                element.modelInfo.registrationModel.c_str(),
                element.connection == Connection::Usb ? u"/PRTP=\"USB\"" : u"/PRTP=\"Ethernet\"", osys.c_str(), serv.c_str(),
                serial != nullptr ? SerialNumberArgument(*serial).c_str() : u"", languageIdentifier.c_str());
    return line;
}

// True means that the start was attempted, not that it succeeded; LaunchBinary's result is not
// looked at.
bool LaunchRegistrationProgram(InstallerDataModule& module) {
    if (!module.registrationEnabled) return false;
    // Both paths are expanded in place, so the module's fields hold the expanded form from here
    // on.
    module.pathVariables.Expand(module.registrationFileSrc);
    module.pathVariables.Expand(module.registrationFileDst);
    MiscRoutines routines;
    if (!routines.DoesThisFileExist(module.registrationFileSrc)) return false;
    OperatingSystem::CreateDirectoryW(ZelorUtilities::getPathFromFileName(module.registrationFileDst));
    routines.ZCopyFile(module.registrationFileSrc, module.registrationFileDst, MiscRoutines::OverwriteIfNewerOrSame,
                       false, false);
    // The destination is the file that runs, so it is the one checked. A file already there from
    // an earlier installation passes too, even if this copy was not made.
    if (!routines.DoesThisFileExist(module.registrationFileDst) || !routines.IsFileValidExe(module.registrationFileDst))
        return false;
    const ElementToInstall* installed = nullptr;
    // An installed element of whatever kind will do, a scanner or software package included,
    // unlike the queue search in InstallerWizard.cpp.
    for (int i = 0; i < module.elementsToInstall.GetCount() && installed == nullptr; ++i)
        if (module.elementsToInstall.At(i).result == ElementResult::Installed) installed = &module.elementsToInstall.At(i);
    if (installed == nullptr) return false;

    CZString serial;
    bool serialRead = false;
    if (installed->connection == Connection::Network) {
        SimpleOID record = RecordFor(module.serialSnmpOid);
        CSNMPTransaction transaction;
        // Without a configured OID no request is sent. A failed read does not stop registration:
        // the serial number is then left empty.
        if (record.oid[0] != 0 && transaction.ExecuteOneOID(installed->address, &record)) {
            serial = CZString(record.value);
            serialRead = true;
        }
    }
    const CZString line = RegistrationCommandLine(module.registrationFileDst, *installed,
                                                  serialRead ? &serial : nullptr, module.GetLanguageIdentifier());
    routines.LaunchBinary(module.registrationFileDst, line, MiscRoutines::WaitForThreadEnd, nullptr, nullptr);
    return true;
}

void ForwardInstallInformation(StepRecords<const InstallerEnvironment, InstallerChoice> records) {
    const InstallerEnvironment& environment = records.Get<const InstallerEnvironment>();
    ElementsToInstall& elements = records.Get<InstallerChoice>().elementsToInstall;
    if (elements.GetCount() == 0) return;
    ElementToInstall* chosen = nullptr;
    for (int i = 0; i < elements.GetCount() && chosen == nullptr; ++i) {
        ElementToInstall& element = elements.At(i);
        const InfoForwardingData& forwarding = element.modelInfo.infoForwarding;
        if (element.result != ElementResult::Installed || element.connection != Connection::Network || forwarding.getOid.IsBlank()) continue;
        SimpleOID test = RecordFor(forwarding.getOid);
        CSNMPTransaction transaction;
        // RecordFor zeroed the record, so a 2 found here came from the device. A printer that
        // answers 1 is passed over and the search goes on to the next element.
        if (transaction.ExecuteOneOID(element.address, &test) && test.intValue == 2) chosen = &element;
    }
    if (chosen == nullptr) return;
    InfoForwardingDlg page(environment.pageResources,
                           environment.instance != nullptr ? environment.instance : GetModuleHandleW(nullptr));
    page.Show();
    // Nothing is written to the printer unless the user agreed on the page.
    if (!page.ForwardingEnabled()) return;
    for (const std::vector<SetDataItem>& group : chosen->modelInfo.infoForwarding.sets) {
        // Each group gets its own list and goes out as one SET request.
        CSimpleOIDList list;
        for (const SetDataItem& item : group) {
            SimpleOID record = RecordFor(item.oid);
            record.type = item.valueType;
            record.length = item.valueLength;
            // Type 2 carries its value as a number; other types carry text, cut to 255 characters,
            // with the number left at 0.
            if (item.valueType == 2) {
                record.intValue = item.intValue;
            } else {
                record.intValue = 0;
                const size_t length = std::min<size_t>(static_cast<size_t>(item.stringValue.GetLength()), 255);
                std::memcpy(record.value, item.stringValue.c_str(), length * sizeof(WCHAR));
            }
            list.AddItem(&record);
        }
        if (list.GetSize() == 0) continue;
        CSNMPTransaction transaction;
        // The first failed request ends the forwarding: with three groups and a failure in the
        // second, the first stays written and the third is not sent.
        if (!transaction.ExecuteSetMultiOID(chosen->address, &list)) return;
    }
}
