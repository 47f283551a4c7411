// W1 (see w1.h) written as a dBASE III file one record at a time, by hand
// and without the library, so that an input of any size can be made in a
// few kilobytes of memory: the memory benchmark's inputs must not need the
// table whose memory they measure.  The fields have fixed lengths that
// hold any record up to 10^8: NAME C(13), QTY N(12,2), PRICE F(6,1),
// DAY D(8), OK L(1).
#ifndef DBFMT_BENCH_W1_STREAM_H
#define DBFMT_BENCH_W1_STREAM_H

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "w1.h"

namespace w1 {

namespace stream_detail {

struct Descriptor {
    const char* name;
    char type;
    unsigned char length;
    unsigned char decimals;
};

constexpr Descriptor kDescriptors[kFieldCount] = {
    {"NAME", 'C', 13, 0}, {"QTY", 'N', 12, 2}, {"PRICE", 'F', 6, 1}, {"DAY", 'D', 8, 0}, {"OK", 'L', 1, 0}};
constexpr unsigned kRecordLength = 1 + 13 + 12 + 6 + 8 + 1;
constexpr unsigned kHeaderLength = 32 + 32 * kFieldCount + 1;

inline void PutLittle(unsigned char* at, std::uint32_t value, int size) {
    for (int b = 0; b < size; ++b) at[b] = static_cast<unsigned char>(value >> (8 * b));
}

inline bool WriteHeader(std::FILE* out, long n) {
    unsigned char header[kHeaderLength] = {};
    header[0] = 0x03;  // dBASE III without memo
    header[1] = 126;   // last update 2026-12-30
    header[2] = 12;
    header[3] = 30;
    PutLittle(header + 4, static_cast<std::uint32_t>(n), 4);
    PutLittle(header + 8, kHeaderLength, 2);
    PutLittle(header + 10, kRecordLength, 2);
    for (int f = 0; f < kFieldCount; ++f) {
        unsigned char* d = header + 32 + 32 * f;
        std::memcpy(d, kDescriptors[f].name, std::strlen(kDescriptors[f].name));
        d[11] = static_cast<unsigned char>(kDescriptors[f].type);
        d[16] = kDescriptors[f].length;
        d[17] = kDescriptors[f].decimals;
    }
    header[kHeaderLength - 1] = 0x0d;
    return std::fwrite(header, 1, sizeof header, out) == sizeof header;
}

}  // namespace stream_detail

inline bool WriteDbaseStreamed(const char* path, long n) {
    using namespace stream_detail;
    std::FILE* out = std::fopen(path, "wb");
    if (out == nullptr) return false;
    bool ok = WriteHeader(out, n);
    char record[512];  // room for any double, so that a record too long is seen, not cut
    for (long i = 0; ok && i < n; ++i) {
        const Values v = Make(i);
        const int length = std::snprintf(record, sizeof record, " %-13s%12.2f%6.1f%-8s%c", v.name, v.qty,
                                         v.price, v.day, v.ok ? 'T' : 'F');
        ok = length == static_cast<int>(kRecordLength) &&
             std::fwrite(record, 1, kRecordLength, out) == kRecordLength;
    }
    ok = ok && std::fputc(0x1a, out) != EOF;
    return std::fclose(out) == 0 && ok;
}

}  // namespace w1

#endif  // DBFMT_BENCH_W1_STREAM_H
