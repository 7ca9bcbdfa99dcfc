#pragma once
// UIDataDrivenStringGenerator: display texts made from feature values and
// the printer's product facts: the printer's name, the texts that depend on
// the product, the controller family, the finisher and the input trays, and
// the default answer of generateString.
#include <vector>
#include "uicomponent/KqGuiApi.h"
#include "datamodel/datamodeldll/ListOfFeaturesRef.h"
#include "utilities/utilitiesdll/CZString.h"

class FeatureServices;
class ProductData;
class ProductStringLoader;

class KQGUI_API UIDataDrivenStringGenerator {
public:
    // Not owned. Without a string loader texts come from the thread's text
    // table and values have no product text; without product data the
    // product id is empty.
    UIDataDrivenStringGenerator(FeatureServices& features, ProductStringLoader* strings, ProductData* product);
    virtual ~UIDataDrivenStringGenerator();
    UIDataDrivenStringGenerator(const UIDataDrivenStringGenerator&) = delete;
    UIDataDrivenStringGenerator& operator=(const UIDataDrivenStringGenerator&) = delete;

    // The display string of the current value of "zdrv-printer-name";
    // empty when it has none.
    CZString getPrinterName() const;
    static CZString PrinterNameOf(FeatureServices& features);

    // The no-value choice of paper and media lists and of the printer
    // default check boxes: by controller family on the top-level list and
    // the media collections, otherwise by the special-pages edit mode.
    CZString getFamilyText(const ListOfFeaturesRef& features) const;
    // The product id is one of the production printers'.
    bool isProductionProduct() const;
    // The product's name of an output bin; found is false, and the text
    // empty, when the product has none for the bin.
    CZString getProductDependentText(DataModelIds::tagValueEnum bin, bool& found) const;
    // The product text of the value; empty without one.
    CZString getStringForValue(DataModelIds::tagValueEnum value) const;
    // The product text of the value, else its display string.
    CZString valueText(DataModelIds::tagValueEnum value) const;
    // The name of an input tray, a data-model tray or a UI tray value, from
    // its feed, paper path and fuser position in the tray list.
    CZString getTrayText(const DataModelIds::tagValueEnum& tray) const;
    // The media-type name with text 40047 behind it for ordered stock, and
    // for pre-cut tabs when the list supports an image shift, an order count
    // or a tab margin.
    CZString appendMediaTypeSuffix(const ListOfFeaturesRef& features, const CZString& name,
                                   DataModelIds::tagValueEnum mediaType) const;
    // The allowed range of page-ranges (60) or of the booklet gutter (312,
    // 313) in the list; empty for another feature.
    CZString getRangeText(const ListOfFeaturesRef& features, int feature) const;
    CZString getTonerSaverText() const;
    // The text with every "%APPNAME%" replaced by the application's name,
    // when that is the first token between two delimiters.
    CZString substituteToken(wchar_t delimiter, const CZString& text) const;

    // The text number of an output bin on a production printer: group B
    // (inserter ignored) or group A; 0 when none applies.
    enum class ProductionGroup { None, A, B };
    static int BinTextNumber(ProductionGroup group, int finisher, bool inserter, int bin);
    // The display text of one kind of string; until the kinds are defined
    // every kind answers defaultText.
    virtual CZString generateString(const ListOfFeaturesRef& features, const CZString& modelName, int kind,
                                    int flag, const CZString& defaultText);

private:
    CZString text(int number) const;
    ProductionGroup productionGroup() const;
    int controllerFamily() const;
    CZString productId() const;

    FeatureServices& m_features;
    ProductStringLoader* m_strings;
    ProductData* m_product;
};
