/*
 * Checks how a capability node gets its answers from the capabilities manager, and how the manager
 * passes a job-level list of required features down to a context. The first test fills the lists,
 * builds nodes from them and then changes a list to show that a built node keeps its values. The
 * second reads each context's required list twice, through the manager and through its settings
 * object, so both routes must agree. In both tests the lists are filled before anything is built
 * or read.
 */
#include <gtest/gtest.h>

#include <vector>
#include "constraintengine/state/IStateInfoManager.h"
#include "datamodel/attributes/CapabilityIdWithContext.h"
#include "datamodel/datamodeldll/capabilities/CapabilitiesNode.h"
#include "datamodel/datamodeldll/settings/ListOfFeaturesSettingsReference.h"
#include "tests/kqcore/CapabilitiesTestServices.h"
#include "datamodel/ground/FeatureIds.h"

namespace capabilities_node_test {

using namespace DataModelIds;
using namespace kqcoretest;

namespace {

// The using-declaration makes the node's stored path publicly readable, so the test can compare it
// with the path it asked for.
class DescribedBoolean : public BooleanCapability {
public:
    using BooleanCapability::BooleanCapability;
    using CapabilitiesNode::GetFeatureIdWithContextRef;
};

// Gives the two state queries different answers: the interpreted state is disabled with an info
// message, the unspecified one is not disabled and carries a cbr message. A node that mixed them
// up would fail the message checks.
class DisablingStates : public IStateInfoManager {
public:
    std::shared_ptr<InterpretedState> GetInterpretedState(const FeatureIdWithContext&) const override {
        return std::make_shared<InterpretedState>(true, CZString(u"info"), CZString());
    }
    std::shared_ptr<InterpretedState> GetUnspecifiedInterpretedState(const FeatureIdWithContext&) const override {
        return std::make_shared<InterpretedState>(false, CZString(), CZString(u"cbr"));
    }
    int GetOptionInterpretedStates(const FeatureIdWithContext&, const std::vector<ValueId>&,
                                   std::vector<InterpretedState>&, bool, CZString*, CZString*) const override {
        return 0;
    }
    void AddOptionLink(const FeatureIdWithContext&, const ValueId&, const FeatureIdWithContext&,
                       const ValueId&) override {}
};

// GoogleTest builds a new fixture for each test, so lists added in one test don't reach the other.
class CapabilitiesNodeTest : public ::testing::Test {
protected:
    CapabilitiesManager& Caps() { return services.GetCapabilitiesRef(); }
    CapabilitiesTestServices services;
};

TEST_F(CapabilitiesNodeTest, NodeIsASnapshotWithStatesFromTheStateManager) {
    Caps().AddSupportedFeatures(FeatureIdWithContext(), Features({FeatureIds::kCoverFront}), true);
    Caps().AddSupportedFeatures(Path({FeatureIds::kCoverFront}), Features({FeatureIds::kCopies}), true);
    Caps().AddRequiredFeature(FeatureIdWithContext(), Feature(FeatureIds::kCopies), true);
    const FeatureIdWithContext asked = Path({FeatureIds::kCoverFrontContext, FeatureIds::kCopies});
    // The path check below proves something only if the asked path really holds a context setting,
    // so the test stops here otherwise.
    ASSERT_TRUE(asked.ContainsCpssContextSettings());

    // With a null state manager the node still answers both state queries, as not disabled and
    // without messages.
    DescribedBoolean plain(asked, Caps(), Caps(), nullptr);
    EXPECT_EQ(plain.GetCapabilityType(), CapabilitiesNode::BOOLEAN_CAPABILITY);
    EXPECT_EQ(plain.GetFeatureIdWithContextRef(), Path({FeatureIds::kCoverFront, FeatureIds::kCopies}))
        << "described by the plain feature";
    // Copies was required only at the empty path, yet the node under the front cover reports it as
    // required.
    EXPECT_TRUE(plain.IsRequired());
    EXPECT_FALSE(plain.IsUnknownFeature());
    EXPECT_FALSE(plain.GetInterpretedState().IsDisabled());
    EXPECT_FALSE(plain.GetUnspecifiedInterpretedState().IsDisabled());
    EXPECT_FALSE(plain.GetInterpretedState().HasInfoBtnMsg());
    EXPECT_FALSE(plain.GetUnspecifiedInterpretedState().HasCbrBtnMsg());

    // Declared before the node that receives its address, so it is destroyed after it.
    const DisablingStates states;
    const BooleanCapability stated(asked, Caps(), Caps(), &states);
    EXPECT_TRUE(stated.GetInterpretedState().IsDisabled());
    EXPECT_TRUE(stated.GetInterpretedState().HasInfoBtnMsg());
    EXPECT_TRUE(stated.GetUnspecifiedInterpretedState().HasCbrBtnMsg());

    Caps().SetRequiredFeatures(FeatureIdWithContext(), {}, false);
    EXPECT_TRUE(plain.IsRequired()) << "taken when built";
}

TEST_F(CapabilitiesNodeTest, RequiredListCopiedDownKeepsOnlySupportedFeatures) {
    Caps().AddSupportedFeatures(FeatureIdWithContext(), Features({FeatureIds::kCoverFront, FeatureIds::kCoverBack}),
                                true);
    Caps().AddSupportedFeatures(Path({FeatureIds::kCoverFront}), Features({FeatureIds::kCopies}), true);
    // Sides is not supported under the front cover, so the copy there must shrink from {Copies,
    // Sides} to {Copies}.
    Caps().SetRequiredFeatures(FeatureIdWithContext(), Features({FeatureIds::kCopies, FeatureIds::kSides}), false);
    Caps().EnableCapabilityCopyToContexts();
    Settings& settings = Caps().GetCapabilitiesSettingsRef();
    const CapabilityId required(FEATURE_JOB_LEVEL, CAPTYPE_REQUIRED_FEATURES);
    std::vector<FeatureId> listed;

    Caps().GetRequiredFeaturesReference(Path({FeatureIds::kCoverFront})).GetVectorOfFeatures(listed);
    EXPECT_EQ(listed, Features({FeatureIds::kCopies}));
    // Starts at 3 so that the expected 1 must have been written by the call; the back cover read
    // later has to turn that 1 into 3.
    int status = 3;
    listed.clear();
    settings.GetListOfFeaturesValue(CapabilityIdWithContext(Path({FeatureIds::kCoverFront}), required), status)
        .GetVectorOfFeatures(listed);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(listed, Features({FeatureIds::kCopies}));

    // Without supported features nothing is copied; the job's list is read.
    listed.clear();
    Caps().GetRequiredFeaturesReference(Path({FeatureIds::kCoverBack})).GetVectorOfFeatures(listed);
    EXPECT_EQ(listed, Features({FeatureIds::kCopies, FeatureIds::kSides}));
    settings.GetListOfFeaturesValue(CapabilityIdWithContext(Path({FeatureIds::kCoverBack}), required), status);
    EXPECT_EQ(status, 3);
}

}  // namespace

}  // namespace capabilities_node_test
