#include "rows/pinned_values.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "common/problems.h"
#include "encodings/code_pages.h"
#include "layout/types/field_types.h"
#include "values/decimal_comma.h"
#include "values/stored_number.h"
#include "values/value_parsing.h"

namespace dbfmt_cli {

namespace {

// The widest field a dBASE III record holds.
constexpr unsigned kWidthMax = DBASE_FIELD_MAX;
// Digits that a double gives back exactly through the library's 15-digit
// rendering.
constexpr std::size_t kDigitsKept = 15;

// " (N(5) holds -9999 to 99999)": the numbers a layout holds, for the
// refusal of one it does not; nothing for widths whose numbers would
// make a long message.
std::string RangeHint(const FieldSpec& field) {
    constexpr unsigned kWidestTold = 20;
    if (field.width > kWidestTold) return "";
    // Characters before the point: the sign counts, and a number below 1
    // is written with a 0 there where the width has room for it.
    // A number below 1 may go without that 0 (".9999" in N(5,4)).
    const unsigned whole = field.width - (field.decimals > 0 ? field.decimals + 1 : 0);
    const std::string fraction = field.decimals > 0 ? "." + std::string(field.decimals, '9') : "";
    const std::string lowest = whole > 1 ? "-" + std::string(whole - 1, '9') + fraction
                               : whole == 1 && field.decimals > 0 ? "-" + fraction
                                                                  : "0";
    return " (" + LayoutText(field) + " holds " + lowest + " to " + std::string(whole, '9') + fraction + ")";
}

// A number whose point form would pass the widest dBASE field (1e253 and
// up: 254 digits and the point a whole number ends with) keeps its
// exponent text in every file, the dBASE file too (1e+253): that text is
// its dBASE form, and fits a pin of its width.
bool FitsAsStoredExponent(std::string_view number, char point, unsigned width, RoundedDecimal& rounded) {
    double value = 0;
    const ParseResult parsed = point == ',' ? ParseCommaNumber(number, value) : ParseNumber(number, value);
    if (parsed.status != ParseStatus::kOk) return false;
    char stored[32];
    const int length = std::snprintf(stored, sizeof stored, "%.15g", value);
    if (length <= 0 || static_cast<unsigned>(length) > width) return false;
    const StoredNumber form = DescribeStoredNumber(stored);
    if (!form.kept_as_text || form.exponent < 0) return false;
    char exact[32];
    std::snprintf(exact, sizeof exact, "%.17g", value);
    rounded.text = exact;
    rounded.changed = false;
    rounded.significant = SignificantDigits(number, point);
    return true;
}

// Whether the rounded number fits the width: as it is, or for a number
// below 1 without the 0 before its point (".9999" in N(5,4), "-.5" in
// N(3,1)), the form the dBASE writer takes where the other passes the
// width, and which readers read as the same number.
bool FitsWidth(const std::string& text, unsigned width) {
    if (text.size() <= width) return true;
    const std::size_t zero = text[0] == '-' ? 1 : 0;
    return text.size() == width + 1 && text.compare(zero, 2, "0.") == 0;
}

// The rounded number at the 15 significant digits the table keeps (its
// digits beyond the 15th gone, as the table stores it), at the decimals.
bool KeepFifteenDigits(unsigned decimals, RoundedDecimal& rounded) {
    double value = 0;
    ParseNumber(rounded.text, value);
    char kept[32];
    std::snprintf(kept, sizeof kept, "%.15g", value);
    RoundedDecimal at_fifteen;
    if (!RoundDecimal(kept, '.', decimals, kWidthMax, at_fifteen)) return false;
    at_fifteen.changed = rounded.changed;
    rounded = at_fifteen;
    return true;
}

// A number at 15 significant digits (value's %.15g text): its sign, its
// digits and the place of its point.
struct KeptDigits {
    bool negative = false;
    int digits = 0;    // significant digits, trailing zeros left out
    int exponent = 0;  // of the first digit
};

// value: finite.  std::to_chars writes what %.14e writes, without the
// locale and several times faster than snprintf.
KeptDigits KeptDigitsOf(double value) {
    char scientific[32];  // "-d.dddddddddddddde+XXX"
    const std::to_chars_result written = std::to_chars(scientific, scientific + sizeof scientific - 1, value,
                                                       std::chars_format::scientific, 14);
    *written.ptr = '\0';
    KeptDigits kept;
    const char* at = scientific;
    kept.negative = *at == '-';
    if (kept.negative) ++at;
    const char* e = std::strchr(at, 'e');
    kept.exponent = static_cast<int>(std::strtol(e + 1, nullptr, 10));
    int digits = 0, last = 0;
    for (const char* c = at; c < e; ++c) {
        if (*c < '0' || *c > '9') continue;
        ++digits;
        if (*c != '0') last = digits;
    }
    kept.digits = last;
    return kept;
}

// Characters before the point of the number's point form, its sign
// included (a 0 for a number below 1).
std::size_t WholeLength(const KeptDigits& kept) {
    return (kept.negative ? 1u : 0u) + static_cast<std::size_t>(kept.exponent >= 0 ? kept.exponent + 1 : 1);
}

std::size_t WholeLength(double value) { return WholeLength(KeptDigitsOf(value)); }

// Whether decimals reach the 15th significant digit of number: then the
// pin holds the number as the table keeps it unpinned, its double at 15
// digits (6530.7219654544547214 is 6530.72196545446 in N(16,11), as it is
// unpinned), not its text rounded there (6530.72196545445).
bool KeepsFifteenDigits(std::string_view number, char point, unsigned decimals) {
    double value = 0;
    const ParseResult parsed = point == ',' ? ParseCommaNumber(number, value) : ParseNumber(number, value);
    if (parsed.status != ParseStatus::kOk || value == 0 || !std::isfinite(value)) return false;
    return static_cast<long>(decimals) >= static_cast<long>(kDigitsKept) - 1 - KeptDigitsOf(value).exponent;
}

// The number at the table's 15 digits, at the decimals (which hold them).
bool KeepTablesDigits(std::string_view number, char point, unsigned decimals, RoundedDecimal& rounded) {
    double value = 0;
    if (point == ',') {
        ParseCommaNumber(number, value);
    } else {
        ParseNumber(number, value);
    }
    char kept[32];
    std::snprintf(kept, sizeof kept, "%.15g", value);
    RoundedDecimal at_fifteen;
    if (!RoundDecimal(kept, '.', decimals, kWidthMax, at_fifteen)) return false;
    at_fifteen.significant = SignificantDigits(number, point);
    rounded = at_fifteen;
    return true;
}

}  // namespace

std::size_t DbaseFormLength(double value) {
    if (!std::isfinite(value)) return 0;  // blank
    if (value == 0) return std::signbit(value) ? 2 : 1;
    const KeptDigits kept = KeptDigitsOf(value);
    const std::size_t sign = kept.negative ? 1 : 0;
    const int fraction = std::max(kept.digits - 1 - kept.exponent, 0);
    const std::size_t point_form = WholeLength(kept) + 1 + static_cast<std::size_t>(fraction);
    if (point_form > kWidthMax) {
        char stored[32];
        return static_cast<std::size_t>(std::snprintf(stored, sizeof stored, "%.15g", value));
    }
    if (kept.exponent < 0) return sign + 1 + static_cast<std::size_t>(fraction);  // ".5", "-.25"
    return point_form - (fraction == 0 ? 1 : 0);
}

void PinnedValues::Note(std::size_t index, long line) {
    Count& count = counts_[index];
    if (count.values++ == 0) count.first_line = line;
}

bool PinnedValues::FitNumber(const FieldSpec& field, std::size_t index, std::string_view number, char point,
                             long line, RoundedDecimal& rounded, bool& digits_lost, std::string& problem) {
    // The dBASE field holds the number at the pinned decimals, a whole
    // number without the point the table stores after it (the writers
    // drop that point): 99999 fits N(5), as every reader reads it.  A
    // number of more than 15 significant digits at those decimals is kept
    // at 15, as the table keeps it, and fits where that number fits.
    bool fits = RoundDecimal(number, point, field.decimals, kWidthMax, rounded);
    digits_lost = fits && rounded.significant > kDigitsKept;
    // Told as digits beyond 15, as unpinned, not as rounded decimals.
    if (fits && SignificantDigits(number, point) > kDigitsKept &&
        KeepsFifteenDigits(number, point, field.decimals)) {
        fits = KeepTablesDigits(number, point, field.decimals, rounded);
        digits_lost = fits;
    }
    if (digits_lost) fits = KeepFifteenDigits(field.decimals, rounded);
    fits = fits && FitsWidth(rounded.text, field.width);
    if (!fits && FitsAsStoredExponent(number, point, field.width, rounded)) {
        fits = true;
        digits_lost = rounded.significant > kDigitsKept;
    }
    if (!fits) {
        problem = "\"" + std::string(number) + "\" does not fit the pinned width " +
                  std::to_string(field.width) +
                  (field.decimals == 0 ? "" : " at " + std::to_string(field.decimals) + " decimals") +
                  RangeHint(field);
        return false;
    }
    if (rounded.changed) Note(index, line);
    return true;
}

bool FitKeptNumber(const FieldSpec& field, std::string_view number, double value, std::string& problem) {
    const std::size_t length = DbaseFormLength(value);
    if (length <= field.width) return true;
    char kept[32];
    std::snprintf(kept, sizeof kept, "%.15g", value);
    // A pin that holds the number at the field's decimals, where one can.
    FieldSpec wider = field;
    wider.kept_from_input = false;
    wider.width = static_cast<unsigned>(WholeLength(value)) + (field.decimals > 0 ? field.decimals + 1 : 0);
    const std::string widen = wider.width <= kWidthMax ? "give --schema " + ShellWord(SchemaItem(wider)) +
                                                             " to widen the field, or "
                                                       : "give ";
    problem = "\"" + std::string(number) + "\" is kept at " + std::to_string(kDigitsKept) +
              " significant digits as " + kept + ", which takes " + std::to_string(length) +
              " characters in the dBASE file, more than its field " + LayoutText(field) + " holds; " + widen +
              SchemaOption(field.name, 'C') + " to keep its text";
    return false;
}

std::size_t PinnedValues::FitText(const FieldSpec& field, std::size_t index, std::string_view text, bool utf8,
                                  long line) {
    if (text.size() <= field.width || field.width >= kTextWidthMax) return text.size();
    Note(index, line);
    return utf8 ? WholeCharacterPrefix(text, field.width) : field.width;
}

void PinnedValues::AddWarnings(const std::vector<FieldSpec>& fields, const char* row_word,
                               TableNotes& notes) const {
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const Count& count = counts_[i];
        if (count.values == 0) continue;
        const FieldSpec& field = fields[i];
        const std::string values = std::to_string(count.values) + (count.values == 1 ? " value" : " values");
        const std::string first =
            " (the first on " + std::string(row_word) + " " + std::to_string(count.first_line) + ")";
        const std::string example =
            "field " + field.name + ", " + row_word + " " + std::to_string(count.first_line);
        if (field.type == 'C') {
            notes.WarnAbout(i, field.name, "",
                            ": " + values + " longer than the pinned width " + std::to_string(field.width) +
                                " cut there, at a whole character" + first,
                            {"pinned widths", "are longer than their field's pinned width and cut there",
                             "a wider pin in --schema keeps them whole",
                             static_cast<std::size_t>(count.values), example});
        } else {
            notes.WarnAbout(i, field.name, "",
                            ": " + values + " with more than the pinned " + std::to_string(field.decimals) +
                                (field.decimals == 1 ? " decimal" : " decimals") +
                                " rounded half away from zero" + first,
                            {"pinned decimals",
                             "have more decimals than their field's pin and are rounded half away from zero",
                             "more decimals in the --schema pin keep them",
                             static_cast<std::size_t>(count.values), example});
        }
    }
}

}  // namespace dbfmt_cli
