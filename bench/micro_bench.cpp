// Micro-benchmarks of the library's inner steps, linked with its own
// objects: AddRecord per field type, Append and its growth, the three
// value-rendering steps and number rendering.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "dbfmt.h"
#include "platform/platform.h"
#include "table/record_buffer.h"
#include "writers/value_rendering.h"

namespace {

// A table of one field of the given type that is emptied every so often
// (outside the clock), so that a long run does not hold millions of records.
class OneFieldTable {
public:
    explicit OneFieldTable(char type) : type_(type) { Renew(); }
    DbFormatter& table() { return *table_; }
    void MaybeRenew(benchmark::State& state) {
        if (++added_ < kRecordsPerTable) return;
        state.PauseTiming();
        Renew();
        state.ResumeTiming();
    }

private:
    static constexpr long kRecordsPerTable = 1 << 16;
    void Renew() {
        table_ = std::make_unique<DbFormatter>();
        table_->AddField(type_, "F");
        added_ = 0;
    }
    char type_;
    long added_ = 0;
    std::unique_ptr<DbFormatter> table_;
};

void BM_AddRecordText(benchmark::State& state, char type, const char* value) {
    OneFieldTable t(type);
    for (auto _ : state) {
        benchmark::DoNotOptimize(t.table().AddRecord(type, value));
        t.MaybeRenew(state);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK_CAPTURE(BM_AddRecordText, C, 'C', "item-123456");
BENCHMARK_CAPTURE(BM_AddRecordText, D, 'D', "20260615");
BENCHMARK_CAPTURE(BM_AddRecordText, T, 'T', "12304599");

void BM_AddRecordLogical(benchmark::State& state) {
    OneFieldTable t('L');
    const char flag = 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(t.table().AddRecord('L', &flag));
        t.MaybeRenew(state);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_AddRecordLogical);

// W1's QTY (few digits), a value whose fraction needs the long rendering,
// and one in exponent form.
void BM_AddRecordNumber(benchmark::State& state, char type, double value) {
    OneFieldTable t(type);
    for (auto _ : state) {
        benchmark::DoNotOptimize(t.table().AddRecord(type, &value));
        t.MaybeRenew(state);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK_CAPTURE(BM_AddRecordNumber, N_quarter, 'N', 123456.25);
BENCHMARK_CAPTURE(BM_AddRecordNumber, F_half, 'F', 999.5);
BENCHMARK_CAPTURE(BM_AddRecordNumber, N_long_fraction, 'N', 8192.7);
BENCHMARK_CAPTURE(BM_AddRecordNumber, N_exponent, 'N', 1.5e300);

// One value appended to a new node; values of 511 characters and more make
// the buffer double, once or several times.
void BM_Append(benchmark::State& state) {
    const std::string value(static_cast<std::size_t>(state.range(0)), 'x');
    for (auto _ : state) {
        RecordNode* node = dbfmt::CreateRecordNode();
        std::size_t length = 0;
        benchmark::DoNotOptimize(dbfmt::Append(*node, length, value.c_str(), value.size()));
        dbfmt::ReleaseRecordNode(node);
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Append)->Arg(8)->Arg(510)->Arg(511)->Arg(4096)->Arg(65536);

// Eight-character values appended to one node until it holds 64 KiB: the
// cost of a value with the doublings spread over all of them.
void BM_AppendGrowth(benchmark::State& state) {
    constexpr std::size_t kTarget = 65536;
    long values = 0;
    for (auto _ : state) {
        RecordNode* node = dbfmt::CreateRecordNode();
        std::size_t length = 0;
        while (length + 11 < kTarget) {
            benchmark::DoNotOptimize(dbfmt::Append(*node, length, "12345678", 8));
            ++values;
        }
        dbfmt::ReleaseRecordNode(node);
    }
    state.SetItemsProcessed(values);
}
BENCHMARK(BM_AppendGrowth);

// The five values of a W1 record read back in turn.
void BM_NextValue(benchmark::State& state) {
    const char text[] = "item-123456\n30864.25\n456.5\n20260615\nT\n";
    const std::uint16_t limits[] = {11, 8, 5, 8, 1};
    char destination[32];
    for (auto _ : state) {
        std::int32_t position = 0;
        for (std::uint16_t limit : limits) {
            benchmark::DoNotOptimize(dbfmt::NextValue(text, position, destination, limit));
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 5);
}
BENCHMARK(BM_NextValue);

void BM_PadFraction(benchmark::State& state, const char* stored, std::uint16_t decimals) {
    char buffer[64];
    const std::int32_t stored_length = static_cast<std::int32_t>(std::strlen(stored));
    for (auto _ : state) {
        std::memcpy(buffer, stored, static_cast<std::size_t>(stored_length) + 1);
        std::int32_t length = stored_length;
        dbfmt::PadFraction(buffer, length, decimals);
        benchmark::DoNotOptimize(length);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK_CAPTURE(BM_PadFraction, whole_to_2, "30864.", 2);
BENCHMARK_CAPTURE(BM_PadFraction, one_to_2, "30864.5", 2);
BENCHMARK_CAPTURE(BM_PadFraction, drop_point, "30864.", 0);

void BM_FormatDateTime(benchmark::State& state, const char* stored, char type) {
    char buffer[12];
    for (auto _ : state) {
        std::memcpy(buffer, stored, 9);
        benchmark::DoNotOptimize(dbfmt::FormatDateTime(buffer, sizeof buffer, type));
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK_CAPTURE(BM_FormatDateTime, date, "20260615", 'D');
BENCHMARK_CAPTURE(BM_FormatDateTime, time, "12304599", 'T');

// Number rendering as record entry does it, beside C's %.*g.  w1_qty is
// W1's QTY of record 123457 (30864.25), the value docs/performance.md
// quotes.
void BM_FormatNumber(benchmark::State& state, double value, int digits) {
    char out[dbfmt::platform::kNumberTextMax];
    for (auto _ : state) {
        benchmark::DoNotOptimize(dbfmt::platform::FormatNumber(value, digits, out));
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK_CAPTURE(BM_FormatNumber, w1_qty_15, 30864.25, 15);
BENCHMARK_CAPTURE(BM_FormatNumber, quarter_15, 123456.25, 15);
BENCHMARK_CAPTURE(BM_FormatNumber, fraction_12, 0.25, 12);
BENCHMARK_CAPTURE(BM_FormatNumber, long_fraction_12, 0.7000000000007276, 12);
BENCHMARK_CAPTURE(BM_FormatNumber, third_15, 1.0 / 3.0, 15);
BENCHMARK_CAPTURE(BM_FormatNumber, exponent_15, 1.5e300, 15);

void BM_Snprintf(benchmark::State& state, double value, int digits) {
    char out[dbfmt::platform::kNumberTextMax];
    for (auto _ : state) {
        benchmark::DoNotOptimize(std::snprintf(out, sizeof out, "%.*g", digits, value));
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK_CAPTURE(BM_Snprintf, w1_qty_15, 30864.25, 15);
BENCHMARK_CAPTURE(BM_Snprintf, quarter_15, 123456.25, 15);
BENCHMARK_CAPTURE(BM_Snprintf, third_15, 1.0 / 3.0, 15);

}  // namespace

BENCHMARK_MAIN();
