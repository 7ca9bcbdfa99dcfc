#include "registration/channels/Pdf417.h"

namespace kqpdf417 {
extern const uint32_t kClusterPatterns[3][929];
}  // namespace kqpdf417

namespace {
constexpr int kPdfField = 929;
constexpr int kPdfPad = 900;
const char kPdfStart[] = "11111111010101000";
const char kPdfStop[] = "111111101000101001";

int Pdf417DataCapacity(int columns, int rows) { return columns * rows - kPdf417EccCount; }

int Pdf417NeededCodewords(size_t length) {
    return 2 + static_cast<int>(length / 6) * 5 + static_cast<int>(length % 6);
}
}  // namespace

int PowerOf2(int n) { return n <= 0 ? 1 : 1 << n; }

uint64_t PowerOf256(int n) {
    uint64_t value = 1;
    for (int i = 0; i < n; ++i) value *= 256;
    return value;
}

bool Pdf417Fits(size_t length, int columns, int rows) {
    if (columns < 1 || columns > 30 || rows < 3 || rows > 90 || columns * rows > 928) return false;
    const int capacity = Pdf417DataCapacity(columns, rows);
    return capacity >= 2 && length <= 6 * 928 && Pdf417NeededCodewords(length) <= capacity;
}

Pdf417Codewords Pdf417ByteCompaction(const unsigned char* bytes, size_t length, int columns, int rows) {
    Pdf417Codewords result;
    if (!Pdf417Fits(length, columns, rows)) return result;
    result.words.assign(static_cast<size_t>(columns * rows), kPdfPad);
    result.dataCount = Pdf417DataCapacity(columns, rows);
    result.words[0] = result.dataCount;
    result.words[1] = length % 6 == 0 ? 924 : 901;
    size_t next = 2;
    const size_t groups = length / 6;
    for (size_t g = 0; g < groups; ++g) {
        uint64_t number = 0;
        for (int b = 0; b < 6; ++b) number += bytes[g * 6 + b] * PowerOf256(5 - b);
        for (int digit = 4; digit >= 0; --digit) {
            result.words[next + digit] = static_cast<int>(number % 900);
            number /= 900;
        }
        next += 5;
    }
    for (size_t i = groups * 6; i < length; ++i) result.words[next++] = bytes[i];
    return result;
}

std::vector<int> Pdf417EccCoefficientsOfLevel(int level) {
    const int k = PowerOf2(level + 1);
    // g(x) = x^k + a[k-1] x^(k-1) + ... + a[0]; built up one factor at a time.
    std::vector<int> g(1, 1);  // low to high, monic
    int root = 1;
    for (int i = 1; i <= k; ++i) {
        root = root * 3 % kPdfField;
        std::vector<int> next(g.size() + 1, 0);
        for (size_t j = 0; j < g.size(); ++j) {
            next[j + 1] = (next[j + 1] + g[j]) % kPdfField;
            next[j] = (next[j] + kPdfField - g[j] * root % kPdfField) % kPdfField;
        }
        g.swap(next);
    }
    g.pop_back();
    return g;
}

const std::vector<int>& Pdf417EccCoefficients() {
    static const std::vector<int> coefficients = Pdf417EccCoefficientsOfLevel(kPdf417EccLevel);
    return coefficients;
}

std::vector<int> Pdf417ErrorCorrection(const std::vector<int>& dataCodewords) {
    const std::vector<int>& a = Pdf417EccCoefficients();
    const int k = kPdf417EccCount;
    std::vector<int> c(k, 0);
    for (int d : dataCodewords) {
        const int t = (d + c[k - 1]) % kPdfField;
        for (int j = k - 1; j >= 1; --j) c[j] = (c[j - 1] - t * a[j] % kPdfField + kPdfField) % kPdfField;
        c[0] = (kPdfField - t * a[0] % kPdfField) % kPdfField;
    }
    for (int& value : c) {
        if (value != 0) value = kPdfField - value;
    }
    return c;
}

std::string Pdf417CodewordPattern(int cluster, int value) {
    if ((cluster != 0 && cluster != 3 && cluster != 6) || value < 0 || value >= kPdfField) return std::string();
    const uint32_t bits = kqpdf417::kClusterPatterns[cluster / 3][value];
    std::string pattern(17, '0');
    for (int i = 0; i < 17; ++i) {
        if (bits & (1u << (16 - i))) pattern[static_cast<size_t>(i)] = '1';
    }
    return pattern;
}

Pdf417Symbol Pdf417Rows(const std::vector<int>& codewords, int columns, int rows) {
    Pdf417Symbol symbol;
    if (columns < 1 || rows < 1 || codewords.size() != static_cast<size_t>(columns * rows)) return symbol;
    symbol.width = 17 * columns + 69;
    symbol.rows = rows;
    symbol.modules.reserve(static_cast<size_t>(symbol.width * rows));
    const int level = kPdf417EccLevel;
    for (int r = 0; r < rows; ++r) {
        const int x = r / 3;
        const int cluster = (r % 3) * 3;
        int left = 0, right = 0;
        switch (cluster) {
        case 0:
            left = 30 * x + (rows - 1) / 3;
            right = 30 * x + columns - 1;
            break;
        case 3:
            left = 30 * x + 3 * level + (rows - 1) % 3;
            right = 30 * x + (rows - 1) / 3;
            break;
        default:
            left = 30 * x + columns - 1;
            right = 30 * x + 3 * level + (rows - 1) % 3;
            break;
        }
        symbol.modules += kPdfStart;
        symbol.modules += Pdf417CodewordPattern(cluster, left);
        for (int col = 0; col < columns; ++col) {
            symbol.modules += Pdf417CodewordPattern(cluster, codewords[static_cast<size_t>(r * columns + col)]);
        }
        symbol.modules += Pdf417CodewordPattern(cluster, right);
        symbol.modules += kPdfStop;
    }
    return symbol;
}

Pdf417Symbol EncodePdf417(const unsigned char* bytes, size_t length, int columns, int rows) {
    Pdf417Codewords compacted = Pdf417ByteCompaction(bytes, length, columns, rows);
    if (compacted.words.empty()) return Pdf417Symbol();
    std::vector<int> data(compacted.words.begin(), compacted.words.begin() + compacted.dataCount);
    const std::vector<int> ecc = Pdf417ErrorCorrection(data);
    std::vector<int> all = data;
    for (int j = kPdf417EccCount - 1; j >= 0; --j) all.push_back(ecc[static_cast<size_t>(j)]);
    return Pdf417Rows(all, columns, rows);
}
