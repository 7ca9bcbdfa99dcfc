// RequiredFeatureHandler: required features specified from population on,
// collections specified with their required members, the static operation
// in both modes.
#include <gtest/gtest.h>

#include <vector>
#include "datamodel/datamodeldll/handlers/RequiredFeatureHandler.h"
#include "datamodel/datamodeldll/settings/Settings.h"
#include "tests/kqcore/HandlerTestModel.h"

namespace required_feature_handler_test {

using namespace DataModelIds;
using namespace MediaPaths;
using kqcoretest::HandlerTestModel;

namespace {

// The constructor only describes a printer; nothing is integrated until a test calls Populate.
// Each test then changes specified flags through the model M() and reads the outcome through
// Current(), so a flag that the test did not set itself must come from the handler.
class RequiredFeatureHandlerTest : public ::testing::Test, public HandlerTestModel {
protected:
    // The job requires the save disposition and the finishings (a simple
    // list); the disposition requires its save-info list and its proof-print
    // collection, which requires its copies.
    RequiredFeatureHandlerTest() {
        printer.onIntegrate = [](SourceDataIntegratorInterfaces& integrators) {
            ICapabilitiesIntegrator& caps = integrators.GetCapabilitiesIntegrator();
            const FeatureIdWithContext job;
            // Copies and sides are supported at job level but left out of the required list below,
            // so support and requirement stay two separate facts.
            Supports(caps, job, {u"job-save-disposition", u"finishings", u"copies", u"sides"});
            Supports(caps, P({u"job-save-disposition"}), {u"save-info", u"proof-print"});
            Supports(caps, P({u"job-save-disposition", u"proof-print"}), {u"copies", u"sides"});
            caps.SetRequiredFeatures(job, {F(u"job-save-disposition"), F(u"finishings")}, true);
            caps.SetRequiredFeatures(P({u"job-save-disposition"}), {F(u"save-info"), F(u"proof-print")}, true);
            // This is the third level of the chain: job, disposition, proof-print. Sides is
            // supported here but not required, which gives the population test a member that must
            // stay unspecified.
            caps.SetRequiredFeatures(P({u"job-save-disposition", u"proof-print"}), {F(u"copies")}, true);
            caps.SetIntRange(P({u"copies"}), 1, 99);
            // The job-level default is 4, so the 7 that a test later writes to the proof-print
            // copies cannot be mistaken for it.
            integrators.GetDefaultSettings().GetIntegerFeature(F(u"copies")).SetValue(4);
        };
    }
    FeatureIdWithContext Disposition() { return P({u"job-save-disposition"}); }
    FeatureIdWithContext ProofCopies() { return P({u"job-save-disposition", u"proof-print", u"copies"}); }
    // Fetches the settings anew on each call, so no reference is held from before Populate.
    Settings& Current() { return M().GetCurrentSettingsRef(); }
};

TEST_F(RequiredFeatureHandlerTest, PopulationSpecifiesTheRequiredFeaturesRecursively) {
    Populate();
    EXPECT_TRUE(M().GetRequiredFeatureHandler().IsEnforcing());
    // Both calls must return the same object: later tests switch enforcement off through one call
    // and rely on it in the next.
    EXPECT_EQ(&M().GetRequiredFeatureHandler(), &M().GetRequiredFeatureHandler());
    EXPECT_TRUE(Current().IsSpecified(Disposition()));
    EXPECT_TRUE(Current().IsSpecified(P({u"job-save-disposition", u"save-info"}))) << "a list of collections as a whole";
    EXPECT_TRUE(Current().IsSpecified(P({u"job-save-disposition", u"proof-print"})));
    EXPECT_TRUE(Current().IsSpecified(ProofCopies()));
    EXPECT_TRUE(Current().IsSpecified(P({u"finishings"})));
    EXPECT_EQ(Current().GetNumberOfListOfValuesItems(P({u"finishings"})), 1u) << "a simple list gets its item 0";
    EXPECT_FALSE(Current().IsSpecified(P({u"job-save-disposition", u"proof-print", u"sides"}))) << "not required";
}

TEST_F(RequiredFeatureHandlerTest, ACollectionSpecifiedLaterGetsItsRequiredMembersAndKeepsTheirValues) {
    Populate();
    // The value has to be written before the flags are cleared, because the test is about a stored
    // value surviving that.
    M().GetIntegerFeature(ProofCopies()).SetValue(7);
    // Collection and member are cleared one by one, so that both start unspecified before the
    // collection is specified again.
    M().GetFeature(P({u"job-save-disposition", u"proof-print"}))->SetIsSpecified(false);
    M().GetFeature(ProofCopies())->SetIsSpecified(false);
    EXPECT_FALSE(Current().IsSpecified(ProofCopies()));
    // Only the collection is specified here; the flag on its copies has to come from the handler.
    M().GetFeature(P({u"job-save-disposition", u"proof-print"}))->SetIsSpecified(true);
    EXPECT_TRUE(Current().IsSpecified(ProofCopies()));
    // Starting from 0 shows that the 7 was really read from the settings.
    int copies = 0;
    EXPECT_EQ(Current().GetIntegerValue(ProofCopies(), copies), 1);
    EXPECT_EQ(copies, 7) << "the stored value is kept";

    // The same three steps as above now give the opposite result, so the difference lies in
    // enforcement alone.
    M().GetRequiredFeatureHandler().StopEnforcingRequiredFeatures();
    M().GetFeature(P({u"job-save-disposition", u"proof-print"}))->SetIsSpecified(false);
    M().GetFeature(ProofCopies())->SetIsSpecified(false);
    M().GetFeature(P({u"job-save-disposition", u"proof-print"}))->SetIsSpecified(true);
    EXPECT_FALSE(Current().IsSpecified(ProofCopies())) << "no longer enforcing";
    // The explicit call works even with enforcement stopped, and it walks down from the job to
    // copies, two collections below.
    M().GetRequiredFeatureHandler().EnsureJobLevelRequiredFeaturesAreSpecifiedInCurrentSettings();
    EXPECT_TRUE(Current().IsSpecified(ProofCopies()));
}

TEST_F(RequiredFeatureHandlerTest, WithoutSpecifyNothingChanges) {
    Populate();
    // Enforcement goes off first, so that only the static calls below can specify the disposition
    // again.
    M().GetRequiredFeatureHandler().StopEnforcingRequiredFeatures();
    M().GetFeature(Disposition())->SetIsSpecified(false);
    // Both empty contexts stand for the job level. With the flag false the walk must leave the
    // settings as they are.
    RequiredFeatureHandler::RequiredFeaturesSettingsValidation(Current(), M().GetCapabilitiesRef(),
                                                               FeatureIdWithContext(), FeatureIdWithContext(), false,
                                                               nullptr, nullptr);
    EXPECT_FALSE(Current().IsSpecified(Disposition()));
    // Only the flag differs from the call above, so the changed result is due to it alone.
    RequiredFeatureHandler::RequiredFeaturesSettingsValidation(Current(), M().GetCapabilitiesRef(),
                                                               FeatureIdWithContext(), FeatureIdWithContext(), true,
                                                               nullptr, nullptr);
    EXPECT_TRUE(Current().IsSpecified(Disposition()));
}

}  // namespace

}  // namespace required_feature_handler_test
