#include "startup/DataBin.h"

DataBin::~DataBin() { Release(); }

void DataBin::Release() {
    if (entryFont != nullptr) DeleteObject(entryFont);
    if (descriptionFont != nullptr) DeleteObject(descriptionFont);
    entryFont = nullptr;
    descriptionFont = nullptr;
    background.clear();
    if (drawDib != nullptr) DrawDibClose(drawDib);
    drawDib = nullptr;
}

DataBin& StartupData() {
    static DataBin bin;
    return bin;
}
