// The registration program with a page script of the test's own: the file
// KQ_WIZARD_PAGES names (UTF-8) stands for the English script, so that a
// test can reach the channels the standard script does not offer (the
// printed forms, e-mail, the modem). Everything else is the program's.
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/windows/WinMain.h"
#include "platform/windows/WinResource.h"
#include "platform/system/WinString.h"
#include "platform/afx/CWinApp.h"
#include "registration/channels/DeploymentHosts.h"
#include "registration/wizard/WizardResources.h"
#include "registration/wizard/ZelorRegApp.h"

namespace {

ZelorRegApp theApp;

// The script as the program carries its own: UTF-16LE with a byte-order mark.
std::vector<char> g_pages;

void RegisterTestPages(HINSTANCE instance) {
    const char* path = std::getenv("KQ_WIZARD_PAGES");
    if (path == nullptr) return;
    std::ifstream in(path, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const int characters = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::u16string wide(static_cast<size_t>(characters > 0 ? characters : 0), u'\0');
    if (characters > 0)
        MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), characters);
    wide.insert(wide.begin(), u'\xfeff');
    for (char16_t c : wide) {
        g_pages.push_back(static_cast<char>(c & 0xFF));
        g_pages.push_back(static_cast<char>(c >> 8));
    }
    PlatformRegisterResource(instance, u"PAGESEN", u"TEXT", g_pages.data(), static_cast<DWORD>(g_pages.size()));
}

}  // namespace

int WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show) {
    RegisterWizardResources(instance);
    RegisterDeployedX25Dialogue(instance);
    RegisterDeployedFormTexts(instance);
    RegisterTestPages(instance);
    return AfxWinMain(instance, previous, commandLine, show);
}
