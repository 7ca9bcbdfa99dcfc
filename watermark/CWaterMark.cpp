/*
 * Reads and writes watermark definitions as key and value pairs, one store section for each id,
 * and holds them in memory between. A drawing object first gets its store path and printer,
 * settles the colour flag, takes defaults from Reset, and loads its section only if that section
 * is of its own kind. Both Save methods first settle the id and clear a section of the other kind,
 * then write the shared fields and after them their own. The section name comes from the current
 * id, so the id must be set before anything is read or written.
 */
#include "watermark/CWaterMark.h"

#include <algorithm>
#include <cstring>

#include "utilities/ground/ZelorException.h"
#include "environment/PrintDriver.h"
#include "environment/Printer.h"
#include "watermark/WatermarkIni.h"
#include "platform/process/WinThread.h"

namespace {

const int kMaxTextLength = 255;
const int kCurrentVersion = 4;

// Limits names and watermark texts read from the store to 255 characters; shorter ones come back
// unchanged.
CZString Cut(const CZString& text) { return text.GetLength() > kMaxTextLength ? text.Left(kMaxTextLength) : text; }

// The limits are applied while the value is still an int, because narrowing first would wrap: 300
// with limits 0 and 255 gives 255 here, while a plain cast to BYTE gives 44. Both limits must
// themselves fit in a BYTE.
BYTE Clamp(int value, int low, int high) { return static_cast<BYTE>(std::min(std::max(value, low), high)); }

}  // namespace

// ---- CWaterMark ---------------------------------------------------------------------------------

CWaterMark::CWaterMark() = default;
CWaterMark::~CWaterMark() = default;

void CWaterMark::SetId(int id) { m_id = id; }
int CWaterMark::GetId() const { return m_id; }
void CWaterMark::SetXOffset(short offset) { m_xOffset = offset; }
short CWaterMark::GetXOffset() const { return m_xOffset; }
void CWaterMark::SetYOffset(short offset) { m_yOffset = offset; }
short CWaterMark::GetYOffset() const { return m_yOffset; }
void CWaterMark::SetName(const CZString& name) { m_name = name; }
CZString CWaterMark::GetName() const { return m_name; }

// Negative values become 0, so m_density stays a percentage that LightenChannel can use.
void CWaterMark::SetDensity(int density) { m_density = Clamp(density, 0, 100); }

void CWaterMark::SetPaper(BYTE paperId, LONG widthIn10thMm, LONG lengthIn10thMm) {
    m_paperId = paperId;
    m_paperX = widthIn10thMm;
    m_paperY = lengthIn10thMm;
}

// Forgets the printer and always takes Letter paper. CTxtWaterMark overrides this with a version
// that keeps the printer and may load from the store.
void CWaterMark::Initialize(int id) {
    Reset(id, false);
    m_printer = nullptr;
}

void CWaterMark::Reset(int id, bool countryPaper) {
    m_id = id;
    // Sizes are in tenths of a millimetre: 2159 x 2794 is Letter (215.9 x 279.4 mm), 2100 x 2970
    // is A4. The operating system is asked only when the country's paper is wanted.
    if (!countryPaper || OperatingSystem().UseEnglishPaperSizes()) SetPaper(1, 2159, 2794);
    else SetPaper(9, 2100, 2970);
    m_portrait = 1;
    // Other ids keep the offsets and density they had; for a stored watermark LoadCommon replaces
    // them afterwards.
    if (id == -1) {
        m_xOffset = 0;
        m_yOffset = 0;
        m_density = 100;
    }
}

int CWaterMark::ColorFlagFor(HANDLE printer, bool colourWanted) {
    // The driver is asked only if colour is wanted and the handle is valid; otherwise the answer
    // is 0 straight away.
    if (!colourWanted || !Printer::IsValidHandle(printer)) return 0;
    try {
        PrintDriver driver;
        // The masked bit is reduced to 1 or 0, the form in which the constructors keep the flag.
        return (driver.GetDriverCapability(printer, 0x1800) & 0x800) != 0 ? 1 : 0;
    } catch (const ZelorException&) {
        // A driver that cannot be asked prints in black.
        return 0;
    }
}

// Built anew from m_id on each call, so a Save that has just been given an id writes to the new
// section.
CZString CWaterMark::Section() const { return WatermarkIni::SectionName(m_id); }

// Needs m_storePath and m_id to be set already. It replaces every shared field except the id, the
// path and the printer.
void CWaterMark::LoadCommon() {
    const CZString section = Section();
    m_xOffset = static_cast<short>(WatermarkIni::ReadInt(m_storePath, section, u"XOffset"));
    m_yOffset = static_cast<short>(WatermarkIni::ReadInt(m_storePath, section, u"YOffset"));
    m_name = Cut(WatermarkIni::ReadText(m_storePath, section, u"Name"));
    // Out-of-range densities would drive the colour formulas out of range.
    m_density = Clamp(WatermarkIni::ReadInt(m_storePath, section, u"Density"), 0, 100);
    m_paperId = static_cast<BYTE>(WatermarkIni::ReadInt(m_storePath, section, u"PaperID"));
    m_paperX = WatermarkIni::ReadInt(m_storePath, section, u"PaperX_in10thMm");
    m_paperY = WatermarkIni::ReadInt(m_storePath, section, u"PaperY_in10thMm");
    m_portrait = WatermarkIni::ReadInt(m_storePath, section, u"Portrait");
}

bool CWaterMark::SaveCommon() {
    const CZString section = Section();
    const CZString& p = m_storePath;
    // The first write that fails ends the chain and gives false; keys written before it stay in
    // the store. Version comes last, so it is written only after all the other shared keys.
    return WatermarkIni::WriteInt(p, section, u"XOffset", m_xOffset) &&
           WatermarkIni::WriteInt(p, section, u"YOffset", m_yOffset) &&
           WatermarkIni::WriteText(p, section, u"Name", m_name) &&
           WatermarkIni::WriteInt(p, section, u"Density", m_density) &&
           WatermarkIni::WriteInt(p, section, u"PaperID", m_paperId) &&
           WatermarkIni::WriteInt(p, section, u"PaperX_in10thMm", m_paperX) &&
           WatermarkIni::WriteInt(p, section, u"PaperY_in10thMm", m_paperY) &&
           WatermarkIni::WriteInt(p, section, u"Portrait", m_portrait) &&
           WatermarkIni::WriteInt(p, section, u"Version", kCurrentVersion);
}

// ---- CTxtWaterMark ------------------------------------------------------------------------------

CTxtWaterMark::CTxtWaterMark(int colorFlag) : m_colorFlag(colorFlag), m_outputFile(INVALID_HANDLE_VALUE) {
    std::memset(&m_font, 0, sizeof m_font);
    // With the colour flag the text starts white (255, 255, 255), without it black. Load replaces
    // this only when the flag is set.
    const BYTE start = colorFlag != 0 ? 255 : 0;
    m_red = m_green = m_blue = start;
}

// The delegated constructor prepares the font, the starting colour and the empty output file, so
// the object is complete before Initialize loads over it. Path and printer must be stored first,
// because Initialize reads from the path.
CTxtWaterMark::CTxtWaterMark(int id, const CZString& storePath, HANDLE printer, bool colourWanted)
    : CTxtWaterMark(ColorFlagFor(printer, colourWanted)) {
    m_storePath = storePath;
    m_printer = printer;
    Initialize(id);
}

CTxtWaterMark::~CTxtWaterMark() { SetOutputFile(INVALID_HANDLE_VALUE); }

// The object owns the handle it is given and closes the one it held before. Passing the same
// handle again leaves it open, and passing INVALID_HANDLE_VALUE, as the destructor does, closes
// the current one without a successor.
void CTxtWaterMark::SetOutputFile(HANDLE file) {
    if (m_outputFile != INVALID_HANDLE_VALUE && m_outputFile != nullptr && m_outputFile != file)
        CloseHandle(m_outputFile);
    m_outputFile = file;
}

void CTxtWaterMark::Initialize(int id) {
    Reset(id, true);
    // A new watermark has nothing to load, and a section that holds a picture watermark leaves the
    // defaults from Reset in place.
    if (id != -1 && (m_storePath.IsEmpty() || WatermarkIni::IsTextSection(m_storePath, id))) {
        Load();
    }
}

void CTxtWaterMark::Load() {
    LoadCommon();
    const CZString section = Section();
    const CZString& p = m_storePath;
    m_text = Cut(WatermarkIni::ReadText(p, section, u"Text"));
    // For a black-only drawing object the stored colour is not read, so the text keeps the colour
    // it already has.
    if (m_colorFlag != 0) {
        m_red = Clamp(WatermarkIni::ReadInt(p, section, u"Red"), 0, 255);
        m_green = Clamp(WatermarkIni::ReadInt(p, section, u"Green"), 0, 255);
        m_blue = Clamp(WatermarkIni::ReadInt(p, section, u"Blue"), 0, 255);
    }
    // Clears the font fields that have no key in the store, and also supplies the zero that ends
    // the face name copied below.
    std::memset(&m_font, 0, sizeof m_font);
    m_font.lfHeight = WatermarkIni::ReadInt(p, section, u"FontHeight");
    m_font.lfEscapement = WatermarkIni::ReadInt(p, section, u"FontEscapement");
    m_font.lfWeight = WatermarkIni::ReadInt(p, section, u"FontWeight");
    m_font.lfItalic = static_cast<BYTE>(WatermarkIni::ReadInt(p, section, u"FontItalic"));
    m_font.lfUnderline = static_cast<BYTE>(WatermarkIni::ReadInt(p, section, u"FontUnderline"));
    m_font.lfStrikeOut = static_cast<BYTE>(WatermarkIni::ReadInt(p, section, u"FontStrikeOut"));
    m_font.lfCharSet = static_cast<BYTE>(WatermarkIni::ReadInt(p, section, u"FontCharSet"));
    const CZString face = WatermarkIni::ReadText(p, section, u"FontFaceName");
    // LF_FACESIZE counts the ending zero, so at most LF_FACESIZE - 1 characters are copied and the
    // last place stays zero.
    const int length = std::min(face.GetLength(), LF_FACESIZE - 1);
    std::copy(face.c_str(), face.c_str() + length, m_font.lfFaceName);
    SetDateTimeAutoUpdate(WatermarkIni::ReadInt(p, section, u"DateTimeAutoUpdate"));
    const int format = WatermarkIni::ReadInt(p, section, u"TimeStampFormat");
    // The range is checked on the int, before narrowing: 259 gives 0 here, whereas a cast alone
    // would turn it into 3.
    m_timeStampFormat = static_cast<BYTE>(format >= 0 && format <= 7 ? format : 0);
}

bool CTxtWaterMark::Save() {
    // Id -2 stands for no watermark and has no section to write to.
    if (m_id == -2) return false;
    if (m_id == -1) {
        const int id = WatermarkIni::HandOutId(m_storePath);
        if (id < 0) return false;
        // Must happen before SaveCommon, which takes its section from m_id. The id stays with the
        // object, so later saves go to the same section.
        m_id = id;
    } else if (!WatermarkIni::IsTextSection(m_storePath, m_id) &&
               !WatermarkIni::DeleteSection(m_storePath, Section())) {
        return false;
    }
    if (!SaveCommon()) return false;
    const CZString section = Section();
    const CZString& p = m_storePath;
    // Takes the characters up to the first zero, or the whole array if it has none, so the read
    // never runs past lfFaceName.
    const CZString face(m_font.lfFaceName, static_cast<int>(std::find(m_font.lfFaceName, m_font.lfFaceName + LF_FACESIZE,
                                                                       u'\0') - m_font.lfFaceName));
    return WatermarkIni::WriteText(p, section, u"Text", m_text) && WatermarkIni::WriteInt(p, section, u"Red", m_red) &&
           WatermarkIni::WriteInt(p, section, u"Blue", m_blue) &&
           WatermarkIni::WriteInt(p, section, u"Green", m_green) &&
           WatermarkIni::WriteInt(p, section, u"FontHeight", m_font.lfHeight) &&
           WatermarkIni::WriteInt(p, section, u"FontEscapement", m_font.lfEscapement) &&
           WatermarkIni::WriteInt(p, section, u"FontWeight", m_font.lfWeight) &&
           WatermarkIni::WriteInt(p, section, u"FontItalic", m_font.lfItalic) &&
           WatermarkIni::WriteInt(p, section, u"FontUnderline", m_font.lfUnderline) &&
           WatermarkIni::WriteInt(p, section, u"FontStrikeOut", m_font.lfStrikeOut) &&
           WatermarkIni::WriteInt(p, section, u"FontCharSet", m_font.lfCharSet) &&
           WatermarkIni::WriteText(p, section, u"FontFaceName", face) &&
           WatermarkIni::WriteInt(p, section, u"DateTimeAutoUpdate", m_dateTimeAutoUpdate) &&
           WatermarkIni::WriteInt(p, section, u"TimeStampFormat", m_timeStampFormat);
}

void CTxtWaterMark::SetRed(BYTE value) { m_red = value; }
BYTE CTxtWaterMark::GetRed() const { return m_red; }
void CTxtWaterMark::SetGreen(BYTE value) { m_green = value; }
BYTE CTxtWaterMark::GetGreen() const { return m_green; }
void CTxtWaterMark::SetBlue(BYTE value) { m_blue = value; }
BYTE CTxtWaterMark::GetBlue() const { return m_blue; }
void CTxtWaterMark::SetText(const CZString& text) { m_text = text; }
CZString CTxtWaterMark::GetText() const { return m_text; }

void CTxtWaterMark::SetLogFont(const LOGFONTW& font) {
    m_font = font;
    // Ends the face name even if the caller's array was filled to its last place.
    m_font.lfFaceName[LF_FACESIZE - 1] = 0;
}

LOGFONTW CTxtWaterMark::GetLogFont() {
    // The reduced angle is stored back, which is why this getter is not const. In tenths of a
    // degree, 4500 becomes 900; the remainder keeps its sign, so -900 stays -900.
    m_font.lfEscapement %= 3600;
    return m_font;
}

void CTxtWaterMark::SetDateTimeAutoUpdate(int value) { m_dateTimeAutoUpdate = (value == 0 || value == 1) ? value : 0; }
int CTxtWaterMark::GetDateTimeAutoUpdate() const { return m_dateTimeAutoUpdate; }
void CTxtWaterMark::SetTimeStampFormat(BYTE format) { m_timeStampFormat = format; }
BYTE CTxtWaterMark::GetTimeStampFormat() const { return m_timeStampFormat; }

// ---- CBmpWaterMark ------------------------------------------------------------------------------

CBmpWaterMark::CBmpWaterMark(int id, const CZString& storePath, HANDLE printer, bool colourWanted) {
    m_storePath = storePath;
    m_printer = printer;
    m_colorFlag = ColorFlagFor(printer, colourWanted);
    Reset(id, true);
    if (id == -1) {
        m_scale = 100;
    } else if (m_storePath.IsEmpty() || !WatermarkIni::IsTextSection(m_storePath, id)) {
        Load();
    }
}

CBmpWaterMark::~CBmpWaterMark() = default;

void CBmpWaterMark::Load() {
    LoadCommon();
    m_scale = WatermarkIni::ReadInt(m_storePath, Section(), u"Scale");
    // Unlike the name, the path is not cut to 255 characters, since a shortened path would point
    // to another file.
    m_bmpFile = WatermarkIni::ReadText(m_storePath, Section(), u"BmpFile");
}

bool CBmpWaterMark::Save() {
    if (m_id == -2) return false;
    if (m_id == -1) {
        const int id = WatermarkIni::HandOutId(m_storePath);
        if (id < 0) return false;
        m_id = id;
    } else if (WatermarkIni::IsTextSection(m_storePath, m_id) &&
               !WatermarkIni::DeleteSection(m_storePath, Section())) {
        return false;
    }
    // GetScale is used instead of m_scale so that the store receives the limited value: a scale of
    // 5000 is written as 1000.
    return SaveCommon() && WatermarkIni::WriteInt(m_storePath, Section(), u"Scale", GetScale()) &&
           WatermarkIni::WriteText(m_storePath, Section(), u"BmpFile", m_bmpFile);
}

void CBmpWaterMark::SetScale(int percent) { m_scale = percent; }
// The limits are applied on reading, so any value set or loaded comes out as 1 to 1000; 0 gives 1.
int CBmpWaterMark::GetScale() const { return std::min(std::max(m_scale, 1), 1000); }
