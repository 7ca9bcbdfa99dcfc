#pragma once
// UIColorHandler: keeps the colour pages' UI-private features and the printed
// colour features in step: global or more adjustments in every custom colour
// adjustment collection; the flag that all object types render alike, against
// the three rendering intents (population only); the custom highlight colour
// as red, green and blue 0 to 255 or hue 0 to 360 and saturation and value 0
// to 100 against the job's sRGB and HSV collections (0 to 65535, hundredths);
// the custom mapping and printing colour numbers against their
// "zelor-custom-color-<n>" values; the colour type; and the "colour options
// as the printer's defaults" flag, cleared when the population brings a
// colour adjustment.
#include "uicomponent/ground/KqGuiApi.h"
#include "uicomponent/handlers/UIRuleHandler.h"

class ProductData;

class UIColorHandler : public UIRuleHandler {
public:
    explicit UIColorHandler(ProductData& productData) : m_productData(productData) {}
    ~UIColorHandler() override;

    ProductData& getProductData() const { return m_productData; }

    void RegisterForIntegrateSourceDataChanges(DataModelObserverInterfaces& observerInterfaces) override;
    void IntegrateSourceData(SourceDataIntegratorInterfaces& integrators) override;
    void RegisterForCurrentSettingsChanges(DataModelObserverInterfaces& observerInterfaces) override;
    void UpdateCurrentSettings(FeatureServices& featureServices) override;
    void UnregisterForCurrentSettingsChanges(DataModelObserverInterfaces& observerInterfaces) override;
    void ProcessNotification(const INotification& notification, unsigned priority) override;

protected:
    void onFeatureChange(int instance, int change, int featureNumber, const FeatureIdWithContext& setting) override;

private:
    void declareCustomHighlightColor();
    void onCustomColorAdjustmentSupported(const FeatureIdWithContext& collection);
    void onDestinationProfileSupported();
    void updateRealColorComponent(const FeatureIdWithContext& component);
    void updateUIColorComponent(const FeatureIdWithContext& component);
    void onRenderingIntentChanged(const FeatureIdWithContext& context);
    void updateCustomColorNumber(const FeatureIdWithContext& option);
    void selectCustomColorValue(const FeatureIdWithContext& number);
    void onColorAdjustmentChanged(const FeatureIdWithContext& adjustment);
    void updateColorType(const FeatureIdWithContext& collection);
    void updateUIColorComponentState(const FeatureIdWithContext& component);
    // The UI feature that belongs to a change at the setting: inside the page
    // override or the temporary page exception it lies in, else at job level.
    static FeatureIdWithContext findUIColorContext(const FeatureIdWithContext& setting, int uiFeature);

    ProductData& m_productData;  // not owned; kept for the handler's owner
    bool m_customHighlightColorDeclared = false;
};
