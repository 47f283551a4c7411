// dbfmt-bench: runs the workload W1 (see w1.h) through the library and sets
// every phase beside the floor that the machine allows for it, measured in
// the same run:
//   - a binary file: the same bytes, already in memory, in one write();
//   - a text file: the same lines, already in memory, one write() per line
//     (the writers hand every line to the system when it ends);
//   - memory: a RECORD_INITIAL_CAPACITY buffer and a RecordNode per record.
// Then how the cost grows with the number of records and of fields, each
// run on fresh memory.
//
//   dbfmt-bench [--n N] [--dir DIR] [--repeat R] [--growth N,N,...]
//               [--wide-records N] [--json FILE]
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "dbfmt.h"
#include "measure.h"
#include "w1.h"
#include "w1_check.h"

namespace {

struct Options {
    long n = 1000000;
    std::string dir = ".";
    int repeat = 3;
    std::vector<long> growth = {10000, 100000, 1000000, 10000000};
    long wide_records = 100000;
    std::string json;
};

std::vector<long> ParseList(const char* text) {
    std::vector<long> list;
    for (const char* p = text; *p != '\0';) {
        char* end = nullptr;
        list.push_back(std::strtol(p, &end, 10));
        p = *end == ',' ? end + 1 : end;
        if (end == p && *p != '\0') measure::Fail(std::string("bad list: ") + text);
    }
    return list;
}

Options Parse(int argc, char** argv) {
    Options o;
    // Every option takes a value: the options stand two words apart.
    for (int a = 1; a < argc; a += 2) {
        const std::string arg = argv[a];
        const char* value = a + 1 < argc ? argv[a + 1] : nullptr;
        if (value == nullptr) measure::Fail("missing value after " + arg);
        if (arg == "--n") {
            o.n = std::strtol(value, nullptr, 10);
        } else if (arg == "--dir") {
            o.dir = value;
        } else if (arg == "--repeat") {
            o.repeat = std::atoi(value);
        } else if (arg == "--growth") {
            o.growth = ParseList(value);
        } else if (arg == "--wide-records") {
            o.wide_records = std::strtol(value, nullptr, 10);
        } else if (arg == "--json") {
            o.json = value;
        } else {
            measure::Fail("unknown option " + arg);
        }
    }
    if (o.n < 1 || o.repeat < 1) measure::Fail("--n and --repeat must be at least 1");
    return o;
}

void Check(std::int32_t result, const char* what) {
    if (result != DBFMT_OK) measure::Fail(std::string(what) + " returned " + std::to_string(result));
}

// ---- W1 at N --------------------------------------------------------------

// A table's records come from the C heap.  The first table of a process
// gets pages that the kernel has never handed out, and pays a page fault
// for each; a later table may reuse pages of an earlier one.  Both cases
// are measured, each beside its floor: this program keeps the heap from
// giving pages back by itself (main) and gives them back on purpose
// before a run on fresh memory.
void ReturnFreedMemory() { malloc_trim(0); }

struct Phase {
    std::string name;
    double seconds;
    double floor_seconds;  // < 0: no floor
    double bytes;          // output bytes, 0 for AddRecord
};

struct Memory {
    double peak_rss_per_record;
    double heap_per_record;
    double layout_floor;
};

struct W1Result {
    long n;
    std::vector<Phase> phases;          // AddRecord fresh, AddRecord reused, the three writers
    double scratch_floor_seconds;       // WriteDbase's required scratch buffers alone
    double text_scratch_floor_seconds;  // the text writers' required scratch buffers alone
    double walk_floor_seconds;          // every record's text read once, in chain order
    double add_allocation_floor;        // AddRecord's required blocks alone, on reused memory
    Memory memory;
};

std::unique_ptr<DbFormatter> Fill(const std::vector<w1::Values>& values, long n, double& seconds) {
    auto table = std::make_unique<DbFormatter>();
    w1::DefineFields(*table);
    const double start = measure::Now();
    for (long i = 0; i < n; ++i) Check(w1::Add(*table, values[static_cast<std::size_t>(i)]), "AddRecord");
    seconds = measure::Now() - start;
    return table;
}

using Writer = std::int32_t (DbFormatter::*)(const char*);

double TimeWriter(DbFormatter& table, Writer writer, const std::string& path, const char* name) {
    ::unlink(path.c_str());
    const double start = measure::Now();
    Check((table.*writer)(path.c_str()), name);
    return measure::Now() - start;
}

// A writer's phase and its floor, on the bytes that the writer produced.
Phase WritePhase(DbFormatter& table, Writer writer, const char* name, const std::string& path,
                 const std::string& floor_path, bool per_line, int repeat) {
    const double seconds = measure::Best(repeat, [&] { return TimeWriter(table, writer, path, name); });
    const std::string bytes = measure::ReadWhole(path);
    const std::vector<measure::Piece> pieces =
        per_line ? measure::Lines(bytes) : std::vector<measure::Piece>{{0, bytes.size()}};
    const double floor =
        measure::Best(repeat, [&] { return measure::WriteFloor(floor_path, bytes, pieces); });
    ::unlink(floor_path.c_str());
    return {name, seconds, floor, static_cast<double>(bytes.size())};
}

// A text writer's scratch buffer for a value of field f: the width + 4
// bytes, or width + decimal count + 1 for a number column with more than 3
// decimals.
std::size_t TextScratchBytes(const DbFormatter& table, int f) {
    const bool number = table.fieldTypes[f] == 'F' || table.fieldTypes[f] == 'N';
    if (number && table.fieldDecimals[f] > 3) return table.fieldWidths[f] + table.fieldDecimals[f] + 1u;
    return table.fieldWidths[f] + 4u;
}

// The dBASE writer must obtain and release one scratch buffer per value,
// of the field's width + decimal count + 1 bytes, and the text writers one
// of TextScratchBytes.  This is that work alone, through the same C heap
// that the shipped library uses.
double ScratchFloor(const DbFormatter& table, int repeat, bool text) {
    void* (*volatile obtain)(std::size_t) = std::malloc;  // volatile: keeps the pairs from being folded away
    void (*volatile release)(void*) = std::free;
    return measure::Best(repeat, [&] {
        const double start = measure::Now();
        for (std::int32_t r = 0; r < table.recordCount; ++r) {
            for (int f = 0; f < table.fieldCount; ++f) {
                const std::size_t size =
                    text ? TextScratchBytes(table, f) : table.fieldWidths[f] + table.fieldDecimals[f] + 1u;
                char* block = static_cast<char*>(obtain(size));
                if (block == nullptr) measure::Fail("out of memory");
                block[0] = '\0';
                release(block);
            }
        }
        return measure::Now() - start;
    });
}

// What every writer must do: follow the chain and read each record's text.
// On a table larger than the caches this is bound by memory latency, not by
// instructions: each record is a node and a 512-byte buffer of its own.
double WalkPass(const DbFormatter& table, int distance) {
    const double start = measure::Now();
    unsigned long sum = 0;
    const RecordNode* record = table.firstRecord;
    // A second cursor `distance` records ahead asks for each text and node
    // early, as the writers do.
    const RecordNode* ahead = record;
    for (int i = 0; i < distance && ahead != nullptr; ++i) ahead = ahead->next;
    for (std::int32_t r = 0; r < table.recordCount; ++r, record = record->next) {
        if (ahead != nullptr) {
            __builtin_prefetch(ahead->text);
            __builtin_prefetch(ahead->next);
            ahead = ahead->next;
        }
        for (const char* p = record->text; *p != '\0'; ++p) sum += static_cast<unsigned char>(*p);
    }
    const double seconds = measure::Now() - start;
    if (sum == 0) measure::Fail("empty records");
    return seconds;
}

// The best walk, whatever distance ahead the hints go.
double WalkFloor(const DbFormatter& table, int repeat) {
    double best = 1e300;
    for (int distance : {0, 1, 2, 4, 8, 16}) {
        const double seconds = measure::Best(repeat, [&] { return WalkPass(table, distance); });
        best = seconds < best ? seconds : best;
    }
    return best;
}

// What AddRecord cannot avoid: a node and a RECORD_INITIAL_CAPACITY buffer
// per record, obtained from the C heap, set up and linked, and the record's
// text copied in (W1's texts are about 40 bytes).  With number_scratch, also
// the 256-byte scratch buffer that each of W1's two number values must
// obtain and release.  One pass, in seconds; the blocks are released after
// the clock stops.
double LayoutPass(long n, bool number_scratch = false) {
    void* (*volatile obtain)(std::size_t) = std::malloc;
    void (*volatile release)(void*) = std::free;
    static const char kText[] = "item-123456\n30864.25\n456.5\n20260615\nT\n";
    RecordNode* first = nullptr;
    RecordNode** link = &first;
    const double start = measure::Now();
    for (long i = 0; i < n; ++i) {
        auto* node = static_cast<RecordNode*>(obtain(sizeof(RecordNode)));
        auto* text = static_cast<char*>(obtain(RECORD_INITIAL_CAPACITY));
        if (node == nullptr || text == nullptr) measure::Fail("out of memory");
        std::memcpy(text, kText, sizeof kText);
        for (int v = 0; number_scratch && v < 2; ++v) {
            char* scratch = static_cast<char*>(obtain(256));
            if (scratch == nullptr) measure::Fail("out of memory");
            scratch[0] = '\0';
            release(scratch);
        }
        *node = {text, RECORD_INITIAL_CAPACITY, nullptr};
        *link = node;
        link = &node->next;
    }
    const double seconds = measure::Now() - start;
    while (first != nullptr) {
        RecordNode* next = first->next;
        std::free(first->text);
        std::free(first);
        first = next;
    }
    return seconds;
}

// Sets the process's peak resident size back to its present size.
void ResetPeakResident() {
    std::FILE* out = std::fopen("/proc/self/clear_refs", "w");
    if (out == nullptr) return;
    std::fputs("5", out);
    std::fclose(out);
}

W1Result RunW1(const Options& o) {
    W1Result result{};
    result.n = o.n;
    const std::vector<w1::Values> values = w1::MakeAll(o.n);

    // AddRecord on fresh memory: every run after the heap gave its free
    // pages back.  The first run also gives the memory figures.
    std::unique_ptr<DbFormatter> table;
    double fresh = 1e300;
    for (int r = 0; r < o.repeat; ++r) {
        table.reset();
        ReturnFreedMemory();
        ResetPeakResident();
        const long rss_before = measure::StatusBytes("VmRSS");
        const long heap_before = measure::HeapInUse();
        double seconds = 0;
        table = Fill(values, o.n, seconds);
        fresh = seconds < fresh ? seconds : fresh;
        if (r == 0) {
            result.memory.heap_per_record = static_cast<double>(measure::HeapInUse() - heap_before) / o.n;
            // The peak of the W1 job: the filled table and a write of its
            // dBASE file, before this program reads any output back.
            TimeWriter(*table, &DbFormatter::WriteDbase, o.dir + "/w1.dbf", "WriteDbase");
            result.memory.peak_rss_per_record =
                static_cast<double>(measure::StatusBytes("VmHWM") - rss_before) / o.n;
        }
    }
    // AddRecord on memory that the previous table just released.
    double reused = 1e300;
    for (int r = 0; r < o.repeat; ++r) {
        table.reset();
        double seconds = 0;
        table = Fill(values, o.n, seconds);
        reused = seconds < reused ? seconds : reused;
    }
    result.memory.layout_floor = RECORD_INITIAL_CAPACITY + sizeof(RecordNode);

    const std::string base = o.dir + "/w1";
    result.phases.push_back({"AddRecord fresh", fresh, -1, 0});
    result.phases.push_back({"AddRecord reused", reused, -1, 0});
    result.phases.push_back(WritePhase(*table, &DbFormatter::WriteDbase, "WriteDbase", base + ".dbf",
                                       base + "-floor.dbf", false, o.repeat));
    result.phases.push_back(WritePhase(*table, &DbFormatter::WriteDelimited, "WriteDelimited", base + ".csv",
                                       base + "-floor.csv", true, o.repeat));
    result.phases.push_back(WritePhase(*table, &DbFormatter::WriteColumns, "WriteColumns", base + ".txt",
                                       base + "-floor.txt", true, o.repeat));
    result.scratch_floor_seconds = ScratchFloor(*table, o.repeat, false);
    result.text_scratch_floor_seconds = ScratchFloor(*table, o.repeat, true);
    result.walk_floor_seconds = WalkFloor(*table, o.repeat);

    const double expected_dbf =
        34.0 + 32.0 * w1::kFieldCount +
        static_cast<double>(o.n) *
            (1 + table->fieldWidths[0] + table->fieldWidths[1] + table->fieldWidths[2] + 8 + 1);
    if (result.phases[2].bytes != expected_dbf) measure::Fail("the dBASE file has not the expected size");
    w1::CheckDbaseFile(base + ".dbf", o.n);
    w1::CheckCsvFile(base + ".csv", o.n);

    // The layout floors, the same way: on fresh pages, then on reused ones.
    table.reset();
    result.phases[0].floor_seconds = measure::Best(o.repeat, [&] {
        ReturnFreedMemory();
        return LayoutPass(o.n);
    });
    result.phases[1].floor_seconds = measure::Best(o.repeat, [&] { return LayoutPass(o.n); });
    result.add_allocation_floor = measure::Best(o.repeat, [&] { return LayoutPass(o.n, true); });
    ReturnFreedMemory();
    return result;
}

// ---- growth ---------------------------------------------------------------

struct GrowthRow {
    long n;
    double add_per_record;    // seconds
    double write_per_record;  // seconds
    double heap_per_record;   // bytes
};

std::vector<GrowthRow> RunGrowth(const Options& o) {
    std::vector<GrowthRow> rows;
    long largest = 0;
    for (long n : o.growth) largest = n > largest ? n : largest;
    if (largest == 0) return rows;
    const std::vector<w1::Values> values = w1::MakeAll(largest);
    const std::string path = o.dir + "/growth.dbf";
    for (long n : o.growth) {
        const int repeat = n >= 10000000 ? 1 : o.repeat;
        GrowthRow row{n, 1e300, 1e300, 0};
        for (int r = 0; r < repeat; ++r) {
            ReturnFreedMemory();
            const long heap_before = measure::HeapInUse();
            double seconds = 0;
            std::unique_ptr<DbFormatter> table = Fill(values, n, seconds);
            row.heap_per_record = static_cast<double>(measure::HeapInUse() - heap_before) / n;
            if (seconds < row.add_per_record) row.add_per_record = seconds;
            seconds = TimeWriter(*table, &DbFormatter::WriteDbase, path, "WriteDbase");
            if (seconds < row.write_per_record) row.write_per_record = seconds;
        }
        row.add_per_record /= n;
        row.write_per_record /= n;
        rows.push_back(row);
        ::unlink(path.c_str());
    }
    return rows;
}

// Records of K fields, W1's five types over and over: field k has the type
// and the value of W1's field k mod 5.
template <std::size_t J>
auto FlatArgument(const w1::Values& v) {
    constexpr char type = w1::kTypes[(J / 2) % w1::kFieldCount];
    if constexpr (J % 2 == 0) {
        return static_cast<int>(type);
    } else if constexpr (type == 'C') {
        return static_cast<const char*>(v.name);
    } else if constexpr (type == 'N') {
        return &v.qty;
    } else if constexpr (type == 'F') {
        return &v.price;
    } else if constexpr (type == 'D') {
        return static_cast<const char*>(v.day);
    } else {
        return &v.ok;
    }
}

template <std::size_t... J>
std::int32_t AddWide(DbFormatter& table, const w1::Values& v, std::index_sequence<J...>) {
    return table.AddRecord(FlatArgument<J>(v)...);
}

struct WidthRow {
    int fields;
    double add_per_value;
    double write_per_value;
};

template <int K>
WidthRow RunWidth(const std::vector<w1::Values>& values, const std::string& path, int repeat) {
    const long n = static_cast<long>(values.size());
    WidthRow row{K, 1e300, 1e300};
    for (int r = 0; r < repeat; ++r) {
        ReturnFreedMemory();
        DbFormatter table;
        for (int k = 0; k < K; ++k) {
            const std::string name = std::string(w1::kNames[k % w1::kFieldCount]) + std::to_string(k);
            table.AddField(w1::kTypes[k % w1::kFieldCount], name.c_str());
        }
        double start = measure::Now();
        for (const w1::Values& v : values)
            Check(AddWide(table, v, std::make_index_sequence<2 * K>()), "AddRecord");
        const double add = measure::Now() - start;
        const double write = TimeWriter(table, &DbFormatter::WriteDbase, path, "WriteDbase");
        if (add < row.add_per_value) row.add_per_value = add;
        if (write < row.write_per_value) row.write_per_value = write;
    }
    row.add_per_value /= static_cast<double>(n) * K;
    row.write_per_value /= static_cast<double>(n) * K;
    return row;
}

std::vector<WidthRow> RunWidths(const Options& o) {
    if (o.wide_records < 1) return {};
    const std::vector<w1::Values> values = w1::MakeAll(o.wide_records);
    const std::string path = o.dir + "/wide.dbf";
    std::vector<WidthRow> rows = {RunWidth<1>(values, path, o.repeat), RunWidth<8>(values, path, o.repeat),
                                  RunWidth<64>(values, path, o.repeat)};
    ::unlink(path.c_str());
    return rows;
}

// ---- output ---------------------------------------------------------------

double JobSeconds(const W1Result& w, int add_phase) {
    return w.phases[add_phase].seconds + w.phases[2].seconds;
}

void PrintW1(const W1Result& w) {
    std::printf("W1, N = %ld records, best of the runs\n", w.n);
    std::printf(
        "floors: AddRecord - a node and a %d-byte buffer per record alone; WriteDbase - the file's bytes\n"
        "in one write(); WriteDelimited, WriteColumns - the file's lines, one write() each\n\n",
        RECORD_INITIAL_CAPACITY);
    std::printf("%-16s %10s %12s %9s %10s %8s\n", "phase", "seconds", "records/s", "MB/s", "floor s",
                "x floor");
    for (const Phase& p : w.phases) {
        std::printf("%-16s %10.4f %12.3e", p.name.c_str(), p.seconds, w.n / p.seconds);
        if (p.bytes > 0) {
            std::printf(" %9.1f", p.bytes / p.seconds / 1e6);
        } else {
            std::printf(" %9s", "-");
        }
        std::printf(" %10.4f %8.2f\n", p.floor_seconds, p.seconds / p.floor_seconds);
    }
    // Beside the one-write floors, what every writer must also do: walk the
    // records, and obtain and release the scratch buffers that each value
    // requires.  Their sum is a floor no writer of these files can go below.
    std::printf(
        "\nrequired work alone: walking the %ld records %.4f s; scratch buffers %.4f s (dBASE),"
        " %.4f s (text)\n",
        w.n, w.walk_floor_seconds, w.scratch_floor_seconds, w.text_scratch_floor_seconds);
    for (int t = 2; t <= 4; ++t) {
        const Phase& phase = w.phases[t];
        const double scratch = t == 2 ? w.scratch_floor_seconds : w.text_scratch_floor_seconds;
        const double reachable = phase.floor_seconds + w.walk_floor_seconds + scratch;
        std::printf("%-15s floor %.4f s + walk + scratch buffers = %.4f s (%s %.2f x that)\n",
                    phase.name.c_str(), phase.floor_seconds, reachable, phase.name.c_str(),
                    phase.seconds / reachable);
    }
    std::printf(
        "AddRecord floors (reused memory): node and buffer %.4f s; with the two numbers' 256-byte scratch"
        " buffers %.4f s (AddRecord %.2f x that)\n",
        w.phases[1].floor_seconds, w.add_allocation_floor, w.phases[1].seconds / w.add_allocation_floor);
    std::printf(
        "whole W1 job (AddRecord x N + WriteDbase): %.4f s on fresh memory, %.4f s on reused memory\n",
        JobSeconds(w, 0), JobSeconds(w, 1));
    std::printf(
        "memory: peak RSS %.1f bytes/record, C heap %.1f bytes/record, layout floor %.0f bytes/record\n",
        w.memory.peak_rss_per_record, w.memory.heap_per_record, w.memory.layout_floor);
}

void PrintGrowth(const std::vector<GrowthRow>& rows, const std::vector<WidthRow>& widths) {
    if (!rows.empty()) {
        std::printf("\ngrowth with N (W1)\n%12s %16s %17s %14s\n", "N", "AddRecord ns/rec",
                    "WriteDbase ns/rec", "heap bytes/rec");
        for (const GrowthRow& r : rows) {
            std::printf("%12ld %16.1f %17.1f %14.1f\n", r.n, r.add_per_record * 1e9, r.write_per_record * 1e9,
                        r.heap_per_record);
        }
    }
    if (!widths.empty()) {
        std::printf("\ngrowth with fields per record\n%8s %18s %19s\n", "fields", "AddRecord ns/value",
                    "WriteDbase ns/value");
        for (const WidthRow& r : widths) {
            std::printf("%8d %18.1f %19.1f\n", r.fields, r.add_per_value * 1e9, r.write_per_value * 1e9);
        }
    }
}

void WriteJson(const std::string& path, const W1Result& w, const std::vector<GrowthRow>& rows,
               const std::vector<WidthRow>& widths) {
    std::FILE* out = std::fopen(path.c_str(), "w");
    if (out == nullptr) measure::Fail("cannot write " + path);
    std::fprintf(out, "{\n  \"workload\": \"W1\",\n  \"n\": %ld,\n  \"phases\": [\n", w.n);
    for (std::size_t i = 0; i < w.phases.size(); ++i) {
        const Phase& p = w.phases[i];
        std::fprintf(out, "    {\"name\": \"%s\", \"seconds\": %.6g, \"records_per_second\": %.6g",
                     p.name.c_str(), p.seconds, w.n / p.seconds);
        if (p.bytes > 0)
            std::fprintf(out, ", \"bytes\": %.0f, \"mb_per_second\": %.6g", p.bytes,
                         p.bytes / p.seconds / 1e6);
        std::fprintf(out, ", \"floor_seconds\": %.6g, \"ratio_to_floor\": %.4g", p.floor_seconds,
                     p.seconds / p.floor_seconds);
        std::fprintf(out, "}%s\n", i + 1 < w.phases.size() ? "," : "");
    }
    std::fprintf(out, "  ],\n  \"dbase_scratch_floor_seconds\": %.6g,\n", w.scratch_floor_seconds);
    std::fprintf(out, "  \"text_scratch_floor_seconds\": %.6g,\n", w.text_scratch_floor_seconds);
    std::fprintf(out, "  \"walk_floor_seconds\": %.6g,\n", w.walk_floor_seconds);
    std::fprintf(out, "  \"add_record_allocation_floor_seconds\": %.6g,\n", w.add_allocation_floor);
    std::fprintf(out, "  \"w1_job_seconds_fresh_memory\": %.6g,\n", JobSeconds(w, 0));
    std::fprintf(out, "  \"w1_job_seconds_reused_memory\": %.6g,\n", JobSeconds(w, 1));
    std::fprintf(out,
                 "  \"memory\": {\"peak_rss_bytes_per_record\": %.1f, \"heap_bytes_per_record\": %.1f, "
                 "\"layout_floor_bytes_per_record\": %.0f},\n",
                 w.memory.peak_rss_per_record, w.memory.heap_per_record, w.memory.layout_floor);
    std::fprintf(out, "  \"growth\": [\n");
    for (std::size_t i = 0; i < rows.size(); ++i) {
        std::fprintf(
            out,
            "    {\"n\": %ld, \"add_record_ns_per_record\": %.2f, \"write_dbase_ns_per_record\": %.2f, "
            "\"heap_bytes_per_record\": %.1f}%s\n",
            rows[i].n, rows[i].add_per_record * 1e9, rows[i].write_per_record * 1e9, rows[i].heap_per_record,
            i + 1 < rows.size() ? "," : "");
    }
    std::fprintf(out, "  ],\n  \"fields_per_record\": [\n");
    for (std::size_t i = 0; i < widths.size(); ++i) {
        std::fprintf(
            out,
            "    {\"fields\": %d, \"add_record_ns_per_value\": %.2f, \"write_dbase_ns_per_value\": %.2f}%s\n",
            widths[i].fields, widths[i].add_per_value * 1e9, widths[i].write_per_value * 1e9,
            i + 1 < widths.size() ? "," : "");
    }
    std::fprintf(out, "  ]\n}\n");
    std::fclose(out);
}

}  // namespace

int main(int argc, char** argv) {
    const Options options = Parse(argc, argv);
    // The heap keeps what is released until ReturnFreedMemory says otherwise.
    mallopt(M_TRIM_THRESHOLD, INT_MAX);
    const W1Result w1_result = RunW1(options);
    PrintW1(w1_result);
    std::fflush(stdout);
    const std::vector<GrowthRow> growth = RunGrowth(options);
    const std::vector<WidthRow> widths = RunWidths(options);
    PrintGrowth(growth, widths);
    if (!options.json.empty()) WriteJson(options.json, w1_result, growth, widths);
    return 0;
}
