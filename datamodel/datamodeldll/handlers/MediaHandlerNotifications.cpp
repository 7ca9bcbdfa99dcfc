// MediaHandler: the media change processing: the dispatch of bundles and
// events, the steps after a bundle of setting changes, and the reaction to
// capability changes.
#include <algorithm>

#include "datamodel/attributes/SettingIdWithContext.h"
#include "datamodel/datamodeldll/featureservices/ApplicationFeatureServicesBase.h"
#include "datamodel/datamodeldll/featureservices/DataModelFeatureServices.h"
#include "datamodel/datamodeldll/events/EventNotification.h"
#include "datamodel/datamodeldll/events/FeatureChangeNotification.h"
#include "datamodel/datamodeldll/featureservices/FeatureRefKinds.h"
#include "datamodel/datamodeldll/capabilities/ICapabilitiesIntegrator.h"
#include "datamodel/datamodeldll/handlers/MediaHandler.h"
#include "datamodel/datamodeldll/handlers/MediaHandlerPaths.h"
#include "datamodel/datamodeldll/dictionaries/PageSizeDictionary.h"
#include "datamodel/datamodeldll/capabilities/SourceDataIntegratorInterfaces.h"
#include "datamodel/datamodeldll/settings/TransactionManager.h"
#include "utilities/ground/ThrowSupport.h"
#include "utilities/observermanager/NotificationBundle.h"

using namespace DataModelIds;
using namespace MediaPaths;

namespace {

const FeatureChangeId kValueChanged(FEAT_CHANGE_VALUE_CHANGED);

// The feature-change notifications of a bundle, in delivery order.
template <class Visit>
void ForEachChange(const NotificationBundle& bundle, Visit visit) {
    // A bundle may hold other kinds of notification; the cast gives null for them and they are
    // passed over. A return inside a visitor ends the work on one change only, and the next change
    // is still visited.
    for (NotificationBundleIterator it = bundle.GetIterator(); it.MoreNotifications();) {
        const FeatureChangeNotification* change = dynamic_cast<const FeatureChangeNotification*>(&it.GetNext());
        if (change) visit(*change);
    }
}

// Looks at the last feature of the path only. To ask whether a collection occurs further up, the
// callers use Contains.
bool LeafIsOneOf(const FeatureIdWithContext& path, Keywords keywords) {
    for (const char16_t* keyword : keywords)
        if (LeafIs(path, keyword)) return true;
    return false;
}

// The job level, however a capability notification names it.
bool IsJob(const FeatureIdWithContext& path) { return path.IsFeatJob() || LeafIs(path, u"zdrv-job"); }

// A page exception's paper size, chosen in its media collection, is also its
// effective size, as the job's own is (SynchronizeOutputAndApplicationSize).
void SynchronizeExceptionSizes(FeatureServices& current, ICapabilitiesIntegrator& caps,
                               const std::set<FeatureIdWithContext>& changed) {
    for (const FeatureIdWithContext& s : changed) {
        // The size inside an exception's effective or application collection is passed over, so
        // the copy made below is not itself taken as a new choice of paper.
        if (!LeafIs(s, u"zdrv-media-size-option") || Contains(s, u"zdrv-effective-col") ||
            Contains(s, u"zdrv-application-col") ||
            !(Contains(s, u"page-overrides") || Contains(s, u"zdrv-ui-page-overrides-temp-col")))
            continue;
        const FeatureIdWithContext media = ContextOf(s);
        if (!LeafIs(media, u"media-col")) continue;
        // For a size at page-overrides/media-col, the target is
        // page-overrides/zdrv-effective-col/media-col, the mirror within the same exception.
        const FeatureIdWithContext e =
            Under(ContextOf(media), {u"zdrv-effective-col", u"media-col", u"zdrv-media-size-option"});
        const ValueId size = OptionOf(current, s);
        // An unspecified paper size leaves the effective size as it is, and a target that already
        // holds the size is not written again.
        if (size == Unspecified() || !caps.IsFeatureSupported(e, true, true) || OptionOf(current, e) == size) continue;
        MassSetScope massSet(current);
        SetOption(current, e, size);
    }
}

}  // namespace

// The handler observes at several priorities, and the priority tells which of the three bundle
// paths applies; one that is not named here takes the feature sync path. Events follow by type. An
// event with a feature is tested before the plain kind and returns in either case, so it does not
// reach ProcessEvent.
void MediaHandler::ProcessNotification(const INotification& notification, unsigned priority) {
    if (const NotificationBundle* bundle = dynamic_cast<const NotificationBundle*>(&notification)) {
        if (priority == OBSERVER_PRIORITY_REQUIRED_FEATURE_ENFORCEMENT)
            ProcessRequiredEnforcementBundle(*bundle);
        else if (priority == OBSERVER_PRIORITY_DELAYED)
            ProcessDelayedBundle(*bundle);
        else
            ProcessFeatureSyncBundle(*bundle);
        return;
    }
    if (const EventWithFeatureNotification* withFeature =
            dynamic_cast<const EventWithFeatureNotification*>(&notification)) {
        switch (withFeature->GetEventId().GetEventEnum()) {
            case EVENT_DRIVER_UI_CUSTOM_SIZE_ADD_INIT:
            case EVENT_DRIVER_UI_CUSTOM_SIZE_EDIT_INIT:
            case EVENT_DRIVER_UI_CUSTOM_SIZE_SAVE_NEW:
            case EVENT_DRIVER_UI_CUSTOM_SIZE_SAVE_MODIFIED:
            case EVENT_DRIVER_UI_CUSTOM_SIZE_DELETE:
                ProcessCustomSizeEvent(*withFeature);
                return;
            default:
                return;
        }
    }
    if (const EventNotification* event = dynamic_cast<const EventNotification*>(&notification)) ProcessEvent(*event);
}

// Path A: a ticket that names a paper wins over a media collection.
void MediaHandler::ProcessRequiredEnforcementBundle(const NotificationBundle& bundle) {
    FeatureServices& current = Current();
    // ProcessEvent registers for these changes at EVENT_PRE_IMPORT_ZPIF and ends the registration
    // at EVENT_POST_IMPORT_ZPIF. The media-col whose specified state is cleared is the one beside
    // the changed media.
    ForEachChange(bundle, [&](const FeatureChangeNotification& change) {
        const FeatureIdWithContext s = FeaturePathOf(change.GetSettingIdWithContext());
        if (!LeafIs(s, u"media")) return;
        if (current.GetFeature(P({u"media"}))->IsSpecified())
            SetSpecified(current, Under(ContextOf(s), {u"media-col"}), false);
    });
}

// Path B: application size, effective media-type capabilities, the tray,
// and the media attributes that drop a paper's name.
void MediaHandler::ProcessDelayedBundle(const NotificationBundle& bundle) {
    // Collects the changes that none of the special cases below takes. They are handled together
    // after the loop, so the name is examined once for the bundle and not once for each attribute.
    SettingSet attributes;
    ForEachChange(bundle, [&](const FeatureChangeNotification& change) {
        const FeatureIdWithContext s = FeaturePathOf(change.GetSettingIdWithContext());
        const SettingsEnum instance = change.GetSettingsInstanceId().GetSettingsEnum();
        if (Contains(s, u"zdrv-application-col")) {
            if (!(s == P({u"zdrv-application-col", u"media-col", u"zdrv-media-size-option"}))) return;
            FeatureServices& current = Current();
            // The application's size becomes the output size only while the last output size is
            // not to be honored; with another setting the effective size stays as it is.
            if (OptionOf(current, P({u"zdrv-honor-output-size"})) !=
                V(u"zdrv-honor-output-size", u"honor-last-output-size-false"))
                return;
            const ValueId v = OptionOf(current, s);
            const FeatureIdWithContext last = P({u"zdrv-last-ui-app-media-size-option"});
            // The last application size taken over is remembered, so the same size reported again
            // changes nothing. If Letter was taken over and the user then chose A4 for output,
            // another report of Letter leaves A4 in place.
            if (v == OptionOf(current, last)) return;
            MassSetScope massSet(current);
            SetOption(current, P({u"zdrv-effective-col", u"media-col", u"zdrv-media-size-option"}), v);
            SetOption(current, last, v);
        } else if (Contains(s, u"zdrv-effective-col")) {
            // An effective path ends in this branch whether or not the host is told, so it does
            // not count as a changed media attribute below.
            if (s == P({u"zdrv-effective-col", u"media-col", u"media-type"}) && instance == SETTINGS_CAPABILITIES &&
                m_pHost)
                m_pHost->EffectiveMediaTypeCapabilitiesChanged();
        } else if (s == P({u"media-col", u"input-tray"})) {
            if (instance != SETTINGS_CURRENT) return;
            FeatureServices& current = Current();
            const ValueId tray = OptionOf(current, s);
            // A tray that does not stand for a media type changes nothing here, but the
            // registrations below are ended all the same.
            if (m_pHost && m_pHost->IsTrayMediaType(tray))
                SetOption(current, P({u"zdrv-effective-col", u"media-col", u"media-type"}),
                          ValueId(m_pHost->GetTrayMediaType(tray)));
            // The tray sets the media type once, on its first change.
            current.UnregisterObserver(*this, SettingsInstanceId(SETTINGS_CURRENT), s, kValueChanged,
                                       OBSERVER_PRIORITY_DELAYED);
            // Goes together with the registration above: the capability changes of the effective
            // media type, which the branch before passes on to the host, are no longer observed
            // from here either.
            current.UnregisterObserver(*this, SettingsInstanceId(SETTINGS_CAPABILITIES),
                                       P({u"zdrv-effective-col", u"media-col", u"media-type"}), kValueChanged,
                                       OBSERVER_PRIORITY_DELAYED);
        } else {
            attributes.insert(s);
        }
    });
    if (attributes.empty()) return;
    // The name is dealt with first, from the attributes collected; the job's effective size is
    // then marked as specified. A bundle with only application, effective or tray changes has
    // returned above and does neither.
    ClearNameIfMediaAttributesChanged(attributes);
    SetSpecified(Current(), P({u"zdrv-effective-col", u"media-col", u"zdrv-media-size-option"}), true);
}

// Path C.
void MediaHandler::ProcessFeatureSyncBundle(const NotificationBundle& bundle) {
    // Runs in two stages. During the loop, changes of defaults and capabilities are handled at
    // once, while current values are mostly sorted into these sets. After the loop the sets are
    // worked off in a fixed order, so a step sees the whole bundle and not one change at a time.
    SettingSet changed;
    SettingSet names;
    SettingSet coatings;
    SettingSet inserter;
    // Shared by the capability changes of this bundle, so the ranges of the custom width and
    // length are set once, however many x and y dimensions changed.
    bool dimensionRangesDone = false;
    ForEachChange(bundle, [&](const FeatureChangeNotification& change) {
        const FeatureIdWithContext s = FeaturePathOf(change.GetSettingIdWithContext());
        switch (change.GetSettingsInstanceId().GetSettingsEnum()) {
            case SETTINGS_DEFAULT: {
                // A changed default of a media type is carried over to the effective media type
                // beside it. The effective paths are left out, so the default written here does
                // not lead to a further copy.
                if (!LeafIs(s, u"media-type") || Contains(s, u"zdrv-effective-col") || !m_pSourceData) return;
                ListOfFeaturesRef defaults = m_pSourceData->GetDefaultSettings();
                ValueId v;
                const bool read = defaults.GetOptionFeature(s).GetDefaultValue(v, FeatureRef::UFAE_NO_ASSERT);
                // Two steps up from media-type, past media-col, is the collection that holds both
                // media-col and zdrv-effective-col.
                const FeatureIdWithContext q = ContextOf(ContextOf(s));
                // Without a readable default the effective one becomes unspecified too, instead of
                // keeping an older value.
                defaults.GetOptionFeature(Under(q, {u"zdrv-effective-col", u"media-col", u"media-type"}))
                    .SetValue(read ? v : Unspecified(), read, false);
                return;
            }
            case SETTINGS_CAPABILITIES:
                ProcessCapabilitiesChange(s, change.GetFeatureChangeId().GetFeatureChangeEnum(),
                                          dimensionRangesDone);
                return;
            case SETTINGS_CURRENT:
                // Without current settings there is nothing to synchronise, but changes of
                // defaults and capabilities in the same bundle are still handled.
                if (!m_pCurrent) return;
                break;
            default:
                return;
        }
        // Changes inside the lists of named stocks describe stored papers and not the media in
        // use, so they take no part in the synchronisation.
        if (Contains(s, u"media-col-database")) return;
        if (Contains(s, u"zdrv-effective-col") &&
            !LeafIsOneOf(s, {u"media-size", u"zdrv-media-size-option", u"x-dimension", u"y-dimension",
                             u"media-type", u"media-col"}))
            return;
        if (s == P({u"zdrv-effective-col", u"media-col", u"media-size", u"y-dimension"})) ProcessBookletTrimWidth(s);
        // A changed side is recorded as a change of its media-size. When x and y change in one
        // bundle, both leave the same entry in the set, and WorkOffGroups handles the size once.
        if (LeafIsOneOf(s, {u"x-dimension", u"y-dimension"})) changed.insert(ContextOf(s));
        if (s == P({u"zdrv-device-optional-finisher"})) ProcessFinisherChange();
        if (s == P({u"zdrv-device-optional-productivity-pack"}) || s == P({u"zdrv-device-optional-printengine"}))
            ProcessProductivityPackOrPrintEngineChange();
        if (s == P({u"zdrv-device-optional-inserter"})) ProcessInserterChange();
        if (LeafIs(s, u"zdrv-media-size-units") && Current().GetFeature(P({u"media-col", u"zdrv-media-size-units"}))->IsSpecified())
            DefaultCustomSizeUnitsChanged(OptionOf(Current(), P({u"media-col", u"zdrv-media-size-units"})));
        const FeatureIdWithContext context = ContextOf(s);
        if (LeafIsOneOf(s, {u"zdrv-media-sides-coated", u"zdrv-media-coating", u"media-front-coating",
                            u"media-back-coating"}))
            coatings.insert(s);
        if (LeafIsOneOf(s, {u"media-col", u"media", u"media-key", u"zdrv-use-media-by-name",
                            u"zdrv-media-or-media-key-name"})) {
            // The owner is the collection that holds media-col. A media-key lies inside media-col
            // and is one step further from it than the other members of this group, hence the
            // extra ContextOf. Where the owner does not support zdrv-use-media-by-name, the change
            // does not count as a change of name.
            const FeatureIdWithContext owner = LeafIs(s, u"media-key") ? ContextOf(context) : context;
            if (Current().IsFeatureSupported(Under(owner, {u"zdrv-use-media-by-name"}), true)) names.insert(s);
        }
        if (LeafIsOneOf(s, {u"media", u"media-color"}) ||
            (Contains(s, u"zdrv-effective-col") && LeafIsOneOf(s, {u"zdrv-media-size-option", u"media-type"}))) {
            FeatureIdWithContext k = context;
            if (LeafIs(k, u"zdrv-effective-col")) k = ContextOf(k);
            if (m_bInserterInstalled && Current().IsFeatureSupported(Under(k, {u"media"}), true)) inserter.insert(s);
        }
        changed.insert(s);
    });
    // The loop may have handled capability changes without current settings; the steps below read
    // and write current values and need them.
    if (!m_pCurrent) return;

    // The steps below work on what the loop collected. The sets are separate because one path can
    // belong to several groups: a changed media, for example, can be in the names and the inserter
    // set and is also in changed.
    if (!names.empty()) SynchronizeMediaNameFeatures(names);
    if (!coatings.empty()) SynchronizeMediaCoatingFeatures(coatings);
    if (!inserter.empty()) SynchronizeInserterRelatedFeatures(inserter);
    const FeatureIdWithContext e = P({u"zdrv-effective-col", u"media-col", u"zdrv-media-size-option"});
    const FeatureIdWithContext a = P({u"zdrv-application-col", u"media-col", u"zdrv-media-size-option"});
    const FeatureIdWithContext fit = P({u"zdrv-fit-force-to-page"});
    // The scaling is updated at most once for a bundle. If several of the three changed, the
    // effective size comes first, then the application size, then the fit setting.
    for (const FeatureIdWithContext* scaling : {&e, &a, &fit})
        if (changed.count(*scaling)) {
            UpdateScaleToValue(*scaling);
            break;
        }
    const ValueId mixed = V(u"zdrv-media-size-option", u"Mixed_Sizes");
    // Done before the output and application sizes are compared, so that step finds both mixed and
    // takes them as equal.
    if (changed.count(e) && OptionOf(*m_pCurrent, e) == mixed) SetOption(*m_pCurrent, a, mixed);
    SynchronizeOutputAndApplicationSize(changed);
    SynchronizeExceptionSizes(*m_pCurrent, Capabilities(), changed);
    // Has to come last, because it empties the set that the steps before it still search.
    WorkOffGroups(changed);
}

// Keeps three sizes of the job in agreement: e for output, a from the application, and j in the
// job's own media-col. Which of them changed in this bundle decides the direction of the copy.
void MediaHandler::SynchronizeOutputAndApplicationSize(const SettingSet& changed) {
    FeatureServices& current = Current();
    const FeatureIdWithContext e = P({u"zdrv-effective-col", u"media-col", u"zdrv-media-size-option"});
    const FeatureIdWithContext a = P({u"zdrv-application-col", u"media-col", u"zdrv-media-size-option"});
    const FeatureIdWithContext j = P({u"media-col", u"zdrv-media-size-option"});
    const FeatureIdWithContext honor = P({u"zdrv-honor-output-size"});
    const ValueId honorOff = V(u"zdrv-honor-output-size", u"honor-last-output-size-false");
    const bool eChanged = changed.count(e) != 0;
    const bool aChanged = changed.count(a) != 0;
    MassSetScope massSet(current);
    // Only the job's own size changed, so it is the user's choice and goes to the output size. If
    // it was made unspecified, the output falls back to the application's size and the last output
    // size is no longer honored.
    if (!aChanged && !eChanged && changed.count(j)) {
        const ValueId job = OptionOf(current, j);
        if (job != Unspecified()) {
            SetOption(current, e, job);
        } else {
            SetOption(current, e, OptionOf(current, a));
            SetOption(current, honor, honorOff);
        }
    } else if (aChanged || eChanged) {
        // A change of the application or output size wins over one of the job's size in the same
        // bundle. With Letter from the application and A4 for output, the job's size becomes A4
        // and the honor setting stays untouched.
        const ValueId av = OptionOf(current, a);
        const ValueId ev = OptionOf(current, e);
        if (av == ev) SetOption(current, honor, honorOff);
        // When both sizes agree and the client defaults have no media-size, the job's size is left
        // unspecified; in the other cases it states the output size.
        if (!Capabilities().IsFeatureSupported(P({u"client-default-attributes-col", u"media-col", u"media-size"}),
                                               true, true) &&
            av == ev)
            SetSpecified(current, j, false);
        else
            SetOption(current, j, ev);
    }
}

void MediaHandler::WorkOffGroups(SettingSet& changed) {
    // The first path of the set picks a group, and the pass then removes at least that path, so
    // the loop comes to an end. A path that belongs to neither the size nor the media-type group
    // is simply dropped.
    while (!changed.empty()) {
        const FeatureIdWithContext t = *changed.begin();
        if (LeafIsOneOf(t, {u"media-size", u"zdrv-media-size-option", u"zdrv-media-size-ms-id",
                            u"zdrv-media-size-ms-form-name"})) {
            FeatureIdWithContext mediaSize, sizeOption, msId, msFormName;
            bool withMs = false;
            // The four paths are the descriptions of one size. For
            // application-col/media-col/zdrv-media-size-option, as an example of the shape,
            // media-size lies beside the option, while the form id and name lie one level higher,
            // beside media-col.
            if (LeafIsOneOf(t, {u"media-size", u"zdrv-media-size-option"})) {
                const FeatureIdWithContext m = ContextOf(t);
                mediaSize = Under(m, {u"media-size"});
                sizeOption = Under(m, {u"zdrv-media-size-option"});
                // The application sizes, and the job's output size, also
                // have the application's form id and name.
                const FeatureIdWithContext holder = ContextOf(m);
                if (LeafIs(holder, u"zdrv-application-col") || holder == P({u"zdrv-effective-col"})) {
                    withMs = true;
                    msId = Under(holder, {u"zdrv-media-size-ms-id"});
                    msFormName = Under(holder, {u"zdrv-media-size-ms-form-name"});
                }
            } else {
                // The form id and name describe the size of the media
                // collection of their own collection.
                const FeatureIdWithContext h = ContextOf(t);
                withMs = true;
                msId = Under(h, {u"zdrv-media-size-ms-id"});
                msFormName = Under(h, {u"zdrv-media-size-ms-form-name"});
                mediaSize = Under(h, {u"media-col", u"media-size"});
                sizeOption = Under(h, {u"media-col", u"zdrv-media-size-option"});
            }
            const FeatureIdWithContext* changedMember = nullptr;
            // The first changed member in this order is the source from which the others are
            // derived. If a bundle changed both media-size and the size option, the sides in
            // media-size count and the option follows them.
            for (const FeatureIdWithContext* member : {&mediaSize, &sizeOption, &msId, &msFormName}) {
                // Without form fields, msId and msFormName are still empty paths and must not be
                // looked up.
                if ((member == &msId || member == &msFormName) && !withMs) continue;
                if (changed.count(*member)) {
                    changedMember = member;
                    break;
                }
            }
            // The variable t is a copy and changedMember points to one of the local paths, so
            // erasing from the set leaves both valid.
            changed.erase(t);
            // An undo puts the four descriptions of a size back together;
            // deriving them again from one would leave one the size had not
            // had, which the undo would not take back.
            if (changedMember && !m_services.GetTransactionManagerRef().IsRestoring())
                ProcessPageSizeChange(changedMember, &mediaSize, &sizeOption, withMs ? &msId : nullptr,
                                      withMs ? &msFormName : nullptr);
            // The whole group goes, also when an undo skipped the derivation above; otherwise a
            // later pass would take another member as the source and process the same size again.
            for (const FeatureIdWithContext* member : {&mediaSize, &sizeOption, &msId, &msFormName})
                if (withMs || (member != &msId && member != &msFormName)) changed.erase(*member);
        } else if (LeafIsOneOf(t, {u"media-type", u"media-order-count", u"media-hole-count", u"media-weight-metric",
                                   u"media-front-coating", u"media-tooth", u"media-pre-printed",
                                   u"media-recycled"})) {
            // Called while t is still in the set, so the derivation is given the group of changes
            // complete.
            DeriveEffectiveMediaType(t, changed);
            changed.erase(t);
        } else {
            changed.erase(t);
        }
    }
}

// The booklet trim width follows the output length: half of it, less 8 mm
// preferred, in a range 20 mm to 2 mm below half. Short papers clamp at 0.
void MediaHandler::ProcessBookletTrimWidth(const FeatureIdWithContext& lengthSetting) {
    const FeatureIdWithContext trim = P({u"finishings-col", u"booklet-making", u"booklet-trim-width"});
    const FeatureIdWithContext derived = P({u"zdrv-priv-size-adjusted-default-booklet-trim-width"});
    ICapabilitiesIntegrator& caps = Capabilities();
    // Both features have to be there: trim receives the range and derived the preferred width.
    // ProcessCapabilitiesChange adds the derived feature when the trim width is supported.
    if (!caps.IsFeatureSupported(trim, true, true) || !caps.IsFeatureSupported(derived, true, true)) return;
    Dimension y;
    if (!Current().GetDimensionFeature(lengthSetting).GetValue(y, FeatureRef::UFAE_NO_ASSERT)) return;
    // The half is a whole number of micrometres. A length of 297 mm gives 148500, hence a range of
    // 128.5 to 146.5 mm and a preferred width of 140.5 mm. For a length of 30 mm the half is
    // 15000, so the lower end would be negative and becomes 0, with 13 mm at the top and 7 mm
    // preferred.
    const int n = y.GetValue(Dimension::THOUSANDTHS_OF_MILLIMETERS).GetIntValue(0.499999) / 2;
    auto micrometres = [](int value) { return Dimension(static_cast<double>(std::max(value, 0)),
                                                        Dimension::THOUSANDTHS_OF_MILLIMETERS); };
    caps.SetDimensionRange(trim, micrometres(n - 20000), micrometres(n - 2000));
    Current().GetDimensionFeature(derived).SetValue(micrometres(n - 8000));
    // The supplemental default gets the same width as the current derived value, so the two agree
    // after each change of the length.
    if (m_pSourceData)
        m_pSourceData->GetSupplementalDefaultSettings().GetDimensionFeature(trim).SetValue(micrometres(n - 8000));
}

void MediaHandler::ProcessFinisherChange() {
    FeatureServices& current = Current();
    ICapabilitiesIntegrator& caps = Capabilities();
    const FeatureIdWithContext finisher = P({u"zdrv-device-optional-finisher"});
    const ValueId value = OptionOf(current, finisher);
    // The coating features are taken away only for the two professional finishers, and only where
    // the productivity pack exists as an option of the device.
    if (caps.IsFeatureSupported(P({u"zdrv-device-optional-productivity-pack"}), true, true) &&
        (value == V(u"zdrv-device-optional-finisher", u"optional-finisher-mff-professional") ||
         value == V(u"zdrv-device-optional-finisher", u"optional-finisher-mff-professional-plus"))) {
        std::vector<FeatureIdWithContext> contexts;
        caps.GetAllSupportedContextsForFeature(F(u"zdrv-media-sides-coated"), contexts);
        // The contexts were gathered into a separate list beforehand, so making features
        // unsupported does not disturb the loop. The four features go together, since the driver's
        // two coating choices are tied to the front and back coating.
        for (const FeatureIdWithContext& c : contexts)
            for (const char16_t* keyword : {u"zdrv-media-sides-coated", u"media-front-coating", u"media-back-coating",
                                            u"zdrv-media-coating"})
                caps.MakeFeatureUnsupported(Under(c, {keyword}));
    }
    // Ends the observation whichever finisher was reported, so under this registration the setting
    // is handled once.
    current.UnregisterObserver(*this, SettingsInstanceId(SETTINGS_CURRENT), finisher,
                               OBSERVER_PRIORITY_FEATURES_SUPPORTED_SYNC);
}

void MediaHandler::ProcessProductivityPackOrPrintEngineChange() {
    FeatureServices& current = Current();
    ICapabilitiesIntegrator& caps = Capabilities();
    const FeatureIdWithContext pack = P({u"zdrv-device-optional-productivity-pack"});
    const FeatureIdWithContext engine = P({u"zdrv-device-optional-printengine"});
    const ValueId packValue = OptionOf(current, pack);
    const ValueId engineValue = OptionOf(current, engine);
    if (engineValue == V(u"zdrv-device-optional-printengine", u"optional-printengine-single")) {
        const FeatureIdWithContext width = P({u"media-col", u"media-size", u"x-dimension"});
        Dimension min, max;
        // SetDimensionRange takes both ends, so the present range is read first to keep its lower
        // end; only the upper end is set to 470 mm.
        caps.GetDimensionRange(width, min, max);
        caps.SetDimensionRange(width, min, Dimension(470.0, Dimension::MILLIMETERS));
    }
    // Without the productivity pack, papers cannot be chosen by name. In each context that
    // supports media, the name, the key, the description and the driver's own naming features are
    // therefore withdrawn together.
    if (packValue == V(u"zdrv-device-optional-productivity-pack", u"optional-productivity-pack-not-installed")) {
        std::vector<FeatureIdWithContext> contexts;
        caps.GetAllSupportedContextsForFeature(F(u"media"), contexts);
        for (const FeatureIdWithContext& c : contexts) {
            caps.MakeFeatureUnsupported(Under(c, {u"media"}));
            caps.MakeFeatureUnsupported(Under(c, {u"media-col", u"media-key"}));
            caps.MakeFeatureUnsupported(Under(c, {u"media-col", u"media-description"}));
            for (const char16_t* keyword :
                 {u"zdrv-use-media-by-name", u"zdrv-media-or-media-key-name", u"zdrv-named-paper-list-origin"})
                caps.MakeFeatureUnsupported(Under(c, {keyword}));
        }
    }
    // Both options are handled by one call, whichever of them changed, so both registrations end
    // here.
    for (const FeatureIdWithContext* path : {&pack, &engine})
        current.UnregisterObserver(*this, SettingsInstanceId(SETTINGS_CURRENT), *path,
                                   OBSERVER_PRIORITY_FEATURES_SUPPORTED_SYNC);
}

void MediaHandler::ProcessInserterChange() {
    FeatureServices& current = Current();
    ICapabilitiesIntegrator& caps = Capabilities();
    std::vector<ValueId> inserts;
    caps.GetSupportedValues(P({u"insert-sheet", u"media"}), inserts);
    // A device whose insert sheets cannot come from the post-fuser inserter is not concerned, and
    // its features stay as they are.
    if (std::find(inserts.begin(), inserts.end(), V(u"media", u"post-fuser-inserter")) == inserts.end()) return;
    const FeatureIdWithContext inserter = P({u"zdrv-device-optional-inserter"});
    // ProcessFeatureSyncBundle reads this flag too: only with it set are changes collected for
    // SynchronizeInserterRelatedFeatures.
    if (caps.IsFeatureSupported(inserter, true, true) &&
        OptionOf(current, inserter) == V(u"zdrv-device-optional-inserter", u"optional-inserter-installed"))
        m_bInserterInstalled = true;
    std::vector<FeatureIdWithContext> contexts;
    caps.GetAllSupportedContextsForFeature(F(u"zdrv-use-media-by-name"), contexts);
    for (const FeatureIdWithContext& c : contexts) {
        // The choice by name stays only where IsSupportForUseMediaByNameRequired asks for it, and
        // the combined name feature goes in each of these contexts. With no inserter installed,
        // media itself is withdrawn as well.
        if (!IsSupportForUseMediaByNameRequired(c)) caps.MakeFeatureUnsupported(Under(c, {u"zdrv-use-media-by-name"}));
        caps.MakeFeatureUnsupported(Under(c, {u"zdrv-media-or-media-key-name"}));
        if (!m_bInserterInstalled) caps.MakeFeatureUnsupported(Under(c, {u"media"}));
    }
}

// Plain events.
void MediaHandler::ProcessEvent(const EventNotification& event) {
    const SettingsInstanceId current(SETTINGS_CURRENT);
    switch (event.GetEventId().GetEventEnum()) {
        // The registration lasts for the import only. The end of the import has to pass the same
        // settings, path, change and priority as the start; with different ones this registration
        // would not be the one that is ended.
        case EVENT_PRE_IMPORT_ZPIF:
            m_services.RegisterObserver(*this, current, Any({u"media"}), kValueChanged,
                                        OBSERVER_PRIORITY_REQUIRED_FEATURE_ENFORCEMENT);
            return;
        case EVENT_POST_IMPORT_ZPIF:
            m_services.UnregisterObserver(*this, current, Any({u"media"}), kValueChanged,
                                          OBSERVER_PRIORITY_REQUIRED_FEATURE_ENFORCEMENT);
            return;
        case EVENT_PRINTER_PAPER_IMPORT:
            StreamlineNamedPaperImport(true);
            return;
        case EVENT_USER_PAPER_IMPORT:
            StreamlineNamedPaperImport(false);
            return;
        case EVENT_POST_IMPORT_SAVED_SETTINGS_PRE_NOTIFICATION: {
            FeatureServices& services = Current();
            // After saved settings are loaded, the output follows the application's size only if
            // the last output size is not to be honored. Otherwise the output size that was loaded
            // stands.
            if (OptionOf(services, P({u"zdrv-honor-output-size"})) !=
                V(u"zdrv-honor-output-size", u"honor-last-output-size-false"))
                return;
            const FeatureIdWithContext application = P({u"zdrv-application-col", u"media-col"});
            const FeatureIdWithContext effective = P({u"zdrv-effective-col", u"media-col"});
            MassSetScope massSet(services);
            SetOption(services, Under(effective, {u"zdrv-media-size-option"}),
                      OptionOf(services, Under(application, {u"zdrv-media-size-option"})));
            Dimension x, y;
            // Both sides have to be readable before either is written, so the effective size does
            // not mix a new width with an old length.
            if (services.GetDimensionFeature(Under(application, {u"media-size", u"x-dimension"}))
                    .GetValue(x, FeatureRef::UFAE_NO_ASSERT) &&
                services.GetDimensionFeature(Under(application, {u"media-size", u"y-dimension"}))
                    .GetValue(y, FeatureRef::UFAE_NO_ASSERT)) {
                services.GetDimensionFeature(Under(effective, {u"media-size", u"x-dimension"})).SetValue(x);
                services.GetDimensionFeature(Under(effective, {u"media-size", u"y-dimension"})).SetValue(y);
            }
            return;
        }
        default:
            return;
    }
}

// Adds or removes one fixed list of observed paths. The caller keeps m_bSynchronizeNames and calls
// this only when the flag flips, so each removal answers an earlier addition. The changes arrive
// in ProcessDelayedBundle. A path added to the list is registered and unregistered without further
// code.
void MediaHandler::RegisterNameSynchronisation(bool add) {
    const SettingsInstanceId current(SETTINGS_CURRENT);
    std::vector<FeatureIdWithContext> paths = {
        Any({u"zdrv-media-or-media-key-name"}), Any({u"zdrv-effective-col", u"media-col", u"zdrv-media-size-option"}),
        Any({u"zdrv-effective-col", u"media-col", u"media-type"})};
    for (const char16_t* keyword :
         {u"media-order-count", u"media-color", u"media-hole-count", u"media-weight-metric",
          u"zdrv-media-sides-coated", u"zdrv-media-coating", u"media-grain", u"media-tooth", u"media-description"})
        paths.push_back(Any({u"media-col", keyword}));
    for (const FeatureIdWithContext& path : paths) {
        if (add)
            m_services.RegisterObserver(*this, current, path, kValueChanged, OBSERVER_PRIORITY_DELAYED);
        else
            m_services.UnregisterObserver(*this, current, path, kValueChanged, OBSERVER_PRIORITY_DELAYED);
    }
}

void MediaHandler::WriteDefaultSizes(const FeatureIdWithContext& sizeOption) {
    if (!m_pSourceData) return;
    PageSizeDictionary* dictionary = HostDictionary();
    if (!dictionary) return;
    const ValueId size = DefaultSizeValue();
    const PageSizeDictionaryEntry& entry = dictionary->GetPageSizeEntryRef(size);
    ListOfFeaturesRef supplemental = m_pSourceData->GetSupplementalDefaultSettings();
    // The defaults of a size option may belong to another feature than the option itself; if none
    // is named, the option's own path is used.
    std::unique_ptr<FeatureIdWithContext> place = supplemental.GetAppropriateFeatureForDefaults(sizeOption);
    const FeatureIdWithContext target = place ? *place : sizeOption;
    const FeatureIdWithContext job = P({u"zdrv-effective-col", u"media-col", u"zdrv-media-size-option"});
    // The size option and both sides are written together in each place, from the same dictionary
    // entry, so the default option and the default dimensions describe the same paper.
    for (const FeatureIdWithContext* path : {&target, &job}) {
        const FeatureIdWithContext media = ContextOf(*path);
        supplemental.GetOptionFeature(*path).SetValue(size);
        supplemental.GetDimensionFeature(Under(media, {u"media-size", u"x-dimension"})).SetValue(entry.GetWidth());
        supplemental.GetDimensionFeature(Under(media, {u"media-size", u"y-dimension"})).SetValue(entry.GetLength());
    }
}

// Capability changes.
void MediaHandler::ProcessCapabilitiesChange(const FeatureIdWithContext& s, FeatureChangeEnum change,
                                             bool& dimensionRangesDone) {
    ICapabilitiesIntegrator& caps = Capabilities();
    if (LeafIs(s, u"booklet-trim-width")) {
        // The derived width is added and given a wide range of 0 to 10000 mm here.
        // ProcessBookletTrimWidth later narrows the range of the trim width itself, and does
        // nothing until this feature is supported.
        if (caps.IsFeatureSupported(P({u"finishings-col", u"booklet-making", u"booklet-trim-width"}), true, true)) {
            const FeatureIdWithContext derived = P({u"zdrv-priv-size-adjusted-default-booklet-trim-width"});
            caps.AddSupportedFeature(FeatureIdWithContext(), F(u"zdrv-priv-size-adjusted-default-booklet-trim-width"),
                                     true);
            caps.SetDimensionRange(derived, Dimension(0.0, Dimension::MILLIMETERS),
                                   Dimension(10000.0, Dimension::MILLIMETERS));
        }
        return;
    }
    const FeatureIdWithContext context = ContextOf(s);
    // The owner is the collection around media or media-col. For insert-sheet/media and for
    // insert-sheet/media-col/media-type alike it is insert-sheet.
    const FeatureIdWithContext owner = LeafIsOneOf(s, {u"media", u"media-col"}) ? context : ContextOf(context);
    // The effective and application collections mirror an owner's media. Leaving them out keeps
    // the code below from building a mirror inside a mirror.
    const bool outsideMirrors = !Contains(s, u"zdrv-effective-col") && !Contains(s, u"zdrv-application-col");
    switch (change) {
        case FEAT_CHANGE_SUPPORTED_CHANGED: {
            if (IsJob(owner)) {
                const bool supported = caps.IsFeatureSupported(P({u"media"}), true, true);
                // Compared with the remembered state, because a support change arrives for other
                // members of the job as well; without the test the same observers would be
                // registered again.
                if (supported != m_bSynchronizeNames) {
                    m_bSynchronizeNames = supported;
                    RegisterNameSynchronisation(supported);
                }
            }
            const FeatureIdWithContext mediaCol = Under(owner, {u"media-col"});
            if (outsideMirrors && caps.IsFeatureSupportedInContext(owner, F(u"media-col"), true, true) &&
                caps.IsFeatureSupportedInContext(mediaCol, F(u"media-front-coating"), true, true)) {
                caps.AddSupportedFeature(mediaCol, F(u"zdrv-media-sides-coated"), true);
                std::vector<ValueId> sides = {V(u"zdrv-media-sides-coated", u"uncoated"),
                                              V(u"zdrv-media-sides-coated", u"one-sided")};
                // The choice two-sided is offered only where the back can have a coating of its
                // own; with a front coating alone, uncoated and one-sided remain.
                if (caps.IsFeatureSupportedInContext(mediaCol, F(u"media-back-coating"), true, true))
                    sides.push_back(V(u"zdrv-media-sides-coated", u"two-sided"));
                caps.SetSupportedValues(Under(mediaCol, {u"zdrv-media-sides-coated"}), sides, true);
                caps.AddSupportedFeature(mediaCol, F(u"zdrv-media-coating"), true);
                std::vector<ValueId> coatings;
                // The driver's single coating choice offers the values of the front coating.
                caps.GetSupportedValues(Under(mediaCol, {u"media-front-coating"}), coatings);
                caps.SetSupportedValues(Under(mediaCol, {u"zdrv-media-coating"}), coatings, true);
            }
            const FeatureIdWithContext jobSize = P({u"media-col", u"zdrv-media-size-option"});
            // Ties the sizes of other collections to the job's, so that the option and both sides
            // share its capabilities. The job's own option is the target and cannot be linked to
            // itself, fax output is left out, and m_linkedSizeOptions keeps a path from being
            // linked again at its next support change.
            if (LeafIs(s, u"zdrv-media-size-option") && caps.IsFeatureSupported(s, true, true) &&
                !Contains(s, u"fax-out-col") && !(s == jobSize) && !m_linkedSizeOptions.count(s)) {
                const FeatureIdWithContext size = Under(context, {u"media-size"});
                caps.AddCapabilitiesAlias(s, jobSize);
                caps.AddCapabilitiesAlias(Under(size, {u"x-dimension"}), P({u"media-col", u"media-size", u"x-dimension"}));
                caps.AddCapabilitiesAlias(Under(size, {u"y-dimension"}), P({u"media-col", u"media-size", u"y-dimension"}));
                m_linkedSizeOptions.insert(s);
            }
            if (outsideMirrors) {
                const SharedFeatureIdSet a = caps.GetSupportedFeatures(owner);
                const SharedFeatureIdSet b = caps.GetSupportedFeatures(mediaCol);
                auto bHas = [&b](const char16_t* keyword) { return b.IsFeatureIdInSet(F(keyword)); };
                // Builds the effective mirror of this media collection. Its parents are added
                // first, zdrv-effective-col and then its media-col, and after them just those
                // members that the regular collection supports.
                if (bHas(u"media-size") || bHas(u"media-type")) {
                    const FeatureIdWithContext e = Under(owner, {u"zdrv-effective-col"});
                    const FeatureIdWithContext em = Under(e, {u"media-col"});
                    if (!a.IsFeatureIdInSet(F(u"zdrv-effective-col")))
                        caps.AddSupportedFeature(owner, F(u"zdrv-effective-col"), true);
                    if (!caps.IsFeatureSupportedInContext(e, F(u"media-col"), true, true))
                        caps.AddSupportedFeature(e, F(u"media-col"), true);
                    std::vector<FeatureId> members;
                    if (bHas(u"media-size"))
                        for (const char16_t* keyword : {u"media-size", u"zdrv-media-size-option", u"zdrv-media-size-units"})
                            if (bHas(keyword)) members.push_back(F(keyword));
                    if (bHas(u"media-type")) members.push_back(F(u"media-type"));
                    caps.AddSupportedFeatures(em, members, true);
                    if (bHas(u"media-size")) {
                        std::vector<FeatureId> dims;
                        // The sides are asked for one by one, so a media-size that supports only
                        // one of them gets a mirror with the same one.
                        for (const char16_t* keyword : {u"x-dimension", u"y-dimension"})
                            if (caps.IsFeatureSupportedInContext(Under(mediaCol, {u"media-size"}), F(keyword), true, true))
                                dims.push_back(F(keyword));
                        caps.AddSupportedFeatures(Under(em, {u"media-size"}), dims, true);
                    }
                    const FeatureIdWithContext effectiveType = Under(em, {u"media-type"});
                    const FeatureIdWithContext regularType = Under(mediaCol, {u"media-type"});
                    // Starts from the values of the regular media type and appends the extra ones,
                    // so the effective type is given the regular choices along with those that
                    // exist only in the driver.
                    auto addTypes = [&](std::vector<ValueId> extra) {
                        std::vector<ValueId> values;
                        caps.GetSupportedValues(regularType, values);
                        values.insert(values.end(), extra.begin(), extra.end());
                        caps.SetSupportedValues(effectiveType, values, true);
                    };
                    if (caps.IsFeatureUserDefinable(em, F(u"media-type"), true) && bHas(u"media-order-count"))
                        addTypes({V(u"media-type", u"zdrv-ordered-stock")});
                    if (bHas(u"media-pre-printed")) {
                        std::vector<ValueId> markers;
                        std::vector<ValueId> printed;
                        caps.GetSupportedValues(Under(mediaCol, {u"media-pre-printed"}), printed);
                        auto listed = [&printed](const char16_t* keyword) {
                            return std::find(printed.begin(), printed.end(), V(u"media-pre-printed", keyword)) !=
                                   printed.end();
                        };
                        // The pre-printed attribute is folded into the media type: each value the
                        // device lists for it becomes a media type of its own, and a value it does
                        // not list adds nothing.
                        if (listed(u"pre-printed")) markers.push_back(V(u"media-type", u"stationery-pre-printed"));
                        if (listed(u"letter-head")) markers.push_back(V(u"media-type", u"stationery-letterhead"));
                        addTypes(markers);
                    }
                    if (bHas(u"media-recycled"))
                        caps.SetSupportedValues(effectiveType, {V(u"media-type", u"stationery-recycled")}, true);
                }
                if (a.IsFeatureIdInSet(F(u"media"))) {
                    std::vector<FeatureId> missing;
                    // Features the owner already has are not added again, and the choice by name
                    // is added only where the owner needs it.
                    if (!a.IsFeatureIdInSet(F(u"zdrv-use-media-by-name")) && IsSupportForUseMediaByNameRequired(owner))
                        missing.push_back(F(u"zdrv-use-media-by-name"));
                    for (const char16_t* keyword : {u"zdrv-media-or-media-key-name", u"zdrv-named-paper-list-origin"})
                        if (!a.IsFeatureIdInSet(F(keyword))) missing.push_back(F(keyword));
                    if (!missing.empty()) caps.AddSupportedFeatures(owner, missing, true);
                    caps.SetSupportedValues(Under(owner, {u"zdrv-named-paper-list-origin"}),
                                            {V(u"zdrv-named-paper-list-origin", u"named-paper-printer"),
                                             V(u"zdrv-named-paper-list-origin", u"named-paper-user")},
                                            true);
                    if (m_pSourceData) {
                        // Named paper has to be chosen deliberately: the supplemental default of
                        // the choice by name is false.
                        m_pSourceData->GetSupplementalDefaultSettings()
                            .GetBooleanFeature(Under(owner, {u"zdrv-use-media-by-name"}))
                            .SetValue(false);
                        if (LeafIs(context, u"pad-printing")) {
                            ListOfFeaturesRef defaults = m_pSourceData->GetDefaultSettings();
                            defaults.GetFeature(Under(context, {u"media-col"}))->SetIsSpecified(true);
                            defaults.GetFeature(P({u"pad-printing", u"cover-back-pad"}))->SetIsSpecified(false);
                            defaults.GetFeature(P({u"pad-printing"}))->SetIsSpecified(false);
                        }
                    }
                } else if (!IsJob(owner) && owner.GetFeatureId().IsContextParentFeature()) {
                    // The owner does not support media, so its naming features have nothing to
                    // name and are withdrawn. The job level is left out; its observers were dealt
                    // with at the top of this case.
                    for (const char16_t* keyword : {u"zdrv-media-or-media-key-name", u"zdrv-named-paper-list-origin",
                                                    u"zdrv-use-media-by-name"})
                        if (a.IsFeatureIdInSet(F(keyword))) caps.MakeFeatureUnsupported(Under(owner, {keyword}));
                }
            }
            return;
        }
        case FEAT_CHANGE_REQUIRED_CHANGED: {
            // Only the members of the job's own media collection.
            if (!LeafIs(context, u"media-col") || !IsJob(ContextOf(context))) return;
            // The notification comes for a change in either direction, so the present state is
            // asked; a feature that is no longer required changes nothing here.
            if (Contains(s, u"zdrv-effective-col") || !caps.IsFeatureRequired(s, true)) return;
            const FeatureIdWithContext effective = P({u"zdrv-effective-col", u"media-col"});
            if (LeafIs(s, u"zdrv-media-size-option")) {
                // The default sizes are written before the effective size becomes required, so the
                // requirement finds a default in place.
                WriteDefaultSizes(s);
                caps.SetRequiredFeatures(effective, {F(u"zdrv-media-size-option"), F(u"media-size")}, true);
            } else if (LeafIs(s, u"media-type")) {
                caps.SetRequiredFeatures(effective, {F(u"media-type")}, true);
            }
            return;
        }
        case FEAT_CHANGE_USER_DEFINABLE_FEATURES_CHANGED:
            // These collections are excluded because the combined name feature belongs beside
            // media, in the owner, and not inside the media collections or their mirrors.
            if (LeafIsOneOf(s, {u"zdrv-effective-col", u"zdrv-application-col", u"media-size", u"media-col"})) return;
            if (caps.IsFeatureUserDefinable(s, F(u"media"), true))
                caps.AddUserDefinableFeature(s, F(u"zdrv-media-or-media-key-name"), true);
            return;
        case FEAT_CHANGE_VALUE_CHANGED:
            if (LeafIsOneOf(s, {u"x-dimension", u"y-dimension"})) {
                // The flag belongs to the caller and lasts for one bundle. The first changed side
                // sets both custom ranges to 1 to 1000 inches, and the other sides in the bundle
                // return here.
                if (dimensionRangesDone) return;
                dimensionRangesDone = true;
                for (const char16_t* keyword : {u"zdrv-media-size-custom-width", u"zdrv-media-size-custom-length"})
                    caps.SetDimensionRange(P({keyword}), Dimension(1.0, Dimension::INCHES),
                                           Dimension(1000.0, Dimension::INCHES));
            } else if (LeafIs(s, u"media-type")) {
                const FeatureIdWithContext q = ContextOf(context);
                // A change of the regular media type is copied to the effective one beside it. A
                // change of the effective type is not copied any further; it only has stationery2
                // taken out, so the two branches do not feed each other in a circle.
                if (LeafIs(q, u"zdrv-effective-col"))
                    caps.RemoveSupportedValues(s, {V(u"media-type", u"stationery2")});
                else if (LeafIs(context, u"media-col"))
                    caps.CopySupportedValues(s, Under(q, {u"zdrv-effective-col", u"media-col", u"media-type"}));
            } else if (LeafIs(s, u"zdrv-media-size-option")) {
                // The media-size conditions hold sets computed from these supported values, so the
                // sets of this option are filled anew.
                RecomputeMediaSizeConditions(s);
            }
            return;
        default:
            return;
    }
}
