// Writes the tables that independent readers check (check_readers.py) into
// the folder named on the command line: NAME.dbf, NAME.csv and NAME.txt
// for every table, through the shipped library as a host would.
#include <cstdio>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "dbfmt.h"

namespace {

bool Ok(const char* what, std::int32_t result) {
    if (result == DBFMT_OK) return true;
    std::fprintf(stderr, "%s failed: 0x%X\n", what, static_cast<unsigned>(result));
    return false;
}

bool Fields(DbFormatter& t, const std::vector<std::pair<char, const char*>>& fields) {
    for (const auto& f : fields) {
        if (!Ok(f.second, t.AddField(f.first, f.second))) return false;
    }
    return true;
}

const char kYes = 1, kNo = 0;

bool Road(DbFormatter& t) {
    static const double bolt = 1.5, nut = 12.25;
    return Fields(t, {{'C', "NAME"}, {'N', "QTY"}, {'D', "DAY"}}) &&
           Ok("Bolt", t.AddRecord('C', "Bolt", 'N', &bolt, 'D', "20261230")) &&
           Ok("Nut", t.AddRecord('C', "Nut", 'N', &nut, 'D', "20270115"));
}

// Every type; the last record holds its name alone.
bool AllTypes(DbFormatter& t) {
    static const double rate1 = 2.5, rate2 = -0.125, qty1 = 12.0, qty2 = -3.0;
    return Fields(t, {{'C', "NAME"}, {'D', "DAY"}, {'F', "RATE"}, {'L', "OK"}, {'N', "QTY"}, {'T', "AT"}}) &&
           Ok("1", t.AddRecord('C', "Bolt", 'D', "20261230", 'F', &rate1, 'L', &kYes, 'N', &qty1, 'T',
                               "13453099")) &&
           Ok("2", t.AddRecord('C', "Nut M6", 'D', "20270101", 'F', &rate2, 'L', &kNo, 'N', &qty2, 'T',
                               "00000001")) &&
           Ok("3", t.AddRecord('C', "Washer", 0));
}

// 64 fields in groups of four: C "c<i>", N <i>.5, L true for even groups,
// D 2026-01-<group + 1>.
#define FIXTURE_GROUP(g) 'C', texts[g].c_str(), 'N', &numbers[g], 'L', &flags[g], 'D', dates[g].c_str()
#define FIXTURE_GROUPS4(g) FIXTURE_GROUP(g), FIXTURE_GROUP(g + 1), FIXTURE_GROUP(g + 2), FIXTURE_GROUP(g + 3)

bool SixtyFourFields(DbFormatter& t) {
    std::vector<std::string> names, texts, dates;
    std::vector<double> numbers;
    std::vector<char> flags;
    for (int g = 0; g < DBFMT_MAX_FIELDS / 4; ++g) {
        for (const char* type : {"C", "N", "L", "D"}) names.push_back(type + std::to_string(g));
        texts.push_back("c" + std::to_string(g));
        numbers.push_back(g + 0.5);
        flags.push_back(g % 2 == 0 ? 1 : 0);
        dates.push_back("202601" + std::string(g < 9 ? "0" : "") + std::to_string(g + 1));
    }
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (!Ok(names[i].c_str(), t.AddField(names[i][0], names[i].c_str()))) return false;
    }
    for (int record = 0; record < 2; ++record) {
        if (!Ok("record", t.AddRecord(FIXTURE_GROUPS4(0), FIXTURE_GROUPS4(4), FIXTURE_GROUPS4(8),
                                      FIXTURE_GROUPS4(12)))) {
            return false;
        }
    }
    return true;
}

#undef FIXTURE_GROUPS4
#undef FIXTURE_GROUP

// Fields without records: every field has length 0.  The logical field
// has a table of its own, since one reader refuses it (check_readers.py).
bool NoRecords(DbFormatter& t) {
    return Fields(t, {{'C', "NAME"}, {'N', "QTY"}, {'D', "DAY"}, {'T', "AT"}, {'F', "RATE"}});
}

bool NoRecordsLogical(DbFormatter& t) { return Fields(t, {{'C', "NAME"}, {'L', "OK"}}); }

// A 300-character value in a field capped at 254.
bool LongText(DbFormatter& t) {
    static const std::string value = std::string(254, 'a') + std::string(46, 'b');
    return Fields(t, {{'C', "LONG"}, {'C', "NEXT"}}) && Ok("1", t.AddRecord('C', value.c_str(), 'C', "z"));
}

// Decimal count 2: 10.5 pads to 10.50, and the column is 5 wide for it.
bool Padded(DbFormatter& t) {
    static const double a = 10.5, b = 1.25;
    return Fields(t, {{'N', "QTY"}}) && Ok("1", t.AddRecord('N', &a)) && Ok("2", t.AddRecord('N', &b));
}

// A column of numbers with different decimal counts, as real exports hold
// them: 10036042.9767873 padded to the 11 decimals of 0.12345678901.
bool World(DbFormatter& t) {
    static const double areas[] = {10036042.9767873, 0.12345678901, -17.5};
    static const char* const names[] = {"Canada", "Fiji", "Nowhere"};
    if (!Fields(t, {{'N', "AREA"}, {'C', "NAME"}})) return false;
    for (int i = 0; i < 3; ++i) {
        if (!Ok(names[i], t.AddRecord('N', &areas[i], 'C', names[i]))) return false;
    }
    return true;
}

// Non-finite numbers beside finite ones, in both numeric types.
bool NonFinite(DbFormatter& t) {
    static const double values[] = {std::numeric_limits<double>::infinity(), 2.5,
                                    -std::numeric_limits<double>::infinity(),
                                    std::numeric_limits<double>::quiet_NaN(), -0.125};
    if (!Fields(t, {{'N', "QTY"}, {'F', "RATE"}})) return false;
    for (const double& value : values) {
        if (!Ok("number", t.AddRecord('N', &value, 'F', &value))) return false;
    }
    return true;
}

// Logicals with missing values: a null pointer, a record that ends early,
// and a column that no value reaches.
bool Logicals(DbFormatter& t) {
    return Fields(t, {{'C', "NAME"}, {'L', "OK"}, {'L', "NEVER"}}) &&
           Ok("1", t.AddRecord('C', "yes", 'L', &kYes, 'L', nullptr)) &&
           Ok("2", t.AddRecord('C', "unknown", 'L', nullptr, 'L', nullptr)) &&
           Ok("3", t.AddRecord('C', "no", 'L', &kNo, 'L', nullptr)) && Ok("4", t.AddRecord('C', "short", 0));
}

// A text longer than the 65535 a width can say, which both text files hold
// whole, beside a short one.
bool HugeText(DbFormatter& t) {
    static const std::string value = std::string(65535, 'a') + std::string(34465, 'b');
    return Fields(t, {{'C', "TEXT"}, {'C', "NEXT"}}) && Ok("1", t.AddRecord('C', value.c_str(), 'C', "z")) &&
           Ok("2", t.AddRecord('C', "short", 'C', "y"));
}

// One field with empty and missing values: each must stay a record.
bool OneField(DbFormatter& t) {
    return Fields(t, {{'C', "NOTE"}}) && Ok("1", t.AddRecord('C', "first")) &&
           Ok("2", t.AddRecord('C', "")) && Ok("3", t.AddRecord('C', nullptr)) &&
           Ok("4", t.AddRecord('C', "last"));
}

// Prices in both numeric types: each column's decimal count is the 2 that
// the stored texts show, whatever the binary fraction of 2207.01 or 8192.7.
bool Money(DbFormatter& t) {
    static const double prices[] = {4780.17, 282.76, 2207.01, 8192.7, -2207.01, 1500.05};
    if (!Fields(t, {{'N', "PRICE"}, {'F', "COST"}})) return false;
    for (const double& price : prices) {
        if (!Ok("price", t.AddRecord('N', &price, 'F', &price))) return false;
    }
    return true;
}

// Fractions in a float column, which readers take for whole numbers when
// its descriptor says 0 decimals.
bool Fractions(DbFormatter& t) {
    static const double values[] = {2.25, -0.5, 3.125};
    if (!Fields(t, {{'F', "RATE"}})) return false;
    for (const double& value : values) {
        if (!Ok("rate", t.AddRecord('F', &value))) return false;
    }
    return true;
}

// Texts that the comma-separated file must quote (a comma, a CR, a leading
// quote) or must leave as they are (an inner quote, spaces), under names
// that hold a comma and a quote.
bool Quoting(DbFormatter& t) {
    static const char* const texts[][2] = {{"Hinge \"Heavy\", 100 mm", "Wood screw 2\" brass"},
                                           {"\"Quoted\" start", " spaced "},
                                           {"line\rfeed", "a,b"},
                                           {"\"", ","}};
    if (!Fields(t, {{'C', "PART, SIZE"}, {'C', "NOTE \"X\""}})) return false;
    for (const auto& record : texts) {
        if (!Ok(record[0], t.AddRecord('C', record[0], 'C', record[1]))) return false;
    }
    return true;
}

// Magnitudes stored in exponent form (1e+20, 1.5e-07, 1.23456789012346e+17),
// which the dBASE file holds in point form.
bool Magnitudes(DbFormatter& t) {
    static const double values[] = {1e20, 1.5e-07, -2.5e-07, 1e-10, 123456789012345678.0};
    if (!Fields(t, {{'N', "AMOUNT"}, {'F', "RATE"}})) return false;
    for (const double& value : values) {
        if (!Ok("magnitude", t.AddRecord('N', &value, 'F', &value))) return false;
    }
    return true;
}

// Widths and decimal counts a host set: 1e+19 (20 digits) at width 19 is
// stars, a missing value; 2.22222222222222e+17 at width 18 and 15 decimals
// is 222222222222222000; -0.5 at width 3 is -.5; 2.5 at width 4 and 3
// decimals is 2.50.
bool HostFigures(DbFormatter& t) {
    static const double values[] = {1e19, 2.22222222222222e17, -0.5, 2.5};
    static const std::uint16_t widths[] = {19, 18, 3, 4}, decimals[] = {15, 15, 1, 3};
    if (!Fields(t, {{'N', "A"}, {'N', "B"}, {'N', "C"}, {'N', "D"}}) ||
        !Ok("host", t.AddRecord('N', &values[0], 'N', &values[1], 'N', &values[2], 'N', &values[3]))) {
        return false;
    }
    for (int i = 0; i < 4; ++i) {
        t.fieldWidths[i] = widths[i];
        t.fieldDecimals[i] = decimals[i];
    }
    return true;
}

// Missing values (null pointers) before and after given ones, in every
// type, and a column that only missing values reach.
bool Missing(DbFormatter& t) {
    static const double qty = 7.5, rate = -1.25;
    return Fields(t, {{'C', "NAME"},
                      {'N', "QTY"},
                      {'D', "DAY"},
                      {'L', "OK"},
                      {'F', "RATE"},
                      {'T', "AT"},
                      {'N', "NEVER"}}) &&
           Ok("1", t.AddRecord('C', "Bolt", 'N', nullptr, 'D', "20261230", 'L', nullptr, 'F', &rate, 'T',
                               nullptr, 'N', nullptr)) &&
           Ok("2", t.AddRecord('C', nullptr, 'N', &qty, 'D', nullptr, 'L', &kYes, 'F', nullptr, 'T',
                               "12000000", 'N', nullptr)) &&
           Ok("3", t.AddRecord('C', nullptr, 'N', nullptr, 'D', nullptr, 'L', nullptr, 'F', nullptr, 'T',
                               nullptr, 'N', nullptr));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::error_code error;
    std::filesystem::create_directories(folder, error);

    const std::vector<std::pair<const char*, std::function<bool(DbFormatter&)>>> tables = {
        {"road", Road},
        {"types", AllTypes},
        {"fields64", SixtyFourFields},
        {"norecords", NoRecords},
        {"norecords_logical", NoRecordsLogical},
        {"longtext", LongText},
        {"padded", Padded},
        {"world", World},
        {"nonfinite", NonFinite},
        {"logicals", Logicals},
        {"hugetext", HugeText},
        {"onefield", OneField},
        {"money", Money},
        {"fractions", Fractions},
        {"quoting", Quoting},
        {"magnitudes", Magnitudes},
        {"missing", Missing},
        {"hostfigures", HostFigures}};
    for (const auto& table : tables) {
        DbFormatter t;
        const std::string base = (folder / table.first).string();
        if (!table.second(t) || !Ok("WriteDbase", t.WriteDbase((base + ".dbf").c_str())) ||
            !Ok("WriteDelimited", t.WriteDelimited((base + ".csv").c_str())) ||
            !Ok("WriteColumns", t.WriteColumns((base + ".txt").c_str()))) {
            std::fprintf(stderr, "table %s not written\n", table.first);
            return 1;
        }
    }
    return 0;
}
