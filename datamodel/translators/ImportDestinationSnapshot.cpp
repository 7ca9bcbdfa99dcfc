/*
 * Copies the root list of each settings instance an import writes to, and the version stamp of the
 * upgrade services, so that Restore can rebuild them. The feature-list cache is not copied here:
 * Restore reads its old and new entries from the import state at the time it is called. The import
 * state must therefore still exist, with its maps intact, when Restore runs.
 */
#include "datamodel/translators/ImportDestinationSnapshot.h"

#include "datamodel/attributes/Attribute.h"
#include "datamodel/attributes/ListOfAttributes.h"
#include "datamodel/datamodeldll/settings/Settings.h"
#include "datamodel/datamodeldll/settings/TranslatorUpgradeServices.h"
#include "datamodel/translators/ImportState.h"

ImportDestinationSnapshot::ImportDestinationSnapshot(ImportState& state, TranslatorUpgradeServices* upgrade,
                                                     DriverVersionAttributes::KindOfDriverDataEnum kind)
    : m_pUpgrade(upgrade), m_version(kind) {
    // The root's members are kept as their ids and copies of their values:
    // one allocation for most members instead of the member, its id, their
    // counts and a map node each.
    for (SingleSettingsImportState* single : state.GetSingleSettingsStates()) {
        const ListOfAttributes& root = single->GetSettings().GetRootListOfAttributes();
        // The specified flag is kept separately because the members alone cannot tell it. The
        // state is only pointed to, not owned.
        Destination destination{single, root.IsSpecified(), {}};
        destination.members.reserve(root.GetNumItems());
        root.ForEachMember([&destination](const Attribute* member) {
            const AttributeValue* value = member->GetAttributeValue();
            // A member may have no value; it is kept with a null one and Restore makes it again
            // without a value.
            destination.members.push_back({member->GetSharedAttributeId(), value ? value->Clone() : nullptr});
        });
        m_destinations.push_back(std::move(destination));
    }
    // When no stamp is present, m_bHadVersion stays false and Restore clears whatever stamp the
    // import has set.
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
        ListOfAttributes before;
        // Ids and values are cloned again, so the snapshot keeps its own copies and is not used
        // up.
        for (const Member& member : it->members)
            before.AddAttribute(std::unique_ptr<Attribute>(
                new Attribute(member.id->Clone(), member.value ? member.value->Clone() : nullptr)));
        before.SetIsSpecified(it->specified);
        settings.GetRootListOfAttributes().Assign(before);
        settings.NoteImported();
        for (const auto& entry : state.GetOriginalFeatureLists().GetEntries())
            settings.GetFeatureListCache().RefreshFeatureIdSet(*entry.first, entry.second.value.GetFeatureIds());
        // Paths the import added leave the cache. A path that also has an original list was
        // refreshed just above and must stay.
        for (const auto& entry : state.GetNewFeatures().GetEntries())
            if (!state.GetOriginalFeatureLists().Contains(entry.first))
                settings.GetFeatureListCache().Remove(*entry.first);
    }
}
