#pragma once
// A file as the cabinet library's callbacks see it: reached by name or by a
// 32-bit handle, read, written and positioned like a C run-time descriptor.
// The object keeps its open handles; failure texts of its operations are
// appended to the error-details text in use (its own unless a context
// points it elsewhere).
#include <memory>
#include <vector>
#include "utilities/ground/CZString.h"
#include "utilities/compression/CabAbstractOpenFileInstance.h"
#include "utilities/ground/KqUtilApi.h"
#include "platform/system/WinTypes.h"

class CabAbstractFile {
public:
    CabAbstractFile(CZString* errorDetails, bool leaveOpen);
    CabAbstractFile(const char* name, CZString* errorDetails, bool leaveOpen);
    CabAbstractFile(const CabAbstractOpenFileInstance& instance, CZString* errorDetails, bool leaveOpen);
    CabAbstractFile(const CabAbstractFile&) = delete;
    CabAbstractFile& operator=(const CabAbstractFile&) = delete;
    virtual ~CabAbstractFile();

    virtual UINT ReadCabFile(int handle, void* destination, UINT count, int& error) = 0;
    virtual UINT WriteCabFile(int handle, const void* source, UINT count, int& error) = 0;
    virtual LONG SeekCabFile(int handle, LONG offset, int origin, int& error) = 0;
    virtual int DeleteCabFile(int& error) = 0;
    // A new temporary file object, its name written into the buffer; none on failure.
    virtual std::unique_ptr<CabAbstractFile> GetTempCabFile(char* nameBuffer, int bufferSize) = 0;
    // Opens the file for reading and gives its DOS date, time and attributes.
    virtual int GetOpenInfo(USHORT& date, USHORT& time, USHORT& attributes, int& error) = 0;
    virtual void Dump() const;

    // The handle of a new open instance (-1 on failure).
    int OpenCabFile(int openFlags, int permissionMode, int& error);
    int CloseCabFile(int handle, int& error);

    bool IsOpen() const { return !m_cOpenFileInstances.empty(); }
    bool IsOpenFileInstance(int handle) const { return GetOpenFileInstance(handle) != nullptr; }
    bool ContainsMatchingFileHandle(const CabAbstractFile& other) const;

    CZString GetPathAndFileName() const { return m_oPathAndFileName; }
    CZString GetFileNameWithoutPath() const;
    CZString GetFilePath() const;
    // ANSI forms with terminator; false when the text does not fit.
    bool GetPathAndFileName(char* buffer, unsigned size) const;
    bool GetFileNameWithoutPath(char* buffer, unsigned size) const;
    bool GetFilePath(char* buffer, unsigned size) const;
    // Refused while a handle is open.
    bool SetPathAndFileName(const CZString& name);
    bool SetPathAndFileName(const char* name);

    CZString GetErrorDetails() const { return GetErrorDetailsRef(); }
    void ResetErrorDetails() { GetErrorDetailsRef().Empty(); }
    // Null returns to the object's own text.
    void SetErrorDetailsLocation(CZString* errorDetails) { m_pErrorDetails = errorDetails; }

    CZString CreateFileHandlesDebugDisplayString() const;

protected:
    virtual std::unique_ptr<CabAbstractOpenFileInstance> DoOpenCabFile(int openFlags, int permissionMode,
                                                                      int& error) = 0;
    virtual int DoCloseCabFile(int handle, int& error) = 0;

    void CloseAllFileHandles(int& error);
    CabAbstractOpenFileInstance* GetOpenFileInstance(int handle) const;
    CZString& GetErrorDetailsRef() const;
    CZString* GetErrorDetailsLocation() const { return m_pErrorDetails; }
    // Derived destructors call this while their own state is still alive.
    void DoCommonDestroy();

private:
    static bool WriteAnsi(const CZString& text, char* buffer, unsigned size);

    CZString m_oPathAndFileName;
    bool m_bLeaveOpen;
    std::vector<std::unique_ptr<CabAbstractOpenFileInstance>> m_cOpenFileInstances;
    mutable CZString m_oOwnErrorDetails;
    CZString* m_pErrorDetails = nullptr;
};
