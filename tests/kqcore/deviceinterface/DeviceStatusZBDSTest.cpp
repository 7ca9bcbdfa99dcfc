// The basic device service's status reader against Python's http.server in
// a network namespace: the status document kept unless a reply differs in
// more than its creation time, error pages, the directory server answer read
// once, and the user's name, domain and language percent-encoded.
#include <gtest/gtest.h>

#include <string>
#include <vector>
#include "deviceinterface/DeviceStatusZBDS.h"
#include "tests/kqcore/DeviceStatusTestSupport.h"
#include "platform/security/WinSecurity.h"

namespace device_status_zbds_test {

namespace {

using devsrctest::Bytes;
using devsrctest::Route;
using TB = ThreadedBidi;

// The creation time and the trays vary separately. Two replies whose times have the same length
// agree in the position of every other byte, which the comparison cases below build on.
std::string Reply(const std::string& created, const std::string& trays = "<tray>1</tray>") {
    return "<?xml version=\"1.0\"?><GetPrinterElementsResponse><date-time-at-creation syntax=\"dateTime\">" +
           created + "</date-time-at-creation><input-trays-col>" + trays +
           "</input-trays-col></GetPrinterElementsResponse>";
}

std::string Text(const ByteBuffer& bytes) { return std::string(bytes.begin(), bytes.end()); }

// A creation time is ignored only if the length stays the same: 10:00:00 and 10:00:05 both give 19
// characters and count as equal, while the added Z makes 20 and counts as a change. Without the
// creation-time element every byte matters, so a single changed letter is a difference.
TEST(DeviceStatusZBDSTest, RepliesDifferingOnlyInTheirCreationTimeChangeNothing) {
    struct Case {
        const char* what;
        std::string held, reply;
        bool same;
    } const cases[] = {
        {"creation time only", Reply("2026-12-17T10:00:00"), Reply("2026-12-17T10:00:05"), true},
        {"another length, creation time only", Reply("2026-12-17T10:00:00"), Reply("2026-12-17T10:00:00Z"), false},
        {"another tray", Reply("2026-12-17T10:00:00"), Reply("2026-12-17T10:00:00", "<tray>2</tray>"), false},
        {"no marker, equal", "<GetPrinterElementsResponse/>", "<GetPrinterElementsResponse/>", true},
        {"no marker, different", "<GetPrinterElementsResponse/>", "<GetPrinterElementsResponsX/>", false},
        {"nothing held", "", Reply("2026-12-17T10:00:00"), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DeviceStatusZBDS::IsSameStatus(Bytes(c.held), Bytes(c.reply)), c.same) << c.what;
}

TEST(DeviceStatusZBDSTest, StatusDownloadsKeepTheDocumentAndErrorPagesFail) {
    KQ_REQUIRE_NET_NAMESPACE();
    devsrctest::InNamespace([] {
        const std::string first = Reply("2026-12-17T10:00:00");
        // The first request is answered with the route's own reply and the next three with the
        // listed ones in turn, so each Update below meets a known reply.
        auto peer = devsrctest::StartDevicePeer(
            {Route{"/get-printer-attributes?", first, "", true}},
            {{"/get-printer-attributes?",
              {Reply("2026-12-17T10:00:07"), Reply("2026-12-17T10:00:07Z"), "<html>Not here</html>"}}});
        ASSERT_TRUE(peer->Started());
        statustest::StatusMachine machine;
        DeviceStatusZBDS source(machine.Product("ZBDS").GetAssociatedPrinterHandle(), 0);
        source.Initialize(TB::TERMINATION_MODE_1, CZString(u"127.0.0.1"), &machine.Product("ZBDS"));
        // Set before the first Update because the user's name and domain go into the request's
        // query.
        ASSERT_TRUE(PlatformSetProcessIdentity(u"Kim Lee&Co", u"LAB ONE", FALSE));

        ASSERT_TRUE(source.Update());
        EXPECT_EQ(Text(source.GetStatusDocument()), first);
        ASSERT_TRUE(source.Update());  // only the creation time differs: kept
        // The kept text still shows 10:00:00 and not 10:00:07, so the held document was left
        // untouched, not replaced by an equal one. Update reports success all the same.
        EXPECT_EQ(Text(source.GetStatusDocument()), first);
        ASSERT_TRUE(source.Update());  // another length: replaced
        EXPECT_EQ(Text(source.GetStatusDocument()), Reply("2026-12-17T10:00:07Z"));
        EXPECT_FALSE(source.Update());  // an error page
        // The error page makes Update fail without replacing or clearing the last good document.
        EXPECT_EQ(Text(source.GetStatusDocument()), Reply("2026-12-17T10:00:07Z"));

        const std::vector<std::string> paths = devsrctest::RequestedPaths(*peer);
        // Four updates make four requests: the download whose reply was discarded as unchanged was
        // sent like the others.
        ASSERT_EQ(paths.size(), 4u);
        // A space and "&" in the user's name and domain do not break the query.
        EXPECT_NE(paths[0].find("&job-originating-user-name=Kim%20Lee%26Co&job-originating-user-domain=LAB%20ONE&"),
                  std::string::npos)
            << paths[0];
        EXPECT_NE(paths[0].find("requested-attributes=input-trays-col,colorant-housing-col,alert-status-col"),
                  std::string::npos);
        // The identity belongs to the whole process, so it is cleared to keep it out of later
        // tests.
        PlatformSetProcessIdentity(nullptr, nullptr, FALSE);
    });
}

TEST(DeviceStatusZBDSTest, DirectoryServerAnswersChangeOnlyTheirFieldsAndAreReadOnce) {
    const std::string answer =
        "<GetPrinterElementsResponse><ldap-col><ldap-primary-host>dir.example</ldap-primary-host>"
        "<ldap-primary-port>636.6</ldap-primary-port></ldap-col></GetPrinterElementsResponse>";
    DeviceStatus::_LDAPServerData data;
    // Filled in beforehand to show that fields the answer does not mention keep their values.
    data.backupHost = u"keep";
    data.backupPort = 389;
    ASSERT_TRUE(DeviceStatusZBDS::ParseLDAPServerAnswer(Bytes(answer), data));
    EXPECT_EQ(kqtest::N(data.primaryHost.c_str()), "dir.example");
    // The port 636.6 is rounded to the nearest whole number, giving 637, and not cut to 636.
    EXPECT_EQ(data.primaryPort, 637);
    EXPECT_EQ(kqtest::N(data.backupHost.c_str()), "keep");
    EXPECT_EQ(data.backupPort, 389);
    // The first input is well formed but has the wrong root element. The second has the right root
    // but breaks off after the host's text, and that "x" must not reach the record either.
    for (const char* hostile : {"<html>error</html>", "<GetPrinterElementsResponse><ldap-primary-host>x"}) {
        DeviceStatus::_LDAPServerData untouched;
        EXPECT_FALSE(DeviceStatusZBDS::ParseLDAPServerAnswer(Bytes(hostile), untouched)) << hostile;
        EXPECT_TRUE(untouched.primaryHost.IsEmpty()) << hostile;
    }
    // An external entity is never loaded.
    DeviceStatus::_LDAPServerData entity;
    // The result is not checked, since refusing the document and reading an empty host are both
    // acceptable. What counts is that no text of the named file, whose entries include root, ends
    // up in the host.
    DeviceStatusZBDS::ParseLDAPServerAnswer(
        Bytes("<!DOCTYPE a [<!ENTITY e SYSTEM \"file:///etc/passwd\">]><GetPrinterElementsResponse>"
              "<ldap-primary-host>&e;</ldap-primary-host></GetPrinterElementsResponse>"),
        entity);
    EXPECT_EQ(entity.primaryHost.Find(u"root"), -1);

    KQ_REQUIRE_NET_NAMESPACE();
    devsrctest::InNamespace([&] {
        auto peer = devsrctest::StartDevicePeer({Route{"/get-printer-attributes?", answer, "", true}});
        ASSERT_TRUE(peer->Started());
        statustest::StatusMachine machine;
        DeviceStatusZBDS source(machine.Product("ZBDS").GetAssociatedPrinterHandle(), 0);
        source.Initialize(TB::TERMINATION_MODE_1, CZString(u"127.0.0.1"), &machine.Product("ZBDS"));
        ASSERT_TRUE(source.GetLDAPServerData());
        // Answered from the record the first call filled, which the single requested path below
        // confirms.
        ASSERT_TRUE(source.GetLDAPServerData());  // no second request
        EXPECT_EQ(kqtest::N(source.GetLDAPServerRecord().primaryHost.c_str()), "dir.example");
        const std::vector<std::string> paths = devsrctest::RequestedPaths(*peer);
        ASSERT_EQ(paths.size(), 1u);
        EXPECT_NE(paths[0].find("requested-attributes=ldap-col"), std::string::npos);

        // A source without a printer handle that was never initialised has to report failure. The
        // request count was already taken above, so this call plays no part in it.
        DeviceStatusZBDS noPort(nullptr, 0);
        EXPECT_FALSE(noPort.GetLDAPServerData());
    });
}

}  // namespace

}  // namespace device_status_zbds_test
