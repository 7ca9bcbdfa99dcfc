#include "uicomponent/finishing/UIMultiFinishingMolecule.h"

#include "uicomponent/framework/UIChildPlacement.h"
#include "uicomponent/molecules/UIComboBoxMolecule.h"
#include "uicomponent/framework/UIDebugLog.h"
#include "uicomponent/molecules/UIRadioButtonMolecule.h"
#include "datamodel/attributes/FeatureIdWithContext.h"
#include "datamodel/attributes/SetOfSettingIds.h"
#include "datamodel/datamodeldll/events/FeatureChangeNotification.h"
#include "datamodel/datamodeldll/featureservices/FeatureServices.h"
#include "datamodel/datamodeldll/featureservices/OptionFeatureRef.h"
#include "utilities/observermanager/NotificationBundle.h"
#include "utilities/utilitiesdll/texts/TextResourceLoader.h"
#include "datamodel/ground/FeatureIds.h"
#include "datamodel/ground/ValueIds.h"

using namespace DataModelIds;

namespace multi_finishing_molecule {
enum : int {
    kNoValue = 5001,
    kPositionText = 10200,
    kStaplePartnerText = 10201,
    kPunchPartnerText = 40369,
    kHeight = 205,
    kPunchSetGap = 10,
    kMainRadiosY = 30,
    kPartnersY = 125,
    kZFoldY = 180,
    kMoleculePriority = 26017,
};

constexpr int kStaplePositions[4] = {
    ValueIds::kZdrvUiFinshing_1Staple_Zdrv_20, ValueIds::kZdrvUiFinshing_1Staple_Zdrv_21,
    ValueIds::kZdrvUiFinshing_1Staple_Zdrv_22, ValueIds::kZdrvUiFinshing_1Staple_Zdrv_23};
constexpr int kPunchPositions[4] = {
    ValueIds::kZdrvUiFinshing_2HolePunch_Zdrv_93, ValueIds::kZdrvUiFinshing_2HolePunch_Zdrv_94,
    ValueIds::kZdrvUiFinshing_2HolePunch_Zdrv_96, ValueIds::kZdrvUiFinshing_2HolePunch_Zdrv_95};
// The two punch positions that fit staple position k, the first forced;
// and the two staple positions that fit punch position k.
constexpr int kPunchesForStaple[4][2] = {
    {ValueIds::kZdrvUiFinshing_2HolePunch_Zdrv_93, ValueIds::kZdrvUiFinshing_2HolePunch_Zdrv_94},
    {ValueIds::kZdrvUiFinshing_2HolePunch_Zdrv_93, ValueIds::kZdrvUiFinshing_2HolePunch_Zdrv_96},
    {ValueIds::kZdrvUiFinshing_2HolePunch_Zdrv_94, ValueIds::kZdrvUiFinshing_2HolePunch_Zdrv_95},
    {ValueIds::kZdrvUiFinshing_2HolePunch_Zdrv_95, ValueIds::kZdrvUiFinshing_2HolePunch_Zdrv_96}};
constexpr int kStaplesForPunch[4][2] = {
    {ValueIds::kZdrvUiFinshing_1Staple_Zdrv_20, ValueIds::kZdrvUiFinshing_1Staple_Zdrv_21},
    {ValueIds::kZdrvUiFinshing_1Staple_Zdrv_20, ValueIds::kZdrvUiFinshing_1Staple_Zdrv_22},
    {ValueIds::kZdrvUiFinshing_1Staple_Zdrv_21, ValueIds::kZdrvUiFinshing_1Staple_Zdrv_23},
    {ValueIds::kZdrvUiFinshing_1Staple_Zdrv_22, ValueIds::kZdrvUiFinshing_1Staple_Zdrv_23}};
constexpr int kWatched[] = {FeatureIds::kZdrvUiFinshingMultiStaple, FeatureIds::kZdrvUiFinshingMultiPunch,
                            FeatureIds::kZdrvUiFinshing_1Staple,    FeatureIds::kZdrvUiFinshing_2HolePunch,
                            FeatureIds::kZdrvUiFinshing_3HolePunch, FeatureIds::kZdrvUiFinshing_4HolePunch};

FeatureIdWithContext Root(int feature) { return FeatureIdWithContext(FeatureId(static_cast<tagFeatureEnum>(feature))); }

// The index of value in positions, -1 when none.
int IndexOf(const int (&positions)[4], int value) {
    for (int i = 0; i < 4; ++i)
        if (positions[i] == value) return i;
    return -1;
}

bool Allows(const int (&pair)[2], int value) { return pair[0] == value || pair[1] == value; }

void Show(UIMolecule* molecule, bool show) {
    if (molecule != nullptr) molecule->setShow(show);
}

void Place(UIMolecule* molecule, int x, int y, int width) { UIChildPlacement::PlaceChild(molecule, x, y, width); }
}  // namespace multi_finishing_molecule
namespace mf = multi_finishing_molecule;

UIMultiFinishingMolecule::UIMultiFinishingMolecule(const _UIMoleculeInitStruct& init)
    : UICompositeMolecule(init),
      m_stapleSet(nullptr),
      m_punchSet(nullptr),
      m_zFold(nullptr),
      m_oneStaple(nullptr),
      m_twoStaples(nullptr),
      m_centreStaple(nullptr),
      m_twoHole(nullptr),
      m_threeHole(nullptr),
      m_fourHole(nullptr),
      m_twoHolePartners{},
      m_threeHolePartners{},
      m_fourHolePartners{},
      m_oneStaplePartners{},
      m_activeSet(kNoSet),
      m_registered(false) {
    calculateSize();
}

UIMultiFinishingMolecule::~UIMultiFinishingMolecule() = default;

UIMolecule* UIMultiFinishingMolecule::Create(const _UIMoleculeInitStruct& init, int) {
    return new UIMultiFinishingMolecule(init);
}

void UIMultiFinishingMolecule::calculateSize() {
    setSize(0, mf::kHeight);
    for (UIMolecule* child : getChildren()) {
        if (auto* combo = dynamic_cast<UIComboBoxMolecule*>(child)) {
            switch (static_cast<int>(combo->getFeatureIdWithContext().GetFeatureId().GetFeatureEnum())) {
                case FeatureIds::kZdrvUiFinshingMultiStaple: m_stapleSet = combo; break;
                case FeatureIds::kZdrvUiFinshingMultiPunch: m_punchSet = combo; break;
                case FeatureIds::kZdrvUiFinshingMultiZFold: m_zFold = combo; break;
                default: break;
            }
            continue;
        }
        auto* radio = dynamic_cast<UIRadioButtonMolecule*>(child);
        if (radio == nullptr) continue;
        // The first radio of 317, 320, 321 and 322 is the main one, the next
        // four its partners.
        auto sort = [radio](UIRadioButtonMolecule*& main, PartnerGroup& partners) {
            if (main == nullptr) {
                main = radio;
                return;
            }
            for (UIRadioButtonMolecule*& partner : partners)
                if (partner == nullptr) {
                    partner = radio;
                    return;
                }
        };
        switch (static_cast<int>(radio->getFeatureIdWithContext().GetFeatureId().GetFeatureEnum())) {
            case FeatureIds::kZdrvUiFinshing_2Staples: m_twoStaples = radio; break;
            case FeatureIds::kZdrvUiFinshingCenterStaple: m_centreStaple = radio; break;
            case FeatureIds::kZdrvUiFinshing_1Staple: sort(m_oneStaple, m_oneStaplePartners); break;
            case FeatureIds::kZdrvUiFinshing_2HolePunch: sort(m_twoHole, m_twoHolePartners); break;
            case FeatureIds::kZdrvUiFinshing_3HolePunch: sort(m_threeHole, m_threeHolePartners); break;
            case FeatureIds::kZdrvUiFinshing_4HolePunch: sort(m_fourHole, m_fourHolePartners); break;
            default: break;
        }
    }
}

std::vector<UIMolecule*> UIMultiFinishingMolecule::storedChildren() const {
    std::vector<UIMolecule*> stored{m_stapleSet, m_punchSet, m_zFold,    m_oneStaple,
                                    m_twoStaples, m_centreStaple, m_twoHole, m_threeHole, m_fourHole};
    for (const PartnerGroup* group :
         {&m_twoHolePartners, &m_threeHolePartners, &m_fourHolePartners, &m_oneStaplePartners}) {
        if ((*group)[0] == nullptr) continue;
        stored.insert(stored.end(), group->begin(), group->end());
    }
    return stored;
}

UIComboBoxMolecule* UIMultiFinishingMolecule::getCombo(int feature) const {
    switch (feature) {
        case FeatureIds::kZdrvUiFinshingMultiStaple: return m_stapleSet;
        case FeatureIds::kZdrvUiFinshingMultiPunch: return m_punchSet;
        case FeatureIds::kZdrvUiFinshingMultiZFold: return m_zFold;
        default: return nullptr;
    }
}

UIRadioButtonMolecule* UIMultiFinishingMolecule::getMainRadio(int feature) const {
    switch (feature) {
        case FeatureIds::kZdrvUiFinshing_1Staple: return m_oneStaple;
        case FeatureIds::kZdrvUiFinshing_2Staples: return m_twoStaples;
        case FeatureIds::kZdrvUiFinshingCenterStaple: return m_centreStaple;
        case FeatureIds::kZdrvUiFinshing_2HolePunch: return m_twoHole;
        case FeatureIds::kZdrvUiFinshing_3HolePunch: return m_threeHole;
        case FeatureIds::kZdrvUiFinshing_4HolePunch: return m_fourHole;
        default: return nullptr;
    }
}

const UIMultiFinishingMolecule::PartnerGroup* UIMultiFinishingMolecule::partnerGroup(int feature) const {
    switch (feature) {
        case FeatureIds::kZdrvUiFinshing_1Staple: return &m_oneStaplePartners;
        case FeatureIds::kZdrvUiFinshing_2HolePunch: return &m_twoHolePartners;
        case FeatureIds::kZdrvUiFinshing_3HolePunch: return &m_threeHolePartners;
        case FeatureIds::kZdrvUiFinshing_4HolePunch: return &m_fourHolePartners;
        default: return nullptr;
    }
}

UIRadioButtonMolecule* UIMultiFinishingMolecule::getPartnerRadio(int feature, int index) const {
    const PartnerGroup* group = partnerGroup(feature);
    return group != nullptr && index >= 0 && index < 4 ? (*group)[static_cast<size_t>(index)] : nullptr;
}

void UIMultiFinishingMolecule::dump() const {}

void UIMultiFinishingMolecule::setPosition(int x, int y) {
    const int dx = x - m_x;
    const int dy = y - m_y;
    UIMolecule::setPosition(x, y);
    for (UIMolecule* child : storedChildren()) UIChildPlacement::MoveChild(child, dx, dy);
}

void UIMultiFinishingMolecule::place(int x, int y, int width) {
    UIMolecule::place(x, y, width);
    // The two sets share the row: side by side at full width the punch set
    // would lie outside the page.
    const int setWidth = m_punchSet != nullptr ? (width - mf::kPunchSetGap) / 2 : width;
    UIChildPlacement::PlaceChild(m_stapleSet, x, y, setWidth);
    mf::Place(m_punchSet, x + setWidth + mf::kPunchSetGap, y, setWidth);
    for (UIMolecule* radio : {m_oneStaple, m_twoStaples, m_centreStaple, m_twoHole, m_threeHole, m_fourHole})
        mf::Place(radio, x, mf::kMainRadiosY, width);
    for (const PartnerGroup* group :
         {&m_twoHolePartners, &m_threeHolePartners, &m_fourHolePartners, &m_oneStaplePartners}) {
        if ((*group)[0] == nullptr) continue;
        for (UIRadioButtonMolecule* partner : *group) mf::Place(partner, x, mf::kPartnersY, width);
    }
    mf::Place(m_zFold, x, mf::kZFoldY, width);
}

void UIMultiFinishingMolecule::registerForNotifications() {
    for (UIMolecule* child : storedChildren())
        if (child != nullptr) child->registerForNotifications();
    if (!m_registered) {
        for (int feature : mf::kWatched)
            m_featureServices->RegisterObserver(*this, SettingsInstanceId(SETTINGS_CURRENT), mf::Root(feature),
                                                mf::kMoleculePriority);
        m_registered = true;
    }
    refresh();
}

void UIMultiFinishingMolecule::unregisterForNotifications() {
    for (UIMolecule* child : storedChildren())
        if (child != nullptr) child->unregisterForNotifications();
    if (m_registered) {
        for (int feature : mf::kWatched)
            m_featureServices->UnregisterObserver(*this, SettingsInstanceId(SETTINGS_CURRENT), mf::Root(feature),
                                                  mf::kMoleculePriority);
        m_registered = false;
    }
}

void UIMultiFinishingMolecule::collectSettingIds(SetOfSettingIds& settings, std::set<DialogId>& dialogs,
                                                 std::set<DialogId>& propertySheets) {
    UICompositeMolecule::collectSettingIds(settings, dialogs, propertySheets);
    for (int feature : {FeatureIds::kZdrvUiFinshing_1Staple, FeatureIds::kZdrvUiFinshing_2Staples,
                        FeatureIds::kZdrvUiFinshingCenterStaple, FeatureIds::kZdrvUiFinshing_2HolePunch,
                        FeatureIds::kZdrvUiFinshing_3HolePunch, FeatureIds::kZdrvUiFinshing_4HolePunch})
        settings.InsertSetting(mf::Root(feature));
}

void UIMultiFinishingMolecule::ProcessNotification(const INotification& notification, unsigned) {
    const auto* bundle = dynamic_cast<const NotificationBundle*>(&notification);
    if (bundle == nullptr) return;
    for (NotificationBundleIterator it = bundle->GetIterator(); it.MoreNotifications();) {
        const auto* change = dynamic_cast<const FeatureChangeNotification*>(&it.GetNext());
        if (change != nullptr && change->GetSettingsInstanceId().GetSettingsEnum() == SETTINGS_CURRENT)
            refresh();
    }
}

int UIMultiFinishingMolecule::option(int feature) const {
    ValueId value;
    if (!m_featureServices->GetOptionFeature(mf::Root(feature)).GetValue(value, FeatureRef::UFAE_NO_ASSERT))
        return mf::kNoValue;
    return value.GetValueEnum();
}

void UIMultiFinishingMolecule::write(int feature, int value) {
    m_featureServices->GetOptionFeature(mf::Root(feature)).SetValue(ValueId(static_cast<tagValueEnum>(value)), true,
                                                                  false);
}

void UIMultiFinishingMolecule::hidePartnerRadios() {
    for (PartnerGroup* group : {&m_twoHolePartners, &m_threeHolePartners, &m_fourHolePartners, &m_oneStaplePartners}) {
        if ((*group)[0] == nullptr) continue;
        for (UIRadioButtonMolecule* partner : *group) mf::Show(partner, false);
    }
}

void UIMultiFinishingMolecule::showPartner(PartnerGroup& group, int index) {
    if (group[0] != nullptr) mf::Show(group[static_cast<size_t>(index < 0 ? 0 : index)], true);
}

void UIMultiFinishingMolecule::refresh() {
    const int staples = option(FeatureIds::kZdrvUiFinshingMultiStaple);
    const int punches = option(FeatureIds::kZdrvUiFinshingMultiPunch);
    if (staples == mf::kNoValue)
        m_activeSet = punches != mf::kNoValue ? kPunchSet : kNoSet;
    else if (punches == mf::kNoValue || m_activeSet == kNoSet)
        m_activeSet = kStapleSet;

    const bool oneStapleSet = staples == ValueIds::kZdrvUiFinshingMultiStaple_ZdrvMultiStaple_1;
    const bool oneStaple = m_activeSet == kStapleSet && oneStapleSet;
    const bool twoStaples =
        m_activeSet == kStapleSet && staples == ValueIds::kZdrvUiFinshingMultiStaple_ZdrvMultiStaple_2;
    const bool centre =
        m_activeSet == kStapleSet && staples == ValueIds::kZdrvUiFinshingMultiStaple_ZdrvMultiStapleCenter;
    const bool twoHole = m_activeSet == kPunchSet && punches == ValueIds::kZdrvUiFinshingMultiPunch_ZdrvMultiPunch_2;
    const bool threeHole = m_activeSet == kPunchSet && punches == ValueIds::kZdrvUiFinshingMultiPunch_ZdrvMultiPunch_3;
    const bool fourHole = m_activeSet == kPunchSet && punches == ValueIds::kZdrvUiFinshingMultiPunch_ZdrvMultiPunch_4;
    const bool stapleWithPunch = m_activeSet == kStapleSet && oneStapleSet && punches != mf::kNoValue;
    const bool punchWithStaple = m_activeSet == kPunchSet && oneStapleSet;

    if (oneStaple && m_oneStaple != nullptr)
        m_oneStaple->setLabelText(
            TextResourceLoader::LoadStringW(punches == mf::kNoValue ? mf::kPositionText : mf::kStaplePartnerText));
    const std::pair<bool, UIRadioButtonMolecule*> punchRadios[] = {
        {twoHole, m_twoHole}, {threeHole, m_threeHole}, {fourHole, m_fourHole}};
    for (const auto& punch : punchRadios)
        if (punch.first && punch.second != nullptr)
            punch.second->setLabelText(
                TextResourceLoader::LoadStringW(oneStapleSet ? mf::kPunchPartnerText : mf::kPositionText));

    const int punchPosition = twoHole     ? option(FeatureIds::kZdrvUiFinshing_2HolePunch)
                              : threeHole ? option(FeatureIds::kZdrvUiFinshing_3HolePunch)
                              : fourHole  ? option(FeatureIds::kZdrvUiFinshing_4HolePunch)
                                          : mf::kNoValue;

    // Staple positions filled in, or kept to the punch position.
    if (oneStapleSet) {
        const int position = option(FeatureIds::kZdrvUiFinshing_1Staple);
        if (m_activeSet == kStapleSet && position == mf::kNoValue) {
            write(FeatureIds::kZdrvUiFinshing_1Staple, ValueIds::kZdrvUiFinshing_1Staple_Zdrv_20);
        } else if (m_activeSet == kPunchSet) {
            const int punch = mf::IndexOf(mf::kPunchPositions, punchPosition);
            if (punch >= 0 && !mf::Allows(mf::kStaplesForPunch[punch], position))
                write(FeatureIds::kZdrvUiFinshing_1Staple, mf::kStaplesForPunch[punch][0]);
        }
    } else if (staples == ValueIds::kZdrvUiFinshingMultiStaple_ZdrvMultiStaple_2) {
        if (option(FeatureIds::kZdrvUiFinshing_2Staples) == mf::kNoValue)
            write(FeatureIds::kZdrvUiFinshing_2Staples, ValueIds::kZdrvUiFinshing_2Staples_Zdrv_28);
    } else if (staples == ValueIds::kZdrvUiFinshingMultiStaple_ZdrvMultiStapleCenter) {
        if (option(FeatureIds::kZdrvUiFinshingCenterStaple) == mf::kNoValue)
            write(FeatureIds::kZdrvUiFinshingCenterStaple, ValueIds::kZdrvUiFinshingCenterStaple_Zdrv_32);
    }

    // Punch positions filled in, or kept to the one-staple position.
    const int punchFeature =
        punches == ValueIds::kZdrvUiFinshingMultiPunch_ZdrvMultiPunch_2   ? FeatureIds::kZdrvUiFinshing_2HolePunch
        : punches == ValueIds::kZdrvUiFinshingMultiPunch_ZdrvMultiPunch_3 ? FeatureIds::kZdrvUiFinshing_3HolePunch
        : punches == ValueIds::kZdrvUiFinshingMultiPunch_ZdrvMultiPunch_4 ? FeatureIds::kZdrvUiFinshing_4HolePunch
                                                                          : 0;
    if (punchFeature != 0) {
        const int position = option(punchFeature);
        if (m_activeSet == kPunchSet && position == mf::kNoValue) {
            write(punchFeature, ValueIds::kZdrvUiFinshing_2HolePunch_Zdrv_93);
        } else if (oneStapleSet) {
            const int staple = mf::IndexOf(mf::kStaplePositions, option(FeatureIds::kZdrvUiFinshing_1Staple));
            if (staple >= 0 && !mf::Allows(mf::kPunchesForStaple[staple], position))
                write(punchFeature, mf::kPunchesForStaple[staple][0]);
        }
    }

    mf::Show(m_oneStaple, oneStaple);
    mf::Show(m_twoStaples, twoStaples);
    mf::Show(m_centreStaple, centre);
    mf::Show(m_twoHole, twoHole);
    mf::Show(m_threeHole, threeHole);
    mf::Show(m_fourHole, fourHole);
    hidePartnerRadios();
    if (stapleWithPunch) {
        PartnerGroup& group = punches == ValueIds::kZdrvUiFinshingMultiPunch_ZdrvMultiPunch_2   ? m_twoHolePartners
                              : punches == ValueIds::kZdrvUiFinshingMultiPunch_ZdrvMultiPunch_3 ? m_threeHolePartners
                                                                                                : m_fourHolePartners;
        showPartner(group, mf::IndexOf(mf::kStaplePositions, option(FeatureIds::kZdrvUiFinshing_1Staple)));
    } else if (punchWithStaple) {
        const int feature =
            punches == ValueIds::kZdrvUiFinshingMultiPunch_ZdrvMultiPunch_2   ? FeatureIds::kZdrvUiFinshing_2HolePunch
            : punches == ValueIds::kZdrvUiFinshingMultiPunch_ZdrvMultiPunch_3 ? FeatureIds::kZdrvUiFinshing_3HolePunch
                                                                              : FeatureIds::kZdrvUiFinshing_4HolePunch;
        showPartner(m_oneStaplePartners, mf::IndexOf(mf::kPunchPositions, option(feature)));
    }

    if (m_zFold == nullptr) return;
    const bool supported = m_featureServices->IsFeatureSupported(mf::Root(FeatureIds::kZdrvUiFinshingMultiZFold), true);
    mf::Show(m_zFold, supported);
    if (!supported ||
        option(FeatureIds::kZdrvUiFinshingMultiZFold) != ValueIds::kZdrvUiFinshingMultiZFold_ZdrvMultiZFoldOn)
        return;
    const int staple = option(FeatureIds::kZdrvUiFinshing_1Staple);
    bool conflict = staple == ValueIds::kZdrvUiFinshing_1Staple_Zdrv_22 ||
                    staple == ValueIds::kZdrvUiFinshing_1Staple_Zdrv_23 ||
                    option(FeatureIds::kZdrvUiFinshingCenterStaple) == ValueIds::kZdrvUiFinshingCenterStaple_Zdrv_34 ||
                    option(FeatureIds::kZdrvUiFinshing_2Staples) == ValueIds::kZdrvUiFinshing_2Staples_Zdrv_30;
    for (int feature : {FeatureIds::kZdrvUiFinshing_2HolePunch, FeatureIds::kZdrvUiFinshing_3HolePunch,
                        FeatureIds::kZdrvUiFinshing_4HolePunch})
        conflict = conflict || option(feature) == ValueIds::kZdrvUiFinshing_2HolePunch_Zdrv_95;
    write(FeatureIds::kZdrvUiFinshingZFold,
          conflict ? ValueIds::kZdrvUiFinshingZFold_Zdrv_1011 : ValueIds::kZdrvUiFinshingZFold_Zdrv_1008);
}
