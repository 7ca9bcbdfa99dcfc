#include "uicomponent/finishing/UIMultiFinishingMolecule.h"

#include "uicomponent/UIChildPlacement.h"
#include "uicomponent/UIComboBoxMolecule.h"
#include "uicomponent/UIDebugLog.h"
#include "uicomponent/UIRadioButtonMolecule.h"
#include "datamodel/attributes/FeatureIdWithContext.h"
#include "datamodel/attributes/SetOfSettingIds.h"
#include "datamodel/datamodeldll/FeatureChangeNotification.h"
#include "datamodel/datamodeldll/FeatureServices.h"
#include "datamodel/datamodeldll/OptionFeatureRef.h"
#include "utilities/observermanager/NotificationBundle.h"
#include "utilities/utilitiesdll/TextResourceLoader.h"

using namespace DataModelIds;

namespace multi_finishing_molecule {
enum : int {
    kOneStaple = 317, kCentreStaple = 318, kTwoStaples = 319, kTwoHole = 320, kThreeHole = 321, kFourHole = 322,
    kZFold = 324, kMultiStaple = 327, kMultiPunch = 328, kMultiZFold = 802,
    kNoValue = 5001,
    kStaple20 = 8023, kStaple21 = 8024, kStaple22 = 8025, kStaple23 = 8026,
    kCentre32 = 8027, kCentre34 = 8029, kDual28 = 8031, kDual30 = 8033,
    kPunch93 = 8035, kPunch94 = 8036, kPunch96 = 8037, kPunch95 = 8038,
    kZFold1008 = 8046, kZFold1011 = 8047,
    kMultiStaple1 = 8052, kMultiStaple2 = 8053, kMultiStapleCentre = 8054,
    kMultiPunch2 = 8055, kMultiPunch3 = 8056, kMultiPunch4 = 8057,
    kMultiZFoldOn = 9786,
    kPositionText = 10200, kStaplePartnerText = 10201, kPunchPartnerText = 40369,
    kHeight = 205, kPunchSetGap = 10, kMainRadiosY = 30, kPartnersY = 125, kZFoldY = 180,
    kMoleculePriority = 26017,
};

// Staple positions and punch positions, each in index order 0 to 3.
constexpr int kStaplePositions[4] = {kStaple20, kStaple21, kStaple22, kStaple23};
constexpr int kPunchPositions[4] = {kPunch93, kPunch94, kPunch96, kPunch95};
// The two punch positions that fit staple position k, the first forced;
// and the two staple positions that fit punch position k.
constexpr int kPunchesForStaple[4][2] = {
    {kPunch93, kPunch94}, {kPunch93, kPunch96}, {kPunch94, kPunch95}, {kPunch95, kPunch96}};
constexpr int kStaplesForPunch[4][2] = {
    {kStaple20, kStaple21}, {kStaple20, kStaple22}, {kStaple21, kStaple23}, {kStaple22, kStaple23}};
constexpr int kWatched[] = {kMultiStaple, kMultiPunch, kOneStaple, kTwoHole, kThreeHole, kFourHole};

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
            case mf::kMultiStaple: m_stapleSet = combo; break;
            case mf::kMultiPunch: m_punchSet = combo; break;
            case mf::kMultiZFold: m_zFold = combo; break;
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
        case mf::kTwoStaples: m_twoStaples = radio; break;
        case mf::kCentreStaple: m_centreStaple = radio; break;
        case mf::kOneStaple: sort(m_oneStaple, m_oneStaplePartners); break;
        case mf::kTwoHole: sort(m_twoHole, m_twoHolePartners); break;
        case mf::kThreeHole: sort(m_threeHole, m_threeHolePartners); break;
        case mf::kFourHole: sort(m_fourHole, m_fourHolePartners); break;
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
    case mf::kMultiStaple: return m_stapleSet;
    case mf::kMultiPunch: return m_punchSet;
    case mf::kMultiZFold: return m_zFold;
    default: return nullptr;
    }
}

UIRadioButtonMolecule* UIMultiFinishingMolecule::getMainRadio(int feature) const {
    switch (feature) {
    case mf::kOneStaple: return m_oneStaple;
    case mf::kTwoStaples: return m_twoStaples;
    case mf::kCentreStaple: return m_centreStaple;
    case mf::kTwoHole: return m_twoHole;
    case mf::kThreeHole: return m_threeHole;
    case mf::kFourHole: return m_fourHole;
    default: return nullptr;
    }
}

const UIMultiFinishingMolecule::PartnerGroup* UIMultiFinishingMolecule::partnerGroup(int feature) const {
    switch (feature) {
    case mf::kOneStaple: return &m_oneStaplePartners;
    case mf::kTwoHole: return &m_twoHolePartners;
    case mf::kThreeHole: return &m_threeHolePartners;
    case mf::kFourHole: return &m_fourHolePartners;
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
    for (int feature :
         {mf::kOneStaple, mf::kTwoStaples, mf::kCentreStaple, mf::kTwoHole, mf::kThreeHole, mf::kFourHole})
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
    const int staples = option(mf::kMultiStaple);
    const int punches = option(mf::kMultiPunch);
    if (staples == mf::kNoValue)
        m_activeSet = punches != mf::kNoValue ? kPunchSet : kNoSet;
    else if (punches == mf::kNoValue || m_activeSet == kNoSet)
        m_activeSet = kStapleSet;

    const bool oneStapleSet = staples == mf::kMultiStaple1;
    const bool oneStaple = m_activeSet == kStapleSet && oneStapleSet;
    const bool twoStaples = m_activeSet == kStapleSet && staples == mf::kMultiStaple2;
    const bool centre = m_activeSet == kStapleSet && staples == mf::kMultiStapleCentre;
    const bool twoHole = m_activeSet == kPunchSet && punches == mf::kMultiPunch2;
    const bool threeHole = m_activeSet == kPunchSet && punches == mf::kMultiPunch3;
    const bool fourHole = m_activeSet == kPunchSet && punches == mf::kMultiPunch4;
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

    const int punchPosition = twoHole     ? option(mf::kTwoHole)
                              : threeHole ? option(mf::kThreeHole)
                              : fourHole  ? option(mf::kFourHole)
                                          : mf::kNoValue;

    // Staple positions filled in, or kept to the punch position.
    if (oneStapleSet) {
        const int position = option(mf::kOneStaple);
        if (m_activeSet == kStapleSet && position == mf::kNoValue) {
            write(mf::kOneStaple, mf::kStaple20);
        } else if (m_activeSet == kPunchSet) {
            const int punch = mf::IndexOf(mf::kPunchPositions, punchPosition);
            if (punch >= 0 && !mf::Allows(mf::kStaplesForPunch[punch], position))
                write(mf::kOneStaple, mf::kStaplesForPunch[punch][0]);
        }
    } else if (staples == mf::kMultiStaple2) {
        if (option(mf::kTwoStaples) == mf::kNoValue) write(mf::kTwoStaples, mf::kDual28);
    } else if (staples == mf::kMultiStapleCentre) {
        if (option(mf::kCentreStaple) == mf::kNoValue) write(mf::kCentreStaple, mf::kCentre32);
    }

    // Punch positions filled in, or kept to the one-staple position.
    const int punchFeature = punches == mf::kMultiPunch2   ? mf::kTwoHole
                             : punches == mf::kMultiPunch3 ? mf::kThreeHole
                             : punches == mf::kMultiPunch4 ? mf::kFourHole
                                                       : 0;
    if (punchFeature != 0) {
        const int position = option(punchFeature);
        if (m_activeSet == kPunchSet && position == mf::kNoValue) {
            write(punchFeature, mf::kPunch93);
        } else if (oneStapleSet) {
            const int staple = mf::IndexOf(mf::kStaplePositions, option(mf::kOneStaple));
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
        PartnerGroup& group = punches == mf::kMultiPunch2   ? m_twoHolePartners
                              : punches == mf::kMultiPunch3 ? m_threeHolePartners
                                                        : m_fourHolePartners;
        showPartner(group, mf::IndexOf(mf::kStaplePositions, option(mf::kOneStaple)));
    } else if (punchWithStaple) {
        const int feature = punches == mf::kMultiPunch2   ? mf::kTwoHole
                            : punches == mf::kMultiPunch3 ? mf::kThreeHole
                                                          : mf::kFourHole;
        showPartner(m_oneStaplePartners, mf::IndexOf(mf::kPunchPositions, option(feature)));
    }

    if (m_zFold == nullptr) return;
    const bool supported = m_featureServices->IsFeatureSupported(mf::Root(mf::kMultiZFold), true);
    mf::Show(m_zFold, supported);
    if (!supported || option(mf::kMultiZFold) != mf::kMultiZFoldOn) return;
    const int staple = option(mf::kOneStaple);
    bool conflict = staple == mf::kStaple22 || staple == mf::kStaple23 || option(mf::kCentreStaple) == mf::kCentre34 ||
                    option(mf::kTwoStaples) == mf::kDual30;
    for (int feature : {mf::kTwoHole, mf::kThreeHole, mf::kFourHole})
        conflict = conflict || option(feature) == mf::kPunch95;
    write(mf::kZFold, conflict ? mf::kZFold1011 : mf::kZFold1008);
}
