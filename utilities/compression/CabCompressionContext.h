/*
 * Declares a single-use compression run on top of CabContext, which supplies the files, the
 * manager and the error record. CompressSourceFile is the one entry point for callers; the private
 * steps it runs share the FCI handle. While they run, the library calls the static functions,
 * which forward to the virtual members on the same object.
 */
#pragma once
// Packs the input file object into a one-file MSZIP cabinet written to the
// output file object (set id 12345). One context per run.
#include "utilities/compression/CabContext.h"

class CabCompressionContext : public CabContext {
public:
    CabCompressionContext(CabAbstractFile& input, CabAbstractFile& output);
    ~CabCompressionContext() override;
    void Dump() override { CabContext::Dump(); }
    CZString CreateDisplayStringFromOperationError(int code) const override;

    // Raises ExceptionCompression (or ExceptionFileOperationCompression for
    // a name that does not fit) when a step fails.
    void CompressSourceFile();

    // These members may raise: the static callbacks catch the exception and turn it into the
    // failure answer the library expects. An override must keep the answer conventions of the
    // library, such as -1 for a failed open.
    virtual int DoFciFilePlaced(PCCAB parameters, char* fileName, LONG size, BOOL continuation);
    virtual INT_PTR DoFciOpen(char* fileName, int openFlags, int permissionMode, int* error);
    virtual UINT DoFciRead(INT_PTR handle, void* memory, UINT count, int* error);
    virtual UINT DoFciWrite(INT_PTR handle, void* memory, UINT count, int* error);
    virtual int DoFciClose(INT_PTR handle, int* error);
    virtual LONG DoFciSeek(INT_PTR handle, LONG distance, int seekType, int* error);
    virtual int DoFciDelete(char* fileName, int* error);
    virtual BOOL DoFciGetTempFile(char* nameBuffer, int bufferSize);
    virtual BOOL DoFciGetNextCabinet(PCCAB parameters, ULONG previousSize);
    virtual INT_PTR DoFciGetOpenInfo(char* fileName, USHORT* date, USHORT* time, USHORT* attributes, int* error);
    virtual LONG DoFciGetStatus(UINT type, ULONG size1, ULONG size2);

    // The library takes plain function pointers, so these are static and get the object through
    // the trailing context argument. Their signatures have to match the library's callback types.
    static int sfnFciFilePlacedCallback(PCCAB parameters, char* fileName, LONG size, BOOL continuation, void* context);
    static INT_PTR sfnFciOpenCallback(char* fileName, int openFlags, int permissionMode, int* error, void* context);
    static UINT sfnFciReadCallback(INT_PTR handle, void* memory, UINT count, int* error, void* context);
    static UINT sfnFciWriteCallback(INT_PTR handle, void* memory, UINT count, int* error, void* context);
    static int sfnFciCloseCallback(INT_PTR handle, int* error, void* context);
    static LONG sfnFciSeekCallback(INT_PTR handle, LONG distance, int seekType, int* error, void* context);
    static int sfnFciDeleteCallback(char* fileName, int* error, void* context);
    static BOOL sfnFciGetTempFileCallback(char* nameBuffer, int bufferSize, void* context);
    static BOOL sfnFciGetNextCabinetCallback(PCCAB parameters, ULONG previousSize, void* context);
    static INT_PTR sfnFciGetOpenInfoCallback(char* fileName, USHORT* date, USHORT* time, USHORT* attributes,
                                             int* error, void* context);
    static LONG sfnFciStatusCallback(UINT type, ULONG size1, ULONG size2, void* context);
    // No context is passed here, so the function depends on no object; CabDecompressionContext
    // uses the same pair.
    static void* sfnFciAllocCallback(ULONG size);
    static void sfnFciFreeCallback(void* memory);

private:
    void OpenCabinetContext();
    void AddFile();
    void FlushFolder();
    void FlushCabinet();
    // The destructor passes false to suppress the exception; the regular run passes true.
    void CloseCabinetContext(bool raise);

    // Null whenever no context is open. The destructor relies on this to decide whether anything
    // is left to destroy.
    HFCI m_hFciContext = nullptr;
};
