#pragma once
// The media tests' data model: capabilities and defaults over a small
// dictionary (CapabilitiesTestServices), the integrators a data source gets
// while the model is populated, a printer declaration and a media handler
// populated with the scripted host (MediaTestHost).
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <vector>
#include "constraintengine/engines/ConstraintEngineMkII.h"
#include "constraintengine/rules/constraints/ConstraintMkIIDefinition.h"
#include "datamodel/datamodeldll/featureservices/DataModelFeatureServices.h"
#include "datamodel/datamodeldll/featureservices/DefaultSettings.h"
#include "datamodel/datamodeldll/events/FeatureChangeId.h"
#include "datamodel/datamodeldll/featureservices/FeatureContextTracker.h"
#include "datamodel/datamodeldll/featureservices/FeatureRefKinds.h"
#include "datamodel/datamodeldll/handlers/MediaHandler.h"
#include "datamodel/datamodeldll/handlers/MediaHandlerPaths.h"
#include "datamodel/datamodeldll/events/SettingsInstanceId.h"
#include "datamodel/datamodeldll/capabilities/SourceDataIntegratorInterfaces.h"
#include "datamodel/translators/AttributeTranslator.h"
#include "tests/kqcore/CapabilitiesTestServices.h"
#include "tests/kqcore/DataModelManagerTestSupport.h"
#include "tests/kqcore/MediaTestHost.h"
#include "tests/kqcore/TestEngineHost.h"

namespace kqcoretest {

using namespace DataModelIds;
using namespace MediaPaths;


// Keeps the rows handed to it.
class RecordedRows : public ConstraintEngineMkII {
public:
    RecordedRows() : ConstraintEngineMkII(std::make_shared<kqcoretest::TestEngineHost>()) {}
    void AddConstraintDefinition(ConstraintMkIIDefinitionSharedPtr& definition) override { rows.push_back(definition); }
    std::vector<ConstraintMkIIDefinitionSharedPtr> rows;
};

// What a data source gets while the model is populated: the capabilities,
// the rows and two levels of defaults.
class Integrators : public SourceDataIntegratorInterfaces {
public:
    Integrators(DataModelFeatureServices& services, RecordedRows& rows) : m_services(services), m_rows(rows) {}
    void ImportZsdfDocument(const ByteBuffer&, const std::vector<CZString>&, const ValueId&,
                            AttributeTranslator::SourceOfTranslatorDataEnum,
                            AttributeTranslator::ImportListOfValuesActionEnum) override {
        Unexpected();
    }
    std::unique_ptr<ZcapTranslator> GetZcapTranslator(int) override { Unexpected(); }
    void ImportCBRs(const ByteBuffer&, int) override { Unexpected(); }
    ICapabilitiesIntegrator& GetCapabilitiesManager() const override { return m_services.GetCapabilitiesRef(); }
    IConstraintsIntegratorMkII& GetConstraintsIntegrator() override { return m_rows; }
    ListOfFeaturesRef GetDefaultSettings() override {
        return m_services.GetDefaultSettingsRef().GetFeaturesOfDefaults(DEFAULT_SETTINGS_STANDARD);
    }
    ListOfFeaturesRef GetSupplementalDefaultSettings() override {
        return m_services.GetDefaultSettingsRef().GetFeaturesOfDefaults(DEFAULT_SETTINGS_SUPPLEMENTAL);
    }
    IDefaultSettings& GetAdvancedDefaultSettingsInterface() override { return m_services.GetDefaultSettingsRef(); }
    MediaHandler& GetMediaHandler() override { return m_services.GetMediaHandlerRef(); }
    TranslatorUpgradeServices& GetUpgradeServices() override { Unexpected(); }
    std::unique_ptr<AttributeBytesListTranslator> GetAttributeBytesListTranslatorForCapabilities(
        FeaturesParticipatingInFormatEnum) override {
        Unexpected();
    }
    std::unique_ptr<AttributeBytesListTranslator> GetAttributeBytesListTranslatorForActiveDefaults(
        FeaturesParticipatingInFormatEnum) override {
        Unexpected();
    }
    std::unique_ptr<SpecialPagesServices> GetTemporarySpecialPagesServicesForDefaultSettings(
        const SettingsInstanceId&) override {
        Unexpected();
    }

private:
    [[noreturn]] static void Unexpected() { throw std::logic_error("not used by the media handler"); }
    DataModelFeatureServices& m_services;
    RecordedRows& m_rows;
};

inline ValueId Size(const char16_t* keyword) { return V(u"zdrv-media-size-option", keyword); }
inline ValueId Type(const char16_t* keyword) { return V(u"media-type", keyword); }
inline Dimension Mm(double value) { return Dimension(value, Dimension::MILLIMETERS); }
inline Dimension In(double value) { return Dimension(value, Dimension::INCHES); }

// Made when used, never at load: each test builds its thread's dictionaries.
inline FeatureIdWithContext JobSize() { return P({u"media-col", u"zdrv-media-size-option"}); }
inline FeatureIdWithContext OutputSize() { return P({u"zdrv-effective-col", u"media-col", u"zdrv-media-size-option"}); }
inline FeatureIdWithContext AppSize() { return P({u"zdrv-application-col", u"media-col", u"zdrv-media-size-option"}); }

class MediaHandlerFixture : public ::testing::Test {
protected:
    // The data model's tracker learns where features are supported.
    MediaHandlerFixture() {
        services.RegisterObserver(services.GetFeatureContextTrackerRef(), SETTINGS_CAPABILITIES,
                                  FeatureIdWithContext(FeatureId()),
                                  FeatureChangeId(FEAT_CHANGE_SUPPORTED_FEATURES_CHANGED),
                                  OBSERVER_PRIORITY_FEATURES_SUPPORTED_SYNC);
    }
    ICapabilitiesIntegrator& Caps() { return services.GetCapabilitiesRef(); }
    void Supports(const FeatureIdWithContext& context, Keywords features) {
        std::vector<FeatureId> list;
        for (const char16_t* keyword : features) list.push_back(F(keyword));
        Caps().AddSupportedFeatures(context, list, true);
    }
    void Offers(const FeatureIdWithContext& feature, std::vector<ValueId> values) {
        Caps().SetSupportedValues(feature, values, true);
    }
    // A printer with sizes, media types and a 3 to 13 by 5 to 19 inch range.
    void DeclarePrinter() {
        Supports(FeatureIdWithContext(), {u"media-col", u"zdrv-effective-col", u"zdrv-fit-force-to-page",
                                          u"zdrv-scaling-fit-to", u"zdrv-media-size-custom-width",
                                          u"zdrv-media-size-custom-length"});
        Supports(P({u"media-col"}), {u"media-size", u"zdrv-media-size-option", u"media-type", u"media-weight-metric",
                                     u"media-hole-count", u"media-front-coating", u"media-tooth",
                                     u"media-pre-printed", u"media-recycled", u"media-order-count"});
        Supports(P({u"media-col", u"media-size"}), {u"x-dimension", u"y-dimension"});
        Supports(P({u"zdrv-effective-col"}), {u"media-col"});
        Supports(P({u"zdrv-effective-col", u"media-col"}), {u"media-size", u"zdrv-media-size-option", u"media-type"});
        Offers(JobSize(), {Size(u"na-letter"), Size(u"iso-a4"), Size(u"na-9x12-envelope")});
        Caps().SetDimensionRange(P({u"media-col", u"media-size", u"x-dimension"}), In(3), In(13));
        Caps().SetDimensionRange(P({u"media-col", u"media-size", u"y-dimension"}), In(5), In(19));
        Offers(P({u"media-col", u"media-type"}),
               {Type(u"stationery"), Type(u"stationery2"), Type(u"labels"), Type(u"cardstock"),
                Type(u"stationery-pre-punched"), Type(u"cardstock-glossy"), Type(u"stationery-rough-surface")});
    }
    void Populate(ApplicationFeatureServicesBase* withHost) {
        handler.reset(new MediaHandler(strings, services, withHost));
        handler->RegisterForIntegrateSourceDataChanges(services);
        {
            MassSetScope hold(services);
            handler->IntegrateSourceData(integrators);
        }
        handler->RegisterForCurrentSettingsChanges(services);
        handler->UpdateCurrentSettings(services);
        services.NotifyObservers();
    }
    ValueId Option(const FeatureIdWithContext& path) { return services.GetOptionFeature(path).GetValue(); }
    void Set(const FeatureIdWithContext& path, const ValueId& value) { services.GetOptionFeature(path).SetValue(value); }
    Dimension DimensionOf(const FeatureIdWithContext& path) {
        Dimension d;
        services.GetDimensionFeature(path).GetValue(d);
        return d;
    }
    bool Specified(const FeatureIdWithContext& path) { return services.GetFeature(path)->IsSpecified(); }
    std::vector<ValueId> SupportedValues(const FeatureIdWithContext& path) {
        std::vector<ValueId> out;
        Caps().GetSupportedValues(path, out);
        return out;
    }
    bool Offered(const FeatureIdWithContext& path, const ValueId& value) {
        const std::vector<ValueId> values = SupportedValues(path);
        return std::find(values.begin(), values.end(), value) != values.end();
    }
    const Settings& Defaults(DefaultSettingsEnum level) { return services.GetDefaultSettingsRef().GetSettings(level); }
    ValueId DefaultOption(DefaultSettingsEnum level, const FeatureIdWithContext& path) {
        ValueId value;
        Defaults(level).GetOptionValue(path, value);
        return value;
    }

    CapabilitiesTestServices services;
    MediaTestHost host;
    kqcoretest::PlainProductFacts facts;
    ProductStringLoader strings{facts};
    RecordedRows rows;
    Integrators integrators{services, rows};
    std::unique_ptr<MediaHandler> handler;
};

}  // namespace kqcoretest
