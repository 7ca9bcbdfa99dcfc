// The two popup catalogues of the library's tables, reached through roots
// that carry them: each popup found by its key in its own catalogue only.
#include <gtest/gtest.h>

#include <memory>
#include "uicomponent/datalayer/UIData.h"
#include "tests/kqgui/PageFixtures.h"
#include "datamodel/ground/ValueIds.h"

namespace popup_catalogue_test {

using namespace kqguitest;

namespace {

// Takes ownership of the raw pointer the lookup returns, so each popup is deleted when its holder
// goes out of scope. A key that is not found gives an empty pointer, which the tests compare with
// nullptr.
std::unique_ptr<UIContainerData> Popup(const UIData& data, DialogId key) {
    return std::unique_ptr<UIContainerData>(data.findPopupContainer(key));
}

TEST(PopupCatalogueTest, EachKeyIsFoundInItsOwnCatalogueOnly) {
    // Locals are destroyed in reverse order, so both roots, declared first, outlive the UIData
    // objects and the popups taken from them.
    const ScopedCatalogueRoot document(ScopedCatalogueRoot::kMain, UIData::kDocumentQuenta);
    const ScopedCatalogueRoot printer(ScopedCatalogueRoot::kPrinter, UIData::kPrinterQuenta);
    // The two objects differ only in the mode they are given, so the mode is what leads each to
    // its own catalogue.
    const UIData documentData(UI_MODE_DOCUMENT, ValueIds::kZdrvPrinterControllerFamily_ZdrvQuenta, 1);
    const UIData printerData(UI_MODE_PRINTER, ValueIds::kZdrvPrinterControllerFamily_ZdrvQuenta, 1);
    // Without a root, the nullptr expectations below could pass for the wrong reason, so the test
    // stops here.
    ASSERT_TRUE(documentData.hasRoot());
    ASSERT_TRUE(printerData.hasRoot());

    const std::unique_ptr<UIContainerData> confirmation = Popup(documentData, 104);
    ASSERT_NE(confirmation, nullptr);
    EXPECT_EQ(confirmation->getId(), 104);
    EXPECT_EQ(confirmation->getHelpId(), 14110);
    EXPECT_EQ(Popup(printerData, 104), nullptr);

    // Keys 155 and 154 are neighbours with different validation kinds, 4 and 1, so a lookup that
    // is off by one entry fails here.
    const std::unique_ptr<UIContainerData> bidi = Popup(printerData, 155);
    ASSERT_NE(bidi, nullptr);
    EXPECT_EQ(bidi->getValidationKind(), 4);
    const std::unique_ptr<UIContainerData> plain = Popup(printerData, 154);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->getValidationKind(), 1);
    // 155 lies between the document catalogue's end keys, 39 and 252, yet is absent from it. The
    // two key ranges overlap, so a key's range alone does not tell which catalogue holds it.
    EXPECT_EQ(Popup(documentData, 155), nullptr);

    // Keys below 27 and the tabbed popups' keys are no popup containers.
    for (DialogId key : {0, 1, 26, 27, 35, 256}) {
        EXPECT_EQ(Popup(documentData, key), nullptr) << key;
        EXPECT_EQ(Popup(printerData, key), nullptr) << key;
    }
    // Both ends of each catalogue's key range.
    for (DialogId key : {39, 252}) EXPECT_NE(Popup(documentData, key), nullptr) << key;
    for (DialogId key : {149, 173}) EXPECT_NE(Popup(printerData, key), nullptr) << key;
}

TEST(PopupCatalogueTest, ShapesOfThePopups) {
    const ScopedCatalogueRoot document(ScopedCatalogueRoot::kMain, UIData::kDocumentCaldris);
    const UIData data(UI_MODE_DOCUMENT, ValueIds::kZdrvPrinterControllerFamily_ZdrvCaldris, 1);
    for (DialogId key : {240, 241}) {
        const std::unique_ptr<UIContainerData> popup = Popup(data, key);
        // A failed ASSERT returns from the whole test, not just this pass: if 240 is missing,
        // neither 241 nor the popups after the loop are checked.
        ASSERT_NE(popup, nullptr) << key;
        EXPECT_EQ(popup->getSize(), std::make_pair(-10, -10)) << key;
        EXPECT_EQ(popup->getTopMargin(), 0) << key;
        EXPECT_EQ(popup->getBottomMargin(), 0) << key;
        EXPECT_EQ(popup->getValidationKind(), 4) << key;
    }
    // A page-sized popup, one that sizes itself and the literal titles.
    const std::unique_ptr<UIContainerData> colour = Popup(data, 186);
    ASSERT_NE(colour, nullptr);
    EXPECT_EQ(colour->getSize(), std::make_pair(374, 218));
    EXPECT_EQ(colour->getColumns().size(), 2u);
    const std::unique_ptr<UIContainerData> weight = Popup(data, 56);
    ASSERT_NE(weight, nullptr);
    // The popup that sizes itself reports a size of 0 by 0, unlike the fixed 374 by 218 above.
    EXPECT_EQ(weight->getSize(), std::make_pair(0, 0));
    EXPECT_EQ(weight->getTopMargin(), 5);
    EXPECT_EQ(weight->getColumns().size(), 1u);
    const std::unique_ptr<UIContainerData> unimplemented = Popup(data, 39);
    ASSERT_NE(unimplemented, nullptr);
    EXPECT_EQ(unimplemented->getTitle(), CZString(u"Unimplemented!"));
    const std::unique_ptr<UIContainerData> incomplete = Popup(data, 205);
    ASSERT_NE(incomplete, nullptr);
    EXPECT_EQ(incomplete->getTitle(), CZString(u"Incomplete Color Changes"));
    EXPECT_EQ(Popup(data, 92)->getValidationKind(), 3);
}

}  // namespace

}  // namespace popup_catalogue_test
