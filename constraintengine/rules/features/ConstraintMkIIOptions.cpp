/*
 * Stores the settings of a constraint as optional fields and works out the effective values when
 * they are read. Constructors set one field, or a small group for a synchronisation, and operator|
 * layers the right operand over the left. Because unset fields stay unset through copying and
 * merging, a default that depends on the constraint type follows whatever type the final merge
 * has. The dump methods turn stored numbers into text through the name tables at the top, marking
 * most defaults with a star when asked to show them.
 */
#include "constraintengine/rules/features/ConstraintMkIIOptions.h"

#include "utilities/utilitiesdll/strings/ZelorUtilities.h"
#include "utilities/utilitiesdll/memory/SmallShared.h"

namespace {

// One row of a table that turns a number into its dump text.
struct Name {
    int value;
    const WCHAR* name;
};

// The numbers here are written out and have to agree with the enumeration's constants. A constant
// without a row gives empty text and so drops out of the dump. The same holds for the tables
// below.
const Name kTypeNames[] = {{10, u"CT_INTERATTRIBUTE_RESTRICTION"},
                           {11, u"CT_INTERATTRIBUTE_PREFERENCE"},
                           {12, u"CT_INTERATTRIBUTE_SYNCHRONIZATION"}};
const Name kDisableNames[] = {{20, u"DBE_DISABLE_VALUES_ONLY"},
                              {21, u"DBE_DISABLE_CONTROLS"},
                              {22, u"DBE_DISABLE_CONTROLS_AND_HIDE"},
                              {23, u"DBE_DISABLE_CONTROLS_AND_CLEAR"},
                              {24, u"DBE_DISABLE_NOTHING"}};
const Name kRemovalNames[] = {{30, u"CRE_ALLOW_CAPABILITY_REMOVAL"}, {31, u"CRE_PREVENT_CAPABILITY_REMOVAL"}};
const Name kFeaturePriorityNames[] = {{40, u"DFP_DISABLE_IF_LOWER_FEATURE_PRIORITY"},
                                      {41, u"DFP_DISABLE_REGARDLESS_OF_FEATURE_PRIORITY"}};
const Name kRollbackNames[] = {{50, u"RB_ALLOW_ROLLBACK"}, {51, u"RB_PREVENT_ROLLBACK"}};
const Name kCbrNames[] = {{60, u"CBR_FALSE"}, {61, u"CBR_TRUE"}};
const Name kDebugNames[] = {{70, u"CDBG_CONSTRAINT_DEBUG_NONE"},
                            {71, u"CDBG_CONSTRAINT_DEBUG_USE_1ST_GEN_ENGINE"},
                            {72, u"CDBG_CONSTRAINT_DEBUG_TEST"}};
// The numbers have gaps. 26010, which GetPriority returns for a preference, has no row, so a
// priority explicitly set to it adds nothing to the dump.
const Name kPriorityNames[] = {{26001, u"OBSERVER_PRIORITY_LISTOFVALUES_FILTERING"},
                               {26002, u"OBSERVER_PRIORITY_FEATURES_SUPPORTED_SYNC"},
                               {26003, u"OBSERVER_PRIORITY_VALUES_SUPPORTED_SYNC"},
                               {26004, u"OBSERVER_PRIORITY_REQUIRED_FEATURE_ENFORCEMENT"},
                               {26006, u"OBSERVER_PRIORITY_FEATURE_SYNC_HIGH"},
                               {26007, u"OBSERVER_PRIORITY_FEATURE_SYNC"},
                               {26008, u"OBSERVER_PRIORITY_FEATURE_SYNC_LOW"},
                               {26011, u"OBSERVER_PRIORITY_CONSTRAINTS_PRIVILEGED"},
                               {26012, u"OBSERVER_PRIORITY_CONSTRAINTS"},
                               {26013, u"OBSERVER_PRIORITY_CONSTRAINTS_LOW"},
                               {26014, u"OBSERVER_PRIORITY_CONSTRAINTS_DELAY_COLLECTIONS_ON_IMPORT"},
                               {26016, u"OBSERVER_PRIORITY_PRIVILEGED"},
                               {26018, u"OBSERVER_PRIORITY_DELAYED"},
                               {26020, u"OBSERVER_PRIORITY_FEATURE_READ_ONLY"}};

// The table length is deduced from the array, so adding a row needs no count to be updated. A
// number not found gives an empty string, which callers treat as nothing to show.
template <size_t N>
CZString NameOf(const Name (&names)[N], int value) {
    for (const Name& n : names)
        if (n.value == value) return CZString(n.name);
    return CZString();
}

// The text of one optional enumeration field.
template <class T, size_t N>
CZString FieldText(const std::optional<T>& field, const Name (&names)[N], bool showDefault, int defaultValue) {
    // A stored value is shown without a star even when it equals the default, so the star tells a
    // reader that nothing was set.
    if (field) return NameOf(names, *field);
    if (!showDefault) return CZString();
    // An unset rollback field gives "*RB_ALLOW_ROLLBACK" with showDefault, and empty text without
    // it.
    return CZString(u"*") + NameOf(names, defaultValue);
}

// Unset orders first, then by value.
template <class T>
int CompareOptional(const std::optional<T>& a, const std::optional<T>& b) {
    // Once both sides agree on being set or unset, testing a alone is enough before both are
    // dereferenced.
    if (a.has_value() != b.has_value()) return a.has_value() ? 1 : -1;
    if (!a) return 0;
    return *a < *b ? -1 : (*b < *a ? 1 : 0);
}

// Being set is what counts, not the value: a right operand holding message id 0 replaces a left
// one holding 7, while an unset right operand leaves the 7.
template <class T>
void Merge(std::optional<T>& out, const std::optional<T>& left, const std::optional<T>& right) {
    out = right ? right : left;
}

}  // namespace

ConstraintMkIIOptions::ConstraintMkIIOptions() = default;

// A synchronisation stores its behaviour and rollback as set fields, so they override a left
// operand in a merge: DBE_DISABLE_CONTROLS merged with a synchronisation on its right ends as
// DBE_DISABLE_NOTHING. A preference stores only its type and leaves its disable behaviour to
// GetDisableBehaviorEnum.
ConstraintMkIIOptions::ConstraintMkIIOptions(ConstraintType type) : m_type(type) {
    if (type == CT_INTERATTRIBUTE_SYNCHRONIZATION) {
        m_disableBehavior = DBE_DISABLE_NOTHING;
        m_rollback = RB_PREVENT_ROLLBACK;
    }
}

// From here on, each constructor sets exactly one field and leaves the type unset, so such options
// can be merged onto any constraint without changing its type.
ConstraintMkIIOptions::ConstraintMkIIOptions(DisableBehaviorEnum value) : m_disableBehavior(value) {}
ConstraintMkIIOptions::ConstraintMkIIOptions(AllowOrPreventCapabilityRemovalEnum value) : m_capabilityRemoval(value) {}
ConstraintMkIIOptions::ConstraintMkIIOptions(DisableBasedOnFeaturePriorityEnum value) : m_featurePriority(value) {}
ConstraintMkIIOptions::ConstraintMkIIOptions(AllowOrPreventRollbackEnum value) : m_rollback(value) {}
ConstraintMkIIOptions::ConstraintMkIIOptions(IsCBRConstraintEnum value) : m_cbr(value) {}
ConstraintMkIIOptions::ConstraintMkIIOptions(ConstraintDebugEnum value) : m_debug(value) {}
// An id of 0 given here counts as set. GetInfoBtnMsgId returns 0 for it and for an unset field
// alike, but equality and merging tell the two apart.
ConstraintMkIIOptions::ConstraintMkIIOptions(unsigned int infoBtnMsgId) : m_infoBtnMsgId(infoBtnMsgId) {}
ConstraintMkIIOptions::ConstraintMkIIOptions(const IConstraintMsgRequestSharedPtr& request) : m_request(request) {}
ConstraintMkIIOptions::ConstraintMkIIOptions(DataModelIds::ObserverPriorityEnum priority) : m_priority(priority) {}
ConstraintMkIIOptions::ConstraintMkIIOptions(const ConstraintMkIIOptions& other) = default;
ConstraintMkIIOptions::~ConstraintMkIIOptions() = default;

// Members are copied by hand here while the copy constructor is defaulted, so a new field has to
// be added to this list or assignment would silently keep the old value.
ConstraintMkIIOptions& ConstraintMkIIOptions::operator=(const ConstraintMkIIOptions& other) {
    if (this != &other) {
        m_type = other.m_type;
        m_disableBehavior = other.m_disableBehavior;
        m_capabilityRemoval = other.m_capabilityRemoval;
        m_featurePriority = other.m_featurePriority;
        m_rollback = other.m_rollback;
        m_cbr = other.m_cbr;
        m_debug = other.m_debug;
        m_infoBtnMsgId = other.m_infoBtnMsgId;
        m_request = other.m_request;
        m_priority = other.m_priority;
    }
    return *this;
}

// Options that never name a type act as a restriction; the other getters that depend on the type
// go through here to pick up that rule.
ConstraintMkIIOptions::ConstraintType ConstraintMkIIOptions::GetConstraintType() const {
    return m_type.value_or(CT_INTERATTRIBUTE_RESTRICTION);
}

// The default follows the type: with nothing set the result is DBE_DISABLE_VALUES_ONLY, and with
// only a preference set it is DBE_DISABLE_NOTHING. A stored value is returned whatever the type.
ConstraintMkIIOptions::DisableBehaviorEnum ConstraintMkIIOptions::GetDisableBehaviorEnum() const {
    if (m_disableBehavior) return *m_disableBehavior;
    return GetConstraintType() == CT_INTERATTRIBUTE_RESTRICTION ? DBE_DISABLE_VALUES_ONLY : DBE_DISABLE_NOTHING;
}

ConstraintMkIIOptions::AllowOrPreventCapabilityRemovalEnum
ConstraintMkIIOptions::GetAllowOrPreventCapabilityRemovalEnum() const {
    return m_capabilityRemoval.value_or(CRE_ALLOW_CAPABILITY_REMOVAL);
}

ConstraintMkIIOptions::DisableBasedOnFeaturePriorityEnum ConstraintMkIIOptions::GetDisableBasedOnFeaturePriorityEnum()
    const {
    return m_featurePriority.value_or(DFP_DISABLE_IF_LOWER_FEATURE_PRIORITY);
}

// The fallback ignores the type. A synchronisation reports RB_PREVENT_ROLLBACK because its
// constructor stored that, and a later right operand with RB_ALLOW_ROLLBACK can still undo it.
ConstraintMkIIOptions::AllowOrPreventRollbackEnum ConstraintMkIIOptions::GetAllowOrPreventRollbackEnum() const {
    return m_rollback.value_or(RB_ALLOW_ROLLBACK);
}

// Unset and CBR_FALSE both give false; the first test also guards the dereference.
bool ConstraintMkIIOptions::IsCbr() const { return m_cbr && *m_cbr == CBR_TRUE; }

ConstraintMkIIOptions::ConstraintDebugEnum ConstraintMkIIOptions::GetConstraintDebugEnum() const {
    return m_debug.value_or(CDBG_CONSTRAINT_DEBUG_NONE);
}

unsigned int ConstraintMkIIOptions::GetInfoBtnMsgId() const { return m_infoBtnMsgId.value_or(0u); }

// An explicit priority wins. Otherwise it is derived from the type at each call, so merging in
// another type also changes the priority: a restriction gives OBSERVER_PRIORITY_CONSTRAINTS, and
// the same options with a synchronisation merged on the right give OBSERVER_PRIORITY_FEATURE_SYNC.
DataModelIds::ObserverPriorityEnum ConstraintMkIIOptions::GetPriority() const {
    if (m_priority) return *m_priority;
    switch (GetConstraintType()) {
        case CT_INTERATTRIBUTE_PREFERENCE: return DataModelIds::ObserverPriorityEnum(26010);
        case CT_INTERATTRIBUTE_SYNCHRONIZATION: return DataModelIds::OBSERVER_PRIORITY_FEATURE_SYNC;
        default: return DataModelIds::OBSERVER_PRIORITY_CONSTRAINTS;
    }
}

// The right operand wins wherever it is set, so general options belong on the left and overrides
// on the right. Neither operand is changed.
ConstraintMkIIOptions ConstraintMkIIOptions::operator|(const ConstraintMkIIOptions& other) const {
    ConstraintMkIIOptions merged;
    Merge(merged.m_type, m_type, other.m_type);
    Merge(merged.m_disableBehavior, m_disableBehavior, other.m_disableBehavior);
    Merge(merged.m_capabilityRemoval, m_capabilityRemoval, other.m_capabilityRemoval);
    Merge(merged.m_featurePriority, m_featurePriority, other.m_featurePriority);
    Merge(merged.m_rollback, m_rollback, other.m_rollback);
    Merge(merged.m_cbr, m_cbr, other.m_cbr);
    Merge(merged.m_debug, m_debug, other.m_debug);
    Merge(merged.m_infoBtnMsgId, m_infoBtnMsgId, other.m_infoBtnMsgId);
    // The request is a pointer and not an optional, so null plays the part of unset: a null on the
    // right keeps the left request.
    merged.m_request = other.m_request.Get() != nullptr ? other.m_request : m_request;
    Merge(merged.m_priority, m_priority, other.m_priority);
    // A preference or synchronisation never disables anything.
    if ((m_disableBehavior || other.m_disableBehavior) && merged.m_type &&
        *merged.m_type != CT_INTERATTRIBUTE_RESTRICTION && *merged.m_disableBehavior != DBE_DISABLE_NOTHING)
        merged.m_disableBehavior = DBE_DISABLE_NOTHING;
    // The adjustment above applies only when an operand stored a disable behaviour, which also
    // guarantees that merged.m_disableBehavior can be dereferenced. DBE_DISABLE_CONTROLS on the
    // left with a preference on the right becomes DBE_DISABLE_NOTHING. With no stored behaviour
    // the field stays unset and the getter derives it.
    return merged;
}

// Compares what is stored, not what the getters report: options without a type differ from options
// with CT_INTERATTRIBUTE_RESTRICTION set, although both act as a restriction.
bool ConstraintMkIIOptions::operator==(const ConstraintMkIIOptions& other) const {
    if (this == &other) return true;
    if (m_type != other.m_type || m_disableBehavior != other.m_disableBehavior ||
        m_capabilityRemoval != other.m_capabilityRemoval || m_featurePriority != other.m_featurePriority ||
        m_rollback != other.m_rollback || m_cbr != other.m_cbr || m_debug != other.m_debug ||
        m_infoBtnMsgId != other.m_infoBtnMsgId)
        return false;
    const IConstraintMsgRequest* mine = m_request.Get();
    const IConstraintMsgRequest* theirs = other.m_request.Get();
    // Two missing requests are equal and one missing request is not; only when both exist are
    // their contents compared, so separate request objects can still match.
    if (mine == nullptr || theirs == nullptr) return mine == theirs;
    return *mine == *theirs;
}

bool ConstraintMkIIOptions::operator<(const ConstraintMkIIOptions& other) const {
    if (this == &other) return false;
    // All the comparisons are computed before the loop starts, and the first non-zero one decides.
    // With equal types, an unset disable behaviour against a set one gives -1, so this side is
    // less.
    for (int c : {CompareOptional(m_type, other.m_type), CompareOptional(m_disableBehavior, other.m_disableBehavior),
                  CompareOptional(m_capabilityRemoval, other.m_capabilityRemoval),
                  CompareOptional(m_featurePriority, other.m_featurePriority),
                  CompareOptional(m_rollback, other.m_rollback), CompareOptional(m_cbr, other.m_cbr),
                  CompareOptional(m_debug, other.m_debug), CompareOptional(m_infoBtnMsgId, other.m_infoBtnMsgId)}) {
        if (c != 0) return c < 0;
    }
    const IConstraintMsgRequest* mine = m_request.Get();
    const IConstraintMsgRequest* theirs = other.m_request.Get();
    // A missing request orders first. Two missing ones give false both ways, which keeps the order
    // strict.
    if (mine == nullptr || theirs == nullptr) return mine == nullptr && theirs != nullptr;
    return *mine < *theirs;
}

// Goes through the copy constructor, so unset fields stay unset in the clone and its defaults are
// still derived when read.
std::shared_ptr<ConstraintMkIIOptions> ConstraintMkIIOptions::Clone() const {
    return MakeSmallShared<ConstraintMkIIOptions>(*this);
}

// With showDefault, a starred name means the type was never set and the restriction rule applies.
CZString ConstraintMkIIOptions::GetConstraintTypeDumpDisplayString(bool showDefault) const {
    return FieldText(m_type, kTypeNames, showDefault, CT_INTERATTRIBUTE_RESTRICTION);
}

CZString ConstraintMkIIOptions::GetDisableBehaviorDumpDisplayString(bool showDefault) const {
    return FieldText(m_disableBehavior, kDisableNames, showDefault, DBE_DISABLE_VALUES_ONLY);
}

CZString ConstraintMkIIOptions::GetAllowOrPreventCapabilityRemovalDumpDisplayString(bool showDefault) const {
    return FieldText(m_capabilityRemoval, kRemovalNames, showDefault, CRE_ALLOW_CAPABILITY_REMOVAL);
}

CZString ConstraintMkIIOptions::GetDisableBasedOnFeaturePriorityDumpDisplayString(bool showDefault) const {
    return FieldText(m_featurePriority, kFeaturePriorityNames, showDefault, DFP_DISABLE_IF_LOWER_FEATURE_PRIORITY);
}

CZString ConstraintMkIIOptions::GetAllowOrPreventRollbackDumpDisplayString(bool showDefault) const {
    return FieldText(m_rollback, kRollbackNames, showDefault, RB_ALLOW_ROLLBACK);
}

CZString ConstraintMkIIOptions::GetIsCbrConstraintDumpDisplayString(bool showDefault) const {
    return FieldText(m_cbr, kCbrNames, showDefault, CBR_FALSE);
}

CZString ConstraintMkIIOptions::GetConstraintDebugDumpDisplayString(bool showDefault) const {
    return FieldText(m_debug, kDebugNames, showDefault, CDBG_CONSTRAINT_DEBUG_NONE);
}

// Formats the number itself, as a message id has no name table. Unlike the other fields, its
// default carries no star: "InfoBtnMsgResId: 0" appears both for an unset id with showDefault and
// for an id set to 0.
CZString ConstraintMkIIOptions::GetConstrInfoBtnMsgResIdDumpDisplayString(bool showDefault) const {
    if (m_infoBtnMsgId) return ZelorUtilities::formatString(u"InfoBtnMsgResId: %u", *m_infoBtnMsgId);
    return showDefault ? CZString(u"InfoBtnMsgResId: 0") : CZString();
}

CZString ConstraintMkIIOptions::GetPriorityDumpDisplayString(bool showDefault) const {
    return FieldText(m_priority, kPriorityNames, showDefault, DataModelIds::OBSERVER_PRIORITY_CONSTRAINTS);
}

// Lists only stored fields, in a fixed order, each followed by a separator. Options built from a
// synchronisation alone give "CT_INTERATTRIBUTE_SYNCHRONIZATION, DBE_DISABLE_NOTHING,
// RB_PREVENT_ROLLBACK, ". The message request is not shown.
CZString ConstraintMkIIOptions::GetDumpDisplayString(bool) const {
    CZString text;
    // A set field whose number has no name adds nothing.
    auto append = [&](bool set, const CZString& field) {
        if (set && !field.IsEmpty()) {
            text += field;
            text += u", ";
        }
    };
    // Passing false keeps defaults out, so an unset field yields empty text here.
    append(m_type.has_value(), GetConstraintTypeDumpDisplayString(false));
    append(m_disableBehavior.has_value(), GetDisableBehaviorDumpDisplayString(false));
    append(m_capabilityRemoval.has_value(), GetAllowOrPreventCapabilityRemovalDumpDisplayString(false));
    append(m_featurePriority.has_value(), GetDisableBasedOnFeaturePriorityDumpDisplayString(false));
    append(m_rollback.has_value(), GetAllowOrPreventRollbackDumpDisplayString(false));
    append(m_cbr.has_value(), GetIsCbrConstraintDumpDisplayString(false));
    append(m_debug.has_value(), GetConstraintDebugDumpDisplayString(false));
    append(m_infoBtnMsgId.has_value(), GetConstrInfoBtnMsgResIdDumpDisplayString(false));
    append(m_priority.has_value(), GetPriorityDumpDisplayString(false));
    return text;
}
