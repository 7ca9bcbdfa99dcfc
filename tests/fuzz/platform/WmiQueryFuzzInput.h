#pragma once
// One fuzz input as a WQL query: each byte is one UTF-16 code unit of the
// text, which goes in a BSTR of exactly that length through the WMI
// namespace's ExecQuery; a result is walked to its end, each object asked
// for its class and a property. An answer other than success or a WMI error
// aborts, as does a result that fails on the way. Needs a machine root.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/com/WinCom.h"
#include "platform/system/WinError.h"
#include "platform/com/WinWbem.h"

namespace wmiqueryfuzz {

namespace detail {

inline VARIANT Text(const char16_t* text) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_BSTR;
    v.bstrVal = SysAllocString(text);
    return v;
}

inline VARIANT Number(LONG number) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = number;
    return v;
}

// Small fed classes, so that queries meet known objects.
inline void Feed() {
    std::vector<PlatformWmiObject> disks(1), links(1);
    disks[0].properties = {{u"DeviceID", Text(u"C:")}, {u"DriveType", Number(3)}};
    links[0].properties = {{u"Antecedent", Text(u"Win32_DiskPartition.DeviceID=\"Disk #0, Partition #0\"")},
                           {u"Dependent", Text(u"Win32_LogicalDisk.DeviceID=\"C:\"")}};
    PlatformFeedWmiClass(u"Win32_LogicalDisk", disks);
    PlatformFeedWmiClass(u"Win32_LogicalDiskToPartition", links);
    for (auto* list : {&disks, &links})
        for (PlatformWmiObject& object : *list)
            for (auto& property : object.properties) VariantClear(&property.second);
}

inline IWbemServices* Connect() {
    if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) std::abort();
    IWbemLocator* locator = nullptr;
    if (CoCreateInstance(CLSID_WbemLocator, nullptr, CLSCTX_INPROC_SERVER, IID_IWbemLocator,
                         reinterpret_cast<void**>(&locator)) != S_OK)
        std::abort();
    BSTR space = SysAllocString(u"root\\cimv2");
    IWbemServices* services = nullptr;
    if (locator->ConnectServer(space, nullptr, nullptr, nullptr, 0, nullptr, nullptr, &services) != S_OK) std::abort();
    SysFreeString(space);
    locator->Release();
    Feed();
    return services;
}

}  // namespace detail

// True when the query answered a result.
inline bool Run(const std::uint8_t* data, std::size_t size) {
    static IWbemServices* services = detail::Connect();
    std::u16string text(data, data + size);
    // A BSTR of the text's own length: a code unit 0 inside it is part of it.
    BSTR query = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    BSTR language = SysAllocString(u"WQL");
    IEnumWbemClassObject* enumerator = nullptr;
    const HRESULT hr = services->ExecQuery(language, query, WBEM_FLAG_FORWARD_ONLY | WBEM_FLAG_RETURN_IMMEDIATELY,
                                           nullptr, &enumerator);
    SysFreeString(query);
    SysFreeString(language);
    if (FAILED(hr)) {
        if ((static_cast<std::uint32_t>(hr) & 0xFFFFF000u) != 0x80041000u || enumerator != nullptr) std::abort();
        return false;
    }
    if (hr != S_OK || enumerator == nullptr) std::abort();
    for (;;) {
        IWbemClassObject* object = nullptr;
        ULONG returned = 0;
        const HRESULT next = enumerator->Next(WBEM_INFINITE, 1, &object, &returned);
        if (next != WBEM_S_NO_ERROR && next != WBEM_S_FALSE) std::abort();
        if (returned == 0) break;
        for (const char16_t* name : {u"__CLASS", u"DeviceID"}) {
            VARIANT value;
            VariantInit(&value);
            const HRESULT got = object->Get(name, 0, &value, nullptr, nullptr);
            if (got != S_OK && got != WBEM_E_NOT_FOUND) std::abort();
            VariantClear(&value);
        }
        object->Release();
    }
    enumerator->Release();
    return true;
}

}  // namespace wmiqueryfuzz
