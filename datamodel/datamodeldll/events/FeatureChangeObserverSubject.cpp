/*
 * Builds the key under which feature changes are registered and looked up: a feature path, a kind
 * and an instance, with a hash computed once from all three. The main constructor normalises
 * capability paths, while the second one reuses an already normalised path for another instance or
 * kind. Exact comparisons start with the stored hash, so it must be recomputed whenever a part
 * changes. Wildcard comparisons go part by part, and GetMatchKey condenses the parts into one
 * number.
 */
#include "datamodel/datamodeldll/events/FeatureChangeObserverSubject.h"

#include <functional>
#include "datamodel/attributes/CapabilityIdWithContext.h"
#include "datamodel/attributes/FeatureIdWithContext.h"

using namespace DataModelIds;

namespace {

const FeatureChangeObserverSubject* AsFeatureChangeSubject(const IObserverSubject& subject) {
    // The tag stands in for a dynamic cast; the static cast below is valid only because this
    // class's constructors set that tag.
    if (subject.GetIObserverSubjectType() != IObserverSubject::IOSET_FEATURECHANGE) return nullptr;
    return static_cast<const FeatureChangeObserverSubject*>(&subject);
}

// Capability paths are the only paths of their kind (told apart without a
// dynamic cast, which every notification would pay for).
const CapabilityIdWithContext* AsCapabilityPath(const SettingIdWithContext* setting) {
    if (!setting || setting->GetSettingIdType() != AttributeId::AIDE_CAPABILITY) return nullptr;
    return static_cast<const CapabilityIdWithContext*>(setting);
}

FeatureChangeObserverSubject::SettingPtr FeaturePathOf(const FeatureChangeObserverSubject::SettingPtr& setting) {
    const CapabilityIdWithContext* capability = AsCapabilityPath(setting.Get());
    // Other paths are shared as they are. A capability path gets a fresh clone of its feature
    // path, so two subjects made from the same capability path hold different objects and must be
    // compared by content.
    if (!capability) return setting;
    return FeatureChangeObserverSubject::SettingPtr(capability->GetFeatureIdWithContext()->Clone().release());
}

FeatureChangeId CapabilityChange(const SettingIdWithContext& setting, const FeatureChangeId& change) {
    const CapabilityIdWithContext* capability = AsCapabilityPath(&setting);
    // Only an exact value change is translated. A wildcard kind on a capability path stays a
    // wildcard and so covers every kind of change of the whole feature, not just those of that
    // capability.
    if (!capability || change != FEAT_CHANGE_VALUE_CHANGED) return change;
    switch (capability->GetCapabilityId().GetCapabilityTypeEnum()) {
        case CAPTYPE_SUPPORTED_FEATURES:
            return FEAT_CHANGE_SUPPORTED_FEATURES_CHANGED;
        case CAPTYPE_REQUIRED_FEATURES:
            return FEAT_CHANGE_REQUIRED_FEATURES_CHANGED;
        case CAPTYPE_USER_DEFINABLE:
            return FEAT_CHANGE_USER_DEFINABLE_FEATURES_CHANGED;
        default:
            return change;
    }
}

}  // namespace

FeatureChangeObserverSubject::FeatureChangeObserverSubject(const SettingsInstanceId& instance,
                                                           const SettingPtr& setting, const FeatureChangeId& change)
    : IObserverSubject(IOSET_FEATURECHANGE, false),
      m_spSetting(FeaturePathOf(setting)),
      m_change(change),
      m_instance(instance),
      m_uiHashValue(0) {
    // Taken from the kind before it is mapped, which is harmless: mapping turns one exact kind
    // into another and never adds or removes a wildcard.
    SetHasWildcards(ComputeHasWildcards());
    // Needs the caller's path, as m_spSetting already holds the feature path and no longer tells
    // which capability it was. A value change of the required-features capability thus ends up as
    // the feature path with FEAT_CHANGE_REQUIRED_FEATURES_CHANGED.
    m_change = CapabilityChange(*setting, change);
    // Must come last, after the kind has its final value, or equal subjects could hash
    // differently.
    m_uiHashValue = CalculateFeatureChangeObserverSubjectChecksum();
}

FeatureChangeObserverSubject::FeatureChangeObserverSubject(const FeatureChangeObserverSubject& subject,
                                                           const SettingsInstanceId& instance,
                                                           const FeatureChangeId& change, bool noWildcards)
    : IObserverSubject(IOSET_FEATURECHANGE, false),
      m_spSetting(subject.m_spSetting),
      m_change(change),
      m_instance(instance),
      m_uiHashValue(0) {
    // The caller's word is taken when noWildcards is true, so pass it only if instance, kind and
    // path are all exact. The kind is not mapped here either.
    SetHasWildcards(!noWildcards && ComputeHasWildcards());
    m_uiHashValue = CalculateFeatureChangeObserverSubjectChecksum();
}

FeatureChangeObserverSubject::FeatureChangeObserverSubject(const FeatureChangeObserverSubject& other)
    : IObserverSubject(other),
      m_spSetting(other.m_spSetting),
      m_change(other.m_change),
      m_instance(other.m_instance),
      m_uiHashValue(other.m_uiHashValue) {}

FeatureChangeObserverSubject& FeatureChangeObserverSubject::operator=(const FeatureChangeObserverSubject& other) {
    IObserverSubject::operator=(other);
    m_spSetting = other.m_spSetting;
    m_change = other.m_change;
    m_instance = other.m_instance;
    // The hash is copied along with the parts it was computed from, so it needs no new
    // calculation.
    m_uiHashValue = other.m_uiHashValue;
    return *this;
}

FeatureChangeObserverSubject::~FeatureChangeObserverSubject() = default;

bool FeatureChangeObserverSubject::ComputeHasWildcards() const {
    return m_instance.IsWildcard() || m_change.IsWildcard() || m_spSetting->ContainsWildcards();
}

unsigned FeatureChangeObserverSubject::CalculateChecksum(uint32_t settingChecksum, unsigned change, unsigned instance) {
    // Unsigned arithmetic, so a large sum wraps around. With checksum 1000, kind 2 and instance 1
    // it is 1000 + 26624 + 7168 = 34792.
    const uint32_t x = settingChecksum + change * 0x3400u + instance * 0x1C00u;
    // Park-Miller by Schrage's method, on the value read as signed.
    const int32_t seed = static_cast<int32_t>(x);
    const int32_t q = seed / 127773;
    const int32_t r = seed % 127773;
    // Equals 16807 times the seed modulo 0x7FFFFFFF without the overflow of multiplying directly:
    // r stays within 127772 either way, so 16807 * r fits in 32 bits. Seed 127773 gives q = 1, r =
    // 0 and h = -2836, which the next line lifts to 2147480811.
    int32_t h = 16807 * r - 2836 * q;
    // The result lies between 0 and 0x7FFFFFFE, also for a negative seed, whose quotient and
    // remainder are negative or zero.
    if (h < 0) h += 0x7FFFFFFF;
    return static_cast<unsigned>(h);
}

unsigned FeatureChangeObserverSubject::CalculateFeatureChangeObserverSubjectChecksum() const {
    return CalculateChecksum(m_spSetting->GetSettingIdWithContextChecksum(), m_change.GetValueForChecksum(),
                             m_instance.GetValueForChecksum());
}

bool FeatureChangeObserverSubject::IsEqual(const IObserverSubject& other) const {
    const FeatureChangeObserverSubject* subject = AsFeatureChangeSubject(other);
    // The hash rejects most unequal pairs cheaply but cannot prove equality, so the parts are
    // still compared, the path last and only if the two do not share it.
    return subject && m_uiHashValue == subject->m_uiHashValue && m_change == subject->m_change &&
           m_instance == subject->m_instance &&
           (m_spSetting.Get() == subject->m_spSetting.Get() || m_spSetting->IsEqual(*subject->m_spSetting));
}

bool FeatureChangeObserverSubject::IsEqualWithWildcards(const IObserverSubject& other) const {
    const FeatureChangeObserverSubject* subject = AsFeatureChangeSubject(other);
    // The hash has no place here, since a wildcard hashes differently from the exact values it
    // matches.
    return subject && m_change.IsEqualWithWildcards(subject->m_change) &&
           m_instance.IsEqualWithWildcards(subject->m_instance) &&
           m_spSetting->IsEqualWithWildcards(*subject->m_spSetting);
}

bool FeatureChangeObserverSubject::IsEqualWithWildcardsOnlyOnRight(const IObserverSubject& other) const {
    const FeatureChangeObserverSubject* subject = AsFeatureChangeSubject(other);
    return subject && m_change.IsEqualWithWildcardsOnlyOnRight(subject->m_change) &&
           m_instance.IsEqualWithWildcardsOnlyOnRight(subject->m_instance) &&
           m_spSetting->IsEqualFeatureWithWildcardsOnlyOnRight(*subject->m_spSetting);
}

bool FeatureChangeObserverSubject::LessThan(const IObserverSubject& other) const {
    const FeatureChangeObserverSubject* subject = AsFeatureChangeSubject(other);
    if (!subject) return std::less<const void*>()(this, &other);
    // The hash leads for speed, so the order has no meaning for a reader. It only has to be
    // consistent, and to treat two subjects as equivalent just when IsEqual does.
    if (m_uiHashValue != subject->m_uiHashValue) return m_uiHashValue < subject->m_uiHashValue;
    if (m_instance != subject->m_instance) return m_instance < subject->m_instance;
    if (m_change != subject->m_change) return m_change < subject->m_change;
    // Copies of one subject share their path.
    if (m_spSetting.Get() == subject->m_spSetting.Get()) return false;
    return m_spSetting->LessThan(*subject->m_spSetting);
}

std::unique_ptr<IObserverSubject> FeatureChangeObserverSubject::Clone() const {
    return std::unique_ptr<IObserverSubject>(new FeatureChangeObserverSubject(*this));
}

SharedPtr<IObserverSubject> FeatureChangeObserverSubject::CloneShared() const {
    return SharedPtr<IObserverSubject>::MakeAs<FeatureChangeObserverSubject>(*this);
}

CZString FeatureChangeObserverSubject::GetDumpDisplayString(bool verbose) const {
    CZString text;
    // The temporary strings live until the end of this statement, so their c_str pointers stay
    // valid during the formatting.
    text.Format(u"FeatureChangeObserverSubject: %s | %s | %s", m_instance.GetEnumDebugDisplayString().c_str(),
                m_change.GetDumpDisplayString(verbose).c_str(), m_spSetting->GetDumpDisplayString(verbose).c_str());
    return text;
}

unsigned FeatureChangeObserverSubject::GetMatchKey() const {
    // A byte from a number of an enumeration and its first, 0 past 255.
    auto code = [](unsigned number, unsigned first) {
        // Adding 1 keeps 0 free for "says nothing": a number equal to the first gives 1, one 254
        // above it gives 255, and anything lower or further away gives 0.
        return number >= first && number - first < 255 ? number - first + 1 : 0u;
    };
    const FeatureChangeEnum change = m_change.GetFeatureChangeEnum();
    // The narrower wildcard gets 0 as well, since a byte cannot express the one kind it excludes;
    // that exclusion shows only in the full comparison.
    const bool anyKind = change == FEAT_CHANGE_ANY || change == FEAT_CHANGE_ANY_BUT_PARENT_SPECIFIED_OR_CREATED;
    const unsigned instance = m_instance.IsWildcard() ? 0u : code(m_instance.GetValueForChecksum(), SETTINGS_ANY);
    const unsigned kind = anyKind ? 0u : code(m_change.GetValueForChecksum(), FEAT_CHANGE_ANY);
    // A byte of a checksum (0 where it says nothing).
    auto fold = [](uint32_t checksum) { return (checksum ^ checksum >> 8 ^ checksum >> 16 ^ checksum >> 24) & 0xffu; };
    // Both start at 0, the value that folds to a byte saying nothing.
    uint32_t first = 0, last = 0;
    m_spSetting->GetEndChecksumsForWildcardMatch(first, last);
    // Folding XORs the four bytes of a checksum, so 0x12345678 becomes 0x08. Different checksums
    // can share a byte, and a non-zero one such as 0x01010101 can fold to 0, so agreeing keys do
    // not prove a match and IsEqualWithWildcardsOnlyOnRight has to confirm it.
    return instance << 24 | kind << 16 | fold(first) << 8 | fold(last);
}

int FeatureChangeObserverSubject::GetEnum() const { return m_spSetting->GetSetting().GetFeatureEnum(); }
