// dbfmt-w1-job: W1 (see w1.h) through the library once, each step once, so
// that scripts/callgrind-counts can count the instructions of each: N
// records added, then the dBASE, comma-separated and column-aligned files
// written to DIR (w1.dbf, w1.csv, w1.txt).  With --command-inputs it writes
// the files that the counted dbfmt command runs read: W1 as CSV (w1.csv),
// with ';' (w1-semicolons.csv), with ';' and decimal commas
// (w1-decimal-commas.csv), and as a dBASE file written by the library
// (w1.dbf).  The dBASE and comma-separated files are checked against W1
// before it ends.  With --streamed-inputs it writes W1 as CSV (w1.csv) and
// as a dBASE file (w1.dbf, by hand: w1_stream.h) a record at a time,
// without the library's table, for inputs larger than memory would hold as
// a table.  With --check FILE it only checks that FILE (.dbf: a dBASE
// file, else comma-separated) holds W1's N records.
//
//   dbfmt-w1-job --n N --dir DIR [--command-inputs | --streamed-inputs]
//   dbfmt-w1-job --n N --check FILE
#include <cstdlib>
#include <string>

#include "dbfmt.h"
#include "measure.h"
#include "w1.h"
#include "w1_check.h"
#include "w1_stream.h"

namespace {

void Check(std::int32_t result, const char* what) {
    if (result != DBFMT_OK) measure::Fail(std::string(what) + " returned " + std::to_string(result));
}

void WriteCsvFile(const std::string& path, long n, char delimiter, bool decimal_comma) {
    if (!w1::WriteCsv(path.c_str(), n, delimiter, decimal_comma)) measure::Fail("cannot write " + path);
}

// FILE holds W1's n records: a dBASE file when its name ends in .dbf, else
// a comma-separated one.
void CheckFile(const std::string& path, long n) {
    const std::string dbase_suffix = ".dbf";
    const bool dbase = path.size() > dbase_suffix.size() &&
                       path.compare(path.size() - dbase_suffix.size(), std::string::npos, dbase_suffix) == 0;
    if (dbase) {
        w1::CheckDbaseFile(path, n);
    } else {
        w1::CheckCsvFile(path, n);
    }
}

// W1 through the library: every record added, then each writer once (the
// dBASE writer alone for command_inputs, which adds the CSV inputs).
void RunJob(long n, const std::string& dir, bool command_inputs) {
    const std::string base = dir + "/w1";
    {
        DbFormatter table;
        w1::DefineFields(table);
        for (long i = 0; i < n; ++i) Check(w1::Add(table, w1::Make(i)), "AddRecord");
        Check(table.WriteDbase((base + ".dbf").c_str()), "WriteDbase");
        if (!command_inputs) {
            Check(table.WriteDelimited((base + ".csv").c_str()), "WriteDelimited");
            Check(table.WriteColumns((base + ".txt").c_str()), "WriteColumns");
        }
    }
    if (command_inputs) {
        WriteCsvFile(base + ".csv", n, ',', false);
        WriteCsvFile(base + "-semicolons.csv", n, ';', false);
        WriteCsvFile(base + "-decimal-commas.csv", n, ';', true);
    }
    CheckFile(base + ".dbf", n);
    CheckFile(base + ".csv", n);
}

// W1 as the command's two inputs, each record written as it is made.
void WriteStreamedInputs(long n, const std::string& dir) {
    const std::string base = dir + "/w1";
    WriteCsvFile(base + ".csv", n, ',', false);
    if (!w1::WriteDbaseStreamed((base + ".dbf").c_str(), n)) measure::Fail("cannot write " + base + ".dbf");
    CheckFile(base + ".dbf", n);
    CheckFile(base + ".csv", n);
}

}  // namespace

int main(int argc, char** argv) {
    long n = 0;
    std::string dir;
    std::string checked;
    bool command_inputs = false;
    bool streamed_inputs = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--n" && i + 1 < argc) {
            n = std::atol(argv[++i]);
        } else if (arg == "--dir" && i + 1 < argc) {
            dir = argv[++i];
        } else if (arg == "--check" && i + 1 < argc) {
            checked = argv[++i];
        } else if (arg == "--command-inputs") {
            command_inputs = true;
        } else if (arg == "--streamed-inputs") {
            streamed_inputs = true;
        } else {
            measure::Fail(
                "usage: dbfmt-w1-job --n N --dir DIR [--command-inputs | --streamed-inputs] | --n N --check "
                "FILE");
        }
    }
    if (n <= 0 || dir.empty() == checked.empty())
        measure::Fail("give --n N above 0, and --dir DIR or --check FILE");
    if (!checked.empty()) {
        CheckFile(checked, n);
    } else if (streamed_inputs) {
        WriteStreamedInputs(n, dir);
    } else {
        RunJob(n, dir, command_inputs);
    }
    return 0;
}
