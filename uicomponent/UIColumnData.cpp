#include "uicomponent/UIColumnData.h"

UIColumnData::UIColumnData(bool infoLaneOnlyWhenNeeded, int width, int leftMargin, int rightMargin, int infoLaneWidth)
    : m_infoLaneOnlyWhenNeeded(infoLaneOnlyWhenNeeded),
      m_width(width),
      m_leftMargin(leftMargin),
      m_rightMargin(rightMargin),
      m_infoLaneWidth(infoLaneWidth) {}

UIColumnData::~UIColumnData() {
    for (UIMoleculeData* molecule : m_molecules) delete molecule;
}

UIMoleculeData& UIColumnData::addMolecule(std::unique_ptr<UIMoleculeData> molecule) {
    m_molecules.push_back(molecule.get());
    return *molecule.release();
}
