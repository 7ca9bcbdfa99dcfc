#include "communications/commdll/ZelorWsdRequest.h"
#include <gtest/gtest.h>
#include <chrono>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>
#include "tests/support/HttpPeers.h"
#include "tests/support/TestSupport.h"
#include "platform/system/WinError.h"
#include "platform/registry/WinRegistry.h"

namespace zelor_wsd_request_test {

namespace {

using Group = ZelorWsdRequest::Group;
using Clock = std::chrono::steady_clock;

const WCHAR kSettings[] = u"Software\\Zelor\\PrinterDriver\\V5.0\\Communications";
const char kWprt[] = "http://schemas.microsoft.com/windows/2006/08/wdp/print";

void SetSetting(const WCHAR* name, DWORD type, const void* data, DWORD size) {
    HKEY key = nullptr;
    ASSERT_EQ(ERROR_SUCCESS,
              RegCreateKeyExW(HKEY_LOCAL_MACHINE, kSettings, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr));
    RegSetValueExW(key, name, 0, type, static_cast<const BYTE*>(data), size);
    RegCloseKey(key);
}

void InNamespace(const std::function<void()>& body) {
    int code = kqtest::RunInNetNamespace([&]() -> int {
        body();
        return ::testing::Test::HasFailure() ? 1 : 0;
    });
    EXPECT_EQ(0, code) << "failures in the namespace are reported above";
}

std::string XPath(const std::string& file, const std::string& expression) {
    std::string out;
    kqtest::RunCommand("xmllint --xpath \"" + expression + "\" '" + file + "' 2>/dev/null", &out);
    while (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
}

std::string Narrow(const CZString& text) { return kqtest::N(text.c_str()); }

TEST(ZelorWsdRequestTest, StatusAloneCarriesTheChangeCounter) {
    InNamespace([] {
        kqtest::HttpPeer responder("soap", {"status"}, 3303);
        auto response = ZelorWsdRequest::GetPrinterElements(u"127.0.0.1", GetPrinterElementsResponse::PrinterStatus);
        ASSERT_NE(nullptr, response);
        EXPECT_EQ(nullptr, response->GetPrinterDescription());
        EXPECT_EQ(nullptr, response->GetPrinterConfiguration());
        const PrinterStatusGroupData* status = response->GetPrinterStatus();
        ASSERT_NE(nullptr, status);
        EXPECT_TRUE(status->CbrChangeCounterPresent());
        EXPECT_EQ(41, status->GetCbrChangeCounter());
        EXPECT_EQ("Idle", Narrow(status->GetPrinterState()));
        EXPECT_EQ("None", Narrow(status->GetPrinterPrimaryStateReason()));
        ASSERT_EQ(2u, status->GetPrinterStateReasons().size());
        EXPECT_EQ("TonerLow", Narrow(status->GetPrinterStateReasons()[0]));
        EXPECT_EQ("DoorOpen", Narrow(status->GetPrinterStateReasons()[1]));
        EXPECT_EQ(3, status->GetQueuedJobCount());
        std::tm when{};
        when.tm_year = 2026 - 1900;
        when.tm_mon = 11;
        when.tm_mday = 17;
        when.tm_hour = 6;
        EXPECT_EQ(static_cast<long>(timegm(&when)), status->GetPrinterCurrentTime());
        EXPECT_TRUE(status->GetAny().IsEmpty()) << Narrow(status->GetAny());

        // The envelope sent: well-formed, chunked, one requested name, the
        // WS-Addressing header.
        std::string sent = responder.LogPath() + ".request1.xml";
        EXPECT_EQ(0, kqtest::RunCommand("xmllint --noout '" + sent + "' 2>&1"));
        EXPECT_NE(std::string::npos, responder.Requests()[0].find("\"chunked\": \"chunked\""));
        EXPECT_NE(std::string::npos, responder.Requests()[0].find("\"path\": \"/PrinterService/\""));
        EXPECT_EQ("wprt:PrinterStatus",
                  XPath(sent, "string(//*[local-name()='RequestedElements']/*[local-name()='Name'])"));
        EXPECT_EQ("1", XPath(sent, "count(//*[local-name()='Name'])"));
        EXPECT_EQ(kWprt, XPath(sent, "string(namespace-uri(//*[local-name()='GetPrinterElementsRequest']))"));
        EXPECT_EQ("http://127.0.0.1:3303/PrinterService/", XPath(sent, "string(//*[local-name()='To'])"));
        EXPECT_EQ(std::string(kWprt) + "/GetPrinterElements", XPath(sent, "string(//*[local-name()='Action'])"));
        EXPECT_EQ("36", XPath(sent, "string-length(//*[local-name()='MessageID'])"));
    });
}

TEST(ZelorWsdRequestTest, ChangeCounterNeedsItsNamespace) {
    InNamespace([] {
        {
            kqtest::HttpPeer responder("soap", {"status-plain"}, 3303);
            auto response = ZelorWsdRequest::GetPrinterElements(u"127.0.0.1", GetPrinterElementsResponse::PrinterStatus);
            ASSERT_NE(nullptr, response);
            ASSERT_NE(nullptr, response->GetPrinterStatus());
            EXPECT_FALSE(response->GetPrinterStatus()->CbrChangeCounterPresent());
            EXPECT_EQ(0, response->GetPrinterStatus()->GetCbrChangeCounter());
        }
        // The device's namespace is the setting's.
        kqtest::HttpPeer responder("soap", {"status", "urn:example:other"}, 3303);
        auto response = ZelorWsdRequest::GetPrinterElements(u"127.0.0.1", GetPrinterElementsResponse::PrinterStatus);
        ASSERT_NE(nullptr, response);
        ASSERT_NE(nullptr, response->GetPrinterStatus());
        EXPECT_FALSE(response->GetPrinterStatus()->CbrChangeCounterPresent());
        std::u16string other = u"urn:example:other";
        SetSetting(u"WsdRestrictionsNamespace", REG_SZ, other.c_str(), static_cast<DWORD>((other.size() + 1) * 2));
        response = ZelorWsdRequest::GetPrinterElements(u"127.0.0.1", GetPrinterElementsResponse::PrinterStatus);
        ASSERT_NE(nullptr, response);
        ASSERT_NE(nullptr, response->GetPrinterStatus());
        EXPECT_EQ(41, response->GetPrinterStatus()->GetCbrChangeCounter());
    });
}

TEST(ZelorWsdRequestTest, DescriptionKeepsTheFirstLocalizedName) {
    InNamespace([] {
        kqtest::HttpPeer responder("soap", {"both"}, 3303);
        std::vector<Group> groups = {GetPrinterElementsResponse::PrinterDescription,
                                     GetPrinterElementsResponse::PrinterStatus};
        auto response = ZelorWsdRequest::GetPrinterElements(u"", groups);
        ASSERT_NE(nullptr, response);
        const PrinterDescriptionGroupData* description = response->GetPrinterDescription();
        ASSERT_NE(nullptr, description);
        EXPECT_EQ("Front office", Narrow(description->GetPrinterName()));
        EXPECT_EQ("Floor 2", Narrow(description->GetPrinterInfo()));
        EXPECT_EQ("Room 201", Narrow(description->GetPrinterLocation()));
        EXPECT_EQ("MFG:Zelor;MDL:Model 9;", Narrow(description->GetDeviceIdType()));
        EXPECT_TRUE(description->GetColorSupported());
        EXPECT_FALSE(description->GetMultipleDocumentJobsSupported());
        EXPECT_EQ(45, description->GetPagesPerMinute());
        EXPECT_EQ(30, description->GetPagesPerMinuteColor());
        EXPECT_NE(nullptr, response->GetPrinterStatus());
        // Copies are deep.
        GetPrinterElementsResponse copy(*response);
        response.reset();
        ASSERT_NE(nullptr, copy.GetPrinterDescription());
        EXPECT_EQ("Front office", Narrow(copy.GetPrinterDescription()->GetPrinterName()));
        // The empty address is the local host.
        std::string sent = responder.LogPath() + ".request1.xml";
        EXPECT_EQ("http://127.0.0.1:3303/PrinterService/", XPath(sent, "string(//*[local-name()='To'])"));
        EXPECT_EQ("2", XPath(sent, "count(//*[local-name()='Name'])"));
    });
}

TEST(ZelorWsdRequestTest, AnswersThatGiveNoGroup) {
    InNamespace([] {
        struct Case {
            const char* mode;
            bool answered;
        } cases[] = {{"invalid", true}, {"mismatch", true}, {"fault", false}};
        for (const Case& c : cases) {
            kqtest::HttpPeer responder("soap", {c.mode}, 3303);
            auto response =
                ZelorWsdRequest::GetPrinterElements(u"127.0.0.1", GetPrinterElementsResponse::PrinterStatus);
            EXPECT_EQ(c.answered, response != nullptr) << c.mode;
            if (response != nullptr) {
                EXPECT_EQ(nullptr, response->GetPrinterStatus()) << c.mode;
            }
        }
        // Nobody on the port.
        EXPECT_EQ(nullptr, ZelorWsdRequest::GetPrinterElements(u"127.0.0.1", GetPrinterElementsResponse::PrinterStatus));
    });
}

TEST(ZelorWsdRequestTest, SilentHostGivesNullWithinTheTimeOut) {
    InNamespace([] {
        DWORD seconds = 2;
        SetSetting(u"WsdTimeoutSeconds", REG_DWORD, &seconds, sizeof(seconds));
        kqtest::HttpPeer responder("soap", {"silent"}, 3303);
        auto start = Clock::now();
        EXPECT_EQ(nullptr, ZelorWsdRequest::GetPrinterElements(u"127.0.0.1", GetPrinterElementsResponse::PrinterStatus));
        auto took = Clock::now() - start;
        EXPECT_GE(took, std::chrono::milliseconds(1500));
        EXPECT_LT(took, std::chrono::seconds(8));
    });
}

TEST(ZelorWsdRequestTest, NoKnownGroupSendsNothing) {
    InNamespace([] {
        kqtest::HttpPeer responder("soap", {"status"}, 3303);
        EXPECT_EQ(nullptr, ZelorWsdRequest::GetPrinterElements(u"127.0.0.1", std::vector<Group>()));
        EXPECT_EQ(nullptr, ZelorWsdRequest::GetPrinterElements(u"127.0.0.1", {static_cast<Group>(0), static_cast<Group>(7)}));
        EXPECT_TRUE(responder.Requests().empty());
    });
}

TEST(ZelorWsdRequestTest, Ipv6LiteralIsBracketedInTheEndpoint) {
    InNamespace([] {
        kqtest::HttpPeer responder("soap", {"status", "--v6"}, 3303, true);
        auto response = ZelorWsdRequest::GetPrinterElements(u"::1", GetPrinterElementsResponse::PrinterStatus);
        ASSERT_NE(nullptr, response);
        EXPECT_NE(nullptr, response->GetPrinterStatus());
        EXPECT_EQ("http://[::1]:3303/PrinterService/",
                  XPath(responder.LogPath() + ".request1.xml", "string(//*[local-name()='To'])"));
    });
}

TEST(ZelorWsdRequestTest, UuidsAreFreshTexts) {
    char first[53] = {}, second[53] = {};
    ASSERT_EQ(0, wsd_GetaUuid(first, 52));
    ASSERT_EQ(0, wsd_GetaUuid(second, 52));
    EXPECT_EQ(36u, std::strlen(first));
    EXPECT_STRNE(first, second);
    EXPECT_EQ('4', first[14]);  // random UUIDs are version 4
    char shortBuffer[9] = {};
    ASSERT_EQ(0, wsd_GetaUuid(shortBuffer, 8));
    EXPECT_EQ(8u, std::strlen(shortBuffer));
    EXPECT_EQ(128, wsd_GetaUuid(nullptr, 8));
    EXPECT_EQ(nullptr, soap_malloc_wsd(nullptr, 0, "none"));
}

}  // namespace

}  // namespace zelor_wsd_request_test
