// The local phonebook through our phonebook library, in both forms.
#include <gtest/gtest.h>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>
#include "lanfax/ldapphonebook/PhonebookDB.h"
#include "platform/PlatformTesting.h"
#include "platform/files/WinFile.h"
#include "platform/windows/WinMessageBox.h"
#include "tests/support/TestSupport.h"
#include "utilities/utilitiesdll/machine/OperatingSystem.h"

namespace phonebook_db_test {

namespace {

std::string N(const CZString& text) { return kqtest::N(text.c_str()); }

// The names keep the order of the list, so a comparison with them checks the order of the records
// as well as their presence.
std::vector<std::string> Names(const FaxRecipientList& records) {
    std::vector<std::string> names;
    for (const auto& record : records) names.push_back(kqtest::N(record->name));
    return names;
}

// The boxes add up from the reset in SetUp to the end of a test. A later check therefore counts
// the earlier warnings too, as where a second failed open makes the size 2.
std::vector<std::string> Captions() {
    std::vector<std::string> captions;
    for (const PlatformMessageBoxRecord& box : PlatformMessageBoxRecords()) {
        captions.push_back(kqtest::N(box.caption.c_str()));
    }
    return captions;
}

std::string LastText() {
    auto boxes = PlatformMessageBoxRecords();
    return boxes.empty() ? std::string() : kqtest::N(boxes.back().text.c_str());
}

class PhonebookDBTest : public ::testing::Test {
protected:
    // The folder has to exist before a test creates a book in it. The message boxes are reset
    // last, so that one shown while the library is being set up cannot count in a test.
    void SetUp() override {
        ASSERT_TRUE(OperatingSystem::CreateDirectoryW(u"C:\\pb.d"));
        m_db.Initialize(nullptr, CZString(), false);
        ASSERT_TRUE(m_db.IsPhonebookDllPresent());
        ASSERT_TRUE(m_db.IsReady());
        PlatformResetMessageBoxes();
    }

    // A phonebook with three people and a group of two of them.
    void Fill(PhonebookDB& db) {
        // John alone gets an organization, a voice number, an address and a mailbox. Tests use him
        // to see that these fields survive storing and conversion.
        ASSERT_TRUE(db.AddEntry(u"John Smith", u"+1 555 0101", u"Zelor", u"+1 555 0201", u"john@example.test", 7, false));
        ASSERT_TRUE(db.AddEntry(u"Jane Smithers", u"+1 555 0102", u"", u"", u"", 0, false));
        ASSERT_TRUE(db.AddEntry(u"Bob Jones", u"+1 555 0103", u"", u"", u"", 0, false));
        CZString group = u"[Team]";
        int16_t id = 0;
        // AddGroup hands back the new group's id, which the two calls below need. They name each
        // member by name and fax number together, and both must already be entries of the book.
        ASSERT_TRUE(db.AddGroup(group, id, false));
        ASSERT_TRUE(db.AddEntryToGroup(id, u"John Smith", u"+1 555 0101"));
        ASSERT_TRUE(db.AddEntryToGroup(id, u"Bob Jones", u"+1 555 0103"));
    }

    PhonebookDB m_db;
    const CZString m_path = u"C:\\pb.d\\personal.zpb";
};

TEST_F(PhonebookDBTest, EntriesAndGroupsAreListedThroughTheFilter) {
    ASSERT_TRUE(m_db.CreatePhonebook(m_path, true));
    Fill(m_db);
    FaxRecipientList records;
    ASSERT_TRUE(m_db.LoadPhonebook(records, true));
    // Entries come in the order they were added, not by the alphabet: Jane stands before Bob. The
    // group follows them, with brackets round its name.
    EXPECT_EQ(Names(records), (std::vector<std::string>{"John Smith", "Jane Smithers", "Bob Jones", "[Team]"}));
    EXPECT_EQ(records[0]->kind, kFaxRecipientPersonalEntry);
    EXPECT_EQ(records[3]->kind, kFaxRecipientPersonalGroup);
    EXPECT_EQ(records[0]->mailboxNumber, 7);
    EXPECT_EQ(kqtest::N(records[0]->emailAddress), "john@example.test");

    // The filter becomes the one pattern "smi*". It finds "John Smith" although the name starts
    // with another word, so a pattern is not tied to the start of the whole name.
    m_db.SetPhonebookFilter(u"  SMI  ");
    ASSERT_TRUE(m_db.LoadPhonebook(records, false));
    EXPECT_EQ(Names(records), (std::vector<std::string>{"John Smith", "Jane Smithers"}));
    // The patterns are "jo*" and "smi*", and a record must meet both. Jane Smithers has no word
    // for the first and Bob Jones none for the second, which leaves John Smith.
    m_db.SetPhonebookFilter(u"jo   smi");
    ASSERT_TRUE(m_db.LoadPhonebook(records, false));
    EXPECT_EQ(Names(records), (std::vector<std::string>{"John Smith"}));
}

// Words are lower-cased and each gets a star at its end. A star typed by the user only parts
// words, as a space does: "a*b" gives "a*" and "b*", and "**" holds no word, so it gives no
// pattern and filters nothing.
TEST_F(PhonebookDBTest, FilterTextsBecomeOnePatternPerWord) {
    const struct {
        const WCHAR* text;
        std::vector<std::string> patterns;
    } cases[] = {
        {u"", {}},
        {u"   ", {}},
        {u"Smi", {"smi*"}},
        {u"  John   SMITH  ", {"john*", "smith*"}},
        {u"a*b", {"a*", "b*"}},
        {u"**", {}},
    };
    for (const auto& c : cases) {
        m_db.SetPhonebookFilter(c.text);
        std::vector<std::string> patterns;
        for (const CZString& p : m_db.GetPhonebookFilterPatterns()) patterns.push_back(N(p));
        EXPECT_EQ(patterns, c.patterns) << kqtest::N(c.text);
    }
}

TEST_F(PhonebookDBTest, ANarrowFileIsOpenedWithTheNarrowSetAndAWideOneWithTheWideSet) {
    const CZString narrow = u"C:\\pb.d\\old.pb";
    ASSERT_TRUE(m_db.CreatePhonebook(narrow, false));
    ASSERT_TRUE(m_db.AddEntry(u"Caf\u00e9 Owner", u"123", u"", u"", u"", 0, false));
    m_db.ClosePhonebook();
    ASSERT_TRUE(m_db.CreatePhonebook(m_path, true));
    // This character has no place in a narrow Western character set, so reading it back unchanged
    // shows that the wide functions were used both for writing and for reading.
    ASSERT_TRUE(m_db.AddEntry(u"Wide \u4e2d", u"456", u"", u"", u"", 0, false));
    m_db.ClosePhonebook();

    FaxRecipientList records;
    ASSERT_TRUE(m_db.OpenPhonebook(narrow, false));
    EXPECT_FALSE(m_db.IsPhonebookUnicode());
    ASSERT_TRUE(m_db.LoadPhonebook(records, true));
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(std::u16string(records[0]->name), u"Caf\u00e9 Owner");
    // The narrow book is still open here. Opening another one takes its place without a
    // ClosePhonebook between them.
    ASSERT_TRUE(m_db.OpenPhonebook(m_path, false));
    EXPECT_TRUE(m_db.IsPhonebookUnicode());
    ASSERT_TRUE(m_db.LoadPhonebook(records, true));
    // The same list was filled from the narrow book before. A size of 1 shows that LoadPhonebook
    // replaces what the list held and does not append to it.
    EXPECT_EQ(records.size(), 1u);
    EXPECT_EQ(std::u16string(records[0]->name), u"Wide \u4e2d");
    EXPECT_TRUE(Captions().empty());
}

TEST_F(PhonebookDBTest, AFailedOpenWarnsAndLeavesNothingOpen) {
    ASSERT_TRUE(m_db.CreatePhonebook(m_path, true));
    m_db.ClosePhonebook();
    // The file is well formed, so only this variable makes the open fail. It belongs to the whole
    // process and is taken back at once, or it would reach later opens as well.
    setenv("KQFPD02_SIGNATURE", "0x1234", 1);
    EXPECT_FALSE(m_db.OpenPhonebook(m_path, false));
    unsetenv("KQFPD02_SIGNATURE");
    EXPECT_FALSE(m_db.isPhonebookOpen());
    // A failed open clears the path as well as the open state, so a caller cannot take the refused
    // file for the current phonebook.
    EXPECT_TRUE(m_db.GetPhonebook().IsEmpty());
    EXPECT_EQ(Captions(), std::vector<std::string>{"Phonebook"});
    EXPECT_EQ(LastText(), "The phonebook \"C:\\pb.d\\personal.zpb\" could not be opened.");

    EXPECT_FALSE(m_db.OpenPhonebook(u"C:\\pb.d\\missing.zpb", false));
    EXPECT_EQ(Captions().size(), 2u);
}

TEST_F(PhonebookDBTest, AReadOnlyFileOpensReadOnly) {
    ASSERT_TRUE(m_db.CreatePhonebook(m_path, true));
    Fill(m_db);
    m_db.ClosePhonebook();
    // The attribute is set while the book is closed, because the read-only state is looked at on
    // opening. Listing still gives all four records, but both adding and converting are refused.
    ASSERT_TRUE(SetFileAttributesW(m_path, FILE_ATTRIBUTE_READONLY));
    ASSERT_TRUE(m_db.OpenPhonebook(m_path, false));
    EXPECT_TRUE(m_db.isPhonebookReadOnly());
    FaxRecipientList records;
    ASSERT_TRUE(m_db.LoadPhonebook(records, true));
    EXPECT_EQ(records.size(), 4u);
    EXPECT_FALSE(m_db.AddEntry(u"New", u"1", u"", u"", u"", 0, false));
    EXPECT_FALSE(m_db.ConvertPhonebook());
}

// The limit itself counts as full: 999 entries leave room for one more and 1000 do not. The second
// argument decides only whether the warning is shown, not the answer.
TEST_F(PhonebookDBTest, TheLimitIsAThousandEntries) {
    for (size_t count : {0u, 999u}) EXPECT_FALSE(m_db.isPhonebookFull(count, true)) << count;
    for (size_t count : {1000u, 1001u}) EXPECT_TRUE(m_db.isPhonebookFull(count, false)) << count;
    EXPECT_TRUE(Captions().empty());
    EXPECT_TRUE(m_db.isPhonebookFull(1000, true));
    EXPECT_EQ(Captions(), std::vector<std::string>{"Phonebook Full"});
    EXPECT_EQ(LastText(), "The phonebook cannot hold more than 1000 entries.");

    // The library's "full" answer shows the same warning.
    ASSERT_TRUE(m_db.CreatePhonebook(m_path, true));
    // The variable makes the library answer an add with 16, its code for a full book. AddEntry
    // passes the code on unchanged and, as messages are wanted, shows the second box of this test.
    setenv("KQFPD02_ADD_ERROR", "16", 1);
    FAX_RECIPIENT record{};
    std::copy_n(u"Somebody", 8, record.name);
    std::copy_n(u"1", 1, record.faxNumber);
    EXPECT_EQ(m_db.AddEntry(record, true), 16u);
    unsetenv("KQFPD02_ADD_ERROR");
    EXPECT_EQ(Captions().size(), 2u);
}

TEST_F(PhonebookDBTest, DuplicatesAreSilentWithoutMessagesAndMailboxesNeedThreeDigits) {
    ASSERT_TRUE(m_db.CreatePhonebook(m_path, true));
    Fill(m_db);
    FAX_RECIPIENT record{};
    // The name differs from the stored "John Smith" only in case and still counts as the same
    // entry. The zeroed record supplies the ending null that these copies leave out.
    std::copy_n(u"JOHN SMITH", 10, record.name);
    std::copy_n(u"+1 555 0101", 11, record.faxNumber);
    EXPECT_EQ(m_db.AddEntry(record, false), 18u);
    EXPECT_TRUE(Captions().empty());
    // The code is again 18: the flag adds the message and changes nothing in the result.
    EXPECT_EQ(m_db.AddEntry(record, true), 18u);
    EXPECT_EQ(Captions(), std::vector<std::string>{"Phonebook Entry Exists"});

    record.mailboxNumber = 1000;
    // Six characters are copied so that the null goes along. With five, the rest of the longer
    // name would stay and the record would read "OtherSMITH".
    std::copy_n(u"Other", 6, record.name);
    EXPECT_EQ(m_db.AddEntry(record, false), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    // The mailbox 1000 is refused before anything is stored, so the lookup finds no such entry and
    // gives -1. The largest accepted value is 999.
    EXPECT_EQ(m_db.GetPhonebookEntryId(u"Other", u"+1 555 0101"), -1);
    record.mailboxNumber = 999;
    EXPECT_EQ(m_db.AddEntry(record, false), 0u);
    FAX_RECIPIENT read{};
    ASSERT_EQ(m_db.GetPhonebookEntry(read, u"Other", u"+1 555 0101", -1), 0);
    EXPECT_EQ(read.mailboxNumber, 999);
}

TEST_F(PhonebookDBTest, GroupsHoldIndividualsAndCanBeRenamedAndReset) {
    ASSERT_TRUE(m_db.CreatePhonebook(m_path, true));
    Fill(m_db);
    // A group is looked up by its bare name and an empty fax number, without the brackets used in
    // the list. An unknown name would give -1, which the next check catches.
    const int16_t team = static_cast<int16_t>(m_db.GetPhonebookEntryId(u"Team", u""));
    ASSERT_GT(team, 0);
    // The calls for name, size, members, renaming and resetting work on the current group, so it
    // has to be chosen before them.
    ASSERT_TRUE(m_db.SetCurrentGroupId(team));
    EXPECT_EQ(N(m_db.GetCurrentGroupName()), "Team");
    EXPECT_EQ(m_db.GetCurrentGroupSize(), 2u);
    FaxRecipientList members;
    m_db.LoadGroupMembers(members);
    EXPECT_EQ(Names(members), (std::vector<std::string>{"John Smith", "Bob Jones"}));
    // A group is no member.
    EXPECT_FALSE(m_db.AddEntryToGroup(team, team));

    FaxRecipientList remove{members[0]};
    // The first list says whom to remove and the second is brought up to date in place, so no new
    // LoadGroupMembers is needed to see that only Bob is left.
    ASSERT_TRUE(m_db.RemoveEntriesFromGroup(remove, members));
    EXPECT_EQ(Names(members), std::vector<std::string>{"Bob Jones"});

    // Brackets are dropped from a group's name. After renaming to "[Crew]", the plain "Crew" below
    // is therefore a taken name.
    EXPECT_TRUE(m_db.ModifyGroupName(u"[Crew]"));
    CZString taken = u"Crew";
    int16_t id = 0;
    EXPECT_FALSE(m_db.AddGroup(taken, id, true));
    EXPECT_EQ(id, 0);
    EXPECT_EQ(Captions(), std::vector<std::string>{"Phonebook Group Exists"});
    EXPECT_EQ(m_db.ResetCurrentGroup(), 1);
    EXPECT_EQ(m_db.GetCurrentGroupSize(), 0u);

    CZString unnamed;
    // An empty name asks AddGroup to make one up. It writes the chosen name, which begins with
    // "Group", back into the argument.
    ASSERT_TRUE(m_db.AddGroup(unnamed, id, false));
    EXPECT_EQ(N(unnamed).rfind("Group", 0), 0u) << N(unnamed);
    EXPECT_GT(id, 0);
}

TEST_F(PhonebookDBTest, AnUnnamedGroupStopsOnFailuresOtherThanATakenName) {
    ASSERT_TRUE(m_db.CreatePhonebook(m_path, true));
    for (const char* code : {"5", "18"}) {
        // The variable makes every add fail alike, so trying one generated name after another
        // could not succeed. The time limit shows that AddGroup gives up instead.
        setenv("KQFPD02_ADD_ERROR", code, 1);
        CZString name;
        // The id starts at 1 so that the check for 0 proves a failed AddGroup clears it.
        int16_t id = 1;
        const auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(m_db.AddGroup(name, id, false)) << code;
        EXPECT_EQ(id, 0);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    }
    unsetenv("KQFPD02_ADD_ERROR");
}

TEST_F(PhonebookDBTest, DeletionAsksFirstAndFollowsTheAnswers) {
    ASSERT_TRUE(m_db.CreatePhonebook(m_path, true));
    Fill(m_db);
    FaxRecipientList records;
    m_db.SetPhonebookFilter(u"smi");
    ASSERT_TRUE(m_db.LoadPhonebook(records, false));
    ASSERT_EQ(records.size(), 2u);
    std::vector<std::pair<int16_t, bool>> results;

    // An answer has to be queued before the call that shows the box. Cancelling still fills one
    // result per record, in the order of the records, with the flag false for each.
    PlatformQueueMessageBoxAnswer(IDCANCEL);
    m_db.DeletePhonebookEntries(records, results);
    EXPECT_EQ(LastText(), "Do you want to delete the 2 selected entries?");
    EXPECT_FALSE(results[0].second || results[1].second);

    FaxRecipientList one{records[1]};
    PlatformQueueMessageBoxAnswer(IDCANCEL);
    m_db.DeletePhonebookEntries(one, results);
    // A single entry is named in the question with its number, while several are only counted.
    EXPECT_EQ(LastText(), "Do you want to delete \"Jane Smithers\" (+1 555 0102)?");
    EXPECT_FALSE(results[0].second);

    // One answer covers the whole selection: both entries are deleted after a single OK.
    PlatformQueueMessageBoxAnswer(IDOK);
    m_db.DeletePhonebookEntries(records, results);
    EXPECT_TRUE(results[0].second && results[1].second);
    m_db.SetPhonebookFilter(u"");
    ASSERT_TRUE(m_db.LoadPhonebook(records, true));
    EXPECT_EQ(Names(records), (std::vector<std::string>{"Bob Jones", "[Team]"}));
    // A deleted member leaves its group.
    ASSERT_TRUE(m_db.SetCurrentGroupId(static_cast<int16_t>(records[1]->id)));
    // The team had John and Bob. John is gone, and Jane was never a member, so one remains.
    EXPECT_EQ(m_db.GetCurrentGroupSize(), 1u);
}

TEST_F(PhonebookDBTest, ConversionWritesTheWideFileBesideTheNarrowOne) {
    // The folder's dot is no extension.
    const CZString narrow = u"C:\\pb.d\\old";
    // The new extension is added to the last part of the path. Taking the dot in "pb.d" for the
    // start of an extension would give "C:\\pb.zpb" instead.
    const CZString target = u"C:\\pb.d\\old.zpb";
    ASSERT_TRUE(m_db.CreatePhonebook(narrow, false));
    Fill(m_db);
    ASSERT_TRUE(m_db.ConvertPhonebook());
    // Nothing may be left under the temporary name once the conversion has succeeded.
    EXPECT_EQ(GetFileAttributesW(target + u".tmp"), INVALID_FILE_ATTRIBUTES);

    PhonebookDB converted;
    converted.Initialize(nullptr, CZString(), false);
    ASSERT_TRUE(converted.OpenPhonebook(target, true));
    EXPECT_TRUE(converted.IsPhonebookUnicode());
    FaxRecipientList records;
    ASSERT_TRUE(converted.LoadPhonebook(records, true));
    EXPECT_EQ(Names(records), (std::vector<std::string>{"John Smith", "Jane Smithers", "Bob Jones", "[Team]"}));
    EXPECT_EQ(records[0]->mailboxNumber, 7);
    // The group is looked up by its id in the new file, since ids of the narrow book need not hold
    // there. Its members must have been carried over with it.
    ASSERT_TRUE(converted.SetCurrentGroupId(static_cast<int16_t>(records[3]->id)));
    FaxRecipientList members;
    converted.LoadGroupMembers(members);
    EXPECT_EQ(Names(members), (std::vector<std::string>{"John Smith", "Bob Jones"}));
}

TEST_F(PhonebookDBTest, AnExistingTargetIsKeptUnlessTheConversionSucceeds) {
    const CZString narrow = u"C:\\pb.d\\old.pb";
    const CZString target = u"C:\\pb.d\\old.zpb";
    PhonebookDB existing;
    existing.Initialize(nullptr, CZString(), false);
    ASSERT_TRUE(existing.CreatePhonebook(target, true));
    ASSERT_TRUE(existing.AddEntry(u"Kept", u"1", u"", u"", u"", 0, false));
    existing.ClosePhonebook();
    // A new reader opens the target each time, so the names come from the file and not from what
    // another object remembers. EXPECT is used because the ASSERT macros need a function that
    // returns nothing.
    auto targetNames = [&] {
        PhonebookDB reader;
        reader.Initialize(nullptr, CZString(), false);
        FaxRecipientList records;
        EXPECT_TRUE(reader.OpenPhonebook(target, true));
        reader.LoadPhonebook(records, true);
        return Names(records);
    };
    ASSERT_TRUE(m_db.CreatePhonebook(narrow, false));
    Fill(m_db);

    ASSERT_TRUE(SetFileAttributesW(target, FILE_ATTRIBUTE_READONLY));
    // No answer is queued for this attempt: a read-only target is refused with a message of its
    // own, and the user's consent cannot override it.
    EXPECT_FALSE(m_db.ConvertPhonebook());
    EXPECT_EQ(LastText(), "The converted phonebook cannot be written because the existing file is read-only.");
    EXPECT_EQ(targetNames(), std::vector<std::string>{"Kept"});
    ASSERT_TRUE(SetFileAttributesW(target, FILE_ATTRIBUTE_NORMAL));

    PlatformQueueMessageBoxAnswer(IDCANCEL);
    EXPECT_FALSE(m_db.ConvertPhonebook());
    EXPECT_EQ(targetNames(), std::vector<std::string>{"Kept"});

    // A copy that fails half-way leaves the old target as it was.
    setenv("KQFPD02_ADD_ERROR", "5", 1);
    // The user agrees to replace the target, but the add error then stops the copy. Neither the
    // old file nor the temporary one may show a trace of the attempt.
    PlatformQueueMessageBoxAnswer(IDOK);
    EXPECT_FALSE(m_db.ConvertPhonebook());
    unsetenv("KQFPD02_ADD_ERROR");
    EXPECT_EQ(targetNames(), std::vector<std::string>{"Kept"});
    EXPECT_EQ(GetFileAttributesW(target + u".tmp"), INVALID_FILE_ATTRIBUTES);

    ASSERT_TRUE(m_db.OpenPhonebook(narrow, false));
    PlatformQueueMessageBoxAnswer(IDOK);
    EXPECT_TRUE(m_db.ConvertPhonebook());
    // Three entries and the group make 4. A fifth would mean that "Kept" had been merged in rather
    // than replaced.
    EXPECT_EQ(targetNames().size(), 4u);
}

TEST_F(PhonebookDBTest, ModifyingAnEntryToATakenNameWarnsAndKeepsIt) {
    ASSERT_TRUE(m_db.CreatePhonebook(m_path, true));
    Fill(m_db);
    FAX_RECIPIENT record{};
    const int16_t jane = static_cast<int16_t>(m_db.GetPhonebookEntryId(u"Jane Smithers", u"+1 555 0102"));
    // With an empty name and number the entry is read by its id. Starting from the stored record
    // keeps the fields that the test does not change.
    ASSERT_EQ(m_db.GetPhonebookEntry(record, CZString(), CZString(), jane), 0);
    std::u16string name = u"John Smith";
    std::copy(name.begin(), name.end() + 1, record.name);
    std::u16string fax = u"+1 555 0101";
    std::copy(fax.begin(), fax.end() + 1, record.faxNumber);
    DWORD error = 0;
    EXPECT_FALSE(m_db.ModifySelectedEntry(jane, record, error));
    EXPECT_EQ(error, 18u);
    EXPECT_EQ(Captions(), std::vector<std::string>{"Phonebook Entry Exists"});
    // Only the number changes, and the entry is then accepted under John's name: name and number
    // together must be unique, not the name alone. The entry keeps its id.
    fax = u"+1 555 0999";
    std::copy(fax.begin(), fax.end() + 1, record.faxNumber);
    EXPECT_TRUE(m_db.ModifySelectedEntry(jane, record, error));
    EXPECT_EQ(m_db.GetPhonebookEntryId(u"John Smith", u"+1 555 0999"), jane);
}

}  // namespace

}  // namespace phonebook_db_test
