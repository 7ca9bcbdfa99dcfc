#pragma once
// UIDataDrivenStringGenerator: display texts made from feature values. Here
// the printer's name and the default answer of generateString; the kinds
// of text come with the string tables.
#include <vector>
#include "uicomponent/KqGuiApi.h"
#include "datamodel/datamodeldll/ListOfFeaturesRef.h"
#include "utilities/utilitiesdll/CZString.h"

class FeatureServices;
class ProductData;
class ProductStringLoader;

class KQGUI_API UIDataDrivenStringGenerator {
public:
    // Not owned. The string loader and the product data serve the kinds of
    // text still to come.
    UIDataDrivenStringGenerator(FeatureServices& features, ProductStringLoader* strings, ProductData* product);
    virtual ~UIDataDrivenStringGenerator();
    UIDataDrivenStringGenerator(const UIDataDrivenStringGenerator&) = delete;
    UIDataDrivenStringGenerator& operator=(const UIDataDrivenStringGenerator&) = delete;

    // The display string of the current value of "zdrv-printer-name";
    // empty when it has none.
    CZString getPrinterName() const;
    static CZString PrinterNameOf(FeatureServices& features);
    // The display text of one kind of string; until the kinds are defined
    // every kind answers defaultText.
    virtual CZString generateString(const ListOfFeaturesRef& features, const CZString& modelName, int kind,
                                    int flag, const CZString& defaultText);

private:
    FeatureServices& m_features;
};
