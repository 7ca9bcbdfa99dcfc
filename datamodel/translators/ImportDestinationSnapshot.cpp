#include "datamodel/translators/ImportDestinationSnapshot.h"

#include "datamodel/attributes/ListOfAttributes.h"
#include "datamodel/datamodeldll/Settings.h"
#include "datamodel/datamodeldll/TranslatorUpgradeServices.h"
#include "datamodel/translators/ImportState.h"

ImportDestinationSnapshot::ImportDestinationSnapshot(ImportState& state, TranslatorUpgradeServices* upgrade,
                                                     DriverVersionAttributes::KindOfDriverDataEnum kind)
    : m_state(dynamic_cast<SingleSettingsImportState*>(&state)), m_pUpgrade(upgrade), m_version(kind) {
    if (m_state) m_root = m_state->GetSettings().GetRootListOfAttributes().Clone();
    if (m_pUpgrade && m_pUpgrade->GetImportedDriverVersionAttributes().Get()) {
        m_bHadVersion = true;
        m_version = *m_pUpgrade->GetImportedDriverVersionAttributes();
    }
}

ImportDestinationSnapshot::~ImportDestinationSnapshot() = default;

void ImportDestinationSnapshot::Restore() {
    if (m_pUpgrade) {
        if (m_bHadVersion)
            m_pUpgrade->SetImportedDriverVersionAttributes(m_version);
        else
            m_pUpgrade->ClearImportedDriverVersionAttributes();
    }
    if (!m_state || !m_root) return;
    Settings& settings = m_state->GetSettings();
    settings.GetRootListOfAttributes().Assign(*m_root);
    settings.NoteImported();
    for (const auto& entry : m_state->GetOriginalFeatureLists().GetEntries())
        settings.GetFeatureListCache().RefreshFeatureIdSet(*entry.first, entry.second.value.GetFeatureIds());
    for (const auto& entry : m_state->GetNewFeatures().GetEntries())
        if (!m_state->GetOriginalFeatureLists().Contains(entry.first))
            settings.GetFeatureListCache().Remove(*entry.first);
}
