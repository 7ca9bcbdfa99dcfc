// Enumerating a key by index: many values and subkeys in their order, and
// the answers when the key changes between calls (through another handle or
// another process) are those of the key as it is at each call.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>
#include "tests/support/TestSupport.h"
#include "platform/registry/RegistryBatch.h"
#include "platform/system/WinError.h"
#include "platform/registry/WinRegistry.h"
#include "tests/platform/registry/RegistryTestKey.h"
#include "tests/platform/registry/RegistryTestSqlite.h"
#include "platform/security/WinSecurity.h"

namespace registry_enumeration_test {

namespace {

using Key = RegistryTestKey;

// The tests change a key and compare what enumeration by index returns with a small in-memory
// model, or with an order worked out directly. Changes come through the enumerating handle, a
// second handle or a forked child, and each one must be applied to the model as well, or the two
// drift apart. Both sides give their result in the same form (status, name, number), so one
// comparison covers success and the end of the list. The last test also reads a change count
// straight from the hive's database.
LONG Create(HKEY parent, const std::u16string& path, HKEY* out) {
    return RegCreateKeyExW(parent, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, out, nullptr);
}

LONG SetNumber(HKEY key, const std::u16string& name, DWORD value) {
    return RegSetValueExW(key, name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
}

// One enumeration step. The defaults matter: on failure the name stays empty and the number 0,
// which is how the model describes an index past the end.
struct Answer {
    LONG status = ERROR_SUCCESS;
    std::u16string name;
    DWORD value = 0;
    bool operator==(const Answer& other) const {
        return status == other.status && name == other.name && value == other.value;
    }
};

// GoogleTest uses this to print both sides when a comparison fails.
std::ostream& operator<<(std::ostream& out, const Answer& answer) {
    return out << answer.status << " " << kqtest::N(answer.name.c_str()) << "=" << answer.value;
}

Answer ValueAt(HKEY key, DWORD index) {
    Answer answer;
    WCHAR name[64];
    // In characters, not bytes. It goes in as the room in the buffer and comes back as the length
    // of the name without its terminator.
    DWORD nameSize = 64;
    DWORD type = 0;
    DWORD size = sizeof answer.value;
    answer.status = RegEnumValueW(key, index, name, &nameSize, nullptr, &type, reinterpret_cast<BYTE*>(&answer.value),
                                  &size);
    // The name is taken only on success, so a failed call leaves it empty.
    if (answer.status == ERROR_SUCCESS) answer.name.assign(name, nameSize);
    return answer;
}

// Subkeys carry no number, so value stays 0, as it does in the model's answer.
Answer SubKeyAt(HKEY key, DWORD index) {
    Answer answer;
    WCHAR name[64];
    DWORD nameSize = 64;
    answer.status = RegEnumKeyExW(key, index, name, &nameSize, nullptr, nullptr, nullptr, nullptr);
    if (answer.status == ERROR_SUCCESS) answer.name.assign(name, nameSize);
    return answer;
}

std::u16string Upper(std::u16string text) {
    for (char16_t& c : text) {
        // Folds ASCII letters and nothing else, which is enough for the names these tests create.
        if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
    }
    return text;
}

// What an index answers: values in the order first set, subkeys in name order
// ignoring case.
struct Model {
    std::vector<std::pair<std::u16string, DWORD>> values;
    std::vector<std::u16string> subKeys;

    // An index equal to the number of values is already past the end, so an empty key answers
    // ERROR_NO_MORE_ITEMS at index 0.
    Answer Value(DWORD index) const {
        if (index >= values.size()) return {ERROR_NO_MORE_ITEMS, u"", 0};
        return {ERROR_SUCCESS, values[index].first, values[index].second};
    }
    Answer SubKey(DWORD index) const {
        // Sorts a copy. The stored list keeps its own order, because the tests pick entries from
        // it by position.
        std::vector<std::u16string> sorted = subKeys;
        std::sort(sorted.begin(), sorted.end(),
                  [](const std::u16string& a, const std::u16string& b) { return Upper(a) < Upper(b); });
        if (index >= sorted.size()) return {ERROR_NO_MORE_ITEMS, u"", 0};
        return {ERROR_SUCCESS, sorted[index], 0};
    }
    // An overwrite keeps the value's place and its first spelling: after a1 = 1, setting A1 = 100
    // leaves one entry named a1 with 100. A new name goes to the end.
    void Set(const std::u16string& name, DWORD value) {
        for (auto& entry : values) {
            if (Upper(entry.first) == Upper(name)) {
                entry.second = value;
                return;
            }
        }
        values.emplace_back(name, value);
    }
};

class RegistryEnumerationTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(PlatformSetProcessIdentity(u"Operator", nullptr, TRUE)); }
};

TEST_F(RegistryEnumerationTest, ManyValuesAndSubKeysEnumerateInTheirOrder) {
    constexpr DWORD kValues = 20000;
    constexpr DWORD kSubKeys = 500;
    Key key;
    ASSERT_EQ(ERROR_SUCCESS, Create(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Many", key.Out()));
    // Set in an order that is not the names' order.
    auto scrambled = [](DWORD i, DWORD count) { return (i * 7919u) % count; };
    {
        // Groups the 20500 creations, so they are committed together and not one by one.
        RegistryBatch batch(key);
        for (DWORD i = 0; i < kValues; ++i) {
            DWORD n = scrambled(i, kValues);
            ASSERT_EQ(ERROR_SUCCESS, SetNumber(key, kqtest::W(("v" + std::to_string(n)).c_str()), n));
        }
        for (DWORD i = 0; i < kSubKeys; ++i) {
            HKEY child = nullptr;
            // Adding 10000 gives each name five digits, k10000 to k10499, so the order by text
            // matches the order by number. Without it k10 would sort before k9.
            ASSERT_EQ(ERROR_SUCCESS,
                      Create(key, kqtest::W(("k" + std::to_string(scrambled(i, kSubKeys) + 10000)).c_str()), &child));
            RegCloseKey(child);
        }
        ASSERT_EQ(ERROR_SUCCESS, batch.Commit());
    }
    for (DWORD i = 0; i < kValues; ++i) {
        // Repeats the formula used for writing, since values must come back in the order they were
        // first set.
        DWORD n = scrambled(i, kValues);
        Answer expected{ERROR_SUCCESS, kqtest::W(("v" + std::to_string(n)).c_str()), n};
        Answer answer = ValueAt(key, i);
        if (!(answer == expected)) {
            ADD_FAILURE() << "value " << i << ": " << answer << ", expected " << expected;
            // Stops at the first mismatch, because one value out of place would otherwise report
            // thousands of failures.
            break;
        }
    }
    EXPECT_EQ(ERROR_NO_MORE_ITEMS, ValueAt(key, kValues).status);
    for (DWORD i = 0; i < kSubKeys; ++i) {
        // Subkeys were created in scrambled order too, but here the expected number is simply i,
        // because they enumerate by name.
        Answer expected{ERROR_SUCCESS, kqtest::W(("k" + std::to_string(i + 10000)).c_str()), 0};
        Answer answer = SubKeyAt(key, i);
        if (!(answer == expected)) {
            ADD_FAILURE() << "subkey " << i << ": " << answer << ", expected " << expected;
            break;
        }
    }
    EXPECT_EQ(ERROR_NO_MORE_ITEMS, SubKeyAt(key, kSubKeys).status);
}

TEST_F(RegistryEnumerationTest, ChangesBetweenCallsAnswerAsTheKeyIsNow) {
    const std::u16string path = u"SOFTWARE\\Changing";
    Key key;    // enumerates
    Key other;  // changes the key meanwhile
    ASSERT_EQ(ERROR_SUCCESS, Create(HKEY_LOCAL_MACHINE, path, key.Out()));
    ASSERT_EQ(ERROR_SUCCESS, Create(HKEY_LOCAL_MACHINE, path, other.Out()));
    Model model;
    // One serial number shared by values and subkeys. It goes up with each addition, so a value
    // name is not used again even after its value was deleted.
    int made = 0;
    auto addValue = [&](HKEY through) {
        std::u16string name = kqtest::W(("n" + std::to_string(made)).c_str());
        ASSERT_EQ(ERROR_SUCCESS, SetNumber(through, name, static_cast<DWORD>(made)));
        model.Set(name, static_cast<DWORD>(made));
        ++made;
    };
    auto addSubKey = [&](HKEY through) {
        // Mixed case, names that sort before and after those made earlier.
        std::u16string name = kqtest::W(((made % 2 ? "S" : "s") + std::to_string((made * 37) % 101)).c_str());
        HKEY child = nullptr;
        ASSERT_EQ(ERROR_SUCCESS, Create(through, name, &child));
        RegCloseKey(child);
        // Numbers repeat after 101 serials with the other case: serial 1 gives S37 and serial 102
        // gives s37. Creating that one just opens the existing subkey, so the model must not gain
        // a second entry.
        bool known = std::any_of(model.subKeys.begin(), model.subKeys.end(),
                                 [&](const std::u16string& n) { return Upper(n) == Upper(name); });
        if (!known) model.subKeys.push_back(name);
        ++made;
    };
    for (int i = 0; i < 12; ++i) {
        addValue(other);
        addSubKey(other);
    }

    // A child process changes the key as another writer would.
    auto inOtherProcess = [&](const std::u16string& removeValue, const std::u16string& addName, DWORD addData) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The child opens its own handle to the key and does not use the ones inherited across
            // the fork.
            Key own;
            if (Create(HKEY_LOCAL_MACHINE, path, own.Out()) != ERROR_SUCCESS) _exit(102);
            if (RegDeleteValueW(own, removeValue.c_str()) != ERROR_SUCCESS) _exit(103);
            if (SetNumber(own, addName, addData) != ERROR_SUCCESS) _exit(104);
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(child, waitpid(child, &status, 0));
        ASSERT_TRUE(WIFEXITED(status));
        ASSERT_EQ(0, WEXITSTATUS(status));
        // The exact comparison is enough because removeValue comes from the model itself. It may
        // even refer to the entry being erased, so nothing may read it after this statement.
        model.values.erase(std::find_if(model.values.begin(), model.values.end(),
                                        [&](const auto& entry) { return entry.first == removeValue; }));
        model.Set(addName, addData);
    };

    // A fixed seed makes each run take the same steps, so a failure at a given step can be
    // repeated.
    std::uint32_t seed = 12345;
    // Returns a number from 0 to bound - 1, taken from the upper half of the state because the low
    // bits of such a generator vary poorly. The first draw gives 54236, and 54236 % 12 is 8. The
    // bound must not be 0, hence the checks for empty lists before some calls.
    auto next = [&](std::uint32_t bound) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % bound;
    };
    DWORD valueIndex = 0;
    DWORD subKeyIndex = 0;
    for (int step = 0; step < 400; ++step) {
        SCOPED_TRACE("step " + std::to_string(step));
        // Cases 0 to 6 change something or move the position. Draws 7 to 11 leave the key alone,
        // so plain stepping through the list is tested as well.
        switch (next(12)) {
        case 0:
            // The new value may also come through the enumerating handle itself, not just through
            // the second one.
            addValue(next(2) ? other : static_cast<HKEY>(key));
            break;
        case 1:
            if (!model.values.empty()) {
                // Often the value just answered, or one before it.
                DWORD at = std::min<DWORD>(valueIndex > 0 ? valueIndex - next(2) : 0,
                                           static_cast<DWORD>(model.values.size() - 1));
                // Half the time any value is chosen instead.
                if (next(2)) at = next(static_cast<std::uint32_t>(model.values.size()));
                ASSERT_EQ(ERROR_SUCCESS, RegDeleteValueW(other, model.values[at].first.c_str()));
                model.values.erase(model.values.begin() + at);
            }
            break;
        case 2:
            if (!model.values.empty()) {
                auto& entry = model.values[next(static_cast<std::uint32_t>(model.values.size()))];
                entry.second += 1000;  // same place, new data, name in another case
                // Sends the name in upper case, while the model keeps the old spelling. The
                // enumeration must go on returning the original name.
                ASSERT_EQ(ERROR_SUCCESS, SetNumber(other, Upper(entry.first), entry.second));
            }
            break;
        case 3:
            addSubKey(other);
            break;
        case 4:
            if (!model.subKeys.empty()) {
                size_t at = next(static_cast<std::uint32_t>(model.subKeys.size()));
                ASSERT_EQ(ERROR_SUCCESS, RegDeleteKeyW(other, model.subKeys[at].c_str()));
                model.subKeys.erase(model.subKeys.begin() + static_cast<std::ptrdiff_t>(at));
            }
            break;
        case 5:
            // Starting a process is slow, so only one step in four may do it. The p prefix keeps
            // these names apart from the n names of addValue.
            if (step % 4 == 1 && !model.values.empty()) {
                std::u16string name = kqtest::W(("p" + std::to_string(made)).c_str());
                inOtherProcess(model.values[next(static_cast<std::uint32_t>(model.values.size()))].first, name,
                               static_cast<DWORD>(made));
                ++made;
            }
            break;
        case 6:
            // Jumps to any index from 0 to one past the end position, so the enumeration does not
            // always continue from where it stopped.
            valueIndex = next(static_cast<std::uint32_t>(model.values.size() + 2));
            subKeyIndex = next(static_cast<std::uint32_t>(model.subKeys.size() + 2));
            break;
        default:
            break;
        }
        // Mostly the next index, sometimes the same one again.
        DWORD askValue = next(4) == 0 ? valueIndex : valueIndex + 1;
        DWORD askSubKey = next(4) == 0 ? subKeyIndex : subKeyIndex + 1;
        // An index equal to the size is let through on purpose, as it must answer
        // ERROR_NO_MORE_ITEMS. Anything beyond that starts over at 0.
        if (askValue > model.values.size()) askValue = 0;
        if (askSubKey > model.subKeys.size()) askSubKey = 0;
        // The model is asked at the same moment as the key, so an answer kept from before this
        // step's change would not match.
        ASSERT_EQ(model.Value(askValue), ValueAt(key, askValue)) << "value index " << askValue;
        ASSERT_EQ(model.SubKey(askSubKey), SubKeyAt(key, askSubKey)) << "subkey index " << askSubKey;
        valueIndex = askValue;
        subKeyIndex = askSubKey;
    }

    // Through a predefined root the same holds.
    Key viaRoot;
    // Makes sure the root has at least one subkey before it is enumerated.
    ASSERT_EQ(ERROR_SUCCESS, Create(HKEY_LOCAL_MACHINE, u"SOFTWARE", viaRoot.Out()));
    std::vector<std::u16string> first;
    for (DWORD i = 0;; ++i) {
        Answer answer = SubKeyAt(HKEY_LOCAL_MACHINE, i);
        if (answer.status != ERROR_SUCCESS) break;
        first.push_back(answer.name);
        // The new key is added between the calls for index 0 and index 1, so the name that was
        // first moves to index 1 and is returned again.
        if (i == 0) {
            HKEY made2 = nullptr;
            ASSERT_EQ(ERROR_SUCCESS, Create(HKEY_LOCAL_MACHINE, u"AAA-first", &made2));
            RegCloseKey(made2);
        }
    }
    // The key made after index 0 sorts first, so SOFTWARE's neighbour repeats.
    ASSERT_GE(first.size(), 2u);
    EXPECT_EQ(first[0], first[1]);
}

// A key given new values one after another, with something between two runs
// of them: it enumerates as the model says, and its change count (read from
// the hive) grows by one for each value or subkey added or removed.
TEST_F(RegistryEnumerationTest, RunsOfNewValuesKeepTheirOrderAndCounts) {
    // Gives the test a way to read the hive file without going through the registry calls under
    // test.
    RegistryTestSqlite sqlite;
    ASSERT_TRUE(sqlite.Ready());
    const std::string hive = kqtest::MachineRoot() + "/registry/machine.db";
    // Runs work on the child's own handle to the key. The result is true only if the fork
    // succeeded, the key opened, work returned true and the child exited normally.
    auto otherProcess = [](const std::u16string& path, const std::function<bool(HKEY)>& work) {
        pid_t child = fork();
        if (child == 0) {
            Key own;
            _exit(Create(HKEY_LOCAL_MACHINE, path, own.Out()) == ERROR_SUCCESS && work(own) ? 0 : 1);
        }
        int status = 0;
        return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    };
    struct Case {
        const char* what;
        // Changes the key (or not) between the runs and the model with it;
        // answers how many additions and removals it made.
        std::function<int(const std::u16string& path, HKEY key, Model& model)> between;
    };
    const Case cases[] = {
        {"nothing", [](const std::u16string&, HKEY, Model&) { return 0; }},
        {"an overwrite in another spelling",
         [](const std::u16string&, HKEY key, Model& model) {
             // Overwriting is neither an addition nor a removal, so the count must stay as it was.
             // The enumeration must still show the name as a1.
             EXPECT_EQ(ERROR_SUCCESS, SetNumber(key, u"A1", 100));
             model.Set(u"a1", 100);
             return 0;
         }},
        {"the last value removed",
         [](const std::u16string&, HKEY key, Model& model) {
             EXPECT_EQ(ERROR_SUCCESS, RegDeleteValueW(key, u"a2"));
             // After the first run the values are a0, a1, a2, so the last entry of the model is
             // the one just deleted.
             model.values.pop_back();
             return 1;
         }},
        {"the last value removed by another process",
         [&](const std::u16string& path, HKEY, Model& model) {
             EXPECT_TRUE(otherProcess(path, [](HKEY own) { return RegDeleteValueW(own, u"a2") == ERROR_SUCCESS; }));
             model.values.pop_back();
             return 1;
         }},
        {"another process adds two values and removes the first",
         [&](const std::u16string& path, HKEY, Model& model) {
             // Two additions and one removal count as 3 changes, although just c1 remains of them.
             // The key then lists a0, a1, a2, c1.
             EXPECT_TRUE(otherProcess(path, [](HKEY own) {
                 return SetNumber(own, u"c0", 7) == ERROR_SUCCESS && SetNumber(own, u"c1", 8) == ERROR_SUCCESS &&
                        RegDeleteValueW(own, u"c0") == ERROR_SUCCESS;
             }));
             model.Set(u"c1", 8);
             return 3;
         }},
        {"another process removes the last value and adds one",
         [&](const std::u16string& path, HKEY, Model& model) {
             // The key has three values before and after, but the last one is now c0 in place of
             // a2. The number of values alone would not reveal the change.
             EXPECT_TRUE(otherProcess(path, [](HKEY own) {
                 return RegDeleteValueW(own, u"a2") == ERROR_SUCCESS && SetNumber(own, u"c0", 7) == ERROR_SUCCESS;
             }));
             model.values.pop_back();
             model.Set(u"c0", 7);
             return 2;
         }},
        {"a subkey added",
         [](const std::u16string&, HKEY key, Model& model) {
             HKEY child = nullptr;
             EXPECT_EQ(ERROR_SUCCESS, Create(key, u"sub", &child));
             RegCloseKey(child);
             model.subKeys.push_back(u"sub");
             return 1;
         }},
        {"a new value of another key",
         [](const std::u16string& path, HKEY, Model&) {
             Key elsewhere;
             // This key's path merely begins with the same text. Its new value must not affect the
             // order or the count of the key under test.
             EXPECT_EQ(ERROR_SUCCESS, Create(HKEY_LOCAL_MACHINE, path + u"Elsewhere", elsewhere.Out()));
             EXPECT_EQ(ERROR_SUCCESS, SetNumber(elsewhere, u"e0", 1));
             return 0;
         }},
        {"new values in a batch",
         [](const std::u16string&, HKEY key, Model& model) {
             // Values set inside a batch must count one each, just like values set alone.
             RegistryBatch batch(key);
             for (DWORD i = 0; i < 3; ++i) {
                 std::u16string name = kqtest::W(("d" + std::to_string(i)).c_str());
                 EXPECT_EQ(ERROR_SUCCESS, SetNumber(key, name, 20 + i));
                 model.Set(name, 20 + i);
             }
             EXPECT_EQ(ERROR_SUCCESS, batch.Commit());
             return 3;
         }},
    };
    int serial = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own key, so its change count begins anew and the query below can find
        // it by name.
        const std::u16string leaf = kqtest::W(("RunOfNewValues" + std::to_string(serial++)).c_str());
        const std::u16string path = u"SOFTWARE\\" + leaf;
        Key key;
        ASSERT_EQ(ERROR_SUCCESS, Create(HKEY_LOCAL_MACHINE, path, key.Out()));
        Model model;
        auto run = [&](const char* prefix) {
            for (DWORD i = 0; i < 3; ++i) {
                std::u16string name = kqtest::W((prefix + std::to_string(i)).c_str());
                ASSERT_EQ(ERROR_SUCCESS, SetNumber(key, name, i));
                model.Set(name, i);
            }
        };
        run("a");
        // The first run added three values. The case reports its own additions and removals, so
        // removing the last value makes 4 here and 7 after the second run.
        int counted = 3 + c.between(path, key, model);
        // The second run must continue after whatever the case left behind, including changes made
        // by another process.
        run("b");
        counted += 3;
        // Goes one index past the last value, so the end of the list is compared too.
        for (DWORD i = 0; i <= model.values.size(); ++i) EXPECT_EQ(model.Value(i), ValueAt(key, i)) << "index " << i;
        std::vector<std::string> rows;
        ASSERT_TRUE(
            sqlite.Run(hive, "SELECT changes FROM keys WHERE fold = " + RegistryTestSqlite::Hex(leaf, true), &rows));
        // Exactly one row is expected, so a missing key or a second one with the same name fails
        // as well as a wrong count.
        EXPECT_EQ(std::vector<std::string>{std::to_string(counted)}, rows);
    }

    // A key removed by another process after a run refuses the next value.
    Key gone;
    const std::u16string path = u"SOFTWARE\\RunOfNewValuesGone";
    ASSERT_EQ(ERROR_SUCCESS, Create(HKEY_LOCAL_MACHINE, path, gone.Out()));
    for (DWORD i = 0; i < 3; ++i) {
        ASSERT_EQ(ERROR_SUCCESS, SetNumber(gone, kqtest::W(("g" + std::to_string(i)).c_str()), i));
    }
    // The child opens the parent key SOFTWARE and deletes the subkey from there, while this
    // process still holds its handle to it.
    ASSERT_TRUE(otherProcess(u"SOFTWARE",
                             [](HKEY own) { return RegDeleteKeyW(own, u"RunOfNewValuesGone") == ERROR_SUCCESS; }));
    // The three successful writes before must not let this one through: the handle is still open,
    // but its key no longer exists.
    EXPECT_EQ(ERROR_KEY_DELETED, SetNumber(gone, u"g3", 3));
}

}  // namespace

}  // namespace registry_enumeration_test
