/*
 * Checks the pass that reads the attributes of each named paper in a list and adds the derived
 * values: size option, effective media type, weight option, coated sides and coating. Each test
 * builds its stocks in a NamedPaperModel, runs StreamlineNamedPaperImport on the model's media
 * handler and reads the results back from the current settings. Stocks must be complete before the
 * pass runs, since it works on what the list holds at that moment. The printer's list and the
 * user's list are handled by separate calls.
 */
#include <gtest/gtest.h>

#include "datamodel/datamodeldll/handlers/MediaHandler.h"
#include "datamodel/datamodeldll/featureservices/OptionFeatureRef.h"
#include "tests/kqcore/NamedPaperTestSupport.h"
#include "utilities/utilitiesdll/texts/TextResourceLoader.h"

namespace media_handler_named_paper_test {

using namespace kqcoretest;
using namespace MediaPaths;

namespace {

class MediaHandlerNamedPaperTest : public ::testing::Test {
protected:
    // The path is relative to the stock's media collection, whereas Read takes its path from the
    // stock itself, because some results lie under the effective collection.
    void Set(const FeatureIdWithContext& stock, Keywords path, const char16_t* feature, const char16_t* value) {
        model.Current().SetOptionValue(Under(Under(stock, {u"media-col"}), path), V(feature, value));
    }
    // Anything but exactly one value reads as Unspecified, so a missing result can be compared
    // like any other value.
    ValueId Read(const FeatureIdWithContext& stock, Keywords path) {
        ValueId value;
        return model.Current().GetOptionValue(Under(stock, path), value) == 1 ? value : Unspecified();
    }
    // Zero grams or a null coating leaves the attribute unset, which differs from setting it to
    // "none".
    FeatureIdWithContext Stock(bool user, const char16_t* name, int grams, const char16_t* front, const char16_t* back) {
        const FeatureIdWithContext stock = model.AddStock(user, name);
        if (grams) model.Current().SetIntegerValue(Under(stock, {u"media-col", u"media-weight-metric"}), grams);
        if (front) Set(stock, {u"media-front-coating"}, u"media-front-coating", front);
        if (back) Set(stock, {u"media-back-coating"}, u"media-back-coating", back);
        return stock;
    }
    NamedPaperModel model;
};

TEST_F(MediaHandlerNamedPaperTest, FillsSizeTypeWeightAndCoatingOfEveryStock) {
    // 210 by 297 mm give iso-a4, and the pre-printed attribute turns the type into the pre-printed
    // stationery although no media type is set.
    const FeatureIdWithContext a4 = Stock(false, u"Letterhead", 90, nullptr, nullptr);
    model.Current().SetDimensionValue(Under(a4, {u"media-col", u"media-size", u"x-dimension"}),
                                      Dimension(210.0, Dimension::MILLIMETERS));
    model.Current().SetDimensionValue(Under(a4, {u"media-col", u"media-size", u"y-dimension"}),
                                      Dimension(297.0, Dimension::MILLIMETERS));
    Set(a4, {u"media-pre-printed"}, u"media-pre-printed", u"pre-printed");
    const FeatureIdWithContext glossy = Stock(false, u"Glossy", 90, u"glossy", u"none");
    const FeatureIdWithContext back = Stock(false, u"Back", 0, u"none", u"glossy");
    const FeatureIdWithContext recycled = Stock(false, u"Eco", 0, u"none", u"none");
    Set(recycled, {u"media-recycled"}, u"media-recycled", u"standard");
    const FeatureIdWithContext both = Stock(false, u"Both", 0, u"matte", u"satin");

    // The flag here is true for the printer's list, the reverse of Stock, where true means the
    // user's list.
    model.manager->GetMediaHandler().StreamlineNamedPaperImport(true);

    const Keywords size = {u"zdrv-effective-col", u"media-col", u"zdrv-media-size-option"};
    const Keywords type = {u"zdrv-effective-col", u"media-col", u"media-type"};
    EXPECT_EQ(Read(a4, size), V(u"zdrv-media-size-option", u"iso-a4"));
    EXPECT_EQ(Read(a4, type), V(u"media-type", u"stationery-pre-printed"));
    EXPECT_EQ(Read(glossy, size), Unspecified()) << "no width";
    EXPECT_EQ(Read(recycled, type), V(u"media-type", u"stationery-recycled"));

    // Weight 90: the option "90" shown through text 40789, made once.
    const ValueId weight = Read(a4, {u"media-col", u"zdrv-media-weight-option"});
    // Asserted, because the lines below read the name and display text of this value.
    ASSERT_NE(weight, Unspecified());
    EXPECT_EQ(weight.GetValueName().Compare(u"90"), 0);
    CZString shown;
    shown.Format(TextResourceLoader::LoadStringW(40789).c_str(), u"90");
    EXPECT_EQ(weight.GetDisplayString().Compare(shown.c_str()), 0) << shown.c_str();
    // Two stocks of 90 must share one value, so the second finds the option made for the first.
    EXPECT_EQ(Read(glossy, {u"media-col", u"zdrv-media-weight-option"}), weight);
    EXPECT_EQ(Read(back, {u"media-col", u"zdrv-media-weight-option"}), Unspecified());

    // The sides count the coated faces and the coating is taken from the front: none and glossy
    // give one-sided with coating none, matte and satin give two-sided with matte. With both faces
    // "none" the paper is uncoated and the coating stays unset. Null means unspecified.
    struct Case {
        FeatureIdWithContext stock;
        const char16_t* sides;
        const char16_t* coating;
    } cases[] = {
        {a4, nullptr, nullptr},
        {glossy, u"one-sided", u"glossy"},
        {back, u"one-sided", u"none"},
        {recycled, u"uncoated", nullptr},
        {both, u"two-sided", u"matte"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Read(c.stock, {u"media-col", u"zdrv-media-sides-coated"}),
                  c.sides ? V(u"zdrv-media-sides-coated", c.sides) : Unspecified())
            << c.stock.GetDumpDisplayString(false).c_str();
        // The coating option holds a value of the front coating feature, so the expected value is
        // built from that feature.
        EXPECT_EQ(Read(c.stock, {u"media-col", u"zdrv-media-coating"}),
                  c.coating ? V(u"media-front-coating", c.coating) : Unspecified())
            << c.stock.GetDumpDisplayString(false).c_str();
    }
}

TEST_F(MediaHandlerNamedPaperTest, TheUserListIsItsOwnAndAnEmptyListChangesNothing) {
    const FeatureIdWithContext printer = Stock(false, u"P", 90, nullptr, nullptr);
    const FeatureIdWithContext user = Stock(true, u"U", 120, nullptr, nullptr);
    MediaHandler& handler = model.manager->GetMediaHandler();
    handler.StreamlineNamedPaperImport(true);
    // The pass over the printer's list must leave the user's stock alone; only the second call
    // fills it.
    EXPECT_EQ(Read(user, {u"media-col", u"zdrv-media-weight-option"}), Unspecified());
    handler.StreamlineNamedPaperImport(false);
    EXPECT_EQ(Read(user, {u"media-col", u"zdrv-media-weight-option"}).GetValueName().Compare(u"120"), 0);

    NamedPaperModel empty;
    const FeatureIdWithContext list = NamedPaperItem::GetListContext(true);
    empty.manager->GetMediaHandler().StreamlineNamedPaperImport(false);
    // Both are checked, since a list could be specified and still hold no items.
    EXPECT_FALSE(empty.Current().IsSpecified(list));
    EXPECT_EQ(empty.Current().GetNumberOfListOfValuesItems(list), 0u);
}

}  // namespace

}  // namespace media_handler_named_paper_test
