/*
 * Compares the running system with the OS lists that the install type needs, then asks a user
 * without administrator rights whether to go on. The lists come first, so nobody is asked about
 * rights for an install that the system rules out anyway.
 */
#include "installer/installer2/steps/StartCheck.h"

#include "environment/User.h"
#include "installer/installer2/records/InstallKinds.h"
#include "platform/windows/WinMessageBox.h"
#include "utilities/utilitiesdll/machine/OperatingSystem.h"
#include "utilities/utilitiesdll/texts/TextResourceLoader.h"

bool CheckAdministratorAndOS(int installType, const CZString& printOSList, const CZString& scanOSList) {
    const OperatingSystem::OperatingSystemType running = OperatingSystem::GetCurrentOS();
    User user(CZString(u"PrinterDriver"));
    const auto passes = [&](const CZString& list, UINT text) {
        if (OperatingSystem::IsOSSupported(list, true, running)) return true;
        MessageBoxW(nullptr, TextResourceLoader::LoadStringW(text).c_str(), TextResourceLoader::LoadStringW(40428).c_str(),
                    MB_OK | MB_ICONERROR);
        return false;
    };
    if (installType == InstallType::ScannersOnly) {
        if (!passes(scanOSList, 40915)) return false;
    } else {
        if (!passes(printOSList, 40914)) return false;
        // The scan list is tested after the print list has passed, so one refusal shows one error
        // box, not two.
        if (installType == InstallType::PrintersAndScanners && !passes(scanOSList, 40915)) return false;
    }
    if (!user.IsUserAdmin()) {
        // No is the default button, so pressing Enter without reading does not go on.
        const int answer = MessageBoxW(nullptr, TextResourceLoader::LoadStringW(40467).c_str(),
                                       TextResourceLoader::LoadStringW(40466).c_str(),
                                       MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2);
        if (answer != IDYES) return false;
    }
    return true;
}
