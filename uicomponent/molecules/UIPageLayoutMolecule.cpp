/*
 * Ties two radio buttons to one boolean, the booklet feature: the booklet radio stands for true,
 * the pages-per-sheet radio for false or unreadable. A click checks the radios at once and writes
 * the boolean through the data updater; changes coming from the data model return through
 * ProcessNotification, which refreshes either the checks or the enabling. The constructor picks
 * the two child molecules, place and initialize lay out and create the controls, and
 * registerForNotifications brings the first real state onto the screen, so it has to follow
 * initialize. The booklet feature is addressed in the molecule's feature context, while the page
 * layout value is read and written at top level.
 */
#include "uicomponent/molecules/UIPageLayoutMolecule.h"

#include "uicomponent/molecules/UIButtonMolecule.h"

#include "uicomponent/datalayer/IDataUpdater.h"
#include "uicomponent/controls/InfoButton.h"
#include "uicomponent/datalayer/UIControlData.h"
#include "uicomponent/controls/UIControlIdAllocator.h"
#include "uicomponent/datalayer/UIData.h"
#include "uicomponent/datalayer/UIDataDrivenStringGenerator.h"
#include "uicomponent/datalayer/UIMoleculeData.h"
#include "uicomponent/controls/UIRadioButtonControl.h"
#include "uicomponent/molecules/UIStandardMoleculeSupport.h"
#include "uicomponent/controls/UITextControl.h"
#include "datamodel/attributes/SetOfSettingIds.h"
#include "datamodel/datamodeldll/featureservices/OptionFeatureRef.h"
#include "datamodel/datamodeldll/events/SettingsInstanceId.h"
#include "datamodel/ground/FeatureIds.h"
#include "datamodel/ground/ValueIds.h"
#include "platform/windows/WinDialog.h"

using namespace UIStandardMolecules;

namespace {
constexpr int kOneUp = ValueIds::kZdrvPageLayout_1Up;
constexpr int kPageLayoutType = 32;
constexpr int kRadioPushButtonType = 9;
constexpr int kButtonType = 19;
constexpr int kRadioKind = 3;
constexpr int kTextKind = 12;
// The vertical offsets used below fit in this height: label at 0, first radio at 9, push-button
// row at 20, second radio at 38, button at 49, which leaves 13 for the button. Changing one offset
// means checking the others and this total.
constexpr int kPageLayoutHeight = 62;

// Builds the feature id without the molecule's feature list, unlike inContext. Swapping one for
// the other would address the feature in a different context.
FeatureIdWithContext TopLevel(int feature) {
    return FeatureIdWithContext(FeatureId(static_cast<DataModelIds::tagFeatureEnum>(feature)));
}
}  // namespace

UIMolecule* UIPageLayoutMolecule::Create(const _UIMoleculeInitStruct& init, int) {
    return new UIPageLayoutMolecule(init);
}

UIPageLayoutMolecule::UIPageLayoutMolecule(const _UIMoleculeInitStruct& init)
    : UICompositeMolecule(init), m_pushButtonRow(nullptr), m_button(nullptr), m_registered(false) {
    // For an unsupported page layout the size is not set and both child pointers stay null, which
    // the code below tolerates through its null checks.
    if (!m_featureServices->IsFeatureSupported(inContext(FeatureIds::kZdrvPageLayout), true)) return;
    setSize(0, kPageLayoutHeight);
    for (UIMolecule* child : getChildren()) {
        const int type = child->getDefinition().getType();
        // The first child of each type wins; a second one of the same type is still a child but is
        // not placed by place or offered messages by handleMessage.
        if (type == kRadioPushButtonType && m_pushButtonRow == nullptr) m_pushButtonRow = child;
        if (type == kButtonType && m_button == nullptr) m_button = child;
    }
}

UIPageLayoutMolecule::~UIPageLayoutMolecule() {
    // The virtual call made from a destructor runs this class's version, so the observers
    // registered here are removed while the object is still whole.
    if (m_registered) unregisterForNotifications();
}

FeatureIdWithContext UIPageLayoutMolecule::inContext(int feature) {
    return UIData::makeDataModelFeatureContext(feature, getFeatures());
}

// Rests on the page layout feature alone; a missing booklet feature does not make the molecule
// unavailable.
int UIPageLayoutMolecule::getAvailability() {
    return m_featureServices->IsFeatureSupported(inContext(FeatureIds::kZdrvPageLayout), true) ? 1 : 0;
}

void UIPageLayoutMolecule::initialize(HWND dialog, HFONT font, HFONT boldFont, UIToolTips* toolTips) {
    // One base id serves three controls: the label takes base, the first radio base + 1 and the
    // second base + 2.
    const int base = m_idAllocator->allocateId(FeatureIds::kZdrvBooklet, kPageLayoutType, -1, -1);
    int radios = 0;
    for (const UIControlData* control : m_definition->getControls()) {
        // The radios are told apart by their order in the definition: the first becomes pages per
        // sheet, the second booklet, and further ones are ignored. A radio without options is
        // still created, with an empty caption and the value 0.
        if (control->getType() == kRadioKind && radios < 2) {
            const auto* radio = dynamic_cast<const UIRadioControlData*>(control);
            CZString caption;
            int value = 0;
            if (radio != nullptr && !radio->getOptions().empty()) {
                const UIOptionData& option = radio->getOptions().front();
                value = option.getValue();
                caption = m_stringGenerator != nullptr
                              ? m_stringGenerator->getProductSpecificString(getFeatures(), option)
                              : option.getText();
                // A string kind that yields no text falls back to the option's own text, so the
                // radio does not end up blank while the definition has a name for it.
                if (caption.IsEmpty()) caption = option.getText();
            }
            // Only the first radio gets WS_GROUP and WS_TABSTOP. The second is created with style
            // 0 and so belongs to the same group, in which the arrow keys move between the two.
            const bool first = radios == 0;
            auto button = std::make_unique<UIRadioButtonControl>(
                dialog, base + (first ? 1 : 2), *m_services, font, POINT{m_x, m_y + (first ? 9 : 38)},
                SIZE{m_columnWidth, 10}, true, value, first ? (WS_GROUP | WS_TABSTOP) : 0);
            button->setCaption(caption);
            (first ? m_pagesPerSheet : m_booklet) = std::move(button);
            ++radios;
        } else if (control->getType() == kTextKind && !m_label) {
            m_label = std::make_unique<UITextControl>(dialog, base, *m_services, font, boldFont, POINT{m_x, m_y},
                                                      SIZE{m_columnWidth, 8}, true, 0);
            m_label->boldText(control->isBold());
            m_label->ITextControl::setText(control->getLabel());
        }
    }
    UICompositeMolecule::initialize(dialog, font, boldFont, toolTips);
}

// The children are indented by 13 and sit directly below their radios: the first radio covers 9 to
// 19 with its child at 20, the second covers 38 to 48 with its child at 49.
void UIPageLayoutMolecule::place(int x, int y, int columnWidth) {
    UIMolecule::place(x, y, columnWidth);
    placeChild(m_pushButtonRow, x + 13, y + 20, columnWidth - 13);
    placeChild(m_button, x + 13, y + 49, columnWidth - 13);
}

// The children sit outside any column, so a child that asks for the available
// width (0 or -1) gets it here, as the page layout gives it to the molecules of
// a column; otherwise the row's buttons would be made zero wide.
void UIPageLayoutMolecule::placeChild(UIMolecule* child, int x, int y, int width) {
    if (child == nullptr) return;
    // With a column 100 wide the width passed in is 87, and a child of width 0 or -1 is resized to
    // 87. A child with a width of its own keeps it.
    if (child->getWidth() == 0 || child->getWidth() == -1) child->setSize(width, child->getHeight());
    child->place(x, y, width);
}

void UIPageLayoutMolecule::setPosition(int x, int y) {
    // The offset has to be taken before the base class stores the new position. Moving from (10,
    // 20) to (15, 50) gives (5, 30), which is then added to each control and child, so their
    // relative layout is kept.
    const POINT offset{x - m_x, y - m_y};
    UIMolecule::setPosition(x, y);
    if (m_label) m_label->UIControl::move(offset, false);
    if (m_pagesPerSheet) m_pagesPerSheet->move(offset, false);
    if (m_booklet) m_booklet->move(offset, false);
    if (m_infoButton != nullptr) m_infoButton->move(offset, false);
    for (UIMolecule* child : getChildren()) child->setPosition(child->getX() + offset.x, child->getY() + offset.y);
}

// Turns booklet off and makes sure some layout is chosen. A layout value that is already set stays
// as it is; only an unspecified one becomes 1-up, so returning from booklet does not discard the
// user's earlier choice.
void UIPageLayoutMolecule::choosePagesPerSheet() {
    if (m_pagesPerSheet) m_pagesPerSheet->setCheck(true);
    if (m_booklet) m_booklet->setCheck(false);
    m_dataUpdater->setBooleanValue(inContext(FeatureIds::kZdrvBooklet), false);
    // Read after the booklet write, so the test below sees the layout as that write left it.
    OptionFeatureRef layout = m_featureServices->GetOptionFeature(TopLevel(FeatureIds::kZdrvPageLayout));
    ValueId current;
    layout.GetValue(current, FeatureRef::UFAE_NO_ASSERT);
    if (current.GetValueEnum() == ValueIds::kAny_Unspecified) {
        layout.SetValue(ValueId(static_cast<DataModelIds::tagValueEnum>(kOneUp)), true, false);
    }
}

// Writes the booklet feature only; the page layout value is not touched here.
void UIPageLayoutMolecule::chooseBooklet() {
    if (m_pagesPerSheet) m_pagesPerSheet->setCheck(false);
    if (m_booklet) m_booklet->setCheck(true);
    m_dataUpdater->setBooleanValue(inContext(FeatureIds::kZdrvBooklet), true);
}

void UIPageLayoutMolecule::showRadiosFromModel() {
    bool booklet = false;
    const bool has = m_featureServices->GetBooleanFeature(inContext(FeatureIds::kZdrvBooklet))
                         .GetValue(booklet, FeatureRef::UFAE_NO_ASSERT);
    // A failed read counts as not booklet. The two checks are set from this one flag, so they are
    // opposite to each other whatever the model returns.
    const bool bookletChosen = has && booklet;
    if (m_booklet) m_booklet->setCheck(bookletChosen);
    if (m_pagesPerSheet) m_pagesPerSheet->setCheck(!bookletChosen);
}

// Combines two sources of disabling: the page layout state feature (a) switches off the whole
// choice, the booklet feature (b) only the booklet half. With a false and b true, the booklet
// radio and its button are disabled while the pages-per-sheet radio stays usable. Missing
// capabilities count as not disabled.
void UIPageLayoutMolecule::showEnabling() {
    std::unique_ptr<CapabilitiesNode> stateCaps =
        CapabilitiesOf(*m_featureServices, inContext(FeatureIds::kZdrvPrivUiPageLayoutState));
    std::unique_ptr<CapabilitiesNode> bookletCaps =
        CapabilitiesOf(*m_featureServices, inContext(FeatureIds::kZdrvBooklet));
    const bool a = stateCaps && stateCaps->GetInterpretedState().IsDisabled();
    const bool b = bookletCaps && bookletCaps->GetInterpretedState().IsDisabled();
    if (m_booklet) m_booklet->setEnable(!a && !b);
    // The booklet's options go with the booklet choice.
    if (auto* button = dynamic_cast<UIButtonBaseMolecule*>(m_button)) button->setHeldDisabled(m_booklet && (a || b));
    if (m_pagesPerSheet) m_pagesPerSheet->setEnable(!a);
    if (m_label) m_label->UIControl::setEnable(!isReadOnly() && !a);
    if (std::unique_ptr<CapabilitiesNode> layoutCaps =
            CapabilitiesOf(*m_featureServices, TopLevel(FeatureIds::kZdrvPageLayout))) {
        updateInfoButton(TopLevel(FeatureIds::kZdrvPageLayout), layoutCaps->GetInterpretedState(), m_label.get());
    }
}

// Registers for any settings instance of the booklet feature, since both its value and its state
// matter, but only for capability changes of the other two. The two show calls follow because
// notifications report changes, not the state that already exists.
void UIPageLayoutMolecule::registerForNotifications() {
    UICompositeMolecule::registerForNotifications();
    m_featureServices->RegisterObserver(*this, SettingsInstanceId(DataModelIds::SETTINGS_ANY),
                                        inContext(FeatureIds::kZdrvBooklet), kFeatureOrderKey);
    m_featureServices->RegisterObserver(*this, SettingsInstanceId(DataModelIds::SETTINGS_CAPABILITIES),
                                        inContext(FeatureIds::kZdrvPrivUiPageLayoutState), kFeatureOrderKey);
    m_featureServices->RegisterObserver(*this, SettingsInstanceId(DataModelIds::SETTINGS_CAPABILITIES),
                                        inContext(FeatureIds::kSides), kFeatureOrderKey);
    m_registered = true;
    showRadiosFromModel();
    showEnabling();
    ValueId unit;
    m_featureServices->GetOptionFeature(TopLevel(FeatureIds::kZdrvDeviceOptionalDuplexUnit))
        .GetValue(unit, FeatureRef::UFAE_NO_ASSERT);
    // Hides the window controls but keeps the objects, so the pointers stay non-null and the other
    // methods go on updating them.
    if (unit.GetValueEnum() == ValueIds::kZdrvDeviceOptionalDuplexUnit_OptionalDuplexUnitNotInstalled) {
        if (m_button != nullptr) m_button->setShow(false);
        if (m_booklet) m_booklet->setShow(false);
    }
}

void UIPageLayoutMolecule::unregisterForNotifications() {
    // The base class part runs on each call; the guard below covers only the three registrations
    // made by this class.
    UICompositeMolecule::unregisterForNotifications();
    if (!m_registered) return;
    // Instance, feature and order key repeat those of registerForNotifications. A change to one
    // list has to be made in the other as well.
    m_featureServices->UnregisterObserver(*this, SettingsInstanceId(DataModelIds::SETTINGS_ANY),
                                          inContext(FeatureIds::kZdrvBooklet), kFeatureOrderKey);
    m_featureServices->UnregisterObserver(*this, SettingsInstanceId(DataModelIds::SETTINGS_CAPABILITIES),
                                          inContext(FeatureIds::kZdrvPrivUiPageLayoutState), kFeatureOrderKey);
    m_featureServices->UnregisterObserver(*this, SettingsInstanceId(DataModelIds::SETTINGS_CAPABILITIES),
                                          inContext(FeatureIds::kSides), kFeatureOrderKey);
    m_registered = false;
}

void UIPageLayoutMolecule::ProcessNotification(const INotification& notification, unsigned) {
    // A change leads to one refresh at most: current settings move the checks, a state change
    // moves the enabling.
    ForEachFeatureChange(notification, [this](const FeatureChangeNotification& change) {
        if (IsInstance(change, kCurrentSettings)) {
            showRadiosFromModel();
        } else if (IsStateChange(change)) {
            showEnabling();
        }
    });
}

bool UIPageLayoutMolecule::handleMessage(const _UIWindowsMessage& message) {
    if (message.message == WM_COMMAND && HIWORD(message.wParam) == BN_CLICKED) {
        // For a control's WM_COMMAND lParam holds the control's window handle, so the radios are
        // recognised by handle rather than by id. Their clicks are consumed here, before the
        // children and the common handling see the message.
        const HWND from = reinterpret_cast<HWND>(message.lParam);
        if (m_pagesPerSheet && from == m_pagesPerSheet->getHwnd()) {
            choosePagesPerSheet();
            return true;
        }
        if (m_booklet && from == m_booklet->getHwnd()) {
            chooseBooklet();
            return true;
        }
    }
    if (m_pushButtonRow != nullptr && m_pushButtonRow->handleMessage(message)) return true;
    if (m_button != nullptr && m_button->handleMessage(message)) return true;
    return handleCommonMessage(message, m_label.get());
}

void UIPageLayoutMolecule::collectSettingIds(SetOfSettingIds& settings, std::set<DialogId>& dialogs,
                                             std::set<DialogId>& propertySheets) {
    UICompositeMolecule::collectSettingIds(settings, dialogs, propertySheets);
    // The booklet feature is written by this molecule itself, so it is added to whatever the base
    // class collects.
    settings.InsertSetting(inContext(FeatureIds::kZdrvBooklet));
}
