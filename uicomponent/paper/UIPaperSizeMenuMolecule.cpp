/*
 * Builds the paper size popup from the sizes a feature offers and carries out what the user picks
 * in it. The build method sorts each offered size into a group by its page type, and appendGroup
 * orders a group, appends it and empties it. A flag passed from group to group decides where
 * separators go. Building can also write a setting, the flag that says whether the current size is
 * a custom one. The molecule creates the menu and runs selections and custom size deletions inside
 * a transaction, which it closes with false when something throws.
 */
#include "uicomponent/paper/UIPaperSizeMenuMolecule.h"

#include <cmath>
#include "uicomponent/datalayer/UIControlData.h"
#include "uicomponent/datalayer/UIData.h"
#include "uicomponent/datalayer/UIDataDrivenStringGenerator.h"
#include "uicomponent/framework/UIEventProcessor.h"
#include "constraintengine/rules/features/InterpretedState.h"
#include "datamodel/attributes/SetOfSettingIds.h"
#include "datamodel/datamodeldll/capabilities/CapabilitiesNode.h"
#include "datamodel/datamodeldll/events/EventNotification.h"
#include "datamodel/datamodeldll/featureservices/FeatureServices.h"
#include "datamodel/datamodeldll/handlers/MediaHandler.h"
#include "datamodel/datamodeldll/capabilities/OptionCapability.h"
#include "datamodel/datamodeldll/featureservices/OptionFeatureRef.h"
#include "datamodel/datamodeldll/dictionaries/PageSize.h"
#include "datamodel/datamodeldll/featureservices/ScalarFeatureRefs.h"
#include "datamodel/datamodeldll/settings/TransactionRef.h"
#include "utilities/utilitiesdll/texts/TextResourceLoader.h"
#include "platform/windows/WinUser.h"
#include "datamodel/ground/FeatureIds.h"
#include "datamodel/ground/ValueIds.h"

namespace papersize {
// Page types as PageSize::GetType returns them; build makes one group for each, and two for the
// standard sizes. A size of another type is not listed.
constexpr int kStandard = 25001, kOtherStandard = 25002, kCustom = 25003, kLast = 25005, kConverted = 25007;
constexpr int kMixedSizesText = 31584;
constexpr int kApplicationDialog = 228, kOutOfRangeDialog = 232;
constexpr int kConditionalDialogAction = 27;
constexpr unsigned kEventOrderKey = 26022;
constexpr UINT kDisabledFlags = MF_GRAYED | MF_DISABLED;

ValueId Value(int value) { return ValueId(static_cast<DataModelIds::tagValueEnum>(value)); }

// Rounds to whole units so that tiny differences do not decide the order: widths of 215.9 and
// 216.1 both become 216, and the length is compared next.
int RoundedUnits(const Dimension& dimension) {
    return static_cast<int>(std::lround(dimension.GetValue().GetDoubleValue()));
}

// The feature numbers of path, outermost first.
std::vector<int> Chain(const FeatureIdWithContext& path) {
    std::vector<FeatureIdWithContext> components;
    path.GetComponents(components);
    std::vector<int> chain;
    for (const FeatureIdWithContext& component : components) chain.push_back(component.GetFeatureId().GetFeatureEnum());
    return chain;
}

bool Contains(const std::vector<int>& chain, int feature) {
    for (int link : chain) {
        if (link == feature) return true;
    }
    return false;
}

// The collection a size lies in: the feature above "media-col" (or above
// the size itself), and the one above that (the job level when none).
void ParentAndGrandparent(const std::vector<int>& chain, int& parent, int& grandparent) {
    // The size is converted to int before the subtraction because a short chain must give a
    // negative index. For effective, media-col, size the index starts at 1, skips media-col and
    // ends at 0: the parent is the effective collection and the grandparent the job. For
    // media-col, size it ends at -1 and both are the job.
    int at = static_cast<int>(chain.size()) - 2;
    if (at >= 0 && chain[static_cast<size_t>(at)] == FeatureIds::kMediaCol) --at;
    parent = at >= 0 ? chain[static_cast<size_t>(at)] : FeatureIds::kZdrvJob;
    grandparent = at >= 1 ? chain[static_cast<size_t>(at - 1)] : FeatureIds::kZdrvJob;
}

// Stands for "no size feature"; build recognises it by FEATURE_ANY and leaves the menu empty.
FeatureIdWithContext MenuNone() {
    FeatureIdWithContext path;
    path.PushFeature(FeatureId(DataModelIds::FEATURE_ANY));
    return path;
}
}  // namespace papersize

// ---- Size entries -----------------------------------------------------------------------

PaperSizeMenuData::PaperSizeMenuData(MediaHandler* handler, const CZString& label, int size, bool isEnabled,
                                     bool isChecked)
    : mediaHandler(handler), text(label), value(size), valid(1), enabled(isEnabled), checked(isChecked) {}

PaperSizeMenuData::~PaperSizeMenuData() = default;

// True means this entry belongs below the other one. Equal texts give false, so appendGroup does
// not swap them.
bool PaperSizeMenuData::sortsAfter(const PaperSizeMenuData& other) const { return text.Compare(other.text) > 0; }

bool PaperSizeMenuUSData::sortsAfter(const PaperSizeMenuData& other) const {
    // Letter, Legal and Ledger lead the list in this order, because the first one found on either
    // side decides. Comparing Legal with Letter, the first pass finds Letter on the other side and
    // returns true, so Legal goes below it.
    for (int first : {ValueIds::kZdrvMediaSizeOption_NaLetter, ValueIds::kZdrvMediaSizeOption_NaLegal,
                      ValueIds::kZdrvMediaSizeOption_Ledger}) {
        if (value == first) return false;
        if (other.value == first) return true;
    }
    const PageSize mine = mediaHandler->GetPageSize(papersize::Value(value));
    const PageSize theirs = mediaHandler->GetPageSize(papersize::Value(other.value));
    // The remaining sizes go from narrow to wide and, at equal width, from short to long.
    const int width = papersize::RoundedUnits(mine.GetWidth()), otherWidth = papersize::RoundedUnits(theirs.GetWidth());
    if (width != otherWidth) return width > otherWidth;
    const int length = papersize::RoundedUnits(mine.GetLength()),
              otherLength = papersize::RoundedUnits(theirs.GetLength());
    if (length != otherLength) return length > otherLength;
    return text.Compare(other.text) < 0;
}

// A4 and then A3 come first and the Spanish folio goes to the end; the sizes between them are
// ordered by text.
bool PaperSizeMenuMetricData::sortsAfter(const PaperSizeMenuData& other) const {
    for (int first : {ValueIds::kZdrvMediaSizeOption_IsoA4, ValueIds::kZdrvMediaSizeOption_IsoA3}) {
        if (value == first) return false;
        if (other.value == first) return true;
    }
    if (value == ValueIds::kZdrvMediaSizeOption_Metric_215x315SpanishFolio) return true;
    if (other.value == ValueIds::kZdrvMediaSizeOption_Metric_215x315SpanishFolio) return false;
    return text.Compare(other.text) > 0;
}

// ---- The size popup ---------------------------------------------------------------------

UIPaperSizeMenu::UIPaperSizeMenu(HWND owner, const std::vector<UIMenuSectionData*>& sections, HFONT font,
                                 HFONT boldFont, int x, int y, UIMenuItemIdAllocator& idAllocator,
                                 FeatureServices& featureServices, UIDataDrivenStringGenerator* stringGenerator,
                                 const ListOfFeaturesRef& features, int groupKey, bool omitMixedSizes)
    : UIPopupMenu(owner, sections, font, boldFont, x, y, idAllocator, featureServices, stringGenerator, features,
                  groupKey),
      m_omitMixedSizes(omitMixedSizes) {}

// Sorts the group in place, appends it to the menu and leaves it empty. The returned count tells
// the caller whether anything was listed, which decides the next separator.
int UIPaperSizeMenu::appendGroup(std::vector<std::unique_ptr<PaperSizeMenuData>>& group,
                                 const FeatureIdWithContext& feature, bool separatorBefore, bool application) {
    // Writing the bound as i + 1 keeps an empty group out of the loop; size() - 1 would wrap
    // around to a huge number.
    for (size_t i = 0; i + 1 < group.size(); ++i) {
        for (size_t j = i + 1; j < group.size(); ++j) {
            if (group[i]->sortsAfter(*group[j])) std::swap(group[i], group[j]);
        }
    }
    int count = 0;
    for (const auto& entry : group) {
        UINT flags = entry->checked ? MF_CHECKED : 0;
        if (!entry->enabled) flags |= papersize::kDisabledFlags;
        // Sizes for the application's paper also carry an action and a dialog number; for all
        // other features both are 0.
        auto item = std::make_unique<UIPopupMenuDynamicValueItem>(
            itemContext(m_menu), feature, entry->value, entry->text, true, flags,
            application ? papersize::kConditionalDialogAction : 0, application ? papersize::kApplicationDialog : 0);
        UIPopupMenuItem* kept = keep(std::move(item));
        // The separator is added only once a first entry exists, so an empty group never leaves a
        // line behind.
        if (separatorBefore && count == 0) AppendMenuW(m_menu, MF_SEPARATOR, 0, nullptr);
        kept->appendToMenu();
        addItem(kept->getCommandId());
        ++count;
    }
    group.clear();
    return count;
}

void UIPaperSizeMenu::build() {
    // A menu from an earlier build is cleared first, so build can be called again to pick up
    // changed sizes and states.
    if (m_menu != nullptr) clear();
    m_menu = CreatePopupMenu();
    if (m_menu == nullptr) return;

    // The size feature comes from the first item of the first section; that item must therefore be
    // the one that names it.
    const UIMenuItemData* first = nullptr;
    if (!m_sections.empty() && !m_sections.front()->getItems().empty()) first = m_sections.front()->getItems().front();
    const FeatureIdWithContext feature =
        first != nullptr ? first->getItemFeatureIdWithContext(m_features) : papersize::MenuNone();
    // Without a size feature there is nothing to list: the menu stays empty.
    if (feature.GetFeatureId().GetFeatureEnum() == DataModelIds::FEATURE_ANY) return;

    OptionFeatureRef option = m_featureServices.GetOptionFeature(feature);
    std::unique_ptr<const OptionCapability> capability = option.GetOptionCapabilities();
    ValueId current;
    // A size that cannot be read counts as unspecified, which also puts the check mark on the
    // unspecified entry if that is listed.
    if (!option.GetValue(current, FeatureRef::UFAE_NO_ASSERT)) current = papersize::Value(ValueIds::kAny_Unspecified);
    const int currentValue = current.GetValueEnum();
    MediaHandler& media = m_featureServices.GetMediaHandlerRef();

    ValueId units;
    m_featureServices
        .GetOptionFeature(UIData::makePathFeatureContext({FeatureIds::kMediaCol, FeatureIds::kZdrvMediaSizeUnits},
                                                         FeatureIdWithContext()))
        .GetValue(units, FeatureRef::UFAE_NO_ASSERT);
    // Any other unit, or none, puts the inch sizes first.
    const bool millimetresFirst = units.GetValueEnum() == ValueIds::kZdrvUnits_DrvUnitsMillimeters;

    // Whether the current size is a custom one, for the rules that ask.
    const std::vector<int> chain = papersize::Chain(feature);
    // True for an application size in any context, whereas the later comparison with
    // applicationPath accepts only the path without further context. The first picks the flag to
    // write, the second the text and dialog of the entries.
    const bool applicationSize = papersize::Contains(chain, FeatureIds::kZdrvApplicationCol) && !chain.empty() &&
                                 chain.back() == FeatureIds::kZdrvMediaSizeOption;
    const FeatureIdWithContext customFlag = UIData::makeDataModelFeatureContext(
        applicationSize ? FeatureIds::kZdrvPrivUiIsCustomAppSzie : FeatureIds::kZdrvPrivUiIsCustomEffectiveSize,
        m_features);
    // The two comparisons come first so that GetPageSize is asked only about a single, specified
    // size.
    const bool custom = currentValue != ValueIds::kAny_Unspecified &&
                        currentValue != ValueIds::kZdrvMediaSizeOption_MixedSizes &&
                        media.GetPageSize(current).GetType() == papersize::kCustom;
    // The flag is written only without a feature context or when the features are specified, and
    // only if it could not be read or differs. Opening the menu again with the same size thus
    // writes nothing.
    if (m_features.GetFeatureIdWithContextRef() == FeatureIdWithContext() || m_features.IsSpecified()) {
        BooleanFeatureRef flag = m_featureServices.GetBooleanFeature(customFlag);
        bool stored = false;
        if (!flag.GetValue(stored, FeatureRef::UFAE_NO_ASSERT) || stored != custom) flag.SetValue(custom);
    }

    int parent = FeatureIds::kZdrvJob, grandparent = FeatureIds::kZdrvJob;
    papersize::ParentAndGrandparent(chain, parent, grandparent);
    // Lists the places where "unspecified" is no valid choice. The effective size counts only
    // directly below the job: with another collection above it, the grandparent differs and the
    // entry may appear. The same flag later decides whether mixed sizes are listed.
    const bool omitUnspecified = parent == FeatureIds::kZdrvApplicationCol ||
                                 (parent == FeatureIds::kZdrvEffectiveCol && grandparent == FeatureIds::kZdrvJob) ||
                                 (capability && capability->IsRequired()) ||
                                 papersize::Contains(chain, FeatureIds::kZdrvWatermarkCol) ||
                                 papersize::Contains(chain, FeatureIds::kFaxOutCol);
    // This entry comes before all groups. The separator flag still starts as false, so no line is
    // drawn between it and the first group.
    if (!omitUnspecified) {
        const CZString text = m_stringGenerator != nullptr ? m_stringGenerator->getFamilyText(m_features) : CZString();
        UIPopupMenuItem* item = keep(std::make_unique<UIPopupMenuDynamicValueItem>(
            itemContext(m_menu), feature, ValueIds::kAny_Unspecified, text, true,
            currentValue == ValueIds::kAny_Unspecified ? MF_CHECKED : 0));
        item->appendToMenu();
        addItem(item->getCommandId());
    }

    const FeatureIdWithContext applicationPath = UIData::makePathFeatureContext(
        {FeatureIds::kZdrvApplicationCol, FeatureIds::kMediaCol, FeatureIds::kZdrvMediaSizeOption},
        FeatureIdWithContext());
    const bool application = feature == applicationPath;

    std::vector<std::unique_ptr<PaperSizeMenuData>> inches, metric, otherStandard, mixed, customs, last, converted;
    const int offered = capability ? capability->GetNumberOfValues() : 0;
    for (int index = 0; index < offered; ++index) {
        const OptionWithState& entry = capability->GetOptionWithState(static_cast<unsigned>(index));
        const ValueId& value = entry.GetValueId();
        const int number = value.GetValueEnum();
        // A disabled size is still listed, but greyed, so the user sees that it exists.
        const bool enabled = !entry.GetInterpretedState().IsDisabled();
        const bool checked = number == currentValue;
        // Mixed sizes are no single page, so they are sorted out before GetPageSize is called.
        if (number == ValueIds::kZdrvMediaSizeOption_MixedSizes) {
            if (m_omitMixedSizes) continue;
            const CZString text =
                application ? TextResourceLoader::LoadStringW(papersize::kMixedSizesText) : value.GetDisplayString();
            mixed.push_back(std::make_unique<PaperSizeMenuData>(&media, text, number, enabled, checked));
            continue;
        }
        const PageSize page = media.GetPageSize(value);
        const CZString text = page.GetDisplayString();
        switch (page.GetType()) {
            case papersize::kStandard:
                if (page.GetDisplayUnits().GetValueEnum() == ValueIds::kZdrvUnits_DrvUnitsInches) {
                    inches.push_back(std::make_unique<PaperSizeMenuUSData>(&media, text, number, enabled, checked));
                } else {
                    metric.push_back(std::make_unique<PaperSizeMenuMetricData>(&media, text, number, enabled, checked));
                }
                break;
            case papersize::kOtherStandard:
                otherStandard.push_back(std::make_unique<PaperSizeMenuData>(&media, text, number, enabled, checked));
                break;
            case papersize::kCustom:
                customs.push_back(std::make_unique<PaperSizeMenuData>(&media, text, number, enabled, checked));
                break;
            case papersize::kLast:
                last.push_back(std::make_unique<PaperSizeMenuData>(&media, text, number, enabled, checked));
                break;
            case papersize::kConverted:
                converted.push_back(std::make_unique<PaperSizeMenuData>(&media, text, number, enabled, checked));
                break;
            // Sizes of an unlisted type are dropped, even when one of them is the current size.
            default:
                break;
        }
    }

    // Each group is followed by a separator when it listed anything.
    bool separator = false;
    // Once a group has listed something, the flag stays set for the groups after it. With no inch
    // sizes but some metric ones, the metric group starts without a line and the next filled group
    // gets one.
    const auto emit = [&](std::vector<std::unique_ptr<PaperSizeMenuData>>& group) {
        const int count = appendGroup(group, feature, separator, application);
        if (count != 0) separator = true;
        return count;
    };
    emit(millimetresFirst ? metric : inches);
    emit(millimetresFirst ? inches : metric);
    emit(otherStandard);
    int mixedCount = 0;
    // Mixed sizes appear only where the unspecified entry does not; otherwise the collected entry
    // is left out.
    if (omitUnspecified && !m_omitMixedSizes) {
        mixedCount = appendGroup(mixed, feature, separator, application);
        if (mixedCount != 0) separator = false;
    }
    // Custom sizes, the action items, converted sizes and the last group all depend on support for
    // user defined values. Without it they are not shown, even if the capability offered them.
    if (capability && capability->SupportsUserDefinedValues()) {
        if (mixedCount != 0) separator = true;
        // Listed custom sizes clear the flag, so the actions follow them directly as one block.
        // Without custom sizes the flag stays as it was, and the first action gets the line
        // instead.
        if (appendGroup(customs, feature, separator, application) != 0) separator = false;
        if (!m_sections.empty()) {
            for (const UIMenuItemData* definition : m_sections.front()->getItems()) {
                if (definition->getItemKind() != 1) continue;
                const FeatureIdWithContext gate = definition->getGateFeatureIdWithContext(m_features);
                // An action whose gate feature is disabled stays visible but greyed.
                const UINT flags = isFeatureEnabled(gate) ? 0 : papersize::kDisabledFlags;
                UIPopupMenuItem* action =
                    keep(std::make_unique<UIPopupMenuActionItem>(itemContext(m_menu), definition, flags));
                if (separator) AppendMenuW(m_menu, MF_SEPARATOR, 0, nullptr);
                separator = false;
                action->appendToMenu();
                addItem(action->getCommandId());
            }
        }
        separator = false;
        // Each of these two groups gets its own line above it, whatever came before.
        if (!converted.empty()) appendGroup(converted, feature, true, application);
        if (!last.empty()) appendGroup(last, feature, true, application);
    }
}

// ---- The molecule -----------------------------------------------------------------------

UIMolecule* UIPaperSizeMenuMolecule::Create(const _UIMoleculeInitStruct& init, int) {
    return new UIPaperSizeMenuMolecule(init);
}

void UIPaperSizeMenuMolecule::createMenu(const UIMenuControlData& definition, HWND owner, HFONT font, HFONT boldFont) {
    // A nonzero word 20 in the control's kind record removes the mixed sizes entry from this menu.
    const bool omitMixed = definition.getKindRecord().word(20) != 0;
    m_menu = std::make_unique<UIPaperSizeMenu>(owner, definition.getSections(), font, boldFont, m_x, menuTop(),
                                               m_itemIds, *m_featureServices, m_stringGenerator, getFeatures(), 0,
                                               omitMixed);
}

void UIPaperSizeMenuMolecule::registerForNotifications() {
    UIMenuMolecule::registerForNotifications();
    // Besides what the base class observes, the molecule listens for the event that asks to remove
    // a custom size. Unregistering has to use the same event and order key.
    m_featureServices->RegisterObserver(*this, EventId(DataModelIds::EVENT_DRIVER_UI_REMOVE),
                                        papersize::kEventOrderKey);
}

void UIPaperSizeMenuMolecule::unregisterForNotifications() {
    UIMenuMolecule::unregisterForNotifications();
    m_featureServices->UnregisterObserver(*this, EventId(DataModelIds::EVENT_DRIVER_UI_REMOVE),
                                          papersize::kEventOrderKey);
}

void UIPaperSizeMenuMolecule::ProcessNotification(const INotification& notification, unsigned priority) {
    const auto* event = dynamic_cast<const EventWithFeatureNotification*>(&notification);
    // The event can reach several molecules, so it counts only if its parameter is this very
    // object and its feature is the menu's own.
    if (event != nullptr && event->GetEventId().GetEventEnum() == DataModelIds::EVENT_DRIVER_UI_REMOVE &&
        m_menuDefinition != nullptr && event->GetParam() == this &&
        event->GetFeatureIdWithContext() == m_menuDefinition->getFeatureIdWithContext(getFeatures())) {
        std::unique_ptr<TransactionRef> transaction = m_featureServices->GetOpenTransactionRef();
        try {
            // The deletion runs inside the transaction, which is closed with false before an
            // exception is passed on. In that case the base class does not see the notification.
            m_eventProcessor->notifyDataModel(DataModelIds::EVENT_DRIVER_UI_CUSTOM_SIZE_DELETE,
                                              event->GetFeatureIdWithContext(), nullptr);
        } catch (...) {
            transaction->Close(false);
            throw;
        }
        transaction->Close(true);
    }
    // The base class gets every other notification, including the removal event just handled, and
    // only after the transaction is closed.
    UIMenuMolecule::ProcessNotification(notification, priority);
}

void UIPaperSizeMenuMolecule::collectSettingIds(SetOfSettingIds& settings, std::set<DialogId>& dialogs,
                                                std::set<DialogId>& propertySheets) {
    UIMenuMolecule::collectSettingIds(settings, dialogs, propertySheets);
    // Both flags that build may write are added, since which of them is used depends on the
    // feature's path.
    settings.InsertSetting(
        UIData::makeDataModelFeatureContext(FeatureIds::kZdrvPrivUiIsCustomEffectiveSize, getFeatures()));
    settings.InsertSetting(UIData::makeDataModelFeatureContext(FeatureIds::kZdrvPrivUiIsCustomAppSzie, getFeatures()));
}

void UIPaperSizeMenuMolecule::handleMenuSelection(HWND owner, const UIMenuItemBaseData& item) {
    // Opened before the base class handles the selection, so that its changes and the answer to
    // the range dialog share one transaction.
    std::unique_ptr<TransactionRef> transaction = m_featureServices->GetOpenTransactionRef();
    bool keep = true;
    try {
        UIMenuMolecule::handleMenuSelection(owner, item);
        // Only values from 5000 up are checked: 4999 skips this block and 5000 enters it. The
        // check reads the effective size back after the selection has been handled instead of
        // using the item's value.
        if (item.getValue() >= 5000) {
            ValueId size;
            m_featureServices
                ->GetOptionFeature(UIData::makePathFeatureContext(
                    {FeatureIds::kZdrvEffectiveCol, FeatureIds::kMediaCol, FeatureIds::kZdrvMediaSizeOption},
                    getFeatures()))
                .GetValue(size, FeatureRef::UFAE_NO_ASSERT);
            if (!m_featureServices->GetMediaHandlerRef().IsMediaSizeInRange(size)) {
                // The dialog's result decides about the whole selection: false closes the
                // transaction the same way as an exception does, but without throwing.
                keep = m_eventProcessor->displayDialog(papersize::kOutOfRangeDialog, getFeatures(), owner);
            }
        }
    } catch (...) {
        transaction->Close(false);
        throw;
    }
    transaction->Close(keep);
}
