/*
 * Keeps the cover option and the two cover collections in step through observer callbacks.
 * Construction reads the support flags and then subscribes; from there ProcessNotification
 * condenses each bundle into a few flags and runs at most one of two syncs, option to covers or
 * covers to option. An option change that meets missing support stays pending and is retried when
 * a support change arrives. The deleting methods write the settings directly and set the option
 * after the cover has been removed.
 */
#include "datamodel/specialpages/Covers.h"
#include "datamodel/attributes/SetOfSettingIds.h"
#include "datamodel/datamodeldll/featureservices/DataModelFeatureServices.h"
#include "datamodel/datamodeldll/events/FeatureChangeNotification.h"
#include "datamodel/specialpages/SpecialPageSummaryItem.h"
#include "datamodel/specialpages/SpecialPagesSummaryItemList.h"
#include "utilities/observermanager/NotificationBundle.h"
#include "datamodel/specialpages/SpecialPageIds.h"

using namespace DataModelIds;
using namespace DataModelIds::SpecialPageIds;

namespace {

FeatureIdWithContext Job(tagFeatureEnum feature) { return FeatureIdWithContext(FeatureId(feature)); }

// Path of the cover followed by a wildcard member. The change subscriptions use it so that a
// change to a member inside the cover collection is reported as well.
FeatureIdWithContext AnyMemberOf(tagFeatureEnum cover) {
    FeatureIdWithContext path{FeatureId(cover)};
    path.PushFeature(FeatureId(FEATURE_ANY));
    return path;
}

bool Is(const ValueId& value, tagValueEnum expected) { return value == ValueId(expected); }

}  // namespace

// ---- CoverItem

CoverItem::CoverItem(Settings& settings, const FeatureIdWithContext& context, Which_Cover_Enum which)
    : SpecialPageItem(settings, context), m_eWhich(which) {}

FeatureId CoverItem::GetRootFeatureId() const { return FeatureId(m_eWhich == FRONT_COVER ? kCoverFront : kCoverBack); }

std::unique_ptr<CoverItem> CoverItem::CloneItem() const { return std::unique_ptr<CoverItem>(new CoverItem(*this)); }

// Equality means the same side and the same path. The values stored below that path, such as the
// cover type, are not compared.
bool CoverItem::operator==(const CoverItem& other) const {
    return m_eWhich == other.m_eWhich && GetFeatureIdWithContext() == other.GetFeatureIdWithContext();
}

bool CoverItem::IsEqual(const SpecialPageItem& other) const {
    const CoverItem* cover = dynamic_cast<const CoverItem*>(&other);
    return cover && *this == *cover;
}

// An item of another type is never ordered after a cover here: the cast gives null and the result
// is false. Between covers the enum values decide, so front (0) comes before back (1).
bool CoverItem::LessThan(const SpecialPageItem& other) const {
    const CoverItem* cover = dynamic_cast<const CoverItem*>(&other);
    return cover && *this < *cover;
}

// Any result other than 1 counts as blank, and the short circuit then keeps the unread type from
// being compared.
bool CoverItem::IsCoverBlank() const {
    ValueId type;
    return GetSettings().GetOptionValue(MemberPath(kCoverType), type) != 1 || Is(type, kPrintNone);
}

bool CoverItem::IsAnInstanceOf(const SpecialPageItem& item) { return dynamic_cast<const CoverItem*>(&item) != nullptr; }

CZString CoverItem::GetDisplayName(Which_Cover_Enum which) {
    return CZString(which == FRONT_COVER ? u"Front Cover" : u"Back Cover");
}

CZString CoverItem::GetDumpDisplayString(bool verbose) const {
    CZString text;
    text.Format(u"CoverItem - '%s' for %s", SpecialPageItem::GetDumpDisplayString(verbose).c_str(),
                GetDisplayName(m_eWhich).c_str());
    return text;
}

// ---- Covers

Covers::Covers(FeatureServices& services, Settings& settings)
    : m_services(services), m_settings(settings), m_front(settings, Job(kCoverFront), CoverItem::FRONT_COVER),
      m_back(settings, Job(kCoverBack), CoverItem::BACK_COVER), m_frontCopy(m_front), m_backCopy(m_back) {
    // The notifications report only later changes, so the flags need their starting values from a
    // direct query.
    ReadSupport();
    RegisterForSupportNotifications();
    RegisterForChangeNotifications();
}

// m_bRegistered is deliberately absent from the list: it keeps its default of false, so the
// guarded registration below really subscribes the new object. The copy subscribes even when the
// source had its change subscriptions removed.
Covers::Covers(const Covers& other)
    : IObserver(other), m_services(other.m_services), m_settings(other.m_settings),
      m_bOptionsSupported(other.m_bOptionsSupported), m_bFrontSupported(other.m_bFrontSupported),
      m_bBackSupported(other.m_bBackSupported), m_bOptionSyncPending(other.m_bOptionSyncPending),
      m_front(other.m_front), m_back(other.m_back), m_frontCopy(other.m_frontCopy), m_backCopy(other.m_backCopy) {
    RegisterForSupportNotifications();
    RegisterForChangeNotifications();
}

// The services and settings references cannot be rebound, so this object stays tied to its own.
// m_bRegistered is left alone too, because it describes the subscriptions of this object and not
// those of the source.
Covers& Covers::operator=(const Covers& other) {
    if (this == &other) return *this;
    m_bOptionsSupported = other.m_bOptionsSupported;
    m_bFrontSupported = other.m_bFrontSupported;
    m_bBackSupported = other.m_bBackSupported;
    m_bOptionSyncPending = other.m_bOptionSyncPending;
    m_front = other.m_front;
    m_back = other.m_back;
    m_frontCopy = other.m_frontCopy;
    m_backCopy = other.m_backCopy;
    return *this;
}

// Both groups of subscriptions are withdrawn here, since the services were handed a reference to
// this object that must not outlive it.
Covers::~Covers() {
    UnregisterForChangeNotifications();
    UnregisterForSupportNotifications();
}

// Only the two current items count; support flags, the pending state and the subscriptions do not
// affect equality.
bool Covers::operator==(const Covers& other) const { return m_front == other.m_front && m_back == other.m_back; }

void Covers::ReadSupport() {
    m_bOptionsSupported = m_services.IsFeatureSupported(Job(kCoverOptions), true);
    m_bFrontSupported = m_services.IsFeatureSupported(Job(kCoverFront), true);
    m_bBackSupported = m_services.IsFeatureSupported(Job(kCoverBack), true);
}

void Covers::RegisterForSupportNotifications() {
    for (tagFeatureEnum feature : {kCoverFront, kCoverBack, kCoverOptions})
        m_services.RegisterObserver(*this, SETTINGS_CAPABILITIES, Job(feature), FEAT_CHANGE_SUPPORTED_CHANGED,
                                    OBSERVER_PRIORITY_FEATURES_SUPPORTED_SYNC);
}

// The arguments must mirror those of the registration, feature by feature and with the same
// priority; change both methods together.
void Covers::UnregisterForSupportNotifications() {
    for (tagFeatureEnum feature : {kCoverFront, kCoverBack, kCoverOptions})
        m_services.UnregisterObserver(*this, SETTINGS_CAPABILITIES, Job(feature), FEAT_CHANGE_SUPPORTED_CHANGED,
                                      OBSERVER_PRIORITY_FEATURES_SUPPORTED_SYNC);
}

// The subscriptions name the covers' own settings instance, so covers of
// another instance never follow changes of the current settings.
void Covers::ChangeSubscriptions(bool add) {
    const SettingsInstanceId& instance = m_settings.GetSettingsInstanceId();
    // The option is a single value and is watched by its own path, while the covers are
    // collections and are watched through their members.
    for (const FeatureIdWithContext& path : {Job(kCoverOptions), AnyMemberOf(kCoverFront), AnyMemberOf(kCoverBack)}) {
        if (add)
            m_services.RegisterObserver(*this, instance, path, FEAT_CHANGE_VALUE_CHANGED, OBSERVER_PRIORITY_PRIVILEGED);
        else
            m_services.UnregisterObserver(*this, instance, path, FEAT_CHANGE_VALUE_CHANGED, OBSERVER_PRIORITY_PRIVILEGED);
    }
    // Remembering the state lets the two public methods be called repeatedly without subscribing
    // or unsubscribing twice.
    m_bRegistered = add;
}

void Covers::RegisterForChangeNotifications() {
    if (!m_bRegistered) ChangeSubscriptions(true);
}

void Covers::UnregisterForChangeNotifications() {
    if (m_bRegistered) ChangeSubscriptions(false);
}

// Any result other than 1 is turned into a default ValueId, so callers never act on what a failed
// read may have left in the variable.
ValueId Covers::ReadOption() const {
    ValueId value;
    if (m_settings.GetOptionValue(Job(kCoverOptions), value) != 1) return ValueId();
    return value;
}

void Covers::SetOption(tagValueEnum value) { m_settings.SetOptionValue(Job(kCoverOptions), ValueId(value)); }

// Both covers must be supported even when just one is asked about. Front-only answers true for the
// front and false for the back; the two both-values answer true for either side. Without useCached
// the refreshed flags are stored, so later cached calls see them too.
bool Covers::OptionAsks(bool front, bool useCached) {
    if (!useCached) {
        m_bFrontSupported = m_services.IsFeatureSupported(Job(kCoverFront), true);
        m_bBackSupported = m_services.IsFeatureSupported(Job(kCoverBack), true);
    }
    if (!m_bFrontSupported || !m_bBackSupported) return false;
    ValueId value;
    if (m_settings.GetOptionValue(Job(kCoverOptions), value) == 3) return false;
    if (Is(value, kCoverBothSame) || Is(value, kCoverBothDifferent)) return true;
    return Is(value, front ? kCoverFrontOnly : kCoverBackOnly);
}

bool Covers::IsAFrontCover(bool useCachedSupportFlags) { return OptionAsks(true, useCachedSupportFlags); }

bool Covers::IsABackCover(bool useCachedSupportFlags) { return OptionAsks(false, useCachedSupportFlags); }

void Covers::ProcessNotification(const INotification& notification, unsigned) {
    const NotificationBundle* bundle = dynamic_cast<const NotificationBundle*>(&notification);
    if (!bundle) return;
    // The changes are collected over the whole bundle first, so several changes to one cover lead
    // to a single sync.
    bool option = false, front = false, back = false;
    bool optionSupport = false, frontSupport = false, backSupport = false;
    const FeatureIdWithContext optionPath = Job(kCoverOptions);
    const FeatureIdWithContext frontPath = Job(kCoverFront);
    const FeatureIdWithContext backPath = Job(kCoverBack);
    for (NotificationBundleIterator it = bundle->GetIterator(); it.MoreNotifications();) {
        const FeatureChangeNotification* change = dynamic_cast<const FeatureChangeNotification*>(&it.GetNext());
        if (!change) continue;
        const SettingIdWithContext& path = change->GetSettingIdWithContext();
        // Value changes count only when they come from this object's own settings instance;
        // support changes come from the capabilities instance.
        if (change->GetSettingsInstanceId() == m_settings.GetSettingsInstanceId()) {
            if (path.IsEqual(optionPath))
                option = true;
            else if (path.StartsWith(frontPath))
                front = true;
            else if (path.StartsWith(backPath))
                back = true;
        } else if (change->GetSettingsInstanceId() == SettingsInstanceId(SETTINGS_CAPABILITIES)) {
            optionSupport = optionSupport || path.IsEqual(optionPath);
            frontSupport = frontSupport || path.IsEqual(frontPath);
            backSupport = backSupport || path.IsEqual(backPath);
        }
    }
    // The flags are refreshed before the sync is chosen, because both sync methods start by
    // testing AllSupported.
    if (optionSupport) m_bOptionsSupported = m_services.IsFeatureSupported(optionPath, true);
    if (frontSupport) m_bFrontSupported = m_services.IsFeatureSupported(frontPath, true);
    if (backSupport) m_bBackSupported = m_services.IsFeatureSupported(backPath, true);
    // This is where a waiting option gets its turn. If the option was changed while the back cover
    // was unsupported, the notification that brings the back cover's support ends up here and is
    // handled like a fresh option change.
    if ((optionSupport || frontSupport || backSupport) && AllSupported() && m_bOptionSyncPending) option = true;
    // The option wins when the option and a cover changed in the same bundle; the covers are then
    // rewritten from it.
    if (option)
        ApplyOptionToCovers();
    else if (front || back)
        ApplyCoversToOption(front, back);
}

// The pending flag is raised before the support test and lowered only at the end, so the early
// return leaves the request waiting for ProcessNotification.
void Covers::ApplyOptionToCovers() {
    m_bOptionSyncPending = true;
    if (!AllSupported()) return;
    // A value that matches none of the cases below leaves both flags false, which switches both
    // covers off.
    const ValueId value = ReadOption();
    bool front = false, back = false;
    if (Is(value, kCoverFrontOnly)) {
        front = true;
    } else if (Is(value, kCoverBackOnly)) {
        back = true;
    } else if (Is(value, kCoverBothDifferent)) {
        front = back = true;
    } else if (Is(value, kCoverBothSame)) {
        front = back = true;
        const FeatureIdWithContext frontPath = Job(kCoverFront);
        const FeatureIdWithContext backPath = Job(kCoverBack);
        if (!m_settings.AreValuesTheSame(frontPath, backPath)) {
            // The back cover is the source only when it alone is specified. In the other cases,
            // both specified or neither, the front cover overwrites the back.
            if (m_settings.IsSpecified(backPath) && !m_settings.IsSpecified(frontPath))
                m_settings.CopyValueToSettingId(backPath, frontPath);
            else
                m_settings.CopyValueToSettingId(frontPath, backPath);
        }
    }
    // The specified states are written last because the choice of the copy source above depends on
    // the old ones.
    m_settings.SetIsSpecified(Job(kCoverFront), front);
    m_settings.SetIsSpecified(Job(kCoverBack), back);
    m_bOptionSyncPending = false;
}

// A change to a cover replaces a waiting option: the pending flag is dropped even when missing
// support prevents the sync itself.
void Covers::ApplyCoversToOption(bool frontChanged, bool backChanged) {
    m_bOptionSyncPending = false;
    if (!AllSupported()) return;
    const FeatureIdWithContext frontPath = Job(kCoverFront);
    const FeatureIdWithContext backPath = Job(kCoverBack);
    const bool front = m_settings.IsSpecified(frontPath);
    const bool back = m_settings.IsSpecified(backPath);
    const ValueId current = ReadOption();
    tagValueEnum next;
    // The option follows from which covers are specified: neither gives none, one gives that side
    // only. With both, an existing both-same is kept and anything else becomes both-different, for
    // example front-only after the back cover was switched on.
    if (!front) {
        next = back ? kCoverBackOnly : kCoverNone;
    } else if (!back) {
        next = kCoverFrontOnly;
    } else if (Is(current, kCoverBothSame)) {
        next = kCoverBothSame;
        if (!m_settings.AreValuesTheSame(frontPath, backPath)) {
            // To keep both-same true, the side that changed alone is copied over the other one.
            if (backChanged && !frontChanged)
                m_settings.CopyValueToSettingId(backPath, frontPath);
            else if (frontChanged && !backChanged)
                m_settings.CopyValueToSettingId(frontPath, backPath);
        }
    } else {
        next = kCoverBothDifferent;
    }
    SetOption(next);
}

void Covers::RemoveCoverAndSetToDefaults(const FeatureIdWithContext& cover) {
    MassSetScope massSet(m_services);
    // The driver defaults belong to the current settings; covers of another
    // instance are only marked unspecified.
    if (m_settings.GetSettingsInstanceId() == SettingsInstanceId(SETTINGS_CURRENT)) {
        SetOfSettingIds settings;
        settings.InsertSetting(cover);
        m_services.SetToDefaultValues(settings, FPE_DRIVER_DEFAULTS_FEATURES, IOECONTEXT_EXCLUSIVE, IOEFE_INCLUSIVE);
    }
    // This comes after the defaults so that the cover ends up unspecified whatever applying them
    // did to its state; a specified collection would count as an existing cover.
    m_settings.SetIsSpecified(cover, false);
}

void Covers::DeleteItem(const SpecialPageItem& item) {
    const CoverItem* cover = dynamic_cast<const CoverItem*>(&item);
    if (!cover) return;
    if (cover->GetWhichCover() == CoverItem::FRONT_COVER) {
        RemoveCoverAndSetToDefaults(Job(kCoverFront));
        // The other side is judged by the option, using the cached flags. With both covers on,
        // deleting the front leaves back-only; with front-only, it leaves none.
        if (IsABackCover(true)) {
            SetOption(kCoverBackOnly);
            // The item goes back to the copy kept since construction or the last DeleteAllItems.
            m_front = m_frontCopy;
        } else {
            SetOption(kCoverNone);
        }
    } else {
        RemoveCoverAndSetToDefaults(Job(kCoverBack));
        if (IsAFrontCover(true)) {
            SetOption(kCoverFrontOnly);
            m_back = m_backCopy;
        } else {
            SetOption(kCoverNone);
        }
    }
}

// The items are handled one at a time, each seeing the option left by the one before. With both
// covers on, deleting front and then back moves the option to back-only and then to none. The
// result is true even for an empty list.
bool Covers::DeleteItems(const std::vector<const CoverSummaryItem*>& items) {
    for (const CoverSummaryItem* item : items) DeleteItem(item->GetCoverItem());
    return true;
}

void Covers::DeleteAllItems() {
    ReadSupport();
    // A waiting option is discarded, since it could otherwise bring covers back once support
    // returns.
    m_bOptionSyncPending = false;
    m_front = CoverItem(m_settings, Job(kCoverFront), CoverItem::FRONT_COVER);
    m_back = CoverItem(m_settings, Job(kCoverBack), CoverItem::BACK_COVER);
    // The copies are renewed along with the items, because DeleteItem restores from them.
    m_frontCopy = m_front;
    m_backCopy = m_back;
    RemoveCoverAndSetToDefaults(Job(kCoverFront));
    RemoveCoverAndSetToDefaults(Job(kCoverBack));
    SetOption(kCoverNone);
}

// Support is read once up front, which lets both queries below use the cached flags. With
// onlyBlank, a blank front cover gets the size while a printed back cover is left as it is.
void Covers::EnsurePaperSizeIsSpecified(const Dimension& width, const Dimension& height, bool onlyBlank) {
    m_bFrontSupported = m_services.IsFeatureSupported(Job(kCoverFront), true);
    m_bBackSupported = m_services.IsFeatureSupported(Job(kCoverBack), true);
    if (!m_bFrontSupported || !m_bBackSupported) return;
    if (IsAFrontCover(true) && (!onlyBlank || m_front.IsCoverBlank())) m_front.EnsurePaperSizeIsSpecified(width, height);
    if (IsABackCover(true) && (!onlyBlank || m_back.IsCoverBlank())) m_back.EnsurePaperSizeIsSpecified(width, height);
}

// What is listed depends on the specified collections and not on the option, with the front cover
// ahead of the back.
void Covers::AddSummaryItemsToSummaryItemList(SpecialPagesSummaryItemList& list) const {
    if (m_settings.IsSpecified(Job(kCoverFront)))
        list.AddSummaryItem(std::unique_ptr<SpecialPageSummaryItem>(new CoverSummaryItem(m_front)));
    if (m_settings.IsSpecified(Job(kCoverBack)))
        list.AddSummaryItem(std::unique_ptr<SpecialPageSummaryItem>(new CoverSummaryItem(m_back)));
}
