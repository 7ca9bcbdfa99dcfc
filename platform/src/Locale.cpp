#include <atomic>
#include <string>
#include "platform/WinError.h"
#include "platform/WinLocale.h"

namespace {

std::atomic<LANGID> g_userInterfaceLanguage{0x0409};
std::atomic<int> g_countryCode{1};
std::atomic<int> g_measurementSystem{1};
std::atomic<bool> g_twentyFourHourClock{false};

}  // namespace

LANGID GetUserDefaultUILanguage() { return g_userInterfaceLanguage.load(); }

void PlatformSetUserDefaultUILanguage(LANGID language) { g_userInterfaceLanguage.store(language); }

LANGID GetUserDefaultLangID() { return g_userInterfaceLanguage.load(); }

int GetLocaleInfoW(LCID locale, LCTYPE type, LPWSTR data, int size) {
    if (locale != LOCALE_USER_DEFAULT && locale != LOCALE_SYSTEM_DEFAULT) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    int number = 0;
    if (type == LOCALE_ICOUNTRY) {
        number = g_countryCode.load();
    } else if (type == LOCALE_IMEASURE) {
        number = g_measurementSystem.load();
    } else if (type == LOCALE_ITIME) {
        number = g_twentyFourHourClock.load() ? 1 : 0;
    } else {
        SetLastError(ERROR_INVALID_FLAGS);
        return 0;
    }
    std::u16string text;
    for (char c : std::to_string(number)) text.push_back(static_cast<char16_t>(c));
    const int needed = static_cast<int>(text.size()) + 1;
    if (size == 0) return needed;
    if (data == nullptr || size < needed) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    text.copy(data, text.size());
    data[text.size()] = u'\0';
    return needed;
}

void PlatformSetUserTwentyFourHourClock(bool twentyFourHour) { g_twentyFourHourClock.store(twentyFourHour); }

void PlatformSetUserLocale(int countryCode, int measurementSystem) {
    g_countryCode.store(countryCode);
    g_measurementSystem.store(measurementSystem);
}
