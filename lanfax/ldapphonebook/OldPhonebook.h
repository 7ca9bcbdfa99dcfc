#pragma once
// OldPhonebook: the phonebook files of earlier installations (the personal
// "default.pb", the one "faxsetup.ini" names) and where the current
// phonebook lives. Paths are computed once, at construction.
#include "datamodel/ground/KqCoreApi.h"
#include "utilities/ground/CZString.h"

class KQCORE_API OldPhonebook {
public:
    OldPhonebook();

    const CZString& GetOldPhonebookFile() const { return m_oldFile; }
    const CZString& GetOldPhonebookInNewLocation() const { return m_oldInNewLocation; }
    const CZString& GetNewPhonebook() const { return m_newFile; }
    const CZString& GetZPDPhonebook() const { return m_zpdFile; }
    bool FoundOldPhonebookFile() const { return !m_oldFile.IsEmpty(); }
    bool FoundZPDPhonebookFile() const { return !m_zpdFile.IsEmpty(); }
    // Copies the old file to the new location (never over a file there);
    // the new location on success, else the new phonebook's path.
    CZString MoveOldFileToNewLocation() const;

private:
    CZString m_zpdFile;
    CZString m_oldFile;
    CZString m_oldInNewLocation;
    CZString m_newFile;
};
