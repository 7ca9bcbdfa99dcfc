// ZelorUtilities: the names of Windows printing constants, for diagnostic text.
#include "utilities/utilitiesdll/strings/ZelorUtilities.h"

#include "platform/spooler/WinSpool.h"

namespace ZelorUtilities {

namespace {

struct NamedValue {
    int value;
    const WCHAR* name;
};

const NamedValue kDeviceCapabilities[] = {
    {1, u"DC_FIELDS"},
    {2, u"DC_PAPERS"},
    {3, u"DC_PAPERSIZE"},
    {4, u"DC_MINEXTENT"},
    {5, u"DC_MAXEXTENT"},
    {6, u"DC_BINS"},
    {7, u"DC_DUPLEX"},
    {10, u"DC_VERSION"},
    {12, u"DC_BINNAMES"},
    {13, u"DC_ENUMRESOLUTIONS"},
    {14, u"DC_FILEDEPENDENCIES"},
    {16, u"DC_PAPERNAMES"},
    {17, u"DC_ORIENTATION"},
    {18, u"DC_COPIES"},
    {19, u"DC_BINADJUST (Win9x only.)"},
    {20, u"DC_EMF_COMPLIANT"},
    {21, u"DC_DATATYPE_PRODUCED"},
    {22, u"DC_COLLATE"},
    {23, u"DC_MANUFACTURER"},
    {24, u"DC_MODEL"},
    {25, u"DC_PERSONALITY"},
    {26, u"DC_PRINTRATE"},
    {27, u"DC_PRINTRATEUNIT"},
    {28, u"DC_PRINTERMEM"},
    {29, u"DC_MEDIAREADY"},
    {30, u"DC_STAPLE"},
    {31, u"DC_PRINTRATEPPM"},
    {32, u"DC_COLORDEVICE"},
    {33, u"DC_NUP"},
    {34, u"DC_MEDIATYPENAMES"},
    {35, u"DC_MEDIATYPES"},
    // The driver's private indexes.
    {65517, u"ZLR_DC_BINS_MAPPING_STATUS"},
    {65520, u"ZLR_DC_BINNAMES_INTERNAL"},
    {65521, u"ZLR_DC_BINS_INTERNAL"},
    {65524, u"ZLR_DC_FORMSDATABASE"},
    {65525, u"ZLR_DC_PAPER_DATABASE"},
    {65526, u"ZLR_DC_BINNAMES_MULTI_SZ"},
    {65527, u"ZLR_DC_ENUMRESOLUTIONS"},
    {65528, u"ZLR_DC_MEDIAREADY_MULTI_SZ"},
    {65529, u"ZLR_DC_PAPERNAMES_MULTI_SZ"},
    {65530, u"ZLR_DC_COLORDEVICE"},
    {65531, u"ZLR_DC_BINVALUEENUMPAIRS"},
    {65532, u"ZLR_DC_BINVALUEENUMS"},
    {65533, u"ZLR_DC_DEVICECOLLATE"},
    {65534, u"ZLR_DC_OPTIONS"},
    {65535, u"ZLR_DC_GETOPTION"},
};

const NamedValue kDocumentEvents[] = {
    {1, u"DOCUMENTEVENT_CREATEDCPRE"},
    {2, u"DOCUMENTEVENT_CREATEDCPOST"},
    {3, u"DOCUMENTEVENT_RESETDCPRE"},
    {4, u"DOCUMENTEVENT_RESETDCPOST"},
    {5, u"DOCUMENTEVENT_STARTDOC"},
    {6, u"DOCUMENTEVENT_STARTPAGE"},
    {7, u"DOCUMENTEVENT_ENDPAGE"},
    {8, u"DOCUMENTEVENT_ENDDOC"},
    {9, u"DOCUMENTEVENT_ABORTDOC"},
    {10, u"DOCUMENTEVENT_DELETEDC"},
    {11, u"DOCUMENTEVENT_ESCAPE"},
    {12, u"DOCUMENTEVENT_ENDDOCPOST"},
    {13, u"DOCUMENTEVENT_STARTDOCPOST"},
    {14, u"DOCUMENTEVENT_QUERYFILTER"},
};

const NamedValue kXpsDocumentEvents[] = {
    {1, u"DOCUMENTEVENT_XPS_ADDFIXEDDOCUMENTSEQUENCEPRE"},
    {2, u"DOCUMENTEVENT_XPS_ADDFIXEDDOCUMENTPRE"},
    {3, u"DOCUMENTEVENT_XPS_ADDFIXEDPAGEEPRE"},
    {4, u"DOCUMENTEVENT_XPS_ADDFIXEDPAGEPOST"},
    {5, u"DOCUMENTEVENT_XPS_ADDFIXEDDOCUMENTPOST"},
    {6, u"DOCUMENTEVENT_XPS_CANCELJOB"},
    {7, u"DOCUMENTEVENT_XPS_ADDFIXEDDOCUMENTSEQUENCEPRINTTICKETPRE"},
    {8, u"DOCUMENTEVENT_XPS_ADDFIXEDDOCUMENTPRINTTICKETPRE"},
    {9, u"DOCUMENTEVENT_XPS_ADDFIXEDPAGEPRINTTICKETPRE"},
    {10, u"DOCUMENTEVENT_XPS_ADDFIXEDPAGEPRINTTICKETPOST"},
    {11, u"DOCUMENTEVENT_XPS_ADDFIXEDDOCUMENTPRINTTICKETPOST"},
    {12, u"DOCUMENTEVENT_XPS_ADDFIXEDDOCUMENTSEQUENCEPRINTTICKETPOST"},
    {13, u"DOCUMENTEVENT_XPS_ADDFIXEDDOCUMENTSEQUENCEPOST"},
    {14, u"DOCUMENTEVENT_QUERYFILTER"},
};

template <size_t N>
CZString NameOf(const NamedValue (&table)[N], int value, const WCHAR* unknown) {
    for (const NamedValue& row : table) {
        if (row.value == value) return CZString(row.name);
    }
    return CZString(unknown);
}

}  // namespace

CZString DeviceCapabilitiesString(WORD index) {
    return NameOf(kDeviceCapabilities, index, u"Unknown capability");
}

CZString DocumentEventString(int event) { return NameOf(kDocumentEvents, event, u"Unknown Document Event"); }

CZString XpsDocumentEventString(int event) {
    return NameOf(kXpsDocumentEvents, event, u"Unknown XPS Document Event");
}

CZString HkeyString(HKEY) { return CZString(); }

CZString DevmodeModeString(DWORD) { return CZString(); }

CZString DevmodeDmFieldString(const DEVMODEW* devMode) {
    if (devMode == nullptr) return CZString(u"Undefined");
    static const WCHAR* const kFieldNames[30] = {
        u"DM_ORIENTATION",    u"DM_PAPERSIZE",        u"DM_PAPERLENGTH",     u"DM_PAPERWIDTH",
        u"DM_SCALE",          u"DM_POSITION",         u"DM_NUP",             u"DM_DISPLAYORIENTATION",
        u"DM_COPIES",         u"DM_DEFAULTSOURCE",    u"DM_PRINTQUALITY",    u"DM_COLOR",
        u"DM_DUPLEX",         u"DM_YRESOLUTION",      u"DM_TTOPTION",        u"DM_COLLATE",
        u"DM_FORMNAME",       u"DM_LOGPIXELS",        u"DM_BITSPERPEL",      u"DM_PELSWIDTH",
        u"DM_PELSHEIGHT",     u"DM_DISPLAYFLAGS",     u"DM_DISPLAYFREQUENCY", u"DM_ICMMETHOD",
        u"DM_ICMINTENT",      u"DM_MEDIATYPE",        u"DM_DITHERTYPE",      u"DM_PANNINGWIDTH",
        u"DM_PANNINGHEIGHT",  u"DM_DISPLAYFIXEDOUTPUT"};
    CZString names;
    int count = 0;
    for (int bit = 0; bit < 30; ++bit) {
        if (!(devMode->dmFields & (1u << bit))) continue;
        if (count > 0) names += u"|";
        names += kFieldNames[bit];
        if (++count % 8 == 0) names += u"\n";
    }
    return names;
}

}  // namespace ZelorUtilities
