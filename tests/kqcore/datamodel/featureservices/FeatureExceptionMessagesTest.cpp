// A feature asked as another syntax names its keyword and both syntaxes; an
// unknown keyword names itself; neither text names the build's folders.
#include <gtest/gtest.h>

#include <vector>
#include "tests/kqcore/FeatureRefTestSupport.h"
#include "tests/support/TestSupport.h"
#include "utilities/ground/Exceptions.h"

namespace feature_exception_messages_test {

using namespace kqcoretest;
using namespace DataModelIds;

namespace {

using AV = AttributeValue;
using kqtest::N;

// Find gives a position, so 0 is a match at the very start and only a negative result means
// absent.
bool Holds(const CZString& text, const CZString& part) { return text.Find(part) >= 0; }

// Searches every text the exception can give for the source and build roots. Each root is tried
// with both kinds of slashes, because a path may appear in either form in a message.
void ExpectNoBuildFolders(const ZelorException& e) {
    const std::vector<CZString> texts = {e.GetExceptionMesage(), e.GetExceptionLocationFileName(),
                                         ZelorException::GetExceptionDescription(e), CZString(e.what())};
    for (const char* root : {KQ_TEST_SOURCE_ROOT, KQ_TEST_BUILD_ROOT}) {
        CZString slashes(root);
        // A second copy is needed because Replace changes the string in place.
        CZString backslashes(root);
        backslashes.Replace(u'/', u'\\');
        for (const CZString& text : texts) {
            EXPECT_FALSE(Holds(text, slashes)) << N(text);
            EXPECT_FALSE(Holds(text, backslashes)) << N(text);
        }
    }
}

class FeatureExceptionMessagesTest : public ::testing::Test {
protected:
    RefTestServices services;
};

}  // namespace

TEST_F(FeatureExceptionMessagesTest, AFeatureOfAnotherSyntaxNamesItsKeywordAndBothSyntaxes) {
    const CZString keyword = Feature(FeatureIds::kCopies).GetUniqueName();
    // With an empty keyword the searches below would look for nothing but a pair of quotes.
    ASSERT_FALSE(keyword.IsEmpty());
    // The exception is caught by hand because its text is examined afterwards. FAIL is reached
    // only when nothing was thrown, and an exception of another type leaves the test and is
    // reported by googletest.
    try {
        services.GetStringFeature(Path({FeatureIds::kCopies}));
        FAIL() << "no exception";
    } catch (const ExceptionFeatureIsOfADifferentType& e) {
        const CZString& message = e.GetExceptionMesage();
        EXPECT_TRUE(Holds(message, u"\"" + keyword + u"\"")) << N(message);
        EXPECT_TRUE(Holds(message, AV::GetDebugDisplayString(AV::AVTE_INTEGER))) << N(message);
        EXPECT_TRUE(Holds(message, AV::GetDebugDisplayString(AV::AVTE_STRING))) << N(message);
        // Fixes the whole sentence; the separate searches before it show which part is missing
        // when this fails.
        EXPECT_EQ(message, u"the feature \"" + keyword + u"\" is of the syntax AVTE_INTEGER, not AVTE_STRING");
        // The location is expected relative to the source tree and with backslashes, whatever the
        // platform of the build.
        EXPECT_EQ(e.GetExceptionLocationFileName(), CZString(u"datamodel\\datamodeldll\\featureservices\\DataModelFeatureServices.cpp"))
            << N(e.GetExceptionLocationFileName());
        ExpectNoBuildFolders(e);
    }
    // A list of values names its items' syntax as well.
    try {
        // The path names the second item, as -1 is the first. The message must then give the
        // syntax of an item, AVTE_OPTION.
        services.GetStringFeature(Path({FeatureIds::kFinishings, -2}));
        FAIL() << "no exception";
    } catch (const ExceptionFeatureIsOfADifferentType& e) {
        const CZString& message = e.GetExceptionMesage();
        EXPECT_TRUE(Holds(message, u"\"" + Feature(FeatureIds::kFinishings).GetUniqueName() + u"\"")) << N(message);
        EXPECT_TRUE(Holds(message, CZString(u"AVTE_OPTION"))) << N(message);
        EXPECT_TRUE(Holds(message, CZString(u"AVTE_STRING"))) << N(message);
    }
}

TEST_F(FeatureExceptionMessagesTest, AnUnknownKeywordNamesItself) {
    try {
        // The lookup of the keyword happens in the constructor, so building the temporary is
        // enough to throw.
        FeatureId(CZString(u"no-such-feature-keyword"));
        FAIL() << "no exception";
    } catch (const ExceptionUnknownKeyRequest& e) {
        EXPECT_TRUE(Holds(e.GetExceptionMesage(), CZString(u"\"no-such-feature-keyword\"")))
            << N(e.GetExceptionMesage());
        ExpectNoBuildFolders(e);
    }
}

}  // namespace feature_exception_messages_test
