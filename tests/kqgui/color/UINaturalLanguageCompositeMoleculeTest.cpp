// The natural-language composite molecule (type 84) of page 254 of
// tests/fixtures/pages/nl-colour.txt, made by the real factory and laid out
// as a page lays it out: its summaries and menus stacked, missing ones left
// out, and the page's availability test.
#include <gtest/gtest.h>

#include <vector>
#include "tests/kqgui/NaturalLanguageTestSupport.h"
#include "tests/kqgui/StandardMoleculeTestSupport.h"
#include "uicomponent/molecules/UIMenuMolecule.h"
#include "uicomponent/color/UINaturalLanguageCompositeMolecule.h"
#include "uicomponent/summaries/UISummaryMolecule.h"

namespace ui_natural_language_composite_molecule_test {

namespace {

using kqguitest::MoleculeFeatureServices;
using kqguitest::MoleculePage;

// gtest makes a new fixture for each test, so the features one test supports are not there in the
// next. Within a test they add up from page to page.
class NaturalLanguageCompositeTest : public ::testing::Test {
protected:
    // Keeps the container's order, so index 0 is the composite that comes first on the page. The
    // pointers stay the container's; nothing here deletes them.
    std::vector<UINaturalLanguageCompositeMolecule*> Composites(UIMoleculeContainer& container) {
        std::vector<UINaturalLanguageCompositeMolecule*> found;
        for (UIMolecule* molecule : container.getMolecules())
            if (auto* composite = dynamic_cast<UINaturalLanguageCompositeMolecule*>(molecule)) found.push_back(composite);
        return found;
    }

    MoleculeFeatureServices features;
};

TEST_F(NaturalLanguageCompositeTest, SummariesOverMenusThreeUnitsApart) {
    kqguitest::UseTextTable("en-us", "");
    features.Support(kqguitest::kNlCollection);
    for (int feature : {2257, 2258, 2259, 2260}) features.Support(feature);
    MoleculePage page(features, "nl-colour", 254, u"Composite layout");
    std::vector<UINaturalLanguageCompositeMolecule*> composites = Composites(page.Build());
    ASSERT_EQ(composites.size(), 2u);
    UINaturalLanguageCompositeMolecule& full = *composites[0];
    EXPECT_EQ(full.getHeight(), UINaturalLanguageCompositeMolecule::kHeight);
    // Placed at a fixed y of 10 so that the positions below can be checked as plain numbers.
    full.place(full.getX(), 10, full.getColumnWidth());
    std::vector<int> ys;
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(full.getSummary(i), nullptr) << i;
        ASSERT_NE(full.getMenu(i), nullptr) << i;
        EXPECT_EQ(full.getSummary(i)->getHeight(), 8);
        ys.push_back(full.getSummary(i)->getY());
        ys.push_back(full.getMenu(i)->getY());
        EXPECT_EQ(full.getSummary(i)->getX(), full.getX());
        EXPECT_EQ(full.getMenu(i)->getWidth(), full.getWidth());
    }
    // A summary at 10 is 8 high and its menu starts 1 below its end, at 19. The next summary
    // starts 3 below the top of that menu, at 22, so each pair takes 12.
    EXPECT_EQ(ys, (std::vector<int>{10, 19, 22, 31, 34, 43}));

    // One summary and two menus: the missing ones stay null and take no place.
    const UINaturalLanguageCompositeMolecule& part = *composites[1];
    ASSERT_NE(part.getSummary(0), nullptr);
    EXPECT_EQ(part.getSummary(1), nullptr);
    EXPECT_EQ(part.getSummary(2), nullptr);
    ASSERT_NE(part.getMenu(1), nullptr);
    EXPECT_EQ(part.getMenu(2), nullptr);
    // This composite stays where the page put it, so its parts are checked by their distance from
    // its own y.
    const int y = part.getY();
    EXPECT_EQ(part.getSummary(0)->getY(), y);
    EXPECT_EQ(part.getMenu(0)->getY(), y + 9);
    // The second row starts 3 below the first menu. It has no summary, so no 8 units are added,
    // but the gap of 1 above a menu stays: y + 13.
    EXPECT_EQ(part.getMenu(1)->getY(), y + 9 + 3 + 1);
}

TEST_F(NaturalLanguageCompositeTest, TheCompositeIsMadeOnlyInThePagesLanguagesWithTheCollection) {
    for (int feature : {2257, 2258, 2259, 2260}) features.Support(feature);
    struct Case {
        const char* language;
        bool collection;
        size_t made;
    };
    // The case without the collection has to come first: features is shared by the cases and
    // nothing in the loop takes support away again. With the collection, "ja" still makes none,
    // and "DE" shows that the case of the language code does not matter.
    for (const Case& c : {Case{"en-us", false, 0}, Case{"ja", true, 0}, Case{"es", true, 2}, Case{"DE", true, 2}}) {
        SCOPED_TRACE(c.language);
        kqguitest::UseTextTable(c.language, "");
        if (c.collection) features.Support(kqguitest::kNlCollection);
        MoleculePage page(features, "nl-colour", 254, u"Composite layout");
        EXPECT_EQ(Composites(page.Build()).size(), c.made);
    }
}

}  // namespace

}  // namespace ui_natural_language_composite_molecule_test
