#pragma once
// A group box (BOX): a frame with a title; it reacts to nothing.
#include "platform/afx/CButton.h"
#include "registration/elements/PmWind.h"

class PmStrStream;

class PmBox : public CButton, public PmWind {
public:
    // Reads tag, rectangle, style (hexadecimal) and the rest of the line as
    // the text (512 characters, escapes expanded, no table reference; one
    // starting with '_' is empty).
    PmBox(PmStrStream& stream, PmWind* owner);
    ~PmBox() override;
};
