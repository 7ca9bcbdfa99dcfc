#pragma once
// The two-dimensional barcode of the printed forms (PDF417): byte compaction
// only, error-correction level 6 (128 codewords), pad codeword 900.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// One symbol: rows × width modules, row after row, '1' dark and '0' light.
// An empty symbol (no rows) when the bytes did not fit or the size is invalid.
struct Pdf417Symbol {
    int width = 0;
    int rows = 0;
    std::string modules;
};

// The codewords of a symbol before error correction: columns × rows entries
// (descriptor, latch, data, pads to the data count), and the data count.
struct Pdf417Codewords {
    std::vector<int> words;
    int dataCount = 0;
};

constexpr int kPdf417EccLevel = 6;
constexpr int kPdf417EccCount = 128;
// The form's symbol size and the largest chunk it holds.
constexpr int kPdf417FormColumns = 10;
constexpr int kPdf417FormRows = 89;
constexpr size_t kPdf417FormChunk = 910;

// Whether length bytes fit a symbol of that size (1..30 columns, 3..90 rows,
// at most 928 codewords, room for the 128 error-correction codewords).
bool Pdf417Fits(size_t length, int columns, int rows);

Pdf417Symbol EncodePdf417(const unsigned char* bytes, size_t length, int columns, int rows);
// Empty words when the bytes do not fit.
Pdf417Codewords Pdf417ByteCompaction(const unsigned char* bytes, size_t length, int columns, int rows);
// The 128 codewords c[0..127] for the data codewords (the symbol carries them
// from c[127] down to c[0]).
std::vector<int> Pdf417ErrorCorrection(const std::vector<int>& dataCodewords);
// codewords: the data then the error correction in symbol order.
Pdf417Symbol Pdf417Rows(const std::vector<int>& codewords, int columns, int rows);
// Cluster 0, 3 or 6; value 0..928. Empty for anything else.
std::string Pdf417CodewordPattern(int cluster, int value);
// The generator polynomial's low coefficients for a level: the product of
// (x - 3^i), i = 1..2^(level+1), over the field of 929.
std::vector<int> Pdf417EccCoefficientsOfLevel(int level);
// Those of the fixed level 6.
const std::vector<int>& Pdf417EccCoefficients();
int PowerOf2(int n);
uint64_t PowerOf256(int n);
