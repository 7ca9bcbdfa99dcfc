// ImageOverlayHandler: stored overlay names offered, an overlay chosen and
// copied from the database, the UI name following the overlay, the overlay
// cleared by a tray or media-type choice.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>
#include "datamodel/datamodeldll/handlers/ImageOverlayHandler.h"
#include "datamodel/datamodeldll/featureservices/ListOfValuesRef.h"
#include "tests/kqcore/HandlerTestModel.h"

namespace image_overlay_handler_test {

using namespace DataModelIds;
using namespace MediaPaths;
using kqcoretest::HandlerTestModel;

namespace {

using Stored = std::vector<std::pair<const char16_t*, const char16_t*>>;  // save name, save type

// Builds the value for a free-form name. The feature is part of the value, so the same text must
// be built separately for the save name and for the UI name.
ValueId Name(const char16_t* feature, const char16_t* name) {
    return ValueId::GetValueIdForStringValue(F(feature), CZString(name));
}

class ImageOverlayHandlerTest : public ::testing::Test, public HandlerTestModel {
protected:
    // Sets up a printer whose default settings hold the stored overlays and whose UI feature
    // offers the given names, then populates the model. Either argument may be empty.
    void Declare(const Stored& stored, std::vector<const char16_t*> offered) {
        // Captured by value, because the callback is kept in the printer and must not depend on
        // the arguments of this call.
        printer.onIntegrate = [stored, offered](SourceDataIntegratorInterfaces& integrators) {
            ICapabilitiesIntegrator& caps = integrators.GetCapabilitiesIntegrator();
            // Support is declared level by level: the job's features first, then the members of
            // each collection under that collection's path.
            Supports(caps, FeatureIdWithContext(),
                     {u"image-overlay", u"image-overlay-database", u"zdrv-ui-image-overlay-name", u"media-col",
                      u"zdrv-effective-col"});
            Supports(caps, P({u"image-overlay"}), {u"overlay-save-name", u"overlay-save-type", u"overlay-merge-method"});
            Supports(caps, P({u"image-overlay-database"}), {u"image-overlay"});
            Supports(caps, P({u"image-overlay-database", u"image-overlay"}), {u"overlay-save-name", u"overlay-save-type"});
            Supports(caps, P({u"media-col"}), {u"input-tray", u"media-type"});
            Supports(caps, P({u"zdrv-effective-col"}), {u"media-col"});
            Supports(caps, P({u"zdrv-effective-col", u"media-col"}), {u"media-type"});
            caps.SetSupportedValues(P({u"media-col", u"input-tray"}),
                                    {V(u"input-tray", u"automatic"), V(u"input-tray", u"tray-1")}, false);
            caps.SetSupportedValues(P({u"zdrv-effective-col", u"media-col", u"media-type"}),
                                    {V(u"media-type", u"stationery"), V(u"media-type", u"labels")}, false);
            std::vector<ValueId> names;
            for (const char16_t* name : offered) names.push_back(Name(u"zdrv-ui-image-overlay-name", name));
            caps.SetSupportedValues(P({u"zdrv-ui-image-overlay-name"}), names, false);
            // These entries go into the default settings. The tray test below fills the database
            // of the job instead, to cover an overlay that is found there.
            ListOfValuesRef database = integrators.GetDefaultSettings().GetListOfValues(F(u"image-overlay-database"));
            for (const auto& entry : stored) {
                ListOfFeaturesRef item = database.CreateListOfFeatures();
                // The path is relative to the new item, so name and type end up inside that item's
                // own image-overlay collection.
                item.GetOptionFeature(P({u"image-overlay", u"overlay-save-name"}))
                    .SetValue(Name(u"overlay-save-name", entry.first));
                item.GetOptionFeature(P({u"image-overlay", u"overlay-save-type"}))
                    .SetValue(V(u"overlay-save-type", entry.second));
            }
        };
        // The job's paper is chosen (the media collections specified).
        printer.onUpdate = [](FeatureServices& services) {
            // Both media collections are marked as specified, so that a tray or media type set by
            // a test belongs to a paper choice already made.
            SetSpecified(services, P({u"media-col"}), true);
            SetSpecified(services, P({u"zdrv-effective-col", u"media-col"}), true);
        };
        // Comes last, because populating is what makes use of the two callbacks.
        Populate();
    }
    FeatureIdWithContext UiName() { return P({u"zdrv-ui-image-overlay-name"}); }
    FeatureIdWithContext Tray() { return P({u"media-col", u"input-tray"}); }
    FeatureIdWithContext EffectiveType() { return P({u"zdrv-effective-col", u"media-col", u"media-type"}); }
};

TEST_F(ImageOverlayHandlerTest, StoredNamesAreAddedToTheOfferedOnes) {
    // Logo is stored twice with different types but offered once. The printer's own Draft stays in
    // front, and the stored names follow in the order of their first appearance.
    Declare({{u"Logo", u"public"}, {u"Form", u"private"}, {u"Logo", u"none"}}, {u"Draft"});
    EXPECT_EQ(OfferedKeywords(UiName()), std::vector<std::string>({"Draft", "Logo", "Form"}));
}

TEST_F(ImageOverlayHandlerTest, AnEmptyDatabaseKeepsTheOfferedNames) {
    Declare({}, {u"Draft"});
    EXPECT_EQ(OfferedKeywords(UiName()), std::vector<std::string>({"Draft"}));
}

TEST_F(ImageOverlayHandlerTest, ChoosingANameFillsTheOverlayAndATrayClearsIt) {
    // Nothing is stored or offered by the printer, so whatever the overlay is filled with below
    // must come from the job's own database.
    Declare({}, {});
    // A tray other than automatic, so that its reset by the overlay can be seen.
    Set(Tray(), V(u"input-tray", u"tray-1"));
    // The database of the job itself.
    ListOfValuesRef database = M().GetListOfValues(P({u"image-overlay-database"}));
    // Logo appears twice, as public and as private, to show which entry decides the save type.
    for (const auto& entry : Stored{{u"Logo", u"public"}, {u"Form", u"none"}, {u"Logo", u"private"}}) {
        ListOfFeaturesRef item = database.CreateListOfFeatures();
        item.GetOptionFeature(P({u"image-overlay", u"overlay-save-name"})).SetValue(Name(u"overlay-save-name", entry.first));
        item.GetOptionFeature(P({u"image-overlay", u"overlay-save-type"})).SetValue(V(u"overlay-save-type", entry.second));
    }
    Set(UiName(), Name(u"zdrv-ui-image-overlay-name", u"Logo"));
    EXPECT_TRUE(Specified(P({u"image-overlay"})));
    EXPECT_EQ(Narrow(Option(P({u"image-overlay", u"overlay-save-name"})).GetValueName()), "Logo");
    // The database entries carry only a name and a type, so the merge method is supplied by the
    // handler.
    EXPECT_EQ(Option(P({u"image-overlay", u"overlay-merge-method"})), V(u"overlay-merge-method", u"blend"));
    EXPECT_EQ(Option(P({u"image-overlay", u"overlay-save-type"})), V(u"overlay-save-type", u"private")) << "the last match";
    // Choosing an overlay puts the tray back to automatic and clears the effective media type. A
    // tray change normally clears the overlay, so the handler must tell its own change from the
    // user's.
    EXPECT_EQ(Option(Tray()), V(u"input-tray", u"automatic"));
    EXPECT_EQ(Option(EffectiveType()), Unspecified());
    EXPECT_EQ(Narrow(Option(UiName()).GetValueName()), "Logo") << "the selection survives its own tray change";

    // The tray is automatic by now, so this is a real change, and one made from outside the
    // handler. It must clear both the UI name and the overlay itself.
    Set(Tray(), V(u"input-tray", u"tray-1"));
    EXPECT_EQ(Option(UiName()), Unspecified());
    EXPECT_FALSE(Specified(P({u"image-overlay"})));
}

TEST_F(ImageOverlayHandlerTest, AMediaTypeClearsTheOverlayAndTheSaveNameLeadsTheUiName) {
    Declare({{u"Logo", u"public"}, {u"Form", u"private"}}, {});
    // Starts from Form, so that the switch to Logo through the save name is visible in the UI
    // name.
    Set(UiName(), Name(u"zdrv-ui-image-overlay-name", u"Form"));
    Set(P({u"image-overlay", u"overlay-save-name"}), Name(u"overlay-save-name", u"Logo"));
    EXPECT_EQ(Narrow(Option(UiName()).GetValueName()), "Logo");
    // The effective media type acts like the tray: choosing one drops the overlay together with
    // its UI name.
    Set(EffectiveType(), V(u"media-type", u"labels"));
    EXPECT_EQ(Option(UiName()), Unspecified());
    EXPECT_FALSE(Specified(P({u"image-overlay"})));
}

TEST_F(ImageOverlayHandlerTest, ChoosingUnspecifiedChangesNothing) {
    Declare({{u"Logo", u"public"}}, {});
    // Serves as a marker: choosing an overlay name resets the tray to automatic, so a tray that is
    // still tray-1 afterwards shows that no such step ran.
    Set(Tray(), V(u"input-tray", u"tray-1"));
    Set(UiName(), Unspecified());
    EXPECT_EQ(Option(Tray()), V(u"input-tray", u"tray-1"));
    EXPECT_FALSE(Specified(P({u"image-overlay"})));
}

}  // namespace

}  // namespace image_overlay_handler_test
