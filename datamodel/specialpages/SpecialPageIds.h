/*
 * Gives short compile-time names to ids that stay defined in FeatureIds and ValueIds, so a changed
 * id is picked up here without an edit. The tagFeatureEnum names say which setting is meant and
 * build the paths into the settings, while the tagValueEnum names are what such a setting can
 * hold.
 */
#pragma once
// Special pages: the features and values of covers, page exceptions and
// inserts, and the few job features their print adjustments read, by the
// names the special-pages code gives them.
#include "datamodel/ground/DataModelIds.h"
#include "datamodel/ground/FeatureIds.h"
#include "datamodel/ground/ValueIds.h"

namespace DataModelIds {
namespace SpecialPageIds {
constexpr tagFeatureEnum kCoverType = FeatureIds::kCoverType;
// The page ranges of an exception, each edited as a PageRange.
constexpr tagFeatureEnum kPages = FeatureIds::kPages;
constexpr tagFeatureEnum kInsertAfterPageNumber = FeatureIds::kInsertAfterPageNumber;
constexpr tagFeatureEnum kInsertCount = FeatureIds::kInsertCount;
constexpr tagFeatureEnum kCoverFront = FeatureIds::kCoverFront;
constexpr tagFeatureEnum kCoverBack = FeatureIds::kCoverBack;
constexpr tagFeatureEnum kPageOverrides = FeatureIds::kPageOverrides;
constexpr tagFeatureEnum kInsertSheet = FeatureIds::kInsertSheet;
constexpr tagFeatureEnum kCoverOptions = FeatureIds::kZdrvCoverOptions;
constexpr tagFeatureEnum kOneOrMoreExceptions = FeatureIds::kZdrvOneOrMoreExceptions;
constexpr tagFeatureEnum kOneOrMoreInserts = FeatureIds::kZdrvOneOrMoreInserts;
constexpr tagFeatureEnum kExceptionTempCol = FeatureIds::kZdrvUiPageOverridesTempCol;
// The collection new and edited inserts take their attributes from; kInsertCount in it is the
// quantity. The definitions themselves are under kInsertSheet.
constexpr tagFeatureEnum kInsertTempCol = FeatureIds::kZdrvUiInsertSheetTempCol;
// The list of positions inside one insert definition; the settings index of an
// InsertPageMappingItem refers to an entry of it.
constexpr tagFeatureEnum kInsertPagesCol = FeatureIds::kZdrvPageInsertsPagesCol;
constexpr tagFeatureEnum kInsertAfterIndex = FeatureIds::kZdrvPageInsertsAfterIndex;
// The defaults of a new position ("-context" twin of the positions list).
constexpr tagFeatureEnum kInsertPagesColDefaults = FeatureIds::kZdrvPageInsertsPagesColContext;
constexpr tagFeatureEnum kFinishings = FeatureIds::kFinishings;
// SpecialPageItem looks for a paper size under kMedia first, then under kMediaCol, kMediaSize and
// the two dimensions, nested in that order.
constexpr tagFeatureEnum kMedia = FeatureIds::kMedia;
constexpr tagFeatureEnum kMediaSize = FeatureIds::kMediaSize;
constexpr tagFeatureEnum kMediaSizeOption = FeatureIds::kZdrvMediaSizeOption;
constexpr tagFeatureEnum kXDimension = FeatureIds::kXDimension;
constexpr tagFeatureEnum kYDimension = FeatureIds::kYDimension;
constexpr tagFeatureEnum kMediaCol = FeatureIds::kMediaCol;
constexpr tagFeatureEnum kBooklet = FeatureIds::kZdrvBooklet;
constexpr tagFeatureEnum kFitForceToPage = FeatureIds::kZdrvFitForceToPage;
constexpr tagFeatureEnum kControllerFamily = FeatureIds::kZdrvPrinterControllerFamily;
constexpr tagFeatureEnum kEffectiveCol = FeatureIds::kZdrvEffectiveCol;
// A value of kCoverType, not to be mixed up with kCoverNone, which belongs to kCoverOptions.
constexpr tagValueEnum kPrintNone = ValueIds::kCoverType_PrintNone;
// This and the next one are values of kFinishings.
constexpr tagValueEnum kFinishingsBooklet110 = ValueIds::kFinishings_110;
constexpr tagValueEnum kFinishingsBooklet111 = ValueIds::kFinishings_111;
constexpr tagValueEnum kMixedSizes = ValueIds::kZdrvMediaSizeOption_MixedSizes;
constexpr tagValueEnum kAutoScale = ValueIds::kZdrvFitForceToPage_AutoScale;
// From here to kCoverBothDifferent the values belong to kCoverOptions. kCoverFront and kCoverBack
// above are features, so they cannot stand in for kCoverFrontOnly and kCoverBackOnly.
constexpr tagValueEnum kCoverNone = ValueIds::kZdrvCoverOptions_CoverNone;
constexpr tagValueEnum kCoverFrontOnly = ValueIds::kZdrvCoverOptions_CoverFrontOnly;
constexpr tagValueEnum kCoverBackOnly = ValueIds::kZdrvCoverOptions_CoverBackOnly;
constexpr tagValueEnum kCoverBothSame = ValueIds::kZdrvCoverOptions_CoverBothSame;
constexpr tagValueEnum kCoverBothDifferent = ValueIds::kZdrvCoverOptions_CoverBothDifferent;
constexpr tagValueEnum kOstrel = ValueIds::kZdrvPrinterControllerFamily_ZdrvOstrel;
}  // namespace SpecialPageIds
}  // namespace DataModelIds
