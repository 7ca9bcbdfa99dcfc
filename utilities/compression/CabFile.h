#pragma once
// A disk file for the cabinet callbacks, reached through run-time style
// descriptors (CabRuntimeFile); names may be in Windows form.
#include "utilities/compression/CabAbstractFile.h"

class CabFile : public CabAbstractFile {
public:
    CabFile(CZString* errorDetails, bool leaveOpen);
    CabFile(const char* name, CZString* errorDetails, bool leaveOpen);
    // Takes on an already open descriptor as one of its handles.
    CabFile(int descriptor, CZString* errorDetails, bool leaveOpen);
    ~CabFile() override;

    UINT ReadCabFile(int handle, void* destination, UINT count, int& error) override;
    UINT WriteCabFile(int handle, const void* source, UINT count, int& error) override;
    LONG SeekCabFile(int handle, LONG offset, int origin, int& error) override;
    int DeleteCabFile(int& error) override;
    std::unique_ptr<CabAbstractFile> GetTempCabFile(char* nameBuffer, int bufferSize) override;
    int GetOpenInfo(USHORT& date, USHORT& time, USHORT& attributes, int& error) override;
    void Dump() const override {}

protected:
    std::unique_ptr<CabAbstractOpenFileInstance> DoOpenCabFile(int openFlags, int permissionMode,
                                                              int& error) override;
    int DoCloseCabFile(int handle, int& error) override;

private:
    void AppendFailure(const CZString& text);
};
