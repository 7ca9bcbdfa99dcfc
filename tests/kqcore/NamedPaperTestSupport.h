#pragma once
// A data model of a printer with paper stocks: a DataModelManager over the
// media test host, populated with the internal sources and a printer source
// that supports "media" and the job's media collection, offers media types,
// colours and weight ranges, and names the printer's address. Stocks are
// written straight into the current settings; the stock folder is the
// user's "<application data>\Zelor".
#include <memory>
#include <string>
#include <vector>
#include "datamodel/attributes/FeatureIdWithContext.h"
#include "datamodel/attributes/ValueId.h"
#include "datamodel/manager/DataModelManager.h"
#include "datamodel/datamodeldll/capabilities/ICapabilitiesIntegrator.h"
#include "datamodel/datamodeldll/handlers/MediaHandlerPaths.h"
#include "datamodel/datamodeldll/settings/RangeOfInteger.h"
#include "datamodel/datamodeldll/settings/Settings.h"
#include "datamodel/datamodeldll/capabilities/SourceDataIntegratorInterfaces.h"
#include "datamodel/namedpaper/NamedPaperItem.h"
#include "datamodel/namedpaper/NamedPaperServices.h"
#include "environment/User.h"
#include "tests/kqcore/DataModelManagerTestSupport.h"
#include "tests/kqcore/MediaTestHost.h"
#include "utilities/observermanager/DataSource.h"

namespace kqcoretest {

class StockPrinterSource : public DataSource {
public:
    bool media = true;
    // Ranges of "media-weight-metric"; none declares no weight capability.
    std::vector<RangeOfInteger> weights{RangeOfInteger(60, 220), RangeOfInteger(221, 256)};
    bool userDefinedTypes = false;

    void IntegrateSourceData(SourceDataIntegratorInterfaces& integrators) override {
        using namespace MediaPaths;
        ICapabilitiesIntegrator& caps = integrators.GetCapabilitiesIntegrator();
        auto add = [&caps](const FeatureIdWithContext& context, Keywords features) {
            std::vector<FeatureId> list;
            for (const char16_t* keyword : features) list.push_back(F(keyword));
            caps.AddSupportedFeatures(context, list, true);
        };
        auto offer = [&caps](const char16_t* feature, Keywords values) {
            std::vector<ValueId> list;
            for (const char16_t* keyword : values) list.push_back(V(feature, keyword));
            caps.SetSupportedValues(P({u"media-col", feature}), list, true);
        };
        if (media) add(FeatureIdWithContext(), {u"media"});
        add(FeatureIdWithContext(), {u"media-col", u"zdrv-effective-col", u"zdrv-media-or-media-key-name",
                                     u"zdrv-named-paper-list-origin", u"zdrv-use-media-by-name",
                                     u"zdrv-ui-pcl-tray-temp-col"});
        // The temporary tray collection: a media context below the job.
        const FeatureIdWithContext tray = P({u"zdrv-ui-pcl-tray-temp-col"});
        add(tray, {u"media-col", u"zdrv-effective-col", u"zdrv-media-or-media-key-name",
                   u"zdrv-named-paper-list-origin"});
        add(Under(tray, {u"media-col"}), {u"media-key", u"media-size", u"zdrv-media-size-option", u"media-type",
                                          u"media-color", u"media-order-count", u"media-weight-metric"});
        add(Under(tray, {u"media-col", u"media-size"}), {u"x-dimension", u"y-dimension"});
        add(Under(tray, {u"zdrv-effective-col"}), {u"media-col"});
        add(Under(tray, {u"zdrv-effective-col", u"media-col"}), {u"zdrv-media-size-option", u"media-type"});
        // The front cover: a media context of a special page.
        const FeatureIdWithContext cover = P({u"cover-front"});
        add(FeatureIdWithContext(), {u"cover-front"});
        add(cover, {u"media-col", u"zdrv-effective-col"});
        add(Under(cover, {u"media-col"}), {u"media-type", u"media-order-count"});
        add(Under(cover, {u"zdrv-effective-col"}), {u"media-col"});
        add(Under(cover, {u"zdrv-effective-col", u"media-col"}), {u"zdrv-media-size-option", u"media-type"});
        add(P({u"media-col"}), {u"media-key", u"media-size", u"zdrv-media-size-option", u"media-type", u"media-color",
                                u"media-weight-metric", u"media-hole-count", u"media-front-coating",
                                u"zdrv-media-sides-coated", u"zdrv-media-coating",
                                u"media-tooth", u"media-grain", u"media-order-count", u"media-info",
                                u"media-description", u"media-recycled", u"media-pre-printed",
                                u"zdrv-media-weight-option"});
        // No "media-back-coating": the media handler would fill in a coating.
        add(P({u"media-col", u"media-size"}), {u"x-dimension", u"y-dimension"});
        add(P({u"zdrv-effective-col"}), {u"media-col"});
        add(P({u"zdrv-effective-col", u"media-col"}), {u"media-size", u"zdrv-media-size-option", u"media-type"});
        offer(u"media-type", {u"stationery", u"labels", u"transparency", u"pre-cut-tabs"});
        offer(u"media-color", {u"white", u"blue"});
        offer(u"media-hole-count", {u"0", u"3"});
        offer(u"zdrv-media-sides-coated", {u"uncoated", u"one-sided", u"two-sided"});
        offer(u"media-tooth", {u"fine"});
        offer(u"media-grain", {u"x-grain", u"y-grain"});
        if (userDefinedTypes) caps.SetUserDefinableFeatures(P({u"media-col"}), {F(u"media-type")}, true);
        if (!weights.empty()) caps.SetListOfRanges(P({u"media-col", u"media-weight-metric"}), weights, false);
    }
    void UpdateCurrentSettings(FeatureServices&) override {}
};

class NamedPaperModel {
public:
    explicit NamedPaperModel(const CZString& address = CZString(u"192.0.2.7")) { Populate(address); }
    NamedPaperModel(StockPrinterSource& source, const CZString& address) : m_source(source) { Populate(address); }

    static ValueId Name(const char16_t* text) {
        return ValueId::GetValueIdForStringValue(MediaPaths::F(u"media-key"), CZString(text));
    }
    static CZString StockFolder() {
        return User(CZString(u"PrinterDriver")).GetUserApplicationDirectory() + u"\\Zelor";
    }

    Settings& Current() { return manager->GetCurrentSettingsRef(); }
    FeatureServices& Features() { return manager->GetFeatureServices(); }
    NamedPaperServices& Services() { return manager->GetNamedPaperServices(); }

    // A stock named text appended to the list; its context.
    FeatureIdWithContext AddStock(bool userList, const char16_t* text) {
        const unsigned n = Current().GetNumberOfListOfValuesItems(NamedPaperItem::GetListContext(userList));
        const FeatureIdWithContext item = NamedPaperItem::GetItemContext(userList, n);
        Current().SetOptionValue(MediaPaths::Under(item, {u"media-col", u"media-key"}), Name(text));
        return item;
    }

    PlainProductFacts facts;
    ProductStringLoader strings{facts};
    MediaTestHost host;
    StockPrinterSource m_source;
    std::unique_ptr<DataModelManager> manager;

private:
    void Populate(const CZString& address) {
        manager.reset(new DataModelManager(DataModelIds::DM_MODE_DOCUMENT, CZString(u"/data/files"), strings, &host,
                                           false, false));
        std::vector<DataSource*> sources = {&m_source};
        manager->PopulateFromSourceData(sources, true);
        if (!address.IsEmpty()) Current().SetStringValue(MediaPaths::P({u"zdrv-device-bidi-ip-address"}), address);
    }
};

}  // namespace kqcoretest
