#pragma once
// The wizard's data file: one general field list, whose values fill the
// pages of the next run, and one field list per manufacturer and product,
// kept as little-endian records of type, size and body. The file is open
// only during Load and Save, so a second wizard can use it in between.
#include <cstddef>
#include <memory>
#include <vector>

#include "platform/afx/CFile.h"
#include "platform/system/WinTypes.h"
#include "registration/record/FieldList.h"

// A file with its full path in a fixed buffer.
class SmartFile : public CFile {
public:
    static constexpr int kPathSize = 260;

    SmartFile() = default;
    PmString GetFilePath() const { return PmString(m_filePath); }

protected:
    // False, and an empty path, when the text does not fit the buffer.
    bool SetFilePath(const PmString& path);
    WCHAR m_filePath[kPathSize] = {};
};

class RegFile : public SmartFile {
public:
    // The reader reads at most this many bytes; the writer keeps the file
    // within it.
    static constexpr size_t kReadLimit = 60000;
    static constexpr unsigned kVersion = 256;

    // The path is the product data folder and the name; an empty file is
    // made when none exists and the folder was found. Nothing is read.
    explicit RegFile(const PmString& name);
    ~RegFile() override;

    void Load();
    // Nothing when the file is missing or not writable. False when the
    // entries could not be written (a missing file or folder, a write
    // refused); GetSaveError then says why. A read-only file is left as it
    // is and counts as kept.
    bool Save();
    DWORD GetSaveError() const { return m_saveError; }

    // Sets the current product; the list whose MFGR and PROD values are the
    // two codes, appended with just those two fields when missing.
    FieldList& FindProductList(const FieldTag& manufacturer, const FieldTag& product);
    // The whole list into its product's list, when it holds MFGR and PROD.
    void MergeProductFields(const FieldList& list);
    void MergeFields(const FieldList& list) { m_fields->Merge(list); }
    FieldList& GetFields() { return *m_fields; }
    int GetProductListCount() const { return static_cast<int>(m_productLists.size()); }
    // In the order the file holds them; null outside.
    const FieldList* GetProductList(int index) const {
        return index >= 0 && index < GetProductListCount() ? m_productLists[static_cast<size_t>(index)].get() : nullptr;
    }
    // The product written last into the file is the current product.
    bool ProductMatches() const { return m_lastProduct == m_currentProduct; }
    // Also sets writable from the file's read-only attribute.
    bool Exists();
    bool IsWritable() const { return m_writable != 0; }
    unsigned GetVersion() const { return m_version; }

    // The records of the lists, in the order and within the sizes Save
    // writes them; whole is false when a list was left out or a value cut
    // to keep the file within the read limit. Parse walks records as Load
    // does.
    std::vector<BYTE> Encode(bool* whole = nullptr) const;
    void Parse(const BYTE* data, size_t size);

private:
    BYTE m_writable = 0;
    BYTE m_folderFound = 0;
    DWORD m_saveError = 0;  // the system's error that stopped the file being made or written
    std::unique_ptr<FieldList> m_fields;
    unsigned m_version = 0;
    std::vector<std::unique_ptr<FieldList>> m_productLists;
    FieldTag m_lastProduct;
    FieldTag m_currentProduct;
};

// The program's folder below the application-data folder ("Pelmartech\Tamrelon").
extern const WCHAR* const kRegAppDataSubFolder;

// Reads the value (the text after the last '\' of pathAndName) below root:
// REG_DWORD in decimal, or "0x%08X" with hex; other data as text.
bool ReadRegistryValue(bool hex, HKEY root, const PmString& pathAndName, PmString& out);

// The folder of the data and preferences files: the Windows folder below
// shell version 4.71, else the user's application-data folder and
// "Pelmartech\Tamrelon", made level by level. Empty, and writable false,
// when no folder is known.
PmString GetProductDataFolder(bool& writable);
