#pragma once
// UIContainerData: the definition of a page, off-tab area, popup or inner
// container: its id (a popup's DialogId), title, help id, size and top and
// bottom margins in dialog units, validation kind, columns, open and OK
// actions (all owned) and the feature words it lists. Read from a container
// record (its size lives in the tables, shared by every reader, and only
// grows), or made from values for the framework's tests.
#include <memory>
#include <utility>
#include <vector>
#include "uicomponent/ground/KqGuiApi.h"
#include "uicomponent/datalayer/PageTables.h"
#include "uicomponent/datalayer/UIColumnData.h"
#include "uicomponent/datalayer/UIDialogActionData.h"
#include "utilities/ground/CZString.h"

class UIContainerData {
public:
    struct Fields {
        int id = 0;
        CZString title;
        int helpId = 0;
        int width = 0;
        int height = 0;
        int topMargin = 0;
        int bottomMargin = 0;
        int validationKind = 0;
        std::vector<int> features;
    };

    explicit UIContainerData(const Fields& fields);
    // A container record: its columns, then its OK actions (list A at word
    // 52), its open actions (list B at word 44) and its feature words.
    explicit UIContainerData(const PageRecord& record);
    virtual ~UIContainerData();
    UIContainerData(const UIContainerData&) = delete;
    UIContainerData& operator=(const UIContainerData&) = delete;

    int getId() const { return m_fields.id; }
    CZString getTitle() const { return m_fields.title; }
    int getHelpId() const { return m_fields.helpId; }
    std::pair<int, int> getSize() const;
    // A record's size words only grow (atomically: sheets of several
    // printers may be built at once); a smaller size leaves them.
    void setSize(int width, int height);
    int getTopMargin() const { return m_fields.topMargin; }
    int getBottomMargin() const { return m_fields.bottomMargin; }
    int getValidationKind() const { return m_fields.validationKind; }
    const std::vector<UIColumnData*>& getColumns() const { return m_columns; }
    const std::vector<UIDialogActionData*>& getOpenActions() const { return m_openActions; }
    const std::vector<UIDialogActionData*>& getOkActions() const { return m_okActions; }
    // The listed feature words (a path for 5000 and above).
    const std::vector<std::unique_ptr<UISimpleFeatureData>>& getFeatures() const { return m_features; }

    // Take ownership; kept in the order added.
    UIColumnData& addColumn(std::unique_ptr<UIColumnData> column);
    void addOpenAction(std::unique_ptr<UIDialogActionData> action);
    void addOkAction(std::unique_ptr<UIDialogActionData> action);

private:
    Fields m_fields;
    PageRecord m_record;
    std::vector<std::unique_ptr<UISimpleFeatureData>> m_features;
    std::vector<UIColumnData*> m_columns;            // owned
    std::vector<UIDialogActionData*> m_openActions;  // owned
    std::vector<UIDialogActionData*> m_okActions;    // owned
};
