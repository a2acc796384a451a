/*
 * Encodes 0xAARRGGBB pixels as an RGBA PNG without compressing them. EncodePng lays the rows out
 * as filter-0 scanlines. StoreUncompressed wraps those scanlines in a zlib stream of stored
 * deflate blocks, ending with an Adler-32 checksum. PutChunk frames the IHDR, IDAT and IEND
 * chunks, each with a big-endian length and a CRC-32 over its type and body. Crc32 builds its
 * lookup table once, on its first call, and keeps it in a function-local static.
 */
#include "tools/icon/png_writer.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace icon {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Eight bits per channel with colour type 6 (RGBA) gives four bytes per pixel in the scanlines
// below.
constexpr std::uint8_t BitDepth = 8;
constexpr std::uint8_t ColourTypeRgba = 6;
// A stored (uncompressed) deflate block holds at most this many bytes.
constexpr std::size_t StoredBlockMax = 65535;
// The largest prime below 65536, as Adler-32 requires.
constexpr std::uint32_t AdlerModulus = 65521;

// Each entry is the CRC of one byte value after eight shift-and-xor steps with the reflected
// polynomial 0xEDB88320. This lets Crc32 handle a whole byte per step.
std::array<std::uint32_t, 256> MakeCrcTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < table.size(); ++n) {
        std::uint32_t c = n;
        for (int k = 0; k < 8; ++k) {
            c = (c & 1U) != 0 ? 0xEDB88320U ^ (c >> 1U) : c >> 1U;
        }
        table[n] = c;
    }
    return table;
}

// Covers data[from] to the end. PutChunk passes the offset of the chunk type, so the CRC covers
// type and body but not the length field, as PNG requires.
std::uint32_t Crc32(const Bytes& data, std::size_t from) {
    static const std::array<std::uint32_t, 256> table = MakeCrcTable();
    std::uint32_t c = 0xFFFFFFFFU;
    for (std::size_t i = from; i < data.size(); ++i) {
        c = table[(c ^ data[i]) & 0xFFU] ^ (c >> 8U);
    }
    return c ^ 0xFFFFFFFFU;
}

// Taking the modulus after every byte keeps a and b below 65521, so neither can overflow. An empty
// input gives 1; a single zero byte gives a=1, b=1, so 0x00010001.
std::uint32_t Adler32(const Bytes& data) {
    std::uint32_t a = 1;
    std::uint32_t b = 0;
    for (const std::uint8_t byte : data) {
        a = (a + byte) % AdlerModulus;
        b = (b + a) % AdlerModulus;
    }
    return (b << 16U) | a;
}

void PutBigEndian(Bytes& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<std::uint8_t>(value >> static_cast<unsigned>(shift)));
    }
}

// The type is a five-char array so that a literal such as "IHDR" fits with its terminator. Only
// the first four chars are written.
void PutChunk(Bytes& out, const char (&type)[5], const Bytes& body) {
    PutBigEndian(out, static_cast<std::uint32_t>(body.size()));
    const std::size_t typeStart = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), body.begin(), body.end());
    PutBigEndian(out, Crc32(out, typeStart));
}

// A zlib stream of stored deflate blocks.
Bytes StoreUncompressed(const Bytes& raw) {
    // The zlib header: deflate with a 32K window. 0x7801 is 31 x 991, which passes zlib's header
    // check.
    Bytes out{0x78, 0x01};
    std::size_t pos = 0;
    // A do-while, so empty input still yields one final block of length 0. The block header byte
    // is only BFINAL, because stored blocks have BTYPE 00 and start byte-aligned. LEN is then
    // written little-endian, followed by its ones' complement NLEN. For example, 70000 bytes
    // become a block of 65535 and a last block of 4465.
    do {
        const std::size_t length = std::min(StoredBlockMax, raw.size() - pos);
        const bool last = pos + length == raw.size();
        out.push_back(last ? 1 : 0);
        out.push_back(static_cast<std::uint8_t>(length & 0xFFU));
        out.push_back(static_cast<std::uint8_t>(length >> 8U));
        out.push_back(static_cast<std::uint8_t>(~length & 0xFFU));
        out.push_back(static_cast<std::uint8_t>((~length >> 8U) & 0xFFU));
        out.insert(out.end(), raw.begin() + static_cast<std::ptrdiff_t>(pos),
                   raw.begin() + static_cast<std::ptrdiff_t>(pos + length));
        pos += length;
    } while (pos < raw.size());
    PutBigEndian(out, Adler32(raw));
    return out;
}

}  // namespace

std::vector<std::uint8_t> EncodePng(const std::vector<std::uint32_t>& pixels, int width,
                                    int height) {
    // Each row: filter type 0 (none), then R, G, B, A per pixel.
    Bytes raw;
    // Each row is one filter byte plus four bytes per pixel, so a 16 x 16 image needs 16 x 65 =
    // 1040 bytes.
    raw.reserve(static_cast<std::size_t>(height) * (1 + static_cast<std::size_t>(width) * 4));
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);
        for (int x = 0; x < width; ++x) {
            const std::uint32_t p =
                pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                       static_cast<std::size_t>(x)];
            // Reorders 0xAARRGGBB into PNG's R, G, B, A byte order.
            raw.push_back(static_cast<std::uint8_t>(p >> 16U));
            raw.push_back(static_cast<std::uint8_t>(p >> 8U));
            raw.push_back(static_cast<std::uint8_t>(p));
            raw.push_back(static_cast<std::uint8_t>(p >> 24U));
        }
    }

    Bytes header;
    PutBigEndian(header, static_cast<std::uint32_t>(width));
    PutBigEndian(header, static_cast<std::uint32_t>(height));
    // The three zeros are compression method, filter method and interlace (none).
    header.insert(header.end(), {BitDepth, ColourTypeRgba, 0, 0, 0});

    // The fixed eight-byte PNG signature.
    Bytes png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    PutChunk(png, "IHDR", header);
    PutChunk(png, "IDAT", StoreUncompressed(raw));
    PutChunk(png, "IEND", {});
    return png;
}

}  // namespace icon
