#include "uicomponent/paper/UIStatusMolecule.h"

#include <memory>
#include "uicomponent/controls/UIButtonControl.h"
#include "uicomponent/datalayer/UIControlData.h"
#include "uicomponent/controls/UIControlIdAllocator.h"
#include "uicomponent/datalayer/UIDataDrivenStringGenerator.h"
#include "uicomponent/ground/UIDllMain.h"
#include "uicomponent/framework/UIEventProcessor.h"
#include "uicomponent/controls/UIImageControl.h"
#include "uicomponent/datalayer/UIMoleculeData.h"
#include "uicomponent/framework/UIMoleculeNotices.h"
#include "uicomponent/controls/UIToolTips.h"
#include "uicomponent/paper/UITraySorter.h"
#include "constraintengine/rules/features/InterpretedState.h"
#include "datamodel/datamodeldll/events/FeatureChangeNotification.h"
#include "datamodel/datamodeldll/featureservices/FeatureServices.h"
#include "datamodel/datamodeldll/featureservices/ListOfFeaturesRef.h"
#include "datamodel/datamodeldll/featureservices/ListOfValuesRef.h"
#include "datamodel/datamodeldll/handlers/MediaHandler.h"
#include "datamodel/datamodeldll/capabilities/OptionCapability.h"
#include "datamodel/datamodeldll/featureservices/OptionFeatureRef.h"
#include "datamodel/datamodeldll/dictionaries/PageSize.h"
#include "datamodel/datamodeldll/featureservices/ScalarFeatureRefs.h"
#include "datamodel/datamodeldll/events/SettingsInstanceId.h"
#include "deviceinterface/DeviceQueries.h"
#include "environment/User.h"
#include "utilities/utilitiesdll/texts/TextResourceLoader.h"
#include "platform/windows/WinDialog.h"
#include "datamodel/ground/ValueIds.h"
#include "datamodel/ground/FeatureIds.h"

namespace {
constexpr int kStatusMoleculeType = 34;
constexpr unsigned kStatusOrderKey = 26017;
constexpr int kStatusAlerts = FeatureIds::kAlertStatusCol;
constexpr int kStatusColorants = FeatureIds::kColorantHousingCol;
constexpr int kStatusTrays = FeatureIds::kInputTraysCol;
constexpr int kStatusConnectedWithData = 8202;
constexpr UINT kStatusRestrictedMessage = WM_APP + 4;
constexpr int kStatusRestrictionDialog = 237;
constexpr int kStatusImageWidthGap = 1;

FeatureId StatusFeature(int number) { return FeatureId(static_cast<DataModelIds::tagFeatureEnum>(number)); }

FeatureIdWithContext StatusPath(std::initializer_list<int> features) {
    FeatureIdWithContext path;
    for (int feature : features) path.PushFeature(StatusFeature(feature));
    return path;
}

int StatusOption(const ListOfFeaturesRef& item, std::initializer_list<int> path) {
    FeatureIdWithContext member;
    for (int feature : path) member.PushFeature(StatusFeature(feature));
    return static_cast<int>(item.GetOptionFeature(member).GetValue().GetValueEnum());
}

int StatusInteger(const ListOfFeaturesRef& item, int feature) {
    int value = 0;
    item.GetIntegerFeature(StatusFeature(feature)).GetValue(value, FeatureRef::UFAE_NO_ASSERT);
    return value;
}

CZString StatusString(const ListOfFeaturesRef& item, int feature, bool& specified) {
    CZString text;
    StringFeatureRef reference = item.GetStringFeature(StatusFeature(feature));
    specified = reference.IsSpecified();
    if (specified) reference.GetValue(text, FeatureRef::UFAE_NO_ASSERT);
    return text;
}

LONG NotifyOn() {
    return User(CZString(u"PrinterDriver"))
        .GetUserDataLongFromRegistry(CZString(u"JobTracker"), CZString(u"NotifyOn"), 3, false);
}

CZString Text(int id) { return TextResourceLoader::LoadStringW(static_cast<UINT>(id)); }

// The resource text of id with its "%d%%" made "%s".
CZString LevelFormatAsText(int id) {
    CZString format = Text(id);
    format.Replace(u"%d%%", u"%s");
    return format;
}

CZString Formatted(const CZString& format, const CZString& a) {
    CZString text;
    text.Format(format.c_str(), a.c_str());
    return text;
}
}  // namespace

UIStatusMolecule::UIStatusMolecule(const _UIMoleculeInitStruct& init)
    : UIMolecule(init), m_jobStatus(DeviceQueries::NewJobTracker()) {
    readDefinition();
    if (m_productData) m_jobStatus->Initialize(ThreadedBidi::TERMINATION_MODE_1, CZString(), m_productData);
}

UIStatusMolecule::~UIStatusMolecule() {
    unregisterForNotifications();
    delete m_button;
    delete m_status;
    for (UIImageControl* image : m_colorants) delete image;
    for (UIImageControl* image : m_trays) delete image;
    delete m_notification;
    delete m_sorter;
}

UIMolecule* UIStatusMolecule::Create(const _UIMoleculeInitStruct& init, int) { return new UIStatusMolecule(init); }

void UIStatusMolecule::readDefinition() {
    setSize(0, 24);
    if (!m_sorter) m_sorter = new UITraySorter(*m_featureServices);
}

int UIStatusMolecule::gaugeIndex(int level) {
    if (level == 0) return 0;
    if ((level >= 1 && level <= 24) || level == -5) return 1;
    if (level >= 25 && level <= 49) return 2;
    if (level >= 50 && level <= 74) return 3;
    if (level >= 75 && level <= 98) return 4;
    if (level == 99 || level == 100 || level == -3) return 5;
    return 6;
}

void UIStatusMolecule::initialize(HWND dialog, HFONT font, HFONT, UIToolTips* toolTips) {
    m_parent = dialog;
    m_font = font;
    m_tips = toolTips;
    if (static_cast<int>(m_featureServices->GetOptionFeature(StatusPath({421})).GetValue().GetValueEnum()) ==
        kStatusConnectedWithData)
        refresh();
}

void UIStatusMolecule::registerForNotifications() {
    const ListOfFeaturesRef features = getFeatures();
    const FeatureIdWithContext& own = features.GetFeatureIdWithContextRef();
    const FeatureIdWithContext context = own.GetFeatureId().GetFeatureEnum() == 2 ? FeatureIdWithContext() : own;
    for (int list : {kStatusAlerts, kStatusColorants, kStatusTrays}) {
        FeatureIdWithContext path(context);
        path.PushFeature(StatusFeature(list)).PushFeature(StatusFeature(DataModelIds::FEATURE_ANY));
        m_featureServices->RegisterObserver(*this, SettingsInstanceId(DataModelIds::SETTINGS_CURRENT), path,
                                            kStatusOrderKey);
    }
    CZString text;
    if (getPrintRestriction(text) && m_parent) PostMessageW(m_parent, kStatusRestrictedMessage, 0, 0);
}

void UIStatusMolecule::unregisterForNotifications() {
    const ListOfFeaturesRef features = getFeatures();
    const FeatureIdWithContext& own = features.GetFeatureIdWithContextRef();
    const FeatureIdWithContext context = own.GetFeatureId().GetFeatureEnum() == 2 ? FeatureIdWithContext() : own;
    for (int list : {kStatusAlerts, kStatusColorants, kStatusTrays}) {
        FeatureIdWithContext path(context);
        path.PushFeature(StatusFeature(list)).PushFeature(StatusFeature(DataModelIds::FEATURE_ANY));
        m_featureServices->UnregisterObserver(*this, SettingsInstanceId(DataModelIds::SETTINGS_CURRENT), path,
                                              kStatusOrderKey);
    }
}

void UIStatusMolecule::ProcessNotification(const INotification& notification, unsigned) {
    bool current = false;
    UIMoleculeNotices::ForEachFeatureChange(notification, [&](const FeatureChangeNotification& change) {
        current = current || change.GetSettingsInstanceId().GetSettingsEnum() == DataModelIds::SETTINGS_CURRENT;
    });
    if (current) refresh();
}

bool UIStatusMolecule::handleMessage(const _UIWindowsMessage& message) {
    if (message.message == WM_COMMAND && m_button != nullptr && LOWORD(message.wParam) == m_button->getId() &&
        HIWORD(message.wParam) == BN_CLICKED) {
        m_eventProcessor->launchJobTracker(message.hwnd, true);
        return true;
    }
    if (message.message == kStatusRestrictedMessage) {
        m_eventProcessor->displayConditionalDialog(kStatusRestrictionDialog, getFeatures(), m_parent);
        return true;
    }
    return false;
}

void UIStatusMolecule::setPosition(int x, int y) {
    const POINT offset{x - m_x, y - m_y};
    UIMolecule::setPosition(x, y);
    if (offset.x == 0 && offset.y == 0) return;
    if (m_button) m_button->UIControl::move(offset, false);
    for (UIImageControl* image : {m_status, m_colorants[0], m_colorants[1], m_colorants[2], m_colorants[3], m_notification})
        if (image) image->move(offset, false);
    for (UIImageControl* image : m_trays) image->move(offset, false);
}

UIImageControl* UIStatusMolecule::createImageControl(const UIControlData& definition, int x, int y, HWND parent, int id,
                                                     HFONT font) {
    auto* image = new UIImageControl(parent, id, *m_services, font, POINT{x, y},
                                     SIZE{definition.getKindWord1(), definition.getKindWord2()}, true, true, false);
    m_shown.push_back(Shown{image, -1, CZString()});
    showIndex(image, &definition, 0);
    if (m_tips) m_tips->AddToolAndTipMessage(image->getHwnd(), TextResourceLoader::GetInstance(), u"");
    return image;
}

void UIStatusMolecule::createControls(HWND dialog, HFONT font) {
    const int first = m_idAllocator->allocateId(kStatusAlerts, kStatusMoleculeType, -1, -1);
    int x = m_x + 2;
    const int y = m_y;
    bool black = false, present[3] = {false, false, false};
    ListOfValuesRef colorants = m_featureServices->GetListOfValues(StatusPath({kStatusColorants}));
    for (unsigned i = 0; i < colorants.GetNumItems(); ++i) {
        const int colorant = StatusOption(colorants.GetListOfFeatures(i), {889});
        if (colorant == 9960 || colorant == 9961 || colorant == 9962) black = true;
        if (colorant == 9966) present[0] = true;
        if (colorant == 9968) present[1] = true;
        if (colorant == 9975) present[2] = true;
    }
    const unsigned alerts = m_featureServices->GetListOfValues(StatusPath({kStatusAlerts})).GetNumItems();
    const unsigned trays = m_featureServices->GetListOfValues(StatusPath({kStatusTrays})).GetNumItems();
    int image = 0;
    for (const UIControlData* control : m_definition->getControls()) {
        const int kind = control->getType();
        if (kind == 10) {
            m_summaryDefinition = dynamic_cast<const UISummaryControlData*>(control);
        } else if (kind == 14 && !m_buttonDefinition) {
            m_buttonDefinition = control;
            m_button = new UIButtonControl(dialog, first, *m_services, font, POINT{m_x, m_y + 11}, SIZE{m_width, 13},
                                           true, false);
            m_button->setButtonDisplayName(control->getCaption());
        } else if (kind == 17) {
            ++image;
            const int step = control->getKindWord1() + kStatusImageWidthGap;
            if (image == 1) {
                m_statusDefinition = control;
                if (alerts > 0) {
                    m_status = createImageControl(*control, x, y, dialog, first + 1, font);
                    x += step;
                }
            } else if (image >= 2 && image <= 4) {
                m_colorantDefinitions[image - 2] = control;
                if (present[image - 2]) {
                    m_colorants[image - 2] = createImageControl(*control, x, y, dialog, first + image, font);
                    x += step;
                }
            } else if (image == 5) {
                m_colorantDefinitions[3] = control;
                if (black) {
                    m_colorants[3] = createImageControl(*control, x, y, dialog, first + 5, font);
                    x += control->getKindWord1() + 5;
                }
            } else if (image == 6) {
                m_trayDefinition = control;
                for (unsigned k = 0; k < trays; ++k) {
                    m_trays.push_back(createImageControl(*control, x, y, dialog, first + 7 + static_cast<int>(k), font));
                    x += step;
                }
            } else if (image == 7) {
                m_notificationDefinition = control;
                const bool notificationOff =
                    static_cast<int>(m_featureServices->GetOptionFeature(StatusPath({750})).GetValue().GetValueEnum()) ==
                    9681;
                if (DeviceQueries::DoesPrinterTrackJobs(*m_jobStatus) && NotifyOn() != 0 && !notificationOff)
                    m_notification = createImageControl(*control, m_x + m_width - 15, y, dialog, first + 6, font);
            }
        }
    }
}

UIStatusMolecule::Shown& UIStatusMolecule::shown(const UIImageControl* image) {
    for (Shown& entry : m_shown)
        if (entry.image == image) return entry;
    m_shown.push_back(Shown{image, -1, CZString()});
    return m_shown.back();
}

int UIStatusMolecule::shownIndex(const UIImageControl* image) const {
    for (const Shown& entry : m_shown)
        if (entry.image == image) return entry.index;
    return -1;
}

CZString UIStatusMolecule::toolTipOf(const UIImageControl* image) const {
    for (const Shown& entry : m_shown)
        if (entry.image == image) return entry.tip;
    return CZString();
}

void UIStatusMolecule::showIndex(UIImageControl* image, const UIControlData* definition, int index) {
    if (!image || !definition) return;
    shown(image).index = index;
    if (const uint32_t* id = definition->getItem(index))
        image->setImage(GetUIDllModuleHandle(), static_cast<UIImageUtility::ImageType>(definition->getKindWord0()),
                        static_cast<int>(*id));
}

void UIStatusMolecule::setTip(UIImageControl* image, const CZString& text) {
    if (!image) return;
    shown(image).tip = text;
    if (m_tips) m_tips->UpdateTipMessage(image->getHwnd(), TextResourceLoader::GetInstance(), text.c_str());
}

void UIStatusMolecule::setLevelImage(UIImageControl* image, const UIControlData* definition, int level) {
    showIndex(image, definition, gaugeIndex(level));
}

CZString UIStatusMolecule::getLevelText(int level, int textId) {
    if (textId < 608 || textId > 611) {
        CZString text;
        text.Format(Text(textId).c_str(), level);
        return text;
    }
    static const int kNames[] = {209, 210, 219, 206};
    if (level == -3 || level == -2) return Text(kNames[textId - 608]) + u":  " + Text(level == -3 ? 191 : 40055);
    if (level == 100) return Formatted(LevelFormatAsText(textId), Text(394));
    if (level == 0) return Formatted(LevelFormatAsText(textId), Text(398));
    if (level == -1) return CZString();
    if (level < 25) {
        CZString below;
        below.Format(Text(42402).c_str(), level);
        return Formatted(LevelFormatAsText(textId), below);
    }
    CZString text;
    text.Format(Text(textId).c_str(), level);
    return text;
}

CZString UIStatusMolecule::updateLevelToolTip(UIImageControl* image, int level, int textId) {
    if (!image || textId == 0) return CZString();
    const CZString text = getLevelText(level, textId);
    setTip(image, text);
    return text;
}

CZString UIStatusMolecule::buildTrayToolTip(UIImageControl* image, const CZString& name, int level,
                                            const CZString& size, const CZString& type, int formatId, bool notReady,
                                            const CZString& colour, bool colourSupported) {
    CZString levelText;
    bool colourForm = colourSupported && !colour.IsEmpty();
    if (notReady) {
        levelText = Text(11024);
    } else if (formatId == 1647) {
        colourForm = false;
        levelText = Text(level == -3 ? 191 : level == -5 ? 605 : level == 0 ? 398 : level == 101 ? 11024 : 40055);
    } else if (level == -1 || level == -2) {
        colourForm = false;
        levelText = Text(level == -1 ? 398 : 40055);
    } else if (level == -3) {
        levelText = Text(191);
    } else {
        levelText.Format(u"%d%%", level);
    }
    CZString line;
    if (colourForm) {
        const CZString format = Text(formatId) + u" %s";
        line.Format(format.c_str(), name.c_str(), levelText.c_str(), size.c_str(), colour.c_str(), type.c_str());
    } else {
        line.Format(Text(formatId).c_str(), name.c_str(), levelText.c_str(), size.c_str(), type.c_str());
    }
    setTip(image, line);
    return line;
}

bool UIStatusMolecule::getPrintRestriction(CZString& text) {
    const FeatureIdWithContext operations = StatusPath({619});
    if (!m_featureServices->IsFeatureSupported(operations, true)) return false;
    std::unique_ptr<const OptionCapability> capability =
        m_featureServices->GetOptionFeature(operations).GetOptionCapabilities();
    if (!capability) return false;
    text = capability->GetCombinedOptionCbrButtonMsg();
    for (int i = 0; i < capability->GetNumberOfValues(); ++i) {
        const OptionWithState& option = capability->GetOptionWithState(static_cast<unsigned>(i));
        if (static_cast<int>(option.GetValueId().GetValueEnum()) == 8745)
            return option.GetInterpretedState().HasCbrBtnMsg();
    }
    return false;
}

void UIStatusMolecule::refresh() {
    if (!m_controlsCreated) {
        createControls(m_parent, m_font);
        m_controlsCreated = true;
    }
    // Status.
    CZString restriction;
    int statusIndex = 0;
    CZString statusTip;
    if (getPrintRestriction(restriction)) {
        statusIndex = 4;
        statusTip = restriction;
    } else {
        int worst = 9942;  // info
        CZString collected;
        ListOfValuesRef alerts = m_featureServices->GetListOfValues(StatusPath({kStatusAlerts}));
        for (unsigned i = 0; i < alerts.GetNumItems(); ++i) {
            const ListOfFeaturesRef alert = alerts.GetListOfFeatures(i);
            if (StatusOption(alert, {886}) == 9951) continue;  // scan
            bool specified = false;
            CZString text = StatusString(alert, 881, specified);
            if (!specified) text = StatusString(alert, 882, specified);
            const int severity = StatusOption(alert, {883});
            if (severity == 9942 || (severity != 9940 && severity != 9941)) continue;
            if (severity < worst) {
                worst = severity;
                collected.Empty();
            }
            if (severity == worst) {
                if (!collected.IsBlank()) collected += u"\n";
                collected += text;
            }
        }
        if (worst == 9940) {
            statusIndex = 2;
            statusTip = collected;
        } else if (worst == 9941) {
            statusIndex = 1;
            statusTip = collected;
        } else {
            statusTip = Text(569);
        }
    }
    if (m_status) {
        showIndex(m_status, m_statusDefinition, statusIndex);
        setTip(m_status, statusTip);
    }
    // Job notification.
    if (m_notification) {
        const LONG mode = NotifyOn();
        if (mode >= 1 && mode <= 3) setTip(m_notification, Text(498 + static_cast<int>(mode)));
    }
    // Colorants.
    ListOfValuesRef colorants = m_featureServices->GetListOfValues(StatusPath({kStatusColorants}));
    bool split = false;
    int splitSum = 0;
    for (unsigned i = 0; i < colorants.GetNumItems(); ++i) {
        const ListOfFeaturesRef item = colorants.GetListOfFeatures(i);
        const int colorant = StatusOption(item, {889});
        const int level = StatusInteger(item, 891);
        int slot = -1;
        if (colorant == 9966) slot = 0;
        if (colorant == 9968) slot = 1;
        if (colorant == 9975) slot = 2;
        if (colorant == 9960) slot = 3;
        if (colorant == 9961 || colorant == 9962) {
            split = true;
            splitSum += level;
            continue;
        }
        if (slot < 0) continue;
        setLevelImage(m_colorants[slot], m_colorantDefinitions[slot], level);
        updateLevelToolTip(m_colorants[slot], level, 608 + slot);
    }
    if (split) {
        setLevelImage(m_colorants[3], m_colorantDefinitions[3], splitSum / 2);
        updateLevelToolTip(m_colorants[3], splitSum / 2, 611);
    }
    // Trays, in the sorter's order; trays past the pictures made get none.
    ListOfValuesRef trays = m_featureServices->GetListOfValues(StatusPath({kStatusTrays}));
    const std::list<int>& order = m_sorter->getSortedTrayList(true);
    const int family =
        static_cast<int>(m_featureServices->GetOptionFeature(StatusPath({285})).GetValue().GetValueEnum());
    const int formatId = family == 8430 ? 1647 : 612;
    const ListOfFeaturesRef features = getFeatures();
    const FeatureIdWithContext& own = features.GetFeatureIdWithContextRef();
    FeatureIdWithContext colourPath = own.GetFeatureId().GetFeatureEnum() == 2 ? FeatureIdWithContext() : own;
    colourPath.PushFeature(StatusFeature(477)).PushFeature(StatusFeature(210)).PushFeature(StatusFeature(174));
    const bool colourSupported = m_featureServices->IsFeatureSupported(colourPath, true);
    const ListOfFeaturesRef mediaList = features.GetListOfFeatures(StatusFeature(210));
    CZString joined;
    size_t k = 0;
    for (int index : order) {
        UIImageControl* image = k < m_trays.size() ? m_trays[k] : nullptr;
        ++k;
        const ListOfFeaturesRef tray = trays.GetListOfFeatures(static_cast<unsigned>(index));
        const bool notReady = StatusOption(tray, {196}) == 7567;
        const int level = notReady ? 0 : StatusInteger(tray, 195);
        setLevelImage(image, m_trayDefinition, level);
        const int name = StatusOption(tray, {710});
        CZString nameText;
        if (m_summaryDefinition) {
            if (const UIFeatureObserverData* entry = m_summaryDefinition->findFeature(193, mediaList))
                nameText = m_stringGenerator->getValueString(mediaList, entry, static_cast<DataModelIds::tagValueEnum>(name));
        }
        const int size = StatusOption(tray, {477, 210, 168});
        const CZString sizeText = size == ValueIds::kAny_Unspecified
                                      ? Text(11019)
                                      : m_featureServices->GetMediaHandlerRef()
                                            .GetPageSize(ValueId(static_cast<DataModelIds::tagValueEnum>(size)))
                                            .GetDisplayString();
        const int type = StatusOption(tray, {477, 210, 175});
        CZString typeText;
        if (type == ValueIds::kAny_Unspecified) {
            typeText = Text(11019);
        } else if (m_summaryDefinition) {
            const UIFeatureObserverData* entry = m_summaryDefinition->findFeature(175, mediaList);
            if (!entry) entry = m_summaryDefinition->findFeature(175, features);
            if (entry)
                typeText = m_stringGenerator->getValueString(features, entry, static_cast<DataModelIds::tagValueEnum>(type));
        }
        CZString colourText;
        if (colourSupported && m_summaryDefinition) {
            const int colour = StatusOption(tray, {477, 210, 174});
            const UIFeatureObserverData* entry = m_summaryDefinition->findFeature(174, mediaList);
            if (!entry) entry = m_summaryDefinition->findFeature(174, features);
            if (entry && colour != ValueIds::kAny_Unspecified)
                colourText =
                    m_stringGenerator->getValueString(features, entry, static_cast<DataModelIds::tagValueEnum>(colour));
        }
        const CZString line = buildTrayToolTip(image, nameText, level, sizeText, typeText, formatId, notReady,
                                               colourText, colourSupported);
        if (k > 1) joined += u" \n";
        joined += line;
    }
    for (UIImageControl* image : m_trays) setTip(image, joined);
}
