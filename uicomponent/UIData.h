#pragma once
// UIData: the page model of one UI mode. Here only the rule by which the
// page tables' feature numbers become paths inside a molecule's feature
// list; the model itself is built from the compiled-in page records.
#include "uicomponent/KqGuiApi.h"
#include "datamodel/attributes/FeatureIdWithContext.h"

class ListOfFeaturesRef;

class KQGUI_API UIData {
public:
    // The list's own path, then "media-col" for a member of the media
    // collection, then the feature ("save-info" and "forms-col" with their
    // first entry).
    static FeatureIdWithContext makeDataModelFeatureContext(int feature, const ListOfFeaturesRef& features);
};
