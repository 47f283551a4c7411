// The fixed workload W1 that every benchmark of this folder runs, so that
// figures compare across runs and with other tools:
//   N records, five fields in this order
//   NAME  C  "item-" followed by i (i from 0)
//   QTY   N  i * 0.25
//   PRICE F  (i mod 1000) + 0.5
//   DAY   D  "2026", month (i mod 12) + 1, day (i mod 28) + 1, two digits each
//   OK    L  1 when i is odd, else 0
// The values are made before any clock starts, so that a timed phase
// measures the library and not the making of its input.
#ifndef DBFMT_BENCH_W1_H
#define DBFMT_BENCH_W1_H

#include <cstdio>
#include <vector>

#include "dbfmt.h"

namespace w1 {

constexpr int kFieldCount = 5;
constexpr char kTypes[kFieldCount] = {'C', 'N', 'F', 'D', 'L'};
constexpr const char* kNames[kFieldCount] = {"NAME", "QTY", "PRICE", "DAY", "OK"};

// One record's values, in the forms that AddRecord takes.
struct Values {
    char name[32];  // "item-" and any long
    char day[12];
    double qty;
    double price;
    char ok;
};

inline Values Make(long i) {
    Values v{};
    std::snprintf(v.name, sizeof v.name, "item-%ld", i);
    std::snprintf(v.day, sizeof v.day, "2026%02ld%02ld", i % 12 + 1, i % 28 + 1);
    v.qty = static_cast<double>(i) * 0.25;
    v.price = static_cast<double>(i % 1000) + 0.5;
    v.ok = static_cast<char>(i % 2);
    return v;
}

inline std::vector<Values> MakeAll(long n) {
    std::vector<Values> all(static_cast<std::size_t>(n));
    for (long i = 0; i < n; ++i) all[static_cast<std::size_t>(i)] = Make(i);
    return all;
}

inline void DefineFields(DbFormatter& table) {
    for (int f = 0; f < kFieldCount; ++f) table.AddField(kTypes[f], kNames[f]);
}

inline std::int32_t Add(DbFormatter& table, const Values& v) {
    return table.AddRecord('C', v.name, 'N', &v.qty, 'F', &v.price, 'D', v.day, 'L', &v.ok);
}

// W1 as a CSV file, as the command reads it: a header line, then the
// records separated by delimiter, numbers at 15 digits (with a decimal
// comma when decimal_comma), dates as YYYYMMDD and logicals as T or F.
inline bool WriteCsv(const char* path, long n, char delimiter = ',', bool decimal_comma = false) {
    std::FILE* out = std::fopen(path, "wb");
    if (out == nullptr) return false;
    std::fprintf(out, "NAME%cQTY%cPRICE%cDAY%cOK\n", delimiter, delimiter, delimiter, delimiter);
    char qty[32], price[32];
    for (long i = 0; i < n; ++i) {
        const Values v = Make(i);
        std::snprintf(qty, sizeof qty, "%.15g", v.qty);
        std::snprintf(price, sizeof price, "%.15g", v.price);
        if (decimal_comma) {
            for (char* c : {qty, price}) {
                for (; *c != '\0'; ++c) {
                    if (*c == '.') *c = ',';
                }
            }
        }
        std::fprintf(out, "%s%c%s%c%s%c%s%c%s\n", v.name, delimiter, qty, delimiter, price, delimiter, v.day,
                     delimiter, v.ok ? "T" : "F");
    }
    return std::fclose(out) == 0;
}

}  // namespace w1

#endif  // DBFMT_BENCH_W1_H
