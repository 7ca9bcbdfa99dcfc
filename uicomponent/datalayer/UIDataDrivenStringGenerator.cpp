/*
 * Builds the texts that the user interface shows, choosing each one by an integer kind and filling
 * it from the current feature values, capabilities and product data. Controls ask through
 * generateString, while options, summaries and menu items go through thin wrappers into valueRule,
 * which also looks at who is asking. Both paths lean on the same lookups: text for a numbered
 * resource, valueText for the words of a value and getTrayText for trays. An empty string is the
 * usual answer when a rule does not apply or the data it needs is not declared.
 */
#include "uicomponent/datalayer/UIDataDrivenStringGenerator.h"

#include <climits>
#include <cstddef>
#include <cstdint>
#include <string>
#include <memory>
#include "uicomponent/ground/UIBuildSettings.h"
#include "uicomponent/datalayer/UIControlData.h"
#include "uicomponent/datalayer/UIData.h"
#include "uicomponent/datalayer/UIFeatureValueHelper.h"
#include "uicomponent/datalayer/UIMenuItemBaseData.h"
#include "uicomponent/datalayer/UIProductionBinRows.h"
#include "uicomponent/datalayer/UITvTabData.h"
#include "uicomponent/colorlibrary/NaturalLanguageTexts.h"
#include "datamodel/attributes/ValueId.h"
#include "datamodel/datamodeldll/featureservices/FeatureServices.h"
#include "datamodel/datamodeldll/featureservices/ListOfValuesRef.h"
#include "datamodel/datamodeldll/capabilities/OptionCapability.h"
#include "datamodel/datamodeldll/featureservices/OptionFeatureRef.h"
#include "datamodel/datamodeldll/capabilities/RangeCapability.h"
#include "datamodel/datamodeldll/featureservices/RangeFeatureRefs.h"
#include "datamodel/datamodeldll/settings/RangeOfInteger.h"
#include "datamodel/datamodeldll/featureservices/ScalarFeatureRefs.h"
#include "datamodel/datamodeldll/handlers/MediaHandler.h"
#include "datamodel/datamodeldll/dictionaries/PageSize.h"
#include "datamodel/datamodeldll/dictionaries/PageSizeDictionaryEntry.h"
#include "environment/Printer.h"
#include "environment/PrintDriver.h"
#include "environment/ProductData.h"
#include "platform/system/WinLocale.h"
#include "platform/system/WinString.h"
#include "utilities/utilitiesdll/strings/Dimension.h"
#include "utilities/utilitiesdll/strings/Number.h"
#include "utilities/utilitiesdll/texts/ProductStringLoader.h"
#include "utilities/utilitiesdll/texts/TextResourceLoader.h"
#include "datamodel/ground/FeatureIds.h"
#include "datamodel/ground/ValueIds.h"

namespace {
// A feature number, unlike the constants that follow: getTrayText reads it from the entry of the
// matching tray.
constexpr int kGeneratorTrayPath = 856;
// Values.
constexpr int kGeneratorBrandingVantra = 9830;
// The first is the one value that makes faxSendTime show a clock time; the second selects the PM
// pattern there.
constexpr int kGeneratorFaxSendAt = 20321, kGeneratorPm = 20319;
// Compared with feature 762 in bookletTrimRange; any other value, or none, means millimeters.
constexpr int kGeneratorInches = 7492;
// Counts only for group A products; see getProductDependentText.
constexpr int kGeneratorInserterInstalled = 8301;
// Doubles as the answer of GeneratorOption for an option that cannot be read, so callers cannot
// tell a stored unspecified value from a missing one.
constexpr int kGeneratorNone = ValueIds::kAny_Unspecified;

// The production printers by product id.
const char16_t* const kGeneratorGroupA[] = {u"BOC", u"BOCH", u"BCH"};
// productionGroup searches group A first and then this list, comparing whole ids. The group found
// decides which bin rows BinTextNumber may use.
const char16_t* const kGeneratorGroupB[] = {u"1773", u"177H", u"XALU", u"XALH", u"RZKX", u"RZKH"};

// The numbers are pushed in list order, so {739, 2322} pushes 739 first and 2322 last. Changing
// the order names a different path.
FeatureIdWithContext GeneratorPath(std::initializer_list<int> features) {
    FeatureIdWithContext path;
    for (int feature : features) path.PushFeature(FeatureId(static_cast<DataModelIds::tagFeatureEnum>(feature)));
    return path;
}

// The option's value; kGeneratorNone when it has none.
int GeneratorOption(const OptionFeatureRef& option) {
    ValueId value;
    // A failed read is an ordinary case here and becomes kGeneratorNone, so callers can compare
    // the result directly without a separate success flag.
    if (!option.GetValue(value, FeatureRef::UFAE_NO_ASSERT)) return kGeneratorNone;
    return value.GetValueEnum();
}

// Reads a feature addressed by a path of one element. Features nested deeper need the other
// overload with a full GeneratorPath.
int GeneratorOption(FeatureServices& features, int feature) {
    return GeneratorOption(features.GetOptionFeature(GeneratorPath({feature})));
}

// A bare id for lookups on a feature list that already fixes the context, such as the fax list in
// faxSendTime.
FeatureId GeneratorFeature(int feature) { return FeatureId(static_cast<DataModelIds::tagFeatureEnum>(feature)); }

DataModelIds::tagValueEnum V(int value) { return static_cast<DataModelIds::tagValueEnum>(value); }

// The arguments go unchecked into a printf-style Format, so they must match the placeholders of
// the text in order and type. That is why callers pass c_str() instead of a CZString and cast the
// clock parts to int for %d. A changed resource text needs the same placeholders as before.
template <typename... Arguments>
CZString GeneratorFormat(const CZString& format, Arguments... arguments) {
    CZString result;
    result.Format(format.c_str(), arguments...);
    return result;
}

// The string's value; its default when none is stored.
CZString GeneratorString(FeatureServices& features, std::initializer_list<int> path) {
    CZString value;
    features.GetStringFeature(GeneratorPath(path)).GetValue(value, FeatureRef::UFAE_NO_ASSERT);
    return value;
}

// False when the integer declares no range (the capability then spans every
// int).
bool GeneratorIntegerRange(FeatureServices& features, std::initializer_list<int> path, int& lower, int& upper) {
    std::unique_ptr<const RangeCapability> range = features.GetIntegerFeature(GeneratorPath(path)).GetRangeCapabilities();
    // Without a capability object the bounds are left as the caller set them, so lower and upper
    // mean something only after a true result.
    if (!range) return false;
    range->GetRangeValues(lower, upper);
    // One narrowed bound is enough: 0 to INT_MAX counts as a declared range, and only INT_MIN to
    // INT_MAX counts as none.
    return lower != INT_MIN || upper != INT_MAX;
}

// The product texts of the optional-tray options (kinds 35 to 42): the
// product ids (blank-separated) that name the option by the text.
struct GeneratorProductText {
    // The same number as the case label in valueRule. Several rows may share a kind, each giving
    // its text to other products.
    int kind;
    const char16_t* products;
    // Must not be 0, because GeneratorProductTextNumber returns 0 for "no row fits".
    int text;
};
// Rows are tried from top to bottom, so a product listed twice under one kind would get the text
// of the earlier row.
const GeneratorProductText kGeneratorProductTexts[] = {
    {35, u"PLUZ PUKL PRZK PDKL PVUE", 40949}, {35, u"PNYB", 10488},
    {36, u"PLUZ PUKL PDKL PRZB", 10521},      {36, u"PNYB", 10489},
    {37, u"DR83 DV98 DRKX DRKW DRYW", 41060}, {38, u"DR83", 41061},
    {38, u"DRKW", 41435},                     {39, u"DR83", 41062},
    {39, u"DRKW", 41436},                     {40, u"DN28 DS48", 41058},
    {40, u"DR83", 41063},                     {40, u"DXUZ DRKW", 10577},
    {41, u"DN28 DS48", 41059},                {41, u"DXUZ", 10576},
    {42, u"DXUZ", 41059},
};

// Returns the text number of the first row that has this kind and lists the product, or 0, on
// which valueRule falls back to the option's own name. For kind 40 and product DXUZ, the rows with
// DN28 DS48 and DR83 do not match and the next one gives 10577.
int GeneratorProductTextNumber(int kind, const CZString& product) {
    if (product.IsEmpty()) return 0;
    for (const GeneratorProductText& row : kGeneratorProductTexts) {
        if (row.kind != kind) continue;
        const std::u16string products(row.products);
        std::size_t start = 0;
        // Walks the blank-separated ids and compares whole words, so part of an id does not match.
        // In "DN28 DS48" the words span 0 to 4 and 5 to 9. For the last word find returns npos,
        // end becomes the size 9, and start moves to 10, which ends the loop.
        while (start < products.size()) {
            std::size_t end = products.find(u' ', start);
            if (end == std::u16string::npos) end = products.size();
            if (product.Compare(products.substr(start, end - start).c_str()) == 0) return row.text;
            start = end + 1;
        }
    }
    return 0;
}

// Asks whether the option could take the value, not whether it is set to it now. An option without
// capabilities supports nothing.
bool GeneratorSupports(FeatureServices& features, const FeatureIdWithContext& feature, int value) {
    std::unique_ptr<const OptionCapability> capability = features.GetOptionFeature(feature).GetOptionCapabilities();
    return capability && capability->ValueIsSupported(ValueId(static_cast<DataModelIds::tagValueEnum>(value)));
}
}  // namespace

// Both pointers may be null. Without strings, numbered texts come from TextResourceLoader but the
// words of values and features are empty; without product, the id and the model name are empty.
UIDataDrivenStringGenerator::UIDataDrivenStringGenerator(FeatureServices& features, ProductStringLoader* strings,
                                                         ProductData* product)
    : m_features(features), m_strings(strings), m_product(product) {}

UIDataDrivenStringGenerator::~UIDataDrivenStringGenerator() = default;

CZString UIDataDrivenStringGenerator::getPrinterName() const { return PrinterNameOf(m_features); }

// Gives an empty name both when the option cannot be read and when it holds a default-constructed
// ValueId, so an empty value is not turned into a display string.
CZString UIDataDrivenStringGenerator::PrinterNameOf(FeatureServices& features) {
    ValueId value;
    if (!features.GetOptionFeature(GeneratorPath({FeatureIds::kZdrvPrinterName}))
             .GetValue(value, FeatureRef::UFAE_NO_ASSERT) ||
        value == ValueId())
        return CZString();
    return value.GetDisplayString();
}

// An unlisted kind returns defaultText, so a control with a plain text of its own passes through
// unchanged. boundFeature matters only to kinds 6, 13, 27 and 69, and the features list only to
// kinds 1, 6, 18 and 28; the other kinds read m_features, the product or constants.
CZString UIDataDrivenStringGenerator::generateString(const ListOfFeaturesRef& features, const CZString& defaultText,
                                                     int kind, int boundFeature) const {
    switch (kind) {
        case 1:
            return getFamilyText(features);
        case 6:
            return getRangeText(features, boundFeature);
        case 7:
            return productName();
        case 8:
            return getPrinterName();
        case 9:
            return GeneratorFormat(text(471), getPrinterName().c_str());
        case 10:
            return GeneratorFormat(text(466), UIBuildSettings::kVersionAndBuildDate);
        case 11:
            return GeneratorFormat(text(468), UIBuildSettings::kCopyrightFirstYear, UIBuildSettings::kCopyrightLastYear);
        case 12:
            return GeneratorFormat(text(469), UIBuildSettings::kCopyrightYear);
        // Here 13 names the bound feature, whereas in valueRule the same number names a value; the
        // two switches do not share the meaning of every kind.
        case 13:
            return m_strings != nullptr ? m_strings->GetStringForFeature(boundFeature) : CZString();
        case 18:
            return faxSendTime(features);
        case 20: {
            CZString result = text(10112);
            result += u" ";
            result += GeneratorString(m_features, {441});
            return result;
        }
        case 21:
            return GeneratorFormat(text(1394), GeneratorString(m_features, {437}).c_str());
        case 22:
            return GeneratorFormat(text(11042), GeneratorString(m_features, {2002}).c_str());
        // Appends the limits to the label: a range of 1 to 999 gives text 10252 followed by "
        // (1-999)". Without a declared range the whole text is empty, label included.
        case 23: {
            int lower = 0, upper = 0;
            if (!GeneratorIntegerRange(m_features, {2149}, lower, upper)) return CZString();
            CZString result = text(10252);
            result += u" ";
            result += GeneratorFormat(CZString(u"(%d-%d)"), lower, upper);
            return result;
        }
        case 26:
            return GeneratorString(m_features, {2215});
        // Describes the tray that the bound feature is set to at the moment; an unset feature
        // passes kGeneratorNone on to getTrayText.
        case 27:
            return getTrayText(static_cast<DataModelIds::tagValueEnum>(GeneratorOption(m_features, boundFeature)));
        case 28: {
            const FeatureIdWithContext path = UIData::makePathFeatureContext({477, 210, 168}, features);
            // Preset because the result of the read is not tested: the media handler gets a
            // defined value even if the feature cannot be read.
            ValueId size(static_cast<DataModelIds::tagValueEnum>(kGeneratorNone));
            m_features.GetOptionFeature(path).GetValue(size, FeatureRef::UFAE_NO_ASSERT);
            const CZString name = m_features.GetMediaHandlerRef().GetPageSize(size).GetDisplayString();
            return GeneratorFormat(text(40940), name.c_str());
        }
        // Uses the same frame text as kind 28, but the size words are computed from a width, a
        // length and their units instead of being looked up by a page size value.
        case 29: {
            Dimension width, length;
            m_features.GetDimensionFeature(GeneratorPath({434})).GetValue(width, FeatureRef::UFAE_NO_ASSERT);
            m_features.GetDimensionFeature(GeneratorPath({435})).GetValue(length, FeatureRef::UFAE_NO_ASSERT);
            const ValueId units(static_cast<DataModelIds::tagValueEnum>(GeneratorOption(m_features, 436)));
            const CZString size = PageSizeDictionaryEntry::GetPageSizeStringFromDimensions(width, length, units, true);
            return GeneratorFormat(text(40940), size.c_str());
        }
        // An unset driver language also ends in 11072, since only the one value selects 11071.
        case 30:
            return text(GeneratorOption(m_features, FeatureIds::kZdrvDriverPdl) == ValueIds::kZdrvDriverPdl_PdlPs
                            ? 11071
                            : 11072);
        case 34: {
            const FeatureIdWithContext operations = GeneratorPath({619});
            if (!m_features.IsFeatureSupported(operations, true)) return CZString();
            std::unique_ptr<const OptionCapability> capability =
                m_features.GetOptionFeature(operations).GetOptionCapabilities();
            return capability ? capability->GetCombinedOptionCbrButtonMsg() : CZString();
        }
        case 54:
            return GeneratorFormat(text(42362), 1);
        case 55:
        // Both kinds show a range found under feature 739. Kind 55 takes feature 2322 with text
        // 42368 and kind 56 takes feature 741 with text 42369, so the two choices on kind must
        // stay in step.
        case 56: {
            int lower = 0, upper = 0;
            if (!GeneratorIntegerRange(m_features, {739, kind == 55 ? 2322 : 741}, lower, upper)) return CZString();
            return GeneratorFormat(text(kind == 55 ? 42368 : 42369), lower, upper);
        }
        case 57:
        case 67:
            return bookletTrimRange(kind);
        // The limits are not shown; the upper one only selects the text. An upper limit of 100
        // gives 356, while 400 gives 601.
        case 58: {
            int lower = 0, upper = 0;
            if (!GeneratorIntegerRange(m_features, {120}, lower, upper)) return CZString();
            return text(upper == 100 ? 356 : 601);
        }
        // Four frame texts around the same words, those of the proof print job type.
        case 60:
        case 61:
        case 64:
        case 65: {
            const int format = kind == 60 ? 42166 : kind == 61 ? 42165 : kind == 64 ? 42150 : 42152;
            return GeneratorFormat(text(format), getStringForValue(V(ValueIds::kZdrvJobType_ProofPrint)).c_str());
        }
        case 62:
        case 63:
            return GeneratorFormat(text(kind == 62 ? 42141 : 42134), getTonerSaverText().c_str());
        case 66:
            return text(m_features.IsFeatureSupported(GeneratorPath({332, 823, 346}), true) ? 10440 : 10517);
        // Shows the current value of the feature whose range kind 55 shows. It starts at 0 because
        // the result of the read is not tested.
        case 68: {
            int pads = 0;
            m_features.GetIntegerFeature(GeneratorPath({739, 2322})).GetValue(pads, FeatureRef::UFAE_NO_ASSERT);
            return GeneratorFormat(text(42370), pads);
        }
        case 69:
            return passcodeLengthHint(boundFeature);
        case 70:
            return GeneratorOption(m_features, FeatureIds::kWebLinkSupportBranding) == kGeneratorBrandingVantra
                       ? text(10463)
                       : defaultText;
        // Unlike kind 70, this tells a missing branding from a different one: unset keeps the
        // default text, the matching branding gives 10470, and another branding blanks the text.
        case 71: {
            const int branding = GeneratorOption(m_features, FeatureIds::kWebLinkSupportBranding);
            if (branding == kGeneratorNone) return defaultText;
            return branding == kGeneratorBrandingVantra ? text(10470) : CZString();
        }
        // Builds a scale legend with the limits at the ends and a literal 0 between them, 27
        // blanks on either side. A range of -5 to 5 prints -5, 27 blanks, 0, 27 blanks, 5. The 0
        // is not computed from the limits.
        case 73: {
            int lower = 0, upper = 0;
            if (!GeneratorIntegerRange(m_features, {152}, lower, upper)) return CZString();
            const std::u16string blanks(27, u' ');
            const std::u16string scale = u"%d" + blanks + u"0" + blanks + u"%d";
            return GeneratorFormat(CZString(scale.c_str()), lower, upper);
        }
        default:
            return defaultText;
    }
}

// Production printers are named after their installed driver, found through the printer name.
// Others use the model name, where five family names act as placeholders for translated texts.
CZString UIDataDrivenStringGenerator::productName() const {
    if (isProductionProduct()) {
        Printer printer(getPrinterName(), false);
        PrintDriver driver;
        // The handle comes from the local printer object, which therefore has to stay in scope
        // until GetDriverName has returned.
        return driver.GetDriverName(printer.GetPrinterHandle(false));
    }
    const CZString model = m_product != nullptr ? m_product->GetModelName() : CZString();
    static const struct {
        const char16_t* model;
        int text;
    } placeholders[] = {{u"zdrv-upd-family_m", 40970}, {u"zdrv-upd-family_e", 40971}, {u"zdrv-upd-family_d", 40973},
                        {u"zdrv-upd-family_g", 40972}, {u"zdrv-upd-family_v", 40974}};
    // The model must equal a placeholder exactly. Any other name is returned as it is, and so is
    // the empty name used when there is no product data.
    for (const auto& placeholder : placeholders)
        if (model.Compare(placeholder.model) == 0) return text(placeholder.text);
    return model;
}

CZString UIDataDrivenStringGenerator::faxSendTime(const ListOfFeaturesRef& features) const {
    const ListOfFeaturesRef fax = features.GetListOfFeatures(GeneratorFeature(332));
    // Any other choice, or none, gives the text without a time, and the clock features are not
    // read at all.
    if (GeneratorOption(fax.GetOptionFeature(GeneratorFeature(2327))) != kGeneratorFaxSendAt) return text(1367);
    // Hour and minute are stored as strings, so they pass through Number before they can be
    // formatted with %d.
    auto number = [&fax](int feature) {
        CZString value;
        fax.GetStringFeature(GeneratorFeature(feature)).GetValue(value, FeatureRef::UFAE_NO_ASSERT);
        return static_cast<uint16_t>(Number(value).GetIntValue(0.0));
    };
    const uint16_t hour = number(2324), minute = number(2325);
    // LOCALE_ITIME is "1" for a 24-hour clock and "0" for a 12-hour clock. The buffer is zeroed
    // first, so if the call fails _wtoi yields 0 and the 12-hour pattern is used. On a 12-hour
    // clock, hour 9 and minute 5 without the PM value give "9:05 AM"; %02d keeps the minute at two
    // digits.
    WCHAR clock[3] = {};
    GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_ITIME, clock, 3);
    const char16_t* pattern = u"%d:%02d";
    if (_wtoi(clock) != 1)
        pattern = GeneratorOption(fax.GetOptionFeature(GeneratorFeature(2326))) == kGeneratorPm ? u"%d:%02d PM"
                                                                                               : u"%d:%02d AM";
    const CZString time = GeneratorFormat(CZString(pattern), static_cast<int>(hour), static_cast<int>(minute));
    return GeneratorFormat(text(1368), time.c_str());
}

// Serves kinds 57 and 67 from the same limits: 67 puts them into a sentence, 57 joins them as a
// bare range with a unit at the end.
CZString UIDataDrivenStringGenerator::bookletTrimRange(int kind) const {
    std::unique_ptr<const RangeOfDimensionCapability> range =
        m_features.GetDimensionFeature(GeneratorPath({209, 769, 759})).GetRangeOfDimensionCapabilities();
    if (!range) return CZString();
    Dimension minimum, maximum;
    range->GetRangeValues(minimum, maximum);
    if (minimum == Dimension() && maximum == Dimension()) return CZString();  // none declared
    // The display unit also sets the precision, two decimals for inches and one for millimeters,
    // so both limits are written alike.
    const bool inches = GeneratorOption(m_features, 762) == kGeneratorInches;
    const Dimension::UnitsEnum units = inches ? Dimension::INCHES : Dimension::MILLIMETERS;
    const unsigned decimals = inches ? 2 : 1;
    const CZString lower = minimum.GetStringValue(units, decimals, 0.499999, false, true);
    const CZString upper = maximum.GetStringValue(units, decimals, 0.499999, false, true);
    // This text takes three strings, and the upper limit fills the last two.
    if (kind == 67) return GeneratorFormat(text(42800), lower.c_str(), upper.c_str(), upper.c_str());
    CZString result = lower;
    result += u" - ";
    result += upper;
    // The unit is written once, after the upper limit, and no blank is put before it. Text 164 has
    // to bring its own if it needs one.
    if (inches)
        result += u"\"";
    else
        result += text(164);
    return result;
}

CZString UIDataDrivenStringGenerator::passcodeLengthHint(int field) const {
    const UIFeatureValueHelper limits(m_features);
    bool applies = false;
    const int minimum = limits.getMinCharacters(field, applies);
    const int maximum = limits.getMaxCharacters(field, applies);
    const bool digits = limits.isNumericOnly(field);
    // Equal limits use a text with one number, different ones a text with two. A digits-only field
    // of 4 to 4 gives 11294 with 4, and one of 4 to 8 gives 11295 with 4 and 8.
    if (minimum == maximum) return GeneratorFormat(text(digits ? 11294 : 11303), minimum);
    return GeneratorFormat(text(digits ? 11295 : 11304), minimum, maximum);
}

// The option brings its kind, its value and its own text; valueRule returns that text for many
// kinds when no special case applies.
CZString UIDataDrivenStringGenerator::getProductSpecificString(const ListOfFeaturesRef& features,
                                                               const UIOptionData& option) const {
    return valueRule(Asker::Option, features, option.getStringKind(), option.getValue(), option.getText());
}

CZString UIDataDrivenStringGenerator::getValueString(const ListOfFeaturesRef& features,
                                                     const UIFeatureObserverData* summary,
                                                     DataModelIds::tagValueEnum value) const {
    // A missing summary is an accepted input and gives an empty text. Kind and text are both
    // looked up for the value, so one summary can follow different rules for different values.
    if (summary == nullptr) return CZString();
    return valueRule(Asker::Summary, features, summary->getValueStringKind(value), value, summary->getValueText(value));
}

// Menu items pass an empty name, which is why the rules in valueRule that return or format name
// turn menu callers away first.
CZString UIDataDrivenStringGenerator::getMenuItemText(const ListOfFeaturesRef& features,
                                                      const UIMenuItemBaseData& item) const {
    return valueRule(Asker::Menu, features, item.getStringKind(), V(item.getValue()), CZString());
}

// The kind selects the rule and the asker decides whether it applies. A rule that does not serve
// the asker breaks out of the switch and so ends, like an unknown kind, in the empty string at the
// bottom. A new rule that returns name should exclude Menu in the same way.
CZString UIDataDrivenStringGenerator::valueRule(Asker asker, const ListOfFeaturesRef& features, int kind,
                                                DataModelIds::tagValueEnum value, const CZString& name) const {
    const bool option = asker == Asker::Option, summary = asker == Asker::Summary, menu = asker == Asker::Menu;
    const CZString id = productId();
    switch (kind) {
        case 0:
            if (option) return name;
            // An entry without a text shows the value's words, not its keyword.
            if (summary) return name.IsEmpty() ? valueText(value) : name;
            break;
        case 1:
            return getFamilyText(features);
        // The special texts need both the one controller family and a list that is the job itself.
        // Otherwise options and menu items get the same answer as for kind 1.
        case 2:
        case 3:
            if (summary) break;
            if (controllerFamily() == ValueIds::kZdrvPrinterControllerFamily_ZdrvCaldris &&
                features.GetFeatureIdWithContextRef().GetFeatureId().GetFeatureEnum() == FeatureIds::kZdrvJob)
                return text(kind == 2 ? 42213 : 42211);
            return getFamilyText(features);
        case 5:
            return valueText(value);
        case 13:
            // For production printers the bin table goes first, because it depends on the
            // finisher. If it has no entry, found stays false and the general words of the value
            // are used.
            if (isProductionProduct()) {
                bool found = false;
                CZString product = getProductDependentText(value, found);
                if (found) return product;
            }
            return valueText(value);
        case 14:
            return appendMediaTypeSuffix(features, valueText(value), value);
        // The option's own text is the format string here and must suit a single string argument.
        // The kind chooses which string feature of the list is filled in: 15 reads 2154, 16 reads
        // 2155 and 17 reads 2153.
        case 15:
        case 16:
        case 17: {
            if (!option) break;
            const int location = kind == 15 ? 2154 : kind == 16 ? 2155 : 2153;
            CZString where;
            features.GetStringFeature(GeneratorFeature(location)).GetValue(where, FeatureRef::UFAE_NO_ASSERT);
            return GeneratorFormat(name, where.c_str());
        }
        case 19: {
            if (menu) break;
            bool booklet = false;
            m_features.GetBooleanFeature(GeneratorPath({216}))
                .GetValue(booklet, static_cast<FeatureRef::UnsupportedFeatureAssertEnum>(1));
            return text(booklet ? 10290 : 10029);
        }
        // Text 1681 appears only when the family matches, feature 247 is supported and its current
        // value is false; every other combination ends in 40775.
        case 24: {
            if (!option) break;
            const FeatureIdWithContext color = GeneratorPath({247});
            if (controllerFamily() == ValueIds::kZdrvPrinterControllerFamily_ZdrvQuenta &&
                m_features.IsFeatureSupported(color, true)) {
                bool supported = false;
                m_features.GetFeatures().GetBooleanFeature(GeneratorFeature(247)).GetValue(supported,
                                                                                          FeatureRef::UFAE_NO_ASSERT);
                return text(supported ? 40775 : 1681);
            }
            return text(40775);
        }
        case 25:
            if (!option) break;
            return id.Compare(u"DS83") == 0 ? text(41438) : name;
        case 27:
            return getTrayText(value);
        case 31:
        case 32:
        case 33: {
            if (!option) break;
            // Product data with a non-blank entry here overrides the finisher and family logic of
            // all three kinds.
            if (m_product != nullptr && !m_product->GetInfo(CZString(u"ZCPT_SUPPORT")).IsBlank())
                return getStringForValue(value);
            const int finisher = GeneratorOption(m_features, FeatureIds::kZdrvDeviceOptionalFinisher);
            if (kind == 31) {
                // Kind 31 ignores the finisher. Outside this family the option has no text, and
                // within it one product has a text of its own.
                if (controllerFamily() != ValueIds::kZdrvPrinterControllerFamily_ZdrvFennic) return CZString();
                return id.Compare(u"PJSY") == 0 ? text(11073) : name;
            }
            // Text 10302 belongs to finisher 8888 under kind 32 but to finisher 7866 under kind
            // 33, so the two lines cannot share one mapping.
            if (kind == 32) return finisher == 8888 ? text(10302) : finisher == 7866 ? text(10486) : name;
            return text(finisher == 7866 ? 10302 : 40994);
        }
        case 35:
        case 36:
        case 37:
        case 38:
        case 39:
        case 40:
        case 41:
        case 42: {
            if (!option) break;
            // Kinds 35 and 36 belong to one controller family and 37 to 42 to another. The wrong
            // family gives an empty text, while the right family with an unlisted product keeps
            // the option's own name.
            if (controllerFamily() != (kind <= 36 ? ValueIds::kZdrvPrinterControllerFamily_ZdrvFennic
                                                  : ValueIds::kZdrvPrinterControllerFamily_ZdrvOstrel))
                return CZString();
            const int number = GeneratorProductTextNumber(kind, id);
            return number != 0 ? text(number) : name;
        }
        case 43: {
            if (!summary) break;
            const int position = GeneratorOption(m_features, 661);
            // Three cases: not set gives 11109, value 9501 gives 11111 and any other value 11110.
            return text(position == kGeneratorNone ? 11109 : position == 9501 ? 11111 : 11110);
        }
        case 45:
        case 46: {
            if (!option) break;
            const int pdl = GeneratorOption(m_features, FeatureIds::kZdrvDriverPdl);
            // The two kinds differ only for PdlPclxl: kind 46 then gives 10540 and kind 45 gives
            // 308. PdlPs gives 10540 for both.
            return text(pdl == ValueIds::kZdrvDriverPdl_PdlPs ||
                                (kind == 46 && pdl == ValueIds::kZdrvDriverPdl_PdlPclxl)
                            ? 10540
                            : 308);
        }
        case 47:
        case 48:
        case 49:
            if (!option) break;
            // The kind alone fixes which value is described; the option's own value is not used.
            return getStringForValue(V(kind == 47 ? 6381 : kind == 48 ? 6386 : 6391));
        case 50:
        case 51:
            if (!summary) break;
            if (controllerFamily() == ValueIds::kZdrvPrinterControllerFamily_ZdrvQuillsp)
                return text(kind == 50 ? 40152 : 40150);
            return text(kind == 50 ? 40101 : 40100);
        case 59:
            if (menu) break;
            // Only with this finisher does the value choose the text, 11217 for 8039 and 11218 for
            // the rest. With any other finisher the given name stays.
            if (GeneratorOption(m_features, FeatureIds::kZdrvDeviceOptionalFinisher) == 8890)
                return text(value == 8039 ? 11217 : 11218);
            return name;
        case 72:
            if (!menu) break;
            return LoadColorPhraseText(GeneratorOption(m_features, 2258), value);
        default:
            break;
    }
    return CZString();
}

// If a product loader exists, its answer is final: an empty result is not looked up again in
// TextResourceLoader.
CZString UIDataDrivenStringGenerator::text(int number) const {
    const UINT id = static_cast<UINT>(number);
    return m_strings != nullptr ? m_strings->LoadStringW(id) : TextResourceLoader::LoadStringW(id);
}

// Read anew on each call, so a text follows a change of the setting. An unset family comes back as
// kGeneratorNone.
int UIDataDrivenStringGenerator::controllerFamily() const {
    return GeneratorOption(m_features, FeatureIds::kZdrvPrinterControllerFamily);
}

// An empty id equals none of the listed products, so without product data callers take their
// general branch and productionGroup gives None.
CZString UIDataDrivenStringGenerator::productId() const {
    return m_product != nullptr ? m_product->GetPrinterProductUniqueId() : CZString();
}

UIDataDrivenStringGenerator::ProductionGroup UIDataDrivenStringGenerator::productionGroup() const {
    const CZString id = productId();
    for (const char16_t* a : kGeneratorGroupA)
        if (id.Compare(a) == 0) return ProductionGroup::A;
    for (const char16_t* b : kGeneratorGroupB)
        if (id.Compare(b) == 0) return ProductionGroup::B;
    return ProductionGroup::None;
}

bool UIDataDrivenStringGenerator::isProductionProduct() const { return productionGroup() != ProductionGroup::None; }

// Finds the row with the group and bin that also lists the finisher, then takes its number for the
// case with or without an inserter. The result 0 means that there is no special text.
int UIDataDrivenStringGenerator::BinTextNumber(ProductionGroup group, int finisher, bool inserter, int bin) {
    if (group == ProductionGroup::None) return 0;
    const UIProductionBinRows::Group wanted =
        group == ProductionGroup::A ? UIProductionBinRows::kGroupA : UIProductionBinRows::kGroupB;
    for (std::size_t i = 0; i < UIProductionBinRows::kRowCount; ++i) {
        const UIProductionBinRows::Row& row = UIProductionBinRows::kRows[i];
        if (row.group != wanted || row.bin != bin) continue;
        // Only the first finisherCount entries are valid. If the finisher is not among them the
        // outer loop goes on, since a later row may hold the same bin for other finishers.
        for (int at = 0; at < row.finisherCount; ++at) {
            if (row.finishers[at] == finisher) return inserter ? row.with : row.without;
        }
    }
    return 0;
}

// Gives the words for a setting left to the printer. The top-level list and three named features
// get a text chosen by controller family; other lists get one that depends on whether several
// special pages are being edited at once.
CZString UIDataDrivenStringGenerator::getFamilyText(const ListOfFeaturesRef& features) const {
    const FeatureIdWithContext& list = features.GetFeatureIdWithContextRef();
    const int feature = list.GetFeatureId().GetFeatureEnum();
    // The comparison uses the full context, not just the last feature id, so a nested list is not
    // taken for the top-level one.
    if (list == m_features.GetFeatures().GetFeatureIdWithContextRef() || feature == 567 || feature == 597 ||
        feature == 816) {
        return text(controllerFamily() == ValueIds::kZdrvPrinterControllerFamily_ZdrvQuillsp ? 400 : 10133);
    }
    bool multiEdit = false;
    m_features.GetFeatures()
        .GetBooleanFeature(GeneratorPath({FeatureIds::kZdrvPrivUiSpecialPagesIsMultiEdit}))
        .GetValue(multiEdit);
    return text(multiEdit ? 10135 : 10134);
}

// found reports whether the answer applies; the caller tests it instead of the string. Outside the
// production groups only the post-fuser inserter has an answer here, its ordinary value string.
CZString UIDataDrivenStringGenerator::getProductDependentText(DataModelIds::tagValueEnum bin, bool& found) const {
    found = false;
    const ProductionGroup group = productionGroup();
    if (group == ProductionGroup::None) {
        if (bin != ValueIds::kMedia_PostFuserInserter) return CZString();
        found = true;
        return getStringForValue(bin);
    }
    const int finisher = GeneratorOption(m_features, FeatureIds::kZdrvDeviceOptionalFinisher);
    // The bin rows are keyed by finisher, so without one there is nothing to look up.
    if (finisher == kGeneratorNone) return CZString();
    // The inserter is considered only for group A. Group B therefore takes the number for
    // "without", whatever the inserter option says.
    const bool inserter =
        group == ProductionGroup::A &&
        GeneratorOption(m_features, FeatureIds::kZdrvDeviceOptionalInserter) == kGeneratorInserterInstalled;
    const int number = BinTextNumber(group, finisher, inserter, bin);
    if (number == 0) return CZString();
    found = true;
    return text(number);
}

CZString UIDataDrivenStringGenerator::getStringForValue(DataModelIds::tagValueEnum value) const {
    return m_strings != nullptr ? m_strings->GetStringForValue(value) : CZString();
}

// Tries the product's own words first, then the special cases for no value and for trays of the
// interface's list, and last the display string. The order matters: a product string wins over the
// rules below it.
CZString UIDataDrivenStringGenerator::valueText(DataModelIds::tagValueEnum value) const {
    CZString product = getStringForValue(value);
    if (!product.IsEmpty()) return product;
    // No value: the words of the setting left to the printer, not the keyword.
    if (value == kGeneratorNone) return getFamilyText(m_features.GetFeatures());
    // A tray of the UI's own list reads as the printer's tray it stands for.
    if (ValueId(value).IsAssociatedWithThisFeature(FeatureId(static_cast<DataModelIds::tagFeatureEnum>(
            FeatureIds::kZdrvPrivUiTray)))) {
        // This test must stay in front of getTrayText. That method hands a value it does not find
        // in the interface's list back to valueText, so calling it untested would make the two
        // methods call each other without end.
        if (GeneratorSupports(m_features, GeneratorPath({FeatureIds::kZdrvPrivUiTray}), value)) return getTrayText(value);
        return printerTrayText(value);
    }
    return ValueId(value).GetDisplayString();
}

// Looks up the words of the printer tray behind an interface tray. It calls neither valueText nor
// getTrayText, so it ends the chain of fallbacks.
CZString UIDataDrivenStringGenerator::printerTrayText(DataModelIds::tagValueEnum uiTray) const {
    const int tray = UIData::MapUITrayValueToTrayValue(uiTray);
    // A result that is unspecified or equal to the input means there is no separate printer tray
    // to name, and the display string of the interface's value is used.
    if (tray != ValueIds::kAny_Unspecified && tray != uiTray) {
        CZString words = getStringForValue(static_cast<DataModelIds::tagValueEnum>(tray));
        if (!words.IsEmpty()) return words;
    }
    return ValueId(uiTray).GetDisplayString();
}

// Works in three steps: find which list the value belongs to, read the details of that tray from
// the tray collection, then choose the words. Details affect only the first and fifth tray; the
// rest are named by valueText or printerTrayText.
CZString UIDataDrivenStringGenerator::getTrayText(const DataModelIds::tagValueEnum& tray) const {
    int target = kGeneratorNone;
    bool uiBranch = false;
    // The printer's own list is tested first, so a value supported by both lists is treated as a
    // printer tray and uiBranch stays false.
    if (GeneratorSupports(m_features, GeneratorPath({FeatureIds::kMediaCol, FeatureIds::kInputTray}), tray)) {
        target = tray;
    } else if (GeneratorSupports(m_features, GeneratorPath({FeatureIds::kZdrvPrivUiTray}), tray)) {
        // The tray collection is searched by printer tray name, so an interface value has to be
        // translated before the loop.
        target = UIData::MapUITrayValueToTrayValue(tray);
        uiBranch = true;
    } else {
        return valueText(tray);
    }

    // These stay at kGeneratorNone if no entry matches or a detail is not specified, and the
    // special cases below then do not apply.
    int feed = kGeneratorNone, path = kGeneratorNone, fuser = kGeneratorNone;
    ListOfValuesRef trays = m_features.GetListOfValues(GeneratorPath({FeatureIds::kInputTraysCol}));
    const unsigned count = trays.GetNumItems();
    for (unsigned i = 0; i < count; ++i) {
        ListOfFeaturesRef item = trays.GetListOfFeatures(i);
        // The first entry with the wanted name is used; the break at the end of the loop body
        // stops the search there.
        if (GeneratorOption(item.GetOptionFeature(GeneratorPath({FeatureIds::kTrayName}))) != target) continue;
        auto read = [&item](int feature, int& out) {
            OptionFeatureRef option = item.GetOptionFeature(GeneratorPath({feature}));
            // Only a specified option replaces the preset value.
            if (option.IsSpecified()) out = GeneratorOption(option);
        };
        read(FeatureIds::kTrayFeedAllowable, feed);
        read(kGeneratorTrayPath, path);
        read(FeatureIds::kTrayFuserPosition, fuser);
        break;
    }

    const CZString id = productId();
    // The order of the tests is their priority. The controller family decides before any tray
    // detail, then the product id, then feed, path and fuser. With feed 9605 and path 9854
    // together the answer is 14005, because feed is tested before path.
    auto trayOne = [&]() {
        if (controllerFamily() == ValueIds::kZdrvPrinterControllerFamily_ZdrvQuenta)
            return text(id.Compare(u"1833") == 0 || id.Compare(u"1873") == 0 ? 10349 : 300);
        if (uiBranch && (id.Compare(u"9233") == 0 || id.Compare(u"9933") == 0)) return text(300);
        if (feed == 9605 || feed == 9607) return text(14005);
        if (path == 9854) return text(10523);
        if (fuser == 9849) return text(36055);
        return text(10349);
    };
    // The first and fifth trays have different numbers in the two lists, so uiBranch must be
    // settled before they can be recognized.
    const int one = uiBranch ? 20150 : 7153;
    const int five = uiBranch ? 20154 : 7157;
    if (tray == one) return trayOne();
    if (tray == five) return text(path == 9854 ? 388 : 10353);
    // A numbered tray of the UI's list reads as the printer's tray of that number.
    if (uiBranch && tray >= ValueIds::kZdrvPrivUiTray_ZdrvPrivUiTray_1 &&
        tray <= ValueIds::kZdrvPrivUiTray_ZdrvPrivUiTray_9ManualFeed)
        return valueText(static_cast<DataModelIds::tagValueEnum>(target));
    // valueText would be the wrong call here: for a supported interface tray without product words
    // it leads straight back into this method.
    if (uiBranch) return printerTrayText(tray);
    return valueText(tray);
}

CZString UIDataDrivenStringGenerator::appendMediaTypeSuffix(const ListOfFeaturesRef& features, const CZString& name,
                                                            DataModelIds::tagValueEnum mediaType) const {
    // Ordered stock has the suffix in every case. Pre-cut tabs get it only if at least one of the
    // three features below is supported in the context of this list; the first hit ends the loop.
    bool suffixed = mediaType == ValueIds::kMediaType_ZdrvOrderedStock;
    if (mediaType == ValueIds::kMediaType_PreCutTabs) {
        for (int feature :
             {FeatureIds::kXSide1ImageShift, FeatureIds::kMediaOrderCount, FeatureIds::kZdrvPrivUiTabMargin}) {
            if (m_features.IsFeatureSupported(UIData::makeDataModelFeatureContext(feature, features), true)) {
                suffixed = true;
                break;
            }
        }
    }
    if (!suffixed) return name;
    CZString result = name;
    // No blank is inserted, so the suffix text must start with one if it is to stand apart from
    // the name.
    result += text(40047);
    return result;
}

// Handles page ranges and the two booklet gutter features; any other feature gives an empty
// string.
CZString UIDataDrivenStringGenerator::getRangeText(const ListOfFeaturesRef& features, int feature) const {
    const FeatureId id(static_cast<DataModelIds::tagFeatureEnum>(feature));
    CZString result;
    if (feature == FeatureIds::kPageRanges) {
        const RangeOfInteger range =
            features.GetRangeFeature(id).GetRangeCapabilities()->GetLargestAndSmallestRangeValues();
        // The bounds are turned into strings first, so text 1389 needs two string placeholders,
        // not %d.
        const CZString lower = Number(static_cast<LONG>(range.GetLowerBound())).GetStringValue(0, 0.0, true, false, true);
        const CZString upper = Number(static_cast<LONG>(range.GetUpperBound())).GetStringValue(0, 0.0, true, false, true);
        result.Format(text(1389).c_str(), lower.c_str(), upper.c_str());
        return result;
    }
    if (feature != FeatureIds::kZdrvBookletGutterDimensionX && feature != FeatureIds::kZdrvBookletGutterCreepX)
        return result;
    Dimension minimum, maximum;
    features.GetIntegerFeature(id).GetRangeCapabilities()->GetDimensionRangeValues(minimum, maximum);
    // The gutter itself is shown in whole points, the creep with one decimal.
    const unsigned decimals = feature == FeatureIds::kZdrvBookletGutterDimensionX ? 0 : 1;
    result = text(feature == FeatureIds::kZdrvBookletGutterDimensionX ? 10229 : 10230);
    // The result has the shape "label (minimum - maximum unit)", with both limits in points and
    // text 12000 as the unit.
    result += u" (";
    result += minimum.GetStringValue(Dimension::POINTS, decimals, 0.499999, false, true);
    result += u" - ";
    result += maximum.GetStringValue(Dimension::POINTS, decimals, 0.499999, false, true);
    result += u" ";
    result += text(12000);
    result += u")";
    return result;
}

// Text 41300 is used only when the feature is unsupported and the controller family is a different
// one; either condition alone is enough for 1375.
CZString UIDataDrivenStringGenerator::getTonerSaverText() const {
    if (m_features.IsFeatureSupported(GeneratorPath({FeatureIds::kTonerSaver}), true)) return text(1375);
    return text(controllerFamily() == ValueIds::kZdrvPrinterControllerFamily_ZdrvOstrel ? 1375 : 41300);
}

// Replaces the application name placeholder, but only if the first delimited piece of the text is
// that placeholder; otherwise the source comes back unchanged. As the compared piece includes its
// delimiters, a delimiter other than % can never match.
CZString UIDataDrivenStringGenerator::substituteToken(wchar_t delimiter, const CZString& source) const {
    const int first = source.Find(delimiter);
    if (first < 0) return source;
    const int second = source.Find(delimiter, first + 1);
    if (second < 0) return source;
    // The + 1 keeps the closing delimiter. In "Print %APPNAME% now" the delimiters are at 6 and
    // 14, so 9 characters from position 6 are compared.
    if (source.Mid(first, second - first + 1).Compare(u"%APPNAME%") != 0) return source;
    CZString name;
    m_features.GetStringFeature(GeneratorPath({FeatureIds::kZdrvApplicationName}))
        .GetValue(name, FeatureRef::UFAE_NO_ASSERT);
    CZString result = source;
    // "Print %APPNAME% now" becomes "Print now" through the first replacement, and "Print
    // %APPNAME%" becomes "Print" through the second. Both must run before the general replacement
    // below, which would remove the placeholder and leave its blank behind.
    if (name.IsEmpty()) {
        // No application named: the placeholder goes with the blank that
        // joins it to the words, so the text does not start or end blank.
        result.Replace(u"%APPNAME% ", u"");
        result.Replace(u" %APPNAME%", u"");
    }
    // Runs for an empty name too, where it removes a placeholder that has no blank next to it.
    result.Replace(u"%APPNAME%", name.c_str());
    return result;
}
