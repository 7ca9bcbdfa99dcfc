#include "uicomponent/summaries/UIJobTicketSettingsSummaryGenerator.h"

#include <algorithm>
#include <set>
#include <vector>
#include "uicomponent/datalayer/UIControlData.h"
#include "uicomponent/datalayer/UIData.h"
#include "uicomponent/summaries/UISummaryTextHelper.h"
#include "datamodel/attributes/SettingId.h"
#include "datamodel/attributes/SettingIdWithContextIterator.h"
#include "datamodel/attributes/ValueId.h"
#include "datamodel/datamodeldll/featureservices/DataModelFeatureServices.h"
#include "datamodel/datamodeldll/capabilities/ListOfFeaturesCapability.h"
#include "datamodel/datamodeldll/featureservices/ListOfValuesRef.h"
#include "datamodel/datamodeldll/handlers/MediaHandler.h"
#include "datamodel/datamodeldll/featureservices/OptionFeatureRef.h"
#include "datamodel/datamodeldll/featureservices/RangeFeatureRefs.h"
#include "datamodel/datamodeldll/featureservices/ScalarFeatureRefs.h"
#include "datamodel/specialpages/ExceptionList.h"
#include "datamodel/specialpages/InsertList.h"
#include "datamodel/specialpages/SpecialPageSummaryItem.h"
#include "datamodel/specialpages/SpecialPagesServices.h"
#include "datamodel/specialpages/SpecialPagesSummaryItemList.h"
#include "utilities/utilitiesdll/strings/Number.h"
#include "utilities/utilitiesdll/texts/TextResourceLoader.h"
#include "datamodel/datamodeldll/FeatureIds.h"
#include "datamodel/datamodeldll/ValueIds.h"

namespace {

using DataModelIds::tagValueEnum;

const WCHAR* const kTicketBreak = u"\r\n";
constexpr int kTicketFrontOnly = 7761, kTicketBackOnly = 7762, kTicketBothSame = 7763, kTicketBothDifferent = 7764;
constexpr int kTicketLong = 5421, kTicketShort = 5422;
constexpr int kTicketX1 = FeatureIds::kXSide1ImageShift, kTicketY1 = FeatureIds::kYSide1ImageShift, kTicketX2 = FeatureIds::kXSide2ImageShift, kTicketY2 = FeatureIds::kYSide2ImageShift;
constexpr int kTicketHoldUntil = FeatureIds::kJobHoldUntil;
constexpr int kTicketOrderInsert = 3;
constexpr double kTicketRounding = 0.499999;

FeatureId TicketFeature(int number) { return FeatureId(static_cast<DataModelIds::tagFeatureEnum>(number)); }

FeatureIdWithContext TicketTop(std::initializer_list<int> numbers) {
    FeatureIdWithContext path;
    for (int number : numbers) path.PushFeature(TicketFeature(number));
    return path;
}

CZString TicketText(int number) { return TextResourceLoader::LoadStringW(static_cast<UINT>(number)); }

CZString TicketNumber(int value, double threshold, bool trim) {
    return Number(static_cast<LONG>(value)).GetStringValue(0, threshold, trim, false, true);
}

// The keyword number of a "finishings" value ("13", "1004"); -1 for another.
int FinishingNumber(tagValueEnum value) {
    const CZString keyword = ValueId(value).GetValueName();
    if (keyword.IsEmpty()) return -1;
    int number = 0;
    for (const WCHAR* at = keyword.c_str(); *at != 0; ++at) {
        if (*at < u'0' || *at > u'9') return -1;
        number = number * 10 + (*at - u'0');
    }
    return number;
}

tagValueEnum FinishingValue(int number) {
    return ValueId(FeatureId(FeatureIds::kFinishings), CZString(std::to_string(number).c_str())).GetValueEnum();
}

// The features a group's rows read, those of its nested groups included:
// every feature of each row's path and those a row kind reads beside it.
// A row read in a list's context (a cover, an exception, an insert) counts
// its features as if at the job level, which can only rebuild more.
void CollectListedFeatures(const JobTicketSummaryGroup& group, std::set<int>& out, int depth) {
    if (depth > 8) return;
    for (int r = 0; r < group.rowCount; ++r) {
        const JobTicketSummaryRow& row = group.rows[r];
        out.insert(row.path, row.path + row.pathLength);
        switch (row.kind) {
            case 7:
                out.insert({FeatureIds::kZdrvEffectiveCol, FeatureIds::kMediaCol, FeatureIds::kZdrvMediaSizeOption});
                break;
            case 8:
                out.insert({FeatureIds::kZdrvMediaSidesCoated, FeatureIds::kZdrvMediaCoating});
                break;
            case 11:
                out.insert({FeatureIds::kZdrvImageShiftOptions, FeatureIds::kSides, FeatureIds::kZdrvImageShiftUnits,
                            kTicketX1, kTicketY1, kTicketX2, kTicketY2});
                break;
            case 17:
                out.insert({FeatureIds::kFinishings, FeatureIds::kFinishingsCol, FeatureIds::kFinishingTemplate});
                break;
            case 18:
                out.insert({FeatureIds::kFinishingsCol, FeatureIds::kBookletMaking, FeatureIds::kBookletFoldType,
                            FeatureIds::kBookletStapleType, FeatureIds::kBookletSquareFoldType});
                break;
            case 22:
                out.insert({FeatureIds::kZdrvCoverOptions, FeatureIds::kCoverFront});
                break;
            case 23:
                out.insert({FeatureIds::kZdrvCoverOptions, FeatureIds::kCoverBack});
                break;
            case 24:
                out.insert({FeatureIds::kPageOverrides, FeatureIds::kPages});
                break;
            case 25:
                out.insert({FeatureIds::kInsertSheet, FeatureIds::kPages, FeatureIds::kZdrvPageInsertsPagesCol,
                            FeatureIds::kInsertAfterPageNumber, FeatureIds::kInsertCount});
                break;
            case 28:
                out.insert({FeatureIds::kJobSaveDisposition, FeatureIds::kSaveDisposition, FeatureIds::kSaveInfo,
                            FeatureIds::kFormSave, FeatureIds::kFormSaveDisposition, kTicketHoldUntil});
                break;
            default:
                break;
        }
        for (int g = 0; g < row.groupCount; ++g) CollectListedFeatures(*row.groups[g], out, depth + 1);
    }
}

bool ListsSpecialPages(const JobTicketSummaryGroup& group) {
    for (int r = 0; r < group.rowCount; ++r)
        if (group.rows[r].kind == 24 || group.rows[r].kind == 25) return true;
    return false;
}

// Per top group, in order, the sorted features it reads.
const std::vector<std::vector<int>>& ListedFeatures() {
    static const std::vector<std::vector<int>> listed = [] {
        std::vector<std::vector<int>> groups;
        for (std::size_t i = 0; i < JobTicketSummaryRows::kTopGroupCount; ++i) {
            std::set<int> features;
            CollectListedFeatures(*JobTicketSummaryRows::kTopGroups[i], features, 0);
            groups.emplace_back(features.begin(), features.end());
        }
        return groups;
    }();
    return listed;
}

}  // namespace

UIJobTicketSettingsSummaryGenerator::UIJobTicketSettingsSummaryGenerator(const UISummaryControlData* summaryData,
                                                                         FeatureServices* featureServices,
                                                                         UIDataDrivenStringGenerator* stringGenerator,
                                                                         ListOfFeaturesRef context,
                                                                         bool loadedFromTicket)
    : UISummaryGenerator(summaryData, featureServices, stringGenerator, std::move(context)),
      loadedFromTicket(loadedFromTicket),
      kept(JobTicketSummaryRows::kTopGroupCount) {}

UIJobTicketSettingsSummaryGenerator::~UIJobTicketSettingsSummaryGenerator() = default;

CZString UIJobTicketSettingsSummaryGenerator::generate() {
    members.clear();
    const ListOfFeaturesRef list = featureServices->GetFeatures();
    int length = 0;
    for (std::size_t i = 0; i < kept.size(); ++i) {
        if (!kept[i].fresh) {
            const JobTicketSummaryGroup& group = *JobTicketSummaryRows::kTopGroups[i];
            kept[i].text = buildSettingGroup(list, group.title, group.rows, group.rowCount, 0, true, nullptr);
            kept[i].fresh = true;
        }
        length += kept[i].text.GetLength() + 4;
    }
    // The groups joined by an empty line, as joinSettingGroups joins them.
    CZString text;
    WCHAR* at = text.GetBuffer(length);
    bool first = true;
    for (const KeptGroup& group : kept) {
        if (group.text.IsEmpty()) continue;
        if (!first) at = std::copy_n(u"\r\n\r\n", 4, at);
        at = std::copy_n(group.text.c_str(), group.text.GetLength(), at);
        first = false;
    }
    text.ReleaseBuffer(static_cast<int>(at - text.c_str()));
    return text;
}

bool UIJobTicketSettingsSummaryGenerator::noteChange(const SettingIdWithContext& changed) {
    const std::vector<std::vector<int>>& listed = ListedFeatures();
    bool named = false, read = false, readBySpecialPages = false;
    for (SettingIdWithContextIterator at = changed.GetIterator(); at.MoreAttributeIds();) {
        const auto* setting = dynamic_cast<const SettingId*>(&at.GetNext());
        if (setting == nullptr) continue;
        named = true;
        const int number = setting->GetFeatureEnum();
        for (std::size_t i = 0; i < kept.size() && i < listed.size(); ++i) {
            if (!std::binary_search(listed[i].begin(), listed[i].end(), number)) continue;
            kept[i].fresh = false;
            read = true;
            if (ListsSpecialPages(*JobTicketSummaryRows::kTopGroups[i])) readBySpecialPages = true;
        }
    }
    if (!named) {
        forgetText();
        return true;
    }
    if (readBySpecialPages) {
        // A change inside one item rebuilds that item; any other the lot.
        auto item = std::find_if(keptItems.begin(), keptItems.end(),
                                 [&](const auto& entry) { return changed.StartsWith(entry.first); });
        if (item != keptItems.end())
            item->second.fresh = false;
        else
            keptItems.clear();
    }
    return read;
}

void UIJobTicketSettingsSummaryGenerator::forgetText() {
    for (KeptGroup& group : kept) group.fresh = false;
    keptItems.clear();
}

CZString UIJobTicketSettingsSummaryGenerator::joinSettingGroups(const ListOfFeaturesRef& list,
                                                                const JobTicketSummaryGroup* const* groups, int count,
                                                                const CZString& separator, int level) {
    CZString text;
    bool first = true;
    for (int i = 0; i < count; ++i) {
        const CZString group =
            buildSettingGroup(list, groups[i]->title, groups[i]->rows, groups[i]->rowCount, level, true, nullptr);
        if (group.IsEmpty()) continue;
        if (!first) text += separator;
        text += group;
        first = false;
    }
    return text;
}

CZString UIJobTicketSettingsSummaryGenerator::buildSettingGroup(const ListOfFeaturesRef& list, unsigned title,
                                                                const JobTicketSummaryRow* rows, int count, int level,
                                                                bool showTitle, const SpecialPageSummaryItem* item) {
    std::vector<CZString> kept;
    for (int i = 0; i < count; ++i) {
        CZString row = rowText(list, rows[i], level, item);
        if (!row.IsEmpty()) kept.push_back(row);
    }
    CZString text;
    if (kept.empty()) return text;
    if (showTitle && title != 0) text += TicketText(static_cast<int>(title)) + kTicketBreak;
    for (std::size_t i = 0; i < kept.size(); ++i) {
        if (i != 0) text += kTicketBreak;
        text += indented(CZString(), level + 1) + kept[i];
    }
    return text;
}

CZString UIJobTicketSettingsSummaryGenerator::rowText(const ListOfFeaturesRef& list, const JobTicketSummaryRow& row,
                                                      int level, const SpecialPageSummaryItem* item) {
    switch (row.kind) {
        case 15:
        case 16:
            return pagesRowText(item, TicketText(row.kind == 15 ? 10172 : 10171));
        case 17:
            return finishingsRowText(level);
        case 18:
            return bookletRowText(level);
        case 21:
            return joinSettingGroups(list, row.groups, row.groupCount, CZString(kTicketBreak), level + 1);
        case 22:
        case 23: {
            const int covers = optionValue(TicketTop({FeatureIds::kZdrvCoverOptions}));
            const bool counts = covers == kTicketBothSame || covers == kTicketBothDifferent ||
                                covers == (row.kind == 22 ? kTicketFrontOnly : kTicketBackOnly);
            if (!counts) return CZString();
            const ListOfFeaturesRef cover = featureServices->GetListOfFeatures(
                TicketTop({row.kind == 22 ? FeatureIds::kCoverFront : FeatureIds::kCoverBack}));
            CZString text = joinSettingGroups(cover, row.groups, row.groupCount, CZString(kTicketBreak), level + 1);
            if (!text.IsEmpty()) text += kTicketBreak;
            return text;
        }
        case 24:
        case 25: {
            SpecialPagesServices* services = specialPages();
            if (services == nullptr) return CZString();
            SpecialPagesSummaryItemList items;
            if (row.kind == 24)
                services->GetExceptions().AddSummaryItemsToSummaryItemList(items);
            else
                services->GetInserts().AddSummaryItemsToSummaryItemList(items);
            CZString text = specialPagesRowText(*services, items, *row.groups[0]);
            if (!text.IsEmpty()) text += kTicketBreak;
            return text;
        }
        default:
            return settingRowText(list, row);
    }
}

CZString UIJobTicketSettingsSummaryGenerator::settingRowText(const ListOfFeaturesRef& list,
                                                             const JobTicketSummaryRow& row) {
    if (row.pathLength == 0) return CZString();
    auto parentOf = [&] {
        FeatureIdWithContext made(list.GetFeatureIdWithContextRef());
        for (int i = 0; i + 1 < row.pathLength; ++i) made.PushFeature(TicketFeature(row.path[i]));
        return made;
    };
    const int number = row.path[row.pathLength - 1];
    // Most rows are left out by the ticket filter: it is asked before any
    // path of the row is made.
    if (row.unfiltered != 1) {
        const ListOfFeaturesCapability* capability =
            row.pathLength == 1 ? membersOf(list) : membersOf(parentOf());
        const FeatureId last = TicketFeature(number);
        if (!capability || !(loadedFromTicket ? capability->IsLoadedFromZpif(last) : capability->IsSavedInZpif(last)))
            return CZString();
    }
    const FeatureIdWithContext parent = parentOf();
    FeatureIdWithContext feature(parent);
    feature.PushFeature(TicketFeature(number));
    switch (row.kind) {
        case 1:
            return optionRowText(featureServices->GetOptionFeature(feature), number, nullptr);
        case 19: {
            const int none[] = {ValueIds::kSeparatorSheetsType_None, 0};
            return optionRowText(featureServices->GetOptionFeature(feature), number, none);
        }
        case 2: {
            CZString value;
            featureServices->GetStringFeature(feature).GetValue(value);
            return value.IsEmpty() ? CZString() : stringRowText(featureServices->GetStringFeature(feature), number);
        }
        case 3:
            return integerRowText(featureServices->GetIntegerFeature(feature), number);
        case 13: {
            int value = 0;
            if (!featureServices->GetIntegerFeature(feature).GetValue(value) || value == 0) return CZString();
            return integerRowText(featureServices->GetIntegerFeature(feature), number);
        }
        case 7: {
            FeatureIdWithContext size = UIData::makeDataModelFeatureContext(FeatureIds::kZdrvEffectiveCol, list);
            size.PushFeature(TicketFeature(FeatureIds::kMediaCol))
                .PushFeature(TicketFeature(FeatureIds::kZdrvMediaSizeOption));
            return optionRowText(featureServices->GetOptionFeature(size), FeatureIds::kZdrvMediaSizeOption, nullptr);
        }
        case 8:
            if (!featureServices->GetMediaHandlerRef().IsCoatingIndependentFromMediaType()) return CZString();
            return UISummaryTextHelper(summaryData, featureServices, stringGenerator, context).coatingText(list);
        case 10:
            if (!featureServices->GetMediaHandlerRef().IsDrilledIndependentFromMediaType()) return CZString();
            return optionRowText(featureServices->GetOptionFeature(feature), number, nullptr);
        case 11:
            return imageShiftRowText(list, parent);
        case 12:
            return insertCountRowText(featureServices->GetIntegerFeature(feature));
        case 26: {
            const RangeFeatureRef range = featureServices->GetRangeFeature(TicketTop({number}));
            int lower = 0, upper = 0;
            if (!range.IsSpecified() || !range.GetValue(lower, upper)) return CZString();
            return withLabelSeparator(TicketText(10231)) + TicketNumber(lower, 0, true) + u" - " +
                   TicketNumber(upper, 0, true);
        }
        case 27: {
            const ResolutionFeatureRef resolution = featureServices->GetResolutionFeature(TicketTop({number}));
            int crossFeed = 0, feed = 0, units = 0;
            if (!resolution.IsSpecified() || !resolution.GetValue(crossFeed, feed, units)) return CZString();
            CZString formatted;
            formatted.Format(TicketText(11103).c_str(), crossFeed, feed);
            return withLabelSeparator(TicketText(40696)) + formatted;
        }
        case 28:
            return jobSavingRowText();
        default:
            return CZString();
    }
}

CZString UIJobTicketSettingsSummaryGenerator::imageShiftRowText(const ListOfFeaturesRef& list,
                                                                const FeatureIdWithContext& parent) {
    if (optionValue(UIData::makeDataModelFeatureContext(FeatureIds::kZdrvImageShiftOptions, list)) ==
        DataModelIds::VALUE_ANY)
        return CZString();
    const UISummaryTextHelper helper(summaryData, featureServices, stringGenerator, context);
    auto amount = [&](int feature) { return helper.shiftAmountText(UIData::makeDataModelFeatureContext(feature, list)); };
    CZString text = withLabelSeparator(TicketText(10128)) + TicketText(10158) + u" " + TicketText(40252) + u" " +
                    amount(kTicketX1) + u",  " + TicketText(40253) + u" " + amount(kTicketY1);
    FeatureIdWithContext sidesFeature(parent);
    sidesFeature.PushFeature(TicketFeature(FeatureIds::kSides));
    int sides = optionValue(sidesFeature);
    if (sides == DataModelIds::VALUE_ANY) sides = optionValue(TicketTop({FeatureIds::kSides}));
    if (sides == kTicketLong || sides == kTicketShort)
        text += CZString(u", ") + TicketText(10159) + u" " + TicketText(40252) + u" " + amount(kTicketX2) + u",  " +
                TicketText(40253) + u" " + amount(kTicketY2);
    return text;
}

CZString UIJobTicketSettingsSummaryGenerator::jobSavingRowText() {
    const CZString label = withLabelSeparator(TicketText(10287));
    const FeatureIdWithContext mode = TicketTop({FeatureIds::kJobSaveDisposition, FeatureIds::kSaveDisposition});
    std::unique_ptr<FeatureRef> info =
        featureServices->GetFeature(TicketTop({FeatureIds::kJobSaveDisposition, FeatureIds::kSaveInfo}));
    if (featureServices->IsFeatureSupported(mode, true) && info && info->IsSpecified()) {
        const int value = optionValue(mode);
        if (value == ValueIds::kSaveDisposition_SaveOnly) return label + TicketText(14021);
        if (value == ValueIds::kSaveDisposition_PrintSave) return label + TicketText(14022);
    }
    const FeatureIdWithContext formSave = TicketTop({FeatureIds::kFormSave});
    std::unique_ptr<FeatureRef> form = featureServices->GetFeature(formSave);
    if (featureServices->IsFeatureSupported(formSave, true) && form && form->IsSpecified() &&
        optionValue(TicketTop({FeatureIds::kFormSave, FeatureIds::kFormSaveDisposition})) !=
            ValueIds::kSaveDisposition_None)
        return label + TicketText(10096);
    const FeatureIdWithContext hold = TicketTop({kTicketHoldUntil});
    if (featureServices->IsFeatureSupported(hold, true) && optionValue(hold) == ValueIds::kJobHoldUntil_Indefinite)
        return label + TicketText(10061);
    return CZString();
}

const UIFeatureObserverData* UIJobTicketSettingsSummaryGenerator::topEntry(int number) {
    return summaryData->findFeature(number, featureServices->GetFeatures());
}

CZString UIJobTicketSettingsSummaryGenerator::optionRowText(const OptionFeatureRef& feature, int number,
                                                            const int* leaveOut) {
    const tagValueEnum value = feature.GetValue().GetValueEnum();
    if (value == DataModelIds::VALUE_ANY) return CZString();
    for (const int* out = leaveOut; out != nullptr && *out != 0; ++out)
        if (*out == value) return CZString();
    const UIFeatureObserverData* entry = topEntry(number);
    if (entry == nullptr) return CZString();
    return withLabelSeparator(labelWithFallback(entry, TicketTop({number}))) + valueTextWithFallback(entry, value);
}

CZString UIJobTicketSettingsSummaryGenerator::integerRowText(const IntegerFeatureRef& feature, int number) {
    const UIFeatureObserverData* entry = topEntry(number);
    int value = 0;
    if (entry == nullptr || !feature.GetValue(value)) return CZString();
    return withLabelSeparator(labelWithFallback(entry, TicketTop({number}))) + TicketNumber(value, kTicketRounding, false);
}

CZString UIJobTicketSettingsSummaryGenerator::stringRowText(const StringFeatureRef& feature, int number) {
    const UIFeatureObserverData* entry = topEntry(number);
    CZString value;
    if (entry == nullptr || !feature.GetValue(value)) return CZString();
    return withLabelSeparator(labelWithFallback(entry, TicketTop({number}))) + value;
}

CZString UIJobTicketSettingsSummaryGenerator::insertCountRowText(const IntegerFeatureRef& feature) {
    if (!feature.IsSpecified()) return CZString();
    return withLabelSeparator(TicketText(10078)) + TicketNumber(insertQuantity, kTicketRounding, false);
}

CZString UIJobTicketSettingsSummaryGenerator::pagesRowText(const SpecialPageSummaryItem* item, const CZString& label) {
    if (item == nullptr) return CZString();
    const CZString pages = item->GetPagesControlString();
    if (pages.IsEmpty()) return TicketText(10076);
    return withLabelSeparator(label) + pages;
}

CZString UIJobTicketSettingsSummaryGenerator::finishingLine(const CZString& label, int value) {
    const UIFeatureObserverData* entry = topEntry(FeatureIds::kFinishings);
    if (entry == nullptr) return CZString();
    return withLabelSeparator(label) + valueTextWithFallback(entry, static_cast<tagValueEnum>(value));
}

CZString UIJobTicketSettingsSummaryGenerator::joinLines(const CZString* lines, std::size_t count, int level) {
    CZString text;
    bool first = true;
    for (std::size_t i = 0; i < count; ++i) {
        if (lines[i].IsEmpty()) continue;
        if (!first) text += CZString(kTicketBreak) + indented(CZString(), level + 1);
        text += lines[i];
        first = false;
    }
    return text;
}

CZString UIJobTicketSettingsSummaryGenerator::finishingsRowText(int level) {
    std::vector<CZString> lines;
    const ListOfValuesRef finishings = featureServices->GetListOfValues(TicketTop({FeatureIds::kFinishings}));
    tagValueEnum firstFold = DataModelIds::VALUE_ANY, secondFold = DataModelIds::VALUE_ANY;
    for (unsigned i = 0; i < finishings.GetNumItems(); ++i) {
        const tagValueEnum value = finishings.GetOptionFeature(i).GetValue().GetValueEnum();
        const int n = FinishingNumber(value);
        int label = 0;
        if (n == 13) {
            lines.push_back(TicketText(10277));
        } else if (n >= 20 && n <= 23) {
            label = 10273;
        } else if (n >= 32 && n <= 35) {
            label = 10274;
        } else if (n >= 28 && n <= 31) {
            label = 10275;
        } else if (n == 50 || n == 52) {
            label = 10276;
        } else if (n == 1000 || n == 1001 || (n >= 1003 && n <= 1005) || n == 1012) {
            label = 10278;
        } else if (n == 1008 || n == 1011) {
            label = 10279;
        } else if (n >= 254 && n <= 257) {
            label = 36026;
        } else if (n == 111) {
            lines.push_back(TicketText(40159));
        } else if (n == 110) {
            lines.push_back(TicketText(40160));
        } else if (n >= 90 && n <= 92) {
            firstFold = value;
        } else if (n >= 93 && n <= 96) {
            secondFold = value;
        }
        if (label != 0) lines.push_back(finishingLine(TicketText(label), value));
    }
    const UIFeatureObserverData* entry = topEntry(FeatureIds::kFinishings);
    if (firstFold != DataModelIds::VALUE_ANY && secondFold != DataModelIds::VALUE_ANY && entry != nullptr)
        lines.push_back(finishingLine(valueTextWithFallback(entry, firstFold), secondFold));
    lines.push_back(optionRowText(
        featureServices->GetOptionFeature(TicketTop({FeatureIds::kFinishingsCol, FeatureIds::kFinishingTemplate})),
        FeatureIds::kFinishingTemplate, nullptr));
    return joinLines(lines.data(), lines.size(), level);
}

CZString UIJobTicketSettingsSummaryGenerator::bookletRowText(int level) {
    const FeatureIdWithContext col = TicketTop({FeatureIds::kFinishingsCol});
    std::unique_ptr<FeatureRef> ref = featureServices->GetFeature(col);
    if (!featureServices->IsFeatureSupported(col, true) || !ref || !ref->IsSpecified()) return CZString();
    std::vector<CZString> lines;
    const CZString fold = ValueId(optionValue(TicketTop({FeatureIds::kFinishingsCol, FeatureIds::kBookletMaking,
                                                         FeatureIds::kBookletFoldType})))
                              .GetValueName();
    const CZString staple = ValueId(optionValue(TicketTop({FeatureIds::kFinishingsCol, FeatureIds::kBookletMaking,
                                                           FeatureIds::kBookletStapleType})))
                                .GetValueName();
    if (fold == CZString(u"short-edge-n-sheet-convex"))
        lines.push_back(TicketText(staple == CZString(u"none") ? 40159 : 40160));
    else if (fold == CZString(u"short-edge-single-sheet-convex"))
        lines.push_back(finishingLine(TicketText(10278), FinishingValue(1004)));
    else if (fold == CZString(u"short-edge-single-sheet-concave"))
        lines.push_back(finishingLine(TicketText(10278), FinishingValue(1003)));
    const tagValueEnum square = optionValue(
        TicketTop({FeatureIds::kFinishingsCol, FeatureIds::kBookletMaking, FeatureIds::kBookletSquareFoldType}));
    if (square != DataModelIds::VALUE_ANY && ValueId(square).GetValueName() != CZString(u"normal"))
        lines.push_back(TicketText(36033));
    if (square != DataModelIds::VALUE_ANY) lines.push_back(TicketText(36039));
    return joinLines(lines.data(), lines.size(), level);
}

CZString UIJobTicketSettingsSummaryGenerator::specialPagesRowText(SpecialPagesServices& services,
                                                                  const SpecialPagesSummaryItemList& list,
                                                                  const JobTicketSummaryGroup& group) {
    std::vector<CZString> kept;
    // Each entry's collections are its own: they are read into a map of the
    // entry's alone, so the look-ups of one entry do not search every other's.
    std::map<FeatureIdWithContext, std::unique_ptr<ListOfFeaturesCapability>> outer;
    outer.swap(members);
    for (const auto& shared : list.GetItemList()) {
        const SpecialPageSummaryItem& item = *shared;
        if (item.GetSamePageOrderEnum() == kTicketOrderInsert)
            insertQuantity = static_cast<int>(static_cast<const InsertSummaryItem&>(item).GetQuantity());
        const ListOfFeaturesRef itemList = services.GetSpecialPageFeatureRef(item);
        const CZString pages = item.GetPagesControlString();
        KeptItem& itemText = keptItems[itemList.GetFeatureIdWithContextRef()];
        if (!itemText.fresh || itemText.pages != pages || itemText.quantity != insertQuantity) {
            members.clear();
            itemText.text = buildSettingGroup(itemList, group.title, group.rows, group.rowCount, 1, false, &item);
            itemText.pages = pages;
            itemText.quantity = insertQuantity;
            itemText.fresh = true;
        }
        if (!itemText.text.IsEmpty()) kept.push_back(itemText.text);
    }
    members.swap(outer);
    CZString text;
    for (std::size_t i = 0; i < kept.size(); ++i) {
        if (i != 0) text += CZString(u"\r\n\r\n") + indented(CZString(), 1);
        text += TicketText(static_cast<int>(group.title)) + u" " +
                TicketNumber(static_cast<int>(i + 1), kTicketRounding, false) + u":" + kTicketBreak + kept[i];
    }
    return text;
}

CZString UIJobTicketSettingsSummaryGenerator::indented(const CZString& text, int level) {
    CZString result = text;
    for (int i = 0; i < level; ++i) result += u"        ";
    return result;
}

const ListOfFeaturesCapability* UIJobTicketSettingsSummaryGenerator::membersOf(const ListOfFeaturesRef& list) {
    const FeatureIdWithContext& key = list.GetFeatureIdWithContextRef();
    auto found = members.find(key);
    if (found == members.end()) found = members.emplace(key, list.GetListOfFeaturesCapabilities()).first;
    return found->second.get();
}

const ListOfFeaturesCapability* UIJobTicketSettingsSummaryGenerator::membersOf(const FeatureIdWithContext& path) {
    auto found = members.find(path);
    if (found == members.end())
        found = members.emplace(path, featureServices->GetListOfFeatures(path).GetListOfFeaturesCapabilities()).first;
    return found->second.get();
}

SpecialPagesServices* UIJobTicketSettingsSummaryGenerator::specialPages() {
    auto* dataModel = dynamic_cast<DataModelFeatureServices*>(featureServices);
    return dataModel != nullptr ? dataModel->GetSpecialPagesServicesIfAvailable() : nullptr;
}
