/*
 * Answers which nation the machine is set to and what that nation is called, from a fixed table
 * and one registry value. GetUserGeoID yields an id, and GetGeoInfoW looks an id up in the table
 * and copies out its code or name. The id from the registry is not checked against the table, so a
 * lookup with it can still fail.
 */
#include "platform/system/WinGeo.h"

#include <cstring>

#include "platform/system/WinError.h"
#include "platform/registry/WinRegistry.h"
#include "platform/system/WinString.h"

namespace {

struct GeoNation {
    GEOID id;
    const char16_t* iso2;
    const char16_t* iso3;
    const char16_t* name;
};

// The nations of the languages the programs carry.
const GeoNation kGeoNations[] = {
    {14, u"AT", u"AUT", u"Austria"},         {21, u"BE", u"BEL", u"Belgium"},
    {35, u"BG", u"BGR", u"Bulgaria"},        {39, u"CA", u"CAN", u"Canada"},
    {45, u"CN", u"CHN", u"China"},           {61, u"DK", u"DNK", u"Denmark"},
    {75, u"CZ", u"CZE", u"Czech Republic"},  {77, u"FI", u"FIN", u"Finland"},
    {84, u"FR", u"FRA", u"France"},          {94, u"DE", u"DEU", u"Germany"},
    {98, u"GR", u"GRC", u"Greece"},          {109, u"HU", u"HUN", u"Hungary"},
    {118, u"IT", u"ITA", u"Italy"},          {122, u"JP", u"JPN", u"Japan"},
    {134, u"KR", u"KOR", u"Korea"},          {176, u"NL", u"NLD", u"Netherlands"},
    {177, u"NO", u"NOR", u"Norway"},         {191, u"PL", u"POL", u"Poland"},
    {193, u"PT", u"PRT", u"Portugal"},       {200, u"RO", u"ROU", u"Romania"},
    {203, u"RU", u"RUS", u"Russia"},         {217, u"ES", u"ESP", u"Spain"},
    {221, u"SE", u"SWE", u"Sweden"},         {223, u"CH", u"CHE", u"Switzerland"},
    {235, u"TR", u"TUR", u"Turkey"},         {241, u"UA", u"UKR", u"Ukraine"},
    {242, u"GB", u"GBR", u"United Kingdom"}, {244, u"US", u"USA", u"United States"},
};

// Returns a pointer into the static table, which nobody frees, or null for an id that is not
// listed.
const GeoNation* FindGeoNation(GEOID id) {
    for (const GeoNation& nation : kGeoNations)
        if (nation.id == id) return &nation;
    return nullptr;
}

}  // namespace

GEOID GetUserGeoID(GEOCLASS geoClass) {
    if (geoClass != GEOCLASS_NATION) return GEOID_NOT_AVAILABLE;
    // 244, the United States in the table above, is the answer when the key, the value or its type
    // is not as expected.
    DWORD value = 244, size = sizeof(value), type = 0;
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, KQ_GEO_SETTINGS_KEY, 0, KEY_READ, &key) == ERROR_SUCCESS) {
        // Read into a separate variable so that a failed query or a value of another type cannot
        // disturb the default.
        DWORD read = 0;
        if (RegQueryValueExW(key, u"Nation", nullptr, &type, reinterpret_cast<BYTE*>(&read), &size) ==
                ERROR_SUCCESS &&
            type == REG_DWORD)
            value = read;
        RegCloseKey(key);
    }
    return static_cast<GEOID>(value);
}

// The language parameter is ignored; friendly names come out as the table has them.
int GetGeoInfoW(GEOID location, GEOTYPE type, LPWSTR data, int size, LANGID) {
    const GeoNation* nation = FindGeoNation(location);
    const char16_t* text = nullptr;
    if (nation != nullptr) {
        if (type == GEO_ISO2) text = nation->iso2;
        else if (type == GEO_ISO3) text = nation->iso3;
        else if (type == GEO_FRIENDLYNAME) text = nation->name;
    }
    // Covers both an unlisted nation and a type other than the three above.
    if (text == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // Counts the terminator: "AT" needs 3. A caller can ask with size 0, where data may be null,
    // and then call again with a buffer of that size.
    const int needed = static_cast<int>(std::char_traits<char16_t>::length(text)) + 1;
    if (size == 0) return needed;
    if (data == nullptr || size < needed) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    std::char_traits<char16_t>::copy(data, text, static_cast<size_t>(needed));
    return needed;
}
