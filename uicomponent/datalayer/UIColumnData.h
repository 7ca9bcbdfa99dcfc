#pragma once
// UIColumnData: the definition of one layout column of a container: whether
// its info-button lane is kept only when needed, its width and margins in
// dialog units, the lane's width (0: the default of 18) and its molecule
// definitions (owned). Read from a column record or made from values.
#include <memory>
#include <vector>
#include "uicomponent/ground/KqGuiApi.h"
#include "uicomponent/datalayer/PageTables.h"
#include "uicomponent/datalayer/UIMoleculeData.h"

class UIColumnData {
public:
    UIColumnData(bool infoLaneOnlyWhenNeeded, int width, int leftMargin, int rightMargin, int infoLaneWidth);
    explicit UIColumnData(const PageRecord& record);
    virtual ~UIColumnData();
    UIColumnData(const UIColumnData&) = delete;
    UIColumnData& operator=(const UIColumnData&) = delete;

    bool getInfoLaneOnlyWhenNeeded() const { return m_infoLaneOnlyWhenNeeded; }
    int getWidth() const { return m_width; }
    int getLeftMargin() const { return m_leftMargin; }
    int getRightMargin() const { return m_rightMargin; }
    int getInfoLaneWidth() const { return m_infoLaneWidth; }
    const std::vector<UIMoleculeData*>& getMolecules() const { return m_molecules; }
    // Takes ownership; kept in the order added.
    UIMoleculeData& addMolecule(std::unique_ptr<UIMoleculeData> molecule);

private:
    bool m_infoLaneOnlyWhenNeeded;
    int m_width;
    int m_leftMargin;
    int m_rightMargin;
    int m_infoLaneWidth;
    std::vector<UIMoleculeData*> m_molecules;  // owned
};
