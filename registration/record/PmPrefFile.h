#pragma once
// The preferences file the wizard writes its private fields into: a file in
// the per-user product data folder, created or emptied when opened.
#include "registration/record/RegFile.h"

class FieldList;

class PmPrefFile : public SmartFile {
public:
    // inProductFolder: the name is a plain file name in the product data
    // folder (a name with a folder part, or a path past 259 characters, is
    // not opened); otherwise the name is the whole path.
    PmPrefFile(const PmString& name, bool inProductFolder);
    ~PmPrefFile() override;

    bool IsOpened() const { return m_opened; }
    // "TAG:value" and CR LF for each field, as UTF-16LE; false when the
    // file is not open or the write failed.
    bool WriteFields(const FieldList& fields);

private:
    bool m_opened = false;
};
