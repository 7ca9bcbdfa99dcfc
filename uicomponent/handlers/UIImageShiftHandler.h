#pragma once
// UIImageShiftHandler: keeps the back side's image shift in step with the
// front side as "zdrv-image-shift-options" says (mirrored: the front value
// with its sign reversed; tandem: the front value), marks the four shift
// values specified or unspecified to suit the option and "sides", and, when
// a load brings "sides" with many shift values at once, works the option
// out from the values. Works in every context the features occur in: at job
// level and inside collections such as page exceptions, each on its own.
// A plain observer made and deleted by the UI data source; its subscriptions
// last as long as the data model. UI thread only.
#include "uicomponent/ground/KqGuiApi.h"
#include "datamodel/attributes/FeatureIdWithContext.h"
#include "utilities/observermanager/IObserver.h"

class FeatureServices;
class NotificationBundle;

class UIImageShiftHandler : public IObserver {
public:
    // Subscribes to the option, the four shifts and "sides" in any context.
    explicit UIImageShiftHandler(FeatureServices* featureServices);
    ~UIImageShiftHandler() override;
    UIImageShiftHandler(const UIImageShiftHandler&) = delete;
    UIImageShiftHandler& operator=(const UIImageShiftHandler&) = delete;

    // Bundles only; runs one rule per bundle.
    void ProcessNotification(const INotification& notification, unsigned priority) override;

    // The rule for a change of the option, of "sides" or of a shift.
    void reconcile(const FeatureIdWithContext& setting);
    // Derives the back values from the front ones for a mirroring or tandem
    // option; other values change nothing.
    void applyMirroring(int option, const FeatureIdWithContext& context);
    // Sets the option of each context the bundle names from its values.
    void deriveOptionsFromShifts(const NotificationBundle& bundle);

private:
    void markSpecified(const FeatureIdWithContext& context, int feature, bool specified);
    int optionIn(const FeatureIdWithContext& context, int feature);

    FeatureServices* m_pFeatureServices;  // not owned
};
