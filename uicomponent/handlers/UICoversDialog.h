#pragma once
// UICoversDialog: the covers popups of the Special Pages page (DialogIds
// 128 to 133, 249 and 250). Their molecules that edit the container's list
// edit the cover that prints alone when the option says so: "cover-back"
// while "zdrv-cover-options" is "cover-back-only", else "cover-front".
// When the option moves between the two, those molecules are bound anew
// and show the other cover's values. UI thread only.
#include "uicomponent/framework/UIPopupDialog.h"

class UICoversDialog : public UIPopupDialog {
public:
    explicit UICoversDialog(const _UIPopupDialogInitStruct& init);
    ~UICoversDialog() override;

    void registerMolecules() override;
    void unregisterMolecules() override;
    void ProcessNotification(const INotification& notification, unsigned priority) override;

    // Whether the option of featureServices leaves the back cover alone.
    static bool EditsBackCover(FeatureServices& featureServices);

private:
    // Binds the molecules to the cover the option asks for when it is not
    // the one they edit.
    void followCoverOption();

    bool m_back;
    bool m_registered = false;
};
