// The steps that CSV text supplies: its decoding, its dialect, its header
// and the warnings on the types its values gave.
#include "encodings/text_forms.h"
#include "input/csv/csv_reader.h"
#include "input/csv/dialect_sniffing.h"
#include "input/input_decoding.h"
#include "input/releasing_rows.h"
#include "layout/input_advice.h"
#include "layout/input_formats.h"
#include "layout/layout.h"

namespace dbfmt_cli {

namespace {

// Told as UTF-16 before its bytes are judged as another code page: with
// its byte-order mark it is decoded, without one refused.
bool DecodeUtf16Text(InputText& input, const ConversionOptions& options, Problems& problems) {
    if (StartsWithUtf16Mark(input.text)) {
        if (options.input_encoding != nullptr && !options.input_encoding->utf8) {
            problems.Add(input.name + " starts with the UTF-16 byte-order mark (bytes " +
                         HexByte(static_cast<unsigned char>(input.text[0])) + " " +
                         HexByte(static_cast<unsigned char>(input.text[1])) +
                         "): it is UTF-16 text, which dbfmt decodes itself; leave --input-encoding out");
            return false;
        }
        return DecodeUtf16(input, problems);
    }
    if (LooksLikeUtf16(input.text)) {
        problems.Add(input.name +
                     " is UTF-16 text without a byte-order mark; dbfmt reads UTF-16 that starts with one: "
                     "convert it first, e.g. with iconv -f UTF-16LE -t UTF-8");
        return false;
    }
    return true;
}

class CsvText : public InputFormat {
public:
    bool Open(InputText& input, ConversionOptions& options, Problems& problems, TableNotes& notes) override {
        if (!DecodeUtf16Text(input, options, problems)) return false;
        if (!DecodeInput(input, options.input_encoding, options.dialect, problems)) {
            AdviseInputOptions(input, false, options, problems);
            return false;
        }
        if (!options.delimiter_given) {
            const char given = options.dialect.delimiter;
            options.dialect.delimiter = SniffDelimiter(input.text, options.dialect);
            if (options.dialect.delimiter != given)
                notes.notes.push_back(SniffedDelimiterNote(input.name, options.dialect.delimiter));
        }
        dialect_ = options.dialect;
        return true;
    }

    bool ReadHeader(InputText& input, const ConversionOptions& options, Header& header, Problems& problems,
                    TableNotes& notes) override {
        CsvReader reader(input.text, dialect_);
        if (dbfmt_cli::ReadHeader(reader, input, dialect_, header, problems, notes)) return true;
        AdviseInputOptions(input, true, options, problems);
        return false;
    }

    void WarnAfterTyping(const InputText& input, const ConversionOptions& options, const Header& header,
                         const std::vector<bool>& inferred, TableNotes& notes) override {
        // --all-text asks for text: its fields are no numbers kept as text.
        if (!options.all_text) WarnDecimalCommaTexts(input, options, header, inferred, notes);
    }

    std::unique_ptr<RowSource> Rows(const InputText& input, const Header&) const override {
        std::unique_ptr<CsvReader> reader(new CsvReader(input.text, dialect_));
        Row header;
        if (!dialect_.no_header) reader->Next(header);  // read before, by ReadHeader
        return ReleasingBehind(input.text, std::move(reader));
    }
    std::unique_ptr<RowSource> RowsFrom(const InputText& input, const Header&,
                                        RowPlace place) const override {
        return std::unique_ptr<RowSource>(new CsvReader(input.text, dialect_, place));
    }
    bool EndsCellsInPlace() const override { return true; }

private:
    CsvDialect dialect_;
};

}  // namespace

std::unique_ptr<InputFormat> CsvFormat() { return std::unique_ptr<InputFormat>(new CsvText()); }

}  // namespace dbfmt_cli
