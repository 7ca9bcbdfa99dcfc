/*
 * Implements the data source and observer calls with empty bodies, so population passes through
 * without effect.
 */
#include "uicomponent/datalayer/UIEmptyDataSource.h"

UIEmptyDataSource::~UIEmptyDataSource() = default;

void UIEmptyDataSource::IntegrateSourceData(SourceDataIntegratorInterfaces&) {}

void UIEmptyDataSource::UpdateCurrentSettings(FeatureServices&) {}

void UIEmptyDataSource::ProcessNotification(const INotification&, unsigned) {}
