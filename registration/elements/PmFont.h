#pragma once
// The page script's named fonts: FONT declares one (with the weight and
// colour in force), USEFONT finds one by its exact name. The manager owns
// the fonts until the process ends; elements keep plain pointers.
#include "platform/afx/CFont.h"
#include "registration/script/PmList.h"
#include "registration/script/PmString.h"
#include "registration/elements/PmWind.h"

class PmStrStream;

class PmFont : public CFont {
public:
    // Reads name, face ('_' for a blank), size in points and the alignment
    // word (its first two letters) and makes the font. Without the scaling
    // option the size is points at 96 dpi, so the pixel height is the same
    // at every screen resolution; under a tenth of a point it is a tenth.
    explicit PmFont(PmStrStream& stream);

    const PmString& GetName() const { return m_name; }
    char GetFirstAlignment() const { return m_alignment[0]; }
    char GetSecondAlignment() const { return m_alignment[1]; }
    const PmColor& GetColor() const { return m_color; }

private:
    PmString m_name;
    char m_alignment[2] = {};
    PmColor m_color;
};

class PmFontMgr : public PmList {
public:
    static PmFontMgr& Get();
    ~PmFontMgr() override;

    // A new font from the FONT line, appended.
    PmFont* AddFont(PmStrStream& stream);
    // The first font whose name equals name exactly, or null.
    PmFont* FindFont(const PmString& name) const;
    PmFont* GetFont(int index) const;

private:
    PmFontMgr() = default;
};

// SETFONTCOLOR and SETFONTWEIGHT: the colour and weight (0 the face's
// normal one) of fonts declared afterwards.
void SetFontColor(unsigned short red, unsigned short green, unsigned short blue);
void SetFontWeight(int weight);
