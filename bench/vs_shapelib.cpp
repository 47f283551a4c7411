// dbfmt-vs-shapelib: the W1 job (see w1.h), fill the table and write the
// dBASE file, done by this library and by shapelib's DBFCreate /
// DBFWrite*Attribute loop on the same records, in turns in one run.  Both
// files get the same field lengths, so their records must match byte for
// byte; the program checks that before it reports a figure.
//
//   dbfmt-vs-shapelib [--n N] [--dir DIR] [--repeat R] [--json FILE]
#include <shapefil.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "dbfmt.h"
#include "measure.h"
#include "w1.h"

namespace {

struct Options {
    long n = 1000000;
    std::string dir = ".";
    int repeat = 3;
    std::string json;
};

Options Parse(int argc, char** argv) {
    Options o;
    for (int a = 1; a + 1 < argc; a += 2) {
        const std::string arg = argv[a];
        if (arg == "--n") {
            o.n = std::strtol(argv[a + 1], nullptr, 10);
        } else if (arg == "--dir") {
            o.dir = argv[a + 1];
        } else if (arg == "--repeat") {
            o.repeat = std::atoi(argv[a + 1]);
        } else if (arg == "--json") {
            o.json = argv[a + 1];
        } else {
            measure::Fail("unknown option " + arg);
        }
    }
    if (argc % 2 == 0) measure::Fail(std::string("missing value after ") + argv[argc - 1]);
    if (o.n < 1 || o.repeat < 1) measure::Fail("--n and --repeat must be at least 1");
    return o;
}

struct FieldLengths {
    int length[w1::kFieldCount];
    int decimals[w1::kFieldCount];
};

// The whole job as a host does it: a table from nothing to a file, its
// release included.
double DbfmtJob(const std::vector<w1::Values>& values, const std::string& path, FieldLengths* lengths) {
    ::unlink(path.c_str());
    const double start = measure::Now();
    {
        DbFormatter table;
        w1::DefineFields(table);
        for (const w1::Values& v : values) {
            if (w1::Add(table, v) != DBFMT_OK) measure::Fail("AddRecord failed");
        }
        if (table.WriteDbase(path.c_str()) != DBFMT_OK) measure::Fail("WriteDbase failed");
        if (lengths != nullptr) {
            for (int f = 0; f < w1::kFieldCount; ++f) {
                lengths->length[f] = table.fieldWidths[f];
                lengths->decimals[f] = table.fieldDecimals[f];
            }
        }
    }
    return measure::Now() - start;
}

// shapelib needs every field's length before the first record; it gets
// the lengths that this library found, so that both write the same bytes.
// Its string and number writers format a date field as a number, so the
// date's eight characters go in as they are.
double ShapelibJob(const std::vector<w1::Values>& values, const std::string& path,
                   const FieldLengths& lengths) {
    ::unlink(path.c_str());
    const double start = measure::Now();
    DBFHandle dbf = DBFCreate(path.c_str());
    if (dbf == nullptr) measure::Fail("DBFCreate failed for " + path);
    for (int f = 0; f < w1::kFieldCount; ++f) {
        const int decimals = w1::kTypes[f] == 'N' || w1::kTypes[f] == 'F' ? lengths.decimals[f] : 0;
        if (DBFAddNativeFieldType(dbf, w1::kNames[f], w1::kTypes[f], lengths.length[f], decimals) != f) {
            measure::Fail("DBFAddNativeFieldType failed");
        }
    }
    int record = 0;
    for (const w1::Values& v : values) {
        const bool ok = DBFWriteStringAttribute(dbf, record, 0, v.name) &&
                        DBFWriteDoubleAttribute(dbf, record, 1, v.qty) &&
                        DBFWriteDoubleAttribute(dbf, record, 2, v.price) &&
                        DBFWriteAttributeDirectly(dbf, record, 3, const_cast<char*>(v.day)) &&
                        DBFWriteLogicalAttribute(dbf, record, 4, v.ok != 0 ? 'T' : 'F');
        if (!ok) measure::Fail("DBFWrite*Attribute failed");
        ++record;
    }
    DBFClose(dbf);
    return measure::Now() - start;
}

// The records of both files, from the end of the header to the end.
bool SameRecords(const std::string& a, const std::string& b, std::size_t header_length) {
    return a.size() == b.size() && a.size() > header_length &&
           a.compare(header_length, std::string::npos, b, header_length, std::string::npos) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    const Options o = Parse(argc, argv);
    const std::vector<w1::Values> values = w1::MakeAll(o.n);
    const std::string ours = o.dir + "/job-dbfmt.dbf";
    const std::string theirs = o.dir + "/job-shapelib.dbf";

    FieldLengths lengths{};
    double dbfmt_best = DbfmtJob(values, ours, &lengths);
    double shapelib_best = 1e300;
    for (int r = 0; r < o.repeat; ++r) {
        const double s = ShapelibJob(values, theirs, lengths);
        if (s < shapelib_best) shapelib_best = s;
        const double d = DbfmtJob(values, ours, nullptr);
        if (d < dbfmt_best) dbfmt_best = d;
    }

    const std::size_t header_length = 32 + 32 * w1::kFieldCount + 1;
    const bool same = SameRecords(measure::ReadWhole(ours), measure::ReadWhole(theirs), header_length);
    if (!same) measure::Fail("the two files' records differ: the comparison would not be of the same work");

    std::printf(
        "W1 job (fill the table, write the dBASE file), N = %ld, best of the runs; records identical\n\n",
        o.n);
    std::printf("%-28s %10s %12s\n", "program", "seconds", "records/s");
    std::printf("%-28s %10.4f %12.3e\n", "dbfmt", dbfmt_best, o.n / dbfmt_best);
    std::printf("%-28s %10.4f %12.3e\n", "shapelib DBFWrite*Attribute", shapelib_best, o.n / shapelib_best);
    std::printf("\ndbfmt is %.1f x faster\n", shapelib_best / dbfmt_best);

    if (!o.json.empty()) {
        std::FILE* out = std::fopen(o.json.c_str(), "w");
        if (out == nullptr) measure::Fail("cannot write " + o.json);
        std::fprintf(
            out,
            "{\"workload\": \"W1 job\", \"n\": %ld, \"dbfmt_seconds\": %.6g, \"shapelib_seconds\": %.6g, "
            "\"speedup\": %.4g, \"records_identical\": true}\n",
            o.n, dbfmt_best, shapelib_best, shapelib_best / dbfmt_best);
        std::fclose(out);
    }
    ::unlink(ours.c_str());
    ::unlink(theirs.c_str());
    return 0;
}
