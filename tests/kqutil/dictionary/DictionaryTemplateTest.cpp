#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "utilities/dictionary/Dictionary.h"
#include "utilities/dictionary/DictionaryKeyTraits.h"
#include "utilities/dictionary/DictionaryIndexWithDuplicate.h"
#include "utilities/dictionary/DictionaryIndexWithUnique.h"
#include "utilities/ground/Exceptions.h"

namespace dictionary_template_test {

namespace {

// A row with a number (primary key), a name and an optional alias (unique
// keys), a group (shared key) and a field that is no key.
struct Row {
    int id = 0;
    CZString name;
    CZString alias;
    int group = 0;
    CZString payload;
    bool operator==(const Row& other) const {
        return id == other.id && name == other.name && alias == other.alias && group == other.group &&
               payload == other.payload;
    }
    void Dump() const {}
};

std::unique_ptr<Row> MakeRow(int id, const char16_t* name, int group, const char16_t* alias = u"") {
    auto row = std::make_unique<Row>();
    row->id = id;
    row->name = name;
    row->alias = alias;
    row->group = group;
    return row;
}

class IdIndex : public DictionaryIndexWithUnique<int, Row> {
public:
    int GetKeyFromEntry(const Row& row, unsigned, bool& more) const override {
        more = false;
        return row.id;
    }
    CZString GetKeyNameForDebugDisplay(const int& key) const override {
        CZString text;
        text.Format(u"%ld", static_cast<LONG>(key));
        return text;
    }
};

class NameIndex : public DictionaryIndexWithUnique<CZString, Row> {
public:
    CZString GetKeyFromEntry(const Row& row, unsigned n, bool& more) const override {
        more = n == 0 && !row.alias.IsEmpty();
        return n == 0 ? row.name : row.alias;
    }
    CZString GetKeyNameForDebugDisplay(const CZString& key) const override { return key; }
};

class GroupIndex : public DictionaryIndexWithDuplicate<int, Row> {
public:
    int GetKeyFromEntry(const Row& row, unsigned, bool& more) const override {
        more = false;
        return row.group;
    }
    CZString GetKeyNameForDebugDisplay(const int& key) const override { return CZString(); }
};

std::vector<int> Ids(const std::vector<const Row*>& rows) {
    std::vector<int> ids;
    for (const Row* row : rows) ids.push_back(row->id);
    return ids;
}

// A dictionary with all three kinds of index, the way the data model builds
// one: primary index first, then the rows.
class DictionaryTemplateTest : public ::testing::Test {
protected:
    DictionaryTemplateTest()
        : ids(dictionary.AddIndex(std::make_unique<IdIndex>())),
          names(dictionary.AddIndex(std::make_unique<NameIndex>())),
          groups(dictionary.AddIndex(std::make_unique<GroupIndex>())) {}

    Dictionary<Row> dictionary;
    IdIndex& ids;
    NameIndex& names;
    GroupIndex& groups;
};

TEST(DictionaryIndexOrder, RowsUnderOneKeyKeepTheStatedOrder) {
    Row a, b, c;
    a.id = 1;
    b.id = 2;
    c.id = 3;
    a.group = b.group = c.group = 7;
    GroupIndex index;
    bool more = false;
    EXPECT_EQ(std::vector<int>{}, Ids(index.GetEntryRefs(7, false)));
    index.AddIndexEntry(&a, 0, more);
    EXPECT_EQ((std::vector<int>{1}), Ids(index.GetEntryRefs(7, true)));
    index.AddIndexEntry(&b, 0, more);
    EXPECT_EQ((std::vector<int>{2, 1}), Ids(index.GetEntryRefs(7, true)));
    index.AddIndexEntry(&c, 0, more);
    EXPECT_EQ((std::vector<int>{2, 3, 1}), Ids(index.GetEntryRefs(7, true)));
    EXPECT_EQ(&b, index.GetActualIndexEntry(a));

    index.RemoveIndexEntries(c);
    EXPECT_EQ((std::vector<int>{2, 1}), Ids(index.GetEntryRefs(7, true)));
    index.AddIndexEntry(&c, 0, more);
    EXPECT_EQ((std::vector<int>{2, 3, 1}), Ids(index.GetEntryRefs(7, true)));
    index.RemoveIndexEntries(a);
    index.AddIndexEntry(&a, 0, more);
    EXPECT_EQ((std::vector<int>{2, 1, 3}), Ids(index.GetEntryRefs(7, true)));
    EXPECT_EQ(3u, index.NumberOfEntries(7));
}

TEST(DictionaryIndexOrder, RemovingTakesOnlyTheFirstEqualRow) {
    Row a, twin, other;
    a.id = twin.id = 1;
    other.id = 2;
    GroupIndex index;
    bool more = false;
    index.AddIndexEntry(&a, 0, more);
    index.AddIndexEntry(&other, 0, more);
    index.AddIndexEntry(&twin, 0, more);  // order: other, twin, a
    index.RemoveIndexEntries(a);
    std::vector<const Row*> left = index.GetEntryRefs(0, true);
    ASSERT_EQ(2u, left.size());
    EXPECT_EQ(&other, left[0]);
    EXPECT_EQ(&a, left[1]);  // the twin came first and went
    Row stranger;
    stranger.id = 9;
    EXPECT_THROW(index.RemoveIndexEntries(stranger), ExceptionUnknownKeyRequest);
}

TEST_F(DictionaryTemplateTest, LooksUpUnderEveryKindOfKey) {
    Row& first = dictionary.AddEntry(MakeRow(1, u"media", 7, u"media-default"));
    dictionary.AddEntry(MakeRow(2, u"color", 7));

    EXPECT_EQ(&first, &ids.GetEntryRef(1));
    EXPECT_EQ(&first, &names.GetEntryRef(u"media"));
    EXPECT_EQ(&first, &names.GetEntryRef(u"media-default"));
    EXPECT_FALSE(names.Exists(u"Media"));  // ordinal, case-sensitive
    EXPECT_THROW(names.GetEntryRef(u"Media"), ExceptionUnknownKeyRequest);
    EXPECT_THROW(ids.GetNonConstEntryRef(3), ExceptionUnknownKeyRequest);

    EXPECT_EQ((std::vector<int>{2, 1}), Ids(groups.GetEntryRefs(7, true)));
    EXPECT_EQ(0u, groups.NumberOfEntries(8));
    EXPECT_FALSE(groups.AnyExist(8));
    EXPECT_TRUE(groups.GetEntryRefs(8, false).empty());
    EXPECT_THROW(groups.GetEntryRefs(8, true), ExceptionUnknownKeyRequest);

    bool more = false;
    EXPECT_EQ(1u, names.GetActualIndexEntries(first, 1, more).size());
    EXPECT_TRUE(names.AreEntriesIndexedIdentically(first, *MakeRow(5, u"media", 0, u"media-default")));
    EXPECT_FALSE(names.AreEntriesIndexedIdentically(first, *MakeRow(5, u"media", 0)));
    dictionary.Dump();
}

TEST_F(DictionaryTemplateTest, RefusedRowLeavesEveryIndexAsItWas) {
    dictionary.AddEntry(MakeRow(1, u"media", 7));
    struct Case {
        const char* what;
        int id;
        const char16_t* name;
        const char16_t* alias;
    } cases[] = {
        {"number held", 1, u"paper", u""},
        {"name held", 2, u"media", u""},
        {"alias repeats a held name", 2, u"paper", u"media"},
        {"row repeats its own key", 2, u"paper", u"paper"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_THROW(dictionary.AddEntry(MakeRow(c.id, c.name, 7, c.alias)), ExceptionDuplicateDictionaryIndexEntry);
        EXPECT_FALSE(ids.Exists(2));
        EXPECT_FALSE(names.Exists(u"paper"));
        EXPECT_EQ(1u, groups.NumberOfEntries(7));
        EXPECT_EQ(1, names.GetEntryRef(u"media").id);
    }
    // Nothing stuck: the next good row goes in everywhere.
    dictionary.AddEntry(MakeRow(2, u"paper", 7));
    EXPECT_EQ(2u, groups.NumberOfEntries(7));
}

TEST(DictionaryLateIndex, IsFilledFromThePrimaryIndexOrRefusedWhole) {
    Dictionary<Row> dictionary;
    dictionary.AddIndex(std::make_unique<IdIndex>());
    dictionary.AddEntry(MakeRow(1, u"media", 7, u"media-default"));
    dictionary.AddEntry(MakeRow(2, u"color", 7));

    NameIndex& names = dictionary.AddIndexWithThreadProtection(std::make_unique<NameIndex>());
    EXPECT_EQ(1, names.GetEntryRef(u"media-default").id);
    EXPECT_EQ(2, names.GetEntryRef(u"color").id);
    GroupIndex& groups = dictionary.AddIndex(std::make_unique<GroupIndex>());
    EXPECT_EQ(2u, groups.NumberOfEntries(7));

    // Once a second index is there, a clash is refused at add.
    EXPECT_THROW(dictionary.AddEntry(MakeRow(3, u"color", 8)), ExceptionDuplicateDictionaryIndexEntry);

    // Rows that clash in a new index keep that index out of the dictionary.
    Dictionary<Row> clashing;
    clashing.AddIndex(std::make_unique<IdIndex>());
    clashing.AddEntry(MakeRow(1, u"same", 0));
    clashing.AddEntry(MakeRow(2, u"same", 0));
    EXPECT_THROW(clashing.AddIndex(std::make_unique<NameIndex>()), ExceptionDuplicateDictionaryIndexEntry);
    clashing.AddEntry(MakeRow(3, u"same", 0));  // no name index took part
}

TEST_F(DictionaryTemplateTest, LeavingOutIndexesSkipsThemOrReusesTheStoredRow) {
    Row& stored = dictionary.AddEntry(MakeRow(1, u"media", 7));
    Dictionary<Row>::IndexList leaveOutGroups{&groups};
    dictionary.AddEntry(MakeRow(2, u"paper", 7), &leaveOutGroups);
    EXPECT_TRUE(names.Exists(u"paper"));
    EXPECT_EQ(1u, groups.NumberOfEntries(7));

    // With the primary index left out the stored row is indexed again.
    Dictionary<Row>::IndexList onlyGroups{&ids, &names};
    Row& result = dictionary.AddEntry(MakeRow(1, u"ignored", 0), &onlyGroups);
    EXPECT_EQ(&stored, &result);
    EXPECT_EQ(2u, groups.NumberOfEntries(7));
    EXPECT_THROW(dictionary.AddEntry(MakeRow(9, u"x", 0), &onlyGroups), ExceptionUnknownKeyRequest);
}

TEST_F(DictionaryTemplateTest, ReplaceEntryReKeysTheStoredRowInPlace) {
    Row& stored = dictionary.AddEntry(MakeRow(1, u"media", 7, u"media-default"));
    dictionary.AddEntry(MakeRow(2, u"color", 7));

    Row replacement = stored;
    replacement.name = u"paper";
    replacement.alias = u"";
    replacement.group = 8;
    const Row& result = dictionary.ReplaceEntryAndReIndex(Row(stored), replacement);
    EXPECT_EQ(&stored, &result);
    EXPECT_EQ(&stored, &names.GetEntryRef(u"paper"));
    EXPECT_FALSE(names.Exists(u"media"));
    EXPECT_FALSE(names.Exists(u"media-default"));
    EXPECT_EQ((std::vector<int>{2}), Ids(groups.GetEntryRefs(7, true)));
    EXPECT_EQ((std::vector<int>{1}), Ids(groups.GetEntryRefs(8, true)));
    EXPECT_EQ(&stored, &ids.GetEntryRef(1));

    Row unknown = *MakeRow(5, u"nobody", 0);
    EXPECT_THROW(dictionary.ReplaceEntryAndReIndex(unknown, replacement), ExceptionUnknownKeyRequest);
}

// A replacement whose key another row holds must not leave the row owned by
// nobody or the indexes disagreeing: the row keeps its old values and keys.
TEST_F(DictionaryTemplateTest, FailedReplaceKeepsTheRowWithItsOldKeys) {
    Row& stored = dictionary.AddEntry(MakeRow(1, u"media", 7, u"media-default"));
    dictionary.AddEntry(MakeRow(2, u"color", 7));
    dictionary.AddEntry(MakeRow(3, u"paper", 7));
    const std::vector<int> groupOrder = Ids(groups.GetEntryRefs(7, true));
    const Row before = stored;

    struct Case {
        const char* what;
        int id;
        const char16_t* name;
        const char16_t* alias;
    } cases[] = {
        {"new name held by another row", 1, u"color", u""},
        {"new alias held by another row", 1, u"media", u"paper"},
        {"new number held by another row", 2, u"media", u"media-default"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Row replacement = before;
        replacement.id = c.id;
        replacement.name = c.name;
        replacement.alias = c.alias;
        replacement.group = 9;
        EXPECT_THROW(dictionary.ReplaceEntryAndReIndex(stored, replacement), ExceptionDuplicateDictionaryIndexEntry);
        EXPECT_TRUE(stored == before);
        EXPECT_EQ(&stored, &ids.GetEntryRef(1));
        EXPECT_EQ(&stored, &names.GetEntryRef(u"media"));
        EXPECT_EQ(&stored, &names.GetEntryRef(u"media-default"));
        EXPECT_EQ(2, names.GetEntryRef(u"color").id);
        EXPECT_EQ(groupOrder, Ids(groups.GetEntryRefs(7, true)));
        EXPECT_FALSE(groups.AnyExist(9));
    }
    // Keeping a key it holds itself is no clash.
    Row sameKeys = before;
    sameKeys.payload = u"changed";
    EXPECT_EQ(u"changed", std::u16string(dictionary.ReplaceEntryAndReIndex(stored, sameKeys).payload.c_str()));
}

TEST_F(DictionaryTemplateTest, ChangeNonKeyValuesTouchesNoIndex) {
    Row& stored = dictionary.AddEntry(MakeRow(1, u"media", 7));
    Row replacement = stored;
    replacement.name = u"renamed";
    replacement.payload = u"new";
    const Row lookup = stored;
    Row& result = dictionary.ChangeNonKeyValuesInEntry(lookup, replacement);
    EXPECT_EQ(&stored, &result);
    EXPECT_EQ(&stored, &names.GetEntryRef(u"media"));
    EXPECT_FALSE(names.Exists(u"renamed"));
    EXPECT_TRUE(stored.payload == CZString(u"new"));
}

// Names are the same key when their code units agree up to the first 0,
// whatever follows an embedded 0 and whichever is longer.
TEST(DictionaryNameKeys, AreTheSameUpToTheFirstZero) {
    struct Case {
        std::u16string a, b;
        bool same;
    };
    const Case cases[] = {
        {u"media-type", u"media-type", true},
        {u"media-type", u"media-typ", false},
        {u"media-typ", u"media-type", false},
        {u"media-type", u"media-tipe", false},
        {u"", u"", true},
        {u"", u"a", false},
        {std::u16string(u"ab\0x", 4), std::u16string(u"ab\0y", 4), true},
        {std::u16string(u"ab\0x", 4), u"ab", true},
        {u"ab", std::u16string(u"ab\0x", 4), true},
        {std::u16string(u"a\0b", 3), std::u16string(u"a\0c", 3), true},
        {std::u16string(u"ab\0", 3), u"ac", false},
    };
    for (const Case& c : cases) {
        const CZString a(c.a.data(), static_cast<int>(c.a.size()));
        const CZString b(c.b.data(), static_cast<int>(c.b.size()));
        EXPECT_EQ(CZStringHashTraits::Same(a, b), c.same) << c.a.size() << " / " << c.b.size();
        EXPECT_EQ(CZStringHashTraits::Same(b, a), c.same);
        if (c.same) {
            EXPECT_EQ(CZStringHashTraits()(a), CZStringHashTraits()(b)) << "the same key hashes alike";
        }
    }
}

TEST(DictionaryCreation, KeepsTheTimeAndThreadOfConstruction) {
    Dictionary<Row> dictionary;
    const __int64 time = dictionary.GetUtcTimeAtCreation().GetAsTime64();
    const unsigned long thread = dictionary.GetThreadIdAtCreation();
    EXPECT_EQ(static_cast<unsigned long>(GetCurrentThreadId()), thread);
    std::thread other([&] {
        EXPECT_EQ(thread, dictionary.GetThreadIdAtCreation());
        EXPECT_EQ(time, dictionary.GetUtcTimeAtCreation().GetAsTime64());
    });
    other.join();
    EXPECT_THROW(dictionary.AddEntry(MakeRow(1, u"x", 0)), ExceptionAccessPriorToInitialization);
}

}  // namespace

}  // namespace dictionary_template_test
