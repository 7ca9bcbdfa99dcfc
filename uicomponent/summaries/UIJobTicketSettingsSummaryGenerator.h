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
                               const CZString& separator, int level);
    CZString buildSettingGroup(const ListOfFeaturesRef& list, unsigned title, const JobTicketSummaryRow* rows,
                               int count, int level, bool showTitle, const SpecialPageSummaryItem* item);
    CZString rowText(const ListOfFeaturesRef& list, const JobTicketSummaryRow& row, int level,
                     const SpecialPageSummaryItem* item);
    CZString settingRowText(const ListOfFeaturesRef& list, const JobTicketSummaryRow& row);
    CZString optionRowText(const OptionFeatureRef& feature, int number, const int* leaveOut);
    CZString integerRowText(const IntegerFeatureRef& feature, int number);
    CZString stringRowText(const StringFeatureRef& feature, int number);
    CZString insertCountRowText(const IntegerFeatureRef& feature);
    CZString pagesRowText(const SpecialPageSummaryItem* item, const CZString& label);
    CZString finishingLine(const CZString& label, int value);
    CZString finishingsRowText(int level);
    CZString bookletRowText(int level);
    CZString specialPagesRowText(SpecialPagesServices& services, const SpecialPagesSummaryItemList& list,
                                 const JobTicketSummaryGroup& group);
    CZString imageShiftRowText(const ListOfFeaturesRef& list, const FeatureIdWithContext& parent);
    CZString jobSavingRowText();
    static CZString indented(const CZString& text, int level);
    static CZString joinLines(const CZString* lines, std::size_t count, int level);
    const UIFeatureObserverData* topEntry(int number);
    SpecialPagesServices* specialPages();
    // The members of a collection and what a ticket loads or saves of them,
    // read once per listing.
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
    std::map<FeatureIdWithContext, std::unique_ptr<ListOfFeaturesCapability>> members;
};
