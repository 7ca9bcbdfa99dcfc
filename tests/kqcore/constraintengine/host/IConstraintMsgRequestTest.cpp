/*
 * Checks that message requests and message generators compare by content through their virtual
 * IsEqual and LessThan, both directly with operators and, for requests, inside a set of shared
 * pointers. Two small test classes supply the virtual methods, with an integer as the content. The
 * operators are called on the objects, and the results show which override was reached.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>
#include "constraintengine/host/IConstraintMsgGenerator.h"
#include "constraintengine/host/IConstraintMsgRequest.h"
#include "tests/support/TestSupport.h"

namespace i_constraint_msg_request_test {

using kqtest::N;

namespace {

class TextRequest : public IConstraintMsgRequest {
public:
    TextRequest(IConstraintMsgGenerator::ConstraintMsgTypeEnum type, int key) : IConstraintMsgRequest(type), m_key(key) {}
    bool IsEqual(const IConstraintMsgRequest& other) const override {
        // The pointer form of the cast gives null for another request class, which makes the two
        // unequal. LessThan casts by reference instead and would throw std::bad_cast.
        const TextRequest* r = dynamic_cast<const TextRequest*>(&other);
        return r != nullptr && r->GetConstraintMsgTypeEnum() == GetConstraintMsgTypeEnum() && r->m_key == m_key;
    }
    bool LessThan(const IConstraintMsgRequest& other) const override {
        const TextRequest& r = dynamic_cast<const TextRequest&>(other);
        // Type ranks before key, so type 0 with key 2 sorts ahead of type 3 with key 1.
        if (GetConstraintMsgTypeEnum() != r.GetConstraintMsgTypeEnum())
            return GetConstraintMsgTypeEnum() < r.GetConstraintMsgTypeEnum();
        return m_key < r.m_key;
    }
    int Key() const { return m_key; }

private:
    int m_key;
};

// Joins the keys of the requests it is given.
class JoiningGenerator : public IConstraintMsgGenerator {
public:
    JoiningGenerator(ConstraintMsgTypeEnum type, int id) : IConstraintMsgGenerator(type), m_id(id) {}
    CZString GenerateMessage(const std::vector<SharedPtr<IConstraintMsgRequest>>& requests) const override {
        CZString text;
        // The static_cast is unchecked, so the requests must all be TextRequest objects. An empty
        // vector gives an empty text.
        for (const auto& r : requests) text += CZString(std::to_string(static_cast<TextRequest&>(*r).Key()).c_str());
        return text;
    }
    // Compares ids alone; generators of different types but the same id would be equal, unlike
    // requests.
    bool IsEqual(const IConstraintMsgGenerator& other) const override {
        const JoiningGenerator* g = dynamic_cast<const JoiningGenerator*>(&other);
        return g != nullptr && g->m_id == m_id;
    }
    bool LessThan(const IConstraintMsgGenerator& other) const override {
        return m_id < dynamic_cast<const JoiningGenerator&>(other).m_id;
    }

private:
    int m_id;
};

typedef IConstraintMsgGenerator::ConstraintMsgTypeEnum Type;

}  // namespace

TEST(IConstraintMsgRequestTest, RequestsCompareThroughIsEqualAndLessThan) {
    TextRequest a(IConstraintMsgGenerator::CMT_CBR_MESSAGE, 1), b(IConstraintMsgGenerator::CMT_CBR_MESSAGE, 2);
    TextRequest a2(IConstraintMsgGenerator::CMT_CBR_MESSAGE, 1), other(Type(3), 1);
    EXPECT_EQ(a.GetConstraintMsgTypeEnum(), 0);
    EXPECT_EQ(other.GetConstraintMsgTypeEnum(), 3);
    EXPECT_TRUE(a == a2);
    EXPECT_FALSE(a == b);
    EXPECT_FALSE(a == other);
    EXPECT_TRUE(a < b);
    EXPECT_FALSE(b < a);
    // Both keys are 1, so the types 0 and 3 decide.
    EXPECT_TRUE(a < other);

    // Shared pointers order and compare by the requests.
    std::set<IConstraintMsgRequestSharedPtr> requests;
    requests.insert(IConstraintMsgRequestSharedPtr(new TextRequest(Type(0), 2)));
    requests.insert(IConstraintMsgRequestSharedPtr(new TextRequest(Type(0), 1)));
    // A separate object equal to the first one. The size stays 2 only because the set compares the
    // requests, not their addresses.
    requests.insert(IConstraintMsgRequestSharedPtr(new TextRequest(Type(0), 2)));
    EXPECT_EQ(requests.size(), 2u);
    // Key 1 was inserted second yet comes first, which shows the ordering by content.
    EXPECT_EQ(static_cast<TextRequest&>(*requests.begin()->Get()).Key(), 1);
}

TEST(IConstraintMsgRequestTest, GeneratorsCompareThroughIsEqualAndLessThan) {
    JoiningGenerator g1(IConstraintMsgGenerator::CMT_CBR_MESSAGE, 1), g1b(IConstraintMsgGenerator::CMT_CBR_MESSAGE, 1);
    JoiningGenerator g2(Type(7), 2);
    EXPECT_EQ(g2.GetConstraintMsgTypeEnum(), 7);
    EXPECT_TRUE(g1 == g1b);
    EXPECT_FALSE(g1 == g2);
    EXPECT_TRUE(g1 < g2);
    EXPECT_FALSE(g2 < g1);
    // Equal ids must not be less than each other, as a strict ordering requires.
    EXPECT_FALSE(g1 < g1b);
    std::vector<IConstraintMsgRequestSharedPtr> requests = {
        IConstraintMsgRequestSharedPtr(new TextRequest(Type(0), 4)),
        IConstraintMsgRequestSharedPtr(new TextRequest(Type(0), 2))};
    // Keys 4 and 2 join to "42"; sorting the requests first would give "24".
    EXPECT_EQ(N(g1.GenerateMessage(requests).c_str()), "42");  // in the order given
}

}  // namespace i_constraint_msg_request_test
