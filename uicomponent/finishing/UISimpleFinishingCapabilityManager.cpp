/*
 * Turns the printer's finishing values into a few simple UI choices (staple, hole punch, fold,
 * booklet) and turns the current finishing list back into those choices. integrateCapabilities
 * comes first: it sorts the offered values into groups, builds the helper and adds the UI
 * features. The device constraints and the feature services step both work from those groups. The
 * punch and z-fold values are shared state: a concrete value means the UI shows a plain "on"
 * entry, and unspecified means it lists the variants one by one. Once services are attached, each
 * refresh reads the finishing list and writes the matching UI values.
 */
#include "uicomponent/finishing/UISimpleFinishingCapabilityManager.h"

#include "datamodel/attributes/FeatureIdWithContext.h"
#include "datamodel/datamodeldll/featureservices/FeatureServices.h"
#include "datamodel/datamodeldll/capabilities/ICapabilitiesIntegrator.h"
#include "datamodel/datamodeldll/featureservices/ListOfFeaturesRef.h"
#include "datamodel/datamodeldll/featureservices/ListOfValuesRef.h"
#include "datamodel/datamodeldll/featureservices/OptionFeatureRef.h"
#include "datamodel/datamodeldll/featureservices/ScalarFeatureRefs.h"
#include "datamodel/datamodeldll/capabilities/SourceDataIntegratorInterfaces.h"
#include "deviceinterface/FinisherDatabase.h"
#include "uicomponent/finishing/UIFinishingHelper.h"
#include "uicomponent/finishing/UIStaplePositionHandler.h"
#include "datamodel/ground/FeatureIds.h"
#include "datamodel/ground/ValueIds.h"

using namespace DataModelIds;

namespace simple_finishing_manager {

// These helpers cast the plain integers of the id tables to the typed ids of the data model. They
// sit in a namespace of their own because the staple position handler defines a Job(int) with the
// same signature.
FeatureId Fid(int n) { return FeatureId(static_cast<tagFeatureEnum>(n)); }
ValueId Vid(int n) { return ValueId(static_cast<tagValueEnum>(n)); }
FeatureIdWithContext Job(int n) { return FeatureIdWithContext(Fid(n)); }
}  // namespace simple_finishing_manager
namespace sfm = simple_finishing_manager;

// Unspecified is the state for no single known variant, and it remains if the printer offers no
// punch or no z-fold at all.
UISimpleFinishingCapabilityManager::UISimpleFinishingCapabilityManager()
    : m_punchValue(sfm::Vid(ValueIds::kAny_Unspecified)), m_zFoldValue(sfm::Vid(ValueIds::kAny_Unspecified)) {}

// Defined here and not in the header because the unique_ptr needs the complete
// UIStaplePositionHandler to delete it, and the header only forward-declares that class.
UISimpleFinishingCapabilityManager::~UISimpleFinishingCapabilityManager() = default;

// Must run before attachFeatureServices, which uses the helper and the integrators pointer set
// here. The value lists are appended to and not cleared, so a second call on the same object would
// enter the values twice.
void UISimpleFinishingCapabilityManager::integrateCapabilities(SourceDataIntegratorInterfaces& integrators) {
    // The pointer is kept for attachFeatureServices, which later removes finishing values through
    // it, so the integrators must live at least that long.
    m_integrators = &integrators;
    m_helper.reset(new UISimpleFinishingHelper(integrators, *this));
    ICapabilitiesIntegrator& capabilities = integrators.GetCapabilitiesIntegrator();
    const std::vector<ValueId> offered = supportedValues(capabilities, FeatureIds::kFinishings);
    int punches = 0;
    int zFolds = 0;
    // One pass fills the groups. The raw value goes into a list for the device constraints, and
    // the flag decides whether the UI feature is added below.
    for (const ValueId& value : offered) {
        switch (static_cast<int>(value.GetValueEnum())) {
            case ValueIds::kFinishings_20:
            case ValueIds::kFinishings_28:
            case ValueIds::kFinishings_2000:
            case ValueIds::kFinishings_2001:
                m_stapleOffered = true;
                m_stapleValues.push_back(value);
                break;
            case ValueIds::kFinishings_90:
            case ValueIds::kFinishings_91:
            case ValueIds::kFinishings_92:
                m_punchOffered = true;
                m_punchValues.push_back(value);
                ++punches;
                // Each punch value overwrites the one before, so the member is meaningful only
                // when the count ends at one. Several offered values reset it to unspecified
                // further down.
                m_punchValue = value;
                break;
            case ValueIds::kFinishings_1011:
            case ValueIds::kFinishings_1008:
                m_foldOffered = true;
                m_foldValues.push_back(value);
                ++zFolds;
                // Works like the punch value: the last z-fold seen is kept, and it is reset below
                // if both are offered.
                m_zFoldValue = value;
                break;
            case ValueIds::kFinishings_110:
            // 111 is filed under booklet only, so it does not switch the fold feature on by
            // itself. If another fold is offered, it also gets an entry in the fold list.
            case ValueIds::kFinishings_111:
                m_bookletValues.push_back(value);
                m_bookletOffered = true;
                break;
            case ValueIds::kFinishings_1000:
            case ValueIds::kFinishings_1001:
                m_foldValues.push_back(value);
                m_foldOffered = true;
                break;
            default: break;
        }
    }
    // Testing for each value, instead of copying the offered list, gives the UI entries a fixed
    // order whatever order the printer reports.
    auto holds = [&offered](int entry) { return IsValueInList(offered, sfm::Vid(entry)); };

    if (m_stapleOffered) {
        std::vector<ValueId> values;
        if (holds(ValueIds::kFinishings_20)) {
            values.push_back(sfm::Vid(ValueIds::kZdrvUiFinshingSimpleStaple_Zdrv_20));
            // The 2002 entry stands for a staple position that differs from the computed one, so
            // it needs a printer with a staple position setting. The handler exists only in this
            // case, which is why later code tests it for null.
            if (capabilities.IsFeatureSupported(sfm::Job(FeatureIds::kZdrvStaplePosition), true, true)) {
                values.push_back(sfm::Vid(ValueIds::kZdrvUiFinshingSimpleStaple_Zdrv_2002));
                m_staplePositionHandler.reset(new UIStaplePositionHandler());
            }
        }
        if (holds(ValueIds::kFinishings_28)) values.push_back(sfm::Vid(ValueIds::kZdrvUiFinshingSimpleStaple_Zdrv_28));
        if (holds(ValueIds::kFinishings_2000))
            values.push_back(sfm::Vid(ValueIds::kZdrvUiFinshingSimpleStaple_Zdrv_2000));
        if (holds(ValueIds::kFinishings_2001))
            values.push_back(sfm::Vid(ValueIds::kZdrvUiFinshingSimpleStaple_Zdrv_2001));
        addFeature(capabilities, FeatureIds::kZdrvUiFinshingSimpleStaple, values);
    }
    if (m_punchOffered) {
        std::vector<ValueId> values;
        // With one hole count there is nothing to choose, so only the "on" entry is listed: a
        // printer offering just 91 gets that entry and m_punchValue stays 91. With 90 and 91
        // offered, the list is 90, 91 and "on", and m_punchValue becomes unspecified.
        if (punches != 1) {
            if (holds(ValueIds::kFinishings_90)) values.push_back(sfm::Vid(ValueIds::kZdrvUiFinshingHolePunch_Zdrv_90));
            if (holds(ValueIds::kFinishings_91)) values.push_back(sfm::Vid(ValueIds::kZdrvUiFinshingHolePunch_Zdrv_91));
            if (holds(ValueIds::kFinishings_92)) values.push_back(sfm::Vid(ValueIds::kZdrvUiFinshingHolePunch_Zdrv_92));
            m_punchValue = sfm::Vid(ValueIds::kAny_Unspecified);
        }
        // The "on" entry is added even beside several hole counts, because the installed puncher
        // can settle the count later. A refresh then selects this entry instead of a count.
        values.push_back(sfm::Vid(ValueIds::kZdrvUiFinshingHolePunch_ZdrvHolepunchOn));
        addFeature(capabilities, FeatureIds::kZdrvUiFinshingHolePunch, values);
    }
    if (m_foldOffered) {
        std::vector<ValueId> values;
        if (holds(ValueIds::kFinishings_1000)) values.push_back(sfm::Vid(ValueIds::kZdrvUiFinshingFold_1000));
        if (holds(ValueIds::kFinishings_1001)) values.push_back(sfm::Vid(ValueIds::kZdrvUiFinshingFold_1001));
        if (holds(ValueIds::kFinishings_111))
            values.push_back(sfm::Vid(ValueIds::kZdrvUiFinshingFold_ZdrvBifoldMultiStaple));
        // A single z-fold is shown as "on" and its real value stays in m_zFoldValue. Two z-folds
        // are listed separately without an "on" entry, so the member must go back to unspecified
        // or a refresh would select an entry that is not in the list.
        if (zFolds == 1) {
            values.push_back(sfm::Vid(ValueIds::kZdrvUiFinshingZFold_ZdrvZFoldOn));
        } else if (zFolds == 2) {
            values.push_back(sfm::Vid(ValueIds::kZdrvUiFinshingZFold_Zdrv_1008));
            values.push_back(sfm::Vid(ValueIds::kZdrvUiFinshingZFold_Zdrv_1011));
            m_zFoldValue = sfm::Vid(ValueIds::kAny_Unspecified);
        }
        addFeature(capabilities, FeatureIds::kZdrvUiFinshingFold, values);
    }
    integrators.GetDefaultSettings().GetBooleanFeature(sfm::Fid(FeatureIds::kZdrvUiFinshingPrinterDef)).SetValue(true);
    // The square fold and trim flags are handed over to be filled in. They stay false when feature
    // 209 is not supported, and isFeatureOffered reports them for 758 and 760.
    if (capabilities.GetSupportedFeatures(FeatureIdWithContext()).IsFeatureIdInSet(sfm::Fid(209)))
        integrateBookletMaking(capabilities, integrators, m_squareFoldOffered, m_trimOffered);
    if (m_bookletOffered) {
        std::vector<ValueId> values;
        if (holds(ValueIds::kFinishings_111)) values.push_back(sfm::Vid(ValueIds::kZdrvUiFinshingBooklet_Zdrv_111));
        if (holds(ValueIds::kFinishings_110)) values.push_back(sfm::Vid(ValueIds::kZdrvUiFinshingBooklet_Zdrv_110));
        addFeature(capabilities, FeatureIds::kZdrvUiFinshingBooklet, values);
        addFeature(capabilities, FeatureIds::kZdrvUiFinshingBookletCreation);
    }
    if (capabilities.IsFeatureSupported(sfm::Job(FeatureIds::kZdrvBooklet), true, true))
        addFeature(capabilities, FeatureIds::kZdrvUiFinshingBookletLayout,
                   {sfm::Vid(ValueIds::kZdrvUiFinshingBookletLayout_ZdrvBookletLayout)});
    // The branch feature is added on every printer, whatever was offered, and
    // attachFeatureServices picks its value from the installed hardware.
    addFeature(capabilities, FeatureIds::kZdrvUiFinshingBranch,
               {sfm::Vid(ValueIds::kZdrvUiFinshingBranch_ZdrvBranchNoBooklet),
                sfm::Vid(ValueIds::kZdrvUiFinshingBranch_ZdrvBranchBooklet)});
}

// Names all seven UI features that integrateCapabilities can add through addFeature, including
// those it skipped for this printer. A feature newly added there belongs in this list too.
void UISimpleFinishingCapabilityManager::withdrawCapabilities(SourceDataIntegratorInterfaces& integrators) {
    withdrawFeatures(integrators, {FeatureIds::kZdrvUiFinshingSimpleStaple, FeatureIds::kZdrvUiFinshingHolePunch,
                                   FeatureIds::kZdrvUiFinshingFold, FeatureIds::kZdrvUiFinshingBooklet,
                                   FeatureIds::kZdrvUiFinshingBookletCreation, FeatureIds::kZdrvUiFinshingBookletLayout,
                                   FeatureIds::kZdrvUiFinshingBranch});
}

// Expects integrateCapabilities to have run, since the helper and the integrators are used without
// a null test. The order inside matters as well: the helper and the staple handler get the
// services first, then the punch value is settled, and the refresh comes last because it relies on
// all of them.
void UISimpleFinishingCapabilityManager::attachFeatureServices(FeatureServices& services) {
    m_featureServices = &services;
    m_helper->initialize(services);
    if (m_staplePositionHandler) m_staplePositionHandler->attach(services);

    // The most specific source wins: a booklet module setting, then a booklet finishing unit
    // setting, and only without either the database entry of the installed finisher. A finisher
    // unknown to the database counts as having no booklet unit.
    bool bookletUnit;
    if (currentSupports(sfm::Job(FeatureIds::kZdrvDeviceOptionalBookletModule))) {
        bookletUnit = currentOption(FeatureIds::kZdrvDeviceOptionalBookletModule) ==
                      ValueIds::kZdrvDeviceOptionalBookletModule_OptionalBookletModuleInstalled;
    } else if (currentSupports(sfm::Job(FeatureIds::kZdrvDeviceOptionalBookletFinishingUnit))) {
        bookletUnit = currentOption(FeatureIds::kZdrvDeviceOptionalBookletFinishingUnit) ==
                      ValueIds::kZdrvDeviceOptionalBookletFinishingUnit_OptionalBookletFinishingUnitInstalled;
    } else {
        const FinisherDBEntry* entry =
            m_finisherDatabase->getFinisher(static_cast<Value>(currentOption(FeatureIds::kZdrvDeviceOptionalFinisher)));
        bookletUnit = entry && entry->doesSupportBooklet();
    }
    // Without a booklet unit the branch is set only if there is a staple, punch or fold to show.
    // Otherwise its value is left as it is.
    if (bookletUnit)
        m_helper->setOptionValueIfSupported(static_cast<Feature>(FeatureIds::kZdrvUiFinshingBranch),
                                            static_cast<Value>(ValueIds::kZdrvUiFinshingBranch_ZdrvBranchBooklet));
    else if (m_stapleOffered || m_punchOffered || m_foldOffered)
        m_helper->setOptionValueIfSupported(static_cast<Feature>(FeatureIds::kZdrvUiFinshingBranch),
                                            static_cast<Value>(ValueIds::kZdrvUiFinshingBranch_ZdrvBranchNoBooklet));

    // The installed puncher overrides what the offered values suggested. Any puncher other than
    // these two leaves m_punchValue as integrateCapabilities set it.
    const int puncher = currentOption(FeatureIds::kZdrvDeviceOptionalHolePunch);
    if (puncher == ValueIds::kZdrvDeviceOptionalHolePunch_OptionalHolePunchNonMetric)
        m_punchValue = sfm::Vid(ValueIds::kFinishings_91);
    else if (puncher == ValueIds::kZdrvDeviceOptionalHolePunch_OptionalHolePunch_4Hole)
        m_punchValue = sfm::Vid(ValueIds::kFinishings_92);
    // Once a single hole count is known, the other two are taken out of the supported finishings.
    // For example, with 90, 91 and 92 offered and the 4-hole puncher installed, m_punchValue
    // becomes 92 and both 90 and 91 are removed. With an unspecified value nothing is removed.
    const int punch = m_punchValue.GetValueEnum();
    if (punch == ValueIds::kFinishings_90 || punch == ValueIds::kFinishings_91 || punch == ValueIds::kFinishings_92) {
        std::vector<ValueId> others;
        for (int entry : {ValueIds::kFinishings_90, ValueIds::kFinishings_91, ValueIds::kFinishings_92})
            if (entry != punch) others.push_back(sfm::Vid(entry));
        m_integrators->GetCapabilitiesIntegrator().RemoveSupportedValues(sfm::Job(FeatureIds::kFinishings), others);
    }
    refreshFromCurrentSettings();
}

// Needs attached services. The loop writes a UI feature only when the finishing list holds an
// entry for it; a missing entry resets nothing in this loop. The list is normalized before it is
// walked, so the switch sees the normalized entries.
void UISimpleFinishingCapabilityManager::refreshFromCurrentSettings() {
    refreshBookletLayoutAndSquareFold();
    ListOfValuesRef list = m_featureServices->GetListOfValues(sfm::Job(FeatureIds::kFinishings));
    m_helper->normalizeFinishingsList(list);
    for (unsigned i = 0; i < list.GetNumItems(); ++i) {
        const ValueId value = list.GetOptionFeature(i).GetValue();
        int feature;
        int uiValue;
        switch (static_cast<int>(value.GetValueEnum())) {
            case ValueIds::kFinishings_20:
                feature = FeatureIds::kZdrvUiFinshingSimpleStaple;
                // The finishing value 20 alone cannot tell the following staple from one with a
                // differing position. The handler decides between 20 and 2002 by comparing
                // positions; without a handler the plain mapping is enough.
                uiValue = m_staplePositionHandler ? m_staplePositionHandler->getSimpleStapleValue() : mapped(value, 1);
                break;
            case ValueIds::kFinishings_28:
            case ValueIds::kFinishings_2000:
            case ValueIds::kFinishings_2001:
                feature = FeatureIds::kZdrvUiFinshingSimpleStaple;
                uiValue = mapped(value, 1);
                break;
            case ValueIds::kFinishings_90:
            case ValueIds::kFinishings_91:
            case ValueIds::kFinishings_92:
                feature = FeatureIds::kZdrvUiFinshingHolePunch;
                // A known hole count is shown as "on", whichever of the three values the list
                // holds. Only an unspecified m_punchValue selects the entry of the particular
                // count.
                uiValue = m_punchValue.GetValueEnum() == ValueIds::kAny_Unspecified
                              ? mapped(value, 1)
                              : ValueIds::kZdrvUiFinshingHolePunch_ZdrvHolepunchOn;
                break;
            case ValueIds::kFinishings_1011:
            case ValueIds::kFinishings_1008:
                feature = FeatureIds::kZdrvUiFinshingFold;
                uiValue = m_zFoldValue.GetValueEnum() == ValueIds::kAny_Unspecified
                              ? mapped(value, 1)
                              : ValueIds::kZdrvUiFinshingZFold_ZdrvZFoldOn;
                break;
            case ValueIds::kFinishings_110:
                feature = FeatureIds::kZdrvUiFinshingBooklet;
                uiValue = ValueIds::kZdrvUiFinshingBooklet_Zdrv_110;
                break;
            case ValueIds::kFinishings_111:
                // 111 can set two features. The booklet choice is written directly here, and the
                // shared write after the switch then sets the fold choice, if the multi-staple
                // bifold is offered. The continue belongs to the for loop and skips that shared
                // write.
                m_helper->setOptionValueIfSupported(static_cast<Feature>(FeatureIds::kZdrvUiFinshingBooklet),
                                                    static_cast<Value>(ValueIds::kZdrvUiFinshingBooklet_Zdrv_111));
                if (!isBifoldMultiStapleOffered()) continue;
                feature = FeatureIds::kZdrvUiFinshingFold;
                uiValue = ValueIds::kZdrvUiFinshingFold_ZdrvBifoldMultiStaple;
                break;
            case ValueIds::kFinishings_1000:
            case ValueIds::kFinishings_1001:
                feature = FeatureIds::kZdrvUiFinshingFold;
                uiValue = mapped(value, 1);
                break;
            default: continue;
        }
        m_helper->setOptionValueIfSupported(static_cast<Feature>(feature), static_cast<Value>(uiValue));
    }
}

bool UISimpleFinishingCapabilityManager::isFeatureOffered(tagFeatureEnum feature) {
    switch (static_cast<int>(feature)) {
        case FeatureIds::kZdrvUiFinshingSimpleStaple: return m_stapleOffered;
        case FeatureIds::kZdrvUiFinshingHolePunch: return m_punchOffered;
        case FeatureIds::kZdrvUiFinshingFold: return m_foldOffered;
        case FeatureIds::kZdrvUiFinshingBooklet:
        case FeatureIds::kZdrvUiFinshingBookletCreation: return m_bookletOffered;
        case FeatureIds::kZdrvUiFinshingBookletLayout: return true;
        case 758: return m_squareFoldOffered;
        case 760: return m_trimOffered;
        default: return false;
    }
}

// Uses the value groups collected by integrateCapabilities. If the finisher database cannot be
// initialized, no constraint rows are added at all.
void UISimpleFinishingCapabilityManager::addDeviceConstraints(ICapabilitiesIntegrator& capabilities) {
    if (!m_finisherDatabase->initialize()) return;
    const std::vector<ValueId> finishers = supportedValues(capabilities, FeatureIds::kZdrvDeviceOptionalFinisher);
    if (m_stapleOffered) addFinisherRows(FeatureIds::kZdrvUiFinshingSimpleStaple, finishers, m_stapleValues);
    if (m_foldOffered) {
        // Only one source limits folding: the fold unit setting if supported, else the tri-fold
        // setting, else the finisher database. In the first two cases one row for the "not
        // installed" value covers the whole fold feature.
        if (capabilities.IsFeatureSupported(sfm::Job(FeatureIds::kZdrvDeviceOptionalFoldUnit), true, true)) {
            addUnspecifiedRow(FeatureIds::kZdrvDeviceOptionalFoldUnit,
                              ValueIds::kZdrvDeviceOptionalFoldUnit_OptionalFoldUnitNotInstalled,
                              FeatureIds::kZdrvUiFinshingFold);
        } else if (capabilities.IsFeatureSupported(sfm::Job(FeatureIds::kZdrvDeviceOptionalTriFold), true, true)) {
            addUnspecifiedRow(FeatureIds::kZdrvDeviceOptionalTriFold,
                              ValueIds::kZdrvDeviceOptionalTriFold_OptionalTriFoldNotInstalled,
                              FeatureIds::kZdrvUiFinshingFold);
        } else {
            for (const ValueId& finisher : finishers) {
                const FinisherDBEntry* entry = m_finisherDatabase->getFinisher(finisher.GetValueEnum());
                if (!entry) continue;
                if (!entry->doesSupportFold()) {
                    addUnspecifiedRow(FeatureIds::kZdrvDeviceOptionalFinisher, finisher.GetValueEnum(),
                                      FeatureIds::kZdrvUiFinshingFold);
                    continue;
                }
                // A finisher that folds may still lack some folds, so each offered fold it does
                // not support gets its own row.
                for (const ValueId& fold : m_foldValues)
                    if (!entry->doesSupportValue(fold.GetValueEnum()))
                        addValueRestrictionRow(FeatureIds::kZdrvDeviceOptionalFinisher, finisher.GetValueEnum(),
                                               FeatureIds::kZdrvUiFinshingFold,
                                               mapped(fold, FeatureIds::kZdrvUiFinshingFold));
                // The loop above covers the mapped variants but not the "on" entry, which stands
                // for the only offered z-fold. If just 1011 is offered and the finisher lacks it,
                // this adds the row for "on". With both z-folds offered the value is unspecified
                // and there is no such entry to restrict.
                if (m_zFoldValue.GetValueEnum() != ValueIds::kAny_Unspecified &&
                    !entry->doesSupportValue(m_zFoldValue.GetValueEnum()))
                    addValueRestrictionRow(FeatureIds::kZdrvDeviceOptionalFinisher, finisher.GetValueEnum(),
                                           FeatureIds::kZdrvUiFinshingFold, ValueIds::kZdrvUiFinshingZFold_ZdrvZFoldOn);
            }
        }
    }
    if (!m_bookletValues.empty()) addBookletRows(finishers);
    if (m_punchOffered) {
        // Each known puncher leaves either the "on" entry or particular hole counts, not both. One
        // that supports "on" has every offered count restricted. Another has "on" and its
        // unsupported counts restricted: with 90, 91 and 92 offered and only 90 and 91 supported,
        // the rows are for 92 and "on". Punchers missing from the database get no rows.
        for (const ValueId& puncher : supportedValues(capabilities, FeatureIds::kZdrvDeviceOptionalHolePunch)) {
            const FinisherDBPunchEntry* entry = m_finisherDatabase->getPuncher(puncher.GetValueEnum());
            if (!entry) continue;
            const int v = puncher.GetValueEnum();
            if (!entry->doesSupportPunch()) {
                addUnspecifiedRow(FeatureIds::kZdrvDeviceOptionalHolePunch, v, FeatureIds::kZdrvUiFinshingHolePunch);
            } else if (entry->doesSupportPunchOn()) {
                for (const ValueId& punch : m_punchValues)
                    addValueRestrictionRow(FeatureIds::kZdrvDeviceOptionalHolePunch, v,
                                           FeatureIds::kZdrvUiFinshingHolePunch, mapped(punch, 1));
            } else {
                for (const ValueId& punch : m_punchValues)
                    if (!entry->doesSupportValue(punch.GetValueEnum()))
                        addValueRestrictionRow(FeatureIds::kZdrvDeviceOptionalHolePunch, v,
                                               FeatureIds::kZdrvUiFinshingHolePunch, mapped(punch, 1));
                addValueRestrictionRow(FeatureIds::kZdrvDeviceOptionalHolePunch, v,
                                       FeatureIds::kZdrvUiFinshingHolePunch,
                                       ValueIds::kZdrvUiFinshingHolePunch_ZdrvHolepunchOn);
            }
        }
    }
}
