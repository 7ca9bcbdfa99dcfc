#pragma once
// UIPrinterMimic: the names of the printer picture and its tray and output
// overlays, chosen by the model's mimic mapping file (product data "PMM")
// against the current settings. The file has the sections "[BASE_MIMIC]",
// "[TRAY_OVERLAY]" and "[OUTPUT_OVERLAY]" (headers matched without regard to
// case, the first equal line opening its section); in a section, blank lines
// and lines starting with "%" are skipped, a line starting with "[" ends it,
// and every other line is "name[;feature=value;...]". The first line whose
// conditions all hold (value keywords compared case-sensitively; every
// condition is read) gives the name; "input-tray" is the one inside
// "media-col", every other keyword a job-level option. A name is relative to
// the model family's folder ("FAMPATH"); empty means no picture.
// Each query parses the kept bytes afresh. An unknown feature keyword, or one
// that is not an option, raises the data model's exception to the caller.
// UI thread only.
#include "uicomponent/ground/KqGuiApi.h"
#include "utilities/utilitiesdll/strings/ByteBuffer.h"
#include "utilities/ground/CZString.h"

class FeatureServices;
class ProductData;

class UIPrinterMimic {
public:
    // Reads the mimic mapping file (none: every answer is empty); the
    // services are not kept.
    UIPrinterMimic(ProductData& productData, FeatureServices& services);
    UIPrinterMimic(const UIPrinterMimic& other);
    UIPrinterMimic& operator=(const UIPrinterMimic& other);
    ~UIPrinterMimic();

    CZString getImage(FeatureServices& services);
    CZString getTrayOverlay(FeatureServices& services);
    CZString getOutputOverlay(FeatureServices& services);
    virtual void dump() const {}

    // The parser over given bytes, for tests and the fuzz target.
    static CZString ParseMimicMappings(const ByteBuffer& bytes, FeatureServices& services, const CZString& header);

protected:
    CZString ParseMimicMappings(FeatureServices& services, const CZString& header);
    // Takes the next mapping line of the section off the front of rest;
    // false when the section or the text has no more.
    static bool GetMimicMappingLine(CZString& rest, CZString& line);

private:
    ByteBuffer m_bytes;
};

// Removes from the front of rest every line up to and including the first
// one equal to header (without regard to case).
void FindMimicSection(CZString& rest, const CZString& header);
