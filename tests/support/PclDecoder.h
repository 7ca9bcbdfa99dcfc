#pragma once
// An independent reader of the PCL 5 the watermark writers produce, written
// from the published language for the tests: escape sequences (combined
// parameters split), the raster graphics between start and end with rows in
// compression modes 0, 2 and 3 decoded against their seed row, and HP-GL/2
// instructions with Polyline Encoded coordinates turned into points.
#include <cstddef>
#include <string>
#include <vector>

namespace kqtest {

// ESC p g value T, for example ESC & f 23456 Y; two-character commands
// (ESC E) have group 0 and no value. data: the bytes that a data command
// (ESC * b # W) carries.
struct PclCommand {
    char parameterised = 0;
    char group = 0;
    double value = 0;
    bool hasValue = false;
    char terminator = 0;  // upper case
    size_t offset = 0;
    std::vector<unsigned char> data;
};

// One raster picture: its source width and height, the start value (3 scales
// and has rows of 3 bytes a pixel, otherwise 1 bit a pixel) and its rows as
// decoded, with the compression mode each row came in.
struct PclRaster {
    int width = 0;
    int height = 0;
    int start = 0;
    std::vector<std::vector<unsigned char>> rows;
    std::vector<int> modes;
};

struct HpglInstruction {
    std::string mnemonic;
    std::string parameters;  // as written (for PE: the encoded bytes)
};

// A Polyline Encoded coordinate pair after decoding: absolute position and
// whether the pen was up for it.
struct HpglPoint {
    long x = 0;
    long y = 0;
    bool penUp = false;
};

struct PclDocument {
    bool ok = false;
    std::string error;
    std::vector<PclCommand> commands;
    std::vector<PclRaster> rasters;
    std::vector<HpglInstruction> hpgl;
    // The figures of the polygon buffer: a pen-up point starts one.
    std::vector<std::vector<HpglPoint>> figures;

    const PclCommand* Find(char parameterised, char group, char terminator) const;
    size_t Count(char parameterised, char group, char terminator) const;
    // The parameters of the first instruction with that mnemonic (or null).
    const HpglInstruction* Instruction(const std::string& mnemonic) const;
};

PclDocument DecodePcl(const unsigned char* bytes, size_t length);
PclDocument DecodePcl(const std::string& bytes);

// The value of one Polyline Encoded number starting at text[at] (eight-bit
// form); at moves past it. False when the bytes end first.
bool HpglDecodeNumber(const std::string& text, size_t& at, long& value);

}  // namespace kqtest
