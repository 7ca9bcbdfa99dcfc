// COM's per-thread initialisation, class creation and the value types.
#include <gtest/gtest.h>

#include <thread>
#include "platform/network/WinActiveDs.h"
#include "platform/com/WinCom.h"
#include "platform/system/WinError.h"
#include "platform/network/WinFunctionDiscovery.h"

namespace com_test {

namespace {

TEST(ComTest, InitialisationCountsPerThreadAndGuardsCreation) {
    void* object = nullptr;
    EXPECT_EQ(CoCreateInstance(CLSID_FunctionDiscovery, nullptr, CLSCTX_ALL, IID_IFunctionDiscovery, &object),
              CO_E_NOTINITIALIZED);
    EXPECT_EQ(ADsOpenObject(u"LDAP://rootDSE", nullptr, nullptr, ADS_SECURE_AUTHENTICATION, IID_IADs, &object),
              CO_E_NOTINITIALIZED);
    EXPECT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), S_OK);
    EXPECT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), S_FALSE);
    EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), RPC_E_CHANGED_MODE);
    std::thread([] {
        void* other = nullptr;
        EXPECT_EQ(CoCreateInstance(CLSID_FunctionDiscovery, nullptr, CLSCTX_ALL, IID_IFunctionDiscovery, &other),
                  CO_E_NOTINITIALIZED);
    }).join();
    EXPECT_EQ(CoCreateInstance(CLSID_FunctionDiscovery, nullptr, CLSCTX_ALL, IID_IFunctionDiscovery, &object), S_OK);
    ASSERT_NE(object, nullptr);
    IFunctionDiscovery* discovery = static_cast<IFunctionDiscovery*>(object);
    void* same = nullptr;
    EXPECT_EQ(discovery->QueryInterface(IID_IUnknown, &same), S_OK);
    EXPECT_EQ(static_cast<IUnknown*>(same)->Release(), 1u);
    EXPECT_EQ(discovery->QueryInterface(IID_IPropertyStore, &same), E_NOINTERFACE);
    EXPECT_EQ(discovery->Release(), 0u);
    EXPECT_EQ(CoCreateInstance(IID_IADs, nullptr, CLSCTX_ALL, IID_IUnknown, &object), REGDB_E_CLASSNOTREG);
    // A serverless path with no directory described, and a path that does not parse.
    EXPECT_EQ(ADsOpenObject(u"LDAP://DC=corp,DC=local", nullptr, nullptr, 1, IID_IADs, &object),
              HRESULT_FROM_WIN32(ERROR_NO_SUCH_DOMAIN));
    EXPECT_EQ(ADsOpenObject(u"WinNT://x", nullptr, nullptr, 1, IID_IADs, &object), E_ADS_BAD_PATHNAME);
    EXPECT_EQ(object, nullptr);
    CoUninitialize();
    CoUninitialize();
}

TEST(ComTest, PropertyValuesAndStringsOwnTheirMemory) {
    PROPVARIANT source;
    PropVariantInit(&source);
    WCHAR first[] = u"http://a/x";
    WCHAR second[] = u"http://b/y";
    LPWSTR elements[] = {first, second};
    source.vt = VT_VECTOR | VT_LPWSTR;
    source.calpwstr = {2, elements};
    PROPVARIANT copy;
    ASSERT_EQ(PropVariantCopy(&copy, &source), S_OK);
    ASSERT_EQ(copy.calpwstr.cElems, 2u);
    EXPECT_NE(copy.calpwstr.pElems[1], second);
    EXPECT_EQ(std::u16string(copy.calpwstr.pElems[1]), u"http://b/y");
    EXPECT_EQ(PropVariantClear(&copy), S_OK);
    EXPECT_EQ(copy.vt, VT_EMPTY);

    BSTR text = SysAllocString(u"defaultNamingContext");
    EXPECT_EQ(SysStringLen(text), 20u);
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_BSTR;
    value.bstrVal = text;
    EXPECT_EQ(VariantClear(&value), S_OK);
    EXPECT_EQ(value.vt, VT_EMPTY);
    EXPECT_EQ(SysAllocString(nullptr), nullptr);
}

}  // namespace

}  // namespace com_test
