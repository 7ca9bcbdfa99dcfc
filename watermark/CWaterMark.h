#pragma once
// Watermark definitions as kept in the per-user store (a UTF-8 INI file
// whose path every object is given): CWaterMark with the fields of every
// kind, CTxtWaterMark (text, colour, font, date and time) and
// CBmpWaterMark (a picture file and its scale). Ids: -2 no watermark, -1
// new (an id is handed out by the first Save), 1 and above the store's
// section. Values read from the store are brought into their ranges. The
// objects never throw (out of memory aside).
#include "utilities/ground/CZString.h"
#include "utilities/ground/KqUtilApi.h"
#include "utilities/utilitiesdll/machine/OperatingSystem.h"
#include "watermark/CGDIGeneric.h"
#include "platform/gdi/WinGdi.h"
#include "platform/system/WinTypes.h"

class KQUTIL_API CWaterMark {
public:
    CWaterMark();
    virtual ~CWaterMark();
    CWaterMark(const CWaterMark&) = delete;
    CWaterMark& operator=(const CWaterMark&) = delete;

    virtual void SetId(int id);
    virtual int GetId() const;
    virtual void SetXOffset(short offset);
    virtual short GetXOffset() const;
    virtual void SetYOffset(short offset);
    virtual short GetYOffset() const;
    virtual void SetName(const CZString& name);
    virtual CZString GetName() const;
    // Writes the definition into its section; false for id -2, a full store
    // or a failed write.
    virtual bool Save() = 0;
    // Letter paper, portrait; a new watermark (-1) gets offsets 0 and density 100.
    virtual void Initialize(int id);

    // Percent, 0 to 100 (larger values are taken as 100).
    void SetDensity(int density);
    BYTE GetDensity() const { return m_density; }
    void SetStorePath(const CZString& path) { m_storePath = path; }
    const CZString& GetStorePath() const { return m_storePath; }
    void SetPrinter(HANDLE printer) { m_printer = printer; }
    HANDLE GetPrinter() const { return m_printer; }
    BYTE GetPaperID() const { return m_paperId; }
    LONG GetPaperX_in10thMm() const { return m_paperX; }
    LONG GetPaperY_in10thMm() const { return m_paperY; }
    LONG GetPortrait() const { return m_portrait; }
    void SetPaper(BYTE paperId, LONG widthIn10thMm, LONG lengthIn10thMm);

    // The colour flag for a drawing object: colour wanted and a valid
    // printer whose driver prints colour.
    static int ColorFlagFor(HANDLE printer, bool colourWanted);

protected:
    // The set-up every kind shares: the id, the paper (Letter, or the
    // country's paper), portrait, and for a new watermark (-1) offsets 0 and
    // density 100.
    void Reset(int id, bool countryPaper);
    void LoadCommon();
    bool SaveCommon();
    CZString Section() const;

    HANDLE m_printer = nullptr;
    BYTE m_density = 100;
    short m_yOffset = 0;
    short m_xOffset = 0;
    int m_id = -2;
    CZString m_name;
    CZString m_storePath;
    LONG m_paperY = 2794;
    LONG m_paperX = 2159;
    BYTE m_paperId = 1;
    LONG m_portrait = 1;
};

class KQUTIL_API CTxtWaterMark : public CWaterMark {
public:
    // An empty text watermark (id -2); the colour flag sets the starting colour.
    explicit CTxtWaterMark(int colorFlag);
    // The drawing object of section id in the store at path.
    CTxtWaterMark(int id, const CZString& storePath, HANDLE printer, bool colourWanted);
    ~CTxtWaterMark() override;

    bool Save() override;
    void Initialize(int id) override;

    virtual void SetRed(BYTE value);
    virtual BYTE GetRed() const;
    virtual void SetGreen(BYTE value);
    virtual BYTE GetGreen() const;
    virtual void SetBlue(BYTE value);
    virtual BYTE GetBlue() const;
    virtual void SetText(const CZString& text);
    virtual CZString GetText() const;
    virtual void SetLogFont(const LOGFONTW& font);
    // FontEscapement is first reduced modulo 3600.
    virtual LOGFONTW GetLogFont();
    // Anything but 0 or 1 is stored as 0.
    virtual void SetDateTimeAutoUpdate(int value);
    virtual int GetDateTimeAutoUpdate() const;
    virtual void SetTimeStampFormat(BYTE format);
    virtual BYTE GetTimeStampFormat() const;

    int GetColorFlag() const { return m_colorFlag; }
    void SetTimeStamp(const FILETIME& time) { m_timeStamp = time; }
    const FILETIME& GetTimeStamp() const { return m_timeStamp; }
    void SetOutlined(int on) { m_outlined = on; }
    int GetOutlined() const { return m_outlined; }
    void SetFilledOutlined(int on) { m_filledOutlined = on; }
    int GetFilledOutlined() const { return m_filledOutlined; }
    void SetPatternFilled(int on) { m_patternFilled = on; }
    int GetPatternFilled() const { return m_patternFilled; }
    // The file the text writers append to; closed by the destructor.
    void SetOutputFile(HANDLE file);
    HANDLE GetOutputFile() const { return m_outputFile; }

private:
    void Load();

    FILETIME m_timeStamp = {0, 0};
    BYTE m_timeStampFormat = 0;
    int m_dateTimeAutoUpdate = 0;
    BYTE m_red = 0;
    BYTE m_green = 0;
    BYTE m_blue = 0;
    int m_colorFlag = 0;
    CZString m_text;
    LOGFONTW m_font;
    int m_outlined = 0;
    int m_filledOutlined = 0;
    int m_patternFilled = 0;
    HANDLE m_outputFile;
};

class KQUTIL_API CBmpWaterMark : public CWaterMark {
public:
    CBmpWaterMark(int id, const CZString& storePath, HANDLE printer, bool colourWanted);
    ~CBmpWaterMark() override;

    bool Save() override;

    // Read back within 1 to 1000 percent.
    virtual void SetScale(int percent);
    virtual int GetScale() const;

    void SetBmpFile(const CZString& path) { m_bmpFile = path; }
    const CZString& GetBmpFile() const { return m_bmpFile; }
    int GetColorFlag() const { return m_colorFlag; }
    // The picture object that loads, lightens and draws the picture.
    CGDIGeneric& GetGdi() { return m_gdi; }

private:
    void Load();

    CGDIGeneric m_gdi;
    CZString m_bmpFile;
    int m_scale = 100;
    int m_colorFlag = 0;
};
