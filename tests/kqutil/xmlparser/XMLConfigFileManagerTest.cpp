/*
 * Resolves policies for one fixed model and several queues, and watches what XMLConfigFileManager
 * caches and when it shows an error box. The policy comes from the repository file or from its
 * copy in the registry value CommonConfigFile; the tests swap that copy between calls to tell a
 * cached answer from a new one. The cache lives in the registry, so one manager can be answered
 * from what another resolved. Order within a test matters, since each call works on the cache left
 * by the call before.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include "utilities/registry/RegistryKey.h"
#include "utilities/utilitiesdll/files/SimpleFile.h"
#include "tests/support/TestSupport.h"
#include "environment/User.h"
#include "utilities/xmlparser/XMLConfigFileManager.h"
#include "platform/system/HostContext.h"
#include "platform/PlatformTesting.h"
#include "platform/files/WinFile.h"
#include "platform/windows/WinMessageBox.h"
#include "platform/registry/WinRegistry.h"
#include "platform/security/WinSecurity.h"

namespace xml_config_file_manager_test {

namespace {

const WCHAR* const kConfigurationPath = u"Software\\Zelor\\PrinterDriver\\V5.0\\Configuration";
const WCHAR* const kCachePath = u"Software\\Zelor\\PrinterDriver\\V5.0\\XMLConfiguration";

ByteBuffer Bytes(const std::string& text) {
    return ByteBuffer(reinterpret_cast<const unsigned char*>(text.data()), static_cast<unsigned long>(text.size()));
}

std::string Text(const ByteBuffer& bytes) { return std::string(bytes.begin(), bytes.end()); }

// A policy whose feature "Duplex" takes setting for every queue.
std::string EveryQueue(const char* setting) {
    // The setting name goes into the XML as it is, so it must not need escaping.
    return std::string("<Policy><Feature Name=\"Duplex\"><Queue Name=\"*\"><Setting Name=\"") + setting +
           "\"/></Queue></Feature></Policy>";
}

RegistryKey Configuration(HKEY hive) {
    return RegistryKey::CreateRegistryKey(RegistryKey(hive, false), kConfigurationPath, KEY_ALL_ACCESS, false);
}

// The registry copy of the policy, as the repository look-up leaves it.
void SetRegistryCopy(HKEY hive, const std::string& policy) {
    Configuration(hive).SetBytesValue(u"CommonConfigFile", Bytes(policy));
}

bool CacheExists() {
    return RegistryKey::OpenRegistryKey(RegistryKey(HKEY_CURRENT_USER, false), kCachePath, KEY_READ) != nullptr;
}

class XMLConfigFileManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(PlatformSetProcessIdentity(u"alice", nullptr, FALSE));
        PlatformSetHostContext(PlatformHostContext::Application);
        PlatformResetMessageBoxes();
    }
    void TearDown() override {
        PlatformResetHostContext();
        PlatformResetMessageBoxes();
    }

    // Resolves with a fresh buffer; "" when nothing resolved.
    static std::string Resolve(XMLConfigFileManager& manager, const char* queue, bool check) {
        ByteBuffer out;
        bool found = manager.GetCommonConfigurationData(out, u"LX-100", kqtest::W(queue).c_str(), check);
        // Return value and buffer must agree: success brings data, and failure leaves the fresh
        // buffer empty. This is what lets the tests read "" as failure.
        EXPECT_EQ(found, !out.empty());
        return Text(out);
    }
    static bool Names(const std::string& resolved, const char* setting) {
        // The closing quote makes the name match as a whole: "One" is not found in a setting
        // called "OneSide".
        return resolved.find(std::string("<Setting Name=\"") + setting + "\"") != std::string::npos;
    }
};

TEST_F(XMLConfigFileManagerTest, TheCachedResultServesWhileModelAndQueueStay) {
    ASSERT_TRUE(CreateDirectoryW(u"C:\\repo", nullptr));
    SimpleFile(u"C:\\repo\\policy.xml", SimpleFile::RawBytes).WriteTheFile(Bytes(EveryQueue("One")));
    Configuration(HKEY_CURRENT_USER).SetStringValue(u"RepositoryUNCPath", u"C:\\repo\\policy.xml");

    XMLConfigFileManager manager;
    // This is the only call that passes check as true. No registry copy has been planted yet, so
    // "One" must come from the file.
    EXPECT_TRUE(Names(Resolve(manager, "Q1", true), "One"));
    ASSERT_TRUE(CacheExists());

    // Another registry copy: the same model and queue still get the cached result ...
    SetRegistryCopy(HKEY_CURRENT_USER, EveryQueue("Two"));
    EXPECT_TRUE(Names(Resolve(manager, "Q1", false), "One"));
    // ... also through another manager, while another queue resolves anew.
    XMLConfigFileManager other;
    EXPECT_TRUE(Names(Resolve(other, "Q1", false), "One"));
    // Resolving Q2 pushes out the result for Q1, which is why Q1 gets the new policy further down
    // and not "One".
    EXPECT_TRUE(Names(Resolve(other, "Q2", false), "Two"));
    EXPECT_TRUE(Names(Resolve(manager, "Q2", false), "Two"));

    // An empty queue name is cached as empty, not as the queue before it.
    SetRegistryCopy(HKEY_CURRENT_USER,
                    "<Policy><Feature Name=\"Duplex\"><Queue Name=\"Q1\"><Setting Name=\"ForQ1\"/></Queue>"
                    "<Queue Name=\"*\"><Setting Name=\"Any\"/></Queue></Feature></Policy>");
    EXPECT_TRUE(Names(Resolve(manager, "Q1", false), "ForQ1"));
    EXPECT_TRUE(Names(Resolve(manager, "", false), "Any"));
    // If the empty name had not been stored, the cache would still be marked Q1 while holding
    // "Any", and this call would return "Any".
    EXPECT_TRUE(Names(Resolve(manager, "Q1", false), "ForQ1"));

    // Nothing resolves for this model: no data cached, and none answered from the cache.
    SetRegistryCopy(HKEY_CURRENT_USER, "<Policy><Feature Name=\"Duplex\"/></Policy>");
    EXPECT_EQ(Resolve(manager, "Q3", false), "");
    SetRegistryCopy(HKEY_CURRENT_USER, EveryQueue("Three"));
    // The miss itself is remembered for Q3. The new policy has a setting for every queue, but it
    // reaches only Q4, which was not asked for just before.
    EXPECT_EQ(Resolve(manager, "Q3", false), "");
    EXPECT_TRUE(Names(Resolve(manager, "Q4", false), "Three"));

    // No policy at all removes the cache.
    SetRegistryCopy(HKEY_CURRENT_USER, "");
    // Q4 is the queue just cached with "Three", so an empty policy must take effect before the
    // cache is allowed to answer.
    EXPECT_EQ(Resolve(manager, "Q4", false), "");
    EXPECT_FALSE(CacheExists());
    SetRegistryCopy(HKEY_CURRENT_USER, EveryQueue("Four"));
    EXPECT_TRUE(Names(Resolve(manager, "Q4", false), "Four"));
    EXPECT_FALSE(CacheExists());
}

// A policy can fail as XML or by its order of elements. Both failures give no result and drop the
// cache; ShowParseErrors decides only whether a box appears.
TEST_F(XMLConfigFileManagerTest, ABadPolicyFailsAndIsShownOnlyWhenAsked) {
    struct Case {
        const char* what;
        const char* policy;
        const char* textStart;
    };
    const Case cases[] = {
        {"not well-formed", "<Policy><Feature Name=\"Duplex\">", "Unknown error parsing Configuration File"},
        {"against the grammar", "<Policy><Queue Name=\"*\"/></Policy>",
         "configuration policy: <Queue> where a <Feature> is expected\r\n\r\n076:000:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (bool show : {false, true}) {
            Configuration(HKEY_CURRENT_USER).SetBooleanValue(u"ShowParseErrors", show);
            PlatformResetMessageBoxes();
            SetRegistryCopy(HKEY_CURRENT_USER, EveryQueue("Good"));
            XMLConfigFileManager manager;
            EXPECT_TRUE(Names(Resolve(manager, "Q1", false), "Good"));

            SetRegistryCopy(HKEY_CURRENT_USER, c.policy);
            // Q2 is asked for because the good result is cached for Q1 and would be served without
            // parsing the bad policy.
            EXPECT_EQ(Resolve(manager, "Q2", false), "");
            EXPECT_FALSE(CacheExists());
            auto boxes = PlatformMessageBoxRecords();
            if (!show) {
                EXPECT_TRUE(boxes.empty());
                continue;
            }
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].caption, kqtest::W("Configuration File Parse Error"));
            // Searching backwards from position 0 can match only at the start, so this is a prefix
            // test and the rest of the message may vary.
            EXPECT_EQ(boxes[0].text.rfind(kqtest::W(c.textStart), 0), 0u) << kqtest::N(boxes[0].text.c_str());
            EXPECT_EQ(boxes[0].type & MB_TYPEMASK, static_cast<UINT>(MB_OK));
            EXPECT_EQ(boxes[0].owner, nullptr);
        }
    }
}

// A service has no user at its own desktop to close a box, so the box must carry
// MB_SERVICE_NOTIFICATION, which Windows allows only with a null owner. The flag and the policy go
// into the machine hive, the one that counts in this host context.
TEST_F(XMLConfigFileManagerTest, InTheSpoolerTheErrorBoxDoesNotWaitForAnyone) {
    ASSERT_TRUE(PlatformSetProcessIdentity(u"SYSTEM", nullptr, TRUE));
    PlatformSetHostContext(PlatformHostContext::Spooler);
    Configuration(HKEY_LOCAL_MACHINE).SetBooleanValue(u"ShowParseErrors", true);
    SetRegistryCopy(HKEY_LOCAL_MACHINE, "<Policy>");

    XMLConfigFileManager manager;
    EXPECT_EQ(Resolve(manager, "Q1", false), "");
    auto boxes = PlatformMessageBoxRecords();
    ASSERT_EQ(boxes.size(), 1u);
    // Only the start of the caption is compared here, unlike in the test above, while the text
    // must match in full.
    EXPECT_EQ(boxes[0].caption.rfind(kqtest::W("Configuration File Parse Error"), 0), 0u);
    EXPECT_EQ(boxes[0].text, kqtest::W("Unknown error parsing Configuration File"));
    EXPECT_NE(boxes[0].type & MB_SERVICE_NOTIFICATION, 0u);
    EXPECT_EQ(boxes[0].owner, nullptr);
}

}  // namespace

}  // namespace xml_config_file_manager_test
