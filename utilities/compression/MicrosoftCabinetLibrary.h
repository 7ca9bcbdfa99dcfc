#pragma once
// A run-time binding of the cabinet library's nine FCI/FDI entry points: an
// instance loads "cabinet.dll" by name and fills process-wide pointers that
// the accessors return (null while no instance is alive). The cabinet
// contexts call the linked entry points instead (CabContext).
#include "utilities/ground/KqUtilApi.h"
#include "platform/setup/WinCabinet.h"
#include "platform/process/WinLibrary.h"

class MicrosoftCabinetLibrary {
public:
    // Raises ExceptionCabinetLibraryConstructionFailure when the library or
    // one of the entry points is missing; nothing stays loaded then.
    MicrosoftCabinetLibrary();
    ~MicrosoftCabinetLibrary();
    MicrosoftCabinetLibrary(const MicrosoftCabinetLibrary&) = delete;
    MicrosoftCabinetLibrary& operator=(const MicrosoftCabinetLibrary&) = delete;

    static decltype(&FCICreate) GetFciCreatePfn() { return PlatformProcAs<decltype(&FCICreate)>(m_spfnFCICreate); }
    static decltype(&FCIAddFile) GetFciAddFilePfn() { return PlatformProcAs<decltype(&FCIAddFile)>(m_spfnFCIAddFile); }
    static decltype(&FCIFlushCabinet) GetFciFlushCabinetPfn() {
        return PlatformProcAs<decltype(&FCIFlushCabinet)>(m_spfnFCIFlushCabinet);
    }
    static decltype(&FCIFlushFolder) GetFciFlushFolderPfn() {
        return PlatformProcAs<decltype(&FCIFlushFolder)>(m_spfnFCIFlushFolder);
    }
    static decltype(&FCIDestroy) GetFciDestroyPfn() { return PlatformProcAs<decltype(&FCIDestroy)>(m_spfnFCIDestroy); }
    static decltype(&FDICreate) GetFdiCreatePfn() { return PlatformProcAs<decltype(&FDICreate)>(m_spfnFDICreate); }
    static decltype(&FDIIsCabinet) GetFdiIsCabinetPfn() {
        return PlatformProcAs<decltype(&FDIIsCabinet)>(m_spfnFDIIsCabinet);
    }
    static decltype(&FDICopy) GetFdiCopyPfn() { return PlatformProcAs<decltype(&FDICopy)>(m_spfnFDICopy); }
    static decltype(&FDIDestroy) GetFdiDestroyPfn() { return PlatformProcAs<decltype(&FDIDestroy)>(m_spfnFDIDestroy); }

private:
    static void ClearEntryPoints();

    HMODULE m_hModule;

    static FARPROC m_spfnFCICreate;
    static FARPROC m_spfnFCIAddFile;
    static FARPROC m_spfnFCIFlushCabinet;
    static FARPROC m_spfnFCIFlushFolder;
    static FARPROC m_spfnFCIDestroy;
    static FARPROC m_spfnFDICreate;
    static FARPROC m_spfnFDIIsCabinet;
    static FARPROC m_spfnFDICopy;
    static FARPROC m_spfnFDIDestroy;
};
