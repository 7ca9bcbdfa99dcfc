/*
 * Answers the user's interface language and a few locale settings from process-wide atomics. The
 * language comes from the machine's registry at first use, unless PlatformSetUserDefaultUILanguage
 * has set one before; without either it stays 0x0409. Country code, measurement system and clock
 * start with fixed defaults and change through their setters. GetLocaleInfoW turns these values
 * into text, and finds the language's abbreviation in a sorted table.
 */
#include <algorithm>
#include <atomic>
#include <string>
#include "platform/system/WinError.h"
#include "platform/system/WinLocale.h"
#include "platform/registry/WinRegistry.h"
#include "platform/src/system/LocaleLanguageRows.h"

namespace {

std::atomic<LANGID> g_userInterfaceLanguage{0x0409};
std::atomic<bool> g_languageSet{false};

// The interface language: the process's once set, else the machine's.
LANGID InterfaceLanguage() {
    if (!g_languageSet.load()) {
        DWORD value = 0, size = sizeof(value), type = 0;
        HKEY key = nullptr;
        if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, KQ_LOCALE_SETTINGS_KEY, 0, KEY_READ, &key) == ERROR_SUCCESS) {
            // Accepts a REG_DWORD from 1 to 0xFFFF, the range that fits a LANGID; with anything
            // else the default stays.
            if (RegQueryValueExW(key, u"UILanguage", nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) ==
                    ERROR_SUCCESS &&
                type == REG_DWORD && value != 0 && value <= 0xFFFF) {
                LANGID unset = 0x0409;
                // The exchange succeeds only while the default is still in place, so another
                // language set by a different thread in the meantime is kept.
                if (!g_languageSet.load()) g_userInterfaceLanguage.compare_exchange_strong(unset, static_cast<LANGID>(value));
            }
            RegCloseKey(key);
        }
        // Set even when the key or value is missing, so the registry is not opened again on every
        // call.
        g_languageSet.store(true);
    }
    return g_userInterfaceLanguage.load();
}
std::atomic<int> g_countryCode{1};
std::atomic<int> g_measurementSystem{1};
std::atomic<bool> g_twentyFourHourClock{false};

// The abbreviation of the user's language, empty when the table has none.
std::u16string AbbreviatedLanguage() {
    const LANGID language = InterfaceLanguage();
    const kqplatform::LocaleLanguageRow* begin = kqplatform::kLocaleLanguageRows;
    const kqplatform::LocaleLanguageRow* end = begin + kqplatform::kLocaleLanguageRowCount;
    // The binary search needs the rows in ascending order of langid. It yields the first row not
    // below the language, which may be a different one, hence the test for equality afterwards.
    const auto* found = std::lower_bound(begin, end, language, [](const kqplatform::LocaleLanguageRow& row, LANGID id) {
        return row.langid < id;
    });
    return found != end && found->langid == language ? std::u16string(found->abbreviation) : std::u16string();
}

std::u16string Decimal(int number) {
    std::u16string text;
    for (char c : std::to_string(number)) text.push_back(static_cast<char16_t>(c));
    return text;
}

}  // namespace

LANGID GetUserDefaultUILanguage() { return InterfaceLanguage(); }

void PlatformSetUserDefaultUILanguage(LANGID language) {
    g_languageSet.store(true);
    g_userInterfaceLanguage.store(language);
}

LANGID GetUserDefaultLangID() { return InterfaceLanguage(); }

// Returns the length in characters including the terminating null, or 0 with the last error set.
// With country code 49 the text is "49" and the result 3.
int GetLocaleInfoW(LCID locale, LCTYPE type, LPWSTR data, int size) {
    if (locale != LOCALE_USER_DEFAULT && locale != LOCALE_SYSTEM_DEFAULT) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::u16string text;
    if (type == LOCALE_ICOUNTRY) {
        text = Decimal(g_countryCode.load());
    } else if (type == LOCALE_IMEASURE) {
        text = Decimal(g_measurementSystem.load());
    } else if (type == LOCALE_ITIME) {
        text = Decimal(g_twentyFourHourClock.load() ? 1 : 0);
    } else if (type == LOCALE_SABBREVLANGNAME) {
        text = AbbreviatedLanguage();
    }
    // Reached by types not handled above, and by a language that has no abbreviation in the table.
    if (text.empty()) {
        SetLastError(ERROR_INVALID_FLAGS);
        return 0;
    }
    const int needed = static_cast<int>(text.size()) + 1;
    // Size 0 asks for the length alone, so data may be null here.
    if (size == 0) return needed;
    // A short buffer is left untouched: "49" needs 3 characters, and a size of 2 fails.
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
