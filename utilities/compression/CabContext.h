#pragma once
// What one cabinet run shares: its input and output file objects (owned by
// the caller), a file-object manager instance with both registered, the
// library's error record and the error-details text that both files append
// their failure texts to.
#include "utilities/ground/CZString.h"
#include "utilities/compression/CabAbstractFile.h"
#include "utilities/compression/CabFileObjectManager.h"
#include "utilities/ground/KqUtilApi.h"
#include "platform/setup/WinCabinet.h"

class CabContext {
public:
    CabContext(const CabContext&) = delete;
    CabContext& operator=(const CabContext&) = delete;
    virtual ~CabContext();
    // Diagnostic hook: produces no output.
    virtual void Dump();
    virtual CZString CreateDisplayStringFromOperationError(int code) const = 0;

    CabAbstractFile& GetInputFile() const { return m_rInputFile; }
    CabAbstractFile& GetOutputFile() const { return m_rOutputFile; }
    CabFileObjectManager& GetCabFileObjectManager() { return m_oManager; }
    ERF& GetErrorInfo() { return m_oErrorInfo; }
    CZString& GetErrorDetailsRef() { return m_oErrorDetails; }

    // The entry points of the linked cabinet library.
    static decltype(&FCICreate) GetFciCreatePfn() { return &FCICreate; }
    static decltype(&FCIAddFile) GetFciAddFilePfn() { return &FCIAddFile; }
    static decltype(&FCIFlushCabinet) GetFciFlushCabinetPfn() { return &FCIFlushCabinet; }
    static decltype(&FCIFlushFolder) GetFciFlushFolderPfn() { return &FCIFlushFolder; }
    static decltype(&FCIDestroy) GetFciDestroyPfn() { return &FCIDestroy; }
    static decltype(&FDICreate) GetFdiCreatePfn() { return &FDICreate; }
    static decltype(&FDIIsCabinet) GetFdiIsCabinetPfn() { return &FDIIsCabinet; }
    static decltype(&FDICopy) GetFdiCopyPfn() { return &FDICopy; }
    static decltype(&FDIDestroy) GetFdiDestroyPfn() { return &FDIDestroy; }

protected:
    CabContext(CabAbstractFile& input, CabAbstractFile& output);

    // ANSI name parts into a buffer; raise ExceptionFileOperationCompression
    // when the text does not fit.
    void GetNameWithoutPathFromFileObject(const CabAbstractFile& file, char* buffer, unsigned size) const;
    void GetPathFromFileObject(const CabAbstractFile& file, char* buffer, unsigned size) const;
    void GetPathAndNameFromFileObject(const CabAbstractFile& file, char* buffer, unsigned size) const;
    CZString CreateDisplayStringFromCurrentCabinetErrors() const;
    // Why the library's last call failed, for an exception: its error record
    // and what the file objects added.
    CZString CreateFailureText() const;

private:
    CabAbstractFile& m_rInputFile;
    CabAbstractFile& m_rOutputFile;
    CabFileObjectManager m_oManager;
    ERF m_oErrorInfo{0, 0, FALSE};
    CZString m_oErrorDetails;
};
