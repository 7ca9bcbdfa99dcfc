/*
 * Shows a popup menu for choosing paper and adds entries for the papers loaded in the device's
 * trays. On opening a tray section, the menu asks the tray list to read the trays; trays with the
 * same paper share one entry, and the entry matching the current settings is checked. Choosing a
 * tray entry writes its size, type and, where supported, colour through the data updater, while
 * other entries go to the base class. The menu and its items use data owned by the tray list, so
 * the list must outlive them. The molecule also keeps a size button's caption in step with the
 * effective size.
 */
#include "uicomponent/paper/UIPaperMenuMolecule.h"

#include "uicomponent/datalayer/IDataUpdater.h"
#include "uicomponent/controls/UIButtonControl.h"
#include "uicomponent/datalayer/UIControlData.h"
#include "uicomponent/controls/UIControlIdAllocator.h"
#include "uicomponent/datalayer/UIData.h"
#include "uicomponent/datalayer/UIDataDrivenStringGenerator.h"
#include "uicomponent/framework/UIEventProcessor.h"
#include "uicomponent/datalayer/UIOptionFeatureState.h"
#include "uicomponent/paper/UIPaperSizeMenuMolecule.h"
#include "constraintengine/rules/features/InterpretedState.h"
#include "datamodel/attributes/SetOfSettingIds.h"
#include "datamodel/datamodeldll/events/EventNotification.h"
#include "datamodel/datamodeldll/featureservices/FeatureServices.h"
#include "datamodel/datamodeldll/featureservices/ListOfValuesRef.h"
#include "datamodel/datamodeldll/handlers/MediaHandler.h"
#include "datamodel/datamodeldll/capabilities/OptionCapability.h"
#include "datamodel/datamodeldll/featureservices/OptionFeatureRef.h"
#include "datamodel/datamodeldll/dictionaries/PageSize.h"
#include "datamodel/datamodeldll/featureservices/ScalarFeatureRefs.h"
#include "utilities/utilitiesdll/texts/TextResourceLoader.h"
#include "platform/windows/WinMessageBox.h"
#include "platform/windows/WinUser.h"
#include "datamodel/ground/FeatureIds.h"
#include "datamodel/ground/ValueIds.h"

namespace papermenu {
constexpr int kDeviceConnection = FeatureIds::kZdrvDeviceConnection,
              kAdvancedPaperState = FeatureIds::kZdrvPrivUiAdvancedPaperState,
              kUITray = FeatureIds::kZdrvPrivUiTray,
              kClipsPunchedMedia = FeatureIds::kZdrvDeviceClipsPunchedMedia,
              kOptionalHolePunch = FeatureIds::kZdrvDeviceOptionalHolePunch;
// Text resource shown where a size, colour or type is kAny_Unspecified.
constexpr int kNotReportedText = 11019;
constexpr int kPaperMenuType = 40;
// The control kinds that initialize acts on; it passes over a control of another kind.
constexpr int kSummaryKind = 10, kMenuKind = 11, kTextKind = 12, kButtonKind = 14, kImageKind = 17;
constexpr unsigned kEventOrderKey = 26022;
constexpr unsigned kSettingsOrderKey = 26017;

FeatureIdWithContext At(const std::vector<int>& path, const FeatureIdWithContext& base) {
    return UIData::makePathFeatureContext(path, base);
}

FeatureIdWithContext Top(const std::vector<int>& path) { return At(path, FeatureIdWithContext()); }

// An unreadable option and an unspecified one both come back as kAny_Unspecified, so callers need
// a single test for either.
int OptionValue(FeatureServices& services, const FeatureIdWithContext& feature) {
    ValueId value;
    if (!services.GetOptionFeature(feature).GetValue(value, FeatureRef::UFAE_NO_ASSERT))
        return ValueIds::kAny_Unspecified;
    return value.GetValueEnum();
}

FeatureIdWithContext Wildcard(const ListOfFeaturesRef& features) {
    return UIData::makeDataModelFeatureContext(DataModelIds::FEATURE_ANY, features);
}

constexpr int kDeleteSizeQuestion = 48117, kDeleteSizeCaption = 48118;

// The user agrees to delete the custom size in effect, named in the question.
bool AgreesToDeleteTheSize(FeatureServices& services, const FeatureIdWithContext& size, HWND owner) {
    ValueId value;
    services.GetOptionFeature(size).GetValue(value, FeatureRef::UFAE_NO_ASSERT);
    // The name fills the placeholder in the question's text resource, so that resource has to
    // contain exactly one string placeholder.
    const CZString name = UIOptionFeatureState::pageSizeText(services, value);
    CZString question;
    question.Format(TextResourceLoader::LoadStringW(kDeleteSizeQuestion).c_str(), name.c_str());
    return MessageBoxW(owner, question.c_str(), TextResourceLoader::LoadStringW(kDeleteSizeCaption).c_str(),
                       MB_YESNO | MB_ICONQUESTION) != IDNO;
}
}  // namespace papermenu

// ---- Tray item data ---------------------------------------------------------------------

UIMenuItemPaperTrayData::UIMenuItemPaperTrayData(const ListOfFeaturesRef&, int size, int type, int colour, int tray,
                                                 int weight)
    : m_size(size), m_type(type), m_colour(colour), m_tray(tray), m_weight(weight) {}

UIMenuItemPaperTrayData::~UIMenuItemPaperTrayData() = default;

int UIMenuItemPaperTrayData::getActionParameterEvent() const { return DataModelIds::EVENT_ANY; }

// A tray entry stands for several settings at once, so it names the wildcard and not a single
// feature. The molecule recognizes such an entry by its item kind and class, not by this path.
FeatureIdWithContext UIMenuItemPaperTrayData::getActionParameterFeatureIdWithContext(
    const ListOfFeaturesRef& features) const {
    return papermenu::Wildcard(features);
}

FeatureIdWithContext UIMenuItemPaperTrayData::getItemFeatureIdWithContext(const ListOfFeaturesRef& features) const {
    return papermenu::Wildcard(features);
}

// ---- Tray entries -----------------------------------------------------------------------

UIPaperTrayMenuItem::UIPaperTrayMenuItem(const UIPopupMenuItemContext& context, const UIMenuItemPaperTrayData* data,
                                         UINT flags, const UISummaryControlData* summary)
    : UIPopupMenuItem(context, data, flags), m_data(data), m_summary(summary) {}

// Returns the stored label, which is empty until rebuildText has run.
CZString UIPaperTrayMenuItem::getText() { return m_label; }

// Tries the most specific wording first: the summary's own text for this feature and value, then
// the generator's general text for the value, and the value's display string when there is no
// generator. An unspecified value is answered before any of that, and without a summary a
// specified value gives an empty string.
CZString UIPaperTrayMenuItem::valueText(const FeatureIdWithContext& feature, int value) const {
    if (value == ValueIds::kAny_Unspecified) return TextResourceLoader::LoadStringW(papermenu::kNotReportedText);
    if (m_summary == nullptr) return CZString();
    const ValueId id(static_cast<DataModelIds::tagValueEnum>(value));
    if (m_stringGenerator != nullptr) {
        if (const UIFeatureObserverData* entry =
                m_summary->findFeature(feature.GetFeatureId().GetFeatureEnum(), m_features)) {
            const CZString text =
                m_stringGenerator->getValueString(m_features, entry, static_cast<DataModelIds::tagValueEnum>(value));
            if (!text.IsEmpty()) return text;
        }
        return m_stringGenerator->valueText(static_cast<DataModelIds::tagValueEnum>(value));
    }
    return id.GetDisplayString();
}

// Joins size, colour and type with commas, leaving colour out when the device does not support it.
// A size shown as A4, a colour Blue and a type Plain give "A4, Blue, Plain", or "A4, Plain"
// without colour. The result is kept in m_label for getText.
void UIPaperTrayMenuItem::rebuildText() {
    const ListOfFeaturesRef& features = m_features;
    CZString text = m_data->size() == ValueIds::kAny_Unspecified
                        ? TextResourceLoader::LoadStringW(papermenu::kNotReportedText)
                        : m_featureServices->GetMediaHandlerRef()
                              .GetPageSize(ValueId(static_cast<DataModelIds::tagValueEnum>(m_data->size())))
                              .GetDisplayString();
    if (m_featureServices->IsFeatureSupported(papermenu::Top({FeatureIds::kMediaCol, FeatureIds::kMediaColor}), true)) {
        text += u", ";
        text += valueText(UIData::makePathFeatureContext({FeatureIds::kMediaCol, FeatureIds::kMediaColor}, features),
                          m_data->colour());
    }
    text += u", ";
    text += valueText(UIData::makePathFeatureContext(
                          {FeatureIds::kZdrvEffectiveCol, FeatureIds::kMediaCol, FeatureIds::kMediaType}, features),
                      m_data->type());
    m_label = text;
}

void UIPaperTrayMenuItem::appendToMenu() {
    // In plain form the label is renewed just before the item is added, so the menu does not get
    // an empty or outdated text.
    if (isPlainForm()) rebuildText();
    appendAsItem(m_flags, static_cast<UINT_PTR>(m_commandId), true);
}

UIPopupMenuSubMenuSizeItem::UIPopupMenuSubMenuSizeItem(const UIPopupMenuItemContext& context,
                                                       const UIMenuItemData* definition, UINT flags,
                                                       std::unique_ptr<UIPopupMenu> child)
    : UIPopupMenuSubMenuItem(context, definition, flags, std::move(child)) {}

UIPopupMenuSubMenuTrayItem::UIPopupMenuSubMenuTrayItem(const UIPopupMenuItemContext& context,
                                                       const UIMenuItemData* definition, UINT flags,
                                                       std::unique_ptr<UIPopupMenu> child)
    : UIPopupMenuSubMenuItem(context, definition, flags, std::move(child)) {}

// ---- The tray item list -----------------------------------------------------------------

UIPaperTrayItemList::UIPaperTrayItemList(FeatureServices& featureServices, const ListOfFeaturesRef& features)
    : m_featureServices(featureServices), m_features(features) {}

UIPaperTrayItemList::~UIPaperTrayItemList() = default;

// Looks the tray up among the options of the job-independent input tray feature and reports
// whether its state carries a message. A missing capability list or a tray that is not in it
// counts as unrestricted, so such a tray still gets its entry.
bool UIPaperTrayItemList::isTrayValueRestricted(int value) {
    std::unique_ptr<const OptionCapability> trays =
        m_featureServices.GetOptionFeature(papermenu::Top({FeatureIds::kMediaCol, FeatureIds::kInputTray}))
            .GetOptionCapabilities();
    if (!trays) return false;
    for (int index = 0; index < trays->GetNumberOfValues(); ++index) {
        const OptionWithState& option = trays->GetOptionWithState(static_cast<unsigned>(index));
        if (option.GetValueId().GetValueEnum() == value) return option.GetInterpretedState().HasCbrBtnMsg();
    }
    return false;
}

// Decides the check mark. Size and type are compared with the effective collection, colour and
// weight with the media collection itself, and a colour or weight that is not supported is left
// out of the comparison. The tray is not compared: the same paper in another tray is still the
// current paper.
bool UIPaperTrayItemList::isCurrentPaper(const UIMenuItemPaperTrayData& data) {
    const FeatureIdWithContext colour =
        UIData::makePathFeatureContext({FeatureIds::kMediaCol, FeatureIds::kMediaColor}, m_features);
    const FeatureIdWithContext weight =
        UIData::makePathFeatureContext({FeatureIds::kMediaCol, FeatureIds::kMediaWeightMetric}, m_features);
    if (papermenu::OptionValue(m_featureServices,
                               UIData::makePathFeatureContext({FeatureIds::kZdrvEffectiveCol, FeatureIds::kMediaCol,
                                                               FeatureIds::kZdrvMediaSizeOption},
                                                              m_features)) != data.size())
        return false;
    if (papermenu::OptionValue(m_featureServices,
                               UIData::makePathFeatureContext(
                                   {FeatureIds::kZdrvEffectiveCol, FeatureIds::kMediaCol, FeatureIds::kMediaType},
                                   m_features)) != data.type())
        return false;
    if (m_featureServices.IsFeatureSupported(colour, true) &&
        papermenu::OptionValue(m_featureServices, colour) != data.colour())
        return false;
    // Reached only when size, type and any supported colour agree, so without weight support the
    // match is complete.
    if (!m_featureServices.IsFeatureSupported(weight, true)) return true;
    int current = 0;
    m_featureServices.GetIntegerFeature(weight).GetValue(current, FeatureRef::UFAE_NO_ASSERT);
    return current == data.weight();
}

// Reads the trays, merges those with equal paper and appends one entry for each distinct paper.
// Returns the number of entries made, not of trays: three usable trays of which two hold the same
// paper give 2. Returns 0 when the device has not reported data or has no tray collection.
int UIPaperTrayItemList::addTrayItems(UIPaperMenu& menu, const UISummaryControlData* summary) {
    if (papermenu::OptionValue(m_featureServices, papermenu::Top({papermenu::kDeviceConnection})) !=
        ValueIds::kZdrvDeviceConnection_DeviceConnectionConnectedWithData)
        return 0;
    if (!m_featureServices.IsFeatureSupported(papermenu::Top({FeatureIds::kInputTraysCol}), true)) return 0;
    ListOfValuesRef list = m_featureServices.GetListOfValues(papermenu::Top({FeatureIds::kInputTraysCol}));
    const bool colourSupported = m_featureServices.IsFeatureSupported(
        UIData::makePathFeatureContext({FeatureIds::kMediaCol, FeatureIds::kMediaColor}, m_features), true);
    const bool weightSupported = m_featureServices.IsFeatureSupported(
        UIData::makePathFeatureContext({FeatureIds::kMediaCol, FeatureIds::kMediaWeightMetric}, m_features), true);
    // Plain pointers for the merging below; the menu owns the items once they are appended.
    std::vector<UIPaperTrayMenuItem*> made;
    const int entries = list.GetNumItems();
    for (int index = 0; index < entries; ++index) {
        const FeatureIdWithContext entry = list.GetListOfFeatures(index).GetFeatureIdWithContextRef();
        const int tray = papermenu::OptionValue(m_featureServices, papermenu::At({FeatureIds::kTrayName}, entry));
        if (isTrayValueRestricted(tray)) continue;
        const int size = papermenu::OptionValue(
            m_featureServices,
            papermenu::At({FeatureIds::kZdrvEffectiveCol, FeatureIds::kMediaCol, FeatureIds::kZdrvMediaSizeOption},
                          entry));
        // Without colour support each tray gets the same placeholder, so colour cannot keep two
        // equal papers apart. The weight below works the same way with 0.
        const int colour = colourSupported ? papermenu::OptionValue(
                                                 m_featureServices,
                                                 papermenu::At({FeatureIds::kMediaCol, FeatureIds::kMediaColor}, entry))
                                           : ValueIds::kAny_Unspecified;
        const int type = papermenu::OptionValue(
            m_featureServices,
            papermenu::At({FeatureIds::kZdrvEffectiveCol, FeatureIds::kMediaCol, FeatureIds::kMediaType}, entry));
        int weight = 0;
        if (weightSupported) {
            m_featureServices
                .GetIntegerFeature(papermenu::At({FeatureIds::kMediaCol, FeatureIds::kMediaWeightMetric}, entry))
                .GetValue(weight, FeatureRef::UFAE_NO_ASSERT);
        }
        // Both values are needed, since choosing the entry writes them to the settings.
        if (size == ValueIds::kAny_Unspecified || type == ValueIds::kAny_Unspecified) continue;
        // Starts at 0, so a read that leaves it untouched makes the test below skip the tray.
        int level = 0;
        m_featureServices.GetIntegerFeature(papermenu::At({FeatureIds::kTrayLevel}, entry))
            .GetValue(level, FeatureRef::UFAE_NO_ASSERT);
        // Trays at level 0 or 101 are passed over; a tray at 50, for example, goes on to the
        // merging.
        if (level == 0 || level == 101) continue;
        UIPaperTrayMenuItem* same = nullptr;
        // Equal paper means the same type, size, colour and weight. If trays 2 and 3 both hold
        // white plain A4 of weight 75, the second one is added to the first one's entry; with a
        // weight of 90 in tray 3 there would be two entries.
        for (UIPaperTrayMenuItem* item : made) {
            const UIMenuItemPaperTrayData& data = *item->getTrayData();
            if (data.type() == type && data.size() == size && data.colour() == colour && data.weight() == weight) {
                same = item;
                break;
            }
        }
        if (same != nullptr) {
            same->addTray(tray);
            continue;
        }
        // The list owns the data and the menu item keeps a pointer to it. Each object is allocated
        // on its own, so growth of the vector moves the owning pointers but not the data they
        // point to.
        m_data.push_back(std::make_unique<UIMenuItemPaperTrayData>(m_features, size, type, colour, tray, weight));
        const UIMenuItemPaperTrayData& data = *m_data.back();
        auto item = std::make_unique<UIPaperTrayMenuItem>(menu.trayItemContext(), &data,
                                                          isCurrentPaper(data) ? MF_CHECKED : 0, summary);
        item->addTray(tray);
        // Taken before the move in the next step, after which item is null.
        made.push_back(item.get());
        menu.appendTrayItem(std::move(item));
    }
    // Labels are renewed after the loop, because an entry can be given further trays long after it
    // was appended.
    for (UIPaperTrayMenuItem* item : made) item->rebuildText();
    return static_cast<int>(made.size());
}

// ---- The paper popup --------------------------------------------------------------------

UIPaperMenu::UIPaperMenu(HWND owner, const std::vector<UIMenuSectionData*>& sections, HFONT font, HFONT boldFont, int x,
                         int y, UIMenuItemIdAllocator& idAllocator, FeatureServices& featureServices,
                         UIDataDrivenStringGenerator* stringGenerator, const ListOfFeaturesRef& features, int groupKey,
                         UIPaperTrayItemList* trays, const UISummaryControlData* summary)
    : UIPopupMenu(owner, sections, font, boldFont, x, y, idAllocator, featureServices, stringGenerator, features,
                  groupKey),
      m_trays(trays),
      m_summary(summary) {}

// The base menu calls this for its special entries; a menu made without a tray list, like the
// temporary one in collectSettingIds, adds none.
int UIPaperMenu::addSpecialItems(const UIMenuItemData&, UIPopupMenu&) {
    return m_trays != nullptr ? m_trays->addTrayItems(*this, m_summary) : 0;
}

// Ownership passes to the menu first, and the returned pointer is then used to append the item and
// to record its command id. The caller's own pointer to the item stays usable as long as the menu
// keeps it.
void UIPaperMenu::appendTrayItem(std::unique_ptr<UIPaperTrayMenuItem> item) {
    UIPopupMenuItem* kept = keep(std::move(item));
    kept->appendToMenu();
    addItem(kept->getCommandId());
}

// Makes the submenus this menu treats specially: kind 4 opens a paper size menu and kind 5 another
// paper menu. Other kinds are left to the base class. The caller receives a new object that owns
// its child menu.
UIPopupMenuSubMenuItem* UIPaperMenu::createSubMenuItem(const UIMenuItemData& definition) {
    const int kind = definition.getItemKind();
    if (kind != 4 && kind != 5) return UIPopupMenu::createSubMenuItem(definition);
    const std::vector<UIMenuSectionData*>& sections = definition.getSubSections();
    // A size submenu without entries has nothing to offer and is greyed.
    const bool emptySizeMenu = kind == 4 && (sections.empty() || sections.front()->getItems().empty());
    // Two conditions enable the entry: the feature that gates it is enabled and, for kind 4, the
    // first section has items. An empty size menu is greyed even when its gate is open; a kind 5
    // submenu is judged by its gate alone.
    const UINT flags = !emptySizeMenu && isFeatureEnabled(definition.getGateFeatureIdWithContext(m_features))
                           ? 0
                           : (MF_GRAYED | MF_DISABLED);
    // Gives the submenu a group key of its own, which the item's context and the child menu then
    // share.
    ++m_subMenuCounter;
    UIPopupMenuItemContext context = itemContext(m_menu);
    context.groupKey = m_subMenuCounter;
    if (kind == 4) {
        auto child = std::make_unique<UIPaperSizeMenu>(m_owner, definition.getSubSections(), m_font, m_boldFont, 0, 0,
                                                       m_idAllocator, m_featureServices, m_stringGenerator, m_features,
                                                       context.groupKey, definition.getFlag() != 0);
        return new UIPopupMenuSubMenuSizeItem(context, &definition, flags, std::move(child));
    }
    // The child gets the same tray list and summary, so a tray section inside the submenu is
    // filled in the same way as one at the top.
    auto child = std::make_unique<UIPaperMenu>(m_owner, definition.getSubSections(), m_font, m_boldFont, 0, 0,
                                               m_idAllocator, m_featureServices, m_stringGenerator, m_features,
                                               context.groupKey, m_trays, m_summary);
    return new UIPopupMenuSubMenuTrayItem(context, &definition, flags, std::move(child));
}

// ---- The molecule -----------------------------------------------------------------------

UIPaperMenuMolecule::UIPaperMenuMolecule(const _UIMoleculeInitStruct& init) : UIMenuMolecule(init) {}

// The menu goes first, because its items point to data that the tray list owns.
UIPaperMenuMolecule::~UIPaperMenuMolecule() {
    m_menu.reset();
    m_trays.reset();
}

UIMolecule* UIPaperMenuMolecule::Create(const _UIMoleculeInitStruct& init, int) {
    return new UIPaperMenuMolecule(init);
}

// Builds a path under the molecule's own features, while papermenu::Top starts from an empty one.
// The two name different settings whenever the molecule works on a nested collection.
FeatureIdWithContext UIPaperMenuMolecule::path(const std::vector<int>& features) {
    return UIData::makePathFeatureContext(features, getFeatures());
}

// Creates the controls in the order of the definition. That order matters: the menu receives
// whatever summary has been met so far, so the summary control has to come before the menu control
// for tray entries to get their colour and type texts.
void UIPaperMenuMolecule::initialize(HWND dialog, HFONT font, HFONT boldFont, UIToolTips* toolTips) {
    m_parent = dialog;
    m_font = font;
    m_boldFont = boldFont;
    // One allocation serves the label, the picture and the button. With a base of 1200 they get
    // 1201, 1202 and 1203.
    const int base = m_idAllocator->allocateId(FeatureIds::kZdrvMediaSizeOption, papermenu::kPaperMenuType, -1, -1);
    const UISummaryControlData* summary = nullptr;
    for (const UIControlData* control : m_definition->getControls()) {
        switch (control->getType()) {
            case papermenu::kSummaryKind:
                summary = dynamic_cast<const UISummaryControlData*>(control);
                break;
            case papermenu::kMenuKind:
                if (const auto* menu = dynamic_cast<const UIMenuControlData*>(control)) {
                    // Made before the menu, which takes a plain pointer to it.
                    m_trays = std::make_unique<UIPaperTrayItemList>(*m_featureServices, getFeatures());
                    m_menu = std::make_unique<UIPaperMenu>(dialog, menu->getSections(), font, boldFont, m_x, menuTop(),
                                                           m_itemIds, *m_featureServices, m_stringGenerator,
                                                           getFeatures(), 0, m_trays.get(), summary);
                }
                break;
            case papermenu::kTextKind:
                createLabelControl(*control, base + 1, dialog, font, boldFont);
                break;
            case papermenu::kImageKind:
                if (const auto* image = dynamic_cast<const UIImageControlData*>(control)) {
                    createPictureControl(*image, base + 2, dialog, font, toolTips);
                }
                break;
            case papermenu::kButtonKind:
                createTextButton(*control, base + 3, dialog, font, toolTips);
                break;
            default:
                break;
        }
    }
    // Runs after the loop, when the controls exist in whatever order the definition listed them.
    finishMenu();
}

void UIPaperMenuMolecule::registerForNotifications() {
    UIMenuMolecule::registerForNotifications();
    m_featureServices->RegisterObserver(*this, EventId(DataModelIds::EVENT_DRIVER_UI_REMOVE),
                                        papermenu::kEventOrderKey);
    // A size button follows the effective size too (a tray or a loaded paper changes it).
    if (captionsTheSize())
        m_featureServices->RegisterObserver(*this, SettingsInstanceId(DataModelIds::SETTINGS_CURRENT), effectiveSize(),
                                            papermenu::kSettingsOrderKey);
}

// Mirrors the registration, including its condition. The text button and the shown feature must
// therefore stay the same between the two calls, or the observer of the effective size would be
// left registered.
void UIPaperMenuMolecule::unregisterForNotifications() {
    UIMenuMolecule::unregisterForNotifications();
    m_featureServices->UnregisterObserver(*this, EventId(DataModelIds::EVENT_DRIVER_UI_REMOVE),
                                          papermenu::kEventOrderKey);
    if (captionsTheSize())
        m_featureServices->UnregisterObserver(*this, SettingsInstanceId(DataModelIds::SETTINGS_CURRENT),
                                              effectiveSize(), papermenu::kSettingsOrderKey);
}

// True when the molecule has a text button and the feature it shows is the paper size; only then
// does the caption depend on the effective size.
bool UIPaperMenuMolecule::captionsTheSize() const {
    return m_textButton != nullptr && m_shownFeature.GetFeatureId().GetFeatureEnum() == FeatureIds::kZdrvMediaSizeOption;
}

// Turns a removal request into the deletion of a custom size, but only if the event names this
// molecule as its parameter and the effective size as its feature. Requests from another paper
// menu are thus ignored here. The base class sees each notification in either case, after the
// deletion has been sent.
void UIPaperMenuMolecule::ProcessNotification(const INotification& notification, unsigned priority) {
    const auto* event = dynamic_cast<const EventWithFeatureNotification*>(&notification);
    if (event != nullptr && event->GetEventId().GetEventEnum() == DataModelIds::EVENT_DRIVER_UI_REMOVE &&
        event->GetParam() == this &&
        event->GetFeatureIdWithContext() ==
            path({FeatureIds::kZdrvEffectiveCol, FeatureIds::kMediaCol, FeatureIds::kZdrvMediaSizeOption})) {
        m_eventProcessor->notifyDataModel(DataModelIds::EVENT_DRIVER_UI_CUSTOM_SIZE_DELETE,
                                          event->GetFeatureIdWithContext(), nullptr);
    }
    UIMenuMolecule::ProcessNotification(notification, priority);
}

// The base class sets its caption first, and a size button then gets the name of the size over it.
// For a button that shows another feature, the base caption stays.
void UIPaperMenuMolecule::refreshCaption() {
    UIMenuMolecule::refreshCaption();
    if (m_textButton == nullptr || !m_menu ||
        m_shownFeature.GetFeatureId().GetFeatureEnum() != FeatureIds::kZdrvMediaSizeOption)
        return;
    // The size the job gets: the effective one, also while the size itself
    // is left to the printer.
    // Neither set: the words the summary shows for a size left to the
    // printer, not a blank button.
    ValueId size;
    // The molecule's own size is read only if the effective one cannot be. With an effective size
    // of A4 the button says A4, whatever the own size holds.
    const bool set =
        m_featureServices->GetOptionFeature(effectiveSize()).GetValue(size, FeatureRef::UFAE_NO_ASSERT) ||
        m_featureServices->GetOptionFeature(m_shownFeature).GetValue(size, FeatureRef::UFAE_NO_ASSERT);
    CZString name;
    if (set) name = UIOptionFeatureState::pageSizeText(*m_featureServices, size);
    // Applies only when no size is set or the size is unspecified. A set size without a name falls
    // through, and the caption from the base class remains.
    if (name.IsEmpty() && (!set || size.GetValueEnum() == ValueIds::kAny_Unspecified) && m_stringGenerator != nullptr)
        name = m_stringGenerator->valueText(ValueIds::kAny_Unspecified);
    if (!name.IsEmpty()) m_textButton->setButtonDisplayName(name);
}

FeatureIdWithContext UIPaperMenuMolecule::effectiveSize() {
    return path({FeatureIds::kZdrvEffectiveCol, FeatureIds::kMediaCol, FeatureIds::kZdrvMediaSizeOption});
}

// Also works before initialize has made the menu: a temporary one without window, fonts or tray
// list walks the definition instead. The tray entries are not part of any definition, so the
// settings they read and write are added by hand below.
void UIPaperMenuMolecule::collectSettingIds(SetOfSettingIds& settings, std::set<DialogId>& dialogs,
                                            std::set<DialogId>& propertySheets) {
    if (m_menu) {
        m_menu->collectSettingIds(settings, dialogs, propertySheets);
    } else if (m_menuDefinition != nullptr) {
        UIPaperMenu temporary(nullptr, m_menuDefinition->getSections(), nullptr, nullptr, 0, 0, m_itemIds,
                              *m_featureServices, m_stringGenerator, getFeatures(), 0, nullptr, nullptr);
        temporary.collectSettingIds(settings, dialogs, propertySheets);
    }
    if (m_featureServices->IsFeatureSupported(papermenu::Top({FeatureIds::kMediaCol, FeatureIds::kMediaColor}), true)) {
        settings.InsertSetting(path({FeatureIds::kMediaCol, FeatureIds::kMediaColor}));
    }
    settings.InsertSetting(path({FeatureIds::kZdrvEffectiveCol, FeatureIds::kMediaCol, FeatureIds::kMediaType}));
    settings.InsertSetting(
        path({FeatureIds::kZdrvEffectiveCol, FeatureIds::kMediaCol, FeatureIds::kZdrvMediaSizeOption}));
    settings.InsertSetting(path({papermenu::kAdvancedPaperState}));
}

// Handles tray entries itself and leaves the others to the base class, after two steps that
// concern both: resetting the advanced paper state and the question before a custom size is
// deleted. A No to that question or a refused dialog returns before any paper setting is written.
void UIPaperMenuMolecule::handleMenuSelection(HWND owner, const UIMenuItemBaseData& item) {
    const ListOfFeaturesRef features = getFeatures();
    const int chosen = item.getItemFeatureIdWithContext(features).GetFeatureId().GetFeatureEnum();
    const bool trayItem = item.getItemKind() == 9;
    // Applies to a molecule that works on the job's own features. Choosing a size, colour, type or
    // tray there puts the advanced paper state back to normal; other choices and other collections
    // leave it alone.
    if (features.GetFeatureIdWithContextRef().GetFeatureId().GetFeatureEnum() == FeatureIds::kZdrvJob &&
        (trayItem || chosen == FeatureIds::kZdrvMediaSizeOption || chosen == FeatureIds::kMediaColor ||
         chosen == FeatureIds::kMediaType || chosen == FeatureIds::kInputTray || chosen == papermenu::kUITray)) {
        m_dataUpdater->setOptionValue(papermenu::Top({papermenu::kAdvancedPaperState}),
                                      ValueIds::kZdrvPrivUiAdvancedPaperState_ZdrvPrivUiApsNormal);
    }
    // Deleting the custom size in effect is asked first.
    if (item.getItemKind() == 1 && item.getActionCode() == kButtonRemoveAfterQuestion &&
        item.getItemFeatureIdWithContext(features) == effectiveSize() &&
        !papermenu::AgreesToDeleteTheSize(*m_featureServices, effectiveSize(), owner)) {
        return;
    }
    const auto* paper = dynamic_cast<const UIMenuItemPaperTrayData*>(&item);
    // The kind and the class must both fit, since the writes below read the paper from the tray
    // data.
    if (!trayItem || paper == nullptr) {
        UIMenuMolecule::handleMenuSelection(owner, item);
        return;
    }
    // Pre-punched paper is confirmed first if the device has the clips feature: dialog 239 with
    // the optional hole punch installed, dialog 238 without it.
    if (paper->type() == ValueIds::kMediaType_StationeryPrePunched &&
        m_featureServices->IsFeatureSupported(papermenu::Top({papermenu::kClipsPunchedMedia}), true)) {
        const int dialog =
            papermenu::OptionValue(*m_featureServices, papermenu::Top({papermenu::kOptionalHolePunch})) ==
                    ValueIds::kZdrvDeviceOptionalHolePunch_OptionalHolePunchInstalled
                ? 239
                : 238;
        if (!m_eventProcessor->displayConditionalDialog(dialog, features, m_parent)) return;
    }
    // Writes what the entry's label shows: size, type and colour. The entry's weight and trays are
    // used for merging and for the check mark, and are not written here.
    m_dataUpdater->setOptionValue(
        path({FeatureIds::kZdrvEffectiveCol, FeatureIds::kMediaCol, FeatureIds::kZdrvMediaSizeOption}),
        static_cast<DataModelIds::tagValueEnum>(paper->size()));
    m_dataUpdater->setOptionValue(path({FeatureIds::kZdrvEffectiveCol, FeatureIds::kMediaCol, FeatureIds::kMediaType}),
                                  static_cast<DataModelIds::tagValueEnum>(paper->type()));
    // Without colour support the entry holds kAny_Unspecified as its colour, which must not be
    // written as a choice.
    if (m_featureServices->IsFeatureSupported(path({FeatureIds::kMediaCol, FeatureIds::kMediaColor}), true)) {
        m_dataUpdater->setOptionValue(path({FeatureIds::kMediaCol, FeatureIds::kMediaColor}),
                                      static_cast<DataModelIds::tagValueEnum>(paper->colour()));
    }
}
