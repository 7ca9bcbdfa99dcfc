// The phonebook fuzz target's committed corpus (tests/fuzz/kqcore/corpus/phonebook)
// through the same driver: well-formed files of both forms and hostile ones
// (counts past every bound, members that are no individuals, texts past
// their width, trailing bytes) are read, listed and changed without a fault.
#include <gtest/gtest.h>

#include "tests/fuzz/kqcore/PhonebookFuzzInput.h"
#include "tests/support/TestSupport.h"

namespace phonebook_fuzz_regression_test {

TEST(PhonebookFuzzRegressionTest, CorpusInputsAreReadWithoutFault) {
    const std::vector<kqtest::CorpusInput> corpus = kqtest::FuzzCorpus("phonebook");
    ASSERT_GE(corpus.size(), 10u);
    for (const kqtest::CorpusInput& input : corpus) {
        SCOPED_TRACE(input.name);
        phonebookfuzz::Run(input.bytes.data(), input.bytes.size());
    }
}

// The well-formed inputs are read in full in either form; hostile ones open
// nothing.
TEST(PhonebookFuzzRegressionTest, WellFormedInputsAreListedAndHostileOnesRefused) {
    for (const kqtest::CorpusInput& input : kqtest::FuzzCorpus("phonebook")) {
        SCOPED_TRACE(input.name);
        const HANDLE file =
            CreateFileW(u"C:\\book.zpb", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        DWORD written = 0;
        WriteFile(file, input.bytes.data(), static_cast<DWORD>(input.bytes.size()), &written, nullptr);
        CloseHandle(file);
        PhonebookDB db;
        db.Initialize(nullptr, CZString(), false);
        const bool wellFormed = input.name == "wide-valid" || input.name == "narrow-valid" ||
                                input.name == "empty-wide" || input.name == "next-id-zero" ||
                                input.name == "mailbox-not-number" || input.name == "two-extra-fields";
        ASSERT_EQ(db.OpenPhonebook(u"C:\\book.zpb", false), wellFormed);
        if (!wellFormed) continue;
        FaxRecipientList records;
        ASSERT_TRUE(db.LoadPhonebook(records, true));
        if (input.name == "empty-wide") continue;
        if (input.name == "two-extra-fields") {
            // A book of fewer extra fields than an entry names: the missing
            // ones read empty.
            ASSERT_EQ(records.size(), 1u);
            EXPECT_EQ(kqtest::N(records[0]->organization), "Org");
            EXPECT_EQ(records[0]->voicePhoneNumber[0], 0);
            EXPECT_EQ(records[0]->emailAddress[0], 0);
            continue;
        }
        if (input.name == "mailbox-not-number") {
            // A mailbox text that is no three-digit number reads as none.
            ASSERT_EQ(records.size(), 1u);
            EXPECT_EQ(records[0]->mailboxNumber, 0);
            continue;
        }
        ASSERT_EQ(records.size(), 3u);
        EXPECT_EQ(kqtest::N(records[2]->name), "[Team]");
        EXPECT_EQ(records[0]->mailboxNumber, 7);
        EXPECT_EQ(db.IsPhonebookUnicode(), input.name != "narrow-valid");
    }
}

}  // namespace phonebook_fuzz_regression_test
