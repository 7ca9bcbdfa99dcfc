/*
 * A validation problem keeps its own copy of the list context and shares the id and setting it is
 * given; derived classes supply the display string and the resolution.
 */
#include "datamodel/translators/SettingsValidatorProblem.h"

#include "datamodel/attributes/AttributeId.h"
#include "datamodel/attributes/SettingIdWithContext.h"

SettingsValidatorProblem::SettingsValidatorProblem(const FeatureIdWithContext& listContext, SharedPtr<AttributeId> id,
                                                   SharedPtr<SettingIdWithContext> setting, int severity)
    : m_listContext(listContext), m_id(std::move(id)), m_setting(std::move(setting)), m_iSeverity(severity) {}

SettingsValidatorProblem::~SettingsValidatorProblem() = default;
