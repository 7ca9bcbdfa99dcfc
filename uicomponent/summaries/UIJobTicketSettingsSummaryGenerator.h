#pragma once
// UIJobTicketSettingsSummaryGenerator: the indented listing of the job's
// settings in the groups of a job ticket, either those loaded from the
// imported ticket or those a ticket of the job would save. The groups and
// their rows are compiled in (uicomponent/rows/JobTicketSummaryGroups.tsv);
// covers, page exceptions and inserts are listed item by item. Each top
// group's text is kept between calls: a change noted through noteChange
// rebuilds only the groups that read a feature of the changed path. The
// text of each page exception and insert is kept too: a change inside one
// item rebuilds that item alone.
#include <cstddef>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>
#include "uicomponent/summaries/UISummaryGenerator.h"

class IntegerFeatureRef;
class ListOfFeaturesCapability;
class OptionFeatureRef;
class SpecialPageSummaryItem;
class SpecialPagesServices;
class SpecialPagesSummaryItemList;
class StringFeatureRef;

struct JobTicketSummaryGroup;

// One row: its feature path, its kind, whether the ticket filter is skipped,
// and the groups that rows of kinds 21 to 25 list.
struct JobTicketSummaryRow {
    const int* path;
    int pathLength;
    int kind;
    int unfiltered;
    const JobTicketSummaryGroup* const* groups;
    int groupCount;
};

struct JobTicketSummaryGroup {
    unsigned title;  // text id; 0 for none
    const JobTicketSummaryRow* rows;
    int rowCount;
};

namespace JobTicketSummaryRows {
extern const JobTicketSummaryGroup* const kTopGroups[];
extern const std::size_t kTopGroupCount;
}  // namespace JobTicketSummaryRows

class UIJobTicketSettingsSummaryGenerator : public UISummaryGenerator {
public:
    UIJobTicketSettingsSummaryGenerator(const UISummaryControlData* summaryData, FeatureServices* featureServices,
                                        UIDataDrivenStringGenerator* stringGenerator, ListOfFeaturesRef context,
                                        bool loadedFromTicket);
    ~UIJobTicketSettingsSummaryGenerator() override;
    CZString generate() override;
    // True when a top group reads a feature of the changed path (that
    // group is rebuilt by the next generate); a path naming no feature
    // rebuilds every group.
    bool noteChange(const SettingIdWithContext& changed) override;
    void forgetText() override;

private:
    CZString joinSettingGroups(const ListOfFeaturesRef& list, const JobTicketSummaryGroup* const* groups, int count,
                               const WCHAR* separator, int level);
    CZString buildSettingGroup(const ListOfFeaturesRef& list, unsigned title, const JobTicketSummaryRow* rows,
                               int count, int level, bool showTitle, const SpecialPageSummaryItem* item);
    CZString rowText(const ListOfFeaturesRef& list, const JobTicketSummaryRow& row, int level,
                     const SpecialPageSummaryItem* item);
    CZString settingRowText(const ListOfFeaturesRef& list, const JobTicketSummaryRow& row);
    CZString optionRowText(const OptionFeatureRef& feature, int number, const int* leaveOut);
    CZString integerRowText(const IntegerFeatureRef& feature, int number);
    CZString stringRowText(const StringFeatureRef& feature, int number);
    CZString insertCountRowText(const IntegerFeatureRef& feature);
    CZString pagesRowText(const SpecialPageSummaryItem* item, unsigned label);
    CZString finishingLine(const CZString& label, int value);
    CZString finishingsRowText(int level);
    CZString bookletRowText(int level);
    CZString specialPagesRowText(SpecialPagesServices& services, const SpecialPagesSummaryItemList& list,
                                 const JobTicketSummaryGroup& group);
    CZString imageShiftRowText(const ListOfFeaturesRef& list, const FeatureIdWithContext& parent);
    CZString jobSavingRowText();
    static CZString indented(const CZString& text, int level);
    static CZString joinLines(const CZString* lines, std::size_t count, int level);
    // Whether the ticket filter leaves the row out.
    bool leftOutByFilter(const ListOfFeaturesRef& list, const JobTicketSummaryRow& row);
    // What a row of the special pages of one capability context (every page
    // of a list shares it) finds, asked once: whether the row's first
    // feature is stored flat in the page's collection, and whether the
    // ticket filter leaves the row out.
    struct KnownRow {
        signed char flat = -1;
        signed char filtered = -1;
    };
    const KnownRow& knownRow(const ListOfFeaturesRef& list, const JobTicketSummaryRow& row);
    // The same for a group of rows: whether a row may print whatever the
    // page holds, else the first features of the rows that may print.
    struct KnownGroup {
        bool known = false;
        bool always = false;
        std::vector<int> firsts;
    };
    // False when no row of the group can print for the page being made.
    bool itemGroupMayPrint(const ListOfFeaturesRef& list, const JobTicketSummaryRow* rows, int count);
    // Whether the page being made holds the feature at its first level.
    bool itemHolds(int feature);
    const UIFeatureObserverData* topEntry(int number);
    // A job-level feature's entry in the summary's table, its label with
    // the separator and the option lines written, found once per generate.
    struct TopRow {
        const UIFeatureObserverData* entry = nullptr;
        CZString label;
        std::vector<std::pair<DataModelIds::tagValueEnum, CZString>> values;
    };
    TopRow& topRow(int number);
    SpecialPagesServices* specialPages();
    // The members of a collection and what a ticket loads or saves of them,
    // read once for the collection's capability context (every item of a
    // list has the one of its item 0) while the supported features stay.
    const ListOfFeaturesCapability* membersOf(const ListOfFeaturesRef& list);
    // The same for the collection at path, its reference made only when first read.
    const ListOfFeaturesCapability* membersOf(const FeatureIdWithContext& path);

    // A top group's text, and whether it is still the group's.
    struct KeptGroup {
        CZString text;
        bool fresh = false;
    };

    // A special page's text, with its pages and insert quantity then.
    struct KeptItem {
        CZString pages;
        int quantity = 0;
        CZString text;
        bool fresh = false;
    };

    bool loadedFromTicket;
    int insertQuantity = 1;
    std::vector<KeptGroup> kept;
    // By the item's collection path.
    std::map<FeatureIdWithContext, KeptItem> keptItems;
    // By feature number; emptied by each generate.
    std::unordered_map<int, TopRow> tops;
    // The pages rows' labels with their separators, by text number; emptied
    // by each generate.
    std::unordered_map<unsigned, CZString> pagesLabels;
    // The supported-features changes of the capabilities when the answers
    // below were asked; without a count they are asked again each generate.
    bool capabilitiesCounted = false;
    unsigned capabilityChanges = 0;
    // By capability context.
    std::map<FeatureIdWithContext, std::unique_ptr<ListOfFeaturesCapability>> members;
    // While a special page's text is made: its collection, its pages text,
    // and the members the settings hold in it, read when a row first asks.
    const ListOfFeaturesRef* itemList = nullptr;
    const CZString* itemPages = nullptr;
    bool itemMembersRead = false;
    std::vector<int> itemMembers;
    // Emptied with the capabilities' answers, and when a special page of
    // another capability context is made.
    bool itemRowsKnown = false;
    // The path of the first page of the capability context.
    FeatureIdWithContext itemRowsPath;
    std::unordered_map<const JobTicketSummaryRow*, KnownRow> itemRows;
    // By the group's rows.
    std::unordered_map<const JobTicketSummaryRow*, KnownGroup> itemGroups;
};
