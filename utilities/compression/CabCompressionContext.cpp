/*
 * Drives the cabinet library's FCI interface through one fixed sequence: create the context, add
 * the input file, flush the folder, flush the cabinet, destroy the context. The library does its
 * file work through static callbacks, which turn the context pointer back into this object and
 * call the matching DoFci member. The file members find their file object by name or handle in the
 * manager of the base class, so the library works on registered objects instead of opening paths
 * itself. Failure texts collect in the shared error details, which a completed step empties and a
 * failed step puts into its exception.
 */
#include "utilities/compression/CabCompressionContext.h"

#include <cstdlib>
#include "utilities/compression/CabBufferAsFile.h"
#include "utilities/ground/ThrowSupport.h"

namespace {
// Room for 255 characters and the terminating null. A longer name makes the base class helpers
// raise before the library sees it.
constexpr unsigned kNameSize = 256;

// Valid because OpenCabinetContext passes a CabCompressionContext pointer as the context: a void
// pointer has to be cast back to the type it came from.
CabCompressionContext* Context(void* value) { return static_cast<CabCompressionContext*>(value); }
}  // namespace

CabCompressionContext::CabCompressionContext(CabAbstractFile& input, CabAbstractFile& output)
    : CabContext(input, output) {}

// Finds an open context only when a step raised before the regular close. It asks for no
// exception, since one leaving a destructor would end the process. The work belongs here and not
// in the base destructor: destroying the context can call back to remove temporary files, and
// those calls need the manager and the error texts, which the base part still holds at this point.
CabCompressionContext::~CabCompressionContext() {
    if (m_hFciContext != nullptr) CloseCabinetContext(false);
}

// The steps build on each other and must keep this order. When one raises, the later ones are
// skipped and the destructor destroys the context.
void CabCompressionContext::CompressSourceFile() {
    OpenCabinetContext();
    AddFile();
    FlushFolder();
    FlushCabinet();
    CloseCabinetContext(true);
}

void CabCompressionContext::OpenCabinetContext() {
    // The braces zero the whole structure, so the reserve sizes stay 0 and the cabinet gets no
    // reserved areas.
    CCAB parameters{};
    // 0x7FFFFFFF is 2147483647, the largest signed 32-bit value. With both limits this high, size
    // gives the library no reason to start a second cabinet or folder below about 2 GB;
    // DoFciGetNextCabinet would refuse a second cabinet.
    parameters.cb = 0x7FFFFFFF;
    parameters.cbFolderThresh = 0x7FFFFFFF;
    parameters.iCab = 1;
    parameters.iDisk = 0;
    // With 0, a block that does not shrink is still stored and does not fail the run.
    parameters.fFailOnIncompressible = 0;
    parameters.setID = 12345;
    // The library joins folder and name, folder first, into the text it later hands to DoFciOpen.
    // Together the two parts must therefore lead the manager back to the output object.
    GetNameWithoutPathFromFileObject(GetOutputFile(), parameters.szCab, sizeof parameters.szCab);
    GetPathFromFileObject(GetOutputFile(), parameters.szCabPath, sizeof parameters.szCabPath);
    // The last argument comes back as the context pointer of the callbacks, except the two memory
    // callbacks, which get none. The error record is a member of the base class and so outlives
    // the FCI context that writes to it.
    m_hFciContext = GetFciCreatePfn()(&GetErrorInfo(), sfnFciFilePlacedCallback, sfnFciAllocCallback,
                                      sfnFciFreeCallback, sfnFciOpenCallback, sfnFciReadCallback,
                                      sfnFciWriteCallback, sfnFciCloseCallback, sfnFciSeekCallback,
                                      sfnFciDeleteCallback, sfnFciGetTempFileCallback, &parameters, this);
    if (m_hFciContext == nullptr) {
        ZLR_THROW(ExceptionCompression, u"cannot begin the cabinet %s: %s",
                  GetOutputFile().GetPathAndFileName().c_str(),
                  CreateFailureText().c_str());
    }
    // Texts noted during a step that succeeded are dropped, so a later exception carries only what
    // its own step added.
    GetErrorDetailsRef().Empty();
}

void CabCompressionContext::AddFile() {
    char wholeName[kNameSize];
    char storedName[kNameSize];
    GetPathAndNameFromFileObject(GetInputFile(), wholeName, kNameSize);
    GetNameWithoutPathFromFileObject(GetInputFile(), storedName, kNameSize);
    // The two names serve different ends. The library hands wholeName to DoFciGetOpenInfo to open
    // the input, while storedName is written into the cabinet and is the name that decompression
    // later looks up.
    if (!GetFciAddFilePfn()(m_hFciContext, wholeName, storedName, FALSE, sfnFciGetNextCabinetCallback,
                            sfnFciStatusCallback, sfnFciGetOpenInfoCallback, tcompTYPE_MSZIP)) {
        ZLR_THROW(ExceptionCompression, u"cannot add %s to the cabinet %s: %s",
                  GetInputFile().GetPathAndFileName().c_str(),
                  GetOutputFile().GetPathAndFileName().c_str(), CreateFailureText().c_str());
    }
    GetErrorDetailsRef().Empty();
}

// Flushing the folder separately from the cabinet gives a failure here its own message.
void CabCompressionContext::FlushFolder() {
    if (!GetFciFlushFolderPfn()(m_hFciContext, sfnFciGetNextCabinetCallback, sfnFciStatusCallback)) {
        ZLR_THROW(ExceptionCompression, u"cannot complete a folder of the cabinet %s: %s",
                  GetOutputFile().GetPathAndFileName().c_str(), CreateFailureText().c_str());
    }
    GetErrorDetailsRef().Empty();
}

void CabCompressionContext::FlushCabinet() {
    // FALSE tells the library not to go on to another cabinet after this one.
    if (!GetFciFlushCabinetPfn()(m_hFciContext, FALSE, sfnFciGetNextCabinetCallback, sfnFciStatusCallback)) {
        ZLR_THROW(ExceptionCompression, u"cannot write the cabinet %s: %s",
                  GetOutputFile().GetPathAndFileName().c_str(),
                  CreateFailureText().c_str());
    }
    GetErrorDetailsRef().Empty();
}

void CabCompressionContext::CloseCabinetContext(bool raise) {
    BOOL destroyed = GetFciDestroyPfn()(m_hFciContext);
    // Cleared before the check below can raise; otherwise the destructor would destroy the same
    // context a second time.
    m_hFciContext = nullptr;
    if (!destroyed && raise) {
        ZLR_THROW(ExceptionCompression, u"cannot end the cabinet %s: %s", GetOutputFile().GetPathAndFileName().c_str(),
                  CreateFailureText().c_str());
    }
    GetErrorDetailsRef().Empty();
}

// Receives the operation code of the library's error record. For example, 3 gives the
// out-of-memory text, and a code outside 0 to 8 gives the text for an unknown value.
CZString CabCompressionContext::CreateDisplayStringFromOperationError(int code) const {
    switch (code) {
        case 0: return CZString(u"FCIERR_NONE (No error)");
        case 1: return CZString(u"FCIERR_OPEN_SRC (Failure opening file to be stored in cabinet)");
        case 2: return CZString(u"FCIERR_READ_SRC (Failure reading file to be stored in cabinet)");
        case 3: return CZString(u"FCIERR_ALLOC_FAIL (Out of memory in FCI)");
        case 4: return CZString(u"FCIERR_TEMP_FILE (Could not create a temporary file)");
        case 5: return CZString(u"FCIERR_BAD_COMPR_TYPE (Unknown compression type)");
        case 6: return CZString(u"FCIERR_CAB_FILE (Could not create cabinet file)");
        case 7: return CZString(u"FCIERR_USER_ABORT (Client requested abort)");
        case 8: return CZString(u"FCIERR_MCI_FAIL (Failure compressing data)");
        default: return CZString(u"Unknown FCIERR_XXX value");
    }
}

// ---- Members behind the callbacks ------------------------------------------------------

int CabCompressionContext::DoFciFilePlaced(PCCAB, char*, LONG, BOOL) { return 0; }

// Serves the cabinet itself and the library's temporary files; the latter are found because
// DoFciGetTempFile registered them under the name it gave out.
INT_PTR CabCompressionContext::DoFciOpen(char* fileName, int openFlags, int permissionMode, int* error) {
    CabFileAgent agent = GetCabFileObjectManager().GetCabAbstractFile(fileName, &GetErrorDetailsRef());
    return agent.GetCabAbstractFile()->OpenCabFile(openFlags, permissionMode, *error);
}

UINT CabCompressionContext::DoFciRead(INT_PTR handle, void* memory, UINT count, int* error) {
    // The library carries handles as INT_PTR, but the file objects issue plain int handles, so
    // narrowing restores the value that the open returned.
    CabFileAgent agent = GetCabFileObjectManager().GetCabAbstractFile(static_cast<int>(handle), &GetErrorDetailsRef());
    return agent.GetCabAbstractFile()->ReadCabFile(static_cast<int>(handle), memory, count, *error);
}

UINT CabCompressionContext::DoFciWrite(INT_PTR handle, void* memory, UINT count, int* error) {
    CabFileAgent agent = GetCabFileObjectManager().GetCabAbstractFile(static_cast<int>(handle), &GetErrorDetailsRef());
    return agent.GetCabAbstractFile()->WriteCabFile(static_cast<int>(handle), memory, count, *error);
}

int CabCompressionContext::DoFciClose(INT_PTR handle, int* error) {
    // -1 is the answer of a failed open, so there is no file object to look up.
    if (handle == -1) return -1;
    CabFileAgent agent = GetCabFileObjectManager().GetCabAbstractFile(static_cast<int>(handle), &GetErrorDetailsRef());
    return agent.GetCabAbstractFile()->CloseCabFile(static_cast<int>(handle), *error);
}

LONG CabCompressionContext::DoFciSeek(INT_PTR handle, LONG distance, int seekType, int* error) {
    CabFileAgent agent = GetCabFileObjectManager().GetCabAbstractFile(static_cast<int>(handle), &GetErrorDetailsRef());
    return agent.GetCabAbstractFile()->SeekCabFile(static_cast<int>(handle), distance, seekType, *error);
}

int CabCompressionContext::DoFciDelete(char* fileName, int* error) {
    // The inner block ends the agent before the manager releases the object, so no agent from this
    // call still refers to it. The result is kept outside the block because the release comes
    // between the deletion and the return.
    int result;
    {
        CabFileAgent agent = GetCabFileObjectManager().GetCabAbstractFile(fileName, &GetErrorDetailsRef());
        result = agent.GetCabAbstractFile()->DeleteCabFile(*error);
    }
    GetCabFileObjectManager().ReleaseCabAbstractFile(fileName);
    return result;
}

BOOL CabCompressionContext::DoFciGetTempFile(char* nameBuffer, int bufferSize) {
    // This object only serves to create another one. GetTempCabFile returns the real temporary
    // file object and puts its name into nameBuffer.
    CabBufferAsFile maker(CZString(u"dummyfile"), 0, &GetErrorDetailsRef(), false);
    std::unique_ptr<CabAbstractFile> made = maker.GetTempCabFile(nameBuffer, bufferSize);
    if (!made) return FALSE;
    // The manager takes ownership here. Without this registration, the library's later open, read
    // and delete calls could not find the object; DoFciDelete releases it again.
    GetCabFileObjectManager().AddCabAbstractFile(std::move(made));
    return TRUE;
}

// Refuses a continuation cabinet, which keeps the output to a single cabinet.
BOOL CabCompressionContext::DoFciGetNextCabinet(PCCAB, ULONG) { return FALSE; }

// Gives the library date, time and attributes to record, and returns an open handle through which
// it then reads the input.
INT_PTR CabCompressionContext::DoFciGetOpenInfo(char* fileName, USHORT* date, USHORT* time, USHORT* attributes,
                                                int* error) {
    CabFileAgent agent = GetCabFileObjectManager().GetCabAbstractFile(fileName, &GetErrorDetailsRef());
    return agent.GetCabAbstractFile()->GetOpenInfo(*date, *time, *attributes, *error);
}

LONG CabCompressionContext::DoFciGetStatus(UINT type, ULONG, ULONG size2) {
    if (type == statusFile || type == statusFolder) return 0;
    // For a finished cabinet the answer is the size to record, so the actual size is returned
    // unchanged.
    if (type == statusCabinet) return static_cast<LONG>(size2);
    // An unknown type, say 3, adds a text ending in "type status 3! Ignoring it. " and the run
    // goes on. The text is seen only if the same step fails afterwards, because success empties
    // the details.
    CZString text;
    text.Format(u"CabCompressionContext::DoFciGetStatus(): Unrecognized type status %ld! Ignoring it. ",
                static_cast<LONG>(type));
    GetErrorDetailsRef() += text;
    return 0;
}

// ---- Callbacks -------------------------------------------------------------------------
// An exception must not unwind through the library: it becomes the
// callback's failure answer.

int CabCompressionContext::sfnFciFilePlacedCallback(PCCAB parameters, char* fileName, LONG size, BOOL continuation,
                                                    void* context) {
    try {
        return Context(context)->DoFciFilePlaced(parameters, fileName, size, continuation);
    } catch (...) {
        return -1;
    }
}

INT_PTR CabCompressionContext::sfnFciOpenCallback(char* fileName, int openFlags, int permissionMode, int* error,
                                                  void* context) {
    try {
        return Context(context)->DoFciOpen(fileName, openFlags, permissionMode, error);
    } catch (...) {
        return -1;
    }
}

UINT CabCompressionContext::sfnFciReadCallback(INT_PTR handle, void* memory, UINT count, int* error, void* context) {
    try {
        return Context(context)->DoFciRead(handle, memory, count, error);
    } catch (...) {
        // The count is unsigned, so failure is its largest value, 4294967295 for 32 bits, and not
        // a negative number. The write callback answers the same way.
        return static_cast<UINT>(-1);
    }
}

UINT CabCompressionContext::sfnFciWriteCallback(INT_PTR handle, void* memory, UINT count, int* error,
                                                void* context) {
    try {
        return Context(context)->DoFciWrite(handle, memory, count, error);
    } catch (...) {
        return static_cast<UINT>(-1);
    }
}

int CabCompressionContext::sfnFciCloseCallback(INT_PTR handle, int* error, void* context) {
    try {
        return Context(context)->DoFciClose(handle, error);
    } catch (...) {
        return -1;
    }
}

LONG CabCompressionContext::sfnFciSeekCallback(INT_PTR handle, LONG distance, int seekType, int* error,
                                               void* context) {
    try {
        return Context(context)->DoFciSeek(handle, distance, seekType, error);
    } catch (...) {
        return -1;
    }
}

int CabCompressionContext::sfnFciDeleteCallback(char* fileName, int* error, void* context) {
    try {
        return Context(context)->DoFciDelete(fileName, error);
    } catch (...) {
        return -1;
    }
}

BOOL CabCompressionContext::sfnFciGetTempFileCallback(char* nameBuffer, int bufferSize, void* context) {
    try {
        return Context(context)->DoFciGetTempFile(nameBuffer, bufferSize);
    } catch (...) {
        return FALSE;
    }
}

BOOL CabCompressionContext::sfnFciGetNextCabinetCallback(PCCAB parameters, ULONG previousSize, void* context) {
    try {
        return Context(context)->DoFciGetNextCabinet(parameters, previousSize);
    } catch (...) {
        return FALSE;
    }
}

INT_PTR CabCompressionContext::sfnFciGetOpenInfoCallback(char* fileName, USHORT* date, USHORT* time,
                                                         USHORT* attributes, int* error, void* context) {
    try {
        return Context(context)->DoFciGetOpenInfo(fileName, date, time, attributes, error);
    } catch (...) {
        return -1;
    }
}

LONG CabCompressionContext::sfnFciStatusCallback(UINT type, ULONG size1, ULONG size2, void* context) {
    try {
        return Context(context)->DoFciGetStatus(type, size1, size2);
    } catch (...) {
        return -1;
    }
}

// A null result from malloc goes straight back to the library, which reports it as an allocation
// failure. Memory from here must be released by sfnFciFreeCallback, since the two form a malloc
// and free pair.
void* CabCompressionContext::sfnFciAllocCallback(ULONG size) { return std::malloc(size); }

void CabCompressionContext::sfnFciFreeCallback(void* memory) { std::free(memory); }
