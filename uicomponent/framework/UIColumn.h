#pragma once
// UIColumn: one layout column of a container: the molecules placed in it, in
// order (not owned), and what its definition says of its width, margins and
// info-button lane.
#include <vector>
#include "uicomponent/datalayer/UIColumnData.h"

class UIMolecule;

class UIColumn {
public:
    // The definition must outlive the column.
    explicit UIColumn(const UIColumnData& definition);
    virtual ~UIColumn();
    virtual void dump() const;

    int getWidth() const { return m_definition.getWidth(); }
    int getLeftMargin() const { return m_definition.getLeftMargin(); }
    int getRightMargin() const { return m_definition.getRightMargin(); }
    // True: the lane at the column's left is kept only when a molecule of the
    // column has a side image.
    bool getInfoLaneOnlyWhenNeeded() const { return m_definition.getInfoLaneOnlyWhenNeeded(); }
    // 0 means the layout's 18 dialog units.
    int getInfoLaneWidth() const { return m_definition.getInfoLaneWidth(); }

    void addMolecule(UIMolecule* molecule) { m_molecules.push_back(molecule); }
    const std::vector<UIMolecule*>& getMolecules() const { return m_molecules; }

private:
    std::vector<UIMolecule*> m_molecules;
    const UIColumnData& m_definition;
};
