#pragma once
// The check before the wizard's pages: the running system must be in the
// configured OS lists of the install type, and a user without
// administrator rights is asked whether to go on.
#include "utilities/ground/CZString.h"

// Scanners only tests the scanner list, printers and scanners the printer
// list and then the scanner list, any other type the printer list. False ends the installer.
bool CheckAdministratorAndOS(int installType, const CZString& printOSList, const CZString& scanOSList);
