/*
 * Builds one layout column from a record or from plain values and keeps its molecules as raw
 * pointers that the destructor deletes.
 */
#include "uicomponent/datalayer/UIColumnData.h"

UIColumnData::UIColumnData(bool infoLaneOnlyWhenNeeded, int width, int leftMargin, int rightMargin, int infoLaneWidth)
    : m_infoLaneOnlyWhenNeeded(infoLaneOnlyWhenNeeded),
      m_width(width),
      m_leftMargin(leftMargin),
      m_rightMargin(rightMargin),
      m_infoLaneWidth(infoLaneWidth) {}

// Offsets are in bytes: word(24) is the last of the record's 7 words.
UIColumnData::UIColumnData(const PageRecord& record)
    : UIColumnData(record.byteAt(0) != 0, record.word(4), record.word(8), record.word(12), record.word(24)) {
    for (const PageRecord& molecule : record.list(16, &PageTables::molecules, PageTables::kMoleculeWords)) {
        addMolecule(std::make_unique<UIMoleculeData>(molecule));
    }
}

UIColumnData::~UIColumnData() {
    for (UIMoleculeData* molecule : m_molecules) delete molecule;
}

UIMoleculeData& UIColumnData::addMolecule(std::unique_ptr<UIMoleculeData> molecule) {
    // Release comes after push_back, so a push that throws leaves the molecule with its
    // unique_ptr.
    m_molecules.push_back(molecule.get());
    return *molecule.release();
}
