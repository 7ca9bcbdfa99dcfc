#pragma once
// UIImageUtility: picture data from resources and files in movable global
// memory (ready for OleLoadPicture), IPicture drawing at the natural size or
// stretched, and bitmap blits that leave out the transparent colour
// RGB(0, 128, 0). Loading answers null, drawing 0, on any failure, and
// nothing stays allocated.
#include "uicomponent/ground/KqGuiApi.h"
#include "utilities/ground/CZString.h"
#include "platform/gdi/WinPicture.h"

class KQGUI_API UIImageUtility {
public:
    // The resource type of numeric pictures: 0, 100, 101 and 102 "BINARY",
    // 104 "JPEGS", any other "GIFS".
    typedef int ImageType;

    // A name string stands for the part after its first "/" (a folder
    // part); a numeric identifier is used unchanged.
    static HGLOBAL ZLoadPictureFromResInt(HINSTANCE module, ImageType kind, const WCHAR* name);
    // Null as well when the file reads shorter than its size.
    static HGLOBAL ZLoadPictureFromFile(const CZString& path);

    // A picture of the block's bytes (BMP, JPEG or GIF); null for a null
    // block, a stream that cannot be made, or bytes the loader does not
    // understand. With deleteOnRelease the block is the picture loader's:
    // it is freed in every case.
    static IPicture* ZLoadPicture(HGLOBAL block, BOOL deleteOnRelease);

    // keepBackground: a transparent picture is drawn over what the target
    // area shows. 1 when the picture was rendered.
    static int ZDrawPicture(HDC dc, int x, int y, IPicture* picture, int keepBackground);
    // width or height -1: the natural size in that direction.
    static int ZDrawPicture(HDC dc, int x, int y, int width, int height, IPicture* picture, int keepBackground);

    // The bitmap's top-left width x height pixels at (x, y), the transparent
    // colour left out.
    static void TransBlt(HBITMAP bitmap, HDC dc, DWORD x, DWORD y, DWORD width, DWORD height);
    // The same, the source size stretched to width x height.
    static void TransStretchBlt(HBITMAP bitmap, HDC dc, DWORD x, DWORD y, DWORD sourceWidth, DWORD sourceHeight,
                                DWORD width, DWORD height);

private:
    static HGLOBAL ZLoadPictureFromRes(HINSTANCE module, const WCHAR* type, const WCHAR* name);
    static int ZStretchDrawPicture(HDC dc, int x, int y, int width, int height, IPicture* picture,
                                   int keepBackground);
    static void Blit(HBITMAP bitmap, HDC dc, int x, int y, int sourceWidth, int sourceHeight, int width, int height,
                     bool stretch);
};
