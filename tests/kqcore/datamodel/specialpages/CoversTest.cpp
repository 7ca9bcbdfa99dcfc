/*
 * Exercises the two-way link between the cover option and the front and back cover features. Most
 * tests declare the supported features, build Covers on the fixture's services and settings, write
 * a setting and run the observers, then check that the other side followed. The deletion test
 * unregisters Covers first, so what it reads comes from DeleteItem itself and not from a
 * notification.
 */
#include <gtest/gtest.h>
#include "datamodel/specialpages/Covers.h"
#include "tests/kqcore/SpecialPagesTestSupport.h"
#include "datamodel/ground/ValueIds.h"

namespace covers_test {

using namespace kqcoretest;
using namespace DataModelIds;

namespace {

class CoversTest : public ::testing::Test, public SpecialPagesFixture {
protected:
    // Several rounds are run because a setting written while one notification is handled may need
    // a further notification before the covers and the option agree.
    void Deliver() {
        for (int round = 0; round < 4; ++round) services.NotifyObservers();
    }
    void SetOption(tagValueEnum value) {
        settings.SetOptionValue(At({sp::kCoverOptions}), ValueId(value));
        Deliver();
    }
    // The value is read only when GetOptionValue returns 1; any other result gives 0.
    int Option() {
        ValueId value;
        return settings.GetOptionValue(At({sp::kCoverOptions}), value) == 1 ? value.GetValueEnum() : 0;
    }
    void SetCoverSides(int cover, int sides) {
        settings.SetOptionValue(At({cover, FeatureIds::kSides}), ValueId(static_cast<tagValueEnum>(sides)));
    }
    bool Specified(int cover) { return settings.IsSpecified(At({cover})); }
};

TEST_F(CoversTest, TheOptionSwitchesTheCoversAndBothSameCopiesTheSpecifiedOne) {
    services.Support({sp::kCoverFront, sp::kCoverBack, sp::kCoverOptions});
    Covers covers(services, settings);
    SetCoverSides(sp::kCoverBack, kSidesShort);
    Deliver();
    EXPECT_EQ(sp::kCoverBackOnly, Option()) << "the option follows the covers";

    // Only the back cover is specified at this point, so it is the source of the copy and the
    // front cover becomes specified through it.
    SetOption(sp::kCoverBothSame);
    EXPECT_TRUE(Specified(sp::kCoverFront));
    EXPECT_TRUE(Specified(sp::kCoverBack));
    EXPECT_TRUE(settings.AreValuesTheSame(At({sp::kCoverFront}), At({sp::kCoverBack}))) << "back copied onto front";

    // While both-same is in force, a change to one cover is copied to the other instead of turning
    // the option into both-different.
    SetCoverSides(sp::kCoverFront, kSidesOne);
    Deliver();
    EXPECT_EQ(sp::kCoverBothSame, Option());
    EXPECT_TRUE(settings.AreValuesTheSame(At({sp::kCoverFront}), At({sp::kCoverBack}))) << "front copied onto back";

    SetOption(sp::kCoverFrontOnly);
    EXPECT_TRUE(Specified(sp::kCoverFront));
    EXPECT_FALSE(Specified(sp::kCoverBack));
    EXPECT_TRUE(covers.IsAFrontCover(false));
    EXPECT_FALSE(covers.IsABackCover(false));

    // Front-only has removed the back cover, so it is specified again here with the front's sides.
    // Equal covers alone do not give both-same; that option has to be chosen.
    SetCoverSides(sp::kCoverBack, kSidesOne);
    settings.SetIsSpecified(At({sp::kCoverBack}), true);
    Deliver();
    EXPECT_EQ(sp::kCoverBothDifferent, Option()) << "both specified and equal, under front-only";
}

TEST_F(CoversTest, AnOptionChangeWaitsUntilEveryCoverFeatureIsSupported) {
    services.Support({sp::kCoverFront, sp::kCoverOptions});
    Covers covers(services, settings);
    SetOption(sp::kCoverBothDifferent);
    EXPECT_FALSE(Specified(sp::kCoverFront));
    EXPECT_FALSE(covers.IsAFrontCover(false));
    // The option is not written a second time: the change made earlier is still pending and takes
    // effect at the next delivery, once the third feature is supported.
    services.Support({sp::kCoverBack});
    Deliver();
    EXPECT_TRUE(Specified(sp::kCoverFront));
    EXPECT_TRUE(Specified(sp::kCoverBack));
}

TEST_F(CoversTest, DeletingACoverSetsTheOptionToWhatRemains) {
    services.Support({sp::kCoverFront, sp::kCoverBack, sp::kCoverOptions});
    Covers covers(services, settings);
    SetOption(sp::kCoverBothDifferent);
    covers.UnregisterForChangeNotifications();
    covers.DeleteItem(covers.GetFrontCover());
    EXPECT_EQ(sp::kCoverBackOnly, Option());
    EXPECT_FALSE(Specified(sp::kCoverFront));
    covers.DeleteItem(covers.GetBackCover());
    EXPECT_EQ(sp::kCoverNone, Option());
    covers.RegisterForChangeNotifications();

    // Covers must be registered again before this, because SetOption relies on a notification to
    // make the front cover specified.
    SetOption(sp::kCoverFrontOnly);
    covers.UnregisterForChangeNotifications();
    covers.DeleteItem(covers.GetFrontCover());
    EXPECT_EQ(sp::kCoverNone, Option());
}

TEST_F(CoversTest, ACoverIsBlankUnlessItsTypePrintsSomething) {
    services.Support({sp::kCoverFront, sp::kCoverBack, sp::kCoverOptions});
    Covers covers(services, settings);
    EXPECT_TRUE(covers.GetFrontCover().IsCoverBlank());
    settings.SetOptionValue(At({sp::kCoverFront, sp::kCoverType}), ValueId(sp::kPrintNone));
    EXPECT_TRUE(covers.GetFrontCover().IsCoverBlank());
    settings.SetOptionValue(At({sp::kCoverFront, sp::kCoverType}), ValueId(ValueIds::kCoverType_PrintFront));
    EXPECT_FALSE(covers.GetFrontCover().IsCoverBlank());
}

}  // namespace

}  // namespace covers_test
