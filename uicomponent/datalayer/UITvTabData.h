#pragma once
// The tree-view tab definition: its title, the page container it may name
// and its entries, each an item of the common property sheet's tree page.
// Read from the tree-view tab of a root record; read-only afterwards.
#include <memory>
#include <vector>
#include "uicomponent/ground/KqGuiApi.h"
#include "uicomponent/datalayer/PageTables.h"
#include "datamodel/attributes/FeatureIdWithContext.h"
#include "datamodel/ground/DataModelIds.h"
#include "utilities/ground/CZString.h"

class UIContainerData;

// One option of a choice control or a combo entry.
class UIOptionData {
public:
    struct Fields {
        CZString text;
        DataModelIds::tagValueEnum value = static_cast<DataModelIds::tagValueEnum>(0);
        int icon = 0;  // the picture number
        int actionKind = 0;
        int actionArgument = 0;
        int pictureFlags = 0;
        int stringKind = 0;
        int sortPosition = 0;
    };
    explicit UIOptionData(const Fields& fields) : m_fields(fields) {}
    // An option record.
    explicit UIOptionData(const PageRecord& record);
    const CZString& getText() const { return m_fields.text; }
    DataModelIds::tagValueEnum getValue() const { return m_fields.value; }
    int getIcon() const { return m_fields.icon; }
    int getActionKind() const { return m_fields.actionKind; }
    int getActionArgument() const { return m_fields.actionArgument; }
    // Bit 0: skipped when a click on the picture cycles the choice.
    int getPictureFlags() const { return m_fields.pictureFlags; }
    int getStringKind() const { return m_fields.stringKind; }
    int getSortPosition() const { return m_fields.sortPosition; }

private:
    Fields m_fields;
};

class UITvControlData {
public:
    enum Kind : int {
        kNode = 1,
        kCombo = 2,
        kSpin = 3,
        kEdit = 4,
        kButton = 5,
        kPointsSpin = 6,
        kPointsCombo = 7,
    };
    struct Fields {
        int kind = kNode;
        int level = 0;
        CZString label;
        int helpIndex = 0;
        int icon = 0;
        FeatureIdWithContext feature{FeatureId(DataModelIds::FEATURE_ANY)};
        int minimum = 0;
        int maximum = 0;
        int maximumLength = 0;
        bool extPush = false;
        CZString extPushTitle;
        bool showAll = false;
        std::vector<UIOptionData::Fields> options;
        int actionKind = 0;
        int actionArgument = 0;
        CZString buttonText;
        // The string kind the item name is made from; 0: the label.
        int nameTemplate = 0;
    };
    explicit UITvControlData(const Fields& fields);
    // The fields of a tree-view row record and its kind record; false for a
    // row kind outside 1 to 7.
    static bool ReadRow(const PageRecord& row, Fields& fields);
    int getKind() const { return m_fields.kind; }
    int getLevel() const { return m_fields.level; }
    const CZString& getLabel() const { return m_fields.label; }
    int getHelpIndex() const { return m_fields.helpIndex; }
    int getIcon() const { return m_fields.icon; }
    // The feature, feature 1 when the entry has none.
    const FeatureIdWithContext& getFeatureIdWithContext() const { return m_feature; }
    int getMinimum() const { return m_fields.minimum; }
    int getMaximum() const { return m_fields.maximum; }
    int getMaximumLength() const { return m_fields.maximumLength; }
    bool hasExtPush() const { return m_fields.extPush; }
    const CZString& getExtPushTitle() const { return m_fields.extPushTitle; }
    bool showsAll() const { return m_fields.showAll; }
    const std::vector<UIOptionData>& getOptions() const { return m_options; }
    int getActionKind() const { return m_fields.actionKind; }
    int getActionArgument() const { return m_fields.actionArgument; }
    const CZString& getButtonText() const { return m_fields.buttonText; }
    int getNameTemplate() const { return m_fields.nameTemplate; }

private:
    Fields m_fields;
    FeatureIdWithContext m_feature;
    std::vector<UIOptionData> m_options;
};

class UITvTabData {
public:
    // The inline tree-view tab of a root record: a row per record of a kind
    // 1 to 7, and the container it names (owned).
    explicit UITvTabData(const PageRecord& root);
    ~UITvTabData();
    UITvTabData(const UITvTabData&) = delete;
    UITvTabData& operator=(const UITvTabData&) = delete;
    bool hasEntries() const { return !m_controls.empty(); }
    // Empty: the records hold no title for the tab.
    const CZString& getTitle() const { return m_title; }
    UIContainerData* getContainer() const { return m_container; }
    const std::vector<std::unique_ptr<UITvControlData>>& getControls() const { return m_controls; }

private:
    CZString m_title;
    UIContainerData* m_container;
    std::unique_ptr<UIContainerData> m_ownContainer;
    std::vector<std::unique_ptr<UITvControlData>> m_controls;
};
