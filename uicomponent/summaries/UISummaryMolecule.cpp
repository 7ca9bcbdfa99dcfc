/*
 * Reads a molecule's control definitions into one summary box with its label, button and pictures,
 * makes their windows and keeps them in step with the data model. readDefinition, run by the
 * constructor, picks the definitions, the watched features and the generator; initialize later
 * makes the windows from what was picked. A change notification first asks the generator whether
 * its text may differ, then refreshText fills the box from generate and updates the pictures. The
 * own feature's capability state goes through updateState to the controls, and showHeading has the
 * last word on an empty summary. Changes are heard only between registerForNotifications and
 * unregisterForNotifications.
 */
#include "uicomponent/summaries/UISummaryMolecule.h"

#include <cstring>
#include "platform/windows/WinClipboard.h"
#include "platform/controls/WinEdit.h"
#include "platform/gdi/WinPicture.h"
#include "uicomponent/summaries/UIColorSummaryGenerators.h"
#include "uicomponent/datalayer/UIControlData.h"
#include "uicomponent/controls/InfoButton.h"
#include "uicomponent/controls/UIBitmapButtonControl.h"
#include "uicomponent/controls/UIButtonControl.h"
#include "uicomponent/controls/UIControlIdAllocator.h"
#include "uicomponent/datalayer/UIData.h"
#include "uicomponent/ground/UIDllMain.h"
#include "uicomponent/controls/UIEditControl.h"
#include "uicomponent/framework/UIEventProcessor.h"
#include "uicomponent/summaries/UIFinishingSummaryGenerators.h"
#include "uicomponent/controls/UIImageControl.h"
#include "uicomponent/molecules/UIImageRequester.h"
#include "uicomponent/summaries/UIImageShiftSummaryGenerators.h"
#include "uicomponent/summaries/UIJobTicketSettingsSummaryGenerator.h"
#include "uicomponent/datalayer/UIMoleculeData.h"
#include "uicomponent/molecules/UINumberFeatureState.h"
#include "uicomponent/summaries/UIPaperSummaryGenerator.h"
#include "uicomponent/summaries/UISmallSummaryGenerators.h"
#include "uicomponent/controls/UITextControl.h"
#include "utilities/utilitiesdll/texts/TextResourceLoader.h"
#include "datamodel/datamodeldll/featureservices/OptionFeatureRef.h"
#include "platform/gdi/WinPaint.h"
#include "platform/windows/WinUser.h"
#include "datamodel/datamodeldll/events/EventNotification.h"
#include "datamodel/datamodeldll/events/FeatureChangeNotification.h"
#include "datamodel/datamodeldll/featureservices/FeatureServices.h"

namespace {
// These five are compared with a control's getType(). The same numbers return below with other
// meanings (10 is also a generator kind, 15 also a molecule type), so the constants are not
// interchangeable.
constexpr int kSummaryControlKind = 10;
constexpr int kSummaryLabelKind = 12;
constexpr int kSummaryButtonKind = 14;
constexpr int kSummaryBitmapButtonKind = 15;
constexpr int kSummaryImageKind = 17;
constexpr int kSummaryMoleculeNumber = 15;
// The label is 8 high and the box starts 9 below the molecule's top, which leaves 1 between them.
constexpr int kSummaryLabelHeight = 8;
constexpr int kSummaryLabelGap = 9;
constexpr int kSummaryTextLimit = 256;
// Between a picture's right edge and the molecule's left edge.
constexpr int kSummaryImageGap = 4;
// Between two pictures of one column.
constexpr int kSummaryImageSpacing = 2;
// The text box's EN_VSCROLL.
constexpr int kSummaryBoxScrolled = 0x602;
// An observer is registered and unregistered with the same key, so both calls must go on using
// these constants.
constexpr unsigned kSummaryOrderKey = 26020;
constexpr unsigned kSummaryEventOrderKey = 26022;
// The one-line kinds: a single value and the saved settings.
constexpr int kSummarySingleValueKind = 10, kSummarySavedSettingsKind = 11;
// Button and picture actions.
constexpr int kSummaryLaunchMenu = 12, kSummaryOpenPopup = 25, kSummaryOpenPopupToo = 26, kSummaryCalculatedPopup = 28,
              kSummaryOpenSheet = 35, kSummaryNextFinishing = 13;
// Image kinds: a picture by the feature's value, the definition's own first
// picture; 20 to 24 stand in a second column further left.
// The molecule type of the plain summary.
constexpr int kPlainSummaryType = 15;
// Kinds other than 0 and 3, the shifted 20 to 24 included, get their picture from UIImageRequester
// in pictureOf.
constexpr int kSummaryImageByValue = 0, kSummaryImageFixed = 3, kSummaryFirstShifted = 20, kSummaryLastShifted = 24;
}  // namespace

UISummaryMolecule::UISummaryMolecule(const _UIMoleculeInitStruct& init)
    : UIMolecule(init),
      m_textBox(nullptr),
      m_label(nullptr),
      m_button(nullptr),
      m_summaryDefinition(nullptr),
      m_labelDefinition(nullptr),
      m_buttonDefinition(nullptr),
      m_bitmapDefinition(nullptr),
      m_hasLabel(false),
      m_hasImages(false),
      m_summaryHeight(0),
      m_buttonAction(0),
      m_dialogId(0),
      m_registered(false),
      m_stateShown(true) {
    // Both contexts hold one entry from the start, because readDefinition may leave them alone:
    // the own feature is replaced only when there is a summary definition, the linked one only by
    // a button whose action is not 25.
    m_ownFeature.PushFeature(FeatureId(DataModelIds::FEATURE_ANY));
    m_linkedFeature.PushFeature(FeatureId(DataModelIds::FEATURE_ANY));
    // A virtual call made in a constructor runs this class's readDefinition and getFeatures, even
    // for an object of a derived class. A subclass that reads more of the definition has to do so
    // in its own constructor.
    readDefinition();
}

// The controls are owned and deleted here, whereas the definitions are borrowed and left alone.
// Controls that were not made are null, which delete accepts.
UISummaryMolecule::~UISummaryMolecule() {
    // The info button stands before the label: it goes first.
    delete m_infoButton;
    // The pointer belongs to the base class, whose destructor runs after this one and must not
    // find a deleted button in it.
    m_infoButton = nullptr;
    delete m_textBox;
    delete m_label;
    delete m_button;
    for (UIImageControl* image : m_images) delete image;
}

UIMolecule* UISummaryMolecule::Create(const _UIMoleculeInitStruct& init, int) { return new UISummaryMolecule(init); }

// Without an own feature the text is written regardless of any state, updateState does nothing,
// and the watched features decide the availability.
bool UISummaryMolecule::hasOwnFeature() const { return !UINumberFeatureState::IsNoFeature(m_ownFeature); }

// The generator borrows the definition, the feature services and the string generator, so these
// must outlive m_generator. The kind is word 3 of the summary definition; initialize tests the
// same word to choose between a one-line and a multiline box, so a new one-line kind needs a
// change in both places.
std::unique_ptr<UISummaryGenerator> UISummaryMolecule::makeGenerator(int kind,
                                                                     const ListOfFeaturesRef& context) const {
    const UISummaryControlData* d = m_summaryDefinition;
    FeatureServices* f = m_featureServices;
    UIDataDrivenStringGenerator* s = m_stringGenerator;
    const ListOfFeaturesRef& c = context;
    switch (kind) {
        case 0: return std::make_unique<UIPaperSummaryGenerator>(d, f, s, c, m_productData);
        case 3: return std::make_unique<UISPPaperSummaryGenerator>(d, f, s, c, m_productData);
        // Kinds 4 and 5 share one generator and differ only in its last argument.
        case 4: return std::make_unique<UIJobTicketSettingsSummaryGenerator>(d, f, s, c, true);
        case 5: return std::make_unique<UIJobTicketSettingsSummaryGenerator>(d, f, s, c, false);
        case 6: return std::make_unique<UIFinishingSummaryGenerator>(d, f, s, c);
        case 7: return std::make_unique<UIWYRFinishingSummaryGenerator>(d, f, s, c);
        case 8: return std::make_unique<UIImageShiftSummaryGenerator>(d, f, s, c);
        case 9: return std::make_unique<UIImageShiftDlgSummaryGenerator>(d, f, s, c);
        case 10: return std::make_unique<UISingleValueSummaryGenerator>(d, f, s, c);
        case 11: return std::make_unique<UISavedSettingsSummaryGenerator>(d, f, s, c);
        case 12: return std::make_unique<UIFormNameSummaryGenerator>(d, f, s, c);
        case 13: return std::make_unique<UIColorAdjustmentsSummaryGenerator>(d, f, s, c);
        case 14: return std::make_unique<UIColorCorrectionSummaryGenerator>(d, f, s, c);
        case 15: return std::make_unique<UIWYRFullColorSummaryGenerator>(d, f, s, c);
        case 16: return std::make_unique<UIWYRHighlightColorSummaryGenerator>(d, f, s, c);
        // One class serves the three kinds and tells them apart by the number it is given.
        case 17:
        case 18:
        case 19: return std::make_unique<UINLCMenuSummaryGenerator>(d, f, s, c, kind);
        // Kinds without a case, such as 1 and 2, get the base generator, which lists the
        // definition's entries.
        default: return std::make_unique<UISummaryGenerator>(d, f, s, c);
    }
}

// The list is looked up anew on each call, so popups opened by a click get the list of that
// moment. Until m_summaryDefinition is set the base class's list is the answer, which is why
// readDefinition looks for the summary before it calls this.
ListOfFeaturesRef UISummaryMolecule::getFeatures() {
    // The argument of word is a byte offset into four-byte words: 20 is word 5. Zero there means
    // that no list feature is named.
    if (m_summaryDefinition != nullptr && m_summaryDefinition->getKindRecord().word(20) != 0) {
        const FeatureIdWithContext list = UIData::makeDataModelFeatureContext(
            m_summaryDefinition->getKindRecord().word(20), m_featureServices->GetFeatures());
        return m_featureServices->GetListOfFeatures(list);
    }
    return UIMolecule::getFeatures();
}

// m_watched is appended to and not emptied first, so a second run would list every watched feature
// twice.
void UISummaryMolecule::readDefinition() {
    // The summary first: its list feature (word 5) is the context of the rest.
    for (const UIControlData* control : m_definition->getControls()) {
        if (control->getType() != kSummaryControlKind) continue;
        // A control of this type that is not a UISummaryControlData gives null and the search goes
        // on; the first one that fits is kept.
        m_summaryDefinition = dynamic_cast<const UISummaryControlData*>(control);
        if (m_summaryDefinition != nullptr) break;
    }
    const ListOfFeaturesRef features = getFeatures();
    // When a kind occurs more than once, the last definition replaces the earlier ones, and
    // initialize makes only the control whose definition was kept.
    for (const UIControlData* control : m_definition->getControls()) {
        switch (control->getType()) {
            case kSummaryLabelKind:
                m_labelDefinition = control;
                m_hasLabel = true;
                break;
            case kSummaryButtonKind:
                m_buttonDefinition = control;
                m_buttonAction = control->getKindWord1();
                // Word 3 has two readings: a dialog number for action 25, a feature number for the
                // other actions. The offset 12 below is that same word.
                if (m_buttonAction == kSummaryOpenPopup) {
                    m_dialogId = control->getKindWord3();
                } else {
                    m_linkedFeature = control->getKindRecord().feature(12, features);
                }
                break;
            case kSummaryBitmapButtonKind:
                m_bitmapDefinition = control;
                // A bitmap button keeps its action in word 5 (offset 20) and its dialog or feature
                // in word 6 (offset 24), not in words 1 and 3 as the push button does.
                m_buttonAction = control->getKindRecord().word(20);
                if (m_buttonAction == kSummaryOpenPopup) {
                    m_dialogId = control->getKindWord6();
                } else {
                    m_linkedFeature = control->getKindRecord().feature(24, features);
                }
                break;
            case kSummaryImageKind:
                m_hasImages = true;
                break;
            default:
                break;
        }
    }
    if (m_summaryDefinition != nullptr) {
        m_summaryHeight = m_summaryDefinition->getKindWord0();
        for (const auto& entry : m_summaryDefinition->getFeatures()) {
            m_watched.push_back(entry->getFeatureIdWithContext(features));
        }
        m_ownFeature = m_summaryDefinition->getFeatureIdWithContext(features);
        // Needs m_summaryDefinition already set, as makeGenerator hands it on. The generator
        // receives the list found above and is not given a new one later.
        m_generator = makeGenerator(m_summaryDefinition->getKindWord3(), features);
    }
    // A box 30 high takes 39 with a label and 30 without; the gap of 9 already includes the
    // label's height.
    setSize(0, m_summaryHeight + (m_hasLabel ? kSummaryLabelGap : 0));
}

// The push button's definition goes before the bitmap button's; 0 without either lets the box fill
// the whole width.
int UISummaryMolecule::buttonWidth() const {
    if (m_buttonDefinition != nullptr) return m_buttonDefinition->getKindWord2();
    if (m_bitmapDefinition != nullptr) return m_bitmapDefinition->getBitmapButtonWidth();
    return 0;
}

int UISummaryMolecule::boxTop() const { return m_y + (m_hasLabel ? kSummaryLabelGap : 0); }

// Window ids are fixed offsets from one allocated base: the box +0, the label +1, a bitmap button
// +2, a push button +3, the pictures from +4 on. With a base of 1000 the second picture is 1005.
// handleMessage finds the sender by these ids, so a new control needs an offset that does not run
// into the pictures.
void UISummaryMolecule::initialize(HWND dialog, HFONT font, HFONT boldFont, UIToolTips* toolTips) {
    m_toolTips = toolTips;
    const int base = m_idAllocator->allocateId(m_ownFeature.GetFeatureId().GetFeatureEnum(), kSummaryMoleculeNumber,
                                               -1, -1);
    const int top = boxTop();
    int imageTops[2] = {0, 0};
    for (const UIControlData* control : m_definition->getControls()) {
        switch (control->getType()) {
            case kSummaryControlKind: {
                if (control != m_summaryDefinition || m_textBox != nullptr) break;
                const int kind = m_summaryDefinition->getKindWord3();
                LONG style = WS_CHILD | WS_BORDER | ES_READONLY | ES_WANTRETURN | m_summaryDefinition->getKindWord4();
                // An edit control takes ES_MULTILINE only when it is created, so the kind has to
                // be known here.
                if (kind != kSummarySingleValueKind && kind != kSummarySavedSettingsKind) style |= ES_MULTILINE;
                // With a molecule 120 wide and a button 14 wide the box is 106 wide, and the
                // button starts at 106, where the box ends.
                m_textBox = new UIEditControl(dialog, base, *m_services, font, POINT{m_x, top},
                                              SIZE{m_width - buttonWidth(), m_summaryHeight}, true, style, 0,
                                              kSummaryTextLimit, CZString(), false);
                UINumberFeatureState::AddTip(toolTips, m_textBox->getHwnd(), m_summaryDefinition->getTooltipId());
                break;
            }
            case kSummaryLabelKind:
                if (control != m_labelDefinition || m_label != nullptr) break;
                // Word 6 is added to the molecule's width, so a heading can be wider than the box
                // below it.
                m_label = new UITextControl(dialog, base + 1, *m_services, font, boldFont, POINT{m_x, m_y},
                                            SIZE{m_width + control->getKindWord6(), kSummaryLabelHeight}, true, 0);
                m_label->boldText(control->isBold());
                m_label->ITextControl::setText(control->getLabel());
                break;
            case kSummaryButtonKind: {
                if (control != m_buttonDefinition || m_button != nullptr) break;
                const int width = control->getKindWord2();
                auto* button = new UIButtonControl(dialog, base + 3, *m_services, font, POINT{m_x + m_width - width, top},
                                                   SIZE{width, m_summaryHeight}, true, false);
                // WS_TABSTOP lets the Tab key reach the button; it is added to the existing style
                // bits so that these stay.
                SetWindowLongPtrW(button->getHwnd(), GWL_STYLE,
                                  GetWindowLongPtrW(button->getHwnd(), GWL_STYLE) | WS_TABSTOP);
                button->setButtonDisplayName(control->getCaption());
                UINumberFeatureState::AddTip(toolTips, button->getHwnd(), control->getTooltipId());
                m_button = button;
                break;
            }
            case kSummaryBitmapButtonKind: {
                if (control != m_bitmapDefinition || m_button != nullptr) break;
                const int width = control->getBitmapButtonWidth();
                auto* button = new UIBitmapButtonControl(dialog, base + 2, *m_services, font, control->getKindWord0(),
                                                         control->getKindWord1(), POINT{m_x + m_width - width, top},
                                                         SIZE{width, control->getBitmapButtonHeight()}, true);
                // One text resource serves both as the tip and as the button's text; with id 0 the
                // button gets neither.
                if (control->getTooltipId() != 0) {
                    UINumberFeatureState::AddTip(toolTips, button->getHwnd(), control->getTooltipId());
                    button->setText(TextResourceLoader::LoadStringW(static_cast<UINT>(control->getTooltipId())));
                }
                m_button = button;
                break;
            }
            case kSummaryImageKind: {
                const int imageKind = control->getKindRecord().word(20);
                const bool shifted = imageKind >= kSummaryFirstShifted && imageKind <= kSummaryLastShifted;
                // Pictures stand left of the molecule, their right edges in line. With m_x 100 and
                // a width of 12 the left edge is 100 - 4 - 12 = 84; a shifted kind with 16 in word
                // 10 goes on to 68.
                int left = m_x - kSummaryImageGap - control->getKindWord1();
                if (shifted) left -= control->getKindWord10();
                // The pictures of a column stand one below the other.
                int& below = imageTops[shifted ? 1 : 0];
                auto* image = new UIImageControl(dialog, base + 4 + static_cast<int>(m_images.size()), *m_services,
                                                 font, POINT{left, m_y + below},
                                                 SIZE{control->getKindWord1(), control->getKindWord2()}, true, false,
                                                 false);
                // Each column counts its own height. Pictures 10 and 8 high start at 0 and 12, and
                // a third would start at 22.
                below += control->getKindWord2() + kSummaryImageSpacing;
                // Only a picture with a click action gets its own cursor, which is word 9 (offset
                // 36).
                if (control->getKindWord8() != 0) image->setCursor(control->getKindRecord().word(36));
                // The two lists grow together: an index names a picture and its definition in
                // both, and handleMessage, refreshText and pictureOf rely on that.
                m_images.push_back(image);
                m_imageDefinitions.push_back(control);
                break;
            }
            default:
                // Other kinds go to the subclass hook. Its answer is not used, so a kind nobody
                // makes is passed over silently.
                createExtraControl(*control, base, dialog, font, boldFont, toolTips);
                break;
        }
    }
    if (hasOwnFeature()) {
        const UINumberFeatureState state(*m_featureServices, m_ownFeature);
        // This class reads the read-only state here and not again on a change; updateState
        // combines it with the current disabled state.
        m_readOnly = state.isReadOnly();
    }
}

bool UISummaryMolecule::createExtraControl(const UIControlData&, int, HWND, HFONT, HFONT, UIToolTips*) {
    return false;
}

bool UISummaryMolecule::hasSideImage() { return m_hasImages; }

void UISummaryMolecule::setPosition(int x, int y) {
    // The offset must be taken before the base class receives the new position, since it is
    // measured from the old m_x and m_y.
    const POINT offset{x - m_x, y - m_y};
    UIMolecule::setPosition(x, y);
    if (offset.x == 0 && offset.y == 0) return;
    if (m_textBox != nullptr) m_textBox->move(offset, false);
    // The qualified name calls UIControl's own move without virtual dispatch, so an override in
    // UITextControl would not run. The same holds for the label's other qualified calls.
    if (m_label != nullptr) m_label->UIControl::move(offset, false);
    if (m_button != nullptr) m_button->move(offset, false);
    for (UIImageControl* image : m_images) image->move(offset, false);
}

// Without a button the focus stays where it is; the read-only box is not given it.
void UISummaryMolecule::setFocus() {
    if (m_button != nullptr) SetFocus(m_button->getHwnd());
}

void UISummaryMolecule::dump() const {
    UIMolecule::dump();
    if (m_textBox != nullptr) m_textBox->dump();
    if (m_label != nullptr) m_label->UIControl::dump();
    if (m_button != nullptr) m_button->dump();
    for (const UIImageControl* image : m_images) image->dump();
}

// Commands are tried in a fixed order: the button, the pictures with a click action, then the box.
// What none of them takes goes to the common handling.
bool UISummaryMolecule::handleMessage(const _UIWindowsMessage& message) {
    if (message.message == WM_COMMAND) {
        const int id = LOWORD(message.wParam);
        const int code = HIWORD(message.wParam);
        if (m_button != nullptr && id == m_button->getId() && code == BN_CLICKED) {
            if (m_buttonAction == kSummaryLaunchMenu) {
                m_eventProcessor->notifyDataModel(static_cast<ButtonAction>(kSummaryLaunchMenu), m_linkedFeature,
                                                  message.hwnd);
            } else if (m_buttonAction == kSummaryOpenPopup) {
                m_eventProcessor->displayDialog(m_dialogId, getFeatures(), message.hwnd);
            }
            // The click counts as handled whatever the action is, also when it is neither 12 nor
            // 25 and nothing was opened.
            return true;
        }
        // A double click on a picture acts like a click. A picture without a click action is not
        // matched here, and its message goes on to the checks below.
        if (code == BN_CLICKED || code == BN_DOUBLECLICKED) {
            for (size_t index = 0; index < m_images.size(); ++index) {
                if (m_images[index]->getId() == id && m_imageDefinitions[index]->getKindWord8() != 0) {
                    handleImageClick(message.hwnd, *m_imageDefinitions[index]);
                    return true;
                }
            }
        }
        if (m_textBox != nullptr && id == m_textBox->getId()) {
            if (code == kSummaryBoxScrolled) InvalidateRect(m_textBox->getHwnd(), nullptr, TRUE);
            handleCommonMessage(message, m_textBox);
            return true;
        }
    }
    if (m_textBox != nullptr && handleCommonMessage(message, m_textBox)) return true;
    return handleCommonMessage(message, m_button);
}

// Word 8 chooses the action and word 10 names the dialog. For the shifted kinds initialize also
// reads word 10, as the distance to the second column.
void UISummaryMolecule::handleImageClick(HWND owner, const UIControlData& picture) {
    const DialogId dialog = picture.getKindWord10();
    switch (picture.getKindWord8()) {
        case kSummaryOpenPopup:
            m_eventProcessor->displayDialog(dialog, getFeatures(), owner);
            break;
        case kSummaryCalculatedPopup:
            m_eventProcessor->calculateAndDisplayDialog(dialog, getFeatures(), owner);
            break;
        case kSummaryOpenSheet:
            m_eventProcessor->displayPropertySheet(dialog, getFeatures(), owner, nullptr);
            break;
        case kSummaryNextFinishing:
            // This action opens nothing: it sends an event to the data model, and word 10 plays no
            // part.
            m_featureServices->ProcessEvent(EventNotification(EventId(DataModelIds::EVENT_INCREMENT_FINISHING_SELECTION)));
            break;
        default:
            break;
    }
}

void UISummaryMolecule::collectSettingIds(SetOfSettingIds&, std::set<DialogId>& dialogs,
                                          std::set<DialogId>& propertySheets) {
    if (m_buttonAction == kSummaryOpenPopup || m_buttonAction == kSummaryOpenPopupToo) dialogs.insert(m_dialogId);
    if (m_buttonAction == kSummaryOpenSheet) propertySheets.insert(m_dialogId);
}

void UISummaryMolecule::setRegistered(bool registered) {
    // A repeated call with the same value does nothing, so observers are not registered twice or
    // removed twice.
    if (registered == m_registered) return;
    m_registered = registered;
    const SettingsInstanceId current(DataModelIds::SETTINGS_CURRENT);
    const SettingsInstanceId capabilities(DataModelIds::SETTINGS_CAPABILITIES);
    const FeatureChangeId valueChanged(DataModelIds::FEAT_CHANGE_VALUE_CHANGED);
    const FeatureChangeId stateChanged(DataModelIds::FEAT_CHANGE_STATE_CHANGED);
    // One lambda serves both directions, which keeps the arguments of registering and
    // unregistering the same. m_watched and m_ownFeature must not change in between, or old
    // registrations would stay behind.
    auto subscribe = [&](const SettingsInstanceId& instance, const FeatureIdWithContext& feature,
                         const FeatureChangeId& change) {
        if (registered) {
            m_featureServices->RegisterObserver(*this, instance, feature, change, kSummaryOrderKey);
        } else {
            m_featureServices->UnregisterObserver(*this, instance, feature, change, kSummaryOrderKey);
        }
    };
    const EventId copy(DataModelIds::EVENT_COPY_CONTENTS_TO_CLIPBOARD);
    if (registered) {
        m_featureServices->RegisterObserver(*this, copy, kSummaryEventOrderKey);
    } else {
        m_featureServices->UnregisterObserver(*this, copy, kSummaryEventOrderKey);
    }
    // Every watched feature has two registrations, the own feature one and the copy event one:
    // three watched features and an own feature make 3 * 2 + 1 + 1 = 8.
    for (const FeatureIdWithContext& feature : m_watched) {
        subscribe(current, feature, valueChanged);
        subscribe(capabilities, feature, stateChanged);
    }
    if (hasOwnFeature()) subscribe(capabilities, m_ownFeature, stateChanged);
}

void UISummaryMolecule::registerForNotifications() {
    // What changed while no change was heard is not known.
    if (m_generator) m_generator->forgetText();
    // Registered before the text is built, so that a change during the building is heard.
    // updateState comes last because its showHeading needs both the new text and the current
    // state.
    setRegistered(true);
    refreshText();
    updateState();
}

void UISummaryMolecule::unregisterForNotifications() { setRegistered(false); }

// An event notification ends here whichever event it carries. A feature notification may hold
// several changes; each is handled by itself and may rebuild the text again.
void UISummaryMolecule::ProcessNotification(const INotification& notification, unsigned) {
    if (const auto* event = dynamic_cast<const EventNotification*>(&notification)) {
        if (event->GetEventId().GetEventEnum() == DataModelIds::EVENT_COPY_CONTENTS_TO_CLIPBOARD) copyToClipboard();
        return;
    }
    // A change the generator does not read leaves the text as it is; the
    // pictures follow every change.
    for (const FeatureChangeNotification* change : UINumberFeatureState::FeatureChanges(notification)) {
        const int instance = change->GetSettingsInstanceId().GetSettingsEnum();
        const int kind = change->GetFeatureChangeId().GetFeatureChangeEnum();
        if (instance == DataModelIds::SETTINGS_CURRENT && kind == DataModelIds::FEAT_CHANGE_VALUE_CHANGED) {
            // noteChange is more than a question: a generator that keeps text also marks there
            // what to rebuild, so it must be called before generate. Without a generator the box
            // is simply emptied.
            refreshText(!m_generator || m_generator->noteChange(change->GetSettingIdWithContext()));
        } else if (instance == DataModelIds::SETTINGS_CAPABILITIES) {
            // The changed setting can be another than the one registered for. The own feature is
            // recognised by the registered one, and the changed one stands in when there is none.
            const SettingIdWithContext* registered = change->GetOriginallyRegisteredSetting();
            const SettingIdWithContext& setting =
                registered != nullptr ? *registered : change->GetSettingIdWithContext();
            bool rebuild = false;
            if (hasOwnFeature() && kind == DataModelIds::FEAT_CHANGE_STATE_CHANGED &&
                setting.GetSetting().GetFeatureEnum() == m_ownFeature.GetFeatureId().GetFeatureEnum()) {
                updateState();
                // The state may have stopped being cleared. updateState can empty the box but does
                // not fill it again; the rebuild does.
                rebuild = true;
            }
            // What the generator kept is all rebuilt when the capability of
            // a feature it reads changed (its support, what a ticket keeps).
            if (!m_generator || m_generator->noteChange(change->GetSettingIdWithContext()) ||
                m_generator->noteChange(setting)) {
                // When the first noteChange says true the second is not called, so the generator
                // may not have marked everything. Forgetting all its text makes up for that.
                if (m_generator) m_generator->forgetText();
                rebuild = true;
            }
            refreshText(rebuild);
        }
    }
}

int UISummaryMolecule::pictureOf(size_t index) {
    const UIControlData& definition = *m_imageDefinitions[index];
    const int imageKind = definition.getKindRecord().word(20);
    if (imageKind == kSummaryImageFixed) {
        // A definition without items gives 0, so the picture shown stays.
        const uint32_t* item = definition.getItem(0);
        return item != nullptr ? static_cast<int>(*item) : 0;
    }
    const ListOfFeaturesRef features = getFeatures();
    if (imageKind == kSummaryImageByValue) {
        const FeatureIdWithContext feature = definition.getFeatureIdWithContext(features);
        ValueId value;
        // A feature that yields no value is an ordinary case here and also leaves the picture as
        // it is.
        if (!m_featureServices->GetOptionFeature(feature).GetValue(value, FeatureRef::UFAE_NO_ASSERT)) return 0;
        const UIFeatureObserverData* entry =
            m_summaryDefinition != nullptr
                ? m_summaryDefinition->findFeature(feature.GetFeatureId().GetFeatureEnum(), features)
                : nullptr;
        // The picture number comes from the summary definition's entry for the feature, not from
        // the picture's own definition. A feature that the summary does not list therefore gives
        // 0.
        return entry != nullptr ? entry->getValueEntryWord(value.GetValueEnum()) : 0;
    }
    // The requester takes the product data by reference, so there must be some.
    if (m_productData == nullptr) return 0;
    UIImageRequester requester;
    return requester.requestImage(&definition, *m_featureServices, features, *m_productData);
}

void UISummaryMolecule::refreshText(bool rebuildText) {
    if (m_textBox != nullptr && rebuildText) {
        // Emptied first, so that a cleared state or a missing generator leaves an empty box and
        // not the old text.
        m_textBox->setText(CZString());
        if (!hasOwnFeature() || !UINumberFeatureState(*m_featureServices, m_ownFeature).isCleared()) {
            if (m_generator) m_textBox->setText(m_generator->generate());
        }
    }
    const HINSTANCE module = GetUIDllModuleHandle();
    for (size_t index = 0; index < m_images.size(); ++index) {
        const int picture = pictureOf(index);
        if (picture != 0) m_images[index]->setImage(module, m_imageDefinitions[index]->getKindWord0(), picture);
    }
    // Last, because it looks at the text just written; it also runs when the text was kept.
    showHeading();
}

void UISummaryMolecule::showHeading() {
    // With a button or a picture beside the box, the visibility set by updateState stands, even
    // when the text is empty.
    if (m_label == nullptr || m_textBox == nullptr || m_button != nullptr || !m_images.empty()) return;
    // m_stateShown starts as true and only updateState changes it, so without an own feature the
    // text alone decides.
    const bool said = m_stateShown && !m_textBox->getText().IsEmpty();
    m_label->UIControl::setShow(said);
    // The plain summary's box goes with its heading; the summaries built on
    // it keep theirs.
    if (getDefinition().getType() == kPlainSummaryType) m_textBox->setShow(said);
}

// Without an own feature the controls keep the state they were made with.
void UISummaryMolecule::updateState() {
    if (!hasOwnFeature()) return;
    const UINumberFeatureState state(*m_featureServices, m_ownFeature);
    // Either reason is enough to disable: a read-only feature stays disabled even when its state
    // no longer says so.
    const bool enabled = !m_readOnly && !state.isDisabled();
    const bool shown = !state.isHidden();
    m_stateShown = shown;
    if (m_label != nullptr) {
        m_label->UIControl::setEnable(enabled);
        if (state.getInterpretedState() != nullptr) {
            updateInfoButton(m_ownFeature, *state.getInterpretedState(), m_label);
        }
    }
    if (m_button != nullptr) m_button->setEnable(enabled);
    if (m_textBox != nullptr) {
        // Only empties; the text comes back through refreshText once the state is no longer
        // cleared.
        if (state.isCleared()) m_textBox->setText(CZString());
        m_textBox->setEnable(enabled);
    }
    for (UIImageControl* image : m_images) {
        image->setEnable(enabled);
        image->setShow(shown);
        InvalidateRect(image->getHwnd(), nullptr, TRUE);
    }
    if (m_label != nullptr) m_label->UIControl::setShow(shown);
    if (m_textBox != nullptr) m_textBox->setShow(shown);
    if (m_button != nullptr) m_button->setShow(shown);
    // Must follow the setShow calls above, which go by the state alone: a shown state with an
    // empty text first shows the heading, and this hides it again.
    showHeading();
}

// The generator is not told, so the next rebuild puts the text back. The heading is not
// reconsidered here.
void UISummaryMolecule::clearText() {
    if (m_textBox != nullptr) m_textBox->setText(CZString());
}

void UISummaryMolecule::copyToClipboard() {
    if (m_textBox == nullptr) return;
    const CZString text = m_textBox->getText();
    // The empty text is tested before the clipboard is opened, so this return leaves nothing to
    // close.
    if (text.IsEmpty() || !OpenClipboard(m_textBox->getHwnd())) return;
    // Emptying drops the old contents and makes the box's window the owner, which has to happen
    // before new data is set.
    if (EmptyClipboard()) {
        // The terminating null is counted in: a text of 5 characters needs (5 + 1) * 2 = 12 bytes.
        const SIZE_T bytes = (static_cast<SIZE_T>(text.GetLength()) + 1) * sizeof(WCHAR);
        // SetClipboardData requires a block allocated as moveable, hence the lock to get an
        // address for the copy.
        HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
        void* target = memory != nullptr ? GlobalLock(memory) : nullptr;
        if (target != nullptr) {
            std::memcpy(target, text.c_str(), bytes);
            // The block must be unlocked before it is handed to the clipboard.
            GlobalUnlock(memory);
            // The clipboard owns the block once it takes it.
            if (SetClipboardData(CF_UNICODETEXT, memory) != nullptr) memory = nullptr;
        }
        // Still set only when the lock failed or the clipboard refused the block; after a
        // successful hand-over it is null, and freeing it would destroy the clipboard's data.
        if (memory != nullptr) GlobalFree(memory);
    }
    // Reached on every path after a successful open, as other programs cannot use the clipboard
    // until it is closed.
    CloseClipboard();
}

// An own feature decides alone, even when watched features are supported. Otherwise one supported
// watched feature is enough, and an empty list gives 0.
int UISummaryMolecule::getAvailability() {
    if (hasOwnFeature()) return m_featureServices->IsFeatureSupported(m_ownFeature, true) ? 1 : 0;
    for (const FeatureIdWithContext& feature : m_watched) {
        if (m_featureServices->IsFeatureSupported(feature, true)) return 1;
    }
    return 0;
}
