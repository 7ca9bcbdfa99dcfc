#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <random>
#include <string>
#include <vector>
#include "tests/support/ChildProcesses.h"
#include "tests/support/TestSupport.h"
#include "utilities/registry/UserRegistryStore.h"
#include "utilities/registry/MRUReaderWriter.h"
#include "platform/system/WinError.h"
#include "utilities/registry/RegistryKey.h"
#include "environment/User.h"
#include "platform/system/HostContext.h"
#include "platform/registry/WinRegistry.h"
#include "platform/security/WinSecurity.h"

namespace mru_reader_writer_test {

namespace {

constexpr int kJobName = 2178;
constexpr int kMediaType = 175;
// The printer "Office\Queue,extra" has the key name "Office/Queue".
const WCHAR* const kListPath = u"Office/Queue\\JobName";

class MRUReaderWriterTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(PlatformSetProcessIdentity(u"alice", nullptr, FALSE));
        PlatformSetHostContext(PlatformHostContext::Application);
        m_mru.Initialize(u"Office\\Queue,extra");
    }
    void TearDown() override { PlatformResetHostContext(); }

    std::vector<CZString> Read(int feature = kJobName) const {
        std::vector<CZString> values;
        m_mru.GetMostRecentlyUsedStrings(feature, values);
        return values;
    }
    static CZString Stored(const WCHAR* name) {
        return User(u"PrinterDriver").GetUserDataStringFromRegistry(kListPath, name, u"<none>", true);
    }
    static void Store(const WCHAR* name, const WCHAR* value) {
        User(u"PrinterDriver").StoreUserDataStringInRegistry(kListPath, name, false, value, true);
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
        m_mru.ClearMostRecentlyUsedValues(kJobName);
        for (const WCHAR* value : c.updates) m_mru.UpdateMostRecentlyUsedValues(kJobName, value);
        EXPECT_EQ(c.expected, Read());
    }
    // The list is stored as MRU0 (newest), MRU1, ... and nothing further.
    EXPECT_EQ(CZString(u"Report"), Stored(u"MRU0"));
    EXPECT_EQ(CZString(u"report"), Stored(u"MRU1"));
    EXPECT_EQ(CZString(u"<none>"), Stored(u"MRU2"));
    // Lists of different features are apart.
    EXPECT_TRUE(Read(kMediaType).empty());
}

TEST_F(MRUReaderWriterTest, KeepsTheTenNewestAndPersists) {
    const WCHAR* values[] = {u"v1", u"v2", u"v3", u"v4", u"v5", u"v6", u"v7", u"v8", u"v9", u"v10", u"v11"};
    for (const WCHAR* value : values) m_mru.UpdateMostRecentlyUsedValues(kJobName, value);
    std::vector<CZString> expected;
    for (int i = 10; i >= 1; --i) expected.push_back(values[i]);
    // Another object for the same printer reads what this one stored.
    MRUReaderWriter other;
    other.Initialize(u"Office\\Queue");
    std::vector<CZString> read;
    other.GetMostRecentlyUsedStrings(kJobName, read);
    EXPECT_EQ(expected, read);

    other.ClearMostRecentlyUsedValues(kJobName);
    EXPECT_TRUE(Read().empty());
}

TEST_F(MRUReaderWriterTest, GapsAreSkippedAndFilledByTheShiftWithoutACopyLeftBehind) {
    struct Case {
        std::vector<std::pair<const WCHAR*, const WCHAR*>> stored;  // value name, text
        const WCHAR* update;
        std::vector<CZString> expected;
        std::vector<std::pair<const WCHAR*, const WCHAR*>> after;  // value name, text ("<none>": missing)
    };
    const Case cases[] = {
        // The shift fills the first gap and leaves what lies beyond it.
        {{{u"MRU0", u"first"}, {u"MRU2", u"third"}},
         u"new",
         Texts({u"new", u"first", u"third"}),
         {{u"MRU0", u"new"}, {u"MRU1", u"first"}, {u"MRU2", u"third"}, {u"MRU3", u"<none>"}}},
        // A value found beyond a gap moves up and leaves a gap, not a copy.
        {{{u"MRU0", u"A"}, {u"MRU2", u"B"}},
         u"B",
         Texts({u"B", u"A"}),
         {{u"MRU0", u"B"}, {u"MRU1", u"A"}, {u"MRU2", u""}}},
        // Copies stored before (another writer, an older version) go too.
        {{{u"MRU0", u"A"}, {u"MRU1", u"B"}, {u"MRU2", u"A"}, {u"MRU5", u"A"}},
         u"A",
         Texts({u"A", u"B"}),
         {{u"MRU0", u"A"}, {u"MRU1", u"B"}, {u"MRU2", u""}, {u"MRU5", u""}}},
        {{{u"MRU0", u"A"}, {u"MRU1", u"B"}, {u"MRU3", u"C"}, {u"MRU4", u"B"}},
         u"C",
         Texts({u"C", u"A", u"B"}),
         {{u"MRU0", u"C"}, {u"MRU1", u"A"}, {u"MRU2", u"B"}, {u"MRU3", u""}, {u"MRU4", u""}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(kqtest::N(c.update));
        m_mru.ClearMostRecentlyUsedValues(kJobName);
        for (const auto& [name, text] : c.stored) Store(name, text);
        m_mru.UpdateMostRecentlyUsedValues(kJobName, c.update);
        EXPECT_EQ(c.expected, Read());
        for (const auto& [name, text] : c.after) EXPECT_EQ(CZString(text), Stored(name)) << kqtest::N(name);
    }
}

TEST_F(MRUReaderWriterTest, DoesNothingUninitialisedOrForAFeatureWithoutAList) {
    MRUReaderWriter fresh;
    fresh.UpdateMostRecentlyUsedValues(kJobName, u"x");
    std::vector<CZString> read;
    fresh.GetMostRecentlyUsedStrings(kJobName, read);
    EXPECT_TRUE(read.empty());
    EXPECT_EQ(CZString(u"<none>"), Stored(u"MRU0"));

    m_mru.UpdateMostRecentlyUsedValues(kJobName, u"kept");
    fresh.ClearMostRecentlyUsedValues(kJobName);
    m_mru.UpdateMostRecentlyUsedValues(99999, u"y");
    m_mru.ClearMostRecentlyUsedValues(99999);
    m_mru.GetMostRecentlyUsedStrings(99999, read);
    EXPECT_TRUE(read.empty());
    EXPECT_EQ(Texts({u"kept"}), Read());
}

// The raw list key, for seeding values of any type.
class RawListKey {
public:
    explicit RawListKey(const WCHAR* keyPath) {
        UserRegistryStore store(u"PrinterDriver");
        const CZString path = store.BuildRegistryPath(keyPath, true);
        EXPECT_EQ(ERROR_SUCCESS, RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                                                 nullptr, &m_key, nullptr));
    }
    ~RawListKey() { RegCloseKey(m_key); }
    void Set(const WCHAR* name, DWORD type, const void* bytes, size_t size) {
        EXPECT_EQ(ERROR_SUCCESS,
                  RegSetValueExW(m_key, name, 0, type, static_cast<const BYTE*>(bytes), static_cast<DWORD>(size)));
    }
    void SetText(const WCHAR* name, const CZString& text) {
        Set(name, REG_SZ, text.c_str(), (text.GetLength() + 1) * sizeof(WCHAR));
    }
    DWORD Type(const WCHAR* name) {
        DWORD type = 0;
        return RegQueryValueExW(m_key, name, nullptr, &type, nullptr, nullptr) == ERROR_SUCCESS ? type : 0;
    }

private:
    HKEY m_key = nullptr;
};

TEST_F(MRUReaderWriterTest, ListsLieBelowTheVersionKeyAndAnEmptyPrinterStoresNothing) {
    m_mru.UpdateMostRecentlyUsedValues(kJobName, u"placed");
    EXPECT_EQ(CZString(u"placed"),
              UserRegistryStore(u"PrinterDriver")
                  .GetUserDataStringFromRegistry(u"V5.0\\Office/Queue\\JobName", u"MRU0", u"<none>", false));
    EXPECT_EQ(CZString(u"<none>"), UserRegistryStore(u"PrinterDriver")
                                       .GetUserDataStringFromRegistry(kListPath, u"MRU0", u"<none>", false));
    MRUReaderWriter nameless;
    nameless.Initialize(u"");
    nameless.UpdateMostRecentlyUsedValues(kJobName, u"lost");
    EXPECT_EQ(CZString(u"<none>"), UserRegistryStore(u"PrinterDriver")
                                       .GetUserDataStringFromRegistry(u"JobName", u"MRU0", u"<none>", true));
    std::vector<CZString> read;
    nameless.GetMostRecentlyUsedStrings(kJobName, read);
    EXPECT_TRUE(read.empty());
}

TEST_F(MRUReaderWriterTest, HostileStoredValuesAreGapsAndNeverRaise) {
    RawListKey raw(kListPath);
    const DWORD number = 7;
    raw.Set(u"MRU0", REG_DWORD, &number, sizeof number);                // another type
    raw.Set(u"MRU1", REG_BINARY, u"bin", 6);                            // text bytes, binary type
    raw.Set(u"MRU2", REG_SZ, "\xff", 1);                               // an odd byte: no text
    raw.SetText(u"MRU3", u"kept");
    raw.SetText(u"MRU10", u"beyond");                                   // past the list
    raw.SetText(u"mru11", u"beyond");
    raw.Set(u"MRU4", REG_SZ, u"cut\0after", 20);                       // a NUL inside
    EXPECT_EQ(Texts({u"kept", u"cut"}), Read());

    // The update fills the first gap and leaves the others.
    m_mru.UpdateMostRecentlyUsedValues(kJobName, u"new");
    EXPECT_EQ(Texts({u"new", u"kept", u"cut"}), Read());
    EXPECT_EQ(DWORD(REG_SZ), raw.Type(u"MRU0"));
    EXPECT_EQ(DWORD(REG_BINARY), raw.Type(u"MRU1"));
    EXPECT_EQ(CZString(u"beyond"), Stored(u"MRU10"));
}

TEST_F(MRUReaderWriterTest, LongTextsAndLoneSurrogatesAreRefusedNotCutOrWrittenBack) {
    RawListKey raw(kListPath);
    const std::u16string longest(4096, u'x');
    const std::u16string tooLong(4097, u'y');
    const std::u16string huge(10u << 20, u'z');  // 20 MB: refused unread
    raw.SetText(u"MRU0", longest.c_str());
    raw.SetText(u"MRU1", tooLong.c_str());
    raw.SetText(u"MRU2", huge.c_str());
    raw.SetText(u"MRU3", u"lone \xD800 high");
    raw.SetText(u"MRU4", u"lone \xDC00 low");
    raw.SetText(u"MRU5", u"pair \xD83D\xDE00 kept");
    raw.Set(u"MRU6", REG_SZ, u"cut", 5);  // half a character at the end
    EXPECT_EQ(Texts({longest.c_str(), u"pair \xD83D\xDE00 kept"}), Read());

    // The refused values are gaps: the shift stops at the first and never
    // writes one back, whole or cut.
    m_mru.UpdateMostRecentlyUsedValues(kJobName, u"new");
    EXPECT_EQ(Texts({u"new", longest.c_str(), u"pair \xD83D\xDE00 kept"}), Read());
    EXPECT_EQ(CZString(longest.c_str()), Stored(u"MRU1"));
    EXPECT_EQ(CZString(huge.c_str()).GetLength(), Stored(u"MRU2").GetLength()) << "left as it was";

    // A new text that a list would refuse is not stored.
    m_mru.UpdateMostRecentlyUsedValues(kJobName, tooLong.c_str());
    m_mru.UpdateMostRecentlyUsedValues(kJobName, u"lone \xD800");
    EXPECT_EQ(Texts({u"new", longest.c_str(), u"pair \xD83D\xDE00 kept"}), Read());
}

TEST_F(MRUReaderWriterTest, SnapshotsBesideTheNamesButNeverOverAName) {
    const ByteBuffer snapshot(5, 0x2a);
    m_mru.UpdateList(u"UseBackgroundForm", 10, u"Letterhead", &snapshot);
    m_mru.UpdateList(u"UseBackgroundForm", 10, u"mru1", &snapshot);  // a value name of the list
    m_mru.UpdateList(u"UseBackgroundForm", 10, u"Invoice", &snapshot);
    std::vector<CZString> names;
    m_mru.GetListStrings(u"UseBackgroundForm", 10, names);
    EXPECT_EQ(Texts({u"Invoice", u"mru1", u"Letterhead"}), names);
    EXPECT_EQ(snapshot, m_mru.GetSnapshot(u"UseBackgroundForm", u"Letterhead"));
    EXPECT_TRUE(m_mru.GetSnapshot(u"UseBackgroundForm", u"MRU1").empty());
    m_mru.StoreSnapshot(u"UseBackgroundForm", u"MRU2", snapshot);
    names.clear();
    m_mru.GetListStrings(u"UseBackgroundForm", 10, names);
    EXPECT_EQ(Texts({u"Invoice", u"mru1", u"Letterhead"}), names);
    // A name that drops out of the list keeps its snapshot.
    for (int i = 0; i < 10; ++i) {
        CZString name;
        name.Format(u"form %d", i);
        m_mru.UpdateList(u"UseBackgroundForm", 10, name, nullptr);
    }
    names.clear();
    m_mru.GetListStrings(u"UseBackgroundForm", 10, names);
    EXPECT_EQ(names.end(), std::find(names.begin(), names.end(), CZString(u"Letterhead")));
    EXPECT_EQ(snapshot, m_mru.GetSnapshot(u"UseBackgroundForm", u"Letterhead"));
    for (const WCHAR* name : {u"MRU0", u"mRu9", u""}) EXPECT_FALSE(MRUReaderWriter::CanHaveSnapshot(name)) << name;
    for (const WCHAR* name : {u"MRU10", u"MRU", u"Form"}) EXPECT_TRUE(MRUReaderWriter::CanHaveSnapshot(name));
}

CZString Numbered(int n) {
    CZString name;
    name.Format(u"form %d", n);
    return name;
}

int NumberOf(const CZString& name) {
    int n = 0;
    for (int i = 5; i < name.GetLength(); ++i) n = n * 10 + (name[i] - u'0');
    return n;
}

// The snapshot recorded with a name: its text repeated, so a cut one shows.
ByteBuffer SnapshotOf(const CZString& name) {
    ByteBuffer bytes;
    for (int i = 0; i < 200; ++i)
        for (int c = 0; c < name.GetLength(); ++c) bytes.push_back(static_cast<unsigned char>(name[c]));
    return bytes;
}

TEST_F(MRUReaderWriterTest, AWriterKilledWhileRecordingLeavesAWholeList) {
    const CZString list(u"UseBackgroundForm");
    int next = 0;
    for (; next < 10; ++next) {
        const ByteBuffer snapshot = SnapshotOf(Numbered(next));
        m_mru.UpdateList(list, 10, Numbered(next), &snapshot);
    }
    std::mt19937 random(20261219);
    for (int round = 0; round < 6; ++round) {
        int started[2];
        ASSERT_EQ(0, pipe(started));
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(started[0]);
            MRUReaderWriter writer;
            writer.Initialize(u"Office\\Queue");
            for (int n = next;; ++n) {
                const ByteBuffer snapshot = SnapshotOf(Numbered(n));
                writer.UpdateList(list, 10, Numbered(n), &snapshot);
                if (n == next && write(started[1], "g", 1) != 1) _exit(1);
            }
        }
        close(started[1]);
        char go = 0;
        ASSERT_EQ(1, read(started[0], &go, 1));
        close(started[0]);
        usleep(std::uniform_int_distribution<int>(0, 20000)(random));
        ASSERT_EQ(0, kill(child, SIGKILL));
        int status = 0;
        ASSERT_EQ(child, waitpid(child, &status, 0));
        ASSERT_TRUE(WIFSIGNALED(status));

        std::vector<CZString> names;
        m_mru.GetListStrings(list, 10, names);
        ASSERT_EQ(10u, names.size());
        const int newest = NumberOf(names.front());
        ASSERT_GE(newest, next);
        for (int i = 0; i < 10; ++i) EXPECT_EQ(Numbered(newest - i), names[i]);
        EXPECT_EQ(SnapshotOf(names.front()), m_mru.GetSnapshot(list, names.front()));
        next = newest + 1;
    }
}

TEST_F(MRUReaderWriterTest, TwoProcessesRecordingAtOnceKeepBothNames) {
    for (int round = 0; round < 5; ++round) {
        m_mru.ClearMostRecentlyUsedValues(kJobName);
        const std::vector<int> codes = kqtest::RunInChildren(2, [&](int process) {
            MRUReaderWriter writer;
            writer.Initialize(u"Office\\Queue");
            writer.UpdateMostRecentlyUsedValues(kJobName, process == 0 ? u"first" : u"second");
            return 0;
        });
        EXPECT_EQ(std::vector<int>({0, 0}), codes);
        std::vector<CZString> names = Read();
        std::sort(names.begin(), names.end());
        EXPECT_EQ(Texts({u"first", u"second"}), names);
    }
}

}  // namespace

}  // namespace mru_reader_writer_test
