/*
 * Joins a list control, its label, pictures, action button and info button into one unit bound to
 * an option feature. Definitions are read first, initialize creates the windows, and
 * registerForNotifications brings them in line with the feature and starts observing it. User
 * choices go through applyValue into the feature; changes to the feature come back through
 * ProcessNotification, which refreshes the selection, the entry states or the whole list. The
 * entry objects are owned here while the control holds plain pointers to them, so the control must
 * be emptied before they are freed.
 */
#include "uicomponent/molecules/UIComboListBaseMolecule.h"

#include "uicomponent/datalayer/IDataUpdater.h"
#include "uicomponent/controls/InfoButton.h"
#include "uicomponent/controls/UIBitmapButtonControl.h"
#include "uicomponent/datalayer/UIControlData.h"
#include "uicomponent/controls/UIControlIdAllocator.h"
#include "uicomponent/datalayer/UIDataDrivenStringGenerator.h"
#include "uicomponent/ground/UIDllMain.h"
#include "uicomponent/controls/UIImageControl.h"
#include "uicomponent/molecules/UIImageRequester.h"
#include "uicomponent/datalayer/UIMoleculeData.h"
#include "uicomponent/controls/UITextControl.h"
#include "uicomponent/controls/UIToolTips.h"
#include "constraintengine/rules/features/InterpretedState.h"
#include "datamodel/attributes/SetOfSettingIds.h"
#include "datamodel/attributes/ValueId.h"
#include "datamodel/datamodeldll/events/FeatureChangeNotification.h"
#include "datamodel/datamodeldll/featureservices/FeatureServices.h"
#include "datamodel/datamodeldll/capabilities/OptionCapability.h"
#include "datamodel/datamodeldll/featureservices/OptionFeatureRef.h"
#include "datamodel/datamodeldll/events/SettingsInstanceId.h"
#include "datamodel/datamodeldll/settings/TransactionRef.h"
#include "utilities/observermanager/NotificationBundle.h"
#include "utilities/utilitiesdll/texts/TextResourceLoader.h"
#include "platform/gdi/WinBitmapResource.h"
#include "platform/windows/WinDialog.h"
#include "platform/gdi/WinPaint.h"

namespace {
constexpr unsigned kComboListOrderKey = 26017;
constexpr int kComboListRestrictionMarker = 304;
constexpr int kComboListMarkerSize = 16;
constexpr int kComboListLabelHeight = 8;
// A label 8 high with the list starting 9 below the top leaves a gap of 1.
constexpr int kComboListLabelDrop = 9;
constexpr int kComboListBitmapButtonId = 6;
// Ids are offsets from the list's own id: label 1, pictures from 2, button 6. That leaves 2 to 5,
// so four pictures, before the button's id is reached.
constexpr int kComboListFirstPictureId = 2;

// What one bundle of feature changes asks of a pick list.
struct ComboListChanges {
    // Set by a change to the current settings; the other four flags come from changes to the
    // capabilities.
    bool value = false;
    bool state = false;
    bool offered = false;
    bool optionStates = false;
    bool unspecifiedState = false;
};

// Flags are only ever set, so a bundle with many changes of one kind leads to a single refresh of
// that kind. Notifications of other types leave them untouched.
void NoteComboListChange(const INotification& notification, ComboListChanges& changes) {
    const auto* change = dynamic_cast<const FeatureChangeNotification*>(&notification);
    if (change == nullptr) return;
    const int instance = change->GetSettingsInstanceId().GetSettingsEnum();
    if (instance == DataModelIds::SETTINGS_CURRENT) {
        changes.value = true;
    } else if (instance == DataModelIds::SETTINGS_CAPABILITIES) {
        switch (change->GetFeatureChangeId().GetFeatureChangeEnum()) {
            case DataModelIds::FEAT_CHANGE_STATE_CHANGED:
                changes.state = true;
                break;
            case DataModelIds::FEAT_CHANGE_VALUE_CHANGED:
                changes.offered = true;
                break;
            case DataModelIds::FEAT_CHANGE_OPTIONS_STATE_CHANGED:
                changes.optionStates = true;
                break;
            case DataModelIds::FEAT_CHANGE_UNSPECIFIED_STATE_CHANGED:
                changes.unspecifiedState = true;
                break;
            default:
                break;
        }
    }
}

bool IsComboListPictureSelector3Or36(int selector) { return selector == 3 || selector == 36; }
}  // namespace

// The marker bitmap is loaded once and shared by all entries. If loading fails the handle is null,
// and entries are then drawn without a marker.
UIComboListBaseMolecule::UIComboListBaseMolecule(const _UIMoleculeInitStruct& init)
    : UIPickOneMolecule(init),
      m_mainDefinition(nullptr),
      m_list(nullptr),
      m_dialog(nullptr),
      m_bitmapButtonWanted(false),
      m_pictureHeight(0),
      m_label(nullptr),
      m_labelDefinition(nullptr),
      m_bitmapButton(nullptr),
      m_bitmapDefinition(nullptr),
      m_usesInfoLane(false),
      m_shown(true),
      m_registered(false),
      m_restrictionMarker(LoadBitmapW(GetUIDllModuleHandle(), MAKEINTRESOURCEW(kComboListRestrictionMarker))) {}

// The list control is not deleted here: it belongs to the subclass that made it in createControl.
UIComboListBaseMolecule::~UIComboListBaseMolecule() {
    // The info button puts its anchor, the label, back: it goes first.
    delete m_infoButton;
    m_infoButton = nullptr;
    delete m_label;
    delete m_bitmapButton;
    for (UIImageControl* picture : m_pictures) delete picture;
    if (m_restrictionMarker != nullptr) DeleteObject(m_restrictionMarker);
}

const std::vector<UIOptionData>& UIComboListBaseMolecule::getOptionDefinitions() const {
    // The shared empty vector gives callers a valid reference to iterate when there is no main
    // definition.
    static const std::vector<UIOptionData> none;
    return m_mainDefinition != nullptr ? m_mainDefinition->getOptions() : none;
}

// Sorts the definition's controls into roles and binds the feature. The label, button and picture
// kinds are matched first, so mainKind must differ from them. The first fitting main control wins,
// whereas a later label or button replaces an earlier one, and the picture height is that of the
// last picture.
void UIComboListBaseMolecule::readControls(int mainKind) {
    for (const UIControlData* control : m_definition->getControls()) {
        switch (control->getType()) {
            case kLabelKind:
                m_labelDefinition = control;
                break;
            case kBitmapButtonKind:
                m_bitmapDefinition = control;
                m_bitmapButtonWanted = true;
                break;
            case kPictureKind:
                if (const auto* picture = dynamic_cast<const UIImageControlData*>(control)) {
                    m_pictureDefinitions.push_back(picture);
                    m_pictureHeight = control->getKindWord2();
                    m_usesInfoLane = true;
                }
                break;
            default:
                if (control->getType() == mainKind && m_mainDefinition == nullptr) {
                    m_mainDefinition = dynamic_cast<const UIOptionsControlData*>(control);
                    if (m_mainDefinition != nullptr) bindFeature(*control);
                }
                break;
        }
    }
}

// Creates the windows in the order of the definition's controls. Comparing with the stored
// pointers ensures that only the controls readControls settled on are built, even if the
// definition repeats a kind.
void UIComboListBaseMolecule::initialize(HWND dialog, HFONT font, HFONT boldFont, UIToolTips* toolTips) {
    m_dialog = dialog;
    const int base = m_idAllocator->allocateId(m_feature.GetFeatureId().GetFeatureEnum(), 5, -1, -1);
    const int listY = m_y + (hasLabel() ? kComboListLabelDrop : 0);
    int pictures = 0;
    for (const UIControlData* control : m_definition->getControls()) {
        const int kind = control->getType();
        if (control == m_mainDefinition) {
            createControl(dialog, font, base);
            // createControl is left to the subclass and m_list is set there, hence the null check
            // before a tooltip is attached.
            if (control->getTooltipId() != 0 && toolTips != nullptr && m_list != nullptr) {
                toolTips->AddToolAndTipMessage(m_list->getHwnd(), TextResourceLoader::GetInstance(),
                                               MAKEINTRESOURCEW(control->getTooltipId()));
            }
        } else if (kind == kLabelKind && control == m_labelDefinition) {
            m_label = new UITextControl(dialog, base + 1, *m_services, font, boldFont, POINT{m_x, m_y},
                                        SIZE{m_width, kComboListLabelHeight}, true, SS_LEFT);
            m_label->boldText(control->isBold());
            CZString text = control->getLabel();
            if (control->getStringKind() != 0 && m_stringGenerator != nullptr) {
                text = m_stringGenerator->generateString(m_features, text, control->getStringKind(),
                                                         m_feature.GetFeatureId().GetFeatureEnum());
            }
            m_label->UIControl::setText(text);
        } else if (kind == kBitmapButtonKind && control == m_bitmapDefinition && m_bitmapButtonWanted) {
            // The button is aligned to the right edge: with x 10, a total width of 120 and a
            // button width of 14 it starts at 116 and ends at 130.
            const int width = control->getBitmapButtonWidth();
            m_bitmapButton = new UIBitmapButtonControl(
                dialog, base + kComboListBitmapButtonId, *m_services, font, control->getKindWord0(),
                control->getKindWord1(), POINT{m_x + m_width - width, listY},
                SIZE{width, control->getBitmapButtonHeight()}, true);
            if (control->getTooltipId() != 0 && toolTips != nullptr) {
                toolTips->AddToolAndTipMessage(m_bitmapButton->getHwnd(), TextResourceLoader::GetInstance(),
                                               MAKEINTRESOURCEW(control->getTooltipId()));
            }
        } else if (kind == kPictureKind) {
            if (const auto* picture = dynamic_cast<const UIImageControlData*>(control)) {
                // The counter advances only for pictures really created, which keeps their ids
                // consecutive. Since readControls applies the same cast in the same order,
                // m_pictures[i] belongs to m_pictureDefinitions[i].
                createPicture(dialog, font, *picture, base + kComboListFirstPictureId + pictures++);
                if (control->getTooltipId() != 0 && toolTips != nullptr) {
                    toolTips->AddToolAndTipMessage(m_pictures.back()->getHwnd(), TextResourceLoader::GetInstance(),
                                                   MAKEINTRESOURCEW(control->getTooltipId()));
                }
            }
        }
    }
    readReadOnly();
}

void UIComboListBaseMolecule::createPicture(HWND dialog, HFONT font, const UIImageControlData& definition, int id) {
    const int width = definition.getKindWord1();
    const int height = definition.getKindWord2();
    const int selector = definition.getStringKind();  // the picture selector, kind offset 20
    const int shift = IsComboListPictureSelector3Or36(selector) ? definition.getKindWord10() : 0;
    // Pictures lie to the left of the molecule's own x, with a gap of 4: at x 100, a picture 16
    // wide starts at 80, or at 70 with a shift of 10.
    auto* picture = new UIImageControl(dialog, id, *m_services, font, POINT{m_x - 4 - width - shift, m_y},
                                       SIZE{width, height}, true, false, false);
    if (definition.hasCursor()) picture->setCursor(definition.getCursorType());
    m_pictures.push_back(picture);
}

// Appends to the control without emptying it, so it must be called on a new list or after
// resetContent. Clearing m_entries while the control still held items would leave them pointing at
// freed entries.
void UIComboListBaseMolecule::fillList() {
    if (m_list == nullptr) return;
    m_entries.clear();
    const auto add = [&](const CZString& text, int value, bool enabled, int pictureFlags) {
        const int index = m_list->addString(text);
        auto entry = std::make_unique<UIPickOneEntry>();
        entry->value = value;
        entry->disabled = false;
        entry->skipWhenCycling = (pictureFlags & 1) != 0;
        // The control gets a plain pointer and m_entries keeps the object. Because the vector
        // holds unique_ptrs, the entry's address stays valid when the vector grows.
        m_list->setItemData(index, entry.get());
        m_list->setItemDisabled(!enabled, index);
        m_entries.push_back(std::move(entry));
    };
    // Without a feature there is no capability to consult: each defined option is listed, enabled
    // and in definition order.
    if (!hasFeature()) {
        for (const UIOptionData& option : getOptionDefinitions()) {
            add(optionText(option), option.getValue(), true, option.getPictureFlags());
        }
        return;
    }
    std::vector<UIListItem> items = makeItems();
    if (getSortMode() == 1) {
        std::vector<UIListItem> sorted;
        std::vector<UIListItem> first, last;
        const std::vector<UIOptionData>& options = getOptionDefinitions();
        // Items and options are paired by index, so sorting has to happen while the items still
        // match the definition one to one, before buildItems may add missing values.
        for (size_t i = 0; i < items.size(); ++i) {
            const int position = options[i].getSortPosition();
            // Position 1 pins an option to the top and 2 to the bottom; the rest are ordered by
            // text. For example B, A, None (1) and Other (2) become None, A, B, Other.
            if (position == 1) {
                first.push_back(items[i]);
                continue;
            }
            if (position == 2) {
                last.push_back(items[i]);
                continue;
            }
            // Stepping past equal texts as well keeps entries of the same text in their definition
            // order.
            auto at = sorted.begin();
            while (at != sorted.end() && at->text.Compare(items[i].text) <= 0) ++at;
            sorted.insert(at, items[i]);
        }
        sorted.insert(sorted.begin(), first.begin(), first.end());
        sorted.insert(sorted.end(), last.begin(), last.end());
        items.swap(sorted);
    }
    UIOptionFeatureState::buildItems(items, m_feature, *m_featureServices, m_state->getCapability(),
                                     UIOptionFeatureState::kComboOrList, addsMissingValues(), m_stringGenerator);
    // The user-defined entry is held back and added after the loop, so it ends up last whatever
    // the sorting did. The pointer refers into items, which must therefore not change until it has
    // been used.
    const UIListItem* userDefined = nullptr;
    for (const UIListItem& item : items) {
        if (item.value == kUserDefined) {
            if (userDefined == nullptr) userDefined = &item;
            continue;
        }
        // Unsupported values are left out altogether; supported but disabled ones stay visible in
        // their disabled state.
        if (item.supported) add(item.text, item.value, item.enabled, item.pictureFlags);
    }
    if (userDefined != nullptr && userDefined->supported) add(userDefined->text, kUserDefined, userDefined->enabled, 0);
}

void UIComboListBaseMolecule::rebuildList() {
    if (m_list == nullptr) return;
    // The control lets go of its item pointers before the entries behind them are destroyed. The
    // capability is then read again, since fillList builds from it.
    m_list->resetContent();
    m_entries.clear();
    if (m_state) m_state->readCapability();
    fillList();
    updatePictures(selectCurrentValue());
}

// Selects the entry for the feature's value and returns the value the pictures should show. The
// two can differ: if no entry matches, the list may keep its selection while the raw value is
// returned.
int UIComboListBaseMolecule::selectCurrentValue() {
    if (m_list == nullptr) return 0;
    if (!hasFeature()) {
        m_list->setCurSel(0);
        return 0;
    }
    // A feature without a specified value shows the unspecified entry, as
    // the radios and menus do, not the default its read fills in: that
    // entry could not be chosen, the list holding it already.
    ValueId specified;
    if (!m_featureServices->GetOptionFeature(m_feature).GetValue(specified, FeatureRef::UFAE_NO_ASSERT)) {
        const int unspecified = m_list->findItemByValue(kUnspecified);
        if (unspecified >= 0) {
            m_list->setCurSel(unspecified);
            return kUnspecified;
        }
        // A disabled list without that entry shows no default: the job gets
        // no value of it. A required feature's list (a cover's tray while
        // the job has no cover) shows, greyed, the unspecified entry its
        // definition names; without one, none.
        if (m_state && stateDisables(m_state->getInterpretedState())) {
            const UIOptionData* option = findOptionOf(kUnspecified);
            int index = -1;
            if (option != nullptr) {
                // This entry is added at most once per fill: on the next call the lookup for
                // kUnspecified above finds it. It stays until the list is rebuilt.
                index = m_list->addString(optionText(*option));
                auto entry = std::make_unique<UIPickOneEntry>();
                entry->value = kUnspecified;
                entry->disabled = false;
                m_list->setItemData(index, entry.get());
                m_list->setItemDisabled(true, index);
                m_entries.push_back(std::move(entry));
            }
            m_list->setCurSel(index);
            return kUnspecified;
        }
    }
    const int current = getCurrentValue();
    int index = m_list->findItemByValue(current);
    if (index >= 0) {
        m_list->setCurSel(index);
        return current;
    }
    // A value without an entry of its own, such as one set through the user-defined option, is
    // shown as that option when the list has it.
    index = m_list->findItemByValue(kUserDefined);
    if (index >= 0) m_list->setCurSel(index);
    return index >= 0 ? kUserDefined : current;
}

// Yields kUnspecified in three cases: no list, no selection, or an entry without data. Callers
// can't tell these from a chosen unspecified entry.
int UIComboListBaseMolecule::selectedValue() {
    if (m_list == nullptr) return kUnspecified;
    const int index = m_list->getCurSel(true);
    const UIComboListItem* entry = index >= 0 ? m_list->getItemData(index) : nullptr;
    return entry != nullptr ? entry->value : kUnspecified;
}

const UIOptionData* UIComboListBaseMolecule::selectedOption() { return findOptionOf(selectedValue()); }

void UIComboListBaseMolecule::applyValue(HWND window, int value, bool fromList) {
    // The transaction stays open until the option's action has run, so the value change and
    // whatever the action sets are closed together.
    std::unique_ptr<TransactionRef> transaction = m_featureServices->GetOpenTransactionRef();
    int shown = kUserDefined;
    // The user-defined entry is no value to store: choosing it leaves the feature alone and only
    // runs the option's action, which may set a value.
    if (value != kUserDefined) {
        m_dataUpdater->setOptionValue(m_feature, static_cast<DataModelIds::tagValueEnum>(value));
        // The value is read back instead of taken from the argument, so the pictures follow what
        // the feature holds after the update.
        shown = getCurrentValue();
    }
    updatePictures(shown);
    runOptionAction(selectedOption(), window, fromList, true, true);
    // After the action the feature may hold a listed value or the old one, so the selection is
    // taken from the feature again.
    if (value == kUserDefined && fromList) updatePictures(selectCurrentValue());
    transaction->Close(true);
}

// Refreshes each picture by its selector: 3 shows a fixed image from the definition, 0 the icon of
// the option for the value, and others ask the image requester, which needs product data. The
// action button follows the same value.
void UIComboListBaseMolecule::updatePictures(int value) {
    HINSTANCE module = GetUIDllModuleHandle();
    for (size_t i = 0; i < m_pictures.size(); ++i) {
        const UIImageControlData& definition = *m_pictureDefinitions[i];
        const int type = definition.getKindWord0();
        const int selector = definition.getStringKind();
        if (selector == 3) {
            if (const uint32_t* item = definition.getItem(0)) {
                m_pictures[i]->setImage(module, type, static_cast<int>(*item));
            }
        } else if (selector == 0) {
            const UIOptionData* option = findOptionOf(value);
            // Values from kFirstTypedValue upwards have no option of their own and borrow the icon
            // of the user-defined one.
            if (option == nullptr && value >= kFirstTypedValue) option = findOptionOf(kUserDefined);
            if (option != nullptr) {
                m_pictures[i]->setImage(module, type, option->getIcon());
            } else if (value == kUnspecified) {
                break;  // the remaining pictures stay as they are
            } else {
                // Sending a null image empties the picture, so the icon of the previous value
                // doesn't linger.
                SendMessageW(m_pictures[i]->getHwnd(), STM_SETIMAGE, static_cast<WPARAM>(type), 0);
            }
        } else if (m_productData != nullptr) {
            UIImageRequester requester;
            const int id = selector == 35 || selector == 36
                               ? requester.mapValueToImageForProduct(
                                     *m_featureServices, *m_productData,
                                     static_cast<int>(m_feature.GetFeatureId().GetFeatureEnum()), value, selector == 35)
                               : requester.requestImage(&definition, *m_featureServices, getFeatures(), *m_productData);
            // An id of 0 means no image was found, and the picture keeps what it shows.
            if (id != 0) m_pictures[i]->setImage(module, type, id);
        }
    }
    if (m_bitmapButton != nullptr) {
        const UIOptionData* option = findOptionOf(value);
        m_bitmapButton->setEnable(option != nullptr && option->getActionKind() != 0);
    }
}

bool UIComboListBaseMolecule::handleMessage(const _UIWindowsMessage& message) {
    if (message.message == WM_COMMAND) {
        const int id = LOWORD(message.wParam);
        const int code = HIWORD(message.wParam);
        if (m_list != nullptr && id == m_list->getControlPtr()->getId()) {
            // Each notification from the list ends here, including those the subclass ignores;
            // none goes on to the common handling.
            handleSelectionNotification(message);
            return true;
        }
        for (size_t i = 0; i < m_pictures.size(); ++i) {
            // Codes 0 and 1 are a static control's click and double click. Taking both means that
            // quick clicks, of which Windows reports every second one as a double click, each
            // advance the value.
            if (id == m_pictures[i]->getId() && m_pictureDefinitions[i]->hasCursor() && (code == 0 || code == 1)) {
                cyclePicture();
                return true;
            }
        }
        if (m_bitmapButton != nullptr && id == m_bitmapButton->getId() && code == 0) {
            runOptionAction(selectedOption(), m_dialog, true, true, true);
            return true;
        }
    }
    return handleCommonMessage(message, m_list != nullptr ? m_list->getControlPtr() : nullptr);
}

// Moves the selection to the next entry that may be cycled to, wrapping at the end, and applies
// it. With 4 entries and entry 2 selected, it tries 3, 0 and 1, and comes back to 2 if none
// qualifies.
void UIComboListBaseMolecule::cyclePicture() {
    if (m_list == nullptr) return;
    const int count = m_list->getCount();
    if (count <= 0) return;
    const int start = m_list->getCurSel(false);
    int index = start;
    // With no selection, start is -1: the first entry tried is 0 and the comparison with start
    // never matches, so the bound on steps is what ends the search.
    for (int step = 0; step < count; ++step) {
        index = (index + 1) % count;
        // The cast relies on each entry attached to the list being a UIPickOneEntry, as fillList
        // and selectCurrentValue create them. A subclass attaching plain UIComboListItem objects
        // would break it.
        const auto* entry = static_cast<const UIPickOneEntry*>(m_list->getItemData(index));
        if (entry != nullptr && !entry->skipWhenCycling && !entry->disabled) break;
        if (index == start) break;
    }
    SetFocus(m_list->getHwnd());
    m_list->setCurSel(index);
    applyValue(m_dialog, selectedValue(), false);
}

void UIComboListBaseMolecule::setPosition(int x, int y) {
    // The controls move by a distance, worked out from the old m_x and m_y. The base call that
    // takes over the new position therefore comes last.
    const POINT offset{x - m_x, y - m_y};
    if (m_label != nullptr) m_label->UIControl::move(offset, false);
    if (m_list != nullptr) m_list->getControlPtr()->move(offset, false);
    if (m_bitmapButton != nullptr) m_bitmapButton->UIControl::move(offset, false);
    for (UIImageControl* picture : m_pictures) picture->move(offset, false);
    if (m_infoButton != nullptr) m_infoButton->move(offset, false);
    UIPickOneMolecule::setPosition(x, y);
}

void UIComboListBaseMolecule::registerForNotifications() {
    if (!hasFeature()) {
        if (m_list != nullptr) m_list->setCurSel(0);
        updatePictures(0);
        return;
    }
    // The flag makes repeated calls harmless: the observer is added once, while the refresh below
    // runs each time.
    if (!m_registered) {
        m_featureServices->RegisterObserver(*this, SettingsInstanceId(DataModelIds::SETTINGS_ANY), m_feature,
                                            kComboListOrderKey);
        m_registered = true;
    }
    // The capability is read first because the entry and unspecified states applied below are
    // taken from it.
    m_state->readCapability();
    const int shown = selectCurrentValue();
    applyInterpretedState();
    applyEntryStates();
    applyUnspecifiedState();
    updatePictures(shown);
}

void UIComboListBaseMolecule::unregisterForNotifications() {
    if (!m_registered) return;
    // The arguments repeat those of the registration, including m_feature, so this has to run
    // while the molecule is still bound to the feature it registered for.
    m_featureServices->UnregisterObserver(*this, SettingsInstanceId(DataModelIds::SETTINGS_ANY), m_feature,
                                          kComboListOrderKey);
    m_registered = false;
}

void UIComboListBaseMolecule::retarget(ListOfFeaturesRef features) {
    UIPickOneMolecule::retarget(features);
    // A molecule that uses the top-level features keeps its binding when the list of features
    // changes.
    if (m_definition->usesTopLevelFeatures() || m_mainDefinition == nullptr) return;
    // The flag is saved because unregistering clears it. The order matters: leave the old feature,
    // bind the new one, refill the list, then observe again only if it did so before.
    const bool registered = m_registered;
    unregisterForNotifications();
    bindFeature(*m_mainDefinition);
    rebuildList();
    if (registered) registerForNotifications();
}

void UIComboListBaseMolecule::ProcessNotification(const INotification& notification, unsigned) {
    if (!hasFeature()) return;
    ComboListChanges changes;
    if (const auto* bundle = dynamic_cast<const NotificationBundle*>(&notification)) {
        for (NotificationBundleIterator it = bundle->GetIterator(); it.MoreNotifications();) {
            NoteComboListChange(it.GetNext(), changes);
        }
    } else {
        NoteComboListChange(notification, changes);
    }
    // A change in the offered values outweighs the rest: the rebuild takes entries, their states
    // and the selection afresh, so only the overall state may still need applying before the
    // return.
    if (changes.offered) {
        rebuildList();
        // A required feature with a single offered value is read-only: the
        // flag follows the offered values.
        const bool wasReadOnly = isReadOnly();
        readReadOnly();
        if (changes.state || isReadOnly() != wasReadOnly) applyInterpretedState();
        m_dataUpdater->notifyChange();
        return;
    }
    if (changes.value) updatePictures(selectCurrentValue());
    if (changes.state || changes.optionStates || changes.unspecifiedState) {
        m_state->readCapability();
        if (changes.state) {
            applyInterpretedState();
            // The selection depends on the state too, as a disabled list without a value shows the
            // unspecified entry or nothing. It is skipped if the value change above has already
            // refreshed it.
            if (!changes.value) updatePictures(selectCurrentValue());
        }
        if (changes.optionStates) applyEntryStates();
        if (changes.unspecifiedState) applyUnspecifiedState();
    }
}

// Updates the enabled state of existing entries without refilling the list. Values the capability
// knows but the list doesn't hold are passed over.
void UIComboListBaseMolecule::applyEntryStates() {
    if (m_list == nullptr || !m_state || m_state->getCapability() == nullptr) return;
    // While the whole list is disabled the entries keep their states.
    if (stateDisables(m_state->getInterpretedState())) return;
    const OptionCapability& capability = *m_state->getCapability();
    for (int i = 0; i < capability.GetNumberOfValues(); ++i) {
        const OptionWithState& option = capability.GetOptionWithState(static_cast<unsigned>(i));
        const int index = m_list->findItemByValue(option.GetValueId().GetValueEnum());
        if (index >= 0) m_list->setItemDisabled(option.GetInterpretedState().IsDisabled(), index);
    }
}

void UIComboListBaseMolecule::applyUnspecifiedState() {
    if (m_list == nullptr || !m_state || m_state->getCapability() == nullptr) return;
    const OptionCapability& capability = *m_state->getCapability();
    // Required features are left out, and the unspecified entry is looked for only at index 0; if
    // another value stands there, nothing changes.
    if (capability.IsRequired() || m_list->getCount() == 0) return;
    const UIComboListItem* first = m_list->getItemData(0);
    if (first == nullptr || first->value != kUnspecified) return;
    m_list->setItemDisabled(capability.GetUnspecifiedInterpretedState().IsDisabled(), 0);
}

void UIComboListBaseMolecule::selectIndex(int index) {
    if (m_list != nullptr) m_list->setCurSel(index);
}

int UIComboListBaseMolecule::getSelectionControlId() {
    // With no list the result is -1, which lies outside the 0 to 65535 range of a command
    // message's control id.
    return m_list != nullptr ? m_list->getControlPtr()->getId() : -1;
}

void UIComboListBaseMolecule::setEnable(bool enable) {
    if (m_label != nullptr) m_label->UIControl::setEnable(enable);
    for (UIImageControl* picture : m_pictures) {
        picture->setEnable(enable);
        InvalidateRect(picture->getHwnd(), nullptr, TRUE);
    }
    if (m_bitmapButton != nullptr) {
        // Enabling the molecule doesn't by itself enable the button: the selected option must also
        // have an action. Disabling applies to it unconditionally.
        if (enable && m_list != nullptr) {
            const UIOptionData* option = selectedOption();
            m_bitmapButton->setEnable(option != nullptr && option->getActionKind() != 0);
        } else {
            m_bitmapButton->setEnable(enable);
        }
    }
    if (m_list != nullptr) m_list->getControlPtr()->setEnable(enable);
}

// Carries the feature's state over to the controls and returns whether they ended up enabled;
// without a feature or state it changes nothing and returns false.
bool UIComboListBaseMolecule::applyInterpretedState() {
    if (!hasFeature() || !m_state) return false;
    const InterpretedState* state = m_state->getInterpretedState();
    const bool disabled = stateDisables(state);
    // Set before setEnable, because that call is what disables the list and the list must know by
    // then whether to clear itself.
    if (m_list != nullptr) m_list->setClearOnDisable(disabled && state != nullptr && state->IsCleared());
    setEnable(!disabled);
    // Both sides must agree: the state must not hide the feature and the last setShow must have
    // asked for it to be shown. Calling showControls directly leaves m_shown as the caller set it.
    showControls((state == nullptr || !state->IsHidden()) && m_shown);
    // The info button is anchored to the label, so a molecule without a label gets none.
    if (m_label != nullptr && state != nullptr) updateInfoButton(m_feature, *state, m_label);
    return !disabled;
}

void UIComboListBaseMolecule::setShow(bool show) {
    // Remembered so that a later state change doesn't bring back controls the caller has hidden.
    m_shown = show;
    showControls(show);
}

void UIComboListBaseMolecule::showControls(bool show) {
    if (m_label != nullptr) m_label->UIControl::setShow(show);
    for (UIImageControl* picture : m_pictures) picture->setShow(show);
    if (m_bitmapButton != nullptr) m_bitmapButton->setShow(show);
    if (m_list != nullptr) {
        m_list->getControlPtr()->setShow(show);
        if (show) InvalidateRect(m_list->getHwnd(), nullptr, TRUE);
    }
    UIPickOneMolecule::setShow(show);
}

void UIComboListBaseMolecule::setFocus() {
    if (m_list != nullptr) SetFocus(m_list->getHwnd());
}

// Returns the marker for entries whose value has a restriction message. The item data is the entry
// pointer attached when the list was filled. The bitmap stays owned by the molecule, so the caller
// must not delete it.
HBITMAP UIComboListBaseMolecule::getItemImage(const DRAWITEMSTRUCT* item) {
    if (item == nullptr || !m_state) return nullptr;
    const auto* entry = reinterpret_cast<const UIComboListItem*>(item->itemData);
    if (entry == nullptr || !m_state->optionHasRestrictionMessage(entry->value)) return nullptr;
    return m_restrictionMarker;
}

// Asks getItemImage itself, so space of 16 by 16 is reserved exactly when a marker will be drawn.
void UIComboListBaseMolecule::getItemImageSize(SIZE* size, const DRAWITEMSTRUCT* item) {
    *size = getItemImage(item) != nullptr ? SIZE{kComboListMarkerSize, kComboListMarkerSize} : SIZE{0, 0};
}
