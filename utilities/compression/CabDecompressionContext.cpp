/*
 * Unpacks a cabinet through the library's FDI interface: create the context, check that the input
 * is a cabinet, copy its file out, destroy the context. The input is opened twice, once directly
 * for the check and once by the library for the copy. During the copy, DoFdiNotify decides what
 * happens to the stored file and opens the output object for it. Reading, writing and seeking go
 * through static callbacks that find the file object by its handle. A failed step raises with the
 * library's error record and the collected details.
 */
#include "utilities/compression/CabDecompressionContext.h"

#include "utilities/compression/CabCompressionContext.h"
#include "utilities/ground/ThrowSupport.h"

namespace {
constexpr unsigned kNameSize = 256;
// Neither write flag is present, and _O_RDONLY is 0, so this opens for reading only.
constexpr int kOpenForValidation = _O_BINARY | _O_SEQUENTIAL;
// There is no _O_TRUNC, so these flags do not ask for existing output to be emptied.
constexpr int kOpenForCopy = _O_BINARY | _O_CREAT | _O_SEQUENTIAL | _O_WRONLY;
constexpr int kModeForCopy = _S_IREAD | _S_IWRITE;
}  // namespace

CabDecompressionContext::CabDecompressionContext(CabAbstractFile& input, CabAbstractFile& output)
    : CabContext(input, output) {}

// Closes what a raised exception left open, without raising again. The FDI context refers to the
// error record in the base class, so it has to go before the base part does.
CabDecompressionContext::~CabDecompressionContext() {
    if (m_hFdiContext != nullptr) CloseCabinetContext(false);
}

// Validation comes first so that input that is no cabinet is reported as such before the output is
// opened.
void CabDecompressionContext::DecompressSourceFile() {
    OpenCabinetContext();
    ValidateCabinet();
    DecompressCabinetFile();
    CloseCabinetContext(true);
}

void CabDecompressionContext::OpenCabinetContext() {
    // Unlike its FCI counterpart, this call takes no context pointer, so the file callbacks cannot
    // reach this object. Only the notification callback can, through the pointer given to the copy
    // call.
    m_hFdiContext = GetFdiCreatePfn()(sfnFdiAllocCallback, sfnFdiFreeCallback, sfnFdiOpenCallback,
                                      sfnFdiReadCallback, sfnFdiWriteCallback, sfnFdiCloseCallback,
                                      sfnFdiSeekCallback, cpu80386, &GetErrorInfo());
    if (m_hFdiContext == nullptr) {
        ZLR_THROW(ExceptionCompression, u"cannot begin to decompress %s: %s",
                  GetInputFile().GetPathAndFileName().c_str(),
                  CreateFailureText().c_str());
    }
    GetErrorDetailsRef().Empty();
}

void CabDecompressionContext::ValidateCabinet() {
    int error = 0;
    // Opened directly on the input object. The library then reads and seeks with this handle
    // through the callbacks, which look up the same object by it.
    int handle = GetInputFile().OpenCabFile(kOpenForValidation, 0, error);
    if (handle == -1) {
        ZLR_THROW(ExceptionFileOperationCompression, u"cannot open the cabinet %s: %s",
                  GetInputFile().GetPathAndFileName().c_str(), CreateFailureText().c_str());
    }
    FDICABINETINFO information{};
    BOOL isCabinet = GetFdiIsCabinetPfn()(m_hFdiContext, handle, &information);
    // Closed before either result is checked, so the handle is released even when the input turns
    // out to be no cabinet. That finding is reported ahead of a failed close.
    int closed = GetInputFile().CloseCabFile(handle, error);
    if (!isCabinet) {
        ZLR_THROW(ExceptionCompression, u"%s is no cabinet: %s", GetInputFile().GetPathAndFileName().c_str(),
                  CreateFailureText().c_str());
    }
    if (closed == -1) {
        ZLR_THROW(ExceptionFileOperationCompression, u"cannot close the cabinet %s: %s",
                  GetInputFile().GetPathAndFileName().c_str(), CreateFailureText().c_str());
    }
    GetErrorDetailsRef().Empty();
}

void CabDecompressionContext::DecompressCabinetFile() {
    char name[kNameSize];
    char path[kNameSize];
    GetNameWithoutPathFromFileObject(GetInputFile(), name, kNameSize);
    GetPathFromFileObject(GetInputFile(), path, kNameSize);
    // The library joins path and name, path first, and passes the result to sfnFdiOpenCallback, so
    // the joined text must lead to the input object. The last argument arrives as pv in each
    // notification, and the null before it means that no decryption callback is used.
    if (!GetFdiCopyPfn()(m_hFdiContext, name, path, 0, sfnFdiNotifyCallback, nullptr, this)) {
        ZLR_THROW(ExceptionCompression, u"cannot decompress the cabinet %s into %s: %s",
                  GetInputFile().GetPathAndFileName().c_str(), GetOutputFile().GetPathAndFileName().c_str(),
                  CreateFailureText().c_str());
    }
    GetErrorDetailsRef().Empty();
}

void CabDecompressionContext::CloseCabinetContext(bool raise) {
    BOOL destroyed = GetFdiDestroyPfn()(m_hFdiContext);
    // Cleared before a possible exception, so the destructor does not destroy the context again.
    m_hFdiContext = nullptr;
    if (!destroyed && raise) {
        ZLR_THROW(ExceptionCompression, u"cannot end the decompression of %s: %s",
                  GetInputFile().GetPathAndFileName().c_str(), CreateFailureText().c_str());
    }
    GetErrorDetailsRef().Empty();
}

// The FDI codes have their own meanings, which is why each context supplies its own table: 3 is an
// unknown cabinet version here but an allocation failure in compression.
CZString CabDecompressionContext::CreateDisplayStringFromOperationError(int code) const {
    switch (code) {
        case 0: return CZString(u"FDIERROR_NONE (No error)");
        case 1: return CZString(u"FDIERROR_CABINET_NOT_FOUND (Cabinet not found)");
        case 2: return CZString(u"FDIERROR_NOT_A_CABINET (Cabinet file does not have the correct format)");
        case 3: return CZString(u"FDIERROR_UNKNOWN_CABINET_VERSION (Cabinet file has an unknown version number)");
        case 4: return CZString(u"FDIERROR_CORRUPT_CABINET (Cabinet file is corrupt)");
        case 5: return CZString(u"FDIERROR_ALLOC_FAIL (Could not allocate enough memory)");
        case 6: return CZString(u"FDIERROR_BAD_COMPR_TYPE (Unknown compression type in a cabinet folder)");
        case 7: return CZString(u"FDIERROR_MDI_FAIL (Failure decompressing data from a cabinet file)");
        case 8: return CZString(u"FDIERROR_TARGET_FILE (Failure writing to target file)");
        case 9: return CZString(u"FDIERROR_RESERVE_MISMATCH (Cabinets in a set do not have the same RESERVE sizes)");
        case 10: return CZString(u"FDIERROR_WRONG_CABINET (Cabinet returned on fdintNEXT_CABINET is incorrect)");
        case 11: return CZString(u"FDIERROR_USER_ABORT (FDI aborted)");
        default: return CZString(u"Unknown FDIERROR_XXX value");
    }
}

// The meaning of the answer depends on the notification: for a file to copy it is the handle to
// write to, or -1 to abort, while for a file to close it is TRUE or FALSE.
INT_PTR CabDecompressionContext::DoFdiNotify(FDINOTIFICATIONTYPE type, PFDINOTIFICATION notification) {
    switch (type) {
        case fdintCABINET_INFO: return 0;
        // A file begun in an earlier cabinet cannot be completed from this one, so the run is
        // aborted. A request for a following cabinet is refused below for the same reason.
        case fdintPARTIAL_FILE: return -1;
        case fdintCOPY_FILE: {
            // psz1 is the name stored in the cabinet, so the output object must be registered
            // under that name.
            CabFileAgent agent = GetCabFileObjectManager().GetCabAbstractFile(notification->psz1, &GetErrorDetailsRef());
            // Extraction goes ahead only into an object that the agent does not own. The agent
            // ends with this block, while the returned handle stays in use for later writes and
            // the close, so the object behind it has to live on.
            if (agent.IsOwned()) return -1;
            int error = 0;
            return agent.GetCabAbstractFile()->OpenCabFile(kOpenForCopy, kModeForCopy, error);
        }
        case fdintCLOSE_FILE_INFO: {
            int handle = static_cast<int>(notification->hf);
            CabFileAgent agent = GetCabFileObjectManager().GetCabAbstractFile(handle, &GetErrorDetailsRef());
            int error = 0;
            // Translates conventions: the file object answers 0 for success, the library expects
            // TRUE. A failed close becomes FALSE and makes the whole copy fail.
            return agent.GetCabAbstractFile()->CloseCabFile(handle, error) == 0 ? TRUE : FALSE;
        }
        case fdintNEXT_CABINET: return -1;
        default: return 0;
    }
}

// ---- Callbacks -------------------------------------------------------------------------
// The file callbacks carry no context: each looks the object up through a
// manager instance of its own. Exceptions become failure answers.

void* CabDecompressionContext::sfnFdiAllocCallback(ULONG size) {
    // Shares the compression side's allocator, so the free callback must stay paired with it.
    return CabCompressionContext::sfnFciAllocCallback(size);
}

void CabDecompressionContext::sfnFdiFreeCallback(void* memory) { CabCompressionContext::sfnFciFreeCallback(memory); }

INT_PTR CabDecompressionContext::sfnFdiNotifyCallback(FDINOTIFICATIONTYPE type, PFDINOTIFICATION notification) {
    try {
        // pv holds the pointer that DecompressCabinetFile passed to the copy call.
        return static_cast<CabDecompressionContext*>(notification->pv)->DoFdiNotify(type, notification);
    } catch (...) {
        return -1;
    }
}

INT_PTR CabDecompressionContext::sfnFdiOpenCallback(char* fileName, int openFlags, int permissionMode) {
    try {
        // The lookup works only if this instance can reach the files that the CabContext
        // constructor registered through another instance.
        CabFileObjectManager manager;
        // No details string is at hand here, hence the null. The input and output objects still
        // report to the context's string, whose location they received at construction.
        CabFileAgent agent = manager.GetCabAbstractFile(fileName, nullptr);
        int error = 0;
        return agent.GetCabAbstractFile()->OpenCabFile(openFlags, permissionMode, error);
    } catch (...) {
        return -1;
    }
}

UINT CabDecompressionContext::sfnFdiReadCallback(INT_PTR handle, void* memory, UINT count) {
    try {
        CabFileObjectManager manager;
        CabFileAgent agent = manager.GetCabAbstractFile(static_cast<int>(handle), nullptr);
        // FDI callbacks have no error parameter, so the code is dropped and the library learns of
        // a failure only from the returned value.
        int error = 0;
        return agent.GetCabAbstractFile()->ReadCabFile(static_cast<int>(handle), memory, count, error);
    } catch (...) {
        // As an unsigned count this is the largest value, which the library recognises as a failed
        // read.
        return static_cast<UINT>(-1);
    }
}

UINT CabDecompressionContext::sfnFdiWriteCallback(INT_PTR handle, void* memory, UINT count) {
    try {
        CabFileObjectManager manager;
        CabFileAgent agent = manager.GetCabAbstractFile(static_cast<int>(handle), nullptr);
        int error = 0;
        return agent.GetCabAbstractFile()->WriteCabFile(static_cast<int>(handle), memory, count, error);
    } catch (...) {
        return static_cast<UINT>(-1);
    }
}

int CabDecompressionContext::sfnFdiCloseCallback(INT_PTR handle) {
    // A failed open answers -1, so no object belongs to this handle and the lookup is skipped.
    if (handle == -1) return -1;
    try {
        CabFileObjectManager manager;
        CabFileAgent agent = manager.GetCabAbstractFile(static_cast<int>(handle), nullptr);
        int error = 0;
        return agent.GetCabAbstractFile()->CloseCabFile(static_cast<int>(handle), error);
    } catch (...) {
        return -1;
    }
}

LONG CabDecompressionContext::sfnFdiSeekCallback(INT_PTR handle, LONG distance, int seekType) {
    try {
        CabFileObjectManager manager;
        CabFileAgent agent = manager.GetCabAbstractFile(static_cast<int>(handle), nullptr);
        int error = 0;
        return agent.GetCabAbstractFile()->SeekCabFile(static_cast<int>(handle), distance, seekType, error);
    } catch (...) {
        return -1;
    }
}
