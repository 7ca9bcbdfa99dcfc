#pragma once
// Constant strings of the job-ticket, capability and settings-XML vocabulary,
// made once at load and never changed. Compare against them or copy them.
#include "utilities/utilitiesdll/strings/CZString.h"
#include "datamodel/datamodeldll/KqCoreApi.h"

namespace CoreDllConstants {

// Feature keywords.
KQCORE_API extern const CZString kSupportedSuffix;       // "-supported"
KQCORE_API extern const CZString kDriverPrivatePrefix;   // "zdrv-"
KQCORE_API extern const CZString kContextFeatureSuffix;  // "-context"
KQCORE_API extern const CZString kStockLibraryFileName;  // "NGStockLibrary.zcp"

// Names of the capability types 24001 to 24010, in order.
enum { kCapabilityTypeNameCount = 10 };
KQCORE_API extern const CZString kCapabilityTypeNames[kCapabilityTypeNameCount];

// Boolean words: "true"/"false" are written; "true" and "TRUE" are read.
KQCORE_API extern const CZString kTrue;
KQCORE_API extern const CZString kTrueUpper;
KQCORE_API extern const CZString kFalse;

// Settings XML.
KQCORE_API extern const CZString kXmlValue;
KQCORE_API extern const CZString kXmlSyntax;
KQCORE_API extern const CZString kXmlSpace;
KQCORE_API extern const CZString kXmlPreserve;
KQCORE_API extern const CZString kXmlLowerBound;
KQCORE_API extern const CZString kXmlUpperBound;
KQCORE_API extern const CZString kXmlCrossFeed;
KQCORE_API extern const CZString kXmlFeedDirection;
KQCORE_API extern const CZString kXmlUnits;
KQCORE_API extern const CZString kXmlType;

// Value-syntax names.
KQCORE_API extern const CZString kSyntaxBoolean;
KQCORE_API extern const CZString kSyntaxInteger;
KQCORE_API extern const CZString kSyntax1SetOf;
KQCORE_API extern const CZString kSyntaxCollection;
KQCORE_API extern const CZString kSyntaxKeyword;
KQCORE_API extern const CZString kSyntaxRangeOfInteger;
KQCORE_API extern const CZString kSyntaxEnum;
KQCORE_API extern const CZString kSyntaxName;
KQCORE_API extern const CZString kSyntaxText;
KQCORE_API extern const CZString kSyntaxUri;
KQCORE_API extern const CZString kSyntaxMimeMediaType;
KQCORE_API extern const CZString kSyntaxResolution;
KQCORE_API extern const CZString kSyntaxOctetString;
KQCORE_API extern const CZString kSyntaxDateTime;

// Sections of the capabilities document.
KQCORE_API extern const CZString kCapabilitiesAttributes;
KQCORE_API extern const CZString kDefaultSettingsAttributes;
KQCORE_API extern const CZString kSupplementalDefaults;
KQCORE_API extern const CZString kPrinterDefaults;
KQCORE_API extern const CZString kCurrentSettings;

// The job ticket: its document type definition, that file's folder, sections.
KQCORE_API extern const CZString kZpifDtdFileName;  // "zpif-v02072.dtd"
KQCORE_API extern const CZString kZpifDtdFolder;    // "DTDs"
KQCORE_API extern const CZString kZpifOperationAttributes;
KQCORE_API extern const CZString kJobTemplateAttributes;
KQCORE_API extern const CZString kClientDefaultAttributesCol;

// Line ends and separators of descriptions.
KQCORE_API extern const CZString kLineEnd;        // "\r\n"
KQCORE_API extern const CZString kSoftLineEnd;    // "\r\r\n"
KQCORE_API extern const CZString kSpace;          // " "
KQCORE_API extern const CZString kCommaSpace;     // ", "
KQCORE_API extern const CZString kDash;           // "-"
KQCORE_API extern const CZString kSlash;          // "/"

}  // namespace CoreDllConstants
