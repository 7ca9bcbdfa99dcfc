#include "datamodel/datamodeldll/events/FeatureChangeRegistrationOperator.h"

#include "datamodel/datamodeldll/events/FeatureChangeObserverManager.h"

BaseFeatureChangeRegistrationOperator::~BaseFeatureChangeRegistrationOperator() = default;

void FeatureChangeRegisterOperator::operator()(const SharedPtr<ObserverRef>& reference,
                                               const IObserverSubject& subject) {
    m_manager.ObserverManager::RegisterObserver(reference, subject);
}

void FeatureChangeUnregisterOperator::operator()(const SharedPtr<ObserverRef>& reference,
                                                 const IObserverSubject& subject) {
    m_manager.ObserverManager::UnregisterObserver(reference, subject);
}
