/*
 * Tests a bundle of constraint options in which an option can be set or left unset. Getters answer
 * for unset options with defaults, some of which follow from the constraint type, while merging,
 * comparing and dumping look at what was actually set. That difference drives most of the tables:
 * two bundles can read alike through the getters and still be unequal. A small numbered message
 * request stands in where a test needs requests that are equal, different or the very same object.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>
#include "constraintengine/rules/features/ConstraintMkIIOptions.h"
#include "tests/kqcore/EqualityCases.h"
#include "tests/support/TestSupport.h"

namespace constraint_mk_ii_options_test {

using kqtest::N;
typedef ConstraintMkIIOptions CO;

namespace {

// A request told apart by a number.
class NumberedRequest : public IConstraintMsgRequest {
public:
    // The base gets the same message type for every number, so m_n is all that tells two requests
    // apart.
    explicit NumberedRequest(int n) : IConstraintMsgRequest(IConstraintMsgGenerator::CMT_CBR_MESSAGE), m_n(n) {}
    // The downcast is unchecked, so the other request must be a NumberedRequest too; this holds
    // here because the tests obtain their requests from Request.
    bool IsEqual(const IConstraintMsgRequest& other) const override {
        return m_n == static_cast<const NumberedRequest&>(other).m_n;
    }
    // Compares the same number as IsEqual, so neither request is less than the other exactly when
    // they are equal.
    bool LessThan(const IConstraintMsgRequest& other) const override {
        return m_n < static_cast<const NumberedRequest&>(other).m_n;
    }

private:
    int m_n;
};

// Makes a new object on each call. Two calls with 1 therefore give equal requests at different
// addresses, which lets the tests tell equality from identity.
IConstraintMsgRequestSharedPtr Request(int n) { return IConstraintMsgRequestSharedPtr(new NumberedRequest(n)); }

// Gives the whole dump as text that can be compared with a plain literal.
std::string Dump(const CO& o) { return N(o.GetDumpDisplayString(true).c_str()); }

}  // namespace

// Reads options through the getters, first with little or nothing set and then after the setters.
TEST(ConstraintMkIIOptionsTest, GettersSupplyTheDefaults) {
    struct Case {
        const char* name;
        CO options;
        CO::ConstraintType type;
        CO::DisableBehaviorEnum disable;
        CO::AllowOrPreventRollbackEnum rollback;
        int priority;
    };
    // Setting the type later is not the same as constructing with it: the constructor for a
    // synchronisation also prevents rollback, the setter leaves rollback allowed. The disable
    // behaviour and the priority follow the type either way.
    CO setLater;
    setLater.SetConstraintType(CO::CT_INTERATTRIBUTE_SYNCHRONIZATION);
    // With no priority set, the type decides it: 26012 for a restriction, 26010 for a preference,
    // 26007 for a synchronisation. A priority given explicitly, 26018 in the last case, wins over
    // that and leaves the type at its default.
    const Case cases[] = {
        {"default", CO(), CO::CT_INTERATTRIBUTE_RESTRICTION, CO::DBE_DISABLE_VALUES_ONLY, CO::RB_ALLOW_ROLLBACK, 26012},
        {"preference", CO(CO::CT_INTERATTRIBUTE_PREFERENCE), CO::CT_INTERATTRIBUTE_PREFERENCE, CO::DBE_DISABLE_NOTHING,
         CO::RB_ALLOW_ROLLBACK, 26010},
        {"synchronisation", CO(CO::CT_INTERATTRIBUTE_SYNCHRONIZATION), CO::CT_INTERATTRIBUTE_SYNCHRONIZATION,
         CO::DBE_DISABLE_NOTHING, CO::RB_PREVENT_ROLLBACK, 26007},
        {"synchronisation set later", setLater, CO::CT_INTERATTRIBUTE_SYNCHRONIZATION, CO::DBE_DISABLE_NOTHING,
         CO::RB_ALLOW_ROLLBACK, 26007},
        {"explicit priority", CO(DataModelIds::OBSERVER_PRIORITY_DELAYED), CO::CT_INTERATTRIBUTE_RESTRICTION,
         CO::DBE_DISABLE_VALUES_ONLY, CO::RB_ALLOW_ROLLBACK, 26018},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.options.GetConstraintType(), c.type);
        EXPECT_EQ(c.options.GetDisableBehaviorEnum(), c.disable);
        EXPECT_EQ(c.options.GetAllowOrPreventRollbackEnum(), c.rollback);
        EXPECT_EQ(c.options.GetPriority(), c.priority);
        // From here on the expected values are the same for all cases, as none of them sets these
        // options and the type does not affect them.
        EXPECT_EQ(c.options.GetAllowOrPreventCapabilityRemovalEnum(), CO::CRE_ALLOW_CAPABILITY_REMOVAL);
        EXPECT_EQ(c.options.GetDisableBasedOnFeaturePriorityEnum(), CO::DFP_DISABLE_IF_LOWER_FEATURE_PRIORITY);
        EXPECT_EQ(c.options.GetConstraintDebugEnum(), CO::CDBG_CONSTRAINT_DEBUG_NONE);
        EXPECT_FALSE(c.options.IsCbr());
        EXPECT_EQ(c.options.GetInfoBtnMsgId(), 0u);
        // With no request set, the shared pointer returned is empty.
        EXPECT_FALSE(c.options.GetConstraintMsgRequest().Get());
    }
    CO o;
    o.SetIsCbr(true);
    o.SetInfoBtnMsgId(77);
    o.SetConstraintDebugEnum(CO::CDBG_CONSTRAINT_DEBUG_USE_1ST_GEN_ENGINE);
    o.SetAllowOrPreventCapabilityRemovalEnum(CO::CRE_PREVENT_CAPABILITY_REMOVAL);
    EXPECT_TRUE(o.IsCbr());
    EXPECT_EQ(o.GetInfoBtnMsgId(), 77u);
    EXPECT_EQ(o.GetConstraintDebugEnum(), CO::CDBG_CONSTRAINT_DEBUG_USE_1ST_GEN_ENGINE);
    EXPECT_EQ(o.GetAllowOrPreventCapabilityRemovalEnum(), CO::CRE_PREVENT_CAPABILITY_REMOVAL);
    // Setting an option to false is still setting it: the getter answers as it did for an unset
    // option, but CBR_FALSE now appears in the dump.
    o.SetIsCbr(false);
    EXPECT_FALSE(o.IsCbr());
    // Just the four options set above appear, in the dump's own order and not that of the setter
    // calls. Each one is followed by a comma and a space, the last included.
    EXPECT_EQ(Dump(o), "CRE_PREVENT_CAPABILITY_REMOVAL, CBR_FALSE, CDBG_CONSTRAINT_DEBUG_USE_1ST_GEN_ENGINE, "
                       "InfoBtnMsgResId: 77, ");
}

// Merges bundles with the | operator and checks which side supplies each option.
TEST(ConstraintMkIIOptionsTest, MergeRightWinsAndPreferencesDisableNothing) {
    IConstraintMsgRequestSharedPtr first = Request(1), second = Request(2);
    struct Case {
        const char* name;
        CO merged;
        CO::ConstraintType type;
        CO::DisableBehaviorEnum disable;
        unsigned info;
    };
    // An option set on the right replaces the left one; an option unset on the right leaves it
    // alone. So 1 | 2 gives id 2, the disable merged in afterwards keeps that 2, and 5 merged with
    // an empty bundle stays 5. The preference and synchronisation cases are the exception: they
    // end with nothing disabled although a disable behaviour was merged in, and for a preference
    // the order makes no difference.
    const Case cases[] = {
        {"preference then disable", CO(CO::CT_INTERATTRIBUTE_PREFERENCE) | CO(CO::DBE_DISABLE_CONTROLS),
         CO::CT_INTERATTRIBUTE_PREFERENCE, CO::DBE_DISABLE_NOTHING, 0},
        {"disable then preference", CO(CO::DBE_DISABLE_CONTROLS) | CO(CO::CT_INTERATTRIBUTE_PREFERENCE),
         CO::CT_INTERATTRIBUTE_PREFERENCE, CO::DBE_DISABLE_NOTHING, 0},
        {"synchronisation then disable", CO(CO::CT_INTERATTRIBUTE_SYNCHRONIZATION) | CO(CO::DBE_DISABLE_CONTROLS_AND_HIDE),
         CO::CT_INTERATTRIBUTE_SYNCHRONIZATION, CO::DBE_DISABLE_NOTHING, 0},
        {"two disables", CO(CO::DBE_DISABLE_CONTROLS) | CO(CO::DBE_DISABLE_CONTROLS_AND_HIDE),
         CO::CT_INTERATTRIBUTE_RESTRICTION, CO::DBE_DISABLE_CONTROLS_AND_HIDE, 0},
        {"restriction keeps its disable", CO(CO::CT_INTERATTRIBUTE_RESTRICTION) | CO(CO::DBE_DISABLE_CONTROLS_AND_CLEAR),
         CO::CT_INTERATTRIBUTE_RESTRICTION, CO::DBE_DISABLE_CONTROLS_AND_CLEAR, 0},
        {"ids", CO(1u) | CO(2u) | CO(CO::DBE_DISABLE_CONTROLS), CO::CT_INTERATTRIBUTE_RESTRICTION,
         CO::DBE_DISABLE_CONTROLS, 2},
        {"left kept", CO(5u) | CO(), CO::CT_INTERATTRIBUTE_RESTRICTION, CO::DBE_DISABLE_VALUES_ONLY, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.merged.GetConstraintType(), c.type);
        EXPECT_EQ(c.merged.GetDisableBehaviorEnum(), c.disable);
        EXPECT_EQ(c.merged.GetInfoBtnMsgId(), c.info);
    }
    // The request comes from the left and the priority from the right, so the result carries both.
    CO withFirst = CO(first) | CO(DataModelIds::OBSERVER_PRIORITY_CONSTRAINTS_LOW);
    EXPECT_EQ(withFirst.GetConstraintMsgRequest().Get(), first.Get());  // shared, not copied
    EXPECT_EQ(withFirst.GetPriority(), 26013);
    // A request on the right replaces the left one, while an empty bundle on the right keeps it.
    EXPECT_EQ((withFirst | CO(second)).GetConstraintMsgRequest().Get(), second.Get());
    EXPECT_EQ((withFirst | CO()).GetConstraintMsgRequest().Get(), first.Get());
    // Assignment carries over the priority and shares the request object, just as merging does.
    CO assigned;
    assigned = withFirst;
    EXPECT_EQ(assigned.GetPriority(), 26013);
    EXPECT_EQ(assigned.GetConstraintMsgRequest().Get(), first.Get());
    std::shared_ptr<CO> clone = withFirst.Clone();
    // Equality takes no account of the priority, so this speaks for the other options of the
    // clone.
    EXPECT_TRUE(*clone == withFirst);
}

// Tables pairs of bundles with the expected equality and hands them to a shared checker, with Dump
// to turn a bundle into text.
TEST(ConstraintMkIIOptionsTest, EqualityLeavesThePriorityOut) {
    struct Case {
        const char* name;
        CO left, right;
        bool equal;
    };
    // Equality looks at whether an option is set, not just at what its getter answers. A
    // restriction set explicitly differs from an empty bundle though both report a restriction.
    // The equal requests are two separate objects, so that case needs their contents to be
    // compared, not their addresses.
    const Case cases[] = {
        {"defaults", CO(), CO(), true},
        {"priority only", CO(DataModelIds::OBSERVER_PRIORITY_DELAYED), CO(), true},
        {"set against unset default", CO(CO::CT_INTERATTRIBUTE_RESTRICTION), CO(), false},
        {"ids", CO(3u), CO(3u), true},
        {"different ids", CO(3u), CO(4u), false},
        {"equal requests", CO(Request(1)), CO(Request(1)), true},
        {"different requests", CO(Request(1)), CO(Request(2)), false},
        {"request on one side", CO(Request(1)), CO(), false},
        {"debug", CO(CO::CDBG_CONSTRAINT_DEBUG_TEST), CO(), false},
        {"rollback", CO(CO::RB_PREVENT_ROLLBACK), CO(CO::RB_ALLOW_ROLLBACK), false},
    };
    kqcoretest::ExpectEqualityAndOrder(cases, Dump);
}

// Checks the text of single options and of whole bundles; the flag passed in decides whether a
// single option still at its default is shown.
TEST(ConstraintMkIIOptionsTest, DumpTexts) {
    CO none;
    // A value without a name among the disable behaviours, which must give an empty text.
    CO odd(CO::DisableBehaviorEnum(99));
    struct Case {
        const char* name;
        CZString text;
        const char* expected;
    };
    // A star marks a default that was not set, and passing false hides it; the message id has no
    // star and shows 0. The starred text does not follow the type: an unset disable behaviour
    // reads DBE_DISABLE_VALUES_ONLY even for a preference. A whole dump lists set options alone,
    // whatever the flag. A set value without a name, such as priority 26010, adds neither text nor
    // separator, and a message request does not show up at all.
    const Case cases[] = {
        {"type default", none.GetConstraintTypeDumpDisplayString(true), "*CT_INTERATTRIBUTE_RESTRICTION"},
        {"type hidden default", none.GetConstraintTypeDumpDisplayString(false), ""},
        {"disable default of a preference", CO(CO::CT_INTERATTRIBUTE_PREFERENCE).GetDisableBehaviorDumpDisplayString(true),
         "*DBE_DISABLE_VALUES_ONLY"},
        {"removal default", none.GetAllowOrPreventCapabilityRemovalDumpDisplayString(true),
         "*CRE_ALLOW_CAPABILITY_REMOVAL"},
        {"feature priority default", none.GetDisableBasedOnFeaturePriorityDumpDisplayString(true),
         "*DFP_DISABLE_IF_LOWER_FEATURE_PRIORITY"},
        {"rollback default", none.GetAllowOrPreventRollbackDumpDisplayString(true), "*RB_ALLOW_ROLLBACK"},
        {"cbr default", none.GetIsCbrConstraintDumpDisplayString(true), "*CBR_FALSE"},
        {"debug default", none.GetConstraintDebugDumpDisplayString(true), "*CDBG_CONSTRAINT_DEBUG_NONE"},
        {"info default", none.GetConstrInfoBtnMsgResIdDumpDisplayString(true), "InfoBtnMsgResId: 0"},
        {"info hidden default", none.GetConstrInfoBtnMsgResIdDumpDisplayString(false), ""},
        {"priority default of a synchronisation",
         CO(CO::CT_INTERATTRIBUTE_SYNCHRONIZATION).GetPriorityDumpDisplayString(true), "*OBSERVER_PRIORITY_CONSTRAINTS"},
        {"set disable", CO(CO::DBE_DISABLE_CONTROLS).GetDisableBehaviorDumpDisplayString(true), "DBE_DISABLE_CONTROLS"},
        {"unnamed disable", odd.GetDisableBehaviorDumpDisplayString(true), ""},
        {"priority 26010", CO(DataModelIds::ObserverPriorityEnum(26010)).GetPriorityDumpDisplayString(true), ""},
        {"named priority", CO(DataModelIds::OBSERVER_PRIORITY_FEATURE_READ_ONLY).GetPriorityDumpDisplayString(false),
         "OBSERVER_PRIORITY_FEATURE_READ_ONLY"},
        {"whole, none", none.GetDumpDisplayString(true), ""},
        {"whole, disable and id", (CO(CO::DBE_DISABLE_CONTROLS) | CO(1234u)).GetDumpDisplayString(false),
         "DBE_DISABLE_CONTROLS, InfoBtnMsgResId: 1234, "},
        {"whole, synchronisation",
         (CO(CO::CT_INTERATTRIBUTE_SYNCHRONIZATION) | CO(Request(3))).GetDumpDisplayString(false),
         "CT_INTERATTRIBUTE_SYNCHRONIZATION, DBE_DISABLE_NOTHING, RB_PREVENT_ROLLBACK, "},
        {"whole, priority 26010", CO(DataModelIds::ObserverPriorityEnum(26010)).GetDumpDisplayString(false), ""},
    };
    for (const Case& c : cases) EXPECT_EQ(N(c.text.c_str()), c.expected) << c.name;
}

}  // namespace constraint_mk_ii_options_test
