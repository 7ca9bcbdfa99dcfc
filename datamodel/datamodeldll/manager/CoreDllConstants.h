#pragma once
// Constant strings of the job-ticket, capability and settings-XML vocabulary,
// made once at load and never changed. Compare against them or copy them.
#include "utilities/ground/CZString.h"
#include "datamodel/ground/KqCoreApi.h"

namespace CoreDllConstants {

// Feature keywords.
extern const CZString kSupportedSuffix;       // "-supported"
extern const CZString kDriverPrivatePrefix;   // "zdrv-"
extern const CZString kContextFeatureSuffix;  // "-context"
extern const CZString kStockLibraryFileName;  // "NGStockLibrary.zcp"

// Names of the capability types 24001 to 24010, in order.
enum { kCapabilityTypeNameCount = 10 };
extern const CZString kCapabilityTypeNames[kCapabilityTypeNameCount];

// Boolean words: "true"/"false" are written; "true" and "TRUE" are read.
extern const CZString kTrue;
extern const CZString kTrueUpper;
extern const CZString kFalse;

// Settings XML.
extern const CZString kXmlValue;
extern const CZString kXmlSyntax;
extern const CZString kXmlSpace;
extern const CZString kXmlPreserve;
extern const CZString kXmlLowerBound;
extern const CZString kXmlUpperBound;
extern const CZString kXmlCrossFeed;
extern const CZString kXmlFeedDirection;
extern const CZString kXmlUnits;
extern const CZString kXmlType;

// Value-syntax names.
extern const CZString kSyntaxBoolean;
extern const CZString kSyntaxInteger;
extern const CZString kSyntax1SetOf;
extern const CZString kSyntaxCollection;
extern const CZString kSyntaxKeyword;
extern const CZString kSyntaxRangeOfInteger;
extern const CZString kSyntaxEnum;
extern const CZString kSyntaxName;
extern const CZString kSyntaxText;
extern const CZString kSyntaxUri;
extern const CZString kSyntaxMimeMediaType;
extern const CZString kSyntaxResolution;
extern const CZString kSyntaxOctetString;
extern const CZString kSyntaxDateTime;

// Sections of the capabilities document.
extern const CZString kCapabilitiesAttributes;
extern const CZString kDefaultSettingsAttributes;
extern const CZString kSupplementalDefaults;
extern const CZString kPrinterDefaults;
extern const CZString kCurrentSettings;

// The job ticket: its document type definition, that file's folder, sections.
extern const CZString kZpifDtdFileName;  // "zpif-v02072.dtd"
extern const CZString kZpifDtdFolder;    // "DTDs"
extern const CZString kZpifOperationAttributes;
extern const CZString kJobTemplateAttributes;
extern const CZString kClientDefaultAttributesCol;

// Line ends and separators of descriptions.
extern const CZString kLineEnd;        // "\r\n"
extern const CZString kSoftLineEnd;    // "\r\r\n"
extern const CZString kSpace;          // " "
extern const CZString kCommaSpace;     // ", "
extern const CZString kDash;           // "-"
extern const CZString kSlash;          // "/"

}  // namespace CoreDllConstants
