/*
 * Checks a most-recently-used list of strings that is kept in the registry, one list for each
 * feature of a printer. The tests change the list through MRUReaderWriter and look at the stored
 * values through User, which goes round the object under test. Updates must reach the registry at
 * once, because the raw values and a second object are read straight after them. The fixture
 * deletes no stored values, so the tests that expect missing entries need a store that starts
 * empty.
 */
#include <gtest/gtest.h>

#include <vector>
#include "utilities/utilitiesdll/MRUReaderWriter.h"
#include "utilities/registry/RegistryKey.h"
#include "environment/User.h"
#include "platform/HostContext.h"
#include "platform/WinRegistry.h"
#include "platform/WinSecurity.h"

namespace {

// This feature's list lies below the key kListPath names, so the two constants must change
// together.
constexpr int kJobName = 2178;
constexpr int kMediaType = 175;
// The printer "Office\Queue,extra" has the key name "Office/Queue".
const WCHAR* const kListPath = u"Office/Queue\\JobName";

class MRUReaderWriterTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(PlatformSetProcessIdentity(u"alice", nullptr, FALSE));
        PlatformSetHostContext(PlatformHostContext::Application);
        // The backslash turns into a slash because a backslash would separate registry keys, and
        // the text from the comma on is dropped.
        m_mru.Initialize(u"Office\\Queue,extra");
    }
    void TearDown() override { PlatformResetHostContext(); }

    std::vector<CZString> Read(int feature = kJobName) const {
        std::vector<CZString> values;
        m_mru.GetMostRecentlyUsedStrings(feature, values);
        return values;
    }
    static CZString Stored(const WCHAR* name) {
        return User(u"PrinterDriver").GetUserDataStringFromRegistry(kListPath, name, u"<none>", false);
    }
    // Writes one slot without moving the others, which is how a test makes a list with a gap.
    static void Store(const WCHAR* name, const WCHAR* value) {
        User(u"PrinterDriver").StoreUserDataStringInRegistry(kListPath, name, false, value, false);
    }

    MRUReaderWriter m_mru;
};

std::vector<CZString> Texts(std::initializer_list<const WCHAR*> texts) {
    return std::vector<CZString>(texts.begin(), texts.end());
}

TEST_F(MRUReaderWriterTest, NewestFirstWithoutDuplicatesAndCaseCounts) {
    struct Case {
        std::vector<const WCHAR*> updates;
        std::vector<CZString> expected;
    };
    const Case cases[] = {
        {{u"A", u"B", u"A"}, Texts({u"A", u"B"})},
        {{u"A", u"B", u"C", u"B"}, Texts({u"B", u"C", u"A"})},
        {{u"report", u"Report"}, Texts({u"Report", u"report"})},
    };
    for (const Case& c : cases) {
        // The cases share one stored list, so the entries of the case before must go first.
        m_mru.ClearMostRecentlyUsedValues(kJobName);
        // In the second case the list is C, B, A after three updates; the second B moves the
        // existing entry to the front and gives B, C, A.
        for (const WCHAR* value : c.updates) m_mru.UpdateMostRecentlyUsedValues(kJobName, value);
        EXPECT_EQ(c.expected, Read());
    }
    // The list is stored as MRU0 (newest), MRU1, ... and nothing further.
    EXPECT_EQ(CZString(u"Report"), Stored(u"MRU0"));
    EXPECT_EQ(CZString(u"report"), Stored(u"MRU1"));
    // The second case had filled MRU2, so its absence here shows that clearing removed the stored
    // value.
    EXPECT_EQ(CZString(u"<none>"), Stored(u"MRU2"));
    // Lists of different features are apart.
    EXPECT_TRUE(Read(kMediaType).empty());
}

TEST_F(MRUReaderWriterTest, KeepsTheTenNewestAndPersists) {
    const WCHAR* values[] = {u"v1", u"v2", u"v3", u"v4", u"v5", u"v6", u"v7", u"v8", u"v9", u"v10", u"v11"};
    for (const WCHAR* value : values) m_mru.UpdateMostRecentlyUsedValues(kJobName, value);
    std::vector<CZString> expected;
    // Indexes 10 down to 1 are v11 to v2; v1, the oldest of eleven, has dropped out.
    for (int i = 10; i >= 1; --i) expected.push_back(values[i]);
    // Another object for the same printer reads what this one stored.
    MRUReaderWriter other;
    // Without the ",extra" tail the name still leads to the same key.
    other.Initialize(u"Office\\Queue");
    std::vector<CZString> read;
    other.GetMostRecentlyUsedStrings(kJobName, read);
    EXPECT_EQ(expected, read);

    other.ClearMostRecentlyUsedValues(kJobName);
    // The list was cleared through the other object, so m_mru has to read the registry again
    // instead of keeping a copy.
    EXPECT_TRUE(Read().empty());
}

TEST_F(MRUReaderWriterTest, GapsAreSkippedAndShiftedOnlyWhenReached) {
    Store(u"MRU0", u"first");
    Store(u"MRU2", u"third");
    EXPECT_EQ(Texts({u"first", u"third"}), Read());

    // Before the update slot 0 holds "first", slot 1 is empty and slot 2 holds "third". Afterwards
    // "third" is in slot 3 as well, while slot 2 keeps its old value because the empty slot had
    // nothing to put there. The list read back therefore names "third" twice.
    m_mru.UpdateMostRecentlyUsedValues(kJobName, u"new");
    EXPECT_EQ(CZString(u"new"), Stored(u"MRU0"));
    EXPECT_EQ(CZString(u"first"), Stored(u"MRU1"));
    EXPECT_EQ(CZString(u"third"), Stored(u"MRU2"));
    EXPECT_EQ(CZString(u"third"), Stored(u"MRU3"));
    EXPECT_EQ(Texts({u"new", u"first", u"third", u"third"}), Read());
}

TEST_F(MRUReaderWriterTest, DoesNothingUninitialisedOrForAFeatureWithoutAList) {
    MRUReaderWriter fresh;
    fresh.UpdateMostRecentlyUsedValues(kJobName, u"x");
    std::vector<CZString> read;
    fresh.GetMostRecentlyUsedStrings(kJobName, read);
    EXPECT_TRUE(read.empty());
    EXPECT_EQ(CZString(u"<none>"), Stored(u"MRU0"));

    m_mru.UpdateMostRecentlyUsedValues(kJobName, u"kept");
    // An object without a printer must not clear the list of an initialised one; the last check
    // finds "kept" still there.
    fresh.ClearMostRecentlyUsedValues(kJobName);
    m_mru.UpdateMostRecentlyUsedValues(99999, u"y");
    m_mru.ClearMostRecentlyUsedValues(99999);
    m_mru.GetMostRecentlyUsedStrings(99999, read);
    EXPECT_TRUE(read.empty());
    EXPECT_EQ(Texts({u"kept"}), Read());
}

}  // namespace
