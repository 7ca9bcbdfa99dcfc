#pragma once
// Fed WMI classes for the system-information tests: objects built from
// property lists, fed, and forgotten with the locator when the test ends.
#include <initializer_list>
#include <utility>
#include <vector>

#include "platform/com/WinWbem.h"
#include "registration/probes/WMIQuery.h"

namespace kqtest {

inline VARIANT WmiText(const char16_t* text) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_BSTR;
    v.bstrVal = SysAllocString(text);
    return v;
}

inline VARIANT WmiInt(LONG value) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = value;
    return v;
}

inline VARIANT WmiNull() {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_NULL;
    return v;
}

inline VARIANT WmiBool(bool value) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_BOOL;
    v.boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
    return v;
}

inline VARIANT WmiInts(std::initializer_list<LONG> values) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_ARRAY | VT_I4;
    v.parray = SafeArrayCreateVector(VT_I4, 0, static_cast<ULONG>(values.size()));
    LONG index = 0;
    for (LONG value : values) {
        SafeArrayPutElement(v.parray, &index, &value);
        ++index;
    }
    return v;
}

using WmiProperties = std::vector<std::pair<std::u16string, VARIANT>>;

// Feeds the class with the objects (the variants are freed here).
inline void FeedWmi(const char16_t* className, std::vector<WmiProperties> objects) {
    std::vector<PlatformWmiObject> fed;
    for (WmiProperties& properties : objects) fed.push_back(PlatformWmiObject{properties});
    PlatformFeedWmiClass(className, fed);
    for (WmiProperties& properties : objects)
        for (auto& property : properties) VariantClear(&property.second);
}

// Empties the classes a machine may have, so that only fed objects answer.
inline void FeedNothing(std::initializer_list<const char16_t*> classes) {
    for (const char16_t* name : classes) FeedWmi(name, {});
}

// Clears the feeds and the shared locator, and turns WMI on again.
struct WmiFeedScope {
    WmiFeedScope() { ForgetWbemLocator(); }
    ~WmiFeedScope() {
        PlatformClearWmiFeeds();
        PlatformSetWmiAvailable(true);
        ForgetWbemLocator();
    }
};

}  // namespace kqtest
