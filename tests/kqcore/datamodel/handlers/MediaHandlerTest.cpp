/*
 * Drives the media handler through feature changes and checks what it writes back: the
 * descriptions of a page size, the output size, the effective media type, scaling and
 * capabilities. The fixture tests usually declare the printer's capabilities, then populate the
 * handler against a test host whose dictionary, counters and failure switches they read or set.
 * After that, a changed feature reaches the handler as a notification, and its answers are read
 * through the same services. A MassSetScope holds notifications back until it ends, so values that
 * belong together arrive together. The user locale is shared by the whole process, so tests that
 * change it put it back. The last test runs the handler inside a complete data model.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>
#include "constraintengine/engines/ConstraintEngineMkII.h"
#include "constraintengine/rules/constraints/ConstraintMkIIDefinition.h"
#include "datamodel/datamodeldll/featureservices/DataModelFeatureServices.h"
#include "datamodel/manager/DataModelManager.h"
#include "datamodel/datamodeldll/featureservices/DefaultSettings.h"
#include "datamodel/datamodeldll/events/EventNotification.h"
#include "datamodel/datamodeldll/featureservices/FeatureContextTracker.h"
#include "datamodel/datamodeldll/featureservices/FeatureRefKinds.h"
#include "datamodel/datamodeldll/handlers/MediaHandler.h"
#include "datamodel/datamodeldll/handlers/MediaHandlerPaths.h"
#include "datamodel/datamodeldll/capabilities/SourceDataIntegratorInterfaces.h"
#include "datamodel/datamodeldll/settings/ListOfFeaturesSettingsReference.h"
#include "platform/system/WinLocale.h"
#include "tests/kqcore/CapabilitiesTestServices.h"
#include "tests/kqcore/DataModelManagerTestSupport.h"
#include "tests/kqcore/MediaHandlerFixture.h"
#include "tests/kqcore/MediaTestHost.h"
#include "tests/kqcore/TestEngineHost.h"
#include "utilities/ground/Exceptions.h"
#include "utilities/utilitiesdll/texts/TextResourceLoader.h"
#include "datamodel/ground/ValueIds.h"

namespace media_handler_test {

using namespace DataModelIds;
using namespace MediaPaths;
using kqcoretest::CapabilitiesTestServices;
using kqcoretest::MediaTestHost;

namespace {
using MediaHandlerTest = kqcoretest::MediaHandlerFixture;
using kqcoretest::Size;
using kqcoretest::Type;
using kqcoretest::Mm;
using kqcoretest::In;
using kqcoretest::JobSize;
using kqcoretest::OutputSize;
using kqcoretest::AppSize;
using kqcoretest::RecordedRows;
using kqcoretest::Integrators;

// ---- Population ---------------------------------------------------------------------

TEST_F(MediaHandlerTest, PopulationAddsItsFeatureValuesDefaultsAndRows) {
    // The printer's lists have to exist before the handler is populated, or the checks below could
    // not tell adding to them from replacing them.
    DeclarePrinter();
    Populate(&host);
    EXPECT_EQ(host.attachCalls, 2) << "at construction and with the current settings";
    EXPECT_EQ(host.attachedCurrent, &services);

    // The feature's number and syntax are pinned along with its existence. The booklet trim test
    // further down stores a dimension in it.
    EXPECT_TRUE(FeatureId::DoesFeatureIdExist(CZString(u"zdrv-priv-size-adjusted-default-booklet-trim-width")));
    EXPECT_EQ(F(u"zdrv-priv-size-adjusted-default-booklet-trim-width").GetFeatureEnum(), 2275);
    EXPECT_EQ(F(u"zdrv-priv-size-adjusted-default-booklet-trim-width").GetSyntax(), AttributeValue::AVTE_DIMENSION);

    const ValueId custom = host.table[3]->GetValueId();
    EXPECT_TRUE(Offered(JobSize(), custom)) << "the run-time custom size";
    EXPECT_TRUE(Offered(JobSize(), Size(u"Mixed_Sizes")));
    EXPECT_TRUE(Offered(JobSize(), Size(u"na-letter"))) << "added, not replaced";
    EXPECT_EQ(Size(u"Mixed_Sizes").GetDisplayString().Compare(TextResourceLoader::LoadStringW(31585)), 0);
    // Without this check, two empty texts would make the comparison above pass.
    EXPECT_FALSE(TextResourceLoader::LoadStringW(31585).IsEmpty());

    EXPECT_TRUE(Caps().IsFeatureSupportedInContext(FeatureIdWithContext(), F(u"zdrv-anchor-point"), false, true));
    EXPECT_TRUE(Caps().IsFeatureSupportedInContext(FeatureIdWithContext(), F(u"media-col"), false, true));
    EXPECT_TRUE(Caps().IsFeatureRequired(P({u"zdrv-anchor-point"}), true));
    EXPECT_EQ(Caps().GetSupportedFeatures(P({u"zdrv-application-col", u"media-col"})).GetSize(), 3u);
    EXPECT_TRUE(Offered(P({u"zdrv-honor-output-size"}), V(u"zdrv-honor-output-size", u"honor-last-output-size-true")));
    EXPECT_EQ(SupportedValues(P({u"zdrv-anchor-point"})).size(), 9u);
    int low = 0, high = 0;
    // For this text feature the range limits the length: a custom size name has 1 to 31
    // characters, so an empty name is out of range.
    EXPECT_TRUE(Caps().GetIntRange(P({u"zdrv-media-size-custom-name"}), low, high));
    EXPECT_EQ(low, 1);
    EXPECT_EQ(high, 31);

    // Pins the number of rows the handler hands to the integrators, so a row added or dropped
    // there has to be matched here.
    EXPECT_EQ(rows.rows.size(), 7u);
}

// Country 1 leads to Letter with form id 1 and country 49 to A4 with form id 9. The output and
// application sizes land in the standard defaults, the job's size in the supplemental ones.
TEST_F(MediaHandlerTest, DefaultSizeFollowsThePaperSizePreference) {
    struct Case {
        int country;
        const char16_t* size;
        double width, length;
        int msId;
    };
    for (const Case& c : {Case{1, u"na-letter", 215.9, 279.4, 1}, Case{49, u"iso-a4", 210, 297, 9}}) {
        SCOPED_TRACE(c.country);
        // Fresh services for each case, so the defaults written for the first country cannot
        // answer for the second.
        CapabilitiesTestServices fresh;
        RecordedRows freshRows;
        Integrators freshIntegrators(fresh, freshRows);
        // The locale must be set before the integration, since that is when the default size is
        // chosen and written.
        PlatformSetUserLocale(c.country, c.country == 1 ? 1 : 0);
        MediaHandler media(strings, fresh, &host);
        media.IntegrateSourceData(freshIntegrators);
        const Settings& standard = fresh.GetDefaultSettingsRef().GetSettings(DEFAULT_SETTINGS_STANDARD);
        const Settings& supplemental = fresh.GetDefaultSettingsRef().GetSettings(DEFAULT_SETTINGS_SUPPLEMENTAL);
        for (const FeatureIdWithContext& size : {OutputSize(), AppSize()}) {
            ValueId value;
            standard.GetOptionValue(size, value);
            EXPECT_EQ(value, Size(c.size));
            Dimension width;
            // The dimensions are siblings of the size option, so the path starts from the option's
            // own context. This checks that option and dimensions were written as a pair.
            standard.GetDimensionValue(Under(ContextOf(size), {u"media-size", u"x-dimension"}), width);
            EXPECT_EQ(width, Mm(c.width));
        }
        ValueId job;
        supplemental.GetOptionValue(JobSize(), job);
        EXPECT_EQ(job, Size(c.size));
        Dimension length;
        supplemental.GetDimensionValue(P({u"media-col", u"media-size", u"y-dimension"}), length);
        EXPECT_EQ(length, Mm(c.length));
        int msId = 0;
        standard.GetIntegerValue(P({u"zdrv-application-col", u"zdrv-media-size-ms-id"}), msId);
        EXPECT_EQ(msId, c.msId);
    }
    // Back to country 1; tests that run later in the same process would otherwise default to A4.
    PlatformSetUserLocale(1, 1);
}

TEST_F(MediaHandlerTest, MediaTypeDependenceFollowsTheSupportedTypes) {
    // This handler never receives current settings, so it has not yet looked at the supported
    // types and reports independence.
    MediaHandler before(strings, services, &host);
    EXPECT_TRUE(before.IsWeightIndependentFromMediaType()) << "before the current settings";
    DeclarePrinter();
    Populate(&host);
    EXPECT_FALSE(handler->IsWeightIndependentFromMediaType()) << "cardstock is offered";
    EXPECT_FALSE(handler->IsDrilledIndependentFromMediaType());
    EXPECT_FALSE(handler->IsCoatingIndependentFromMediaType());

    // Without weight types the weight registration is gone and the weight
    // never counts.
    CapabilitiesTestServices plain;
    // The context tracker has to observe support changes before the features below are added, or
    // it would miss the contexts they create.
    plain.RegisterObserver(plain.GetFeatureContextTrackerRef(), SETTINGS_CAPABILITIES, FeatureIdWithContext(FeatureId()),
                           FeatureChangeId(FEAT_CHANGE_SUPPORTED_FEATURES_CHANGED),
                           OBSERVER_PRIORITY_FEATURES_SUPPORTED_SYNC);
    plain.GetCapabilitiesRef().AddSupportedFeatures(FeatureIdWithContext(), {F(u"media-col")}, true);
    plain.GetCapabilitiesRef().AddSupportedFeatures(P({u"media-col"}), {F(u"media-type"), F(u"media-weight-metric")},
                                                    true);
    // Stationery is the only type on offer, so there is no type that a weight could select.
    plain.GetCapabilitiesRef().SetSupportedValues(P({u"media-col", u"media-type"}), {Type(u"stationery")}, true);
    RecordedRows plainRows;
    Integrators plainIntegrators(plain, plainRows);
    MediaHandler media(strings, plain, &host);
    // The order matters: capabilities are integrated first, then the handler registers for
    // changes, and the update with the current settings comes last.
    media.IntegrateSourceData(plainIntegrators);
    media.RegisterForCurrentSettingsChanges(plain);
    media.UpdateCurrentSettings(plain);
    EXPECT_TRUE(media.IsWeightIndependentFromMediaType());
    EXPECT_TRUE(media.IsCoatingIndependentFromMediaType());
    const FeatureIdWithContext effective = P({u"zdrv-effective-col", u"media-col", u"media-type"});
    plain.GetOptionFeature(P({u"media-col", u"media-type"})).SetValue(Type(u"stationery"));
    EXPECT_EQ(plain.GetOptionFeature(effective).GetValue(), Type(u"stationery"));
    // In the attribute table further down, stationery turns into a cardstock type from 105 on.
    // Here 200 changes nothing, because the weight is not observed.
    plain.GetIntegerFeature(P({u"media-col", u"media-weight-metric"})).SetValue(200);
    EXPECT_EQ(plain.GetOptionFeature(effective).GetValue(), Type(u"stationery")) << "stationery at any weight";
}

// ---- Size services ------------------------------------------------------------------

TEST_F(MediaHandlerTest, CustomSizeValidityNearTheBoundsAndTurned) {
    DeclarePrinter();
    Populate(&host);
    struct Case {
        double width, length;
        bool valid;
        double snappedWidth, snappedLength;
    };
    // The printer takes widths of 3 to 13 inches and lengths of 5 to 19. A value 0.04 outside is
    // pulled to the bound and one 0.06 outside is not. 18 by 4 passes turned, as 4 lies within the
    // widths and 18 within the lengths. 4.96 by 3 also passes turned: 4.96 is then the length and
    // rises to 5.
    const Case cases[] = {
        {2.96, 10, true, 3, 10},    // near the minimum: raised to it
        {2.94, 10, false, 0, 0},    // not near, and turned 10 is no width of 5 to 19
        {13.04, 10, true, 13, 10},  // near the maximum: lowered to it
        {18, 4, true, 18, 4},       // fits only turned
        {4.96, 3, true, 5, 3},      // turned, snapped to the turned bounds
        {20, 20, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        services.GetDimensionFeature(P({u"zdrv-media-size-custom-width"})).SetValue(In(c.width));
        services.GetDimensionFeature(P({u"zdrv-media-size-custom-length"})).SetValue(In(c.length));
        // This query also writes: a valid size near a bound is stored back in its snapped form.
        // The scratch features must therefore be read after the call.
        EXPECT_EQ(handler->IsCustomSizeValid(), c.valid);
        const double w = DimensionOf(P({u"zdrv-media-size-custom-width"})).GetDoubleValue(Dimension::INCHES);
        const double l = DimensionOf(P({u"zdrv-media-size-custom-length"})).GetDoubleValue(Dimension::INCHES);
        // A refused size stays as it was entered. The small tolerance absorbs rounding in the
        // conversion to inches.
        EXPECT_NEAR(w, c.valid ? c.snappedWidth : c.width, 1e-3);
        EXPECT_NEAR(l, c.valid ? c.snappedLength : c.length, 1e-3);
    }
}

TEST_F(MediaHandlerTest, DefaultCustomSizeNameTakesTheFirstFreeNumber) {
    DeclarePrinter();
    Populate(&host);
    const CZString base = strings.LoadStringW(34603);
    // Builds the expected name from the loaded base text, so the test follows the text resource
    // for the wording.
    auto name = [&base](int n) {
        CZString text;
        text.Format(u"%s %d", base.c_str(), n);
        return text;
    };
    // The host holds "Custom Size 1" already.
    EXPECT_EQ(handler->GetDefaultCustomPaperSizeName().Compare(name(2)), 0);
    // Number 2 is now taken too, so the next free one is 3.
    host.dictionary.AddCustomSize(name(2), In(4), In(6), ValueIds::kZdrvUnits_DrvUnitsInches, 0);
    EXPECT_EQ(handler->GetDefaultCustomPaperSizeName().Compare(name(3)), 0);
    EXPECT_TRUE(handler->DoesCustomSizeNameAlreadyExist(name(2)));
    EXPECT_FALSE(handler->DoesCustomSizeNameAlreadyExist(name(7)));
    PageSizeDictionaryEntry deleted = host.dictionary.GetPageSizeEntryRef(
        Caps().GetValueIdForStringValue(F(u"zdrv-media-size-option"),
                                        PageSizeDictionary::CreateCustomSizeValueString(CZString(u"Custom Size 1"))));
    // The dictionary hands out const entries, so the constness is cast away to set the flag
    // directly, without going through the handler's delete event.
    for (const PageSizeDictionaryEntry* entry : host.dictionary.GetPageSizeEntryRefs(PST_CUSTOM))
        if (entry->GetOverrideDisplayString().Compare(u"Custom Size 1") == 0)
            const_cast<PageSizeDictionaryEntry*>(entry)->SetFlagForDeletion(true);
    EXPECT_EQ(handler->GetDefaultCustomPaperSizeName().Compare(name(1)), 0) << "a deleted size frees its name";
    EXPECT_FALSE(handler->DoesCustomSizeNameAlreadyExist(CZString(u"Custom Size 1")));
}

TEST_F(MediaHandlerTest, AutoScaleFitsTheApplicationSizeOntoTheOutputSize) {
    DeclarePrinter();
    Populate(&host);
    struct Case {
        const char16_t* output;
        const char16_t* application;
        int percent;
    };
    for (const Case& c : {Case{u"iso-a4", u"na-letter", 97}, Case{u"na-letter", u"iso-a4", 94},
                          Case{u"Mixed_Sizes", u"iso-a4", 100}, Case{u"iso-a4", u"Mixed_Sizes", 100}}) {
        SCOPED_TRACE(c.percent);
        // Notifications are held so that neither size is rewritten in answer to the other before
        // the scale is calculated. A mixed output size, for example, would otherwise be copied to
        // the application size.
        MassSetScope hold(services);
        Set(OutputSize(), Size(c.output));
        Set(AppSize(), Size(c.application));
        EXPECT_EQ(handler->CalculateAutoScale(), c.percent);
        hold.End();
    }
    // A page size without extent offers no scale of its own.
    host.dictionary.SetDimensions(host.Entry(u"iso-a4"), Mm(0), Mm(297));
    MassSetScope hold(services);
    Set(OutputSize(), Size(u"iso-a4"));
    Set(AppSize(), Size(u"na-letter"));
    // With a width of 0 the ratio would come out as 0 percent, so the answer falls back to 100.
    EXPECT_EQ(handler->CalculateAutoScale(), 100);
}

TEST_F(MediaHandlerTest, MediaSizeRangeAcceptsEitherOrientationAndListedEnvelopes) {
    DeclarePrinter();
    Populate(&host);
    // Mixed sizes stand for no single width and length, and count as in range.
    EXPECT_TRUE(handler->IsMediaSizeInRange(Size(u"Mixed_Sizes")));
    EXPECT_TRUE(handler->IsMediaSizeInRange(Size(u"iso-a4")));
    // The envelope has Letter's size, listed as supported.
    EXPECT_TRUE(handler->IsMediaSizeInRange(Size(u"na-9x12-envelope")));
    // With widths of 9 to 13 and lengths of 12 to 19 inches, A4 (about 8.27 by 11.69) fails both
    // ways: upright it is too narrow, and turned its 8.27 is too short for a length.
    Caps().SetDimensionRange(P({u"media-col", u"media-size", u"x-dimension"}), In(9), In(13));
    Caps().SetDimensionRange(P({u"media-col", u"media-size", u"y-dimension"}), In(12), In(19));
    EXPECT_FALSE(handler->IsMediaSizeInRange(Size(u"iso-a4")));
    EXPECT_TRUE(handler->IsMediaSizeInRange(Size(u"na-9x12-envelope"))) << "in range by its support";
    // The envelope has not changed, only its place in the supported list, and that alone turns the
    // answer around.
    Caps().RemoveSupportedValues(JobSize(), {Size(u"na-9x12-envelope")});
    EXPECT_FALSE(handler->IsMediaSizeInRange(Size(u"na-9x12-envelope")));
}

TEST_F(MediaHandlerTest, UnitsReseedTheCustomSizeAndTheOutputSizeResets) {
    DeclarePrinter();
    Populate(&host);
    // Switching to millimetres seeds the custom size with A4 in both the current settings and the
    // standard defaults.
    Set(P({u"media-col", u"zdrv-media-size-units"}), V(u"zdrv-media-size-units", u"drv-units-millimeters"));
    EXPECT_EQ(DimensionOf(P({u"zdrv-media-size-custom-width"})), Mm(210)) << "A4 in millimetres";
    EXPECT_EQ(Option(P({u"zdrv-media-size-custom-units"})),
              host.Entry(u"ZelorCustom").GetDisplayUnits());
    Dimension length;
    Defaults(DEFAULT_SETTINGS_STANDARD).GetDimensionValue(P({u"zdrv-media-size-custom-length"}), length);
    EXPECT_EQ(length, Mm(297));

    MediaHandler unpopulated(strings, services, &host);
    // Calling this before any current settings exist must be harmless.
    unpopulated.ResetOutputSizeToMatchApplicationSize();  // no current settings: nothing
    // The application size is set first, because a new application size may be copied over the
    // output size. Honouring is then turned on, so that the reset has both a size and a flag to
    // change.
    Set(AppSize(), Size(u"iso-a4"));
    Set(OutputSize(), Size(u"na-letter"));
    Set(P({u"zdrv-honor-output-size"}), V(u"zdrv-honor-output-size", u"honor-last-output-size-true"));
    handler->ResetOutputSizeToMatchApplicationSize();
    EXPECT_EQ(Option(OutputSize()), Size(u"iso-a4"));
    EXPECT_EQ(Option(P({u"zdrv-honor-output-size"})), V(u"zdrv-honor-output-size", u"honor-last-output-size-false"));
}

// ---- The four page-size descriptions ------------------------------------------------

TEST_F(MediaHandlerTest, ApplicationSizeOptionWritesDimensionsFormIdAndName) {
    DeclarePrinter();
    Populate(&host);
    // One write to the option must bring the dimensions, form id and form name into line.
    Set(AppSize(), Size(u"iso-a4"));
    EXPECT_EQ(DimensionOf(P({u"zdrv-application-col", u"media-col", u"media-size", u"x-dimension"})), Mm(210));
    EXPECT_EQ(DimensionOf(P({u"zdrv-application-col", u"media-col", u"media-size", u"y-dimension"})), Mm(297));
    int msId = 0;
    services.GetIntegerFeature(P({u"zdrv-application-col", u"zdrv-media-size-ms-id"})).GetValue(msId);
    EXPECT_EQ(msId, 9);
    CZString form;
    services.GetStringFeature(P({u"zdrv-application-col", u"zdrv-media-size-ms-form-name"})).GetValue(form);
    EXPECT_EQ(form.Compare(host.Entry(u"iso-a4").GetMsFormName()), 0);

    // A form id names the size back.
    services.GetIntegerFeature(P({u"zdrv-application-col", u"zdrv-media-size-ms-id"})).SetValue(1);
    // The reverse direction: form id 1 selects Letter, and the dimensions follow from the option,
    // not from the id alone.
    EXPECT_EQ(Option(AppSize()), Size(u"na-letter"));
    EXPECT_EQ(DimensionOf(P({u"zdrv-application-col", u"media-col", u"media-size", u"x-dimension"})), Mm(215.9));
}

TEST_F(MediaHandlerTest, MixedSizesClearsTheOtherDescriptions) {
    DeclarePrinter();
    Populate(&host);
    // A4 first fills the dimensions, id and form name, so that there is something for Mixed_Sizes
    // to clear.
    Set(AppSize(), Size(u"iso-a4"));
    Set(AppSize(), Size(u"Mixed_Sizes"));
    EXPECT_EQ(Option(AppSize()), Size(u"Mixed_Sizes"));
    // The whole size collection is unspecified, not just its two dimensions, so no stale width or
    // length remains to contradict the option.
    EXPECT_FALSE(Specified(P({u"zdrv-application-col", u"media-col", u"media-size"})));
    EXPECT_FALSE(Specified(P({u"zdrv-application-col", u"zdrv-media-size-ms-id"})));
    EXPECT_FALSE(Specified(P({u"zdrv-application-col", u"zdrv-media-size-ms-form-name"})));
}

TEST_F(MediaHandlerTest, DimensionsMatchingTwoSizesKeepTheCurrentOptionOrTheBestMatch) {
    DeclarePrinter();
    Populate(&host);
    const FeatureIdWithContext x = P({u"media-col", u"media-size", u"x-dimension"});
    const FeatureIdWithContext y = P({u"media-col", u"media-size", u"y-dimension"});
    // Width and length are entered under one hold. Delivered singly, the new width would be looked
    // up together with the old length. The scope delivers them when the lambda returns.
    auto enter = [&](double w, double l) {
        MassSetScope hold(services);
        services.GetDimensionFeature(x).SetValue(Mm(w));
        services.GetDimensionFeature(y).SetValue(Mm(l));
    };
    {
        MassSetScope hold(services);
        Set(JobSize(), Size(u"na-9x12-envelope"));
        Set(P({u"media-col", u"media-type"}), Type(u"stationery"));
        hold.End();
    }
    enter(210, 297);
    // Only A4 has these dimensions, so no choice is needed.
    EXPECT_EQ(Option(JobSize()), Size(u"iso-a4"));
    enter(215.9, 279.4);
    // Letter and the envelope both measure 215.9 by 279.4 mm here. The current option, A4, is
    // neither of them, so the host is asked for the best match and given the media type.
    EXPECT_EQ(Option(JobSize()), Size(u"na-letter")) << "sheet and envelope: the best match for stationery";
    EXPECT_EQ(host.bestMatchType, Type(u"stationery"));
    {
        MassSetScope hold(services);
        Set(JobSize(), Size(u"na-9x12-envelope"));
    }
    enter(215.9, 279.4);
    EXPECT_EQ(Option(JobSize()), Size(u"na-9x12-envelope")) << "the current option of the two";
    // The counter is read before the next entry to show that a held pair of dimensions costs one
    // query, not one for each dimension.
    const int queries = host.dimensionQueries;
    enter(111, 222);
    EXPECT_EQ(host.dimensionQueries, queries + 1);
    // The option is kept although it no longer agrees with the entered dimensions, and the
    // dimensions are not put back either.
    EXPECT_EQ(Option(JobSize()), Size(u"na-9x12-envelope")) << "no candidate writes nothing";
    EXPECT_EQ(DimensionOf(x), Mm(111));

    // A host that finds no best match answers a null size: one of the two stands.
    host.findsNone = true;
    {
        MassSetScope hold(services);
        Set(JobSize(), Size(u"iso-a4"));
    }
    enter(215.9, 279.4);
    const ValueId chosen = Option(JobSize());
    // Either size is accepted, since the order in which the dictionary returns the two is not laid
    // down.
    EXPECT_TRUE(chosen == Size(u"na-letter") || chosen == Size(u"na-9x12-envelope"));
    EXPECT_EQ(DimensionOf(x), Mm(215.9));
}

TEST_F(MediaHandlerTest, UnlistedFormBecomesAnApplicationFormSizeAndIsOffered) {
    DeclarePrinter();
    Populate(&host);
    const ValueId form = host.table[4]->GetValueId();
    // A4 is turned into a plain standard size and taken off the offered list. The form name set
    // next then finds a size that the dictionary knows but the printer does not list.
    host.dictionary.SetPageSizeType(host.dictionary.GetPageSizeEntryRef(Size(u"iso-a4")), PST_STANDARD);
    Caps().RemoveSupportedValues(JobSize(), {Size(u"iso-a4")});
    services.GetStringFeature(P({u"zdrv-application-col", u"zdrv-media-size-ms-form-name"}))
        .SetValue(host.Entry(u"iso-a4").GetMsFormName());
    EXPECT_EQ(Option(AppSize()), Size(u"iso-a4"));
    // The entry is retyped in place, keeping its value, and then offered to the job.
    EXPECT_EQ(host.Entry(u"iso-a4").GetType(), PST_STANDARD_MADE_CUSTOM);
    EXPECT_TRUE(Offered(JobSize(), Size(u"iso-a4")));
    EXPECT_TRUE(Offered(JobSize(), Size(u"na-letter"))) << "the old list stays in front";
    // This form has its own entry in the host's table; naming it selects that entry and adds it to
    // the job's sizes.
    services.GetStringFeature(P({u"zdrv-application-col", u"zdrv-media-size-ms-form-name"}))
        .SetValue(CZString(u"Form 8x10"));
    EXPECT_EQ(Option(AppSize()), form);
    EXPECT_TRUE(Offered(JobSize(), form));
}

TEST_F(MediaHandlerTest, UnreadableFormIdGivesWayToMixedOrUnspecified) {
    DeclarePrinter();
    Populate(&host);
    Set(AppSize(), Size(u"iso-a4"));
    // Asserted as the premise: the size may not be left empty here, so losing the form id leads to
    // Mixed_Sizes instead of an unspecified option.
    ASSERT_TRUE(Caps().IsFeatureRequired(AppSize(), true)) << "required by the handler";
    services.GetFeature(P({u"zdrv-application-col", u"zdrv-media-size-ms-id"}))->SetIsSpecified(false);
    EXPECT_EQ(Option(AppSize()), Size(u"Mixed_Sizes"));
}

// A failure of the host inside a mass set leaves no notification held.
TEST_F(MediaHandlerTest, HostFailureEndsTheMassSet) {
    DeclarePrinter();
    Populate(&host);
    host.failDimensionQueries = true;
    {
        MassSetScope hold(services);
        services.GetDimensionFeature(P({u"media-col", u"media-size", u"x-dimension"})).SetValue(Mm(100));
        services.GetDimensionFeature(P({u"media-col", u"media-size", u"y-dimension"})).SetValue(Mm(200));
        // The scope is ended by hand so that the exception can leave End. Thrown from a
        // destructor, which is noexcept by default, it would terminate the program.
        EXPECT_THROW(hold.End(), ZelorException);
    }
    host.failDimensionQueries = false;
    // If the failed End had left the hold in place, this change would wait and the width would
    // still read 100.
    Set(JobSize(), Size(u"iso-a4"));
    EXPECT_EQ(DimensionOf(P({u"media-col", u"media-size", u"x-dimension"})), Mm(210)) << "delivered at once";
}

// ---- Name and coating ---------------------------------------------------------------

class MediaNamesTest : public MediaHandlerTest {
protected:
    // Extends the printer by named media, a media key, a colour and the coating features before
    // populating. The inserter is the one media name on offer.
    void SetUp() override {
        DeclarePrinter();
        Supports(FeatureIdWithContext(), {u"media", u"zdrv-use-media-by-name"});
        Supports(P({u"media-col"}), {u"media-key", u"media-color", u"zdrv-media-sides-coated", u"zdrv-media-coating",
                                     u"media-back-coating"});
        Offers(P({u"media"}), {V(u"media", u"post-fuser-inserter")});
        Offers(P({u"media-col", u"media-front-coating"}),
               {V(u"media-front-coating", u"glossy"), V(u"media-front-coating", u"none")});
        Populate(&host);
        // The job context newly supports "media".
        Caps().MakeFeatureUnsupported(P({u"media"}));
        // Removing and adding the support again makes it change after the handler is listening.
        // That change is what installs the name registrations.
        Supports(FeatureIdWithContext(), {u"media"});
    }
};

TEST_F(MediaNamesTest, ChoosingByNameOrByAttributes) {
    // The value is created from its text, as for a paper name that is not in the printer's own
    // list.
    const ValueId stock = Caps().GetValueIdForStringValue(F(u"media"), CZString(u"Blue Stock"), CZString(u"Blue Stock"));
    Set(P({u"media"}), stock);
    bool byName = false;
    services.GetBooleanFeature(P({u"zdrv-use-media-by-name"})).GetValue(byName);
    // Setting the name is enough: the handler turns on the flag and drops the attribute
    // collections, since a paper is described by name or by attributes, not both.
    EXPECT_TRUE(byName);
    EXPECT_FALSE(Specified(P({u"media-col"})));
    EXPECT_FALSE(Specified(P({u"zdrv-effective-col", u"media-col"})));
    // Only the enum parts are compared, because the two values belong to different features.
    EXPECT_EQ(Option(P({u"zdrv-media-or-media-key-name"})).GetValueEnum(), stock.GetValueEnum());

    const ValueId key = Caps().GetValueIdForStringValue(F(u"media-key"), CZString(u"key-7"), CZString(u"key-7"));
    {
        // The choice by name left the collection unspecified, so the key and the collection's own
        // state are delivered as one change back to attributes.
        MassSetScope hold(services);
        Set(P({u"media-col", u"media-key"}), key);
        services.GetFeature(P({u"media-col"}))->SetIsSpecified(true);
    }
    services.GetBooleanFeature(P({u"zdrv-use-media-by-name"})).GetValue(byName);
    EXPECT_FALSE(byName);
    EXPECT_FALSE(Specified(P({u"media"})));
    EXPECT_TRUE(Specified(P({u"zdrv-effective-col", u"media-col"})));
}

TEST_F(MediaNamesTest, CoatingPairsFollowEachOther) {
    const FeatureIdWithContext sides = P({u"media-col", u"zdrv-media-sides-coated"});
    const FeatureIdWithContext coating = P({u"media-col", u"zdrv-media-coating"});
    const FeatureIdWithContext front = P({u"media-col", u"media-front-coating"});
    const FeatureIdWithContext back = P({u"media-col", u"media-back-coating"});
    // Only the sides are set. The handler has to pick a coating and then spread it: one-sided puts
    // it on the front and "none" on the back.
    Set(sides, V(u"zdrv-media-sides-coated", u"one-sided"));
    EXPECT_EQ(Option(coating), V(u"zdrv-media-coating", u"glossy")) << "an unspecified coating becomes glossy";
    EXPECT_EQ(Option(front).GetValueEnum(), V(u"media-front-coating", u"glossy").GetValueEnum());
    EXPECT_EQ(Option(back), V(u"media-back-coating", u"none"));
    // The back is already "none", so clearing the front leaves no coated face and the sides
    // follow.
    Set(front, V(u"media-front-coating", u"none"));
    EXPECT_EQ(Option(sides), V(u"zdrv-media-sides-coated", u"uncoated"));
}

TEST_F(MediaNamesTest, AnAttributeChangeDropsTheNameButNotWhileEditingNamedPaper) {
    const ValueId stock = Caps().GetValueIdForStringValue(F(u"media"), CZString(u"Red"), CZString(u"Red"));
    const FeatureIdWithContext name = P({u"zdrv-media-or-media-key-name"});
    Set(name, V(u"zdrv-media-or-media-key-name", u"post-fuser-inserter"));
    // The value is built from the number alone, without a feature, which is how a run-time name is
    // carried in this shared option.
    services.GetOptionFeature(name).SetValue(ValueId(stock.GetValueEnum()));
    // Asserted, because the later check for an unspecified name would prove nothing if none had
    // been set.
    ASSERT_NE(Option(name), Unspecified());
    Set(P({u"media-col", u"media-color"}), V(u"media-color", u"blue"));
    EXPECT_EQ(Option(name), Unspecified());

    // The same change inside the context where a named paper is edited. There the attributes
    // describe the named paper itself, so altering one must not drop its name.
    const FeatureIdWithContext editing = P({u"zdrv-new-edit-named-paper-col"});
    const FeatureIdWithContext editedName = Under(editing, {u"zdrv-media-or-media-key-name"});
    services.GetOptionFeature(editedName).SetValue(ValueId(stock.GetValueEnum()));
    Set(Under(editing, {u"media-col", u"media-color"}), V(u"media-color", u"blue"));
    EXPECT_NE(Option(editedName), Unspecified());
}

TEST_F(MediaNamesTest, NameRegistrationsComeAndGoWithMediaAtJobLevel) {
    const FeatureIdWithContext name = P({u"zdrv-media-or-media-key-name"});
    // Withdrawing job-level media takes the name registrations away, so the colour change below
    // reaches nothing that would clear the name.
    Caps().MakeFeatureUnsupported(P({u"media"}));
    services.GetOptionFeature(name).SetValue(V(u"media", u"post-fuser-inserter"));
    Set(P({u"media-col", u"media-color"}), V(u"media-color", u"blue"));
    EXPECT_NE(Option(name), Unspecified()) << "no name synchronisation without job-level media";
}

TEST_F(MediaNamesTest, UseMediaByNameIsNeededUnlessOnlyTheInserterIsNamed) {
    Caps().MakeFeatureUnsupported(P({u"media"}));
    // A context without the media feature has no name to choose, so no switch between name and
    // attributes is needed.
    EXPECT_FALSE(handler->IsSupportForUseMediaByNameRequired(P({u"insert-sheet"}))) << "no media there";
    Supports(FeatureIdWithContext(), {u"cover-front"});
    Supports(P({u"cover-front"}), {u"media"});
    Offers(P({u"cover-front", u"media"}), {V(u"media", u"post-fuser-inserter")});
    // The inserter as the only media name does not count as named paper.
    EXPECT_FALSE(handler->IsSupportForUseMediaByNameRequired(P({u"cover-front"})));
    // Once names can be defined by the user, the fixed list no longer tells which may appear, so
    // the switch is needed.
    Caps().AddUserDefinableFeature(P({u"cover-front"}), F(u"media"), true);
    EXPECT_TRUE(handler->IsSupportForUseMediaByNameRequired(P({u"cover-front"})));
}

// ---- Effective media type ----------------------------------------------------------

TEST_F(MediaHandlerTest, EffectiveMediaTypeFromTheAttributes) {
    DeclarePrinter();
    Offers(P({u"zdrv-effective-col", u"media-col", u"media-type"}), {});
    Populate(&host);
    // A derived type takes effect only if it is offered, so this list holds the types the cases
    // expect. Without one of them, its case would get the default instead.
    std::vector<ValueId> derived = {Type(u"stationery"), Type(u"stationery2"), Type(u"labels")};
    for (const char16_t* keyword :
         {u"stationery-heavyweight", u"cardstock-lightweight", u"cardstock-glossy", u"cardstock",
          u"cardstock-heavyweight", u"cardstock-heavyweight-glossy", u"stationery-pre-punched",
          u"stationery-rough-surface", u"cardstock-lightweight-glossy", u"cardstock-lightweight-glossy-reloaded",
          u"labels-heavyweight", u"labels-extra-heavyweight", u"stationery-letterhead", u"zdrv-ordered-stock"})
        derived.push_back(Type(keyword));
    Offers(P({u"zdrv-effective-col", u"media-col", u"media-type"}), derived);
    const FeatureIdWithContext effective = P({u"zdrv-effective-col", u"media-col", u"media-type"});
    // A null or zero member means that the attribute is left unset.
    struct Case {
        const char16_t* type;  // null: unspecified
        int weight;            // 0: not set
        const char16_t* hole;
        const char16_t* coating;
        const char16_t* tooth;
        const char16_t* printed;
        const char16_t* expected;  // null: cleared
    };
    // The rows sit at the edges of the weight bands: stationery stays as it is at 89, is
    // heavyweight at 90 and light cardstock from 105, and 301 lies past the last band. Holes
    // outrank weight, as 200 with holes gives pre-punched. Labels match 219 and 229 but not 220,
    // so the weights between are no band of their own.
    const Case cases[] = {
        {u"stationery", 90, nullptr, nullptr, nullptr, nullptr, u"stationery-heavyweight"},
        {u"stationery", 89, nullptr, nullptr, nullptr, nullptr, u"stationery"},
        {u"stationery", 105, nullptr, nullptr, nullptr, nullptr, u"cardstock-lightweight"},
        {u"stationery", 300, nullptr, u"glossy", nullptr, nullptr, u"cardstock-heavyweight-glossy"},
        {u"stationery", 301, nullptr, nullptr, nullptr, nullptr, u"stationery"},
        {u"stationery", 200, u"3", nullptr, nullptr, nullptr, u"stationery-pre-punched"},
        {u"stationery", 0, nullptr, nullptr, u"coarse", nullptr, u"stationery-rough-surface"},
        {u"stationery", 0, nullptr, u"glossy", nullptr, nullptr, u"cardstock-lightweight-glossy"},
        {u"stationery2", 0, nullptr, u"glossy", nullptr, nullptr, u"cardstock-lightweight-glossy-reloaded"},
        // Stays the reloaded stock, which the output never offers: the default.
        {u"stationery2", 100, nullptr, nullptr, nullptr, nullptr, nullptr},
        {u"labels", 219, nullptr, nullptr, nullptr, nullptr, u"labels-heavyweight"},
        {u"labels", 229, nullptr, nullptr, nullptr, nullptr, u"labels-extra-heavyweight"},
        {u"labels", 220, nullptr, nullptr, nullptr, nullptr, u"labels"},
        {nullptr, 0, nullptr, nullptr, nullptr, u"letter-head", u"stationery-letterhead"},
        {nullptr, 0, nullptr, nullptr, nullptr, nullptr, nullptr},
    };
    const FeatureIdWithContext media = P({u"media-col"});
    for (const Case& c : cases) {
        SCOPED_TRACE(&c - cases);
        {
            // Clearing and setting happen under one hold. The type is then derived from the
            // finished set of attributes, with nothing left from the case before.
            MassSetScope hold(services);
            for (const char16_t* keyword : {u"media-type", u"media-weight-metric", u"media-hole-count",
                                            u"media-front-coating", u"media-tooth", u"media-pre-printed"})
                services.GetFeature(Under(media, {keyword}))->SetIsSpecified(false);
            if (c.weight) services.GetIntegerFeature(Under(media, {u"media-weight-metric"})).SetValue(c.weight);
            if (c.hole) Set(Under(media, {u"media-hole-count"}), V(u"media-hole-count", c.hole));
            if (c.coating) Set(Under(media, {u"media-front-coating"}), V(u"media-front-coating", c.coating));
            if (c.tooth) Set(Under(media, {u"media-tooth"}), V(u"media-tooth", c.tooth));
            if (c.printed) Set(Under(media, {u"media-pre-printed"}), V(u"media-pre-printed", c.printed));
            if (c.type)
                Set(Under(media, {u"media-type"}), Type(c.type));
            else
                Set(Under(media, {u"media-type"}), Type(u"labels"));
        }
        // Done after the hold has ended, so the removal arrives as a change of its own and the
        // type is derived again without a media type.
        if (!c.type) services.GetFeature(Under(media, {u"media-type"}))->SetIsSpecified(false);
        if (c.expected)
            EXPECT_EQ(Option(effective), Type(c.expected));
        else
            EXPECT_FALSE(Specified(effective));
    }
}

TEST_F(MediaHandlerTest, EffectiveMediaTypeOrderedStockAndFallback) {
    DeclarePrinter();
    Populate(&host);
    const FeatureIdWithContext effective = P({u"zdrv-effective-col", u"media-col", u"media-type"});
    Offers(effective, {Type(u"stationery"), Type(u"labels"), Type(u"zdrv-ordered-stock"), Type(u"labels-extra-heavyweight")});
    // A media type made at run time from a user's text. The assertion below confirms that it is
    // one, since ordered stock is tested with such a type.
    const ValueId userStock =
        Caps().GetValueIdForStringValue(F(u"media-type"), CZString(u"My Stock"), CZString(u"My Stock"));
    ASSERT_TRUE(userStock.IsDynamicallyGeneratedAttributeId());
    {
        // The count and the type go together; a count arriving beside another type could be
        // cleared, as happens for plain stationery below.
        MassSetScope hold(services);
        services.GetIntegerFeature(P({u"media-col", u"media-order-count"})).SetValue(3);
        Set(P({u"media-col", u"media-type"}), userStock);
    }
    EXPECT_EQ(Option(effective), Type(u"zdrv-ordered-stock"));
    EXPECT_TRUE(Specified(P({u"media-col", u"media-order-count"}))) << "kept for ordered stock";
    // Going back to a built-in type removes the count as well, so it cannot linger with a paper it
    // does not describe.
    Set(P({u"media-col", u"media-type"}), Type(u"stationery"));
    EXPECT_EQ(Option(effective), Type(u"stationery"));
    EXPECT_FALSE(Specified(P({u"media-col", u"media-order-count"}))) << "cleared for plain stationery";

    // A derived type the printer does not offer falls back to the default.
    services.GetDefaultSettingsRef().GetFeaturesOfDefaults(DEFAULT_SETTINGS_STANDARD)
        .GetOptionFeature(effective).SetValue(Type(u"labels"));
    // Stationery at 95 would become the heavyweight type, which is not among the four offered
    // here, so the default set just before is used.
    services.GetIntegerFeature(P({u"media-col", u"media-weight-metric"})).SetValue(95);
    EXPECT_EQ(Option(effective), Type(u"labels"));

    // The effective type itself is derived again from the media collection.
    {
        // Prepares labels at 229, whose derived type is offered.
        MassSetScope hold(services);
        services.GetIntegerFeature(P({u"media-col", u"media-weight-metric"})).SetValue(229);
        Set(P({u"media-col", u"media-type"}), Type(u"labels"));
    }
    // A direct write to the effective type does not stick. The handler replaces it with the type
    // derived from the media collection.
    Set(effective, Type(u"stationery"));
    EXPECT_EQ(Option(effective), Type(u"labels-extra-heavyweight"));
}

// ---- Capability synchronisation -----------------------------------------------------

TEST_F(MediaHandlerTest, CapabilitiesGiveCoatingPairsEffectiveCollectionsAndLinkedSizes) {
    DeclarePrinter();
    Populate(&host);
    Offers(P({u"media-col", u"media-front-coating"}),
           {V(u"media-front-coating", u"glossy"), V(u"media-front-coating", u"none")});
    // An insert's media collection appears.
    const FeatureIdWithContext insert = P({u"insert-sheet"});
    // The values are declared before the insert itself is supported, so they are already there
    // when the support changes below make the handler look at the new collection.
    Offers(Under(insert, {u"media-col", u"media-pre-printed"}), {V(u"media-pre-printed", u"letter-head")});
    Supports(FeatureIdWithContext(), {u"insert-sheet"});
    Supports(insert, {u"media-col"});
    Supports(Under(insert, {u"media-col"}), {u"media-size", u"media-type", u"media-front-coating",
                                             u"media-pre-printed"});
    Offers(Under(insert, {u"media-col", u"media-front-coating"}),
           {V(u"media-front-coating", u"glossy"), V(u"media-front-coating", u"none")});
    Supports(Under(insert, {u"media-col", u"media-size"}), {u"x-dimension", u"y-dimension"});
    // The size option comes last, once the collection and its dimensions exist, and takes over the
    // job's list.
    Supports(Under(insert, {u"media-col"}), {u"zdrv-media-size-option"});

    const FeatureIdWithContext sides = Under(insert, {u"media-col", u"zdrv-media-sides-coated"});
    EXPECT_TRUE(Caps().IsFeatureSupported(sides, false, true));
    // The insert has a front coating but no back coating, so two-sided is not offered.
    EXPECT_EQ(SupportedValues(sides), (std::vector<ValueId>{V(u"zdrv-media-sides-coated", u"uncoated"),
                                                             V(u"zdrv-media-sides-coated", u"one-sided")}));
    EXPECT_EQ(SupportedValues(Under(insert, {u"media-col", u"zdrv-media-coating"})).size(), 2u);

    const FeatureIdWithContext effective = Under(insert, {u"zdrv-effective-col", u"media-col"});
    EXPECT_TRUE(Caps().IsFeatureSupportedInContext(effective, F(u"media-type"), false, true));
    EXPECT_TRUE(Caps().IsFeatureSupportedInContext(effective, F(u"media-size"), false, true));
    // The offered letterhead print makes this type derivable, so it has to be among the effective
    // types from the start.
    EXPECT_TRUE(Offered(Under(effective, {u"media-type"}), Type(u"stationery-letterhead")));

    const FeatureIdWithContext insertSize = Under(insert, {u"media-col", u"zdrv-media-size-option"});
    EXPECT_EQ(SupportedValues(insertSize), SupportedValues(JobSize())) << "linked to the job's sizes";
    // Changes the job's list after the link was made, to show that the insert follows it and did
    // not just take a copy once.
    Offers(JobSize(), {Size(u"na-legal")});
    EXPECT_EQ(SupportedValues(insertSize), SupportedValues(JobSize())) << "also later";
    Dimension low, high;
    EXPECT_TRUE(Caps().GetDimensionRange(Under(insert, {u"media-col", u"media-size", u"x-dimension"}), low, high));
    // The insert was given no range of its own, so the 13 inches come from the job's width range.
    EXPECT_EQ(high, In(13));

    // A collection with neither size nor type gets no effective collection.
    Supports(P({u"cover-back"}), {u"media-col"});
    // A colour alone gives nothing from which an effective size or type could be derived.
    Supports(P({u"cover-back", u"media-col"}), {u"media-color"});
    EXPECT_FALSE(Caps().IsFeatureSupportedInContext(P({u"cover-back"}), F(u"zdrv-effective-col"), false, true));
}

TEST_F(MediaHandlerTest, RequiredJobSizeGetsTheDefaultSizeInSupplementalDefaults) {
    DeclarePrinter();
    Populate(&host);
    // The locale is changed only around the call that makes the size required, because the default
    // is looked up at that moment. Country 49 gives A4.
    PlatformSetUserLocale(49, 0);
    Caps().SetRequiredFeatures(P({u"media-col"}), {F(u"zdrv-media-size-option")}, true);
    PlatformSetUserLocale(1, 1);
    EXPECT_EQ(DefaultOption(DEFAULT_SETTINGS_SUPPLEMENTAL, JobSize()), Size(u"iso-a4"));
    EXPECT_EQ(DefaultOption(DEFAULT_SETTINGS_SUPPLEMENTAL, OutputSize()), Size(u"iso-a4"));
    Dimension length;
    Defaults(DEFAULT_SETTINGS_SUPPLEMENTAL)
        .GetDimensionValue(P({u"zdrv-effective-col", u"media-col", u"media-size", u"y-dimension"}), length);
    EXPECT_EQ(length, Mm(297));
    // The requirement carries over: a required job size makes the effective size required as well.
    EXPECT_TRUE(Caps().GetRequiredFeaturesReference(P({u"zdrv-effective-col", u"media-col"})).IsFeatureIdInList(F(u"media-size")));
}

// ---- The road of a paper change -----------------------------------------------------

TEST_F(MediaHandlerTest, JobSizeGivesOutputSizeDimensionsFormAndScale) {
    DeclarePrinter();
    Populate(&host);
    {
        // The application size and the scaling mode are the starting point; the scale itself is
        // only checked after the job size changes.
        MassSetScope hold(services);
        Set(AppSize(), Size(u"na-letter"));
        Set(P({u"zdrv-fit-force-to-page"}), V(u"zdrv-fit-force-to-page", u"auto-scale"));
    }
    // One write runs along the whole chain: job size to output size, from there to the effective
    // dimensions and form id, and finally to the scale.
    Set(JobSize(), Size(u"iso-a4"));
    EXPECT_EQ(Option(OutputSize()), Size(u"iso-a4"));
    EXPECT_EQ(DimensionOf(P({u"zdrv-effective-col", u"media-col", u"media-size", u"x-dimension"})), Mm(210));
    EXPECT_EQ(DimensionOf(P({u"zdrv-effective-col", u"media-col", u"media-size", u"y-dimension"})), Mm(297));
    EXPECT_EQ(DimensionOf(P({u"media-col", u"media-size", u"y-dimension"})), Mm(297));
    int msId = 0;
    services.GetIntegerFeature(P({u"zdrv-effective-col", u"zdrv-media-size-ms-id"})).GetValue(msId);
    EXPECT_EQ(msId, 9);
    int scale = 0;
    services.GetIntegerFeature(P({u"zdrv-scaling-fit-to"})).GetValue(scale);
    // Letter onto A4: 210 / 215.9 is 0.972, so 97.
    EXPECT_EQ(scale, 97);

    // An unspecified job size gives the application size and stops honouring.
    Set(P({u"zdrv-honor-output-size"}), V(u"zdrv-honor-output-size", u"honor-last-output-size-true"));
    // With no job size left, the output size falls back to the application's Letter. Honouring the
    // last output size would contradict that, so it is switched off too.
    services.GetFeature(JobSize())->SetIsSpecified(false);
    EXPECT_EQ(Option(OutputSize()), Size(u"na-letter"));
    EXPECT_EQ(Option(P({u"zdrv-honor-output-size"})), V(u"zdrv-honor-output-size", u"honor-last-output-size-false"));
    EXPECT_FALSE(Specified(JobSize())) << "no client default size: the job's size repeats nothing";

    Set(OutputSize(), Size(u"Mixed_Sizes"));
    // Mixed sizes also travel the other way, from the output size to the application size.
    EXPECT_EQ(Option(AppSize()), Size(u"Mixed_Sizes"));
}

TEST_F(MediaHandlerTest, NewApplicationSizeIsCopiedOnceWhileNotHonoured) {
    DeclarePrinter();
    Populate(&host);
    Set(P({u"zdrv-honor-output-size"}), V(u"zdrv-honor-output-size", u"honor-last-output-size-false"));
    Set(AppSize(), Size(u"iso-a4"));
    EXPECT_EQ(Option(OutputSize()), Size(u"iso-a4"));
    // The handler records the application size that it copied, and later compares against this
    // record.
    EXPECT_EQ(Option(P({u"zdrv-last-ui-app-media-size-option"})), Size(u"iso-a4"));
    Set(OutputSize(), Size(u"na-letter"));
    // Set again, so that honouring is off for the next step whatever the new output size did to
    // it. Only the recorded size can then stop the copy.
    Set(P({u"zdrv-honor-output-size"}), V(u"zdrv-honor-output-size", u"honor-last-output-size-false"));
    Set(AppSize(), Size(u"iso-a4"));
    EXPECT_EQ(Option(OutputSize()), Size(u"na-letter")) << "the size already recorded changes nothing";
}

TEST_F(MediaHandlerTest, TraySetsTheEffectiveTypeOnce) {
    DeclarePrinter();
    const ValueId tray1 = V(u"input-tray", u"tray-1");
    const ValueId tray2 = V(u"input-tray", u"tray-2");
    // The host's answer for each tray. The two types differ, so a second query would also show in
    // the effective type.
    host.trayTypes[tray1.GetValueEnum()] = Type(u"labels").GetValueEnum();
    host.trayTypes[tray2.GetValueEnum()] = Type(u"cardstock").GetValueEnum();
    Populate(&host);
    const FeatureIdWithContext effective = P({u"zdrv-effective-col", u"media-col", u"media-type"});
    // The type agrees with the first tray's answer, so the effective type stays on labels
    // whichever of the two is read.
    Set(P({u"media-col", u"media-type"}), Type(u"labels"));
    Set(P({u"media-col", u"input-tray"}), tray1);
    EXPECT_EQ(host.trayQueries, 1);
    EXPECT_EQ(Option(effective), Type(u"labels"));
    Set(P({u"media-col", u"input-tray"}), tray2);
    // The first tray used up the registration. Choosing another tray asks nothing and leaves the
    // type alone.
    EXPECT_EQ(host.trayQueries, 1) << "both registrations are gone";
    // The second registration listened for the effective types on offer. The count of 0 shows that
    // it no longer reports them to the host.
    Caps().SetSupportedValues(effective, {Type(u"labels")}, true);
    EXPECT_EQ(host.effectiveTypeCapabilityChanges, 0);
}

TEST_F(MediaHandlerTest, DeviceOptionsAdjustCapabilitiesOnce) {
    DeclarePrinter();
    Supports(FeatureIdWithContext(), {u"zdrv-device-optional-productivity-pack", u"media"});
    Supports(P({u"media-col"}), {u"zdrv-media-sides-coated", u"zdrv-media-coating", u"media-back-coating"});
    Populate(&host);
    // The first device option to change triggers the adjustment: the lower width bound stays at 3
    // inches and the upper one becomes 470 mm.
    Set(P({u"zdrv-device-optional-printengine"}),
        V(u"zdrv-device-optional-printengine", u"optional-printengine-single"));
    Dimension low, high;
    Caps().GetDimensionRange(P({u"media-col", u"media-size", u"x-dimension"}), low, high);
    EXPECT_EQ(low, In(3));
    EXPECT_EQ(high, Mm(470));
    // The range is set to a bound of its own, so a second adjustment would show by bringing 470 mm
    // back.
    Caps().SetDimensionRange(P({u"media-col", u"media-size", u"x-dimension"}), In(3), In(20));
    Set(P({u"zdrv-device-optional-productivity-pack"}),
        V(u"zdrv-device-optional-productivity-pack", u"optional-productivity-pack-not-installed"));
    EXPECT_TRUE(Caps().IsFeatureSupported(P({u"media"}), false, true)) << "the one-shot is used up";
    Caps().GetDimensionRange(P({u"media-col", u"media-size", u"x-dimension"}), low, high);
    EXPECT_EQ(high, In(20));

    // The finisher is watched separately from the adjustment that is used up, so it still acts and
    // withdraws the coating features.
    Set(P({u"zdrv-device-optional-finisher"}),
        V(u"zdrv-device-optional-finisher", u"optional-finisher-mff-professional"));
    EXPECT_FALSE(Caps().IsFeatureSupported(P({u"media-col", u"zdrv-media-sides-coated"}), false, true));
    EXPECT_FALSE(Caps().IsFeatureSupported(P({u"media-col", u"media-front-coating"}), false, true));
}

TEST_F(MediaHandlerTest, ProductivityPackNotInstalledWithdrawsNamedMedia) {
    DeclarePrinter();
    Supports(FeatureIdWithContext(), {u"media", u"zdrv-named-paper-list-origin"});
    Populate(&host);
    // Here the pack is the first device option to change, so the one adjustment is still
    // available. In the test above the print engine had already used it.
    Set(P({u"zdrv-device-optional-productivity-pack"}),
        V(u"zdrv-device-optional-productivity-pack", u"optional-productivity-pack-not-installed"));
    EXPECT_FALSE(Caps().IsFeatureSupported(P({u"media"}), false, true));
    EXPECT_FALSE(Caps().IsFeatureSupported(P({u"zdrv-named-paper-list-origin"}), false, true));
}

TEST_F(MediaHandlerTest, BookletTrimWidthFollowsTheOutputLength) {
    DeclarePrinter();
    // Support is declared level by level from the job down to the trim width, and before
    // populating, so the whole path exists when the handler looks for it.
    Supports(FeatureIdWithContext(), {u"finishings-col"});
    Supports(P({u"finishings-col"}), {u"booklet-making"});
    Supports(P({u"finishings-col", u"booklet-making"}), {u"booklet-trim-width"});
    Populate(&host);
    const FeatureIdWithContext trim = P({u"finishings-col", u"booklet-making", u"booklet-trim-width"});
    const FeatureIdWithContext derived = P({u"zdrv-priv-size-adjusted-default-booklet-trim-width"});
    Supports(FeatureIdWithContext(), {u"zdrv-priv-size-adjusted-default-booklet-trim-width"});
    struct Case {
        double length, low, high, preferred;
    };
    // Measured from half the length: 20 mm less for the low bound, 2 less for the high one and 8
    // less for the preferred width, none below 0. Length 279.4 has the half 139.7, giving 119.7,
    // 137.7 and 131.7. Length 10 has the half 5, giving 0, 3 and 0.
    for (const Case& c : {Case{279.4, 119.7, 137.7, 131.7}, Case{30, 0, 13, 7}, Case{10, 0, 3, 0}}) {
        SCOPED_TRACE(c.length);
        services.GetDimensionFeature(P({u"zdrv-effective-col", u"media-col", u"media-size", u"y-dimension"}))
            .SetValue(Mm(c.length));
        Dimension low, high;
        ASSERT_TRUE(Caps().GetDimensionRange(trim, low, high));
        EXPECT_EQ(low, Mm(c.low));
        EXPECT_EQ(high, Mm(c.high));
        EXPECT_EQ(DimensionOf(derived), Mm(c.preferred));
        Dimension supplemental;
        Defaults(DEFAULT_SETTINGS_SUPPLEMENTAL).GetDimensionValue(trim, supplemental);
        // The preferred width is stored twice, in the derived feature and as the supplemental
        // default, and the two must agree.
        EXPECT_EQ(supplemental, Mm(c.preferred));
    }
}

TEST_F(MediaHandlerTest, ZpifImportLetsANamedPaperWinOnlyWhileImporting) {
    DeclarePrinter();
    Populate(&host);
    const FeatureIdWithContext cover = P({u"cover-front"});
    const ValueId stock = Caps().GetValueIdForStringValue(F(u"media"), CZString(u"Gold"), CZString(u"Gold"));
    services.GetOptionFeature(P({u"media"})).SetValue(stock);
    // Gives the cover both descriptions, first the attribute collection and then the name, as
    // settings read from a file might do.
    auto importCoverMedia = [&]() {
        services.GetFeature(Under(cover, {u"media-col"}))->SetIsSpecified(true);
        services.GetOptionFeature(Under(cover, {u"media"})).SetValue(stock);
    };
    // From this event on, the name wins and the attribute collection is removed.
    services.ProcessEvent(EventNotification(EventId(EVENT_PRE_IMPORT_ZPIF)));
    importCoverMedia();
    EXPECT_FALSE(Specified(Under(cover, {u"media-col"})));
    // The import state has to end here. The same two writes now leave the collection in place.
    services.ProcessEvent(EventNotification(EventId(EVENT_POST_IMPORT_ZPIF)));
    importCoverMedia();
    EXPECT_TRUE(Specified(Under(cover, {u"media-col"})));
}

TEST_F(MediaHandlerTest, SavedSettingsWithoutHonouringTakeTheApplicationSize) {
    DeclarePrinter();
    Populate(&host);
    // The application and output sizes differ on purpose, so that the event has something to
    // correct.
    Set(AppSize(), Size(u"iso-a4"));
    Set(OutputSize(), Size(u"na-letter"));
    Set(P({u"zdrv-honor-output-size"}), V(u"zdrv-honor-output-size", u"honor-last-output-size-false"));
    // The handler acts on the event itself and not on a size change: both sizes were already set,
    // and only now does the output size take the application's.
    services.ProcessEvent(EventNotification(EventId(EVENT_POST_IMPORT_SAVED_SETTINGS_PRE_NOTIFICATION)));
    EXPECT_EQ(Option(OutputSize()), Size(u"iso-a4"));
    EXPECT_EQ(DimensionOf(P({u"zdrv-effective-col", u"media-col", u"media-size", u"x-dimension"})), Mm(210));
}

}  // namespace

// ---- In a data model --------------------------------------------------------------

namespace {

// The printer's media: sizes, a range and the job's media collection.
class PrinterMediaSource : public DataSource {
public:
    // Supplies the least the handler needs to work on: the job's media collection, an effective
    // collection, two sizes and the width and length ranges.
    void IntegrateSourceData(SourceDataIntegratorInterfaces& integrators) override {
        ICapabilitiesIntegrator& caps = integrators.GetCapabilitiesIntegrator();
        caps.AddSupportedFeatures(FeatureIdWithContext(), {F(u"media-col"), F(u"zdrv-effective-col")}, true);
        caps.AddSupportedFeatures(P({u"media-col"}), {F(u"media-size"), F(u"zdrv-media-size-option")}, true);
        caps.AddSupportedFeatures(P({u"media-col", u"media-size"}), {F(u"x-dimension"), F(u"y-dimension")}, true);
        caps.SetSupportedValues(JobSize(), {Size(u"na-letter"), Size(u"iso-a4")}, true);
        caps.SetDimensionRange(P({u"media-col", u"media-size", u"x-dimension"}), In(3), In(13));
        caps.SetDimensionRange(P({u"media-col", u"media-size", u"y-dimension"}), In(5), In(19));
    }
    // The printer contributes capabilities only, so it has nothing to do when current settings
    // arrive.
    void UpdateCurrentSettings(FeatureServices&) override {}
};

}  // namespace

// The handler's rows run in the model's engines.
TEST(MediaHandlerModelTest, TheDataModelsHandlerFollowsTheJobsSize) {
    // The facts, strings and host are declared before the manager that is given them, so they are
    // destroyed after it.
    kqcoretest::PlainProductFacts facts;
    ProductStringLoader strings(facts);
    MediaTestHost host;
    DataModelManager manager(DM_MODE_DOCUMENT, CZString(u"/data/files"), strings, &host, false, false);
    MediaHandler& media = manager.GetMediaHandler();
    // The manager has several base classes, and a base pointer may differ in address from the
    // object's own. Each comparison therefore casts to the type that the host recorded.
    EXPECT_EQ(host.attachedDataModel, static_cast<DataModelFeatureServices*>(&manager));
    PrinterMediaSource printer;
    // The printer comes before the handler, so its lists are already in place when the handler
    // adds to them.
    std::vector<DataSource*> sources{&printer, &media};
    manager.PopulateFromSourceData(sources, false);
    EXPECT_EQ(host.attachedCurrent, static_cast<FeatureServices*>(&manager));

    // Set through the manager, without a fixture or hold, so the handler's registrations and rows
    // have to carry the size to the output size and the effective length by themselves.
    manager.GetOptionFeature(JobSize()).SetValue(Size(u"iso-a4"));
    EXPECT_EQ(manager.GetOptionFeature(OutputSize()).GetValue(), Size(u"iso-a4"));
    Dimension length;
    manager.GetDimensionFeature(P({u"zdrv-effective-col", u"media-col", u"media-size", u"y-dimension"}))
        .GetValue(length);
    EXPECT_EQ(length, Mm(297));
    EXPECT_TRUE(media.IsMediaSizeInRange(Size(u"iso-a4")));
}

}  // namespace media_handler_test
