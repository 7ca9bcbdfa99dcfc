/*
 * Adds finishing constraints to the data model, translates "finishings" entries into UI values and
 * reacts to finishing events from the UI. Each constraint method names a member of the finishing
 * rule rows and packs its parameters as numbers; runMember then runs that member against a
 * constraints integrator, with HelperFacts answering what the rows ask. The simple, advanced and
 * multi helpers share this path and differ in the members they run, the values they map to and the
 * events they observe. Adding constraints needs only the integrators, whereas reading or writing
 * options and receiving events need initialize to have stored the feature services first.
 */
#include "uicomponent/finishing/UIFinishingHelper.h"

#include <stdexcept>
#include <string>
#include "datamodel/attributes/FeatureId.h"
#include "datamodel/attributes/FeatureIdWithContext.h"
#include "datamodel/datamodeldll/dictionaries/EventId.h"
#include "datamodel/datamodeldll/events/EventNotification.h"
#include "datamodel/datamodeldll/featureservices/FeatureRef.h"
#include "datamodel/datamodeldll/featureservices/FeatureServices.h"
#include "datamodel/datamodeldll/featureservices/ListOfValuesRef.h"
#include "datamodel/datamodeldll/featureservices/OptionFeatureRef.h"
#include "datamodel/datamodeldll/featureservices/ScalarFeatureRefs.h"
#include "datamodel/datamodeldll/capabilities/SourceDataIntegratorInterfaces.h"
#include "deviceinterface/GateFacts.h"
#include "uicomponent/finishing/FinishingConditionOptions.h"
#include "uicomponent/finishing/FinishingRuleRows.h"
#include "uicomponent/finishing/UIFinishingCapabilityManager.h"
#include "uicomponent/finishing/UIFinishingImageClickProcessor.h"
#include "datamodel/ground/FeatureIds.h"
#include "datamodel/ground/ValueIds.h"

using DataModelIds::tagFeatureEnum;
using DataModelIds::tagValueEnum;
typedef DeviceRuleRunner::Argument Argument;

namespace {

enum : int {
    // Both the simple helper's registration and registerFor use this one priority for their
    // events.
    kEventPriority = 26022,
};

// "finishings" entries and the UI values that show them: the simple
// helper's, and the advanced and multi helpers'.
struct EntryValues {
    int entry;
    int simple;
    int advanced;
};
// mapEntry takes the first row whose entry matches, so each entry must appear only once. The
// simple column is coarser: 6255, 6256 and 6257 all show as 8061 there but as 8024, 8025 and 8026
// in the advanced column. kAny_Unspecified marks an entry that the simple helper cannot show.
const EntryValues kEntryValues[] = {
    {6255, 8061, 8024},
    {6256, 8061, 8025},
    {6257, 8061, 8026},
    {6258, 8062, 8031},
    {6259, 8062, 8032},
    {6260, 8062, 8033},
    {6261, 8062, 8034},
    {6262, ValueIds::kAny_Unspecified, 8027},
    {6263, ValueIds::kAny_Unspecified, 8028},
    {6264, ValueIds::kAny_Unspecified, 8029},
    {6265, ValueIds::kAny_Unspecified, 8030},
    {6266, ValueIds::kAny_Unspecified, 8035},
    {6267, ValueIds::kAny_Unspecified, 8036},
    {6268, ValueIds::kAny_Unspecified, 8037},
    {6269, ValueIds::kAny_Unspecified, 8038},
    {6270, 8020, 8020},
    {6271, 8021, 8021},
    {6272, 8022, 8022},
    {6273, 8046, 8046},
    {6274, 8047, 8047},
    {6275, ValueIds::kAny_Unspecified, 8049},
    {6276, ValueIds::kAny_Unspecified, 8050},
    {6277, 8059, 8059},
    {6279, 8040, 8040},
    {6280, 8041, 8041},
    {6281, ValueIds::kAny_Unspecified, 8042},
    {6282, ValueIds::kAny_Unspecified, 8043},
    {6283, ValueIds::kAny_Unspecified, 8044},
    {6284, ValueIds::kAny_Unspecified, 8045},
    {6285, 8063, 8063},
    {6286, 8064, 8064},
    {6287, ValueIds::kAny_Unspecified, 9725},
    {6288, ValueIds::kAny_Unspecified, 9726},
    {6289, ValueIds::kAny_Unspecified, 9727},
    {6290, ValueIds::kAny_Unspecified, 9728},
};

FeatureIdWithContext Job(int feature) { return FeatureIdWithContext(FeatureId(static_cast<tagFeatureEnum>(feature))); }

// The facts of a finishing member run: offered from the manager, (multi
// preference) from the helper; the finishing group asks nothing else.
class HelperFacts : public GateFacts {
public:
    // Holds the helper by reference only, so it must not outlive it; runMember keeps it on the
    // stack for a single run.
    explicit HelperFacts(const UIFinishingHelper& helper) : m_helper(helper) {}
    // A row that asks for one of these facts ends in a logic_error instead of getting an invented
    // answer. A new finishing row that depends on, say, IsColorDevice needs a real answer here
    // first.
    Product GetProduct() override { throw Refused(); }
    std::uint64_t GetDriverPdlBits() override { throw Refused(); }
    bool IsFeatureSupported(const FeatureIdWithContext&) override { throw Refused(); }
    bool IsFeatureRequired(const FeatureId&) override { throw Refused(); }
    bool GetInfo(const CZString&, CZString&) override { throw Refused(); }
    bool HasProductFile(const CZString&) override { throw Refused(); }
    bool IsColorDevice() override { throw Refused(); }
    bool IsMkIIEngineInUse() override { throw Refused(); }
    MediaHandler& GetMediaHandler() override { throw Refused(); }
    bool AllowMonochromeDevmode() override { throw Refused(); }
    bool AllowColorChangeOnDoc() override { throw Refused(); }
    // Asked while a member runs. The helper passes the question on to its manager, so the
    // manager's current offer decides.
    bool IsFeatureOffered(tagFeatureEnum feature) override { return m_helper.isFeatureOffered(feature); }
    std::unique_ptr<ConditionOptions> MakePreferenceOptions(tagFeatureEnum feature) override {
        // Goes back through the helper so that the multi helper can supply its preferences; the
        // base version returns null.
        return m_helper.makePreferenceOptions(feature);
    }

private:
    // Builds the exception but does not throw it; the members above do.
    static std::logic_error Refused() { return std::logic_error("the finishing rows ask no device facts"); }
    const UIFinishingHelper& m_helper;
};

}  // namespace

// Compares the value numbers only. An empty list gives false.
bool IsValueInList(const std::vector<ValueId>& list, ValueId value) {
    for (const ValueId& entry : list)
        if (entry.GetValueEnum() == value.GetValueEnum()) return true;
    return false;
}

// ---- UIFinishingHelper -------------------------------------------------------

UIFinishingHelper::UIFinishingHelper(SourceDataIntegratorInterfaces& integrators, UIFinishingCapabilityManager& manager)
    : m_integrators(integrators), m_manager(manager) {}

// Destructors are defined here, where the included headers give the full types of the objects the
// helpers own.
UIFinishingHelper::~UIFinishingHelper() = default;

// The services are borrowed and must stay alive as long as the helper uses them. The derived
// versions call this first, since their own registrations build on it.
void UIFinishingHelper::initialize(FeatureServices& services) { m_featureServices = &services; }

// Runs the common rows alone. The simple, advanced and multi versions run their own members and do
// not call this one; the same holds for the restriction rows.
void UIFinishingHelper::addSyncConstraints() { runMember(u"FinishingCommonSync"); }

void UIFinishingHelper::addRestrictionConstraints() { runMember(u"FinishingCommonRestriction"); }

bool UIFinishingHelper::isFeatureOffered(Feature feature) const { return m_manager.isFeatureOffered(feature); }

// Null means that there are no preferences to apply. Among the helpers here only the multi one
// returns an object.
std::unique_ptr<ConditionOptions> UIFinishingHelper::makePreferenceOptions(Feature) const { return nullptr; }

void UIFinishingHelper::runMember(const char16_t* member, const std::vector<Argument>& arguments,
                                  IConstraintsIntegratorMkII* integrator) {
    // The array has one group, and the count passed to the runner below must match its length.
    static const DeviceRuleRows::Group* const kGroups[] = {&FinishingRuleRows::kFinishing};
    // Facts and runner live only for this call, and facts must come first because the runner is
    // built on it.
    HelperFacts facts(*this);
    DeviceRuleRunner runner(facts, FinishingRuleRows::kFinishing, kGroups, 1);
    // Without an integrator of the caller's own the rows go to the shared constraints integrator.
    // addPositionPreferenceRows is the method that passes one. The rows refer to arguments by
    // position, so the order in each caller's braces must match the member.
    runner.RunWith(member, integrator ? *integrator : m_integrators.GetConstraintsIntegrator(), arguments);
}

// The false flag marks plain numbers, here a single feature; ValueArgument sets it to true for an
// option value. Mixing up the two changes how a row reads the number.
Argument UIFinishingHelper::FeatureArgument(Feature feature) { return Argument{false, {static_cast<int>(feature)}}; }

// Flattens a path into its feature numbers, in the order GetComponents yields them: a path of two
// features becomes two numbers, and a path of one gives the same argument as FeatureArgument. Only
// the feature numbers are carried over.
Argument UIFinishingHelper::PathArgument(const FeatureIdWithContext& path) {
    std::vector<FeatureIdWithContext> components;
    path.GetComponents(components);
    Argument argument{false, {}};
    for (const FeatureIdWithContext& component : components)
        argument.numbers.push_back(component.GetFeatureId().GetFeatureEnum());
    return argument;
}

Argument UIFinishingHelper::ValueArgument(Value value) { return Argument{true, {static_cast<int>(value)}}; }

// The three arguments are $1 the feature, $2 the UI value and $3 the entry. The last is built by
// hand with the false flag because ValueArgument would mark it as a single value.
void UIFinishingHelper::addFinishingsSyncRows(Feature feature, Value uiValue, Value finishingsValue) {
    // $3 is read as a set of one ("finishings" contains {$3}).
    runMember(u"addFinishingsSyncRows",
              {FeatureArgument(feature), ValueArgument(uiValue), Argument{false, {static_cast<int>(finishingsValue)}}});
}

void UIFinishingHelper::addBookletClearsRow(Feature feature) { runMember(u"addBookletClearsRow", {FeatureArgument(feature)}); }

// Uses the services untested, so initialize must have run. Callers that can be reached earlier,
// such as mapEntry, check the pointer themselves.
UIFinishingHelper::Value UIFinishingHelper::readOption(Feature feature) const {
    return m_featureServices->GetOptionFeature(Job(feature)).GetValue().GetValueEnum();
}

// Translates one "finishings" entry for the UI feature that asks. For example, 6258 gives 8062 for
// the simple helper and 8031 for the advanced one; an entry without a row gives kAny_Unspecified.
UIFinishingHelper::Value UIFinishingHelper::mapEntry(ValueId finishing, Feature asking, bool simple) const {
    const int entry = finishing.GetValueEnum();
    // This entry can show as a fold or as a booklet, so one table row could not hold it. The
    // asking feature decides when it is one of those two; for others the current booklet layout
    // does. It is settled before the table and in the same way for simple and advanced.
    if (entry == ValueIds::kFinishings_111) {
        if (asking == FeatureIds::kZdrvUiFinshingFold)
            return static_cast<Value>(ValueIds::kZdrvUiFinshingFold_ZdrvBifoldMultiStaple);
        // Before initialize there is no layout to read, so the booklet value is the answer. The
        // null test must stay ahead of the readOption call below.
        if (asking == FeatureIds::kZdrvUiFinshingBooklet || m_featureServices == nullptr)
            return static_cast<Value>(ValueIds::kZdrvUiFinshingBooklet_Zdrv_111);
        return static_cast<Value>(readOption(static_cast<Feature>(FeatureIds::kZdrvUiFinshingBookletLayout)) ==
                                          ValueIds::kZdrvUiFinshingBookletLayout_ZdrvBookletLayout
                                      ? ValueIds::kZdrvUiFinshingBooklet_Zdrv_111
                                      : ValueIds::kZdrvUiFinshingFold_ZdrvBifoldMultiStaple);
    }
    for (const EntryValues& row : kEntryValues)
        if (row.entry == entry) return static_cast<Value>(simple ? row.simple : row.advanced);
    return static_cast<Value>(ValueIds::kAny_Unspecified);
}

void UIFinishingHelper::setOptionValueIfSupported(Feature feature, Value value) {
    // An unsupported feature is left alone without an error.
    if (!m_featureServices->IsFeatureSupported(Job(feature), true)) return;
    OptionFeatureRef option = m_featureServices->GetOptionFeature(Job(feature));
    // Writes only on a real difference, so calling this again with the same value does not write
    // again.
    if (option.GetValue().GetValueEnum() != value) option.SetValue(ValueId(value), true, false);
}

// Brings the list to one of two states: empty and not specified, which returns true, or specified
// with its entries untouched, which returns false. A caller can thus take true to mean that no
// finishing is chosen.
bool UIFinishingHelper::normalizeFinishingsList(ListOfValuesRef list) {
    const unsigned count = list.GetNumItems();
    const bool specified = list.IsSpecified();
    // A lone unspecified entry stands for no choice and is removed even if the list is marked as
    // specified. With two or more entries this test does not apply, whatever they hold.
    if (count == 1 && list.GetOptionFeature(0).GetValue().GetValueEnum() == ValueIds::kAny_Unspecified) {
        list.DeleteItem(0u);
        list.SetIsSpecified(false);
        return true;
    }
    if (count == 0) {
        // An empty list must not stay marked as specified; the flag is written only when it is
        // set.
        if (specified) list.SetIsSpecified(false);
        return true;
    }
    // Specified entries are a real choice and are kept.
    if (specified) return false;
    // Entries left in an unspecified list are dropped from the end, so the remaining indexes stay
    // valid. With three entries the body sees 2, 1 and 0, and the test before the decrement ends
    // the loop before the unsigned index could be used below zero.
    for (unsigned index = count; index-- > 0;) list.DeleteItem(index);
    return true;
}

// ---- UISimpleFinishingHelper -------------------------------------------------

UISimpleFinishingHelper::UISimpleFinishingHelper(SourceDataIntegratorInterfaces& integrators,
                                                 UIFinishingCapabilityManager& manager)
    : UIFinishingHelper(integrators, manager) {}

UISimpleFinishingHelper::~UISimpleFinishingHelper() = default;

// The click processor is made here and not in the constructor because it needs the feature
// services.
void UISimpleFinishingHelper::initialize(FeatureServices& services) {
    UIFinishingHelper::initialize(services);
    services.RegisterObserver(*this, EventId(DataModelIds::EVENT_STAPLE_POSITION_CHANGED), kEventPriority);
    m_clickProcessor.reset(new UIFinishingImageClickProcessor(services));
}

void UISimpleFinishingHelper::addSyncConstraints() { runMember(u"FinishingSimpleSync"); }

void UISimpleFinishingHelper::addRestrictionConstraints() { runMember(u"FinishingSimpleRestriction"); }

UIFinishingHelper::Value UISimpleFinishingHelper::getUIFinishingValue(ValueId finishing, Feature asking) {
    // Two UI values show this same entry, so the entry alone cannot tell which is meant. If the
    // simple staple option already holds Zdrv_2002 that value is returned, and translating the
    // entry back does not replace it with the plain one. In any other case, and before initialize,
    // the result is Zdrv_20.
    if (finishing.GetValueEnum() == ValueIds::kFinishings_20) {
        const bool position =
            m_featureServices && readOption(static_cast<Feature>(FeatureIds::kZdrvUiFinshingSimpleStaple)) ==
                                     ValueIds::kZdrvUiFinshingSimpleStaple_Zdrv_2002;
        return static_cast<Value>(position ? ValueIds::kZdrvUiFinshingSimpleStaple_Zdrv_2002
                                           : ValueIds::kZdrvUiFinshingSimpleStaple_Zdrv_20);
    }
    return mapEntry(finishing, asking, true);
}

void UISimpleFinishingHelper::ProcessNotification(const INotification& notification, unsigned) {
    const auto* event = dynamic_cast<const EventNotification*>(&notification);
    if (event == nullptr || event->GetEventId().GetEventEnum() != DataModelIds::EVENT_STAPLE_POSITION_CHANGED) return;
    // Only a cleared staple position matters here: it clears the simple staple option too. Any
    // other position leaves that option as it is.
    if (readOption(static_cast<Feature>(FeatureIds::kZdrvStaplePosition)) == ValueIds::kAny_Unspecified)
        m_featureServices->GetOptionFeature(Job(FeatureIds::kZdrvUiFinshingSimpleStaple))
            .SetValue(ValueId(static_cast<Value>(ValueIds::kAny_Unspecified)), true, false);
}

// ---- UIAdvancedFinishingHelper -----------------------------------------------

UIAdvancedFinishingHelper::UIAdvancedFinishingHelper(SourceDataIntegratorInterfaces& integrators,
                                                     UIFinishingCapabilityManager& manager)
    : UIFinishingHelper(integrators, manager) {}

UIAdvancedFinishingHelper::~UIAdvancedFinishingHelper() = default;

// Needs m_featureServices, so it may be called only after the base initialize has stored it.
void UIAdvancedFinishingHelper::registerFor(int event) {
    m_featureServices->RegisterObserver(*this, EventId(static_cast<DataModelIds::EventEnum>(event)), kEventPriority);
}

void UIAdvancedFinishingHelper::initialize(FeatureServices& services) {
    // Must stay first, as registerFor goes through the pointer this call sets.
    UIFinishingHelper::initialize(services);
    registerFor(DataModelIds::EVENT_DRIVER_UI_FINISHING_NONE);
    registerFor(DataModelIds::EVENT_DRIVER_UI_FINISHING_DEFAULT);
    registerFor(DataModelIds::EVENT_DRIVER_UI_SINGLE_FINISHING);
}

void UIAdvancedFinishingHelper::addSyncConstraints() { runMember(u"FinishingAdvancedSync"); }

void UIAdvancedFinishingHelper::addRestrictionConstraints() { runMember(u"FinishingAdvancedRestriction"); }

UIFinishingHelper::Value UIAdvancedFinishingHelper::getUIFinishingValue(ValueId finishing, Feature asking) {
    // No current option is consulted here, unlike in the simple helper, so the answer is the same
    // before and after initialize.
    if (finishing.GetValueEnum() == ValueIds::kFinishings_20)
        return static_cast<Value>(ValueIds::kZdrvUiFinshing_1Staple_Zdrv_20);
    return mapEntry(finishing, asking, false);
}

void UIAdvancedFinishingHelper::ProcessNotification(const INotification& notification, unsigned) {
    const auto* event = dynamic_cast<const EventWithFeatureNotification*>(&notification);
    // Events that carry no feature are ignored, even if their id is one of those handled below.
    if (event == nullptr) return;
    switch (event->GetEventId().GetEventEnum()) {
    case DataModelIds::EVENT_DRIVER_UI_FINISHING_NONE:
        // Setting this flag is all that happens here; "finishings" itself is not written by this
        // method.
        m_featureServices->GetBooleanFeature(Job(FeatureIds::kZdrvUiFinshingNone)).SetValue(true);
        break;
    case DataModelIds::EVENT_DRIVER_UI_FINISHING_DEFAULT:
        m_featureServices->GetBooleanFeature(Job(FeatureIds::kZdrvUiFinshingPrinterDef)).SetValue(true);
        break;
    case DataModelIds::EVENT_DRIVER_UI_SINGLE_FINISHING: {
        // The single-finishing event can name other features, but only a finishing template has a
        // name to pass on.
        if (event->GetFeatureEnum() != FeatureIds::kFinishingTemplate) break;
        // The template lies inside "finishings-col", so it takes a two-step path and readOption,
        // which looks at job level, cannot fetch it.
        FeatureIdWithContext path = Job(FeatureIds::kFinishingsCol);
        path.PushFeature(FeatureId(FeatureIds::kFinishingTemplate));
        const ValueId value = m_featureServices->GetOptionFeature(path).GetValue();
        // An unspecified template writes an empty string, so the name of an earlier template does
        // not linger.
        m_featureServices->GetStringFeature(Job(FeatureIds::kZdrvPrivUiNewName))
            .SetValue(value.GetValueEnum() != ValueIds::kAny_Unspecified ? value.GetDisplayString() : CZString());
        break;
    }
    default:
        break;
    }
}

// Both features are given by number alone, which suits job-level features. A feature nested in a
// collection needs the InContext variant, since FeatureArgument has no room for its parents.
void UIAdvancedFinishingHelper::addExclusionRow(Feature a, Feature b) {
    runMember(u"addExclusionRow", {FeatureArgument(a), FeatureArgument(b)});
}

// PathArgument keeps the parent features of both sides, so the member can tell a nested feature
// from one of the same number elsewhere.
void UIAdvancedFinishingHelper::addExclusionRowInContext(FeatureIdWithContext a, FeatureIdWithContext b) {
    runMember(u"addExclusionRowInContext", {PathArgument(a), PathArgument(b)});
}

// A member of its own and not a flag on addExclusionRow: each variant's name must match a member
// of the rule rows exactly, because runMember finds it by that text.
void UIAdvancedFinishingHelper::addExclusionToFalseRow(Feature a, Feature b) {
    runMember(u"addExclusionToFalseRow", {FeatureArgument(a), FeatureArgument(b)});
}

void UIAdvancedFinishingHelper::addTrueExclusionRow(Feature a, Feature b) {
    runMember(u"addTrueExclusionRow", {FeatureArgument(a), FeatureArgument(b)});
}

void UIAdvancedFinishingHelper::addTrueExclusionRowInContext(FeatureIdWithContext a, FeatureIdWithContext b) {
    runMember(u"addTrueExclusionRowInContext", {PathArgument(a), PathArgument(b)});
}

// The path counterpart of the base helper's addBookletClearsRow, for a feature that lies inside a
// collection.
void UIAdvancedFinishingHelper::addBookletClearsRowInContext(FeatureIdWithContext path) {
    runMember(u"addBookletClearsRowInContext", {PathArgument(path)});
}

void UIAdvancedFinishingHelper::addBookletClearsToFalseRow(Feature b) {
    runMember(u"addBookletClearsToFalseRow", {FeatureArgument(b)});
}

void UIAdvancedFinishingHelper::addMultiFinishingExclusionRows(Feature a, Feature b) {
    runMember(u"addMultiFinishingExclusionRows", {FeatureArgument(a), FeatureArgument(b)});
}

// ---- UIMultiFinishingHelper --------------------------------------------------

UIMultiFinishingHelper::UIMultiFinishingHelper(SourceDataIntegratorInterfaces& integrators,
                                               UIFinishingCapabilityManager& manager)
    : UIAdvancedFinishingHelper(integrators, manager), m_preferences(std::make_shared<MultiFinishingPreferences>()) {}

UIMultiFinishingHelper::~UIMultiFinishingHelper() = default;

void UIMultiFinishingHelper::initialize(FeatureServices& services) {
    // Stores the services and registers the advanced events, which this helper handles as well
    // through the base ProcessNotification.
    UIAdvancedFinishingHelper::initialize(services);
    // The preferences object exists from construction on and is handed out by
    // makePreferenceOptions, possibly before this call. Putting the services into that shared
    // object lets its earlier users reach them too.
    m_preferences->setFeatureServices(&services);
    registerFor(DataModelIds::EVENT_DRIVER_UI_MULTI_FINISHING);
    registerFor(DataModelIds::EVENT_DRIVER_UI_SINGLE_FINISHING);
}

void UIMultiFinishingHelper::addSyncConstraints() { runMember(u"FinishingMultiSync"); }

void UIMultiFinishingHelper::addRestrictionConstraints() { runMember(u"FinishingMultiRestriction"); }

void UIMultiFinishingHelper::ProcessNotification(const INotification& notification, unsigned priority) {
    const auto* event = dynamic_cast<const EventWithFeatureNotification*>(&notification);
    if (event == nullptr) return;
    const int number = event->GetEventId().GetEventEnum();
    // Fetches the flag feature only when a branch needs it, so events that do not concern the flag
    // never touch it.
    auto flag = [this] { return m_featureServices->GetBooleanFeature(Job(FeatureIds::kZdrvUiFinshingMultiFlag)); };
    if (number == DataModelIds::EVENT_DRIVER_UI_MULTI_FINISHING) {
        // The parameter is read as a single byte: non-zero asks for multi finishing, while zero or
        // a null pointer asks to leave it.
        const auto* on = static_cast<const unsigned char*>(event->GetParam());
        if (on != nullptr && *on != 0)
            flag().SetValue(true);
        else if (readOption(static_cast<Feature>(FeatureIds::kZdrvUiFinshingMultiStaple)) ==
                     ValueIds::kAny_Unspecified &&
                 readOption(static_cast<Feature>(FeatureIds::kZdrvUiFinshingMultiPunch)) == ValueIds::kAny_Unspecified)
            flag().SetValue(false);
    } else if ((number == DataModelIds::EVENT_DRIVER_UI_SINGLE_FINISHING ||
                number == DataModelIds::EVENT_DRIVER_UI_FINISHING_NONE ||
                number == DataModelIds::EVENT_DRIVER_UI_FINISHING_DEFAULT) &&
               m_featureServices->IsFeatureSupported(Job(FeatureIds::kZdrvUiFinshingMultiFlag), true)) {
        // Choosing a single finishing, none or the printer default ends multi finishing whatever
        // staple or punch value is set, provided that the flag is supported.
        flag().SetValue(false);
    }
    // Runs for each event with a feature, after the flag is settled, so that the none, default and
    // template handling still takes place. The multi event falls into the default case there and
    // does nothing more.
    UIAdvancedFinishingHelper::ProcessNotification(notification, priority);
}

ConditionOptions::ValuePtr UIMultiFinishingHelper::getPreferredAlternateValue(Feature feature) const {
    return m_preferences->getPreferredAlternateValue(feature);
}

UIFinishingHelper::Value UIMultiFinishingHelper::getPreferredZFoldValue() const {
    return m_preferences->getPreferredZFoldValue();
}

std::unique_ptr<ConditionOptions> UIMultiFinishingHelper::makePreferenceOptions(Feature feature) const {
    // Each call makes a new options object for the feature, but all of them are given the same
    // preferences.
    return std::make_unique<FinishingConditionOptions>(m_preferences, feature);
}

// The two features come first and the value last; the member reads them by that position.
void UIMultiFinishingHelper::addMultiValueSyncRows(Feature individual, Feature multi, Value multiValue) {
    runMember(u"addMultiValueSyncRows", {FeatureArgument(individual), FeatureArgument(multi), ValueArgument(multiValue)});
}

// The rows go into the integrator the caller passes, not into the shared one that the other
// methods use. Each position follows the feature it belongs to, so swapping the staple pair with
// the punch pair would tie the wrong position to a feature without any type error.
void UIMultiFinishingHelper::addPositionPreferenceRows(IConstraintsIntegratorMkII& integrator, Value multiStaple,
                                                       Value multiPunch, Feature staple, Value staplePosition,
                                                       Feature punch, Value punchPosition) {
    runMember(u"addPositionPreferenceRows",
              {ValueArgument(multiStaple), ValueArgument(multiPunch), FeatureArgument(staple),
               ValueArgument(staplePosition), FeatureArgument(punch), ValueArgument(punchPosition)},
              &integrator);
}
