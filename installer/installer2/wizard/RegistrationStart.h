#pragma once
// After the finish page: information forwarding, the
// configured SNMP values written to the first installed network printer
// whose model offers it and whose user agrees; and the registration
// wizard's start with the first installed element's facts.
#include <vector>

#include "installer/installer2/records/ElementsToInstall.h"
#include "installer/installer2/records/InstallerContext.h"
#include "utilities/ground/CZString.h"

class InstallerDataModule;

// The registration program's command line after its quoted path: " /Install
// /MODL=... /PRTP=... /OSYS=... /SERV=... /SRNU=... /language=...". serial:
// the value read (quotation marks removed, the backslashes that end it
// doubled so that the C run time's argument rules keep the closing quote),
// or none.
CZString RegistrationCommandLine(const CZString& program, const ElementToInstall& element, const CZString* serial,
                                 const CZString& languageIdentifier);
// The value text, its double quotation marks removed and its trailing
// backslashes doubled.
CZString SerialNumberArgument(const CZString& value);

// True when the program was started (and has ended): false when switched
// off, the source is missing, the copy is no program or nothing was
// installed.
bool LaunchRegistrationProgram(InstallerDataModule& module);
void ForwardInstallInformation(StepRecords<const InstallerEnvironment, InstallerChoice> records);
