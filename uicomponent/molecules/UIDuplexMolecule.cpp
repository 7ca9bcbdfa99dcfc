/*
 * Adds two things to the combo box: a second observer on the booklet feature, whose changes
 * rebuild the list, and the page size name in the info button's message. The base class still
 * follows the duplex feature itself, so the overrides for registration and notification call it as
 * well as doing their own part. m_bookletRegistered keeps the extra registration paired with its
 * removal.
 */
#include "uicomponent/molecules/UIDuplexMolecule.h"

#include "uicomponent/datalayer/UIData.h"
#include "datamodel/attributes/FeatureId.h"
#include "datamodel/attributes/ValueId.h"
#include "datamodel/datamodeldll/events/FeatureChangeNotification.h"
#include "datamodel/datamodeldll/featureservices/FeatureServices.h"
#include "datamodel/datamodeldll/handlers/MediaHandler.h"
#include "datamodel/datamodeldll/featureservices/OptionFeatureRef.h"
#include "datamodel/datamodeldll/dictionaries/PageSize.h"
#include "datamodel/datamodeldll/events/SettingsInstanceId.h"
#include "utilities/observermanager/NotificationBundle.h"
#include "utilities/utilitiesdll/texts/TextResourceLoader.h"
#include "datamodel/ground/FeatureIds.h"

namespace {
constexpr unsigned kDuplexOrderKey = 26017;
constexpr UINT kDuplexPageSizeText = 10515;

// Accepts a change of the current settings whose last path element is the booklet feature,
// whatever context stands before it. Other notification types fail the cast and give false.
bool IsBookletChange(const INotification& notification) {
    const auto* change = dynamic_cast<const FeatureChangeNotification*>(&notification);
    return change != nullptr && change->GetSettingsInstanceId().GetSettingsEnum() == DataModelIds::SETTINGS_CURRENT &&
           change->GetSettingIdWithContext().GetLeafAttributeId().IsEqual(FeatureId(FeatureIds::kZdrvBooklet));
}
}  // namespace

UIDuplexMolecule::UIDuplexMolecule(const _UIMoleculeInitStruct& init)
    : UIComboBoxMolecule(init), m_bookletRegistered(false) {}

UIDuplexMolecule::~UIDuplexMolecule() = default;

UIMolecule* UIDuplexMolecule::Create(const _UIMoleculeInitStruct& init, int) { return new UIDuplexMolecule(init); }

FeatureIdWithContext UIDuplexMolecule::bookletFeature() {
    return UIData::makeDataModelFeatureContext(FeatureIds::kZdrvBooklet, m_features);
}

void UIDuplexMolecule::registerForNotifications() {
    // Rebuilds on each call, even when the observer is already in place, so booklet changes missed
    // while unregistered are caught up. The flag below guards just the registration against being
    // made twice.
    rebuildList();
    UIComboBoxMolecule::registerForNotifications();
    if (!m_bookletRegistered) {
        m_featureServices->RegisterObserver(*this, SettingsInstanceId(DataModelIds::SETTINGS_CURRENT),
                                            bookletFeature(), kDuplexOrderKey);
        m_bookletRegistered = true;
    }
}

void UIDuplexMolecule::unregisterForNotifications() {
    UIComboBoxMolecule::unregisterForNotifications();
    if (!m_bookletRegistered) return;
    // Settings instance, feature and order key repeat those of the registration, so that the same
    // entry is removed.
    m_featureServices->UnregisterObserver(*this, SettingsInstanceId(DataModelIds::SETTINGS_CURRENT), bookletFeature(),
                                          kDuplexOrderKey);
    m_bookletRegistered = false;
}

void UIDuplexMolecule::ProcessNotification(const INotification& notification, unsigned priority) {
    UIComboBoxMolecule::ProcessNotification(notification, priority);
    // Changes can arrive singly or in a bundle. In a bundle each element is tested, and the list
    // is rebuilt for every booklet change found.
    if (const auto* bundle = dynamic_cast<const NotificationBundle*>(&notification)) {
        for (NotificationBundleIterator it = bundle->GetIterator(); it.MoreNotifications();) {
            if (IsBookletChange(it.GetNext())) rebuildList();
        }
    } else if (IsBookletChange(notification)) {
        rebuildList();
    }
}

CZString UIDuplexMolecule::effectivePageSizeName() {
    const FeatureIdWithContext size = UIData::makePathFeatureContext(
        {FeatureIds::kZdrvEffectiveCol, FeatureIds::kMediaCol, FeatureIds::kZdrvMediaSizeOption}, getFeatures());
    ValueId value;
    if (!m_featureServices->GetOptionFeature(size).GetValue(value, FeatureRef::UFAE_NO_ASSERT)) return CZString();
    return m_featureServices->GetMediaHandlerRef().GetPageSize(value).GetDisplayString();
}

CZString UIDuplexMolecule::formatInfoButtonMessage(const CZString& text) {
    const CZString part = TextResourceLoader::LoadStringW(kDuplexPageSizeText);
    // A message without the page size part, or a part that came back empty, returns unchanged. If
    // the part were "for %s" and the size A4, "Not for %s" would become "Not for A4".
    if (part.IsEmpty() || text.Find(part.c_str()) < 0) return text;
    // Only the page-size part is a format: the rest may carry device texts.
    CZString filled;
    filled.Format(part.c_str(), effectivePageSizeName().c_str());
    CZString result(text);
    result.Replace(part.c_str(), filled.c_str());
    return result;
}
