/*
 * Builds small GIF files byte by byte and gets from gifsicle an independent answer to what their
 * frames are and how they look. Bytes from GifFrame go to disk through WriteFile, gifsicle joins
 * them in the same directory, and GifsicleInfo and GifsicleComposed return values that can be set
 * against what UIAnimatedGifControlTestAccess reads from the control. The shared state is the
 * machine root directory: file names given to gifsicle are relative to it, and FixturePath makes
 * the full path for the code here. GifsicleComposed writes under fixed names there, so a later
 * call replaces an earlier one's output. Several helpers report failures as gtest expectations, so
 * they belong inside a running test.
 */
#pragma once
// GIF fixtures for the animated GIF control's tests: single-image frames
// written here, assembled by gifsicle (frame options before each file), and
// gifsicle as the reference: the frames --info reports and the composed
// frames --unoptimize --explode writes, decoded by the picture loader.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>
#include "uicomponent/controls/UIAnimatedGifControl.h"
#include "platform/system/MachineRoot.h"
#include "platform/system/WinError.h"
#include "platform/gdi/WinGdi.h"
#include "platform/gdi/WinPicture.h"

// Reads the control's parse and composed picture.
struct UIAnimatedGifControlTestAccess {
    // A reference to the control's own vector, not a copy, so it must not be kept beyond the
    // control. Frames, Thread and CurrentFrame read without taking surfaceLock, unlike Composed.
    static const std::vector<UIAnimatedGifControl::TFrame>& Frames(const UIAnimatedGifControl& c) { return c.frames; }
    static HANDLE Thread(const UIAnimatedGifControl& c) { return c.animationThread; }
    static int CurrentFrame(const UIAnimatedGifControl& c) { return c.currentFrame; }
    // The composed picture, row by row, read under the control's lock.
    static std::vector<COLORREF> Composed(UIAnimatedGifControl& c) {
        std::vector<COLORREF> pixels;
        EnterCriticalSection(&c.surfaceLock);
        // Without a compose DC the result is empty. Otherwise it has width * height entries, and
        // pixel (x, y) is at y * width + x, the same layout that DecodeOver returns.
        if (c.composeDC != nullptr) {
            for (LONG y = 0; y < c.height; ++y)
                for (LONG x = 0; x < c.width; ++x) pixels.push_back(GetPixel(c.composeDC, x, y));
        }
        LeaveCriticalSection(&c.surfaceLock);
        return pixels;
    }
};

namespace kqguitest {

// A GIF89a of one image with a 256-entry colour table, its LZW stream
// kept at 9-bit codes by a clear code every 250 pixels.
inline std::string GifFrame(int width, int height, const std::vector<COLORREF>& palette,
                            const std::vector<unsigned char>& indices) {
    std::string out = "GIF89a";
    // GIF numbers are 16 bits with the low byte first: 300 is 0x012C and is written as 2C 01.
    auto word = [&out](int value) {
        out += static_cast<char>(value & 0xFF);
        out += static_cast<char>((value >> 8) & 0xFF);
    };
    word(width);
    word(height);
    // The top bit announces a global colour table, and the low three bits, 7, give its size as
    // 2^(7+1) = 256 entries. The loop below must therefore write exactly 256.
    out += static_cast<char>(0xF7);
    out += '\0';
    out += '\0';
    for (int i = 0; i < 256; ++i) {
        // A shorter palette is filled up with black, and entries after the 256th are left out. The
        // channels are written one by one because the file wants red, green, blue.
        const COLORREF c = i < static_cast<int>(palette.size()) ? palette[i] : 0;
        out += static_cast<char>(GetRValue(c));
        out += static_cast<char>(GetGValue(c));
        out += static_cast<char>(GetBValue(c));
    }
    // The image descriptor: placed at 0,0, as large as the canvas, and with a zero flag byte, so
    // no local colour table and no interlacing.
    out += ',';
    word(0);
    word(0);
    word(width);
    word(height);
    out += '\0';
    std::string codes;
    unsigned bits = 0, count = 0;
    // Packs 9-bit codes into bytes, lowest bit first. Code 256 writes 00 and leaves one bit, 1;
    // code 5 after it makes 1 | 5 << 1 = 0B, which is written and leaves two bits. At most 7 bits
    // wait between calls.
    auto emit = [&](unsigned code) {
        bits |= code << count;
        count += 9;
        while (count >= 8) {
            codes += static_cast<char>(bits & 0xFF);
            bits >>= 8;
            count -= 8;
        }
    };
    for (size_t i = 0; i < indices.size(); ++i) {
        // A decoder adds one table entry for each code after the first that follows a clear. 250
        // codes add 249 entries, 258 to 506, which stays below 512, where codes would grow to 10
        // bits. At i = 0 this also writes the clear code that opens the stream.
        if (i % 250 == 0) emit(256);
        emit(indices[i]);
    }
    // The end code; the line after it writes the bits still waiting, filled up with zeros.
    emit(257);
    if (count > 0) codes += static_cast<char>(bits & 0xFF);
    // The minimum code size. 8 makes 256 the clear code, 257 the end code and 9 bits the first
    // code width, as used above.
    out += static_cast<char>(8);
    // A block's length is one byte, so the data is cut at 255: 300 bytes become blocks of 255 and
    // 45. The zero byte after the loop ends the blocks and the semicolon ends the file.
    for (size_t at = 0; at < codes.size(); at += 255) {
        const std::string chunk = codes.substr(at, 255);
        out += static_cast<char>(chunk.size());
        out += chunk;
    }
    out += '\0';
    out += ';';
    return out;
}

inline std::string FixturePath(const std::string& name) { return PlatformMachineRoot() + "/" + name; }

inline void WriteFile(const std::string& path, const std::string& bytes) {
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // gifsicle is started on it.
    std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string ReadFile(const std::string& path) {
    // A file that cannot be opened reads as an empty string.
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs gifsicle with the arguments (in the machine root); its standard output.
inline std::string Gifsicle(const std::string& arguments) {
    // The arguments reach the shell as they are, so one string can carry several options and
    // files. If the cd fails, gifsicle is not run and the exit status tells.
    const std::string command = "cd '" + PlatformMachineRoot() + "' && gifsicle --no-warnings " + arguments;
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return output;
    char buffer[4096];
    size_t got;
    while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, got);
    // pclose waits for the command and returns its status, so a failing gifsicle fails the test;
    // the output read so far is returned even then.
    EXPECT_EQ(pclose(pipe), 0) << command;
    return output;
}

// One frame as gifsicle --info reports it.
struct GifsicleFrame {
    LONG width = 0, height = 0, left = 0, top = 0;
    DWORD delay = 0;  // hundredths
    DWORD disposal = 0;
    // -1 stands for no transparent colour, since 0 is a valid index.
    int transparent = -1;
};

// Reads the report line by line: an image line opens a new frame, and the disposal and delay lines
// after it fill in the last one opened.
inline std::vector<GifsicleFrame> GifsicleInfo(const std::string& file) {
    std::vector<GifsicleFrame> frames;
    std::istringstream lines(Gifsicle("--info " + file));
    // Groups 3 and 6 are the optional parts. "+ image #1 20x10 at 4,2 transparent 5" gives size 20
    // x 10, offset 4,2 and index 5; without "at" the offset stays 0,0.
    const std::regex image(R"(\+ image #\d+ (\d+)x(\d+)( at (\d+),(\d+))?( transparent (\d+))?)");
    const std::regex disposal(R"(disposal (\w+))");
    const std::regex delay(R"(delay (\d+)\.(\d\d)s)");
    std::string line;
    std::smatch match;
    while (std::getline(lines, line)) {
        if (std::regex_search(line, match, image)) {
            GifsicleFrame frame;
            frame.width = std::stol(match[1]);
            frame.height = std::stol(match[2]);
            if (match[3].matched) {
                frame.left = std::stol(match[4]);
                frame.top = std::stol(match[5]);
            }
            if (match[6].matched) frame.transparent = std::stoi(match[7]);
            frames.push_back(frame);
            continue;
        }
        // Lines before the first image describe the file as a whole, and there is no frame yet for
        // back() to return.
        if (frames.empty()) continue;
        if (std::regex_search(line, match, disposal)) {
            const std::string name = match[1];
            // The three names become the GIF format's disposal numbers. Any other word has to be a
            // number, as std::stoul throws on text.
            frames.back().disposal = name == "asis" ? 1 : name == "background" ? 2 : name == "previous" ? 3
                                                                                                   : std::stoul(name);
        }
        // Not an else branch, because one line may hold both the disposal and the delay. "delay
        // 1.25s" gives 1 * 100 + 25 = 125 hundredths.
        if (std::regex_search(line, match, delay)) {
            frames.back().delay = static_cast<DWORD>(std::stoul(match[1]) * 100 + std::stoul(match[2]));
        }
    }
    return frames;
}

// The picture of a GIF's first image over background, row by row.
inline std::vector<COLORREF> DecodeOver(const std::string& bytes, COLORREF background, LONG width, LONG height) {
    std::vector<COLORREF> pixels;
    // CreateStreamOnHGlobal needs a movable block. The TRUE passed to it below hands the block to
    // the stream, so it is freed with the stream and not here.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
    GlobalUnlock(block);
    IStream* stream = nullptr;
    IPicture* picture = nullptr;
    EXPECT_EQ(CreateStreamOnHGlobal(block, TRUE, &stream), S_OK);
    EXPECT_EQ(OleLoadPicture(stream, 0, FALSE, IID_IPicture, reinterpret_cast<void**>(&picture)), S_OK);
    stream->Release();
    // The failed load is already recorded by the expectation above; the caller gets an empty
    // picture.
    if (picture == nullptr) return pixels;
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    HGDIOBJ old = SelectObject(dc, bitmap);
    RECT all{0, 0, width, height};
    HBRUSH brush = CreateSolidBrush(background);
    // The background has to be there before Render, which leaves transparent pixels untouched.
    FillRect(dc, &all, brush);
    DeleteObject(brush);
    OLE_XSIZE_HIMETRIC w = 0;
    OLE_YSIZE_HIMETRIC h = 0;
    picture->get_Width(&w);
    picture->get_Height(&h);
    // The source rectangle is in HIMETRIC units with y running upwards, so it starts at h with
    // height -h; otherwise the picture would be upside down.
    picture->Render(dc, 0, 0, width, height, 0, h, w, -h, nullptr);
    for (LONG y = 0; y < height; ++y)
        for (LONG x = 0; x < width; ++x) pixels.push_back(GetPixel(dc, x, y));
    // A bitmap still selected into a DC cannot be deleted, so the old one is put back first.
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    picture->Release();
    return pixels;
}

// gifsicle's composed frames of file, each over background.
inline std::vector<std::vector<COLORREF>> GifsicleComposed(const std::string& file, size_t count,
                                                           COLORREF background, LONG width, LONG height) {
    // Unoptimizing first makes every frame a full picture; exploding an optimized file would give
    // just the changed parts.
    Gifsicle("--unoptimize " + file + " -o unoptimized.gif");
    Gifsicle("--explode unoptimized.gif -o composed");
    std::vector<std::vector<COLORREF>> frames;
    for (size_t n = 0; n < count; ++n) {
        char name[32];
        // Matches the names --explode writes: the frame with n = 7 is composed.007. The caller's
        // count should not exceed the frames in the file.
        std::snprintf(name, sizeof name, "composed.%03zu", n);
        frames.push_back(DecodeOver(ReadFile(FixturePath(name)), background, width, height));
    }
    return frames;
}

}  // namespace kqguitest
