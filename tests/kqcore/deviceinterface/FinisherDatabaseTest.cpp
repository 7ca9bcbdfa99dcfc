// The finisher database read from kqcore's resource: every finisher and
// hole-punch unit of the delivered document, the flags their values stand
// for, copies that own their entries, a library without the document and
// documents that name keywords the data model does not know.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>
#include "datamodel/attributes/FeatureId.h"
#include "datamodel/attributes/ValueId.h"
#include "datamodel/datamodeldll/manager/CoreDllMain.h"
#include "deviceinterface/FinisherDatabase.h"
#include "tests/support/TestSupport.h"
#include "platform/windows/WinResource.h"

namespace finisher_database_test {

namespace {

using DataModelIds::tagValueEnum;

// A keyword is looked up within one feature, so the feature number matters as much as the text.
// The three helpers below fix it: 263 for finishers, 264 for hole punches and 144 for finishing
// values.
tagValueEnum Value(int feature, const char* keyword) {
    return ValueId(FeatureId(static_cast<DataModelIds::tagFeatureEnum>(feature)), CZString(kqtest::W(keyword).c_str()))
        .GetValueEnum();
}
tagValueEnum Finisher(const char* keyword) { return Value(263, keyword); }
tagValueEnum Puncher(const char* keyword) { return Value(264, keyword); }
tagValueEnum Finishing(const char* keyword) { return Value(144, keyword); }

// The order of the keywords is kept, and vectors compare element by element, so the expectations
// also check the order of an entry's values.
std::vector<tagValueEnum> Finishings(std::initializer_list<const char*> keywords) {
    std::vector<tagValueEnum> out;
    for (const char* keyword : keywords) out.push_back(Finishing(keyword));
    return out;
}

// The flags of an entry in a fixed order: staple, 1, 2, centre, punch, coil,
// fold, Z-fold, booklet, booklet maker, bind, custom.
std::string Flags(const FinisherDBEntry& e) {
    // The positions must match the strings in the cases below. For example, "111101111000" has
    // staple, one, two and centre staple, no punch, then coil, fold, Z-fold and booklet, and no
    // booklet maker, bind or custom finishing.
    const bool flags[] = {e.doesSupportStaple(),       e.doesSupport1Staple(),      e.doesSupport2Staple(),
                          e.doesSupportCenterStaple(), e.doesSupportPunch(),        e.doesSupportCoilPunch(),
                          e.doesSupportFold(),         e.doesSupportZFold(),        e.doesSupportBooklet(),
                          e.doesSupportBookletMaker(), e.doesSupportBind(),         e.doesSupportCustomFinishing()};
    std::string out;
    for (bool flag : flags) out += flag ? '1' : '0';
    return out;
}

TEST(FinisherDatabaseTest, TheDeliveredDocumentHoldsEveryUnitWithItsFlags) {
    FinisherDatabase database;
    ASSERT_TRUE(database.initialize());
    // Both counts are exact, so adding or removing a unit in the document means changing them here
    // too, and the puncher count again in the test of copies.
    EXPECT_EQ(database.getFinisherCount(), 70u);
    EXPECT_EQ(database.getPuncherCount(), 8u);

    struct Case {
        const char* finisher;
        std::string flags;  // staple 1 2 centre punch coil fold Z booklet maker bind custom
        // The values alone do not settle the flags: optional-finisher-dfa-compliant and
        // optional-finisher-not-installed both list just "3", yet only the first has the custom
        // flag.
        std::vector<tagValueEnum> values;
    } const cases[] = {
        {"optional-finisher-d3", "111101111000",
         Finishings({"3", "20", "21", "22", "23", "28", "29", "30", "31", "32", "33", "34", "35", "110", "111", "254",
                     "256", "1000", "1001", "1003", "1004", "1005", "1008", "1011", "1012"})},
        {"optional-finisher-dfa-compliant", "000000000001", Finishings({"3"})},
        {"optional-finisher-not-installed", "000000000000", Finishings({"3"})},
        {"optional-finisher-sbm-with-booklet-and-fold", "111000000111",
         Finishings({"3", "13", "20", "21", "22", "28", "30", "50", "52"})},
        {"optional-finisher-advanced-office-finisher", "111000000000", Finishings({"3", "20", "28", "2001"})},
        {"hcs-hcs-dfa", "000000000001", Finishings({"3"})},
    };
    for (const Case& c : cases) {
        const FinisherDBEntry* entry = database.getFinisher(Finisher(c.finisher));
        // A fatal check, because the entry is dereferenced on the next lines.
        ASSERT_NE(entry, nullptr) << c.finisher;
        EXPECT_EQ(Flags(*entry), c.flags) << c.finisher;
        EXPECT_EQ(entry->getFinishingValues(), c.values) << c.finisher;
    }
    // Stapling values in list order; a value of no entry is not supported.
    const FinisherDBEntry* advanced = database.getFinisher(Finisher("optional-finisher-advanced-c"));
    ASSERT_NE(advanced, nullptr);
    std::vector<tagValueEnum> stapling;
    advanced->getSupportedStaplingValues(stapling);
    // The list holds only the stapling part of the unit's values, in their own order, and 2000
    // counts as one of them.
    EXPECT_EQ(stapling, Finishings({"20", "21", "22", "23", "28", "29", "30", "31", "2000"}));
    EXPECT_TRUE(advanced->doesSupportValue(Finishing("2000")));
    // 110 is a value that optional-finisher-d3 does have, so the answer is about this unit and not
    // about an unknown keyword.
    EXPECT_FALSE(advanced->doesSupportValue(Finishing("110")));
    // Finishers and hole punches are kept apart: a value that finds an entry as a puncher finds
    // none as a finisher.
    EXPECT_EQ(database.getFinisher(Puncher("optional-hole-punch-4-hole")), nullptr);

    struct Punch {
        const char* puncher;
        // The two answers are independent: the 2_3hole and 2_3_4hole units support punching but
        // not punchOn, while the 4-hole unit supports both.
        bool punch, punchOn;
    } const punchers[] = {{"optional-hole-punch-4-hole", true, true},
                          {"optional-hole-punch-2_3hole", true, false},
                          {"optional-hole-punch-2_3_4hole", true, false},
                          {"optional-hole-punch-not-installed", false, false}};
    for (const Punch& p : punchers) {
        const FinisherDBPunchEntry* entry = database.getPuncher(Puncher(p.puncher));
        ASSERT_NE(entry, nullptr) << p.puncher;
        EXPECT_EQ(entry->doesSupportPunch(), p.punch) << p.puncher;
        EXPECT_EQ(entry->doesSupportPunchOn(), p.punchOn) << p.puncher;
    }
    EXPECT_TRUE(database.getPuncher(Puncher("optional-hole-punch-metric"))->doesSupportValue(Finishing("92")));
}

TEST(FinisherDatabaseTest, CopiesOwnTheirEntries) {
    // Held on the heap so that it can be destroyed while the copies are still in use.
    std::unique_ptr<FinisherDatabase> original(new FinisherDatabase());
    ASSERT_TRUE(original->initialize());
    FinisherDatabase copy(*original);
    FinisherDatabase assigned;
    assigned = *original;
    FinisherDatabase& same = assigned;
    // An assignment that freed its own entries before copying from the source would lose them
    // here. The loop below finds them still present in assigned.
    assigned = same;  // assigning itself keeps the entries
    const tagValueEnum d3 = Finisher("optional-finisher-d3");
    // Different addresses for the same unit show that the entries themselves were copied, not just
    // the pointers to them.
    EXPECT_NE(copy.getFinisher(d3), original->getFinisher(d3));
    original.reset();  // the copies' entries outlive the original
    for (const FinisherDatabase* database : {&copy, &assigned}) {
        ASSERT_NE(database->getFinisher(d3), nullptr);
        EXPECT_TRUE(database->getFinisher(d3)->doesSupportZFold());
        EXPECT_EQ(database->getPuncherCount(), 8u);
    }
}

TEST(FinisherDatabaseTest, ALibraryWithoutTheDocumentLoadsNothing) {
    // Nothing here registers the document again, so the tests that read the delivered one stand
    // above this one, and the test below registers documents of its own.
    PlatformUnregisterResources(GetCoreDllModuleHandle());
    FinisherDatabase database;
    // A missing document is not an error: initialize succeeds and both sets stay empty. A document
    // that is there but cannot be read makes it fail, as the next test shows.
    EXPECT_TRUE(database.initialize());
    EXPECT_EQ(database.getFinisherCount(), 0u);
    EXPECT_EQ(database.getPuncherCount(), 0u);
}

// Reading stops at the first unknown keyword. In the first case optional-finisher-hcs is already
// in and optional-finisher-css comes after the unknown name, so the count is 1 and not 2. An
// unknown finishing value drops the unit it belongs to, giving 0. A unit without a name and an
// unrelated element are passed over without failing.
TEST(FinisherDatabaseTest, AnUnknownKeywordFailsAndKeepsWhatCameBefore) {
    struct Case {
        const char* what;
        std::string document;
        bool result;
        size_t finishers;
    } const cases[] = {
        {"an unknown finisher after a known one",
         "<finisher-capabilities><zdrv-device-optional-finisher><name>optional-finisher-hcs</name>"
         "<finishings><value>3</value></finishings></zdrv-device-optional-finisher>"
         "<zdrv-device-optional-finisher><name>no-such-finisher</name></zdrv-device-optional-finisher>"
         "<zdrv-device-optional-finisher><name>optional-finisher-css</name></zdrv-device-optional-finisher>"
         "</finisher-capabilities>",
         false, 1},
        {"an unknown finishing value",
         "<x><zdrv-device-optional-finisher><name>optional-finisher-hcs</name>"
         "<finishings><value>4711</value></finishings></zdrv-device-optional-finisher></x>",
         false, 0},
        {"no name, another element, a duplicate keeping the first",
         "<x><zdrv-device-optional-finisher><finishings><value>3</value></finishings></zdrv-device-optional-finisher>"
         "<other/><zdrv-device-optional-finisher><name>optional-finisher-hcs</name>"
         "<finishings><value>3</value></finishings></zdrv-device-optional-finisher>"
         "<zdrv-device-optional-finisher><name>optional-finisher-hcs</name>"
         "<finishings><value>20</value></finishings></zdrv-device-optional-finisher></x>",
         true, 1},
        {"not well-formed", "<x><zdrv-device-optional-finisher>", false, 0},
    };
    for (const Case& c : cases) {
        // Each round registers its document under the same number and type, in place of the one
        // before. The pointer leads into cases, which stays alive while initialize reads it.
        PlatformRegisterResource(GetCoreDllModuleHandle(), MAKEINTRESOURCEW(100), u"XMLFILE", c.document.data(),
                                 static_cast<DWORD>(c.document.size()));
        FinisherDatabase database;
        EXPECT_EQ(database.initialize(), c.result) << c.what;
        EXPECT_EQ(database.getFinisherCount(), c.finishers) << c.what;
        // Two of the four documents leave this unit in the database; the others skip the check. In
        // the duplicate case the value "3" shows that the first entry was kept and the later one
        // with "20" ignored.
        if (const FinisherDBEntry* hcs = database.getFinisher(Finisher("optional-finisher-hcs"))) {
            EXPECT_EQ(hcs->getFinishingValues(), Finishings({"3"})) << c.what;
        }
    }
}

}  // namespace

}  // namespace finisher_database_test
