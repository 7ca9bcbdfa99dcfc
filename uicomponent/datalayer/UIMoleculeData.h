#pragma once
// UIMoleculeData: the definition of one molecule: its type code (1 to 87),
// where the layout puts it, its controls and child molecules (owned), and
// the bytes that allow an info button, choose the feature context, count it
// as content and give it the focus. Read from a molecule record: a branch
// (type 4) builds nothing until its alternative is chosen, types 2, 3, 73
// and 76 their one container, every other type its children, then its
// controls (kinds outside 1 to 30 left out). Or made from values.
#include <memory>
#include <vector>
#include "uicomponent/ground/KqGuiApi.h"
#include "uicomponent/datalayer/PageTables.h"
#include "uicomponent/datalayer/UIControlData.h"

class UIContainerData;
class ListOfFeaturesRef;

class UIMoleculeData {
public:
    // Alignments: 0 left, 1 right, 2 centred, 3 at the horizontal offset, 4
    // bottom left, 5 bottom right (6 and 7 only among composite children).
    enum Alignment { kLeft = 0, kRight = 1, kCentred = 2, kAtOffset = 3, kBottomLeft = 4, kBottomRight = 5 };

    struct Fields {
        int type = 0;
        int alignment = kLeft;
        int horizontalOffset = 0;
        int spacingAfter = 0;
        int spacingBefore = 0;  // may be negative
        bool infoButton = false;
        // 0: the molecule's features are looked up in the whole model.
        bool containerContext = false;
        // 1: the molecule counts as content.
        int availability = 0;
        bool focus = false;
    };

    explicit UIMoleculeData(const Fields& fields);
    explicit UIMoleculeData(const PageRecord& record);
    virtual ~UIMoleculeData();
    UIMoleculeData(const UIMoleculeData&) = delete;
    UIMoleculeData& operator=(const UIMoleculeData&) = delete;

    int getType() const { return m_fields.type; }
    int getAlignment() const { return m_fields.alignment; }
    int getHorizontalOffset() const { return m_fields.horizontalOffset; }
    int getSpacingAfter() const { return m_fields.spacingAfter; }
    int getSpacingBefore() const { return m_fields.spacingBefore; }
    const std::vector<UIControlData*>& getControls() const { return m_controls; }
    const std::vector<UIMoleculeData*>& getChildMolecules() const { return m_children; }
    bool hasInfoButton() const { return m_fields.infoButton; }
    bool usesTopLevelFeatures() const { return !m_fields.containerContext; }
    int getAvailability() const { return m_fields.availability; }
    bool isDesignated() const { return m_fields.focus; }
    // Types 2, 3, 4, 73 and 76 hold a container of their own.
    static bool isContainerType(int type);
    // The container of a container type, or the chosen branch's; null for none.
    UIContainerData* getContainer() const { return m_container.get(); }
    // The feature of the first branch entry (read as a path); the wildcard
    // feature when there is none.
    FeatureIdWithContext getBranchFeatureIdWithContext(const ListOfFeaturesRef& features) const;
    // The container of the first branch entry of the value, kept as the
    // molecule's container; null, and nothing kept, for none.
    UIContainerData* selectBranchContainer(int value);
    const PageRecord& getRecord() const { return m_record; }

    // Takes ownership; kept in the order added.
    UIControlData& addControl(std::unique_ptr<UIControlData> control);
    UIMoleculeData& addChild(std::unique_ptr<UIMoleculeData> child);

private:
    Fields m_fields;
    PageRecord m_record;
    std::unique_ptr<UIContainerData> m_container;
    std::vector<UIControlData*> m_controls;    // owned
    std::vector<UIMoleculeData*> m_children;   // owned
};
