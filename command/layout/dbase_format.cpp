// The steps that a dBASE table supplies: its descriptors, the checks of
// the fields chosen, and its records as rows.
#include <algorithm>

#include "encodings/text_forms.h"
#include "input/dbase/dbase_input.h"
#include "input/dbase/dbase_rows.h"
#include "input/input_decoding.h"
#include "input/releasing_rows.h"
#include "layout/dbase_layout.h"
#include "layout/input_formats.h"

namespace dbfmt_cli {

namespace {

class DbaseTable : public InputFormat {
public:
    bool Open(InputText& input, ConversionOptions& options, Problems& problems, TableNotes& notes) override {
        if (!OpenDbaseInput(input, options.input_encoding, dbase_, problems, notes)) return false;
        input.ascii = HoldsAsciiAlone(input);
        return true;
    }

    // No type is left to infer or require: every descriptor gives one.
    bool ReadHeader(InputText& input, const ConversionOptions&, Header& header, Problems& problems,
                    TableNotes& notes) override {
        return ReadDbaseHeader(input, dbase_, header, problems, notes);
    }

    bool CheckFields(const InputText& input, const Header& header, Problems& problems) override {
        return CheckDbaseFields(input, dbase_, header, problems);
    }

    // The values of the fields chosen alone are read.
    std::unique_ptr<RowSource> Rows(const InputText& input, const Header& header) const override {
        return ReleasingBehind(input.text,
                               std::unique_ptr<RowSource>(new DbaseRows(input, dbase_, FieldsRead(header))));
    }
    std::unique_ptr<RowSource> RowsFrom(const InputText& input, const Header& header,
                                        RowPlace place) const override {
        return std::unique_ptr<RowSource>(new DbaseRows(input, dbase_, FieldsRead(header), place));
    }
    // A cell's next byte is the next field's.
    bool EndsCellsInPlace() const override { return false; }

private:
    std::vector<bool> FieldsRead(const Header& header) const {
        std::vector<bool> read(dbase_.layout.fields.size(), false);
        for (std::size_t i = 0; i < header.fields.size(); ++i) read[header.ColumnNumber(i) - 1] = true;
        return read;
    }

    // Names and texts of ASCII alone need no .cpg for a dBASE output and
    // no display widths for a column-aligned one.  The header's other
    // bytes (its lengths, counts and date) are no text and are not looked
    // at: a header of 128 bytes or more holds a byte above 0x7F.  The memo
    // file is read where the records point, so its texts are looked at as
    // they come.
    bool HoldsAsciiAlone(const InputText& input) const {
        if (input.memo_file.file != nullptr || HoldsHighByte(input.memo_file.bytes)) return false;
        for (const DbaseField& field : dbase_.layout.fields)
            if (HoldsHighByte(field.name)) return false;
        const std::size_t records = std::min(dbase_.layout.header_length, input.text.size());
        return FirstHighByteIn(input.text, records) == input.text.size();
    }

    DbaseInput dbase_;
};

}  // namespace

std::unique_ptr<InputFormat> DbaseFormat() { return std::unique_ptr<InputFormat>(new DbaseTable()); }

}  // namespace dbfmt_cli
