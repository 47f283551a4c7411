// dbfmt-convert-bench: the dbfmt command on W1 as a CSV file, side by side
// with the library job it stands for (AddRecord of the same records, then
// WriteDbase), in one run: best of --repeat runs each, and the peak
// resident memory per record of each.  With --ogr2ogr, GDAL's ogr2ogr
// converts the same CSV file to a dBASE file too, for comparison.
//
//   dbfmt-convert-bench --dbfmt PATH [--n 1000000] [--dir DIR] [--repeat 3] [--ogr2ogr] [--dialects]
//                       [--dbase]
//
// --dialects also times the options for other CSV forms against the same
// run with --schema: --input-encoding cp1252 on the same file, and
// --delimiter ';' and --decimal-comma on W1 written that way.
//
// --dbase times the other way: W1 written as a dBASE file by the library,
// then dbfmt convert w1.dbf --csv OUT, beside the library job it stands
// for (AddRecord of the same records, then WriteDelimited), GDAL's
// ogr2ogr -f CSV on the same file (with --ogr2ogr) and dbfread reading
// every record (/usr/bin/python3, one run, for scale).
//
// With --ogr2ogr, the run ends with the command against ogr2ogr, both
// timed in it: CSV to dBASE with --schema and with --infer, and with
// --dbase dBASE to CSV, each in seconds, in times ogr2ogr's speed and in
// peak memory, beside the physical floor of each input (dd bs=1M copying
// it, a whole process too; the copy checked equal to the input).
//
// Every timed run starts without its output file and is checked after the
// clock stops (w1_check.h): a file of W1's N records and values, or the
// program fails.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "measure.h"
#include "w1.h"
#include "w1_check.h"

namespace {

struct Run {
    double seconds;
    double peak_bytes;       // peak resident size of the process
    double own_seconds = 0;  // the command's own figure, without starting and ending the process
};

void WriteCsvFile(const std::string& path, long n, char delimiter = ',', bool decimal_comma = false) {
    if (!w1::WriteCsv(path.c_str(), n, delimiter, decimal_comma)) measure::Fail("cannot write " + path);
}

// What a run must have written: W1's n records in path, as a dBASE file
// or a comma-separated one.
struct Output {
    std::string path;
    bool delimited;
    void Remove() const { std::remove(path.c_str()); }
    void Check(long n) const {
        if (delimited) {
            w1::CheckCsvFile(path, n);
        } else {
            w1::CheckDbaseFile(path, n);
        }
    }
};

// Runs body in a child process; returns its result and peak memory.
template <class Body>
Run InChild(Body body) {
    std::fflush(stdout);  // else the child copies what is buffered
    int pipe_ends[2];
    if (::pipe(pipe_ends) != 0) measure::Fail("no pipe");
    const pid_t child = ::fork();
    if (child < 0) measure::Fail("cannot fork");
    if (child == 0) {
        ::close(pipe_ends[0]);
        const double seconds = body();
        if (::write(pipe_ends[1], &seconds, sizeof seconds) != static_cast<ssize_t>(sizeof seconds))
            ::_exit(1);
        ::_exit(0);
    }
    ::close(pipe_ends[1]);
    double seconds = -1;
    const bool got = ::read(pipe_ends[0], &seconds, sizeof seconds) == static_cast<ssize_t>(sizeof seconds);
    ::close(pipe_ends[0]);
    int status = 0;
    struct rusage usage {};
    ::wait4(child, &status, 0, &usage);
    if (!got || !WIFEXITED(status) || WEXITSTATUS(status) != 0) measure::Fail("a benchmark child failed");
    return {seconds, static_cast<double>(usage.ru_maxrss) * 1024.0};
}

// The library job: values made before the clock starts, as dbfmt-bench
// does; the table written as a dBASE file, or with delimited as a
// comma-separated one.
Run LibraryJob(long n, const Output& output) {
    const auto write = [&](DbFormatter& table) {
        return output.delimited ? table.WriteDelimited(output.path.c_str())
                                : table.WriteDbase(output.path.c_str());
    };
    output.Remove();
    Run timed = InChild([&] {
        const std::vector<w1::Values> all = w1::MakeAll(n);
        const double start = measure::Now();
        DbFormatter table;
        w1::DefineFields(table);
        for (const w1::Values& v : all) w1::Add(table, v);
        if (write(table) != DBFMT_OK) ::_exit(1);
        return measure::Now() - start;
    });
    output.Check(n);
    // Its memory without the prepared values, each record made as it is added.
    const Run memory = InChild([&] {
        DbFormatter table;
        w1::DefineFields(table);
        for (long i = 0; i < n; ++i) w1::Add(table, w1::Make(i));
        if (write(table) != DBFMT_OK) ::_exit(1);
        return 0.0;
    });
    return {timed.seconds, memory.peak_bytes};
}

// W1 as the library writes it as a dBASE file, in a child process, so
// that the memory of its table is not counted in the peaks of the
// programs started after it.
void WriteDbaseFile(const std::string& path, long n) {
    InChild([&] {
        DbFormatter table;
        w1::DefineFields(table);
        for (long i = 0; i < n; ++i) w1::Add(table, w1::Make(i));
        if (table.WriteDbase(path.c_str()) != DBFMT_OK) ::_exit(1);
        return 0.0;
    });
}

// A program run to its end: wall time and peak memory, and the time in
// dbfmt's closing line "... (1.23 s)" when it gives one.  What it prints
// goes to output_file.
Run Command(const std::vector<std::string>& words, const std::string& output_file) {
    std::fflush(stdout);
    const double start = measure::Now();
    const pid_t child = ::fork();
    if (child < 0) measure::Fail("cannot fork");
    if (child == 0) {
        std::vector<char*> argv;
        for (const std::string& word : words) argv.push_back(const_cast<char*>(word.c_str()));
        argv.push_back(nullptr);
        if (std::freopen(output_file.c_str(), "w", stdout) == nullptr) ::_exit(127);
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    struct rusage usage {};
    ::wait4(child, &status, 0, &usage);
    const double seconds = measure::Now() - start;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) measure::Fail("failed: " + words[0] + " " + words[1]);
    Run run{seconds, static_cast<double>(usage.ru_maxrss) * 1024.0};
    const std::string said = measure::ReadWhole(output_file);
    const std::size_t open = said.rfind('(');
    if (open != std::string::npos) run.own_seconds = std::atof(said.c_str() + open + 1);
    return run;
}

// Command on a run that must write output: without it before the run,
// checked after.
Run CheckedCommand(const std::vector<std::string>& words, const std::string& said, const Output& output,
                   long n) {
    output.Remove();
    const Run run = Command(words, said);
    output.Check(n);
    return run;
}

Run Best(int repeats, const std::function<Run()>& body) {
    Run best{1e300, 0};
    for (int r = 0; r < repeats; ++r) {
        const Run run = body();
        if (run.seconds < best.seconds) best.seconds = run.seconds;
        if (r == 0 || run.own_seconds < best.own_seconds) best.own_seconds = run.own_seconds;
        if (run.peak_bytes > best.peak_bytes) best.peak_bytes = run.peak_bytes;
    }
    return best;
}

// The physical floor of a conversion of input: its bytes read and
// written once, by dd copying them (a whole process, as the command is);
// the copy is checked equal to the input, then removed.
Run CopyFloor(const std::string& input, const std::string& said, int repeats) {
    const std::string copy = input + ".copy";
    const std::string bytes = measure::ReadWhole(input);
    const Run floor = Best(repeats, [&] {
        std::remove(copy.c_str());
        const Run run = Command({"dd", "if=" + input, "of=" + copy, "bs=1M", "status=none"}, said);
        if (measure::ReadWhole(copy) != bytes) measure::Fail("the copy of " + input + " differs");
        return run;
    });
    std::remove(copy.c_str());
    return floor;
}

// One row of the comparison with ogr2ogr: the command's run, ogr2ogr's
// and the floor's on the same input, and the least ratio the command aims
// at.
struct Against {
    const char* conversion;
    Run command, gdal, floor;
    double target;
};

void PrintAgainstOgr2ogr(const std::vector<Against>& rows, int repeats) {
    constexpr double kMiB = 1024.0 * 1024.0;
    std::printf(
        "\nAgainst ogr2ogr, timed in this run (best of %d; x: times ogr2ogr's speed, ogr2ogr's "
        "seconds over the run's; peak resident MiB)\n",
        repeats);
    std::printf("%-24s %9s %9s %7s %5s %9s %9s %9s %9s %9s\n", "conversion", "dbfmt s", "x ogr2ogr", "target",
                "met", "dbfmt MiB", "ogr2ogr s", "ogr MiB", "floor s", "floor x");
    for (const Against& row : rows) {
        const double times = row.gdal.seconds / row.command.seconds;
        std::printf("%-24s %9.3f %9.2f %6.0fx %5s %9.1f %9.3f %9.1f %9.3f %9.2f\n", row.conversion,
                    row.command.seconds, times, row.target, times >= row.target ? "yes" : "no",
                    row.command.peak_bytes / kMiB, row.gdal.seconds, row.gdal.peak_bytes / kMiB,
                    row.floor.seconds, row.gdal.seconds / row.floor.seconds);
    }
    std::printf(
        "floor: dd bs=1M copying the input, the same bytes read and written once; floor x: its "
        "speed in times ogr2ogr's, the most a conversion could reach\n");
}

}  // namespace

// W1 as a dBASE file to CSV: the command, the library job, ogr2ogr and
// dbfread; with ogr2ogr, against its run (the floor: a copy of the input).
void DbaseInputJobs(const std::string& dbfmt, const std::string& dir, long n, int repeats, bool ogr2ogr,
                    const std::string& said, std::vector<Against>& against) {
    const std::string dbf = dir + "/w1-input.dbf";
    const Output csv{dir + "/w1-input-out.csv", true};
    WriteDbaseFile(dbf, n);
    w1::CheckDbaseFile(dbf, n);
    std::printf("\nW1 as a dBASE file: %ld records, %.1f MB, in %s; best of %d, every output checked\n", n,
                static_cast<double>(measure::ReadWhole(dbf).size()) / 1e6, dir.c_str(), repeats);
    const Run library = Best(repeats, [&] { return LibraryJob(n, csv); });
    const Run command = Best(repeats, [&] {
        return CheckedCommand({dbfmt, "convert", dbf, "--csv", csv.path}, said, csv, n);
    });
    const double per = static_cast<double>(n);
    std::printf("%-34s %8s %8s %8s %8s %14s\n", "job", "seconds", "x lib", "own s", "own x", "peak B/record");
    std::printf("%-34s %8.3f %8s %8s %8s %14.1f\n", "library AddRecord+WriteDelimited", library.seconds,
                "1.00", "", "", library.peak_bytes / per);
    std::printf("%-34s %8.3f %8.2f %8.2f %8.2f %14.1f\n", "dbfmt convert w1.dbf --csv", command.seconds,
                command.seconds / library.seconds, command.own_seconds, command.own_seconds / library.seconds,
                command.peak_bytes / per);
    if (ogr2ogr) {
        const Run gdal = Best(repeats, [&] {
            return CheckedCommand({"ogr2ogr", "-f", "CSV", csv.path, dbf}, said, csv, n);
        });
        std::printf("%-34s %8.3f %8.2f %8s %8s %14.1f\n", "ogr2ogr -f CSV", gdal.seconds,
                    gdal.seconds / library.seconds, "", "", gdal.peak_bytes / per);
        against.push_back({"dBASE -> CSV", command, gdal, CopyFloor(dbf, said, repeats), 8});
    }
    const Run dbfread = Command({"/usr/bin/python3", "-c",
                                 "import sys, dbfread\n"
                                 "n = sum(1 for record in dbfread.DBF(sys.argv[1]))\n"
                                 "assert n == int(sys.argv[2])",
                                 dbf, std::to_string(n)},
                                said);
    std::printf("%-34s %8.3f %8.2f %8s %8s %14.1f\n", "dbfread, every record (one run)", dbfread.seconds,
                dbfread.seconds / library.seconds, "", "", dbfread.peak_bytes / per);
    std::printf("dBASE input ratio: %.2f (target at most 1.5)\n", command.seconds / library.seconds);
    std::remove(dbf.c_str());
    csv.Remove();
}

int main(int argc, char** argv) {
    std::string dbfmt;
    std::string dir = "/dev/shm";
    long n = 1000000;
    int repeats = 3;
    bool ogr2ogr = false;
    bool dialects = false;
    bool dbase = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool has_value = i + 1 < argc;
        if (arg == "--dbfmt" && has_value) {
            dbfmt = argv[++i];
        } else if (arg == "--dir" && has_value) {
            dir = argv[++i];
        } else if (arg == "--n" && has_value) {
            n = std::atol(argv[++i]);
        } else if (arg == "--repeat" && has_value) {
            repeats = std::atoi(argv[++i]);
        } else if (arg == "--ogr2ogr") {
            ogr2ogr = true;
        } else if (arg == "--dialects") {
            dialects = true;
        } else if (arg == "--dbase") {
            dbase = true;
        } else {
            measure::Fail(
                "usage: dbfmt-convert-bench --dbfmt PATH [--n N] [--dir DIR] [--repeat R] [--ogr2ogr] "
                "[--dialects] [--dbase]");
        }
    }
    if (dbfmt.empty() || n <= 0 || repeats <= 0) measure::Fail("give --dbfmt PATH, and N and R above 0");
    const std::string csv = dir + "/w1-convert.csv";
    const Output dbf{dir + "/w1-convert.dbf", false};
    const std::string said = dir + "/w1-convert.out";
    WriteCsvFile(csv, n);
    w1::CheckCsvFile(csv, n);
    std::printf("W1 as CSV: %ld records, %.1f MB, in %s; best of %d, every output checked\n", n,
                static_cast<double>(measure::ReadWhole(csv).size()) / 1e6, dir.c_str(), repeats);

    const Run library = Best(repeats, [&] { return LibraryJob(n, dbf); });
    const Run schema = Best(repeats, [&] {
        return CheckedCommand(
            {dbfmt, "convert", csv, "--schema", "NAME:C,QTY:N,PRICE:F,DAY:D,OK:L", "--dbf", dbf.path}, said,
            dbf, n);
    });
    const Run infer = Best(repeats, [&] {
        return CheckedCommand({dbfmt, "convert", csv, "--infer", "--dbf", dbf.path}, said, dbf, n);
    });
    const double per = static_cast<double>(n);
    // "own": the time dbfmt reports itself, from reading to the last
    // rename, without the start and the end of the process (which unmaps
    // the table's memory); the library job's clock sees neither either.
    std::printf("%-28s %8s %8s %8s %8s %14s\n", "job", "seconds", "x lib", "own s", "own x", "peak B/record");
    std::printf("%-28s %8.3f %8s %8s %8s %14.1f\n", "library AddRecord+WriteDbase", library.seconds, "1.00",
                "", "", library.peak_bytes / per);
    for (const auto& [name, run] : {std::pair<const char*, Run>{"dbfmt convert --schema", schema},
                                    std::pair<const char*, Run>{"dbfmt convert --infer", infer}}) {
        std::printf("%-28s %8.3f %8.2f %8.2f %8.2f %14.1f\n", name, run.seconds,
                    run.seconds / library.seconds, run.own_seconds, run.own_seconds / library.seconds,
                    run.peak_bytes / per);
    }
    std::printf(
        "convert ratios: --schema %.2f, --infer %.2f (targets 1.25 and 1.5); memory %+.1f bytes/record "
        "(target at most +64)\n",
        schema.seconds / library.seconds, infer.seconds / library.seconds,
        (schema.peak_bytes - library.peak_bytes) / per);
    if (dialects) {
        const std::string semicolons = dir + "/w1-semicolons.csv";
        const std::string commas = dir + "/w1-decimal-commas.csv";
        WriteCsvFile(semicolons, n, ';');
        WriteCsvFile(commas, n, ';', true);
        const std::vector<std::string> typed = {"--schema", "NAME:C,QTY:N,PRICE:F,DAY:D,OK:L", "--dbf",
                                                dbf.path};
        const auto run = [&](const std::string& input, std::vector<std::string> extra) {
            std::vector<std::string> words = {dbfmt, "convert", input};
            words.insert(words.end(), extra.begin(), extra.end());
            words.insert(words.end(), typed.begin(), typed.end());
            return Best(repeats, [&] { return CheckedCommand(words, said, dbf, n); });
        };
        // The default again, between the others, for the same moment's noise.
        const Run base = run(csv, {});
        const Run cp1252 = run(csv, {"--input-encoding", "cp1252"});
        const Run semicolon = run(semicolons, {"--delimiter", ";"});
        const Run comma = run(commas, {"--delimiter", ";", "--decimal-comma"});
        std::printf("%-44s %8s %8s %8s\n", "--schema run, input and options", "seconds", "x default",
                    "own x");
        for (const auto& [name, timed] : {std::pair<const char*, Run>{"default", base},
                                          {"--input-encoding cp1252", cp1252},
                                          {"';' file, --delimiter ';'", semicolon},
                                          {"';' and 1,5 file, + --decimal-comma", comma}}) {
            std::printf("%-44s %8.3f %8.3f %8.3f\n", name, timed.seconds, timed.seconds / base.seconds,
                        timed.own_seconds / base.own_seconds);
        }
        std::remove(semicolons.c_str());
        std::remove(commas.c_str());
    }
    std::vector<Against> against;
    if (ogr2ogr) {
        const std::string shp_dir = dir + "/w1-ogr";
        const Run gdal = Best(repeats, [&] {
            Command({"rm", "-rf", shp_dir}, said);
            return CheckedCommand({"ogr2ogr", "-f", "ESRI Shapefile", shp_dir, csv}, said,
                                  {shp_dir + "/w1-convert.dbf", false}, n);
        });
        std::printf("%-28s %8.3f %8.2f %8s %8s %14.1f\n", "ogr2ogr -f \"ESRI Shapefile\"", gdal.seconds,
                    gdal.seconds / library.seconds, "", "", gdal.peak_bytes / per);
        Command({"rm", "-rf", shp_dir}, said);
        const Run floor = CopyFloor(csv, said, repeats);
        against.push_back({"CSV -> dBASE --schema", schema, gdal, floor, 8});
        against.push_back({"CSV -> dBASE --infer", infer, gdal, floor, 6});
    }
    if (dbase) DbaseInputJobs(dbfmt, dir, n, repeats, ogr2ogr, said, against);
    if (ogr2ogr) PrintAgainstOgr2ogr(against, repeats);
    std::remove(csv.c_str());
    dbf.Remove();
    std::remove(said.c_str());
    return 0;
}
