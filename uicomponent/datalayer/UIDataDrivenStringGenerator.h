#pragma once
// UIDataDrivenStringGenerator: display texts made from feature values and
// the printer's product facts: the printer's name, the texts that depend on
// the product, the controller family, the finisher and the input trays, and
// the texts the page tables name by string kind. Keeps no state: every call
// reads the data model afresh. UI thread only.
#include <vector>
#include "uicomponent/ground/KqGuiApi.h"
#include "datamodel/datamodeldll/featureservices/ListOfFeaturesRef.h"
#include "utilities/ground/CZString.h"

class FeatureServices;
class ProductData;
class ProductStringLoader;
class UIFeatureObserverData;
class UIMenuItemBaseData;
class UIOptionData;

class UIDataDrivenStringGenerator {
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
    // The product text of the value, else its display string; for no value
    // (5001) without a product text, the family text.
    CZString valueText(DataModelIds::tagValueEnum value) const;
    // The name of an input tray, a data-model tray or a UI tray value, from
    // its feed, paper path and fuser position in the tray list.
    CZString getTrayText(const DataModelIds::tagValueEnum& tray) const;
    // The product words of the printer's tray a tray of the UI's list stands
    // for (its keyword when there are none).
    CZString printerTrayText(DataModelIds::tagValueEnum uiTray) const;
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
    // The text of a text, check-box or hyperlink control whose definition
    // names a string kind: features is the molecule's list, defaultText the
    // definition's own text, boundFeature the number of the molecule's
    // feature. Kinds without a rule (0 among them) answer defaultText.
    CZString generateString(const ListOfFeaturesRef& features, const CZString& defaultText, int kind,
                            int boundFeature) const;
    // The shown name of an option of a choice control, by the option's
    // string kind (0: its display name); empty for a kind without a rule.
    CZString getProductSpecificString(const ListOfFeaturesRef& features, const UIOptionData& option) const;
    // The text a summary shows for a value, by the string kind of the
    // summary feature's entry for it (0: the entry's text, else the value's
    // text); empty without a summary feature.
    CZString getValueString(const ListOfFeaturesRef& features, const UIFeatureObserverData* summary,
                            DataModelIds::tagValueEnum value) const;
    // The label of a popup-menu item whose string kind is not 0; empty for
    // a kind without a rule.
    CZString getMenuItemText(const ListOfFeaturesRef& features, const UIMenuItemBaseData& item) const;

private:
    enum class Asker { Option, Summary, Menu };
    // The rule of a value string kind; name is the option's display name or
    // the summary entry's text.
    CZString valueRule(Asker asker, const ListOfFeaturesRef& features, int kind, DataModelIds::tagValueEnum value,
                       const CZString& name) const;
    CZString productName() const;
    CZString faxSendTime(const ListOfFeaturesRef& features) const;
    CZString bookletTrimRange(int kind) const;
    CZString passcodeLengthHint(int field) const;
    CZString text(int number) const;
    ProductionGroup productionGroup() const;
    int controllerFamily() const;
    CZString productId() const;

    FeatureServices& m_features;
    ProductStringLoader* m_strings;
    ProductData* m_product;
};
