#pragma once
// Checks that the input file object holds a cabinet and writes each of its
// files into the file object registered under that file's name; a file
// whose name no object claims stops the run. One context per run.
#include "utilities/compression/CabContext.h"

class CabDecompressionContext : public CabContext {
public:
    CabDecompressionContext(CabAbstractFile& input, CabAbstractFile& output);
    ~CabDecompressionContext() override;
    void Dump() override { CabContext::Dump(); }
    CZString CreateDisplayStringFromOperationError(int code) const override;

    // Raises ExceptionCompression or ExceptionFileOperationCompression when a
    // step fails.
    void DecompressSourceFile();

    virtual INT_PTR DoFdiNotify(FDINOTIFICATIONTYPE type, PFDINOTIFICATION notification);

    static void* sfnFdiAllocCallback(ULONG size);
    static void sfnFdiFreeCallback(void* memory);
    static INT_PTR sfnFdiNotifyCallback(FDINOTIFICATIONTYPE type, PFDINOTIFICATION notification);
    static INT_PTR sfnFdiOpenCallback(char* fileName, int openFlags, int permissionMode);
    static UINT sfnFdiReadCallback(INT_PTR handle, void* memory, UINT count);
    static UINT sfnFdiWriteCallback(INT_PTR handle, void* memory, UINT count);
    static int sfnFdiCloseCallback(INT_PTR handle);
    static LONG sfnFdiSeekCallback(INT_PTR handle, LONG distance, int seekType);

private:
    void OpenCabinetContext();
    void ValidateCabinet();
    void DecompressCabinetFile();
    void CloseCabinetContext(bool raise);

    HFDI m_hFdiContext = nullptr;
};
