// NamedPaperServices: copying a stock's attributes between the stock lists,
// the new/edit buffer and the media contexts of the job; validating the
// user's stocks against the printer; marking the stocks the job uses.
#include <algorithm>
#include "datamodel/datamodeldll/capabilities/CapabilitiesManager.h"
#include "datamodel/datamodeldll/featureservices/DataModelFeatureServices.h"
#include "datamodel/datamodeldll/featureservices/ListOfFeaturesRef.h"
#include "datamodel/datamodeldll/handlers/MediaHandlerPaths.h"
#include "datamodel/datamodeldll/capabilities/OptionCapability.h"
#include "datamodel/datamodeldll/featureservices/OptionFeatureRef.h"
#include "datamodel/datamodeldll/settings/RangeOfInteger.h"
#include "datamodel/datamodeldll/featureservices/ScalarFeatureRefs.h"
#include "datamodel/datamodeldll/settings/Settings.h"
#include "datamodel/datamodeldll/settings/TransactionRef.h"
#include "datamodel/namedpaper/NamedPaperItemList.h"
#include "datamodel/namedpaper/NamedPaperServices.h"
#include "utilities/utilitiesdll/strings/Dimension.h"

using namespace DataModelIds;
using namespace MediaPaths;

namespace {

// An integer and whether it was specified.
struct Count {
    int value = 0;
    bool specified = false;
};

Count IntegerOf(FeatureServices& services, const FeatureIdWithContext& path) {
    Count count;
    count.specified = services.GetIntegerFeature(path).GetValue(count.value, FeatureRef::UFAE_NO_ASSERT);
    return count;
}

bool SameCount(const Count& a, const Count& b) {
    return a.specified == b.specified && (!a.specified || a.value == b.value);
}

void WriteCount(FeatureServices& services, const FeatureIdWithContext& path, const Count& count) {
    if (count.specified)
        services.GetIntegerFeature(path).SetValue(count.value);
    else
        SetSpecified(services, path, false);
}

FeatureIdWithContext Buffer() { return P({u"zdrv-new-edit-named-paper-col"}); }

}  // namespace

void NamedPaperServices::CopyNamedPaperSettings(const FeatureIdWithContext& source,
                                                const FeatureIdWithContext& destination) {
    FeatureServices& services = Services();
    MassSetScope massSet(services);
    const bool sourceIsStock = LeafIs(source, u"media-col-database");
    const bool destinationIsStock = LeafIs(destination, u"media-col-database");
    const bool destinationIsTray = LeafIs(destination, u"zdrv-ui-pcl-tray-temp-col");

    // What the source holds.
    const FeatureIdWithContext in = Under(source, {u"media-col"});
    auto read = [&](const char16_t* feature) { return OptionOf(services, Under(in, {feature})); };
    const ValueId name = sourceIsStock ? read(u"media-key") : OptionOf(services, Under(source, {u"zdrv-media-or-media-key-name"}));
    const ValueId color = read(u"media-color");
    const Count orderCount = IntegerOf(services, Under(in, {u"media-order-count"}));
    const ValueId holeCount = read(u"media-hole-count");
    const Count weight = IntegerOf(services, Under(in, {u"media-weight-metric"}));
    const ValueId front = read(u"media-front-coating");
    const ValueId back = read(u"media-back-coating");
    const ValueId sidesCoated = read(u"zdrv-media-sides-coated");
    const ValueId coating = sidesCoated == Unspecified() || sidesCoated == V(u"zdrv-media-sides-coated", u"uncoated")
                                ? Unspecified()
                                : read(u"zdrv-media-coating");
    const ValueId grain = read(u"media-grain");
    const ValueId tooth = read(u"media-tooth");
    CZString info;
    if (Contains(source, u"zdrv-new-edit-named-paper-col"))
        services.GetStringFeature(Under(Buffer(), {u"media-info-priv"})).GetValue(info, FeatureRef::UFAE_NO_ASSERT);
    else
        services.GetStringFeature(Under(in, {u"media-info"})).GetValue(info, FeatureRef::UFAE_NO_ASSERT);
    const ValueId description = read(u"media-description");
    const ValueId recycled = read(u"media-recycled");
    const ValueId prePrinted = read(u"media-pre-printed");
    const ValueId type = read(u"media-type");
    Dimension x, y;
    const bool xSpecified =
        services.GetDimensionFeature(Under(in, {u"media-size", u"x-dimension"})).GetValue(x, FeatureRef::UFAE_NO_ASSERT);
    const bool ySpecified =
        services.GetDimensionFeature(Under(in, {u"media-size", u"y-dimension"})).GetValue(y, FeatureRef::UFAE_NO_ASSERT);
    bool useByName = false;
    if (!services.GetBooleanFeature(Under(source, {u"zdrv-use-media-by-name"}))
             .GetValue(useByName, FeatureRef::UFAE_NO_ASSERT))
        useByName = NamedPaperItem(GetSettings(), source).IsNameOnly();
    const FeatureIdWithContext sourceEffective = Under(source, {u"zdrv-effective-col", u"media-col"});
    const ValueId effectiveSize = OptionOf(services, Under(sourceEffective, {u"zdrv-media-size-option"}));
    const ValueId effectiveType = OptionOf(services, Under(sourceEffective, {u"media-type"}));

    // Into the destination, where it is supported.
    auto supported = [&](const FeatureIdWithContext& path) { return services.IsFeatureSupported(path, true); };
    const FeatureIdWithContext out = Under(destination, {u"media-col"});
    auto write = [&](const char16_t* feature, const ValueId& value) {
        const FeatureIdWithContext path = Under(out, {feature});
        if (supported(path)) WriteOption(services, path, value);
    };
    const FeatureIdWithContext useByNamePath = Under(destination, {u"zdrv-use-media-by-name"});
    if (supported(useByNamePath)) services.GetBooleanFeature(useByNamePath).SetValue(useByName);
    const FeatureIdWithContext infoPath = Under(out, {u"media-info"});
    if (supported(infoPath)) services.GetStringFeature(infoPath).SetValue(info);
    if (useByName) {
        const FeatureIdWithContext media = Under(destination, {u"media"});
        if (supported(media))
            WriteOption(services, media, name);
        else
            write(u"media-key", name);
    } else {
        write(u"media-key", name);
        write(u"media-color", color);
        const FeatureIdWithContext orderPath = Under(out, {u"media-order-count"});
        if (supported(orderPath)) WriteCount(services, orderPath, orderCount);
        write(u"media-hole-count", holeCount);
        const FeatureIdWithContext weightPath = Under(out, {u"media-weight-metric"});
        if (supported(weightPath)) WriteCount(services, weightPath, weight);
        if (supported(Under(out, {u"zdrv-media-sides-coated"}))) {
            WriteOption(services, Under(out, {u"zdrv-media-sides-coated"}), sidesCoated);
            WriteOption(services, Under(out, {u"media-front-coating"}), front);
            WriteOption(services, Under(out, {u"media-back-coating"}), back);
            WriteOption(services, Under(out, {u"zdrv-media-coating"}), coating);
        }
        write(u"media-grain", grain);
        write(u"media-tooth", tooth);
        write(u"media-description", description);
        write(u"media-recycled", recycled);
        write(u"media-pre-printed", prePrinted);
        write(u"media-type", type);
        if (xSpecified)
            services.GetDimensionFeature(Under(out, {u"media-size", u"x-dimension"})).SetValue(x);
        else
            SetSpecified(services, Under(out, {u"zdrv-media-size-option"}), false);
        if (ySpecified)
            services.GetDimensionFeature(Under(out, {u"media-size", u"y-dimension"})).SetValue(y);
        else
            SetSpecified(services, Under(out, {u"zdrv-media-size-option"}), false);
        const FeatureIdWithContext effective = Under(destination, {u"zdrv-effective-col", u"media-col"});
        if (!destinationIsTray && supported(Under(effective, {u"zdrv-media-size-option"})))
            WriteOption(services, Under(effective, {u"zdrv-media-size-option"}), effectiveSize);
        if (supported(Under(effective, {u"media-type"})))
            WriteOption(services, Under(effective, {u"media-type"}), effectiveType);
    }
    if (sourceIsStock && !destinationIsStock) {
        const FeatureIdWithContext origin = Under(destination, {u"zdrv-named-paper-list-origin"});
        if (supported(origin))
            WriteOption(services, origin,
                        V(u"zdrv-named-paper-list-origin",
                          Contains(source, u"zdrv-user-paper-col") ? u"named-paper-user" : u"named-paper-printer"));
    }
    massSet.End();
}

void NamedPaperServices::UseInJob(const NamedPaperItem& stock, const FeatureIdWithContext& destination) {
    std::unique_ptr<TransactionRef> transaction = Services().GetOpenTransactionRef();
    CopyNamedPaperSettings(stock.GetFeatureIdWithContext(), destination);
    NotifyNamedPaperChanges();
    transaction->Close(true);
}

void NamedPaperServices::InitializeNewEditNamedPaper(const NamedPaperItem* stock) {
    {
        MassSetScope massSet(Services());
        if (stock) {
            CopyNamedPaperSettings(stock->GetFeatureIdWithContext(), Buffer());
        } else {
            // An unspecified buffer still holds the last stock's members and
            // counts as empty: restoring it would keep them, and specifying
            // it afterwards would show them again.
            ListOfFeaturesRef buffer(m_components, Buffer());
            buffer.SetIsSpecified(true);
            buffer.RestoreToDefaultValue();
        }
        massSet.End();
    }
    ListOfFeaturesRef(m_components, Buffer()).SetIsSpecified(true);
}

// A new stock goes behind the stocks the settings hold: the list object may
// be missing or hold fewer items than the settings.
void NamedPaperServices::SaveNewEditNamedPaper(NamedPaperItem* stock) {
    if (stock) {
        CopyNamedPaperSettings(Buffer(), stock->GetFeatureIdWithContext());
    } else {
        const unsigned n = GetSettings().GetNumberOfListOfValuesItems(NamedPaperItem::GetListContext(true));
        const FeatureIdWithContext context = NamedPaperItem::GetItemContext(true, n);
        CopyNamedPaperSettings(Buffer(), context);
        if (m_userList) m_userList->AddNamedPaper(NamedPaperItem(GetSettings(), context));
    }
    ListOfFeaturesRef(m_components, Buffer()).SetIsSpecified(false);
    NotifyNamedPaperChanges();
    m_bUserPapersChanged = true;
}

// ---- Validation

void NamedPaperServices::ValidateUserPapersAgainstCurrentDevice() {
    if (!m_userList || m_userList->IsEmpty()) return;
    FeatureServices& services = Services();
    const FeatureIdWithContext job = P({u"media-col"});

    std::vector<RangeOfInteger> weights;
    CapabilitiesManager& capabilities = m_components.GetCapabilitiesManager();
    const FeatureIdWithContext weightPath = Under(job, {u"media-weight-metric"});
    if (!capabilities.GetListOfRanges(weightPath, weights) || weights.empty()) {
        weights.clear();
        int lower = 0, upper = 0;
        if (capabilities.GetIntRange(weightPath, lower, upper)) weights.emplace_back(lower, upper);
    }
    static const char16_t* const kOptions[] = {u"media-type",         u"media-color", u"media-hole-count",
                                               u"zdrv-media-sides-coated", u"zdrv-media-coating",
                                               u"media-tooth",        u"media-grain"};
    std::unique_ptr<const OptionCapability> options[7];
    for (size_t i = 0; i < 7; ++i) {
        const FeatureIdWithContext path = Under(job, {kOptions[i]});
        if (services.IsFeatureSupported(path, true)) options[i] = services.GetOptionFeature(path).GetOptionCapabilities();
    }

    m_userList->ResetIndex();
    while (NamedPaperItem* item = m_userList->GetNextItemPtr()) {
        const FeatureIdWithContext& context = item->GetFeatureIdWithContext();
        const FeatureIdWithContext media = Under(context, {u"media-col"});
        ValidateUserPaperOptionFeature(services, *item, Under(context, {u"zdrv-effective-col", u"media-col", u"media-type"}),
                                       options[0].get());
        for (size_t i = 1; i < 4; ++i)
            ValidateUserPaperOptionFeature(services, *item, Under(media, {kOptions[i]}), options[i].get());
        if (OptionOf(services, Under(media, {u"zdrv-media-sides-coated"})) != Unspecified())
            ValidateUserPaperOptionFeature(services, *item, Under(media, {kOptions[4]}), options[4].get());
        for (size_t i = 5; i < 7; ++i)
            ValidateUserPaperOptionFeature(services, *item, Under(media, {kOptions[i]}), options[i].get());

        const Count weight = IntegerOf(services, Under(media, {u"media-weight-metric"}));
        if (!weight.specified) continue;
        const FeatureId weightFeature = F(u"media-weight-metric");
        if (weights.empty()) {
            item->IdentifyFeatureAsUnsupported(weightFeature);
        } else if (std::none_of(weights.begin(), weights.end(), [&weight](const RangeOfInteger& range) {
                       return range.GetLowerBound() <= weight.value && weight.value <= range.GetUpperBound();
                   })) {
            item->IdentifyFeatureAsHavingAnUnsupportedValue(weightFeature);
        }
    }
    m_userList->ResetIndex();
}

void NamedPaperServices::ValidateUserPaperOptionFeature(FeatureServices& services, NamedPaperItem& item,
                                                        const FeatureIdWithContext& context,
                                                        const OptionCapability* capability) {
    const ValueId value = OptionOf(services, context);
    if (value == Unspecified()) return;
    if (!capability) {
        item.IdentifyFeatureAsUnsupported(context.GetFeatureId());
        return;
    }
    bool acceptable = false;
    if (value.IsDynamicallyGeneratedAttributeId()) {
        acceptable = capability->SupportsUserDefinedValues();
    } else {
        for (int i = 0; i < capability->GetNumberOfValues() && !acceptable; ++i)
            acceptable = capability->GetOptionWithState(static_cast<unsigned>(i)).GetValueId() == value;
    }
    if (!acceptable) item.IdentifyFeatureAsHavingAnUnsupportedValue(context.GetFeatureId());
}

// ---- Use in the job

void NamedPaperServices::UpdateFlagForNamedPapersCurrentlyUsedInJob() {
    NamedPaperItemList* lists[] = {m_printerList.get(), m_userList.get()};
    if (std::none_of(std::begin(lists), std::end(lists), [](NamedPaperItemList* l) { return l && !l->IsEmpty(); }))
        return;
    for (NamedPaperItemList* list : lists) {
        if (!list) continue;
        list->ResetIndex();
        while (NamedPaperItem* item = list->GetNextItemPtr()) item->SetIsUsedInJob(false);
    }
    FeatureServices& services = Services();
    std::vector<FeatureIdWithContext> contexts;
    services.GetAllContextsForFeature(F(u"zdrv-media-or-media-key-name"), contexts);
    const ValueId printerOrigin = V(u"zdrv-named-paper-list-origin", u"named-paper-printer");
    const ValueId userOrigin = V(u"zdrv-named-paper-list-origin", u"named-paper-user");
    static const char16_t* const kTabTypes[] = {u"pre-cut-tabs", u"zdrv-ordered-stock", u"pre-cut-tabs-textured",
                                                u"ordered-textured"};
    auto option = [&](const FeatureIdWithContext& at, Keywords path) { return OptionOf(services, Under(at, path)); };
    for (const FeatureIdWithContext& c : contexts) {
        const ValueId name = option(c, {u"zdrv-media-or-media-key-name"});
        if (name == Unspecified()) continue;
        const ValueId origin = option(c, {u"zdrv-named-paper-list-origin"});
        NamedPaperItemList* list = origin == printerOrigin ? m_printerList.get()
                                   : origin == userOrigin  ? m_userList.get()
                                                           : nullptr;
        if (!list || list->IsEmpty()) continue;
        const bool jobLevel = c.GetNumberOfComponents() == 0 || LeafIs(c, u"zdrv-job");
        const ValueId effectiveType = option(c, {u"zdrv-effective-col", u"media-col", u"media-type"});
        const bool tabs = std::any_of(std::begin(kTabTypes), std::end(kTabTypes), [&](const char16_t* keyword) {
            return effectiveType == V(u"media-type", keyword);
        });
        const ValueId sidesCoated = option(c, {u"media-col", u"zdrv-media-sides-coated"});
        const bool coated = sidesCoated == V(u"zdrv-media-sides-coated", u"one-sided") ||
                            sidesCoated == V(u"zdrv-media-sides-coated", u"two-sided");
        const bool toothSupported = services.IsFeatureSupported(Under(c, {u"media-col", u"media-tooth"}), true);
        const bool grainSupported = services.IsFeatureSupported(Under(c, {u"media-col", u"media-grain"}), true);
        list->ResetIndex();
        while (NamedPaperItem* item = list->GetNextItemPtr()) {
            if (item->GetName() != name) continue;
            const FeatureIdWithContext& i = item->GetFeatureIdWithContext();
            auto same = [&](Keywords path) { return option(c, path) == option(i, path); };
            auto sameCount = [&](const char16_t* feature) {
                return SameCount(IntegerOf(services, Under(c, {u"media-col", feature})),
                                 IntegerOf(services, Under(i, {u"media-col", feature})));
            };
            const ValueId ownSize = option(i, {u"zdrv-effective-col", u"media-col", u"zdrv-media-size-option"});
            const ValueId jobSize = option(c, {u"zdrv-effective-col", u"media-col", u"zdrv-media-size-option"});
            if (ownSize == Unspecified() && jobSize != Unspecified() && !jobLevel) continue;
            if (!same({u"zdrv-effective-col", u"media-col", u"media-type"})) continue;
            if (!same({u"media-col", u"media-type"})) continue;
            if (tabs && !sameCount(u"media-order-count")) continue;
            if (!same({u"media-col", u"media-color"})) continue;
            if (!sameCount(u"media-weight-metric")) continue;
            if (!same({u"media-col", u"media-hole-count"})) continue;
            if (!same({u"media-col", u"zdrv-media-sides-coated"})) continue;
            if (coated && !same({u"media-col", u"zdrv-media-coating"})) continue;
            if (toothSupported && !same({u"media-col", u"media-tooth"})) continue;
            if (grainSupported && !same({u"media-col", u"media-grain"})) continue;
            item->SetIsUsedInJob(true);
        }
        list->ResetIndex();
    }
}
