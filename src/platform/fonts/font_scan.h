// font_scan.h - what the font list reads of a font file: its table
// directories and the tables the list looks at, in as few reads as the
// file's layout allows.
#ifndef ZNVGDI_FONT_SCAN_H
#define ZNVGDI_FONT_SCAN_H

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace znvgdi {

// The parts of one file that were read: each face's table directory, its
// name, OS/2, hhea, head and VDMX tables whole, the 32-byte header of
// `post` and the encoding records of `cmap` (font_sfnt.cpp reads no more),
// and whatever lay between parts read together. A file cut short while it
// is read is refused (null), and one cut short later changes nothing here.
struct ScanImage {
    uint64_t size = 0;  // the file's length
    struct Piece {
        uint64_t offset = 0, length = 0;
        std::unique_ptr<unsigned char[]> bytes;
    };
    std::vector<Piece> pieces;
    // The file's bytes [offset, offset + length) when they were read in one
    // piece, else null.
    const unsigned char *At(uint64_t offset, uint64_t length) const;
    // How many bytes from `offset` on lie in one piece read (0: none).
    uint64_t ReadFrom(uint64_t offset) const;
    // A big-endian field where it was read; 0 elsewhere.
    unsigned U16(uint64_t offset) const;
    uint32_t U32(uint64_t offset) const;
};

// Each path is read once while its image lives.
std::shared_ptr<ScanImage> ReadScanImage(const std::string &path);

}  // namespace znvgdi

#endif  // ZNVGDI_FONT_SCAN_H
