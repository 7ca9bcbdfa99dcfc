/*
 * Construction, copying and destruction of the per-instance configuration that the settings store
 * is built on. Constructors only store what they are handed: the interface pointers are copied as
 * raw pointers and never deleted here, so their owners must outlive every context holding them.
 */
#include "datamodel/datamodeldll/settings/SettingsContext.h"

IDefaultValuesProvider::~IDefaultValuesProvider() = default;
IListOfFeaturesNotifier::~IListOfFeaturesNotifier() = default;
ICapabilitySource::~ICapabilitySource() = default;

// The capability source, the supported-feature manager and flag C are not parameters; they start
// null, null and false from the member initializers until their setters run.
SettingsContext::SettingsContext(const SettingsInstanceId& instance, FeatureChangeObserverManager* featureChanges,
                                 EventObserverManager* events, IListOfFeaturesNotifier* listOfFeaturesNotifier,
                                 IDefaultValuesProvider* defaultValues, void* ownersPointer, bool ownersFlagA,
                                 DataModelIds::IncludeOrExcludeContextsEnum contextsKind, bool createMissing,
                                 bool ownersFlagB, int ownersNumber)
    : SettingsNotificationManager(instance, featureChanges, events),
      m_pListOfFeaturesNotifier(listOfFeaturesNotifier),
      m_pDefaultValues(defaultValues),
      m_pOwners(ownersPointer),
      m_bOwnersFlagA(ownersFlagA),
      m_eContextsKind(contextsKind),
      m_bCreateMissing(createMissing),
      m_bOwnersFlagB(ownersFlagB),
      m_iOwnersNumber(ownersNumber) {}

// Flag B is reset explicitly, while flag C and the supported-feature manager fall back to their
// initializers because they are not listed. A new member left out here would be dropped from
// copies in the same silent way.
SettingsContext::SettingsContext(const SettingsContext& other)
    : SettingsNotificationManager(other),
      m_pListOfFeaturesNotifier(other.m_pListOfFeaturesNotifier),
      m_pDefaultValues(other.m_pDefaultValues),
      m_pCapabilitySource(other.m_pCapabilitySource),
      m_pOwners(other.m_pOwners),
      m_bOwnersFlagA(other.m_bOwnersFlagA),
      m_eContextsKind(other.m_eContextsKind),
      m_bCreateMissing(other.m_bCreateMissing),
      m_bOwnersFlagB(false),
      m_iOwnersNumber(other.m_iOwnersNumber) {}

SettingsContext::~SettingsContext() = default;
