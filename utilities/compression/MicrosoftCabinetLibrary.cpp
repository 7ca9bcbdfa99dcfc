/*
 * Loads cabinet.dll and looks up its exports through one table that pairs a static slot with an
 * export name, all or nothing: the first missing name unloads the library, empties the slots and
 * throws. The module handle belongs to the instance but the slots belong to the class, so a
 * pointer may be used only while the instance that supplied it lives.
 */
#include "utilities/compression/MicrosoftCabinetLibrary.h"
#include "utilities/ground/ThrowSupport.h"
#include "platform/system/WinError.h"

FARPROC MicrosoftCabinetLibrary::m_spfnFCICreate = nullptr;
FARPROC MicrosoftCabinetLibrary::m_spfnFCIAddFile = nullptr;
FARPROC MicrosoftCabinetLibrary::m_spfnFCIFlushCabinet = nullptr;
FARPROC MicrosoftCabinetLibrary::m_spfnFCIFlushFolder = nullptr;
FARPROC MicrosoftCabinetLibrary::m_spfnFCIDestroy = nullptr;
FARPROC MicrosoftCabinetLibrary::m_spfnFDICreate = nullptr;
FARPROC MicrosoftCabinetLibrary::m_spfnFDIIsCabinet = nullptr;
FARPROC MicrosoftCabinetLibrary::m_spfnFDICopy = nullptr;
FARPROC MicrosoftCabinetLibrary::m_spfnFDIDestroy = nullptr;

MicrosoftCabinetLibrary::MicrosoftCabinetLibrary() : m_hModule(LoadLibraryW(u"cabinet.dll")) {
    if (m_hModule == nullptr) {
        ZLR_THROW(ExceptionCabinetLibraryConstructionFailure, u"cannot load cabinet.dll: %s",
                  ZelorExceptionSupport::SystemErrorText(GetLastError()).c_str());
    }
    // The names are narrow because GetProcAddress takes them so; the wide message below therefore
    // prints them with %S.
    const struct {
        FARPROC* slot;
        char name[64];
    } entryPoints[] = {
        {&m_spfnFCICreate, "FCICreate"},   {&m_spfnFCIAddFile, "FCIAddFile"},
        {&m_spfnFCIFlushCabinet, "FCIFlushCabinet"}, {&m_spfnFCIFlushFolder, "FCIFlushFolder"},
        {&m_spfnFCIDestroy, "FCIDestroy"}, {&m_spfnFDICreate, "FDICreate"},
        {&m_spfnFDIIsCabinet, "FDIIsCabinet"}, {&m_spfnFDICopy, "FDICopy"},
        {&m_spfnFDIDestroy, "FDIDestroy"},
    };
    for (const auto& entryPoint : entryPoints) {
        *entryPoint.slot = GetProcAddress(m_hModule, entryPoint.name);
        if (*entryPoint.slot == nullptr) {
            // Saved first, because FreeLibrary may change the thread's last error before the
            // message is built.
            const DWORD error = GetLastError();
            FreeLibrary(m_hModule);
            m_hModule = nullptr;
            // A constructor that throws gets no destructor call, so the clean-up is done here. If
            // the fourth name were missing, three slots would still point into the unloaded
            // library.
            ClearEntryPoints();
            ZLR_THROW(ExceptionCabinetLibraryConstructionFailure, u"cabinet.dll has no entry point %S: %s",
                      entryPoint.name, ZelorExceptionSupport::SystemErrorText(error).c_str());
        }
    }
}

MicrosoftCabinetLibrary::~MicrosoftCabinetLibrary() {
    FreeLibrary(m_hModule);
    ClearEntryPoints();
}

void MicrosoftCabinetLibrary::ClearEntryPoints() {
    m_spfnFCICreate = nullptr;
    m_spfnFCIAddFile = nullptr;
    m_spfnFCIFlushCabinet = nullptr;
    m_spfnFCIFlushFolder = nullptr;
    m_spfnFCIDestroy = nullptr;
    m_spfnFDICreate = nullptr;
    m_spfnFDIIsCabinet = nullptr;
    m_spfnFDICopy = nullptr;
    m_spfnFDIDestroy = nullptr;
}
