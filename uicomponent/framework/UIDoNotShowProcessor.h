#pragma once
// UIDoNotShowProcessor: the per-user, per-printer answer to "show this
// dialog again?". The check box of such a dialog edits the UI-private
// boolean "zdrv-priv-ui-do-not-show-again"; every change of it is stored,
// negated, as "ShowDialog<id>" below the printer's key of the driver's
// per-user version key, for the dialog last asked about. A missing or
// unreadable value means show. UI thread only.
#include "uicomponent/ground/KqGuiApi.h"
#include "uicomponent/framework/UIMolecule.h"
#include "utilities/observermanager/IObserver.h"
#include "utilities/ground/CZString.h"

class FeatureServices;

class UIDoNotShowProcessor : public IObserver {
public:
    explicit UIDoNotShowProcessor(FeatureServices& features);
    ~UIDoNotShowProcessor() override;
    UIDoNotShowProcessor(const UIDoNotShowProcessor&) = delete;
    UIDoNotShowProcessor& operator=(const UIDoNotShowProcessor&) = delete;

    // Registers for the check box's changes on the first call. The id
    // becomes the current dialog; when the answer is true the check box is
    // cleared for the dialog about to open.
    bool shouldShowDialog(DialogId id);
    void ProcessNotification(const INotification& notification, unsigned priority) override;

protected:
    void initialize();
    // "ShowDialog" followed by the current id.
    CZString getKey() const;
    // The printer's registry key name; empty without a printer name.
    CZString getPath() const;

private:
    FeatureServices& m_features;
    bool m_registered;
    DialogId m_dialog;
};
