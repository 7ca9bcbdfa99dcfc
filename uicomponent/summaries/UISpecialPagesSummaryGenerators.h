#pragma once
// The one-line descriptions of the special-pages summary: what a cover, an
// insert or a page exception changes (its paper, sides, colour and image
// quality, the number of sheets, the kind of cover), built from one
// compiled-in text table per kind of special page. A table holds groups of
// rows; a row is a feature path below the item described and the kind of
// text it gives. Pieces of a group are joined by ", " after the group's
// label and ";  ", groups by ";  "; an empty piece, and a group without
// pieces, leave nothing behind. Labels and value texts come from the
// summary definition's entries, looked up by the path's last feature in the
// generator's context: a feature without an entry gives no piece. The base
// generate of each class is the summary generator's own.
#include "uicomponent/summaries/UISummaryGenerator.h"

class BooleanFeatureRef;
class IntegerFeatureRef;
class OptionFeatureRef;

// One row of a table: the path below the item and its row kind.
struct SpecialPagesTextRow {
    const int* featurePath;
    int pathLength;
    int rowKind;
};

// One group: a text id as its label (0: none) and its rows.
struct SpecialPagesTextGroup {
    unsigned label;
    const SpecialPagesTextRow* rows;
    int rowCount;
};

class UISpecialPagesSummaryGenerator : public UISummaryGenerator {
public:
    using UISummaryGenerator::UISummaryGenerator;

    // Text 10078 and " [n]" of the count while it is specified (1 when it
    // holds no value); empty otherwise.
    virtual CZString countText(IntegerFeatureRef count);

    // The tables, for their checks: seven groups, two and two.
    static const SpecialPagesTextGroup* ExceptionTable(int& groupCount);
    static const SpecialPagesTextGroup* InsertTable(int& groupCount);
    static const SpecialPagesTextGroup* CoverTable(int& groupCount);

protected:
    CZString getItemText(const ListOfFeaturesRef& item, const SpecialPagesTextGroup* table, int groupCount);
    CZString getGroupText(const ListOfFeaturesRef& item, const SpecialPagesTextGroup& group);
    CZString getRowText(const ListOfFeaturesRef& item, const SpecialPagesTextRow& row);

    // One per row kind; feature is the row's path below the item, number
    // its last feature.
    CZString optionValueText(const OptionFeatureRef& option, int number);
    CZString labelledOptionText(const OptionFeatureRef& option, int number);
    CZString labelledIntegerText(const IntegerFeatureRef& integer, int number);
    CZString shortOptionText(const OptionFeatureRef& option, int number);
    CZString mediaTypeText(const OptionFeatureRef& option, int number);
    using UISummaryGenerator::pageSizeText;
    CZString pageSizeText(const OptionFeatureRef& option, int number);
    CZString coverTypeText(const OptionFeatureRef& option, int number);
    CZString insertMediaText(const ListOfFeaturesRef& item);
    CZString imageShiftText(const ListOfFeaturesRef& item);

    // The quantity as the job ticket writes it: no decimals.
    static CZString QuantityText(int quantity);
};

class UIExceptionSummaryGenerator : public UISpecialPagesSummaryGenerator {
public:
    using UISpecialPagesSummaryGenerator::UISpecialPagesSummaryGenerator;
    // The description of one page exception's list item.
    CZString getExceptionText(ListOfFeaturesRef exception);
};

class UICoverSummaryGenerator : public UISpecialPagesSummaryGenerator {
public:
    using UISpecialPagesSummaryGenerator::UISpecialPagesSummaryGenerator;
    // The description of "cover-front" or "cover-back".
    CZString getCoverText(ListOfFeaturesRef cover);
};

class UIInsertSummaryGenerator : public UISpecialPagesSummaryGenerator {
public:
    using UISpecialPagesSummaryGenerator::UISpecialPagesSummaryGenerator;
    ~UIInsertSummaryGenerator() override;
    // The count text of the last insert described, whatever count holds.
    CZString countText(IntegerFeatureRef count) override;
    // The description of one insert's list item with its own quantity,
    // which it keeps as the count text first.
    CZString getInsertText(ListOfFeaturesRef insert, int quantity);

private:
    CZString insertCountText;
};
