// MediaHandler: the streamlining of imported named paper stocks. An imported
// stock carries its raw attributes; this fills in the choices the driver
// derives from them.
#include "datamodel/attributes/ListOfValuesItemId.h"
#include "datamodel/datamodeldll/capabilities/CapabilitiesManager.h"
#include "datamodel/datamodeldll/featureservices/DataModelFeatureServices.h"
#include "datamodel/datamodeldll/featureservices/ListOfValuesRef.h"
#include "datamodel/datamodeldll/handlers/MediaHandler.h"
#include "datamodel/datamodeldll/handlers/MediaHandlerPaths.h"
#include "datamodel/datamodeldll/featureservices/OptionFeatureRef.h"
#include "datamodel/datamodeldll/dictionaries/PageSize.h"
#include "datamodel/datamodeldll/featureservices/ScalarFeatureRefs.h"
#include "utilities/utilitiesdll/strings/Number.h"
#include "utilities/utilitiesdll/texts/TextResourceLoader.h"

using namespace DataModelIds;
using namespace MediaPaths;

// The second argument is false exactly when the value is the unspecified one, so a choice that
// could not be derived is written as such and does not keep an earlier value.
void MediaPaths::WriteOption(FeatureServices& services, const FeatureIdWithContext& path, const ValueId& value) {
    services.GetOptionFeature(path).SetValue(value, value != Unspecified(), false);
}

namespace {

// The display format of a weight ("%s" and the grams).
const UINT kTextWeightFormat = 40789;

// The text shows the weight only when its one conversion is a "%s".
CZString WeightDisplayString(const CZString& format, const CZString& number) {
    // The text is used as a format with a single string argument, so another conversion would read
    // an argument that was not passed. With the number 80, "%s g" gives "80 g", while "%d g" and
    // "%s to %s" give plain "80".
    const int first = format.Find(u'%');
    if (first < 0 || format.Find(u"%s") != first || format.Find(u'%', first + 2) >= 0) return number;
    CZString text;
    text.Format(format.c_str(), number.c_str());
    return text;
}

}  // namespace

// ProcessEvent calls this after an import, with true for the printer's stocks and false for the
// user's. Each stock is read from its media-col; the size and the media type are written to its
// zdrv-effective-col, the weight and the coating choices back beside the raw attributes.
void MediaHandler::StreamlineNamedPaperImport(bool printerStocks) {
    FeatureServices& services = Current();
    const FeatureIdWithContext list =
        printerStocks ? P({u"media-col-database"}) : P({u"zdrv-user-paper-col", u"media-col-database"});
    const unsigned n = services.GetListOfValues(list).GetNumItems();
    const CZString format = TextResourceLoader::LoadStringW(kTextWeightFormat);
    const FeatureId weightOption = F(u"zdrv-media-weight-option");
    for (unsigned i = 0; i < n; ++i) {
        FeatureIdWithContext item = ContextOf(list);
        // The index is pushed together with the list's feature, so the paths built from item lead
        // into this one stock of the list.
        item.PushFeature(F(u"media-col-database"), ListOfValuesItemId(i));
        const FeatureIdWithContext media = Under(item, {u"media-col"});
        auto option = [&](Keywords path) { return OptionOf(services, Under(media, path)); };

        Dimension width, length;
        const bool haveWidth = services.GetDimensionFeature(Under(media, {u"media-size", u"x-dimension"}))
                                   .GetValue(width, FeatureRef::UFAE_NO_ASSERT);
        services.GetDimensionFeature(Under(media, {u"media-size", u"y-dimension"}))
            .GetValue(length, FeatureRef::UFAE_NO_ASSERT);
        const ValueId type = option({u"media-type"});
        const ValueId prePrinted = option({u"media-pre-printed"});
        const ValueId recycled = option({u"media-recycled"});
        int grams = 0;
        const bool haveWeight =
            services.GetIntegerFeature(Under(media, {u"media-weight-metric"})).GetValue(grams, FeatureRef::UFAE_NO_ASSERT);
        const ValueId front = option({u"media-front-coating"});
        const ValueId back = option({u"media-back-coating"});

        const FeatureIdWithContext effective = Under(item, {u"zdrv-effective-col", u"media-col"});
        // A host that finds no size answers a null handle.
        ValueId size = Unspecified();
        if (haveWidth) {
            const PageSize page = GetBestMatchPageSize(width, length, type, false, nullptr);
            if (page != PageSize()) size = page.GetValueId();
        }
        // Written even when no size was found, in which case the stock's effective size becomes
        // unspecified.
        WriteOption(services, Under(effective, {u"zdrv-media-size-option"}), size);

        ValueId effectiveType = type;
        // A media type given by the stock is taken over unchanged. The other attributes count only
        // without one, and pre-printed is asked first, so a stock that meets both tests becomes
        // stationery-pre-printed.
        if (type == Unspecified()) {
            if (prePrinted == V(u"media-pre-printed", u"pre-printed"))
                effectiveType = V(u"media-type", u"stationery-pre-printed");
            else if (recycled == V(u"media-recycled", u"standard"))
                effectiveType = V(u"media-type", u"stationery-recycled");
        }
        WriteOption(services, Under(effective, {u"media-type"}), effectiveType);

        ValueId weight = Unspecified();
        // The number serves as the name of the value and the formatted text as its display string.
        // A stock of 80 grams gets the value "80", created if the weight option does not have it
        // yet; a stock without a weight gets the unspecified value.
        if (haveWeight) {
            const CZString number = Number(static_cast<LONG>(grams)).GetStringValue(0, 0.5, false, false, false);
            const CZString display = WeightDisplayString(format, number);
            weight = m_services.GetCapabilitiesRef().GetOrCreateValue(weightOption, number, VALUE_ANY, &display);
        }
        WriteOption(services, Under(media, {u"zdrv-media-weight-option"}), weight);

        const ValueId none = V(u"media-front-coating", u"none");
        const ValueId backNone = V(u"media-back-coating", u"none");
        const bool frontOpen = front == Unspecified(), backOpen = back == Unspecified();
        const bool frontNone = front == none, backIsNone = back == backNone;
        ValueId sides = V(u"zdrv-media-sides-coated", u"two-sided");
        // The order of the tests matters: the one-sided test is also true when both sides are open
        // or both are none, so these two cases have to be settled before it. What remains for
        // two-sided is a stock whose sides both name a coating.
        if (frontOpen && backOpen)
            sides = Unspecified();
        else if (frontNone && backIsNone)
            sides = V(u"zdrv-media-sides-coated", u"uncoated");
        else if (frontOpen || backOpen || frontNone || backIsNone)
            sides = V(u"zdrv-media-sides-coated", u"one-sided");
        WriteOption(services, Under(media, {u"zdrv-media-sides-coated"}), sides);

        // The coating is left unspecified in the same two cases in which the sides became
        // unspecified or uncoated; otherwise the front side's value is taken.
        const bool noCoating = (frontOpen && backOpen) || (frontNone && backIsNone);
        const ValueId coating = noCoating ? Unspecified() : front;
        WriteOption(services, Under(media, {u"zdrv-media-coating"}), coating);
    }
}
