#pragma once
// UIJobNotesPreferenceMolecule (type 27): the editable list of a job note
// (job name, sender name or recipient name) bound to a UI option feature
// and kept in step, both ways, with the two job features its job-notes
// control (kind 22) names: the note's text and its use-default flag. The
// list's "unspecified" entry (5001) stands for the default (the document or
// login name). Each validation asks for the recently-used list to be
// updated first. Without a job-notes control it is the plain editable
// list. UI thread only.
#include "uicomponent/molecules/UIEditableListMolecule.h"

class UIJobNotesPreferenceMolecule : public UIEditableListMolecule {
public:
    explicit UIJobNotesPreferenceMolecule(const _UIMoleculeInitStruct& init);
    ~UIJobNotesPreferenceMolecule() override;
    static UIMolecule* Create(const _UIMoleculeInitStruct& init, int argument);

    // EVENT_DRIVER_UI_UPDATE_MRU for the list feature, then the list's own.
    bool validate() override;
    // The job's two features, the list brought from the job, then the list's own.
    void registerForNotifications() override;
    void unregisterForNotifications() override;
    void collectSettingIds(SetOfSettingIds& settings, std::set<DialogId>& dialogs,
                           std::set<DialogId>& propertySheets) override;
    // A change of the job's features brings the list from the job; a change
    // of the list, after the list's own handling, the job from the list.
    void ProcessNotification(const INotification& notification, unsigned priority) override;

    // The flag set: the default entry; else the value named by the text.
    void syncFromJob();
    // The default entry: flag true and no text; else flag false and the
    // chosen value's name.
    void syncToJob();

    const FeatureIdWithContext& getTextFeature() const { return m_textFeature; }
    const FeatureIdWithContext& getUseDefaultFeature() const { return m_useDefaultFeature; }
    bool hasJobFeatures() const;

private:
    FeatureIdWithContext m_textFeature;
    FeatureIdWithContext m_useDefaultFeature;
    bool m_jobRegistered;
};
