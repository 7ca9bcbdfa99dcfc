#pragma once
// UIImageRequester: the picture number of an image control from its image
// kind and the current settings. Made on the stack for one question; keeps
// nothing between questions. This form knows no image kind yet: every
// question answers 0, so a caller keeps the picture it shows. UI thread
// only.
#include "uicomponent/KqGuiApi.h"
#include "datamodel/datamodeldll/ListOfFeaturesRef.h"

class FeatureServices;
class ProductData;
class UIControlData;

class KQGUI_API UIImageRequester {
public:
    UIImageRequester();
    virtual ~UIImageRequester();
    virtual void dump() const;

    // The picture of the control for its image kind; 0 for none.
    int requestImage(const UIControlData* definition, FeatureServices& services, ListOfFeaturesRef features,
                     ProductData& product);
};
