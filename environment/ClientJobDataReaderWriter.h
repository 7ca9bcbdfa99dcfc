#pragma once
// ClientJobDataReaderWriter: numbered values (32-bit integers and texts) kept
// in a print job's parameters text, so the parts of the driver that handle
// the job at different times can hand values to each other. Entries are
// "L<n>=<value>;" and "S<n>=<encoded text>;", newest first; readers take the
// first entry of a number. The list is read at construction and written back
// by CommitAdditions. Nothing raises.
#include <memory>
#include "utilities/ground/CZString.h"
#include "platform/system/WinTypes.h"

class PrintJob;

class ClientJobDataReaderWriter {
public:
    ClientJobDataReaderWriter(HANDLE printer, DWORD jobId);
    virtual ~ClientJobDataReaderWriter();
    ClientJobDataReaderWriter(const ClientJobDataReaderWriter&) = delete;
    ClientJobDataReaderWriter& operator=(const ClientJobDataReaderWriter&) = delete;

    bool GetLongFromParameterList(int number, LONG& value) const;
    bool GetStringFromParameterList(int number, CZString& text) const;
    void AddToParameterList(int number, LONG value);
    void AddToParameterList(int number, const CZString& text);
    bool RemoveFromParameterList(int number);
    // Writes the list into the job, when the job could be read at construction.
    void CommitAdditions();

    // The list text as it stands.
    const CZString& GetParameterList() const { return m_parameters; }

protected:
    // Each code unit: its low byte's halves swapped, 0x30 added to its high byte.
    static CZString EncodeCharsDisallowedInValues(const CZString& text);
    static CZString RestoreCharsDisallowedInValues(const CZString& text);

private:
    // The text between "=" and ";" of the first entry starting with prefix.
    bool FindValue(const CZString& prefix, CZString& value) const;

    HANDLE m_printer;
    DWORD m_jobId;
    std::unique_ptr<PrintJob> m_job;
    bool m_jobRead = false;
    CZString m_parameters;
};
