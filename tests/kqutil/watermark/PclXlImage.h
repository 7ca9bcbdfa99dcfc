/*
 * Walks the operators of a decoded PCL XL stream, keeps the colour space and image sizes it meets,
 * and turns the data of each block into rows of one list. ReadXlImage returns at the first end of
 * an image or the first error, so the result describes one image. JPEG blocks go to DecodeJpeg;
 * other blocks are unpacked, checked for size and padding, and cut into rows. Callers must look at
 * ok before they use the rows, since rows read before an error stay in the result.
 */
#pragma once
// The PCL XL images of a decoded stream read back into rows: run-length
// blocks (rows padded to 4 bytes) and JPEG blocks (through libjpeg), with
// the start line and height of each block.
#include <csetjmp>
#include <cstdio>
#include <string>
#include <vector>
#include "tests/support/PclXlDecoder.h"

#define XMD_H
#include <jpeglib.h>

namespace wmtest {

// What the stream states about one block, kept next to the decoded rows so a test can check the
// split into blocks. pad is 4 when the stream gives none, and hasPad tells the two cases apart;
// bytes is the size before decoding.
struct XlImageBlock {
    int startLine = 0;
    int height = 0;
    int compression = 0;
    bool hasPad = false;
    int pad = 0;
    size_t bytes = 0;
};

struct XlImage {
    bool ok = false;
    std::string error;
    int sourceWidth = 0, sourceHeight = 0, destWidth = 0, destHeight = 0;
    int components = 1;  // from the colour space set before
    std::vector<XlImageBlock> blocks;
    std::vector<std::vector<unsigned char>> rows;  // unpadded, components bytes a pixel
};

namespace detail {

struct JpegErrors {
    // Must stay the first member: libjpeg hands back a pointer to base, and JpegErrorExit casts it
    // to the whole struct to reach jump.
    jpeg_error_mgr base;
    std::jmp_buf jump;
};
// libjpeg's own error_exit ends the process. This one jumps back into DecodeJpeg, which then
// returns false, so a broken block becomes a test failure.
inline void JpegErrorExit(j_common_ptr info) { std::longjmp(reinterpret_cast<JpegErrors*>(info->err)->jump, 1); }

inline bool DecodeJpeg(const std::vector<unsigned char>& bytes, int width, int components,
                       std::vector<std::vector<unsigned char>>& rows) {
    jpeg_decompress_struct decoder;
    JpegErrors errors;
    decoder.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = &JpegErrorExit;
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&decoder);
        return false;
    }
    jpeg_create_decompress(&decoder);
    jpeg_mem_src(&decoder, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&decoder, TRUE);
    jpeg_start_decompress(&decoder);
    // The output size is known only after jpeg_start_decompress. A JPEG of another width or
    // component count is still read to its end and its rows appended; the false result tells the
    // caller to reject them.
    const bool fits = static_cast<int>(decoder.output_width) == width && decoder.output_components == components;
    std::vector<unsigned char> row(static_cast<size_t>(decoder.output_width) * decoder.output_components);
    while (decoder.output_scanline < decoder.output_height) {
        JSAMPROW line = row.data();
        jpeg_read_scanlines(&decoder, &line, 1);
        // The same line buffer is filled again for the next scanline, so a copy is stored.
        rows.push_back(row);
    }
    jpeg_finish_decompress(&decoder);
    jpeg_destroy_decompress(&decoder);
    return fits;
}

}  // namespace detail

// The first image of the stream.
inline XlImage ReadXlImage(const kqtest::PclXlStream& stream) {
    XlImage image;
    bool inside = false;
    for (const kqtest::PclXlOperator& op : stream.operators) {
        // The colour space is set before the image begins, so it is read whether or not an image
        // is open.
        if (op.tag == 0x6A) image.components = op.Number(3) == 2 ? 3 : 1;  // SetColorSpace
        if (op.tag == 0xB0) {
            inside = true;
            image.sourceWidth = static_cast<int>(op.Number(108));
            image.sourceHeight = static_cast<int>(op.Number(107));
            // Without this attribute the destination size stays 0 by 0.
            if (const kqtest::PclXlValue* size = op.Find(103)) {
                image.destWidth = static_cast<int>(size->numbers.at(0));
                image.destHeight = static_cast<int>(size->numbers.at(1));
            }
        } else if (op.tag == 0xB1 && inside) {
            XlImageBlock block;
            block.startLine = static_cast<int>(op.Number(109));
            block.height = static_cast<int>(op.Number(99));
            block.compression = static_cast<int>(op.Number(101));
            block.hasPad = op.Has(110);
            block.pad = static_cast<int>(op.Number(110, 4));
            block.bytes = op.data.size();
            image.blocks.push_back(block);
            const size_t rowBytes = static_cast<size_t>(image.sourceWidth) * image.components;
            // Type 2 is JPEG, whose rows carry no padding, so the checks below are passed over.
            // Type 1 is run-length, and other types are taken as plain bytes.
            if (block.compression == 2) {
                if (!detail::DecodeJpeg(op.data, image.sourceWidth, image.components, image.rows))
                    return image.error = "a JPEG block that does not decode to the picture", image;
                continue;
            }
            // Rounds the row up to a multiple of the pad: 10 colour pixels are 30 bytes, and (30 +
            // 3) / 4 * 4 gives 32.
            const size_t padded = (rowBytes + block.pad - 1) / block.pad * block.pad;
            std::vector<unsigned char> all;
            if (block.compression == 1) {
                for (size_t i = 0; i < op.data.size();) {
                    // Read as signed, 0 to 127 means count + 1 literal bytes and -1 to -127 means
                    // 1 - count copies: 0xFE is -2, three copies. -128 is passed over and has no
                    // data byte.
                    const signed char count = static_cast<signed char>(op.data[i++]);
                    if (count >= 0) {
                        // The assignment runs first, then image is returned with ok still false.
                        // The other error returns work the same way.
                        if (i + count + 1 > op.data.size()) return image.error = "a short literal record", image;
                        all.insert(all.end(), op.data.begin() + i, op.data.begin() + i + count + 1);
                        i += count + 1;
                    } else if (count != -128) {
                        if (i >= op.data.size()) return image.error = "a short repeat record", image;
                        all.insert(all.end(), 1 - count, op.data[i++]);
                    }
                }
            } else {
                all = op.data;
            }
            // The exact size is required before the rows are cut, so the iterators below stay
            // inside the block.
            if (all.size() != padded * block.height) return image.error = "a block of another size", image;
            for (int r = 0; r < block.height; ++r) {
                auto first = all.begin() + static_cast<long>(padded * r);
                for (size_t k = rowBytes; k < padded; ++k)
                    if (first[static_cast<long>(k)] != 0) return image.error = "padding that is not zero", image;
                image.rows.emplace_back(first, first + static_cast<long>(rowBytes));
            }
        } else if (op.tag == 0xB2) {
            image.ok = inside;
            return image;
        }
    }
    // Reached when the operators run out before an image is closed.
    image.error = "no complete image";
    return image;
}

}  // namespace wmtest
