/*
 * Prints the settings of a job ticket as titled groups of rows from static tables and keeps the
 * finished texts between runs. noteChange() marks the groups and special pages a change touches,
 * and generate() rebuilds the marked ones and joins the groups. buildSettingGroup() gets each row
 * from rowText(), which reads plain settings through settingRowText() and comes back to
 * buildSettingGroup() for nested groups, covers, exceptions and inserts. While a special page is
 * built, itemList, itemPages and itemMembers describe it. Changes must be reported before
 * generate() runs, or the old text is returned.
 */
#include "uicomponent/summaries/UIJobTicketSettingsSummaryGenerator.h"

#include <algorithm>
#include <set>
#include <vector>
#include "uicomponent/datalayer/UIControlData.h"
#include "uicomponent/datalayer/UIData.h"
#include "uicomponent/summaries/UISummaryTextHelper.h"
#include "datamodel/attributes/NestedAttributeId.h"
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
#include "datamodel/ground/FeatureIds.h"
#include "datamodel/ground/ValueIds.h"

namespace {

using DataModelIds::tagValueEnum;

// Exactly two characters, and buildSettingGroup counts and copies it as 2; a break of another
// length would have to be changed there as well.
const WCHAR* const kTicketBreak = u"\r\n";
// The indents of the usual levels, copied rather than filled.
constexpr int kIndentSpaces = 48;
const WCHAR kSpaces[kIndentSpaces + 1] = u"                                                ";
// Values of kZdrvCoverOptions, by which rowText decides whether the front cover row, the back
// cover row or both have anything to print.
constexpr int kTicketFrontOnly = 7761, kTicketBackOnly = 7762, kTicketBothSame = 7763, kTicketBothDifferent = 7764;
constexpr int kTicketLong = 5421, kTicketShort = 5422;
constexpr int kTicketX1 = FeatureIds::kXSide1ImageShift, kTicketY1 = FeatureIds::kYSide1ImageShift, kTicketX2 = FeatureIds::kXSide2ImageShift, kTicketY2 = FeatureIds::kYSide2ImageShift;
constexpr int kTicketHoldUntil = FeatureIds::kJobHoldUntil;
constexpr int kTicketOrderInsert = 3;
constexpr double kTicketRounding = 0.499999;

FeatureId TicketFeature(int number) { return FeatureId(static_cast<DataModelIds::tagFeatureEnum>(number)); }

// The path starts empty, so it names a job level feature even when the row being printed belongs
// to a cover or a special page.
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
    // The digits are gathered from the left: "1004" runs through 1, 10, 100 and 1004. One
    // character that is no digit makes the whole keyword -1, which lies in none of the ranges
    // finishingsRowText tests and so prints nothing.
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
    // The way back from FinishingNumber: the number is written as a keyword and looked up among
    // the values of kFinishings, so 1004 becomes the value named "1004".
    return ValueId(FeatureId(FeatureIds::kFinishings), CZString(std::to_string(number).c_str())).GetValueEnum();
}

// The features a group's rows read, those of its nested groups included:
// every feature of each row's path and those a row kind reads beside it.
// A row read in a list's context (a cover, an exception, an insert) counts
// its features as if at the job level, which can only rebuild more.
void CollectListedFeatures(const JobTicketSummaryGroup& group, std::set<int>& out, int depth) {
    // Groups refer to other groups by pointer; the limit ends the recursion even if a table led
    // back to itself. Depths 0 to 8 are read and anything deeper is ignored.
    if (depth > 8) return;
    for (int r = 0; r < group.rowCount; ++r) {
        const JobTicketSummaryRow& row = group.rows[r];
        out.insert(row.path, row.path + row.pathLength);
        // These cases have to keep step with what rowText and settingRowText read. A feature that
        // a row kind reads but that is missing here would not mark the group in noteChange, and
        // the old text would stay.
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

// The row kinds that give no text unless a value is stored at the row's own
// path (the image shift: its options).
bool ReadsItsPath(int kind) {
    // Kinds 7 and 8 are absent because they print a value from another path than the row's own.
    // Adding such a kind here would drop its row from a special page that stores nothing at the
    // row's path.
    return kind == 1 || kind == 2 || kind == 3 || kind == 10 || kind == 11 || kind == 13 || kind == 19;
}

// The path a collection's capabilities are read under: every list item as
// item 0 (as CapabilityIdWithContext keeps them), so each page exception or
// insert has the answer of every other.
FeatureIdWithContext CapabilityContextOf(const FeatureIdWithContext& path) {
    FeatureIdWithContext context;
    context.CopyFromAndEnsureParentListOfValuesHaveItemIdsOfZero(path);
    return context;
}

// The row kinds settingRowText writes.
bool IsSettingRow(int kind) {
    // The kinds excluded here are the ones rowText handles itself, and the two lists must stay in
    // step: itemGroupMayPrint judges a setting row by its path, which says nothing about the
    // others.
    return !(kind == 15 || kind == 16 || kind == 17 || kind == 18 || (kind >= 21 && kind <= 25));
}

bool ListsSpecialPages(const JobTicketSummaryGroup& group) {
    // Just the group's own rows are looked at, not its nested groups, so rows of kind 24 and 25
    // have to stand directly in a top group for noteChange to refresh their pages.
    for (int r = 0; r < group.rowCount; ++r)
        if (group.rows[r].kind == 24 || group.rows[r].kind == 25) return true;
    return false;
}

// Per top group, in order, the sorted features it reads.
const std::vector<std::vector<int>>& ListedFeatures() {
    // Built once, on the first call, since the row tables are static. Going through a set leaves
    // each list sorted and without duplicates; the binary search in noteChange needs the sorting.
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

// The kept texts get one slot for each top group, and the same index names a group in kept, in
// kTopGroups and in ListedFeatures(). loadedFromTicket settles which question leftOutByFilter
// asks.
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
    // What the capabilities answered is kept while no supported-features
    // list changes.
    auto* dataModel = dynamic_cast<DataModelFeatureServices*>(featureServices);
    const bool counted = dataModel != nullptr;
    const unsigned changes = counted ? dataModel->GetSupportedFeaturesChangeCount() : 0;
    // Without a counter nothing tells whether the answers still hold, so they are dropped on each
    // run. With one, a count of 7 in the last run and 7 now keeps them, while 8 clears them. The
    // first run clears them too.
    if (!counted || !capabilitiesCounted || changes != capabilityChanges) {
        members.clear();
        itemRows.clear();
        itemGroups.clear();
        itemRowsKnown = false;
    }
    capabilitiesCounted = counted;
    capabilityChanges = changes;
    // These hold entries and labels looked up in summaryData and are kept for one run only, during
    // which many rows share them.
    tops.clear();
    pagesLabels.clear();
    const ListOfFeaturesRef list = featureServices->GetFeatures();
    int length = 0;
    for (std::size_t i = 0; i < kept.size(); ++i) {
        // A group that is still fresh costs no reading at all: its text is joined in as it was,
        // even when that text is empty.
        if (!kept[i].fresh) {
            const JobTicketSummaryGroup& group = *JobTicketSummaryRows::kTopGroups[i];
            kept[i].text = buildSettingGroup(list, group.title, group.rows, group.rowCount, 0, true, nullptr);
            kept[i].fresh = true;
        }
        // Four characters for the separator are counted for each group, the first and the empty
        // ones included, so the sum is an upper bound. Groups of 10 and 20 characters reserve 38
        // and write 34; ReleaseBuffer then sets the true length.
        length += kept[i].text.GetLength() + 4;
    }
    // The groups joined by an empty line, as joinSettingGroups joins them.
    CZString text;
    // The pointer walks through the string's own buffer, so nothing else may touch text until
    // ReleaseBuffer has taken the length from it.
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

// Returns whether the text may differ after the change, so a caller can skip generate() on false.
// Each feature number along the changed path is tested by itself, which is why a change to a whole
// collection also reaches the rows below it.
bool UIJobTicketSettingsSummaryGenerator::noteChange(const SettingIdWithContext& changed) {
    const std::vector<std::vector<int>>& listed = ListedFeatures();
    bool named = false, read = false, readBySpecialPages = false;
    for (SettingIdWithContextIterator at = changed.GetIterator(); at.MoreAttributeIds();) {
        const auto* setting = dynamic_cast<const SettingId*>(&at.GetNext());
        // Parts of the path that are no settings have no feature number to look up and are passed
        // over.
        if (setting == nullptr) continue;
        named = true;
        const int number = setting->GetFeatureEnum();
        // The loop goes on after a match, because several groups can read the same feature and
        // each of them has to be rebuilt.
        for (std::size_t i = 0; i < kept.size() && i < listed.size(); ++i) {
            if (!std::binary_search(listed[i].begin(), listed[i].end(), number)) continue;
            kept[i].fresh = false;
            read = true;
            if (ListsSpecialPages(*JobTicketSummaryRows::kTopGroups[i])) readBySpecialPages = true;
        }
    }
    // A path that names no setting can't be matched to any group, so the change is taken to
    // concern them all.
    if (!named) {
        forgetText();
        return true;
    }
    // Marking the group is not enough here: its rebuilding would take the page texts from
    // keptItems again. They have to be marked as well, or the rebuilt group would show the old
    // pages.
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

// Both levels have to go, the groups and the page texts they are made of. The capability answers
// stay, since generate() checks those by the change count.
void UIJobTicketSettingsSummaryGenerator::forgetText() {
    for (KeptGroup& group : kept) group.fresh = false;
    keptItems.clear();
}

CZString UIJobTicketSettingsSummaryGenerator::joinSettingGroups(const ListOfFeaturesRef& list,
                                                                const JobTicketSummaryGroup* const* groups, int count,
                                                                const WCHAR* separator, int level) {
    CZString text;
    bool first = true;
    for (int i = 0; i < count; ++i) {
        const CZString group =
            buildSettingGroup(list, groups[i]->title, groups[i]->rows, groups[i]->rowCount, level, true, nullptr);
        // An empty group takes its separator with it: texts A, empty and C give A, one separator
        // and C.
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
    // The special page being built is recognised by the address of its list, so the list has to be
    // handed down by reference; a copy would be treated as an ordinary list. Outside a special
    // page itemList is null and never matches.
    if (&list == itemList && !itemGroupMayPrint(list, rows, count)) return CZString();
    // This local list of rows hides the member of the same name, which holds the top groups.
    std::vector<CZString> kept;
    for (int i = 0; i < count; ++i) {
        const CZString row = rowText(list, rows[i], level, item);
        if (row.IsEmpty()) continue;
        // Memory is reserved at the first row that prints, for at most the rows still to come, so
        // a group without text allocates nothing.
        if (kept.empty()) kept.reserve(static_cast<std::size_t>(count - i));
        kept.push_back(row);
    }
    if (kept.empty()) return CZString();
    const int printed = static_cast<int>(kept.size());
    // The title and its line break, then the rows one a line, each indented
    // by eight spaces a level.
    const CZString head = showTitle && title != 0 ? TicketText(static_cast<int>(title)) + kTicketBreak : CZString();
    // Level 0 indents its rows by 8 spaces and level 1 by 16. The title gets no indent here; for a
    // nested group it comes from the row of the outer group.
    const int indent = 8 * (level + 1);
    int length = head.GetLength();
    // The two characters of the break are counted for the first row as well, so the buffer is
    // slightly too large. A title part of 10 and two rows of 5 at level 0 reserve 40 and fill 38.
    for (int i = 0; i < printed; ++i) length += 2 + indent + kept[i].GetLength();
    CZString text;
    WCHAR* at = text.GetBuffer(length);
    at = std::copy_n(head.c_str(), head.GetLength(), at);
    for (int i = 0; i < printed; ++i) {
        if (i != 0) at = std::copy_n(kTicketBreak, 2, at);
        // The prepared spaces reach to level 5, which needs 48; deeper levels are filled one by
        // one, because copying more would read past the array.
        at = indent <= kIndentSpaces ? std::copy_n(kSpaces, indent, at) : std::fill_n(at, indent, u' ');
        at = std::copy_n(kept[i].c_str(), kept[i].GetLength(), at);
    }
    text.ReleaseBuffer(static_cast<int>(at - text.c_str()));
    return text;
}

CZString UIJobTicketSettingsSummaryGenerator::rowText(const ListOfFeaturesRef& list, const JobTicketSummaryRow& row,
                                                      int level, const SpecialPageSummaryItem* item) {
    // Kinds with their own rules are handled here and the rest goes to settingRowText. The item is
    // null outside the special pages, and the pages rows of kind 15 and 16 then give no text.
    switch (row.kind) {
        case 15:
        case 16:
            return pagesRowText(item, row.kind == 15 ? 10172 : 10171);
        case 17:
            return finishingsRowText(level);
        case 18:
            return bookletRowText(level);
        case 21:
            return joinSettingGroups(list, row.groups, row.groupCount, kTicketBreak, level + 1);
        case 22:
        case 23: {
            // Both values for covers on both sides count for either row; the single ones count for
            // their own side. With 7762 the back cover row is printed and the front cover row is
            // empty.
            const int covers = optionValue(TicketTop({FeatureIds::kZdrvCoverOptions}));
            const bool counts = covers == kTicketBothSame || covers == kTicketBothDifferent ||
                                covers == (row.kind == 22 ? kTicketFrontOnly : kTicketBackOnly);
            if (!counts) return CZString();
            // The nested rows are read in the cover's own list instead of the job's, so they show
            // the paper and settings of the cover.
            const ListOfFeaturesRef cover = featureServices->GetListOfFeatures(
                TicketTop({row.kind == 22 ? FeatureIds::kCoverFront : FeatureIds::kCoverBack}));
            CZString text = joinSettingGroups(cover, row.groups, row.groupCount, kTicketBreak, level + 1);
            // The group puts a break between its rows anyway, so this extra one sets the cover off
            // from the next row by an empty line.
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
            // The first nested group describes a single page and is used for every item, so a row
            // of kind 24 or 25 needs at least one group in its table.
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
    // Must come first: the last feature is taken at pathLength - 1, which would lie before the
    // array for an empty path.
    if (row.pathLength == 0) return CZString();
    // Makes the path down to the level above the row's feature: of three features it pushes the
    // first two. It is a lambda so that rows dropped by the filter never pay for a path.
    auto parentOf = [&] {
        FeatureIdWithContext made(list.GetFeatureIdWithContextRef());
        for (int i = 0; i + 1 < row.pathLength; ++i) made.PushFeature(TicketFeature(row.path[i]));
        return made;
    };
    const int number = row.path[row.pathLength - 1];
    if (&list == itemList) {
        // A row that reads its own path has no value when the page's
        // collection holds nothing at the path's first level.
        const KnownRow& known = knownRow(list, row);
        // The kept answers hold for all pages of one capability context; what the page itself
        // stores is asked anew for each page. The shortcut is confined to flat ids and to kinds
        // that read their own path.
        if (known.filtered == 1) return CZString();
        if (known.flat == 1 && ReadsItsPath(row.kind) && !itemHolds(row.path[0])) return CZString();
    } else if (leftOutByFilter(list, row)) {
        return CZString();
    }
    FeatureIdWithContext feature = parentOf();
    feature.PushFeature(TicketFeature(number));
    switch (row.kind) {
        case 1:
            return optionRowText(featureServices->GetOptionFeature(feature), number, nullptr);
        case 19: {
            // The list of values to leave out ends with 0, as optionRowText expects; a sheet type
            // of none gives no row.
            const int none[] = {ValueIds::kSeparatorSheetsType_None, 0};
            return optionRowText(featureServices->GetOptionFeature(feature), number, none);
        }
        case 2: {
            CZString value;
            featureServices->GetStringFeature(feature).GetValue(value);
            // An empty string leaves the row out instead of printing a bare label.
            return value.IsEmpty() ? CZString() : stringRowText(featureServices->GetStringFeature(feature), number);
        }
        case 3:
            return integerRowText(featureServices->GetIntegerFeature(feature), number);
        case 13: {
            int value = 0;
            // The difference from kind 3 is the zero: here it means nothing to show, while kind 3
            // prints it.
            if (!featureServices->GetIntegerFeature(feature).GetValue(value) || value == 0) return CZString();
            return integerRowText(featureServices->GetIntegerFeature(feature), number);
        }
        case 7: {
            // The filter was asked about the row's own path, but the size shown is the effective
            // one of the same list.
            FeatureIdWithContext size = UIData::makeDataModelFeatureContext(FeatureIds::kZdrvEffectiveCol, list);
            size.PushFeature(TicketFeature(FeatureIds::kMediaCol))
                .PushFeature(TicketFeature(FeatureIds::kZdrvMediaSizeOption));
            return optionRowText(featureServices->GetOptionFeature(size), FeatureIds::kZdrvMediaSizeOption, nullptr);
        }
        case 8:
            // Coating, like the drilled setting of kind 10, gets a row of its own just when the
            // media handler reports it independent of the media type.
            if (!featureServices->GetMediaHandlerRef().IsCoatingIndependentFromMediaType()) return CZString();
            return UISummaryTextHelper(summaryData, featureServices, stringGenerator, context).coatingText(list);
        case 10:
            if (!featureServices->GetMediaHandlerRef().IsDrilledIndependentFromMediaType()) return CZString();
            return optionRowText(featureServices->GetOptionFeature(feature), number, nullptr);
        case 11:
            return imageShiftRowText(list, parentOf());
        case 12:
            return insertCountRowText(featureServices->GetIntegerFeature(feature));
        case 26: {
            // The range and the resolution are read at the job level by the last feature of the
            // path, whatever list the row stands in. A range from 3 to 8 prints as "3 - 8" after
            // the label.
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
            // The loaded text serves as the format and has to take two integers, the cross feed
            // value first. The units are read along with them but not shown.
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
    // Unset options leave the row out before any amount is read, so shift values stored without
    // them do not appear.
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
    // A page without sides of its own takes those of the job. If both are unset the text ends
    // after side 1, since only the two two-sided values add the second part.
    if (sides == DataModelIds::VALUE_ANY) sides = optionValue(TicketTop({FeatureIds::kSides}));
    if (sides == kTicketLong || sides == kTicketShort)
        text += CZString(u", ") + TicketText(10159) + u" " + TicketText(40252) + u" " + amount(kTicketX2) + u",  " +
                TicketText(40253) + u" " + amount(kTicketY2);
    return text;
}

CZString UIJobTicketSettingsSummaryGenerator::jobSavingRowText() {
    const CZString label = withLabelSeparator(TicketText(10287));
    const FeatureIdWithContext mode = TicketTop({FeatureIds::kJobSaveDisposition, FeatureIds::kSaveDisposition});
    // Three sources are tried in a fixed order and the first match is printed: saving of the job,
    // saving as a form, then an indefinite hold.
    std::unique_ptr<FeatureRef> info =
        featureServices->GetFeature(TicketTop({FeatureIds::kJobSaveDisposition, FeatureIds::kSaveInfo}));
    if (featureServices->IsFeatureSupported(mode, true) && info && info->IsSpecified()) {
        // A value that is neither of the two prints nothing here and lets the form and the hold be
        // tried.
        const int value = optionValue(mode);
        if (value == ValueIds::kSaveDisposition_SaveOnly) return label + TicketText(14021);
        if (value == ValueIds::kSaveDisposition_PrintSave) return label + TicketText(14022);
    }
    const FeatureIdWithContext formSave = TicketTop({FeatureIds::kFormSave});
    std::unique_ptr<FeatureRef> form = featureServices->GetFeature(formSave);
    // Once the form collection is specified, any disposition other than none counts, an unset one
    // included.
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
    return topRow(number).entry;
}

UIJobTicketSettingsSummaryGenerator::TopRow& UIJobTicketSettingsSummaryGenerator::topRow(int number) {
    auto found = tops.find(number);
    // A feature without an entry is kept as well, so it is searched for once a run.
    if (found != tops.end()) return found->second;
    TopRow top;
    // The entry is looked up in the job's own list, not in the list of the row, so the rows of
    // covers and special pages take their labels from the job level.
    top.entry = summaryData->findFeature(number, featureServices->GetFeatures());
    if (top.entry != nullptr) top.label = withLabelSeparator(labelWithFallback(top.entry, TicketTop({number})));
    return tops.emplace(number, std::move(top)).first->second;
}

CZString UIJobTicketSettingsSummaryGenerator::optionRowText(const OptionFeatureRef& feature, int number,
                                                            const int* leaveOut) {
    const tagValueEnum value = feature.GetValue().GetValueEnum();
    if (value == DataModelIds::VALUE_ANY) return CZString();
    // The list may be null, when nothing is left out. Since 0 ends it, 0 itself can't be one of
    // the values.
    for (const int* out = leaveOut; out != nullptr && *out != 0; ++out)
        if (*out == value) return CZString();
    TopRow& top = topRow(number);
    if (top.entry == nullptr) return CZString();
    // The finished text of label and value is kept for each value, so an option repeated on many
    // pages is put together once a run. The position is taken from insert, as the old one may no
    // longer hold after it.
    auto known = std::find_if(top.values.begin(), top.values.end(),
                              [value](const std::pair<tagValueEnum, CZString>& shown) { return shown.first == value; });
    if (known == top.values.end())
        known = top.values.insert(top.values.end(), {value, top.label + valueTextWithFallback(top.entry, value)});
    return known->second;
}

CZString UIJobTicketSettingsSummaryGenerator::integerRowText(const IntegerFeatureRef& feature, int number) {
    const TopRow& top = topRow(number);
    int value = 0;
    // A value without an entry prints nothing, because there would be no label for it.
    if (top.entry == nullptr || !feature.GetValue(value)) return CZString();
    return top.label + TicketNumber(value, kTicketRounding, false);
}

CZString UIJobTicketSettingsSummaryGenerator::stringRowText(const StringFeatureRef& feature, int number) {
    const TopRow& top = topRow(number);
    CZString value;
    if (top.entry == nullptr || !feature.GetValue(value)) return CZString();
    return top.label + value;
}

CZString UIJobTicketSettingsSummaryGenerator::insertCountRowText(const IntegerFeatureRef& feature) {
    // The feature decides only whether the row appears; the number comes from insertQuantity,
    // which specialPagesRowText sets from the insert before it builds the page's rows.
    if (!feature.IsSpecified()) return CZString();
    return withLabelSeparator(TicketText(10078)) + TicketNumber(insertQuantity, kTicketRounding, false);
}

CZString UIJobTicketSettingsSummaryGenerator::pagesRowText(const SpecialPageSummaryItem* item, unsigned label) {
    if (item == nullptr) return CZString();
    // The page string has already been asked for the item being built and is reused through
    // itemPages. An empty one prints text 10076 alone, without the label.
    const CZString pages = itemPages != nullptr ? *itemPages : item->GetPagesControlString();
    if (pages.IsEmpty()) return TicketText(10076);
    auto known = pagesLabels.find(label);
    if (known == pagesLabels.end())
        known = pagesLabels.emplace(label, withLabelSeparator(TicketText(static_cast<int>(label)))).first;
    return known->second + pages;
}

CZString UIJobTicketSettingsSummaryGenerator::finishingLine(const CZString& label, int value) {
    // Whatever the label says, the value text is taken from the entry of kFinishings. Without that
    // entry the line is empty, and joinLines drops it.
    const UIFeatureObserverData* entry = topEntry(FeatureIds::kFinishings);
    if (entry == nullptr) return CZString();
    return withLabelSeparator(label) + valueTextWithFallback(entry, static_cast<tagValueEnum>(value));
}

CZString UIJobTicketSettingsSummaryGenerator::joinLines(const CZString* lines, std::size_t count, int level) {
    CZString text;
    bool first = true;
    for (std::size_t i = 0; i < count; ++i) {
        if (lines[i].IsEmpty()) continue;
        // buildSettingGroup indents only the start of a row, so each further line brings its own
        // indent of the same width: 8 spaces at level 0.
        if (!first) text += CZString(kTicketBreak) + indented(CZString(), level + 1);
        text += lines[i];
        first = false;
    }
    return text;
}

CZString UIJobTicketSettingsSummaryGenerator::finishingsRowText(int level) {
    std::vector<CZString> lines;
    const ListOfValuesRef finishings = featureServices->GetListOfValues(TicketTop({FeatureIds::kFinishings}));
    // The two halves of a fold come as separate list items in no assumed order, so they are only
    // noted in the loop and written after it.
    tagValueEnum firstFold = DataModelIds::VALUE_ANY, secondFold = DataModelIds::VALUE_ANY;
    for (unsigned i = 0; i < finishings.GetNumItems(); ++i) {
        const tagValueEnum value = finishings.GetOptionFeature(i).GetValue().GetValueEnum();
        const int n = FinishingNumber(value);
        // A label of 0 means that no labelled line is due: the number had a fixed text, was half
        // of a fold, or is not listed and prints nothing. A 21 gets label 10273 followed by its
        // value text.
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
    // The text of the first half serves as the label of the second: 91 and 94 give the text of 91,
    // the separator and the text of 94. One half alone gives no line.
    if (firstFold != DataModelIds::VALUE_ANY && secondFold != DataModelIds::VALUE_ANY && entry != nullptr)
        lines.push_back(finishingLine(valueTextWithFallback(entry, firstFold), secondFold));
    // This may add an empty line when no template is set; joinLines skips it.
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
    // The booklet details lead to the same texts as the numbers in finishingsRowText: staple type
    // "none" gives the text of 111 and any other name that of 110, while the single sheet folds
    // give the lines of 1004 and 1003.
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
    kept.reserve(list.GetItemList().size());
    // The items mostly come in the order of their paths: each is looked for
    // after the last first, and a new one is put in there.
    auto next = keptItems.begin();
    for (const auto& shared : list.GetItemList()) {
        const SpecialPageSummaryItem& item = *shared;
        // The order number marks the item as an insert, which is what makes the cast valid.
        // Exceptions leave the quantity as it was.
        if (item.GetSamePageOrderEnum() == kTicketOrderInsert)
            insertQuantity = static_cast<int>(static_cast<const InsertSummaryItem&>(item).GetQuantity());
        const CZString pages = item.GetPagesControlString();
        // A kept text still the item's is found by the item's own path, with
        // no reference made: the path a reference keeps is mostly the same.
        const FeatureIdWithContext& own = SpecialPagesServices::GetSpecialPagePath(item);
        // All conditions are needed: the entry must belong to this item, be unmarked, and have
        // been built with the same pages and quantity, since the last two are printed in the text.
        if (next != keptItems.end() && next->first == own && next->second.fresh && next->second.pages == pages &&
            next->second.quantity == insertQuantity) {
            if (!next->second.text.IsEmpty()) kept.push_back(next->second.text);
            ++next;
            continue;
        }
        const ListOfFeaturesRef itemList = services.GetSpecialPageFeatureRef(item);
        const FeatureIdWithContext& path = itemList.GetFeatureIdWithContextRef();
        // The position is only a hint: if the item belongs elsewhere, try_emplace finds or makes
        // its entry there at the cost of a search. An entry that exists is returned unchanged with
        // its text.
        if (next == keptItems.end() || !(next->first == path)) next = keptItems.try_emplace(next, path);
        KeptItem& itemText = next->second;
        ++next;
        // Asked again for items that arrive here by their reference's path; a kept text that still
        // fits is used without building.
        if (!itemText.fresh || itemText.pages != pages || itemText.quantity != insertQuantity) {
            // Two pages whose paths differ in their item numbers alone have
            // one capability context.
            if (!itemRowsKnown || !path.IsEqualIgnoringListOfValuesItemIds(itemRowsPath)) {
                itemRows.clear();
                itemGroups.clear();
                itemRowsPath = path;
                itemRowsKnown = true;
            }
            // The members point to locals of this pass, so they are set just before the rows are
            // built and cleared right after. Clearing itemMembersRead makes itemHolds read the
            // stored members of this page instead of the last one's.
            this->itemList = &itemList;
            itemPages = &pages;
            itemMembersRead = false;
            // Built at level 1 and without its title, because the title is written further down
            // together with the item's number.
            itemText.text = buildSettingGroup(itemList, group.title, group.rows, group.rowCount, 1, false, &item);
            this->itemList = nullptr;
            itemPages = nullptr;
            itemText.pages = pages;
            itemText.quantity = insertQuantity;
            itemText.fresh = true;
        }
        // Pages without text are left out before the numbering, so the numbers run on: if the
        // second of three is empty, the third is printed as 2.
        if (!itemText.text.IsEmpty()) kept.push_back(itemText.text);
    }
    // Each item as "<title> <number>:", a line break and its text; an empty
    // line and an indent between two. The numbers are plain digits when the
    // language's integer form is the plain one (asked once).
    if (kept.empty()) return CZString();
    const CZString title = TicketText(static_cast<int>(group.title)) + u" ";
    const CZString between = CZString(u"\r\n\r\n") + indented(CZString(), 1);
    const bool plainNumbers = Number::IsOwnIntegerText(CZString(u"0"), true);
    std::vector<CZString> numbers;
    if (!plainNumbers) numbers.reserve(kept.size());
    int length = 0;
    for (std::size_t i = 0; i < kept.size(); ++i) {
        const int number = static_cast<int>(i + 1);
        if (!plainNumbers) numbers.push_back(TicketNumber(number, kTicketRounding, false));
        // Ten digits are enough for any positive int. The 3 stands for the colon and the break,
        // and the separator is counted for the first item too, so the sum is an upper bound.
        const int digits = plainNumbers ? 10 : numbers.back().GetLength();
        length += between.GetLength() + title.GetLength() + digits + 3 + kept[i].GetLength();
    }
    CZString text;
    WCHAR* at = text.GetBuffer(length);
    for (std::size_t i = 0; i < kept.size(); ++i) {
        if (i != 0) at = std::copy_n(between.c_str(), between.GetLength(), at);
        at = std::copy_n(title.c_str(), title.GetLength(), at);
        if (plainNumbers) {
            WCHAR digits[12];
            WCHAR* first = std::end(digits);
            // The digits are written from the end of the array backwards, as the last one comes
            // out first: 12 gives 2, then 1, and is copied as "12".
            for (std::size_t number = i + 1; number != 0; number /= 10)
                *--first = static_cast<WCHAR>(u'0' + number % 10);
            at = std::copy(first, std::end(digits), at);
        } else {
            at = std::copy_n(numbers[i].c_str(), numbers[i].GetLength(), at);
        }
        at = std::copy_n(u":\r\n", 3, at);
        at = std::copy_n(kept[i].c_str(), kept[i].GetLength(), at);
    }
    text.ReleaseBuffer(static_cast<int>(at - text.c_str()));
    return text;
}

CZString UIJobTicketSettingsSummaryGenerator::indented(const CZString& text, int level) {
    CZString result = text;
    // The spaces go behind the text, not before it; called with an empty string it gives the bare
    // indent.
    for (int i = 0; i < level; ++i) result += u"        ";
    return result;
}

const ListOfFeaturesCapability* UIJobTicketSettingsSummaryGenerator::membersOf(const ListOfFeaturesRef& list) {
    // Both versions of membersOf share one map and one form of key, so an answer obtained through
    // a list also serves a path to it.
    FeatureIdWithContext key = CapabilityContextOf(list.GetFeatureIdWithContextRef());
    auto found = members.find(key);
    // A null answer is kept like any other and not asked for again. The map owns the result, so
    // the pointer returned is good until generate() clears the map.
    if (found == members.end()) found = members.emplace(std::move(key), list.GetListOfFeaturesCapabilities()).first;
    return found->second.get();
}

const ListOfFeaturesCapability* UIJobTicketSettingsSummaryGenerator::membersOf(const FeatureIdWithContext& path) {
    FeatureIdWithContext key = CapabilityContextOf(path);
    auto found = members.find(key);
    // The list is made from the path only when the answer is not yet known.
    if (found == members.end())
        found = members.emplace(std::move(key), featureServices->GetListOfFeatures(path).GetListOfFeaturesCapabilities())
                    .first;
    return found->second.get();
}

bool UIJobTicketSettingsSummaryGenerator::leftOutByFilter(const ListOfFeaturesRef& list,
                                                          const JobTicketSummaryRow& row) {
    // Most rows are left out by the ticket filter: it is asked before any
    // path of the row's value is made.
    if (row.unfiltered == 1) return false;
    const FeatureId last = TicketFeature(row.path[row.pathLength - 1]);
    const ListOfFeaturesCapability* capability = nullptr;
    // The filter answers for a feature from the collection that contains it: the list itself for a
    // path of one feature, and for a path of three the collection reached by the first two.
    if (row.pathLength == 1) {
        capability = membersOf(list);
    } else {
        FeatureIdWithContext parent(list.GetFeatureIdWithContextRef());
        for (int i = 0; i + 1 < row.pathLength; ++i) parent.PushFeature(TicketFeature(row.path[i]));
        capability = membersOf(parent);
    }
    // A collection without capabilities leaves its rows out. For settings loaded from a ticket the
    // question is whether the feature is loaded from one, otherwise whether it is saved.
    return !capability || !(loadedFromTicket ? capability->IsLoadedFromZpif(last) : capability->IsSavedInZpif(last));
}

const UIJobTicketSettingsSummaryGenerator::KnownRow& UIJobTicketSettingsSummaryGenerator::knownRow(
    const ListOfFeaturesRef& list, const JobTicketSummaryRow& row) {
    // The row's address is the key, which works because the rows lie in static tables. A flat
    // below zero marks an entry not yet filled. The path must not be empty, as its first feature
    // is read; both callers test that before.
    KnownRow& known = itemRows[&row];
    if (known.flat < 0) {
        known.flat = TicketFeature(row.path[0]).GetNestedAttributeId().IsFlat() ? 1 : 0;
        known.filtered = leftOutByFilter(list, row) ? 1 : 0;
    }
    return known;
}

bool UIJobTicketSettingsSummaryGenerator::itemGroupMayPrint(const ListOfFeaturesRef& list,
                                                            const JobTicketSummaryRow* rows, int count) {
    KnownGroup& group = itemGroups[rows];
    // Worked out once for each table of rows and context; after that a page without any of the
    // needed features is dismissed without looking at its rows.
    if (!group.known) {
        group.known = true;
        for (int i = 0; i < count && !group.always; ++i) {
            const JobTicketSummaryRow& row = rows[i];
            // Rows such as page numbers or nested groups print without a value at a path of their
            // own, so a group with one of them can't be ruled out.
            if (!IsSettingRow(row.kind)) {
                group.always = true;
            } else if (row.pathLength > 0) {
                const KnownRow& known = knownRow(list, row);
                // A row the filter drops prints on no page of this context, so it must not keep
                // the group alive.
                if (known.filtered == 1) continue;
                if (known.flat == 1 && ReadsItsPath(row.kind))
                    group.firsts.push_back(row.path[0]);
                else
                    group.always = true;
            }
        }
        std::sort(group.firsts.begin(), group.firsts.end());
    }
    // Has to be tested before the list, which is incomplete in this case because the loop stopped
    // early. A group whose rows were all filtered has neither and never prints.
    if (group.always) return true;
    for (int first : group.firsts)
        if (itemHolds(first)) return true;
    return false;
}

bool UIJobTicketSettingsSummaryGenerator::itemHolds(int feature) {
    // Read at the first question about a page and then reused for its other rows. It needs
    // itemList, so it may be called only while a special page is being built.
    if (!itemMembersRead) {
        itemList->GetStoredMembers(itemMembers);
        itemMembersRead = true;
    }
    // The search relies on GetStoredMembers giving the numbers in ascending order.
    return std::binary_search(itemMembers.begin(), itemMembers.end(), feature);
}

SpecialPagesServices* UIJobTicketSettingsSummaryGenerator::specialPages() {
    auto* dataModel = dynamic_cast<DataModelFeatureServices*>(featureServices);
    // Feature services of another type have no special pages; the null makes the exception and
    // insert rows print nothing.
    return dataModel != nullptr ? dataModel->GetSpecialPagesServicesIfAvailable() : nullptr;
}
