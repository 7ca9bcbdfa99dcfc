#pragma once
// UIDataSourceHandlers: the companion handlers a UI data source carries (the
// miscellaneous rules observer, the image-shift, multi-unspecified and tray
// handlers), made and worked by the areas they belong to. The library
// installs their maker when it loads; a data source made before that
// carries none. UI thread only.
#include "uicomponent/ground/KqGuiApi.h"

class FeatureServices;
class ProductData;
class SourceDataIntegratorInterfaces;
class UIEventProcessor;
class UIMiscHandler;
class UIMultiUnspecifiedHandler;
class UITrayHandler;

class UIDataSourceHandlers {
public:
    virtual ~UIDataSourceHandlers() = default;

    // The tray handler's event processor; a processor given means the UI
    // comes up, and the UI trays follow their input trays.
    virtual void setEventProcessor(UIEventProcessor* eventProcessor) = 0;
    // Before a further population: the handlers of the earlier model go,
    // the tray and miscellaneous handlers are made afresh.
    virtual void forgetModel(UIEventProcessor* eventProcessor) = 0;
    // A model's first UpdateCurrentSettings makes each once.
    virtual void makeMultiUnspecified(FeatureServices& services) = 0;
    virtual void makeImageShift(FeatureServices& services) = 0;
    // The first capabilities change hands the tray handler the integrators.
    virtual void giveIntegrators(SourceDataIntegratorInterfaces& integrators) = 0;
    // Once a model: the miscellaneous observer and the tray handler's contexts.
    virtual void start(FeatureServices& services) = 0;
    // The multi-unspecified handler's copying of the user's edits.
    virtual void registerForUIFeatures() = 0;

    virtual UIMiscHandler* misc() const = 0;
    virtual UITrayHandler* tray() const = 0;
    virtual UIMultiUnspecifiedHandler* multiUnspecified() const = 0;

    typedef UIDataSourceHandlers* (*Maker)(ProductData& productData);
    // The maker the library installs at load; null removes it.
    static void Install(Maker maker);
    // Null while no maker is installed.
    static UIDataSourceHandlers* Make(ProductData& productData);
};
