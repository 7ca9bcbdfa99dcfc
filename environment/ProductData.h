#pragma once
// ProductData: which printer model a queue serves and what the model's
// product data says about it. The product data comes from the driver's
// product cabinet, unpacked into the package's product data folder; its
// mapping files ("*.map") map model names, SNMP system object ids and USB
// product ids to key/value data. A ProductData identifies the queue's model
// among those mappings and answers keyed questions from the matching one.
//
// Folders: <driver directory>\3\Zelor\Product Data\kq<id>QD\V5.0 holds the
// mapping files and one folder per model (the product folder id).
//
// Every operation on the identification, the mapping tables and the
// transient folder runs under one re-entrant process-wide lock
// ("ProductDataMappings"). Nothing here raises: missing keys give defaults.
//
// The source is split by concern: ProductData.cpp (identification and keyed
// answers), ProductDataMappings.cpp (mapping files and the stored mappings),
// ProductDataCabinets.cpp (unpacking, data files, clean-up) and
// ProductDataPdl.cpp (PDL instructions and entity expansion).
#include <map>
#include <set>
#include <vector>
#include "utilities/utilitiesdll/strings/ByteBuffer.h"
#include "utilities/ground/CZString.h"
#include "utilities/ground/CriticalResource.h"
#include "utilities/ground/KqUtilApi.h"
#include "environment/MappingData.h"
#include "platform/system/WinTypes.h"

class KQUTIL_API ProductData {
public:
    // How Initialize identifies the model.
    enum _ModelType : int {
        ModelTypeProductFolderId = 0,  // the information is the product folder id; nothing is validated
        ModelTypeModelName = 1,        // by model name, then the fallback or the queue's model id
        ModelTypeSysObjectId = 2,      // by SNMP system object id, then as for 1
        ModelTypeNone = 3,             // nothing is identified
        ModelTypeQueueModel = 4,       // by the fallback (transient) or the queue's model id
        ModelTypeModelNameOnly = 5,    // by model name, which must not be empty
        ModelTypeSysObjectIdOnly = 6,  // by system object id
        ModelTypeUsbProductId = 7,     // by the "USB_PRODUCT_ID" value
    };

    // The keys that GetInfo and GetPath ask for.
    enum InfoType : int {
        InfoAuto = 0,                     // "AUTO" (path)
        InfoControllerFamily = 1,         // "CONTROLLERFAMILY"
        InfoControllerFamilyAlt = 2,      // "CONTROLLERFAMILY_ALT"
        InfoHlk = 3,                      // "HLK" (path)
        InfoModelName = 4,                // the mapping's model name
        InfoPdl = 5,                      // "PDL" (path: the PDL instruction file)
        InfoPmm = 6,                      // "PMM" (path)
        InfoFamPath = 7,                  // "FAMPATH" (value and path)
        InfoProductFolderId = 8,          // the product folder id
        InfoOrvisk = 9,                   // "ORVISK" (path)
        InfoZcap = 10,                    // "ZCAP" (path: the capabilities document)
        InfoCompanyName = 11,             // "COMPANYNAME"
        InfoPlatformVersion = 12,         // "PLATFORMVERSION"
        InfoColorCapable = 13,            // "COLORCAPABLE"
        InfoRatedSpeed = 14,              // "RATEDSPEED"
        InfoMargins = 15,                 // "MARG" (path)
        InfoPrinterLanguage = 16,         // "PRINTERLANG"
        InfoTonerType = 17,               // "TONERTYPE"
        InfoPcl6LanguageLevelLow = 18,    // "PCL6LANGLEVELLOW"
        InfoPcl6LanguageLevelHigh = 19,   // "PCL6LANGLEVELHIGH"
        InfoAllowColorChangeOnDoc = 20,   // "ALLOWCOLORCHANGEONDOC"
        InfoAllowBwDevmode = 21,          // "ALLOWBWDEVMODE"
        InfoHalftones = 22,               // "HALFTONES" (path)
    };

    // The page-description language of a PDL instruction.
    enum PdlType : int {
        PDL_PCL = 0,  // also "PJL"
        PDL_PCL5 = 1,
        PDL_PCL6 = 2,
        PDL_PS = 3,
        PDL_UNKNOWN = 5,
    };

    // The registry root that DeleteOrphanedPerPrinterRegKeys cleans.
    enum CleanupTarget : int {
        CleanupDefaultUser = 0,         // HKEY_USERS\.default
        CleanupCurrentUser = 1,         // HKEY_CURRENT_USER
        CleanupLocalMachine = 2,        // HKEY_LOCAL_MACHINE
        CleanupTerminalServerInstall = 3,  // HKLM\SOFTWARE\Microsoft\Windows NT\CurrentVersion\Terminal Server\Install
    };

    // Values of the data model's value enumeration that the model facts return.
    enum : int {
        kValueNone = 5001,
        kFamilyQuenta = 8430,
        kFamilyOstrel = 8431,
        kFamilyQuillSP = 8432,
        kFamilyFennic = 8433,
        kFamilyCaldris = 8434,
        kCompanyMaker = 8725,
        kCompanyAffiliate = 8726,
        kCompanyEdition = 8727,
    };

    // The caller's coordinate record of PDL instructions: "&OriginXY;" emits
    // the first two integers, "&PhysicalAreaXY;" the last two.
    struct PdlCoordinates {
        INT32 values[4];
    };

    // One instruction of the PDL instruction file, in file order.
    struct PdlInstruction {
        CZString feature;
        CZString item;
        PdlType pdl = PDL_UNKNOWN;
        CZString qualifier;  // may be empty
        CZString instruction;
    };

    // One named entity of PDL instructions. Kinds: 1 the value's low byte,
    // 2 its low 16 bits, 3 its 32 bits (little-endian), 4 and 5 the first
    // and the last two coordinates as 16-bit pairs, 0 a number after
    // "&amp;#" in as few bytes as it needs, least significant first.
    struct AmpEntity {
        const WCHAR* name;
        DWORD value;
        bool takesNumber;
        int kind;
    };
    static constexpr int kAmpEntityCount = 245;

    ProductData();
    ProductData(HANDLE printer, const CZString& modelInformation, _ModelType type, const CZString& fallback);
    ProductData(const ProductData&) = delete;
    // CopyFromAnother (other, false, false).
    ProductData& operator=(const ProductData& other);
    virtual ~ProductData();

    // ---- Identification ---------------------------------------------------------------
    // Identifies the model; returns the validated flag. The handle is not
    // owned. A handle that is not valid makes the object transient.
    bool Initialize(HANDLE printer, const CZString& modelInformation, _ModelType type, const CZString& fallback);
    bool IsInitialized() const { return m_bInitialized; }
    bool IsValidated() const { return m_bValidated; }
    bool IsTransient() const { return m_bTransient; }
    // The product cabinet that the last unpacking found but could not read
    // as a cabinet (empty, cut short, or not one); empty when there was none
    // or it read whole. A missing cabinet is not damaged.
    const CZString& GetDamagedCabinet() const { return m_sDamagedCabinet; }
    // Why the last unpacking of a whole product cabinet did not write all its
    // files (a full disk, a folder that cannot be written), in words naming
    // the cabinet and the folder; empty when it wrote them all, or there
    // was no cabinet, or it was damaged.
    const CZString& GetUnpackFailure() const { return m_sUnpackFailure; }
    HANDLE GetAssociatedPrinterHandle() const;
    // With reopen, opens the other's queue again by name (and owns that
    // handle); otherwise shares the other's handle. Copies the mapping, the
    // folder names, the model type and the flags.
    void CopyFromAnother(const ProductData& other, bool reopen, bool greatestAccess);
    CZString GetPrinterProductUniqueId() const;
    CZString GetModelName() const;
    // The model names of every mapping listed for this queue, without the
    // generic drivers' names.
    void EnumerateInstalledDriverModels(std::set<CZString>& models);

    // ---- Keyed answers ---------------------------------------------------------------
    bool GetInfo(InfoType type, CZString& value) const;
    CZString GetInfo(const CZString& key) const;
    // GetProductDataFolderWithVersion\<value>; false without a package folder
    // name or value.
    bool GetPath(InfoType type, CZString& path) const;
    bool GetPath(const CZString& key, CZString& path) const;
    CZString GetMappingFromRegistry(const CZString& key) const;
    bool GetMapFilePathFromRegistry(const CZString& key, CZString& path, bool unused) const;

    // ---- Model facts ----------------------------------------------------------------
    int GetControllerFamily() const;
    // "M", "E", "D", "G", "Y" (exact); 5001 for anything else.
    static int GetControllerFamilyValue(const CZString& code);
    int GetCompanyName() const;
    // The PDL bits of the driver capability word that "PRINTERLANG" names.
    DWORD GetSupportedPDLS() const;
    int GetRatedSpeed() const;
    double GetPlatformVersion() const;
    bool AllowMonochromeDevmode() const;
    bool AllowColorChangeOnDoc() const;
    // Copies product data values into the queue's printer data.
    void UpdateRegistryWithProductDataValues();

    // ---- Folders --------------------------------------------------------------------
    CZString GetProductDataFolderWithoutVersion() const;
    CZString GetProductDataFolderWithVersion() const;
    CZString GetPrinterModelProductDataFolder() const;

    // ---- Mapping files and stored mappings ----------------------------------------------
    // Reads one mapping file into the tables; an unreadable file adds nothing.
    void ParseMapFile(const CZString& path);
    // Parses every file whose name contains ".map" under the folder tree.
    void UpdateRegistryMappings(const CZString& folder);
    // Fills the queue's mapping list from its stored "ZProductData" value,
    // unpacking the product cabinet when that value is missing or unreadable.
    void UpdateCachedMapData();
    bool ValidateModelInfo(const CZString& value, bool byModelName);
    bool ValidateUsbProductId(const CZString& value);

    // The stored form of mappings (before compression): a 32-bit count, then
    // per entry the model key and the data, each a 16-bit byte length and
    // UTF-16LE text. False, and out unchanged, when a text does not fit its
    // 16-bit length.
    static bool BuildStoredMappingsPayload(const std::map<CZString, CZString>& mappings, ByteBuffer& out);
    // False, and entries unchanged, for a payload that is short or malformed.
    static bool ReadStoredMappingsPayload(const ByteBuffer& payload, std::vector<MappingData>& entries);

    // ---- Cabinets and data files ----------------------------------------------------------
    // Unpacks the queue's product cabinet and stores its mappings in the
    // queue's printer data; false only when the queue's handle is rejected.
    bool UnpackProductCabFile(DWORD reason);
    // Transient unpacking for the installer: the cabinet into folder, whose
    // "V5.0" mapping files become the "Transient" mappings.
    bool UnpackProductCabFile(const CZString& cabinetPath, const CZString& folder);
    // Whether the cabinet exists and cannot be read as a cabinet (empty, cut
    // short, a block's checksum wrong, or not one): it is unpacked into
    // folder to read every block. A missing cabinet is not damaged.
    static bool IsCabinetDamaged(const CZString& cabinetPath, const CZString& folder);
    bool UnpackDtdCabFile(DWORD reason);
    bool UnpackJarCabFile(DWORD reason);
    bool HasProductCabBeenExtracted() const;
    // Extracts every "*.CAB" below folder into its own folder; nested ones
    // are deleted afterwards, top-level ones only with deleteCabinets.
    bool UnpackCabFilesInAllDirectoriesRecursively(const CZString& folder, bool deleteCabinets);
    bool MoveIccAndIcmProfilesToColorFolderRecursively(const CZString& folder);
    // For each "<name>.FreeCP" folder, copies in what "<name>" holds and it lacks.
    static bool CopyOrviskFilesTOFreeCPFolder(const CZString& folder);
    static bool CopyOrviskFilesTOFreeCPFolderRecursively(const CZString& source, const CZString& target);
    // The whole data file of the key; unpacks the product cabinet once when
    // it is missing.
    bool LoadFile(InfoType type, ByteBuffer& bytes);

    // ---- Clean-up ---------------------------------------------------------------------
    static bool EnumerateProductDataFoldersUsedByInstalledDrivers(std::vector<CZString>& folders);
    static bool DeleteOrphanedProductDataFolders();
    static bool EnumeratePerPrinterRegKeysForInstalledPrinters(std::vector<CZString>& keys);
    static bool DeleteOrphanedPerPrinterRegKeys(CleanupTarget target);
    // <temporary folder>Zelor\l2c_<hash of user>_<hash of key>.tmp; the folder is made.
    static CZString GenerateDmCacheFileName(const CZString& printerKey, const CZString& user,
                                           const CZString& temporaryFolder);

    // ---- PDL instructions -------------------------------------------------------------
    // Loads the instruction file on first use, then FindPDLInstruction.
    bool GetPDLCommand(const CZString& feature, const CZString& item, PdlType pdl, ByteBuffer& out,
                       const PdlCoordinates* coordinates, const CZString& qualifier, bool lineEnd);
    bool FindPDLInstruction(const CZString& feature, const CZString& item, PdlType pdl, const CZString& qualifier,
                            ByteBuffer& out, const PdlCoordinates* coordinates) const;
    // Appends the expansion of the text's entities; returns true.
    static bool ConvertAmpCommands(const CZString& text, ByteBuffer& out, const PdlCoordinates* coordinates);
    // Appends the text in the ANSI code page, without a terminator.
    static void OutputPDLCommand(ByteBuffer& out, const CZString& text);
    static void OutputAMPValue(ByteBuffer& out, const AmpEntity* entry, const PdlCoordinates* coordinates);
    static void OutputAMPValue(ByteBuffer& out, const AmpEntity* entry, DWORD number);
    static PdlType GetPDLType(const CZString& text);
    static bool GetPDLXMLFeature(CZString& text, CZString& block);
    static bool GetPDLLine(CZString& text, CZString& line);
    // The entity of that exact name; null when there is none.
    static const AmpEntity* FindAmpEntity(const CZString& name);
    static const AmpEntity* GetAmpEntities() { return s_ampEntities; }
    // Parses instruction-file text into records, in file order.
    static void ParsePDLInstructions(const CZString& text, bool lineEnd, std::vector<PdlInstruction>& records);
    const std::vector<PdlInstruction>& GetPDLInstructions() const { return m_pdlInstructions; }

    // For tests: forgets every mapping and the transient folder.
    static void ResetMappingsForTesting();

    static CriticalResource m_CriticalStaticResource;
    static std::map<CZString, CZString> m_productMappings;
    static std::map<CZString, std::vector<MappingData>> m_oProductMappings;
    static CZString m_sTransientPath;

private:
    // <driver data folder>\Product Data: the parent of every package folder.
    static CZString ProductDataRootFolder();
    // The names of folder's subfolders and files (without "." and ".."); false
    // when it cannot be read.
    static bool ListFolder(const CZString& folder, std::vector<CZString>& folders, std::vector<CZString>& files);
    // The key of this object's list in m_oProductMappings.
    CZString MappingListKey() const;
    CZString GetPathForKey(const CZString& key) const;
    bool ReadStoredMappingsIntoList(std::vector<MappingData>& list);
    void StoreMappingsInPrinterData(DWORD reason);
    void ReleaseOwnedHandle();

    static const AmpEntity s_ampEntities[kAmpEntityCount];

    std::vector<PdlInstruction> m_pdlInstructions;
    HANDLE m_hPrinter;
    bool m_bOwnsHandle;
    CZString m_sProductFolderId;
    CZString m_sPackageFolderName;
    _ModelType m_eModelType;
    bool m_bInitialized;
    bool m_bValidated;
    MappingData m_mapping;
    mutable CZString m_sLastKey;
    bool m_bTransient;
    CZString m_sDamagedCabinet;
    CZString m_sUnpackFailure;
};
