/*
 * Runs a button or picture that opens a popup menu, and writes the chosen item's value or runs its
 * action. The constructor reads the features and sizes from the definition; initialize makes the
 * popup menu, and registerForNotifications connects the molecule to the data model and brings the
 * controls up to date. From then on notifications refresh caption, bitmaps and enabled state,
 * while a button click or a launch event leads through openMenu to handleMenuSelection and
 * runItemAction. The popup's items are owner-drawn, so their measure and draw messages also come
 * through handleMessage. Controls may be null throughout, since a definition need not have each of
 * them.
 */
#include "uicomponent/molecules/UIMenuMolecule.h"

#include <algorithm>
#include "uicomponent/datalayer/IDataUpdater.h"
#include "uicomponent/controls/UIBitmapButtonControl.h"
#include "uicomponent/molecules/UIImageRequester.h"
#include "uicomponent/controls/UIButtonControl.h"
#include "uicomponent/datalayer/UIControlData.h"
#include "uicomponent/controls/UIControlIdAllocator.h"
#include "uicomponent/datalayer/UIDataDrivenStringGenerator.h"
#include "uicomponent/ground/UIDllMain.h"
#include "uicomponent/framework/UIEventProcessor.h"
#include "uicomponent/controls/UIImageControl.h"
#include "uicomponent/datalayer/UIMoleculeData.h"
#include "uicomponent/molecules/UIPopupMenu.h"
#include "uicomponent/ground/UIServices.h"
#include "uicomponent/controls/UITextControl.h"
#include "uicomponent/controls/UIToolTips.h"
#include "constraintengine/rules/features/InterpretedState.h"
#include "datamodel/datamodeldll/capabilities/CapabilitiesNode.h"
#include "datamodel/datamodeldll/events/EventNotification.h"
#include "datamodel/datamodeldll/events/FeatureChangeNotification.h"
#include "datamodel/datamodeldll/featureservices/FeatureRef.h"
#include "datamodel/datamodeldll/featureservices/FeatureServices.h"
#include "datamodel/datamodeldll/featureservices/OptionFeatureRef.h"
#include "datamodel/datamodeldll/featureservices/ScalarFeatureRefs.h"
#include "datamodel/datamodeldll/events/SettingsInstanceId.h"
#include "datamodel/datamodeldll/settings/TransactionRef.h"
#include "utilities/observermanager/NotificationBundle.h"
#include "utilities/utilitiesdll/ui/DialogConversion.h"
#include "utilities/utilitiesdll/texts/TextResourceLoader.h"
#include "platform/gdi/WinGdi.h"
#include "platform/gdi/WinPaint.h"
#include "platform/windows/WinUser.h"
#include "platform/gdi/WinUserDraw.h"
#include "datamodel/ground/ValueIds.h"

namespace {
constexpr int kMenuMoleculeType = 23;
// An observer is removed with the same order key it was registered with, so feature observers and
// the launch event observer each keep one key for both calls.
constexpr unsigned kMenuFeatureOrderKey = 26017;
constexpr unsigned kMenuEventOrderKey = 26022;
constexpr int kMenuKind = 11;
constexpr int kMenuLabelKind = 12;
constexpr int kMenuTextButtonKind = 14;
constexpr int kMenuBitmapButtonKind = 15;
constexpr int kMenuPictureKind = 17;
constexpr int kMenuButtonHeight = 13;
constexpr int kMenuLabelHeight = 9;
// The item id of a menu header; measureItem gives such an item the bold font and a tighter height.
constexpr int kHeaderCommand = 100000;

// A path holding just FEATURE_ANY stands for "no feature named". The three feature members start
// with it, and IsNone tests for it before a feature is used.
FeatureIdWithContext NoMenuFeature() {
    FeatureIdWithContext path;
    path.PushFeature(FeatureId(DataModelIds::FEATURE_ANY));
    return path;
}

// FEAT_CHANGE_ANY is a wildcard for the kind of change only; the settings instance must match
// exactly.
bool MenuChangeMatches(const INotification& notification, int instance, int change) {
    const auto* feature = dynamic_cast<const FeatureChangeNotification*>(&notification);
    if (feature == nullptr || feature->GetSettingsInstanceId().GetSettingsEnum() != instance) return false;
    return change == DataModelIds::FEAT_CHANGE_ANY || feature->GetFeatureChangeId().GetFeatureChangeEnum() == change;
}

// A single notification is tested directly, a bundle member by member. One match is enough, so a
// bundle with twenty matching changes still causes one refresh.
bool CarriesMenuChange(const INotification& notification, int instance, int change) {
    const auto* bundle = dynamic_cast<const NotificationBundle*>(&notification);
    if (bundle == nullptr) return MenuChangeMatches(notification, instance, change);
    for (NotificationBundleIterator it = bundle->GetIterator(); it.MoreNotifications();) {
        if (MenuChangeMatches(it.GetNext(), instance, change)) return true;
    }
    return false;
}

// Compares the feature ids alone and ignores the context, so the same feature reached by two
// different paths counts as equal.
bool SameFeature(const FeatureIdWithContext& a, const FeatureIdWithContext& b) {
    return a.GetFeatureId().GetFeatureEnum() == b.GetFeatureId().GetFeatureEnum();
}
}  // namespace

UIMenuMolecule::UIMenuMolecule(const _UIMoleculeInitStruct& init)
    : UIMolecule(init),
      m_label(nullptr),
      m_picture(nullptr),
      m_textButton(nullptr),
      m_bitmapButton(nullptr),
      m_menuDefinition(nullptr),
      m_pictureDefinition(nullptr),
      m_bitmapDefinition(nullptr),
      m_shownFeature(NoMenuFeature()),
      m_launchFeature(NoMenuFeature()),
      m_enablingFeature(NoMenuFeature()),
      m_parent(nullptr),
      m_font(nullptr),
      m_boldFont(nullptr),
      m_hasLabel(false),
      m_hasPicture(false),
      m_hasButton(false),
      m_buttonHeight(0),
      m_pictureHeight(0),
      m_minimumItemWidth(-1),
      m_readOnlyShown(false) {
    // The call is qualified because a constructor runs this class's version in any case; a
    // subclass override is not reached from here.
    UIMenuMolecule::readDefinition();
}

// The popup menu is destroyed ahead of the controls. The molecule owns the four controls through
// plain pointers, and those never created are null, which delete accepts.
UIMenuMolecule::~UIMenuMolecule() {
    m_menu.reset();
    delete m_label;
    delete m_picture;
    delete m_textButton;
    delete m_bitmapButton;
}

UIMolecule* UIMenuMolecule::Create(const _UIMoleculeInitStruct& init, int) { return new UIMenuMolecule(init); }

bool UIMenuMolecule::IsNone(const FeatureIdWithContext& feature) {
    return feature.GetFeatureId().GetFeatureEnum() == DataModelIds::FEATURE_ANY;
}

void UIMenuMolecule::readDefinition() {
    for (const UIControlData* control : m_definition->getControls()) {
        switch (control->getType()) {
            case kMenuLabelKind:
                m_hasLabel = true;
                break;
            case kMenuTextButtonKind:
                m_hasButton = true;
                m_buttonHeight = kMenuButtonHeight;
                break;
            case kMenuBitmapButtonKind:
                m_hasButton = true;
                // The bitmap button is four units higher than the height in its definition: 16
                // there reserves 20 here.
                m_buttonHeight = control->getKindWord3() + 4;
                m_bitmapDefinition = dynamic_cast<const UIBitmapButtonControlData*>(control);
                break;
            case kMenuPictureKind:
                m_hasPicture = true;
                m_pictureHeight = control->getKindWord2();
                m_pictureDefinition = dynamic_cast<const UIImageControlData*>(control);
                break;
            case kMenuKind:
                // The first menu control decides the three features; later ones leave them alone.
                if (m_menuDefinition == nullptr) {
                    m_menuDefinition = dynamic_cast<const UIMenuControlData*>(control);
                    // m_menuDefinition must be set before this call, because getFeatures looks in
                    // it for the menu's own collection. Asked earlier, it would answer with the
                    // base class's list, and the three features below would be resolved against
                    // that.
                    const ListOfFeaturesRef features = getFeatures();
                    m_shownFeature = control->getKindRecord().feature(8, features);
                    m_launchFeature = control->getKindRecord().feature(12, features);
                    m_enablingFeature = control->getFeatureIdWithContext(features);
                }
                break;
            default:
                break;
        }
    }
    // Button and label are stacked, the picture stands beside them, so the larger height counts. A
    // text button (13) with a label (9) needs 22; a picture of 30 raises that to 30, one of 18
    // changes nothing.
    const int height = (m_hasButton ? m_buttonHeight : 0) + (m_hasLabel ? kMenuLabelHeight : 0);
    setSize(0, std::max(height, m_pictureHeight));
}

// When the menu definition names a path feature, the features are read inside that feature's
// collection, otherwise in the list of the base class. Registration, menu items and actions all
// resolve their features through here, so they agree on the same collection.
ListOfFeaturesRef UIMenuMolecule::getFeatures() {
    FeatureIdWithContext list;
    if (m_menuDefinition != nullptr && m_menuDefinition->getPathFeatureAtWord4(UIMolecule::getFeatures(), list)) {
        return m_featureServices->GetListOfFeatures(list);
    }
    return UIMolecule::getFeatures();
}

bool UIMenuMolecule::hasSideImage() { return m_hasPicture; }

// Answers 2 when no shown feature is named and the data model has nothing to say, otherwise 1 for
// a supported feature and 0 for an unsupported one.
int UIMenuMolecule::getAvailability() {
    if (IsNone(m_shownFeature)) return 2;
    return m_featureServices->IsFeatureSupported(m_shownFeature, true) ? 1 : 0;
}

void UIMenuMolecule::setPosition(int x, int y) {
    // The offset is taken before the base class is given the new position. The controls are moved
    // by the difference, not to a place: from (10, 20) to (10, 35) each existing control moves by
    // (0, 15) and keeps its distance to the others.
    const POINT offset{x - m_x, y - m_y};
    UIMolecule::setPosition(x, y);
    if (offset.x == 0 && offset.y == 0) return;
    if (m_label != nullptr) m_label->UIControl::move(offset, false);
    if (m_picture != nullptr) m_picture->move(offset, false);
    if (m_textButton != nullptr) m_textButton->UIControl::move(offset, false);
    if (m_bitmapButton != nullptr) m_bitmapButton->UIControl::move(offset, false);
}

// The popup opens below whatever stands above it: at m_y 40 with a text button (13) and a label
// (9) the result is 62.
int UIMenuMolecule::menuTop() const {
    return m_y + (m_hasButton ? m_buttonHeight : 0) + (m_hasLabel ? kMenuLabelHeight : 0);
}

void UIMenuMolecule::createMenu(const UIMenuControlData& definition, HWND owner, HFONT font, HFONT boldFont) {
    m_menu = std::make_unique<UIPopupMenu>(owner, definition.getSections(), font, boldFont, m_x, menuTop(), m_itemIds,
                                           *m_featureServices, m_stringGenerator, getFeatures(), 0);
}

// A state-only feature does not count as read-only here, even if its capabilities say so. A
// feature without a reference or without capabilities counts as writable, so missing data does not
// lock the menu.
bool UIMenuMolecule::readOnly(const FeatureIdWithContext& feature) {
    std::unique_ptr<FeatureRef> reference = m_featureServices->GetFeature(feature);
    std::unique_ptr<CapabilitiesNode> capabilities = reference ? reference->GetCapabilities() : nullptr;
    return capabilities && capabilities->IsReadOnly() && !capabilities->IsStateOnlyFeature();
}

void UIMenuMolecule::initialize(HWND dialog, HFONT font, HFONT boldFont, UIToolTips*) {
    // Window and fonts are kept for later use: the window as the fallback owner when a launch
    // event brings none, the bold font for measuring the header.
    m_parent = dialog;
    m_font = font;
    m_boldFont = boldFont;
    m_idAllocator->allocateId(m_enablingFeature.GetFeatureId().GetFeatureEnum(), kMenuMoleculeType, -1, -1);
    for (const UIControlData* control : m_definition->getControls()) {
        if (const auto* menu = dynamic_cast<const UIMenuControlData*>(control)) createMenu(*menu, dialog, font, boldFont);
    }
    finishMenu();
}

// Settles m_readOnlyShown, which refreshEnabledState only reads, so this must run before
// registerForNotifications. The enabling feature is asked only if the shown one has not already
// made the menu read-only. With a shown feature the menu is built at once, because the caption is
// looked up among its items; without one the building waits for openMenu.
void UIMenuMolecule::finishMenu() {
    if (!IsNone(m_shownFeature)) m_readOnlyShown = readOnly(m_shownFeature);
    if (!m_readOnlyShown && !IsNone(m_enablingFeature)) m_readOnlyShown = readOnly(m_enablingFeature);
    if (!IsNone(m_shownFeature) && m_menu) {
        m_menu->build();
        refreshCaption();
    }
}

void UIMenuMolecule::registerForNotifications() {
    if (!IsNone(m_shownFeature)) {
        // The shown feature is observed in any settings instance, because both its value (current
        // settings) and its state (capabilities) matter. The bitmap's features are observed for
        // values only and the enabling feature for its state only. Each group is followed by a
        // refresh, so the controls show the present state without waiting for a first change.
        m_featureServices->RegisterObserver(*this, SettingsInstanceId(DataModelIds::SETTINGS_ANY), m_shownFeature,
                                            kMenuFeatureOrderKey);
        refreshCaption();
    }
    if (m_bitmapButton != nullptr && m_bitmapDefinition != nullptr) {
        for (const auto& feature : m_bitmapDefinition->getFeatures()) {
            m_featureServices->RegisterObserver(*this, SettingsInstanceId(DataModelIds::SETTINGS_CURRENT),
                                                feature->getFeatureIdWithContext(getFeatures()), kMenuFeatureOrderKey);
        }
    }
    refreshImages();
    if (!IsNone(m_enablingFeature)) {
        m_featureServices->RegisterObserver(*this, SettingsInstanceId(DataModelIds::SETTINGS_CAPABILITIES),
                                            m_enablingFeature, kMenuFeatureOrderKey);
    }
    refreshEnabledState();
    if (!IsNone(m_launchFeature)) {
        // This registration names the event but no feature, so launch events meant for other menus
        // arrive too; ProcessNotification sorts them out by m_launchFeature.
        m_featureServices->RegisterObserver(*this, EventId(DataModelIds::EVENT_DRIVER_UI_LAUNCH_MENU),
                                            kMenuEventOrderKey);
    }
}

// Mirrors registerForNotifications condition by condition, with the same instances, features and
// keys. The bitmap button must still exist at this point: with a null pointer the loop over its
// features is skipped and their observers stay registered.
void UIMenuMolecule::unregisterForNotifications() {
    if (!IsNone(m_shownFeature)) {
        m_featureServices->UnregisterObserver(*this, SettingsInstanceId(DataModelIds::SETTINGS_ANY), m_shownFeature,
                                              kMenuFeatureOrderKey);
    }
    if (m_bitmapButton != nullptr && m_bitmapDefinition != nullptr) {
        for (const auto& feature : m_bitmapDefinition->getFeatures()) {
            m_featureServices->UnregisterObserver(*this, SettingsInstanceId(DataModelIds::SETTINGS_CURRENT),
                                                  feature->getFeatureIdWithContext(getFeatures()),
                                                  kMenuFeatureOrderKey);
        }
    }
    if (!IsNone(m_enablingFeature)) {
        m_featureServices->UnregisterObserver(*this, SettingsInstanceId(DataModelIds::SETTINGS_CAPABILITIES),
                                              m_enablingFeature, kMenuFeatureOrderKey);
    }
    if (!IsNone(m_launchFeature)) {
        m_featureServices->UnregisterObserver(*this, EventId(DataModelIds::EVENT_DRIVER_UI_LAUNCH_MENU),
                                              kMenuEventOrderKey);
    }
}

void UIMenuMolecule::ProcessNotification(const INotification& notification, unsigned) {
    // Events are finished here whether or not they fit, and do not reach the settings tests below.
    // The event's parameter is the window that is to own the menu; it may be null, in which case
    // openMenu falls back to the dialog.
    if (const auto* event = dynamic_cast<const EventWithFeatureNotification*>(&notification)) {
        if (event->GetEventId().GetEventEnum() == DataModelIds::EVENT_DRIVER_UI_LAUNCH_MENU &&
            !IsNone(m_launchFeature) && SameFeature(event->GetFeatureIdWithContext(), m_launchFeature)) {
            openMenu(static_cast<HWND>(event->GetParam()));
        }
        return;
    }
    // The two tests are independent, not alternatives, since one bundle can carry both a value
    // change and a state change.
    if (CarriesMenuChange(notification, DataModelIds::SETTINGS_CURRENT, DataModelIds::FEAT_CHANGE_ANY)) {
        refreshCaption();
        refreshImages();
    }
    if (CarriesMenuChange(notification, DataModelIds::SETTINGS_CAPABILITIES, DataModelIds::FEAT_CHANGE_STATE_CHANGED)) {
        refreshEnabledState();
    }
}

void UIMenuMolecule::collectSettingIds(SetOfSettingIds& settings, std::set<DialogId>& dialogs,
                                       std::set<DialogId>& propertySheets) {
    if (m_menu) {
        m_menu->collectSettingIds(settings, dialogs, propertySheets);
        return;
    }
    if (m_menuDefinition == nullptr) return;
    // Before initialize there is no popup yet, but the settings it would use can already be asked
    // for. A temporary menu without owner, fonts or position is enough for collecting and is gone
    // at the end of the method.
    UIPopupMenu temporary(nullptr, m_menuDefinition->getSections(), nullptr, nullptr, 0, 0, m_itemIds,
                          *m_featureServices, m_stringGenerator, getFeatures(), 0);
    temporary.collectSettingIds(settings, dialogs, propertySheets);
}

void UIMenuMolecule::refreshCaption() {
    if (m_menuDefinition == nullptr || IsNone(m_shownFeature) || !m_menu) return;
    ValueId value;
    // A feature that cannot give a value is looked up as unspecified, so the menu can still supply
    // a caption if it has an item for that value.
    if (!m_featureServices->GetOptionFeature(m_shownFeature).GetValue(value, FeatureRef::UFAE_NO_ASSERT)) {
        value = ValueId(ValueIds::kAny_Unspecified);
    }
    if (m_textButton == nullptr) return;
    CZString text;
    // The caption is the text of the menu item that stands for the current value. If no item does,
    // the button keeps the text it has.
    if (m_menu->findItemByFeature(m_shownFeature, value.GetValueEnum(), text)) {
        m_textButton->setButtonDisplayName(m_stringGenerator != nullptr ? m_stringGenerator->substituteToken(L'%', text)
                                                                        : text);
    }
}

// The bitmap button's pictures, when the image requester answers for them.
void UIMenuMolecule::refreshImages() {
    // Applies only to a molecule whose button is a bitmap button. When the requester answers
    // false, the zeros in normal and pressed are not used and the button keeps its present
    // pictures.
    if (m_bitmapButton == nullptr || m_bitmapDefinition == nullptr) return;
    int normal = 0, pressed = 0;
    if (UIImageRequester().requestButtonImages(*m_featureServices, getFeatures(), m_bitmapDefinition, normal, pressed))
        m_bitmapButton->setBitmaps(normal, pressed);
}

// The controls are enabled only if all conditions hold: the menu is not read-only, the shown
// feature is not disabled and the enabling feature is not disabled. A feature that is not named,
// or has no capabilities, does not object. With neither feature named the method leaves the
// controls as they are.
void UIMenuMolecule::refreshEnabledState() {
    if (IsNone(m_shownFeature) && IsNone(m_enablingFeature)) return;
    bool enabled = !m_readOnlyShown;
    if (enabled && !IsNone(m_shownFeature)) {
        std::unique_ptr<FeatureRef> reference = m_featureServices->GetFeature(m_shownFeature);
        std::unique_ptr<CapabilitiesNode> capabilities = reference ? reference->GetCapabilities() : nullptr;
        if (capabilities) enabled = !capabilities->GetInterpretedState().IsDisabled();
    }
    if (enabled && !IsNone(m_enablingFeature)) {
        std::unique_ptr<FeatureRef> reference = m_featureServices->GetFeature(m_enablingFeature);
        std::unique_ptr<CapabilitiesNode> capabilities = reference ? reference->GetCapabilities() : nullptr;
        // Plain assignment is enough to combine the answers: this point is reached only while
        // enabled is still true, so an earlier refusal cannot be overwritten.
        if (capabilities) enabled = !capabilities->GetInterpretedState().IsDisabled();
    }
    if (m_label != nullptr) m_label->UIControl::setEnable(enabled);
    if (m_picture != nullptr) {
        m_picture->setEnable(enabled);
        // Asks Windows to repaint the whole picture, background included, so that the new state
        // becomes visible.
        InvalidateRect(m_picture->getHwnd(), nullptr, TRUE);
    }
    if (m_textButton != nullptr) {
        m_textButton->UIControl::setEnable(enabled);
    } else if (m_bitmapButton != nullptr) {
        m_bitmapButton->UIControl::setEnable(enabled);
    }
}

void UIMenuMolecule::openMenu(HWND owner) {
    if (!m_menu) return;
    // A given owner replaces the one the popup was created with and stays set for later openings;
    // null leaves the present owner in place.
    if (owner != nullptr) m_menu->setOwner(owner);
    // Built again on each opening, also when finishMenu has built it before, so the item count
    // tested below belongs to this opening.
    m_menu->build();
    m_menu->dump();
    // A menu with nothing to choose (a recent-names list with no names yet) is not shown.
    if (m_menu->getMenu() == nullptr || GetMenuItemCount(m_menu->getMenu()) <= 0) return;
    // Null means that nothing was chosen, and then nothing is written. An owner is still needed
    // for dialogs the item may open, hence the fallback to m_parent.
    const UIMenuItemBaseData* chosen = m_menu->trackMenu(*m_services);
    if (chosen != nullptr) handleMenuSelection(owner != nullptr ? owner : m_parent, *chosen);
}

void UIMenuMolecule::setMenuValue(const FeatureIdWithContext& feature, int value) {
    // An item with value 1 writes nothing; the rest of its handling, including its action, still
    // takes place.
    if (value == 1) return;
    m_dataUpdater->setOptionValue(feature, static_cast<DataModelIds::tagValueEnum>(value));
}

// The item kind decides what happens: 0 and 8 write a value and then run an action if the item has
// one, 1 only runs the action, 2 flips a boolean feature. Other kinds are ignored.
void UIMenuMolecule::handleMenuSelection(HWND owner, const UIMenuItemBaseData& item) {
    const ListOfFeaturesRef features = getFeatures();
    const FeatureIdWithContext feature = item.getItemFeatureIdWithContext(features);
    switch (item.getItemKind()) {
        case 0:
        case 8: {
            // Value, caption and action share one transaction. It is closed on both ways out: with
            // true after the last step, with false when something throws, and the exception then
            // goes on to the caller.
            std::unique_ptr<TransactionRef> transaction = m_featureServices->GetOpenTransactionRef();
            try {
                setMenuValue(feature, item.getValue());
                // Only an item of the shown feature may change the caption; a menu can also hold
                // items of other features. The item's own label is set first, so it remains if
                // refreshCaption finds no item for the value now held.
                if (m_textButton != nullptr && SameFeature(feature, m_shownFeature)) {
                    const CZString label = item.getLabel();
                    m_textButton->setButtonDisplayName(
                        m_stringGenerator != nullptr ? m_stringGenerator->substituteToken(L'%', label) : label);
                    // The value now held, named as the menu and the summary
                    // name it (a size as "A6", not its value's display string).
                    refreshCaption();
                }
                if (m_bitmapButton != nullptr) refreshImages();
                // The action comes last, so a dialog it opens is started after the new value has
                // been handed over.
                if (item.getActionCode() != 0) runItemAction(owner, item);
            } catch (...) {
                transaction->Close(false);
                throw;
            }
            transaction->Close(true);
            break;
        }
        case 1:
            runItemAction(owner, item);
            break;
        case 2: {
            // If the feature cannot be read, value stays false and the flip sets it to true.
            bool value = false;
            m_featureServices->GetBooleanFeature(feature).GetValue(value, FeatureRef::UFAE_NO_ASSERT);
            m_dataUpdater->setBooleanValue(feature, !value);
            break;
        }
        default:
            break;
    }
}

// Translates an item's action code into a call of the event processor. Most codes that pass a
// ButtonAction hand on the code itself, so the case labels have to agree with that enumeration.
// Codes without a case do nothing. The owner is passed on wherever a window may be opened.
void UIMenuMolecule::runItemAction(HWND owner, const UIMenuItemBaseData& item) {
    const ListOfFeaturesRef features = getFeatures();
    const FeatureIdWithContext feature = item.getItemFeatureIdWithContext(features);
    const int action = item.getActionCode();
    // A local copy that is not const, because actions 45 and 47 pass its address instead of its
    // value.
    int parameter = item.getActionParameter();
    UIEventProcessor& events = *m_eventProcessor;
    switch (action) {
        case 3: case 16: case 19: case 20: case 21: case 22: case 46:
            events.notifyDataModel(static_cast<ButtonAction>(action), feature, nullptr);
            break;
        case 17:
            events.notifyDataModel(static_cast<ButtonAction>(action), feature, this, owner);
            break;
        case 25:
            events.displayDialog(parameter, features, owner);
            break;
        case 27:
            events.displayConditionalDialog(parameter, features, owner);
            break;
        case 28:
            events.calculateAndDisplayDialog(parameter, features, owner);
            break;
        case 30:
            // Actions 30 and 31 take the event from the item's parameter; 30 sends it without a
            // feature, 31 together with the item's feature.
            events.notifyDataModel(static_cast<DataModelIds::EventEnum>(item.getActionParameterEvent()), nullptr);
            break;
        case 31:
            events.notifyDataModel(static_cast<DataModelIds::EventEnum>(item.getActionParameterEvent()), feature,
                                   nullptr);
            break;
        case 35:
            events.displayPropertySheet(parameter, features, owner, nullptr);
            break;
        case 45:
        case 47:
            events.notifyDataModel(static_cast<ButtonAction>(action), feature, &parameter);
            break;
        case 55:
        case 56:
        case 58:
            events.notifyDataModel(static_cast<ButtonAction>(action), feature, nullptr, owner);
            break;
        case 64:
            // Actions 64 and 65 differ only in the last argument. The 1 is a plain number carried
            // in a pointer parameter, not the address of an object.
            events.displayCustomDialog(parameter, features, owner, reinterpret_cast<void*>(1));
            break;
        case 65:
            events.displayCustomDialog(parameter, features, owner, nullptr);
            break;
        default:
            break;
    }
}

// ---- Owner-drawn items ------------------------------------------------------------------

bool UIMenuMolecule::measureItem(const _UIWindowsMessage& message) {
    auto* measure = reinterpret_cast<MEASUREITEMSTRUCT*>(message.lParam);
    // False means "not an item of this menu", and handleMessage then passes the message on to the
    // common handling.
    if (!m_menu || measure == nullptr || measure->CtlType != ODT_MENU || measure->itemData == 0) return false;
    const auto* record = reinterpret_cast<const UIPopupMenuItemRecord*>(measure->itemData);
    UIPopupMenuItem* item = record->item;
    const int id = static_cast<int>(measure->itemID);
    // An item that opens a submenu passes even when its itemID is not among the menu's command
    // ids; the lookup by the item's own command id that follows still has to find it.
    if (!m_menu->ownsCommandId(id) && !UIPopupMenu::isSubMenuItem(item)) return false;
    if (m_menu->findItemById(item->getCommandId()) == nullptr) return false;
    // -1 means not yet calculated. The width is worked out at the first item measured and kept for
    // the life of the molecule. It aims at a menu as wide as its button, less the check mark and
    // margins on both sides: a button of 200 pixels and a check mark of 15 give 200 - 24 - 25 =
    // 151.
    if (m_minimumItemWidth == -1) {
        int width = 0;
        if (m_textButton != nullptr) {
            width = m_textButton->getDimensionInPixels().cx;
        } else if (m_bitmapButton != nullptr) {
            width = m_bitmapButton->getDimensionInPixels().cx;
        } else {
            width = m_services->getDialogConversion().dialogUnitsToPixels(SIZE{m_columnWidth - 10, 0}).cx;
        }
        const int check = GetSystemMetrics(SM_CXMENUCHECK);
        m_minimumItemWidth = width - (check + 9) - (check + 10);
    }
    const int own = item->measureWidth(message.hwnd);
    const bool inSubmenu = !UIPopupMenu::isSubMenuItem(item) && m_menu->submenuOwnsCommandId(id);
    // The minimum applies to the top level only. With a minimum of 151, an item needing 100 gets
    // 151 and one needing 180 keeps 180, while in a submenu the 100 stays 100.
    measure->itemWidth = static_cast<UINT>(inSubmenu || own > m_minimumItemWidth ? own : m_minimumItemWidth);
    HFONT font = id == kHeaderCommand ? m_boldFont : item->getFont();
    // The height comes from the font of the item. A text height of 13 gives the header 14 and
    // another item 17; a text height of 10 gives 11 and, by the lower limit, 16. The previous font
    // is selected back before the device context is released. Without a device context itemHeight
    // is left as it came.
    if (HDC dc = GetDC(message.hwnd)) {
        HGDIOBJ previous = SelectObject(dc, font);
        SIZE size{0, 0};
        GetTextExtentPoint32W(dc, u"O", 1, &size);
        SelectObject(dc, previous);
        ReleaseDC(message.hwnd, dc);
        // The header one pixel more than its text; other items as a text
        // item of the menu.
        measure->itemHeight = static_cast<UINT>(id == kHeaderCommand ? size.cy + 1 : std::max<LONG>(size.cy + 4, 16));
    }
    message.result = TRUE;
    return true;
}

bool UIMenuMolecule::drawItem(const _UIWindowsMessage& message) {
    const auto* draw = reinterpret_cast<const DRAWITEMSTRUCT*>(message.lParam);
    if (!m_menu || draw == nullptr || draw->CtlType != ODT_MENU || draw->itemData == 0) return false;
    const auto* record = reinterpret_cast<const UIPopupMenuItemRecord*>(draw->itemData);
    // Only items this menu knows are drawn, so an owner-drawn item of another menu goes on to the
    // common handling.
    if (m_menu->findItemById(record->item->getCommandId()) == nullptr) return false;
    record->item->draw(*draw);
    message.result = TRUE;
    return true;
}

bool UIMenuMolecule::handleMessage(const _UIWindowsMessage& message) {
    switch (message.message) {
        case WM_MEASUREITEM:
            // Windows sends wParam 0 when a menu asks for measuring or drawing; any other value is
            // the id of an owner-drawn control and is not meant for the popup.
            if (message.wParam == 0 && measureItem(message)) return true;
            break;
        case WM_DRAWITEM:
            if (message.wParam == 0 && drawItem(message)) return true;
            break;
        case WM_COMMAND:
            // A high word of 0 is a button click. WM_COMMAND carries only 16 bits of the id, so
            // the button's id is cut to a WORD before comparing; an id of 70000 would arrive as
            // 4464.
            if (HIWORD(message.wParam) == 0 &&
                ((m_textButton != nullptr && LOWORD(message.wParam) == static_cast<WORD>(m_textButton->getId())) ||
                 (m_bitmapButton != nullptr &&
                  LOWORD(message.wParam) == static_cast<WORD>(m_bitmapButton->getId())))) {
                openMenu(message.hwnd);
                return true;
            }
            break;
        default:
            break;
    }
    return handleCommonMessage(message, m_bitmapButton);
}

// ---- Controls of the subclasses ---------------------------------------------------------

void UIMenuMolecule::createPictureControl(const UIImageControlData& definition, int id, HWND owner, HFONT font,
                                          UIToolTips* toolTips) {
    // The picture stands to the left of the molecule with a gap of 4: at m_x 100 a picture 20 wide
    // starts at 76.
    const int width = definition.getKindWord1();
    m_picture = new UIImageControl(owner, id, *m_services, font, POINT{m_x - width - 4, m_y},
                                   SIZE{width, definition.getKindWord2()}, true, false, false);
    if (definition.hasCursor()) m_picture->setCursor(definition.getCursorType());
    if (toolTips != nullptr && definition.getTooltipId() != 0) {
        toolTips->AddToolAndTipMessage(m_picture->getHwnd(), TextResourceLoader::GetInstance(),
                                       MAKEINTRESOURCEW(definition.getTooltipId()));
    }
    // Only the first picture of the definition is used; a definition without one leaves the
    // control without an image.
    if (const uint32_t* first = definition.getItem(0)) {
        m_picture->setImage(GetUIDllModuleHandle(), definition.getKindWord0(), static_cast<int>(*first));
    }
}

void UIMenuMolecule::createLabelControl(const UIControlData& definition, int id, HWND owner, HFONT font,
                                        HFONT boldFont) {
    // The label is 8 high within the 9 reserved for it, which leaves one unit between it and the
    // button.
    m_label = new UITextControl(owner, id, *m_services, font, boldFont, POINT{m_x, m_y}, SIZE{m_columnWidth, 8}, true,
                                0);
    m_label->boldText(definition.isBold());
    m_label->ITextControl::setText(definition.getLabel());
}

void UIMenuMolecule::createTextButton(const UIControlData& definition, int id, HWND owner, HFONT font,
                                      UIToolTips* toolTips) {
    // A width of -1 in the definition stands for the full column width. With a label the button
    // starts 9 lower, matching the room readDefinition added for it.
    const int word = definition.getKindWord2();
    m_textButton = new UIButtonControl(owner, id, *m_services, font, POINT{m_x, m_y + (m_hasLabel ? 9 : 0)},
                                       SIZE{word == -1 ? m_columnWidth : word, kMenuButtonHeight}, true, false);
    // The definition's caption is a starting text; refreshCaption replaces it once a menu item
    // matches the shown feature's value.
    m_textButton->setButtonDisplayName(definition.getCaption());
    if (toolTips != nullptr && definition.getTooltipId() != 0) {
        toolTips->AddToolAndTipMessage(m_textButton->getHwnd(), TextResourceLoader::GetInstance(),
                                       MAKEINTRESOURCEW(definition.getTooltipId()));
    }
}
