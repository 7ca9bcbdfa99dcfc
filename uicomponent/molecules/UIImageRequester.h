#pragma once
// UIImageRequester: the picture a control shows for the current settings.
// A control definition names an image kind; the requester reads the
// settings that kind names and answers a resource number of kqgui (0: no
// picture), or for the printer picture (kinds 4 to 6) a file name from the
// mimic mapping file (UIPrinterMimic). Finishing kinds come in pairs, the
// first for the portrait set of pictures, the second for the landscape set
// (10 to 18 with 19 to 27, 35 with 36). Features "here" are read inside the
// collection of the molecule's feature list, the others at job level; a
// feature without a value reads as "unspecified". Nothing is kept between
// questions; errors of the data model reach the caller. UI thread only.
#include "uicomponent/ground/KqGuiApi.h"
#include "datamodel/datamodeldll/featureservices/ListOfFeaturesRef.h"
#include "utilities/ground/CZString.h"

class FeatureServices;
class ProductData;
class UIControlData;
class UIMenuItemBaseData;

class UIImageRequester {
public:
    UIImageRequester() = default;
    virtual ~UIImageRequester() = default;
    virtual void dump() const {}

    // The picture of the definition's image kind; 0 for a missing
    // definition and for the kinds that ask for nothing here.
    int requestImage(const UIControlData* definition, FeatureServices& services, ListOfFeaturesRef features,
                     ProductData& productData);
    // For a bitmap button of image kind 2: 446 plus the green count into
    // both outputs, true. False, the outputs untouched, for any other kind
    // and for a count outside 0 to 5.
    bool requestButtonImages(FeatureServices& services, ListOfFeaturesRef features, const UIControlData* definition,
                             int& normal, int& pressed);
    // The colour swatch of an item of image kind 40 by "zdrv-priv-nl-colors",
    // else the item's own picture.
    int requestMenuItemImage(const UIMenuItemBaseData& item, FeatureServices& services, ListOfFeaturesRef features);
    // The picture of one value of a feature (list items, radio images).
    int mapValueToImageForProduct(FeatureServices& services, ProductData& productData, int feature, int value,
                                  bool portrait);
    // The printer picture and its overlays (kinds 4, 5 and 6).
    CZString requestMimicImage(FeatureServices& services, ProductData& productData);
    CZString requestMimicTrayOverlay(FeatureServices& services, ProductData& productData);
    CZString requestMimicOutputOverlay(FeatureServices& services, ProductData& productData);

    // The index of a paper colour in the picture sets: 0 to 11, 10 for a
    // colour without its own picture (2 is never given).
    static int paperColorIndex(int colour);
    // The green count of the definition's feature records at job level.
    static int countGreenSettings(const UIControlData& definition, FeatureServices& services);

    // The finishing mappings, one a table.
    int finishingSummaryImage(FeatureServices& services, const ListOfFeaturesRef& features);
    int foldBookletBindIcon(FeatureServices& services, const ListOfFeaturesRef& features, bool portrait);
    int simpleStapleIcon(FeatureServices& services, const ListOfFeaturesRef& features, bool portrait);
    int holePunchIcon(FeatureServices& services, const ListOfFeaturesRef& features, bool portrait);
    int staplePositionIcon(FeatureServices& services, const ListOfFeaturesRef& features, bool portrait);
    int staplePositionPicture(FeatureServices& services, const ListOfFeaturesRef& features, bool portrait);
    int punchPositionIcon(FeatureServices& services, const ListOfFeaturesRef& features, bool portrait);
    int punchPositionPicture(FeatureServices& services, const ListOfFeaturesRef& features, bool portrait);
    int zFoldPicture(FeatureServices& services, const ListOfFeaturesRef& features, bool portrait);
};
