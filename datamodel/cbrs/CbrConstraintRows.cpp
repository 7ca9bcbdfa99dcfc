// The constraint rows of a restriction: what CbrInstance, CbrRestrictionList
// and CbrRestriction put into each row.
#include "constraintengine/rules/features/ConditionOptions.h"
#include "datamodel/attributes/BooleanValue.h"
#include "datamodel/attributes/DimensionValue.h"
#include "datamodel/attributes/IntegerValue.h"
#include "datamodel/attributes/OptionValue.h"
#include "datamodel/attributes/StringValue.h"
#include "datamodel/cbrs/CbrConstraintServices.h"
#include "datamodel/cbrs/CbrList.h"
#include "datamodel/datamodeldll/events/EventNotification.h"
#include "datamodel/datamodeldll/featureservices/FeatureServices.h"
#include "datamodel/ground/FeatureIds.h"
#include "datamodel/ground/ValueIds.h"

using namespace DataModelIds;

namespace {

FeatureId F(int n) { return FeatureId(static_cast<tagFeatureEnum>(n)); }

// Turns a fall-back value into the options of a condition, by its type. A type not handled here
// gives empty options, meaning no preference.
ConditionOptions PreferredOptions(const AttributeValue& value) {
    switch (value.GetAttributeValueType()) {
    case AttributeValue::AVTE_OPTION: {
        const OptionValue& option = static_cast<const OptionValue&>(value);
        // The cast to a value id holds only for this id type; an option holding another kind of id
        // gives no preference.
        if (option.GetValue().GetAttributeIdType() == AttributeId::AIDE_VALUE)
            return ConditionOptions(option.GetValueIdValueStaticCast());
        return ConditionOptions();
    }
    case AttributeValue::AVTE_INTEGER: return ConditionOptions(static_cast<const IntegerValue&>(value).GetValue());
    case AttributeValue::AVTE_DIMENSION: return ConditionOptions(static_cast<const DimensionValue&>(value).GetValue());
    case AttributeValue::AVTE_STRING: return ConditionOptions(static_cast<const StringValue&>(value).GetValue());
    case AttributeValue::AVTE_BOOLEAN: return ConditionOptions(static_cast<const BooleanValue&>(value).GetValue());
    default: return ConditionOptions();
    }
}

FeatureIdWithContext ContextOf(int feature) { return FeatureIdWithContext(F(feature)); }

}  // namespace

// Adds one constraint per row, counting rows up until the restrictions report that they are done
// or the context yields no trigger. A dry run walks the same rows but adds nothing to the
// constraint system.
void CbrInstance::AddCbrConstraint(CbrConstraintServices& services, DataModelObserverInterfaces& observers,
                                   bool dryRun) {
    if (!m_active) return;
    for (unsigned row = 0;; ++row) {
        // Both start empty for every row; otherwise the conditions of one row would be combined
        // with those of the next.
        SharedPtr<Condition> trigger, target;
        m_context->PopulateConstraintCondition(services, trigger, dryRun);
        if (!trigger.Get()) return;
        const bool done = m_restrictions->PopulateConstraintConditions(services, observers, row, trigger, target, dryRun);
        if (trigger.Get() && target.Get() && !dryRun) {
            SharedPtr<IConstraintMsgRequest> request(this, false);
            services.AddConstraintToSystem(request, *trigger, *target);
        }
        // Tested after the constraint is added, because the row that reports done is itself a
        // valid row.
        if (done) return;
    }
}

// Every restriction but the last narrows the trigger, and the last one becomes the target. With A,
// B and C, the trigger gets the context, A and B, while C is built with NOT_EQUAL_TO as the
// target. An empty list returns true with no target, so no constraint results.
bool CbrRestrictionList::PopulateConstraintConditions(CbrConstraintServices& services,
                                                      DataModelObserverInterfaces& observers, unsigned row,
                                                      SharedPtr<Condition>& trigger, SharedPtr<Condition>& target,
                                                      bool dryRun) const {
    bool done = true;
    for (size_t i = 0; i < m_restrictions.size(); ++i) {
        const CbrRestriction& r = *m_restrictions[i];
        bool one = true;
        if (i + 1 < m_restrictions.size()) {
            one = r.PopulateConstraintCondition(services, observers, row, trigger, EQUAL_TO, dryRun);
        } else {
            // When the last restriction is on this feature, the extra media condition belongs to
            // the trigger, so it limits when the constraint applies and not what it forbids.
            if (static_cast<int>(r.GetFeatureId().GetFeatureEnum()) == FeatureIds::kSides) {
                SharedPtr<Condition> media = services.BuildOneSidedMediaTypeCondition();
                CbrConstraintServices::AddOrAssignCondition(trigger, media);
            }
            one = r.PopulateConstraintCondition(services, observers, row, target, NOT_EQUAL_TO, dryRun);
        }
        // One unfinished restriction keeps the rows going for the whole list, so a finished one is
        // asked again with higher row numbers and must still give a usable condition.
        if (!one) done = false;
    }
    return done;
}

// Starts with the job-level context and the restriction's own feature and values; the special
// cases below replace some of these by feature and row, and a single BuildCondition call at the
// end uses the outcome. Returns false while this restriction needs a further row.
bool CbrRestriction::PopulateConstraintCondition(CbrConstraintServices& services,
                                                 DataModelObserverInterfaces& observers, unsigned row,
                                                 SharedPtr<Condition>& condition, tagComparisonEnum comparison,
                                                 bool dryRun) const {
    bool done = true;
    // The fall-back is offered as the preferred value in row 0 only; a later row has empty options
    // unless a special case sets them.
    ConditionOptions options = m_fallBack && row == 0 ? PreferredOptions(*m_fallBack) : ConditionOptions();
    FeatureIdWithContext context = CbrConstraintServices::JobLevel();
    FeatureId feature = m_feature;
    std::vector<ValueId> values = *m_values;
    bool invert = !m_restricted;
    const int f = m_feature.GetFeatureEnum();

    // Restricting exactly the color value takes two rows: row 0 restricts the feature itself, and
    // row 1 states the same limit through the color adjustment set. Further values in the list
    // switch this case off.
    if (f == FeatureIds::kColorEffectsType && m_restricted && values.size() == 1 &&
        static_cast<int>(values[0].GetValueEnum()) == ValueIds::kColorEffectsType_Color) {
        if (row == 0) {
            done = false;
            // A dry run must not tell observers about a restriction that is not being added.
            if (!dryRun) observers.ProcessEvent(EventNotification(EventId(EVENT_COLOR_RESTRICTED)));
        } else {
            feature = F(FeatureIds::kColorAdjustmentSet);
            values.assign(1, ValueId(ValueIds::kUndefinedSourceRgbImages_MonochromeGrayscale));
            // The restriction is of the restricted kind here, so this turns false into true: the
            // replacement value is the one to keep, not the one to exclude.
            invert = !invert;
            options = ConditionOptions();
        }
    }
    // The tray takes up to six rows: 0 and 1 test the tray at job level and for separators, and 2
    // to 5 test the private UI tray at job level, for separators, for the front cover and for the
    // back cover.
    if (f == FeatureIds::kInputTray) {
        // Switches the row to the private UI tray, mapping the values and the fall-back alike. A
        // fall-back may map to several trays, of which the first is used; with none, the options
        // stay empty.
        auto toUi = [&]() {
            feature = F(FeatureIds::kZdrvPrivUiTray);
            values = CbrConstraintServices::ConvertTrayValuesToPrivateUiTrayValues(*m_values);
            options = ConditionOptions();
            if (const ValueId* fallBack = GetRollbackValueId()) {
                const std::vector<ValueId> mapped =
                    CbrConstraintServices::ConvertTrayValuesToPrivateUiTrayValues(std::vector<ValueId>(1, *fallBack));
                if (!mapped.empty()) options = ConditionOptions(mapped.front());
            }
        };
        switch (row) {
        case 0: done = false; break;
        case 1:
            context = ContextOf(FeatureIds::kZdrvSeparatorCol);
            // Where the dictionary lacks the private UI tray feature, the rows stop here, before
            // one that would need it.
            done = !FeatureId::DoesFeatureIdExist(FeatureIds::kZdrvPrivUiTray);
            break;
        case 2: toUi(); done = false; break;
        case 3:
            toUi();
            context = ContextOf(FeatureIds::kZdrvSeparatorCol);
            done = false;
            break;
        case 4:
            toUi();
            context = ContextOf(FeatureIds::kCoverFront);
            done = false;
            break;
        // The last row: done keeps its initial true.
        case 5:
            toUi();
            context = ContextOf(FeatureIds::kCoverBack);
            break;
        default: break;
        }
    }
    if (f == FeatureIds::kSaveContext)
        context = FeatureIdWithContext(ContextOf(FeatureIds::kJobSaveDisposition), F(FeatureIds::kSaveInfo));
    // Looked up below the job save disposition instead of at job level.
    if (f == FeatureIds::kSaveDisposition) context = ContextOf(FeatureIds::kJobSaveDisposition);

    SharedPtr<Condition> built = services.BuildCondition(
        context, feature, CbrConstraintServices::GetCbrComparisonEnum(comparison, invert), values, options);
    // The trigger may already hold the context and earlier restrictions, which must be kept; the
    // target is still empty at this point.
    CbrConstraintServices::AddOrAssignCondition(condition, built);
    return done;
}
