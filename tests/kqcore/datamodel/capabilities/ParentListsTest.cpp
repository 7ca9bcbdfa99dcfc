/*
 * Checks that a parent list pairs each attribute list pointer with its own copy of a path, and
 * that a copied list grows independently while still sharing the path objects it already had.
 */
#include <gtest/gtest.h>

#include "datamodel/attributes/ListOfAttributes.h"
#include "datamodel/datamodeldll/capabilities/ParentLists.h"
#include "tests/kqcore/PathBuilder.h"
#include "tests/kqcore/SmallFeatureDictionary.h"
#include "utilities/ground/Exceptions.h"

namespace parent_lists_test {

using namespace kqcoretest;

namespace {

TEST(ParentListsTest, EntriesKeepTheirOwnPathAndCopiesDoNotShareLaterEntries) {
    SmallDictionaryScope dictionaries;
    ParentLists lists;
    ParentLists::PathPtr out;
    EXPECT_EQ(0u, lists.GetNumberOfParents());
    EXPECT_THROW(lists.GetParentInformationByIndex(0, out), ExceptionIndexOutOfBounds);
    // The failed lookup must leave the output pointer empty.
    EXPECT_FALSE(out.Get());

    ListOfAttributes outer;
    ListOfAttributes inner;
    {
        FeatureIdWithContext path = Path({Feat(FeatureIds::kMediaCol)});
        lists.AddParentInformation(&outer, path);
        // Changing the caller's path after adding it, then letting it go out of scope, must not
        // affect the entry, which still reads F210 below.
        path.PushSetting(FeatureId(static_cast<DataModelIds::tagFeatureEnum>(FeatureIds::kMediaKey)));
    }
    ParentLists copy(lists);
    copy.AddParentInformation(&inner, Path({Feat(kLanguageCol)}));
    EXPECT_EQ(1u, lists.GetNumberOfParents());
    EXPECT_EQ(2u, copy.GetNumberOfParents());

    ParentLists::PathPtr first, second;
    EXPECT_EQ(&outer, lists.GetParentInformationByIndex(0, first));
    EXPECT_EQ(&outer, copy.GetParentInformationByIndex(0, second));
    // Equal addresses show that copying the list shares the stored path.
    EXPECT_EQ(first.Get(), second.Get());
    EXPECT_EQ("F210", Describe(*first));
    EXPECT_EQ(&inner, copy.GetParentInformationByIndex(1, second));
    // Index 1 is valid in the copy but past the end here, and the throw must leave the earlier
    // result in place.
    EXPECT_THROW(lists.GetParentInformationByIndex(1, first), ExceptionIndexOutOfBounds);
    EXPECT_EQ("F210", Describe(*first));
}

}  // namespace

}  // namespace parent_lists_test
