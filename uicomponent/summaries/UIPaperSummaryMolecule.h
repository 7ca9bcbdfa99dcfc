#pragma once
// UIPaperSummaryMolecule (type 44): the summary of the job's paper. Beside
// the summary molecule's work it compares the job's paper with the trays
// of a printer connected with data and publishes the outcome in
// "zdrv-priv-ui-paper-mismatch-type"; its info button reports the job
// tray's device restrictions, else the state of
// "zdrv-priv-ui-paper-info-button", with the job's paper written in front
// of the marker text; its pictures open nothing for a fax job. UI thread
// only.
#include <memory>
#include "uicomponent/summaries/UISummaryMolecule.h"

class UIOptionFeatureState;

class UIPaperSummaryMolecule : public UISummaryMolecule {
public:
    explicit UIPaperSummaryMolecule(const _UIMoleculeInitStruct& init);
    ~UIPaperSummaryMolecule() override;
    static UIMolecule* Create(const _UIMoleculeInitStruct& init, int argument);

    void registerForNotifications() override;
    void unregisterForNotifications() override;
    // The state's restriction look, or any option of the job tray's.
    bool hasRestrictionMessage(const InterpretedState& state) override;
    // The job tray's restriction message, else the molecule's message.
    CZString getInfoButtonMessage(InfoButton* button) override;
    // The job's paper (as the mismatch names it) before the marker text.
    CZString formatInfoButtonMessage(const CZString& text) override;
    void handleImageClick(HWND owner, const UIControlData& picture) override;
    void ProcessNotification(const INotification& notification, unsigned priority) override;

    // The mismatch of the job's paper and the trays, written into
    // "zdrv-priv-ui-paper-mismatch-type"; nothing unless connected with data.
    void computePaperMismatch();
    // The label's info button from the job tray's restriction, else from
    // "zdrv-priv-ui-paper-info-button".
    void updatePaperInfoButton();

    // The mismatch value of a job's size, type and colour when no tray fits
    // (5001 counts as unspecified).
    static int MismatchOf(int size, int type, int colour);

private:
    FeatureIdWithContext jobFeature(int number);
    std::vector<FeatureIdWithContext> paperFeatures();
    int option(const FeatureIdWithContext& feature);
    void setPaperRegistered(bool registered);

    std::unique_ptr<UIOptionFeatureState> m_trayState;
    bool m_paperRegistered;
};
