#include "datamodel/translators/ImportDestinationSnapshot.h"

#include "datamodel/attributes/ListOfAttributes.h"
#include "datamodel/datamodeldll/settings/Settings.h"
#include "datamodel/datamodeldll/settings/TranslatorUpgradeServices.h"
#include "datamodel/translators/ImportState.h"

ImportDestinationSnapshot::ImportDestinationSnapshot(ImportState& state, TranslatorUpgradeServices* upgrade,
                                                     DriverVersionAttributes::KindOfDriverDataEnum kind)
    : m_pUpgrade(upgrade), m_version(kind) {
    for (SingleSettingsImportState* single : state.GetSingleSettingsStates())
        m_destinations.push_back({single, single->GetSettings().GetRootListOfAttributes().Clone()});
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
    // In reverse, so that a settings instance met twice ends as it began.
    for (auto it = m_destinations.rbegin(); it != m_destinations.rend(); ++it) {
        SingleSettingsImportState& state = *it->state;
        Settings& settings = state.GetSettings();
        settings.GetRootListOfAttributes().Assign(*it->root);
        settings.NoteImported();
        for (const auto& entry : state.GetOriginalFeatureLists().GetEntries())
            settings.GetFeatureListCache().RefreshFeatureIdSet(*entry.first, entry.second.value.GetFeatureIds());
        for (const auto& entry : state.GetNewFeatures().GetEntries())
            if (!state.GetOriginalFeatureLists().Contains(entry.first))
                settings.GetFeatureListCache().Remove(*entry.first);
    }
}
