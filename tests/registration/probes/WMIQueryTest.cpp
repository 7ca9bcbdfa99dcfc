// WMI queries: first values, the property readers, the WMIQUERY directive
// and the variant type names.
#include <gtest/gtest.h>

#include "platform/network/WinSock.h"
#include "registration/probes/SysParameter.h"
#include "registration/probes/WMIQuery.h"
#include "tests/registration/WizardScripts.h"
#include "tests/registration/probes/WmiFeeds.h"
#include "tests/support/TestSupport.h"

namespace wmi_query_test {

namespace {

using kqtest::FeedWmi;
using kqtest::WmiInt;
using kqtest::WmiNull;
using kqtest::WmiText;

// GetFirstValue answers four different failures with the same empty string: a NULL value, a
// property the object lacks, a class without objects, and a query that does not parse. A caller
// who needs the reason calls ExecQuery and passes the third argument, which receives the HRESULT.
TEST(WMIQueryTest, FirstValuesAndTheirFailures) {
    // Declared before the WMIQuery and so destroyed after it: the feeds and the shared locator are
    // dropped once the query object is gone.
    kqtest::WmiFeedScope scope;
    // The class is fed as Win32_Processor and queried below as win32_processor, so the match of
    // class names has to ignore case.
    FeedWmi(u"Win32_Processor", {{{u"MaxClockSpeed", WmiNull()}, {u"CurrentClockSpeed", WmiInt(2400)}}});
    FeedWmi(u"Win32_ComputerSystem", {{{u"Model", WmiText(u"Zel Box")}}});
    FeedWmi(u"Win32_VideoController", {});
    WMIQuery wmi;
    ASSERT_TRUE(wmi.IsConnected());
    const struct {
        const WCHAR* query;
        const WCHAR* property;
        const WCHAR* answer;
    } cases[] = {
        {u"select * from win32_processor", u"MaxClockSpeed", u""},  // NULL
        {u"select * from win32_processor", u"CurrentClockSpeed", u"2400"},
        {u"SELECT * FROM Win32_ComputerSystem", u"Model", u"Zel Box"},
        {u"SELECT * FROM Win32_ComputerSystem", u"Colour", u""},
        {u"SELECT * FROM Win32_VideoController", u"PNPDeviceID", u""},  // an empty result
        {u"SELECT FROM WHERE", u"Model", u""},                            // a wrong query
    };
    for (const auto& c : cases) EXPECT_EQ(wmi.GetFirstValue(c.query, c.property), c.answer) << kqtest::N(c.query);
    EXPECT_EQ(GetWmiCpuSpeed(), 2400u) << "a NULL maximum falls back to the current clock";
    // Starts as S_OK, so the check on WBEM_E_INVALID_QUERY proves that ExecQuery wrote the code on
    // its failing path.
    HRESULT result = S_OK;
    EXPECT_EQ(wmi.ExecQuery(u"SELECT FROM WHERE", WBEM_FLAG_FORWARD_ONLY, &result), nullptr);
    EXPECT_EQ(result, WBEM_E_INVALID_QUERY);
}

// Walks to one object by hand, as the property readers take an IWbemClassObject and not a query.
// The same number is read as a USHORT and as text, then each failing input must throw a
// WMIException that carries its own code.
TEST(WMIQueryTest, PropertyReadersThrowTheFailingCode) {
    kqtest::WmiFeedScope scope;
    FeedWmi(u"Win32_SystemSlot", {{{u"CurrentUsage", WmiInt(4)}, {u"SlotDesignation", WmiText(u"PCI1")},
                                   {u"ConnectorType", kqtest::WmiInts({43})}}});
    WMIQuery wmi;
    IEnumWbemClassObject* slots = wmi.ExecQuery(u"SELECT * FROM Win32_SystemSlot", WBEM_FLAG_FORWARD_ONLY);
    ASSERT_NE(slots, nullptr);
    IWbemClassObject* slot = nullptr;
    ULONG returned = 0;
    ASSERT_EQ(slots->Next(WBEM_INFINITE, 1, &slot, &returned), S_OK);
    EXPECT_EQ(GetWmiPropertyUShort(slot, u"CurrentUsage"), 4) << "a VT_I4 converted";
    EXPECT_EQ(GetWmiPropertyText(slot, u"CurrentUsage"), u"4");
    EXPECT_EQ(GetWmiPropertyText(slot, u"ConnectorType"), u"") << "an array has no text";
    // SlotDesignation holds PCI1, which has no numeric form, hence the type mismatch; CurrentUsage
    // held a VT_I4 of 4 and converted. A null object and a null name are reported as exceptions
    // too.
    const struct {
        IWbemClassObject* object;
        const WCHAR* name;
        HRESULT thrown;
    } failures[] = {
        {slot, u"SlotDesignation", WBEM_E_TYPE_MISMATCH},
        {slot, u"Missing", WBEM_E_NOT_FOUND},
        {nullptr, u"CurrentUsage", WBEM_E_INVALID_PARAMETER},
        {slot, nullptr, WBEM_E_INVALID_PARAMETER},
    };
    for (const auto& f : failures) {
        try {
            GetWmiPropertyUShort(f.object, f.name);
            // Reached when the reader returns normally, so a reader that swallowed the error fails
            // the test.
            ADD_FAILURE() << "no exception";
        } catch (const WMIException& e) {
            EXPECT_EQ(e.Result(), f.thrown);
        }
    }
    // Next hands out the object with a reference of its own, apart from the enumerator's, so both
    // need a Release.
    slot->Release();
    slots->Release();
}

// The directive takes a tag, a query, a property, flags and an optional default. Flag 1 turns "
// Zel Box  " into "Zel Box", and flag 0 keeps the two spaces on either side.
TEST(WMIQueryTest, TheDirectiveKeepsItsDefaultAndTrimsOnFlagBitZero) {
    kqtest::WmiFeedScope scope;
    FeedWmi(u"Win32_ComputerSystem", {{{u"Model", WmiText(u"  Zel Box  ")}}});
    kqtest::ParsedWizard w(u">WIND -REG 0 0 300 200 0 Directives\r\n>PAGE -P00 0 0 300 200 1 Page\r\n"
                           u">WMIQUERY MODT \"SELECT * FROM Win32_ComputerSystem\" Model 1 None\r\n"
                           u">WMIQUERY MODR \"SELECT * FROM Win32_ComputerSystem\" Model 0 None\r\n"
                           u">WMIQUERY MODF \"SELECT * FROM Win32_Nothing\" Model 1 None\r\n"
                           u">WMIQUERY MODE \"SELECT * FROM Win32_ComputerSystem\" Colour 1\r\n");
    EXPECT_EQ(w.Header("MODT"), u"Zel Box");
    EXPECT_EQ(w.Header("MODR"), u"  Zel Box  ");
    EXPECT_EQ(w.Header("MODF"), u"None") << "a failing query leaves the default";
    // Find tells an absent field from an empty one; GetValue gives an empty string for both. MODE
    // names a property the object lacks and has no default, so no field may appear.
    EXPECT_EQ(w.wizard->GetListByNumber(1).Find(FieldTag("MODE")), nullptr) << "nothing to store";
}

TEST(WMIQueryTest, QueriesRunWithoutCoSetProxyBlanketButNotWithoutWmi) {
    kqtest::WmiFeedScope scope;
    FeedWmi(u"Win32_ComputerSystem", {{{u"Model", WmiText(u"Zel Box")}}});
    PlatformHideBuiltInEntry("CoSetProxyBlanket", true);
    {
        WMIQuery wmi;
        EXPECT_TRUE(wmi.IsConnected());
        EXPECT_EQ(wmi.GetFirstValue(u"SELECT * FROM Win32_ComputerSystem", u"Model"), u"Zel Box");
    }
    // WmiFeedScope does not undo the hidden entry, so it has to be shown again here.
    PlatformHideBuiltInEntry("CoSetProxyBlanket", false);
    // The locator is shared between WMIQuery objects. Dropping the one used above makes the next
    // WMIQuery ask for it anew, now with WMI turned off.
    ForgetWbemLocator();
    PlatformSetWmiAvailable(false);
    // An unconnected object can still be called: it answers with an empty string and a null
    // enumerator.
    WMIQuery none;
    EXPECT_FALSE(none.IsConnected());
    EXPECT_EQ(none.GetFirstValue(u"SELECT * FROM Win32_ComputerSystem", u"Model"), u"");
    EXPECT_EQ(none.ExecQuery(u"SELECT * FROM Win32_ComputerSystem", 0), nullptr);
}

// A type without a name comes back as its decimal number, as 15 does. Flags are not taken apart:
// VT_ARRAY | VT_I4 is 0x2000 + 3, so the answer is 8195 and not I4.
TEST(WMIQueryTest, VarTypeNames) {
    const struct {
        VARTYPE type;
        const WCHAR* name;
    } cases[] = {{VT_EMPTY, u"EMPTY"}, {VT_NULL, u"NULL"},   {VT_I4, u"I4"},     {VT_BSTR, u"BSTR"},
                 {VT_UI2, u"UI2"},     {VT_BOOL, u"BOOL"},   {VT_LPWSTR, u"LPWSTR"}, {72, u"CLSID"},
                 {15, u"15"},          {VT_ARRAY | VT_I4, u"8195"}, {0xFFF, u"BSTR_BLOB"}};
    for (const auto& c : cases) EXPECT_EQ(VarTypeName(c.type), c.name) << c.type;
}

}  // namespace

}  // namespace wmi_query_test
