#include <atomic>
#include "platform/WinLocale.h"

namespace {

std::atomic<LANGID> g_userInterfaceLanguage{0x0409};

}  // namespace

LANGID GetUserDefaultUILanguage() { return g_userInterfaceLanguage.load(); }

void PlatformSetUserDefaultUILanguage(LANGID language) { g_userInterfaceLanguage.store(language); }
