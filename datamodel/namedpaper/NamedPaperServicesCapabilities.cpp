// NamedPaperServices: the driver's own named-paper features declared in the
// capabilities (the stock lists, the new/edit buffer and the job's stock
// reference), once each time the printer's support of "media" turns on.
#include <vector>
#include "datamodel/datamodeldll/capabilities/CapabilitiesManager.h"
#include "datamodel/datamodeldll/handlers/MediaHandlerPaths.h"
#include "datamodel/datamodeldll/settings/RangeOfInteger.h"
#include "datamodel/namedpaper/NamedPaperServices.h"

using namespace MediaPaths;

namespace {

// A printer stock, a user stock, the new/edit buffer.
std::vector<FeatureIdWithContext> Places() {
    return {P({u"media-col-database"}), P({u"zdrv-user-paper-col", u"media-col-database"}),
            P({u"zdrv-new-edit-named-paper-col"})};
}

}  // namespace

void NamedPaperServices::UpdateNamedPaperCapabilities() {
    ICapabilitiesIntegrator& caps = m_components.GetCapabilitiesManager();
    const bool supported = caps.IsFeatureSupported(P({u"media"}), true, true);
    if (supported == m_bNamedPapersSupported) return;
    // Stored first: the declarations below come back here and stop.
    m_bNamedPapersSupported = supported;
    if (!supported) return;

    const std::vector<FeatureIdWithContext> places = Places();
    const FeatureIdWithContext& buffer = places[2];
    auto add = [&caps](const FeatureIdWithContext& context, Keywords features) {
        caps.AddSupportedFeatures(context, Features(features), true);
    };
    add(P({u"zdrv-job"}), {u"media-col-database", u"zdrv-user-paper-col", u"zdrv-active-named-paper-list",
                          u"zdrv-new-edit-named-paper-col"});
    add(P({u"zdrv-user-paper-col"}), {u"media-col-database"});
    for (const FeatureIdWithContext& place : places) add(place, {u"media-col", u"zdrv-effective-col"});
    add(buffer, {u"media-info-priv"});
    for (const FeatureIdWithContext& place : places)
        add(Under(place, {u"media-col"}),
            {u"media-key", u"zdrv-media-size-option", u"media-size", u"zdrv-media-size-units", u"media-color",
             u"media-type", u"media-pre-printed", u"media-recycled", u"media-order-count", u"media-hole-count",
             u"media-weight-metric", u"zdrv-media-weight-option", u"zdrv-media-sides-coated", u"zdrv-media-coating",
             u"media-front-coating", u"media-back-coating", u"media-tooth", u"media-grain", u"media-info",
             u"media-description"});
    for (const FeatureIdWithContext& place : places)
        add(Under(place, {u"media-col", u"media-size"}), {u"x-dimension", u"y-dimension"});
    add(buffer, {u"media", u"zdrv-use-media-by-name"});
    for (const FeatureIdWithContext& place : places) add(Under(place, {u"zdrv-effective-col"}), {u"media-col"});
    for (const FeatureIdWithContext& place : places)
        add(Under(place, {u"zdrv-effective-col", u"media-col"}),
            {u"media-pre-printed", u"media-size", u"media-type", u"zdrv-media-size-option", u"zdrv-media-size-units",
             u"media-recycled"});
    for (const FeatureIdWithContext& place : places)
        add(Under(place, {u"zdrv-effective-col", u"media-col", u"media-size"}), {u"x-dimension", u"y-dimension"});

    for (const FeatureIdWithContext& place : places)
        caps.SetUserDefinableFeatures(Under(place, {u"zdrv-effective-col"}),
                                      Features({u"media-type", u"zdrv-media-size-option"}), true);
    for (size_t i = 0; i < places.size(); ++i) {
        std::vector<FeatureId> definable = Features({u"media-type", u"zdrv-media-size-option", u"media",
                                                     u"media-description", u"media-key", u"media-color"});
        if (i == 2) definable.push_back(F(u"zdrv-media-or-media-key-name"));
        caps.SetUserDefinableFeatures(places[i], definable, true);
    }

    caps.SetSupportedValues(P({u"zdrv-active-named-paper-list"}),
                            Values(u"zdrv-active-named-paper-list", {u"named-paper-printer", u"named-paper-user"}),
                            true);
    caps.SetSupportedValues(Under(places[0], {u"media-col", u"media-recycled"}),
                            Values(u"media-recycled", {u"standard", u"none"}), true);
    caps.SetSupportedValues(
        Under(places[1], {u"zdrv-effective-col", u"media-col", u"media-type"}),
        Values(u"media-type", {u"stationery", u"transparency", u"pre-cut-tabs", u"full-cut-tabs", u"labels",
                               u"envelope", u"stationery-pre-printed", u"stationery-recycled", u"zdrv-ordered-stock",
                               u"stationery-letterhead", u"pre-cut-tabs-textured", u"full-cut-tabs-textured",
                               u"ordered-textured", u"synthetic", u"textured"}),
        true);

    for (size_t i : {size_t(1), size_t(2)})
        caps.SetListOfRanges(Under(places[i], {u"media-col", u"media-order-count"}), {RangeOfInteger(1, 254)}, true);
}
