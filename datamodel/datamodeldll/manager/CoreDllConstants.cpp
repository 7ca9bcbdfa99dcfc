/*
 * Defines the shared vocabulary strings that other code compares against or copies. The header
 * must stay included: a const object at namespace scope has internal linkage unless an earlier
 * extern declaration is visible, so without it users elsewhere would fail to link. C++ sets no
 * construction order between source files, so static initializers elsewhere must not read these
 * strings.
 */
#include "datamodel/datamodeldll/manager/CoreDllConstants.h"

namespace CoreDllConstants {

// The hyphens belong to the affixes, so they join without a separator: "zdrv-" directly begins
// "zdrv-priv-mkii-notifier".
const CZString kSupportedSuffix(u"-supported");
const CZString kDriverPrivatePrefix(u"zdrv-");
const CZString kContextFeatureSuffix(u"-context");
const CZString kStockLibraryFileName(u"NGStockLibrary.zcp");

// The index is the type number minus 24001: 24003 gives index 2, "dimension-range". Reordering
// entries renames types.
const CZString kCapabilityTypeNames[kCapabilityTypeNameCount] = {
    CZString(u"any"),        CZString(u"range"),         CZString(u"dimension-range"), CZString(u"features"),
    CZString(u"values"),     CZString(u"characters"),    CZString(u"required"),        CZString(u"user-definable"),
    CZString(u"is-supported"), CZString(u"list-of-ranges"),
};

const CZString kTrue(u"true");
const CZString kTrueUpper(u"TRUE");
const CZString kFalse(u"false");

const CZString kXmlValue(u"value");
const CZString kXmlSyntax(u"syntax");
// Standard XML attribute; with "preserve" it asks readers to keep white space in the element's
// text.
const CZString kXmlSpace(u"xml:space");
const CZString kXmlPreserve(u"preserve");
const CZString kXmlLowerBound(u"lower-bound");
const CZString kXmlUpperBound(u"upper-bound");
const CZString kXmlCrossFeed(u"cross-feed");
const CZString kXmlFeedDirection(u"feed-direction");
const CZString kXmlUnits(u"units");
const CZString kXmlType(u"type");

const CZString kSyntaxBoolean(u"boolean");
const CZString kSyntaxInteger(u"integer");
const CZString kSyntax1SetOf(u"1setOf");
const CZString kSyntaxCollection(u"collection");
const CZString kSyntaxKeyword(u"keyword");
const CZString kSyntaxRangeOfInteger(u"rangeOfInteger");
const CZString kSyntaxEnum(u"enum");
const CZString kSyntaxName(u"name");
const CZString kSyntaxText(u"text");
const CZString kSyntaxUri(u"uri");
const CZString kSyntaxMimeMediaType(u"mimeMediaType");
const CZString kSyntaxResolution(u"resolution");
const CZString kSyntaxOctetString(u"octetString");
const CZString kSyntaxDateTime(u"dateTime");

const CZString kCapabilitiesAttributes(u"capabilities-attributes");
const CZString kDefaultSettingsAttributes(u"default-settings-attributes");
const CZString kSupplementalDefaults(u"supplemental-defaults");
const CZString kPrinterDefaults(u"printer-defaults");
const CZString kCurrentSettings(u"current-settings");

const CZString kZpifDtdFileName(u"zpif-v02072.dtd");
// Carries no path separator, so a joined path must add one.
const CZString kZpifDtdFolder(u"DTDs");
const CZString kZpifOperationAttributes(u"zpif-operation-attributes");
const CZString kJobTemplateAttributes(u"job-template-attributes");
const CZString kClientDefaultAttributesCol(u"client-default-attributes-col");

const CZString kLineEnd(u"\r\n");
// Contains kLineEnd from its second character, so a search for "\r\n" also matches here.
const CZString kSoftLineEnd(u"\r\r\n");
const CZString kSpace(u" ");
const CZString kCommaSpace(u", ");
const CZString kDash(u"-");
const CZString kSlash(u"/");

}  // namespace CoreDllConstants
