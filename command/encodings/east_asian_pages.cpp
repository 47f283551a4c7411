#include "encodings/east_asian_pages.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "encodings/east_asian_tables.h"

namespace dbfmt_cli {

const MultiBytePage kCp932Bytes = {0,
                                   kCp932Singles,
                                   kCp932Grid,
                                   std::size(kCp932Grid),
                                   kCp932EncodeExceptions,
                                   kCp932EncodeExceptionCount,
                                   false};
const MultiBytePage kCp936Bytes = {1,
                                   kCp936Singles,
                                   kCp936Grid,
                                   std::size(kCp936Grid),
                                   kCp936EncodeExceptions,
                                   kCp936EncodeExceptionCount,
                                   false};
const MultiBytePage kCp949Bytes = {2,
                                   kCp949Singles,
                                   kCp949Grid,
                                   std::size(kCp949Grid),
                                   kCp949EncodeExceptions,
                                   kCp949EncodeExceptionCount,
                                   false};
const MultiBytePage kCp950Bytes = {3,
                                   kCp950Singles,
                                   kCp950Grid,
                                   std::size(kCp950Grid),
                                   kCp950EncodeExceptions,
                                   kCp950EncodeExceptionCount,
                                   false};
const MultiBytePage kGb18030Bytes = {4,   kGb18030Singles, kGb18030Grid, std::size(kGb18030Grid), nullptr, 0,
                                     true};

namespace {

constexpr unsigned kFirstLead = 0x81, kLastLead = 0xFE;
constexpr unsigned kFirstTrail = 0x40, kLastTrail = 0xFE;
constexpr std::size_t kTrails = kLastTrail - kFirstTrail + 1;
constexpr std::size_t kGridSize = (kLastLead - kFirstLead + 1) * kTrails;

// The stream's headers: the top two bits say what follows, the other 14
// count characters.  A gap (0) is that many places without a character.
constexpr unsigned kRun = 1, kLiterals = 2;

// A page's tables laid out for lookups: the two-byte characters by lead
// and trail byte (0: none), and each character's bytes (0: none; below
// 0x100 one byte, else two, lead byte first).
struct LaidOut {
    std::vector<std::uint16_t> characters;
    std::vector<std::uint16_t> bytes;

    explicit LaidOut(const MultiBytePage& page) : characters(kGridSize, 0), bytes(0x10000, 0) {
        std::size_t at = 0;
        for (std::size_t w = 0; w < page.grid_words && at < kGridSize;) {
            const unsigned kind = page.grid[w] >> 14;
            const std::size_t count = page.grid[w++] & 0x3FFFu;
            if (kind == kRun) {
                for (std::size_t i = 0; i < count; ++i)
                    characters[at + i] = static_cast<std::uint16_t>(page.grid[w] + i);
                ++w;
            } else if (kind == kLiterals) {
                std::copy(page.grid + w, page.grid + w + count, characters.begin() + static_cast<long>(at));
                w += count;
            }  // else a gap: the places keep 0
            at += count;
        }
        // The first bytes that decode to a character write it: a single
        // byte before two, and two in the order of their bytes.
        for (unsigned byte = 0x80; byte <= 0xFF; ++byte) {
            const std::uint16_t code = page.singles[byte - 0x80];
            if (code != 0 && bytes[code] == 0) bytes[code] = static_cast<std::uint16_t>(byte);
        }
        for (std::size_t i = 0; i < kGridSize; ++i) {
            const std::uint16_t code = characters[i];
            if (code != 0 && bytes[code] == 0)
                bytes[code] = static_cast<std::uint16_t>(((kFirstLead + i / kTrails) << 8) |
                                                         (kFirstTrail + i % kTrails));
        }
        for (std::size_t e = 0; e < page.exception_count; ++e)
            bytes[page.exceptions[2 * e]] = page.exceptions[2 * e + 1];
    }
};

// Laid out once per page, when a conversion first needs it.
const LaidOut& LaidOutOf(const MultiBytePage& page) {
    switch (page.id) {
        case 0: {
            static const LaidOut cp932(page);
            return cp932;
        }
        case 1: {
            static const LaidOut cp936(page);
            return cp936;
        }
        case 2: {
            static const LaidOut cp949(page);
            return cp949;
        }
        case 3: {
            static const LaidOut cp950(page);
            return cp950;
        }
        default: {
            static const LaidOut gb18030(page);
            return gb18030;
        }
    }
}

bool InRange(unsigned byte, unsigned first, unsigned last) { return byte >= first && byte <= last; }

// GB18030's four bytes: lead 0x81-0xFE, 0x30-0x39, 0x81-0xFE, 0x30-0x39,
// counted from 0x81308130 (BMP, by the generated runs) and from 0x90308130
// (U+10000 on, in order).
std::size_t DecodeFourBytes(std::string_view text, std::size_t at, std::uint32_t& code) {
    if (at + 4 > text.size()) return 0;
    unsigned b[4];
    for (int i = 0; i < 4; ++i) b[i] = static_cast<unsigned char>(text[at + static_cast<std::size_t>(i)]);
    if (!InRange(b[1], 0x30, 0x39) || !InRange(b[2], 0x81, 0xFE) || !InRange(b[3], 0x30, 0x39)) return 0;
    const auto linear = [&](unsigned first) {
        return (((b[0] - first) * 10 + (b[1] - 0x30)) * 126 + (b[2] - 0x81)) * 10 + (b[3] - 0x30);
    };
    if (b[0] >= 0x90) {
        const std::uint32_t supplementary = 0x10000 + linear(0x90);
        if (supplementary > 0x10FFFF) return 0;
        code = supplementary;
        return 4;
    }
    const std::uint32_t index = linear(0x81);
    const std::uint16_t* runs = kGb18030FourByteRuns;
    // The last run that starts at or before index.
    std::size_t low = 0, high = kGb18030FourByteRunCount;
    while (high - low > 1) {
        const std::size_t middle = (low + high) / 2;
        (runs[3 * middle] <= index ? low : high) = middle;
    }
    const std::uint32_t start = runs[3 * low], count = runs[3 * low + 1];
    if (index < start || index >= start + count) return 0;
    code = runs[3 * low + 2] + (index - start);
    return 4;
}

}  // namespace

std::size_t DecodeMultiByte(const MultiBytePage& page, std::string_view text, std::size_t at,
                            std::uint32_t& code) {
    const unsigned lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80) {
        code = lead;
        return 1;
    }
    if (page.singles[lead - 0x80] != 0) {
        code = page.singles[lead - 0x80];
        return 1;
    }
    if (!InRange(lead, kFirstLead, kLastLead) || at + 1 >= text.size()) return 0;
    const unsigned trail = static_cast<unsigned char>(text[at + 1]);
    if (page.four_byte && InRange(trail, 0x30, 0x39)) return DecodeFourBytes(text, at, code);
    if (!InRange(trail, kFirstTrail, kLastTrail)) return 0;
    const std::uint16_t character =
        LaidOutOf(page).characters[(lead - kFirstLead) * kTrails + trail - kFirstTrail];
    if (character == 0) return 0;
    code = character;
    return 2;
}

std::size_t EncodeMultiByte(const MultiBytePage& page, std::uint32_t code, char out[2]) {
    if (code < 0x80) {
        out[0] = static_cast<char>(code);
        return 1;
    }
    if (code > 0xFFFF) return 0;
    const std::uint16_t bytes = LaidOutOf(page).bytes[code];
    if (bytes == 0) return 0;
    if (bytes < 0x100) {
        out[0] = static_cast<char>(bytes);
        return 1;
    }
    out[0] = static_cast<char>(bytes >> 8);
    out[1] = static_cast<char>(bytes & 0xFF);
    return 2;
}

std::size_t MultiByteCutLength(const MultiBytePage& page, std::string_view text, std::size_t limit) {
    if (text.size() <= limit) return text.size();
    // A trail byte may be any byte from 0x40 on: only a walk from the start
    // tells where the characters begin.
    std::size_t at = 0;
    while (at < limit) {
        std::uint32_t code = 0;
        const std::size_t length = DecodeMultiByte(page, text, at, code);
        const std::size_t step = length == 0 ? 1 : length;
        if (at + step > limit) break;
        at += step;
    }
    return at;
}

}  // namespace dbfmt_cli
