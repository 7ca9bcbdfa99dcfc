/*
 * Shows one or more pictures with an optional caption and keeps them in step with the data model.
 * The constructor reads the definition, initialize creates the controls, and
 * registerForNotifications subscribes to the followed features and does the first fill. After
 * that, changes of current settings choose new images, while capability state changes update
 * enabling and visibility. Pictures and their definitions are matched by index, so both vectors
 * must keep the same order.
 */
#include "uicomponent/molecules/UIImageMolecule.h"

#include "uicomponent/controls/InfoButton.h"
#include "uicomponent/datalayer/UIControlData.h"
#include "uicomponent/controls/UIControlIdAllocator.h"
#include "uicomponent/ground/UIDllMain.h"
#include "uicomponent/framework/UIEventProcessor.h"
#include "uicomponent/controls/UIImageControl.h"
#include "uicomponent/molecules/UIImageRequester.h"
#include "uicomponent/datalayer/UIMoleculeData.h"
#include "uicomponent/framework/UIMoleculeNotices.h"
#include "uicomponent/framework/UIPictureAction.h"
#include "uicomponent/controls/UITextControl.h"
#include "uicomponent/controls/UIToolTips.h"
#include "constraintengine/rules/features/InterpretedState.h"
#include "datamodel/datamodeldll/capabilities/CapabilitiesNode.h"
#include "datamodel/datamodeldll/events/FeatureChangeNotification.h"
#include "datamodel/datamodeldll/featureservices/FeatureServices.h"
#include "datamodel/datamodeldll/featureservices/OptionFeatureRef.h"
#include "datamodel/datamodeldll/events/SettingsInstanceId.h"
#include "environment/ProductData.h"
#include "utilities/utilitiesdll/texts/TextResourceLoader.h"
#include "platform/windows/WinDialog.h"
#include "platform/gdi/WinPaint.h"
#include "datamodel/ground/FeatureIds.h"
#include "datamodel/ground/ValueIds.h"

namespace {
constexpr int kImageMoleculeNumber = 18;
constexpr unsigned kImageOrderKey = 26017;
constexpr int kImageCaptionBelow = 1;
constexpr int kImageCaptionAboveHeight = 8;
constexpr int kImageGif = 103;
constexpr int kImageConnected = ValueIds::kZdrvDeviceConnection_DeviceConnectionConnected;
constexpr int kImageConnectedWithData = ValueIds::kZdrvDeviceConnection_DeviceConnectionConnectedWithData;

// Shared by all image molecules and not owned here; while it is null, images come from
// UIImageRequester.
UIImageMolecule::PictureSource* g_pictureSource = nullptr;

bool ImageIsNoFeature(const FeatureIdWithContext& feature) {
    return feature.GetFeatureId().GetFeatureEnum() == DataModelIds::FEATURE_ANY;
}
}  // namespace

UIImageMolecule::PictureSource::~PictureSource() = default;

// Returns the previous source so that the caller can put it back later. Ownership does not move,
// and pictures already on screen keep their image until their next refreshImages.
UIImageMolecule::PictureSource* UIImageMolecule::replacePictureSource(PictureSource* source) {
    PictureSource* previous = g_pictureSource;
    g_pictureSource = source;
    return previous;
}

UIImageMolecule::PictureSource* UIImageMolecule::getPictureSource() { return g_pictureSource; }

// The caption height must have its default before readDefinition runs, because only a caption
// below the picture overrides it there.
UIImageMolecule::UIImageMolecule(const _UIMoleculeInitStruct& init)
    : UIMolecule(init),
      m_caption(nullptr),
      m_captionDefinition(nullptr),
      m_captionBelow(false),
      m_captionHeight(kImageCaptionAboveHeight),
      m_pictureWidth(0),
      m_pictureHeight(0),
      m_resourceId(0),
      m_registered(false) {
    readDefinition();
}

// Observers are removed before the controls are deleted, so no notification can reach a deleted
// picture. The call does nothing if registration never happened or was already undone.
UIImageMolecule::~UIImageMolecule() {
    unregisterForNotifications();
    delete m_caption;
    for (UIImageControl* picture : m_pictures) delete picture;
}

UIMolecule* UIImageMolecule::Create(const _UIMoleculeInitStruct& init, int) { return new UIImageMolecule(init); }

// Only the first type 12 control becomes the caption. The first type 17 control sets the
// molecule's size, the resource id and the followed features; later ones just add further
// pictures.
void UIImageMolecule::readDefinition() {
    for (const UIControlData* control : m_definition->getControls()) {
        if (control->getType() == 12 && m_captionDefinition == nullptr) {
            m_captionDefinition = control;
            m_captionBelow = control->getKindWord1() == kImageCaptionBelow;
            if (m_captionBelow) m_captionHeight = control->getKindWord2();
        } else if (control->getType() == 17) {
            if (m_pictureDefinitions.empty()) {
                m_pictureWidth = control->getKindWord1();
                m_pictureHeight = control->getKindWord2();
                if (const uint32_t* item = control->getItem(0)) m_resourceId = static_cast<int>(*item);
                // A definition that is not UIImageControlData leaves the followed list empty, so
                // no observers are registered and updateState has nothing to do.
                if (const auto* image = dynamic_cast<const UIImageControlData*>(control)) {
                    for (const auto& feature : image->getFeatures()) {
                        m_followed.push_back(feature->getFeatureIdWithContext(getFeatures()));
                    }
                }
            }
            m_pictureDefinitions.push_back(control);
        }
    }
    // The extra 1 is the gap between caption and picture. A picture 30 high gives 30 without a
    // caption, 39 with one above (8 + 1), and 47 with one below whose height word is 16.
    setSize(m_pictureWidth, m_pictureHeight + (m_captionDefinition != nullptr ? m_captionHeight + 1 : 0));
}

// A value that cannot be read counts as not reachable; connected with or without data counts as
// reachable.
bool UIImageMolecule::jobTrackerReachable() {
    FeatureIdWithContext connection;
    connection.PushFeature(FeatureId(FeatureIds::kZdrvDeviceConnection));
    ValueId value;
    if (!m_featureServices->GetOptionFeature(connection).GetValue(value, FeatureRef::UFAE_NO_ASSERT)) return false;
    return value.GetValueEnum() == kImageConnected || value.GetValueEnum() == kImageConnectedWithData;
}

void UIImageMolecule::initialize(HWND dialog, HFONT font, HFONT boldFont, UIToolTips* toolTips) {
    // The caption uses base and picture n uses base + 1 + n, even when there is no caption.
    // handleMessage finds the clicked picture by these ids.
    const int base = m_idAllocator->allocateId(DataModelIds::FEATURE_ANY, kImageMoleculeNumber, m_resourceId, -1);
    if (m_captionDefinition != nullptr) {
        const int height = m_captionDefinition->getKindWord2();
        POINT at{m_x, m_y};
        LONG style = SS_LEFT;
        if (m_captionBelow) {
            // Centres the caption under the picture. With m_x 50, picture width 40 and molecule
            // width 100 it starts at 50 + 20 - 50 = 20; with equal widths it starts at m_x.
            at = POINT{m_x + m_pictureWidth / 2 - m_width / 2, m_y + m_pictureHeight + 1};
            style = SS_CENTER;
        }
        m_caption = new UITextControl(dialog, base, *m_services, font, boldFont, at, SIZE{m_width, height}, true, style);
        m_caption->boldText(m_captionDefinition->isBold());
        m_caption->ITextControl::setText(m_captionDefinition->getLabel());
    }
    // A caption above pushes the pictures down by 9, the same amount readDefinition added to the
    // height. All pictures share this top left corner, so several of them lie over one another.
    const int top = m_y + (m_captionDefinition != nullptr && !m_captionBelow ? kImageCaptionAboveHeight + 1 : 0);
    const HINSTANCE textModule = TextResourceLoader::GetInstance();
    for (size_t index = 0; index < m_pictureDefinitions.size(); ++index) {
        const UIControlData& definition = *m_pictureDefinitions[index];
        auto* picture = new UIImageControl(dialog, base + 1 + static_cast<int>(index), *m_services, font,
                                           POINT{m_x, top}, SIZE{definition.getKindWord1(), definition.getKindWord2()},
                                           true, false, false);
        const int action = definition.getKindWord8();
        // The special cursor marks a picture that can be clicked. For the job tracker action it
        // also depends on the device connection, which is looked at once, when the control is
        // created.
        if (action != 0 && (action != UIPictureAction::kJobTracker || jobTrackerReachable())) {
            picture->setCursor(definition.getKindRecord().word(36));
        }
        if (definition.getTooltipId() != 0 && toolTips != nullptr) {
            // The string id travels in the pointer parameter, in the manner of MAKEINTRESOURCE,
            // with textModule as the module holding the string. It is not the address of a text.
            toolTips->AddToolAndTipMessage(picture->getHwnd(), textModule,
                                           reinterpret_cast<LPCWSTR>(static_cast<ULONG_PTR>(definition.getTooltipId())));
        }
        m_pictures.push_back(picture);
    }
}

// Clicks on pictures with an action are consumed first. A picture whose action word is 0 falls
// through to the common handling, as do all other messages.
bool UIImageMolecule::handleMessage(const _UIWindowsMessage& message) {
    if (message.message == WM_COMMAND) {
        const int id = LOWORD(message.wParam);
        for (size_t index = 0; index < m_pictures.size(); ++index) {
            if (m_pictures[index]->getId() == id && m_pictureDefinitions[index]->getKindWord8() != 0) {
                runImageAction(index, message.hwnd);
                return true;
            }
        }
    }
    for (UIImageControl* picture : m_pictures) {
        if (handleCommonMessage(message, picture)) return true;
    }
    return false;
}

// The index must come from m_pictures; at() throws on one outside the definitions.
void UIImageMolecule::runImageAction(size_t index, HWND parent) {
    UIPictureAction::Run(*m_pictureDefinitions.at(index), UIPictureAction::kImageMolecule, *m_eventProcessor,
                         getFeatures(), parent);
}

// Picks each picture's image by its selector word: 0 is a fixed resource, 4 to 6 are picture files
// from the product data, and other values ask for a resource id. When a lookup yields nothing, the
// picture keeps what it already shows.
void UIImageMolecule::refreshImages() {
    const HINSTANCE module = GetUIDllModuleHandle();
    for (size_t index = 0; index < m_pictures.size(); ++index) {
        const UIControlData& definition = *m_pictureDefinitions[index];
        UIImageControl& picture = *m_pictures[index];
        const int selector = definition.getKindRecord().word(20);
        if (selector == 0) {
            if (const uint32_t* item = definition.getItem(0)) {
                // For a fixed image, kind word 0 is the resource type and the first item is the
                // id; without an item nothing is set.
                picture.setImage(module, definition.getKindWord0(), static_cast<int>(*item));
            }
        } else if (g_pictureSource == nullptr && m_productData == nullptr) {
            // This branch also protects those below. Once it is passed without an installed
            // source, m_productData is known to be non-null and can be dereferenced.
            continue;
        } else if (selector >= 4 && selector <= 6) {
            const CZString file = g_pictureSource != nullptr ? g_pictureSource->printerPictureFile(selector)
                                                             : printerPictureFile(selector);
            // Product data is needed to load the file even when an installed source supplied its
            // name.
            if (!file.IsEmpty() && m_productData != nullptr) picture.setImage(*m_productData, kImageGif, file);
        } else if (const int id = g_pictureSource != nullptr
                                      ? g_pictureSource->requestImage(definition, getFeatures())
                                      : UIImageRequester().requestImage(&definition, *m_featureServices, getFeatures(),
                                                                        *m_productData)) {
            picture.setImage(module, kImageGif, id);
        }
    }
}

// Requires non-null product data and a selector from 4 to 6; the last return serves 6.
CZString UIImageMolecule::printerPictureFile(int selector) {
    UIImageRequester requester;
    if (selector == 4) return requester.requestMimicImage(*m_featureServices, *m_productData);
    if (selector == 5) return requester.requestMimicTrayOverlay(*m_featureServices, *m_productData);
    return requester.requestMimicOutputOverlay(*m_featureServices, *m_productData);
}

// Looks at the first picture only. A missing picture or one without a feature is not reported as
// unsupported.
bool UIImageMolecule::pictureFeatureUnsupported() {
    if (m_pictureDefinitions.empty()) return false;
    const FeatureIdWithContext feature = m_pictureDefinitions.front()->getFeatureIdWithContext(getFeatures());
    return !ImageIsNoFeature(feature) && !m_featureServices->IsFeatureSupported(feature, true);
}

// Does nothing unless the first picture has a feature, even if features are followed. Each
// supported feature with capabilities is applied in turn, so the last one decides: a disabled
// first and an enabled second leave the pictures enabled.
void UIImageMolecule::updateState() {
    if (m_followed.empty() || m_pictureDefinitions.empty()) return;
    if (ImageIsNoFeature(m_pictureDefinitions.front()->getFeatureIdWithContext(getFeatures()))) return;
    for (const FeatureIdWithContext& feature : m_followed) {
        if (!m_featureServices->IsFeatureSupported(feature, true)) continue;
        // The node is held for the whole pass because state may refer to data inside it.
        std::unique_ptr<CapabilitiesNode> node = m_featureServices->GetFeature(feature)->GetCapabilities();
        if (!node) continue;
        const InterpretedState& state = node->GetInterpretedState();
        const bool enabled = !state.IsDisabled();
        if (m_caption != nullptr) m_caption->UIControl::setEnable(enabled);
        updateInfoButton(feature, state, m_caption);
        for (UIImageControl* picture : m_pictures) {
            picture->setEnable(enabled);
            // Asks for a repaint with the background erased, so the picture is drawn again in its
            // new state.
            InvalidateRect(picture->getHwnd(), nullptr, TRUE);
        }
        setShow(!state.IsHidden());
    }
}

// Repeated calls subscribe only once but still refresh. The refresh is needed because
// notifications report later changes, not the settings and state already in force.
void UIImageMolecule::registerForNotifications() {
    if (!m_registered) {
        for (const FeatureIdWithContext& feature : m_followed) {
            m_featureServices->RegisterObserver(*this, SettingsInstanceId(DataModelIds::SETTINGS_ANY), feature,
                                                kImageOrderKey);
        }
        m_registered = true;
    }
    refreshImages();
    updateState();
}

// The settings id, features and order key must match those used when registering, so a change to
// one call has to be made in both.
void UIImageMolecule::unregisterForNotifications() {
    if (!m_registered) return;
    for (const FeatureIdWithContext& feature : m_followed) {
        m_featureServices->UnregisterObserver(*this, SettingsInstanceId(DataModelIds::SETTINGS_ANY), feature,
                                              kImageOrderKey);
    }
    m_registered = false;
}

void UIImageMolecule::ProcessNotification(const INotification& notification, unsigned) {
    // One notification can carry several changes. They are gathered into two flags first, so three
    // changed settings cause one image refresh rather than three.
    bool images = false;
    bool state = false;
    UIMoleculeNotices::ForEachFeatureChange(notification, [&](const FeatureChangeNotification& change) {
        images = images || UIMoleculeNotices::IsChange(change, DataModelIds::SETTINGS_CURRENT, DataModelIds::FEAT_CHANGE_ANY);
        state = state || UIMoleculeNotices::IsChange(change, DataModelIds::SETTINGS_CAPABILITIES,
                                                     DataModelIds::FEAT_CHANGE_STATE_CHANGED);
    });
    if (images) refreshImages();
    if (state) updateState();
}

// Returns 1 at once when the definition says so, without looking at features; otherwise the result
// is 2 or 0. An unsupported first picture feature gives 0. Among followed features one supported
// entry is enough: with two followed and only the second supported the result is 2.
int UIImageMolecule::getAvailability() {
    if (m_definition->getAvailability() == 1) return 1;
    if (m_followed.empty()) {
        if (m_pictureDefinitions.empty()) return 2;
        return pictureFeatureUnsupported() ? 0 : 2;
    }
    if (pictureFeatureUnsupported()) return 0;
    for (const FeatureIdWithContext& feature : m_followed) {
        if (m_featureServices->IsFeatureSupported(feature, true)) return 2;
    }
    return 0;
}

void UIImageMolecule::setShow(bool show) {
    if (m_caption != nullptr) m_caption->UIControl::setShow(show);
    for (UIImageControl* picture : m_pictures) picture->setShow(show);
    UIMolecule::setShow(show);
}

void UIImageMolecule::setPosition(int x, int y) {
    // Controls move by a difference, so it is computed before the base call receives the new
    // position.
    const POINT offset{x - m_x, y - m_y};
    UIMolecule::setPosition(x, y);
    if (offset.x == 0 && offset.y == 0) return;
    if (m_caption != nullptr) m_caption->UIControl::move(offset, false);
    for (UIImageControl* picture : m_pictures) picture->move(offset, false);
    // The info button is not created in initialize and may be absent.
    if (m_infoButton != nullptr) m_infoButton->move(offset, false);
}

// Reports what the picture actions can open, with the id taken from kind word 10: actions 25 and
// 26 name a dialog, 35 a property sheet. Two pictures opening the same dialog leave a single entry
// in the set. The setting ids are left untouched.
void UIImageMolecule::collectSettingIds(SetOfSettingIds&, std::set<DialogId>& dialogs,
                                        std::set<DialogId>& propertySheets) {
    for (const UIControlData* definition : m_pictureDefinitions) {
        const int action = definition->getKindWord8();
        if (action == 25 || action == 26) dialogs.insert(definition->getKindWord10());
        if (action == 35) propertySheets.insert(definition->getKindWord10());
    }
}
