#include "command_line.h"

#include <cstdlib>
#include <cstring>

#include "encodings/code_pages.h"
#include "input_options.h"
#include "layout/types/field_types.h"
#include "output_checks.h"
#include "system/system.h"

namespace dbfmt_cli {

// Matches "--name VALUE" and "--name=VALUE"; advances i past the value.
bool TakeValue(const char* name, int argc, const char* const* argv, int& i, std::string& value,
               std::string& error, bool& matched) {
    const std::size_t length = std::strlen(name);
    const char* arg = argv[i];
    matched = false;
    if (std::strncmp(arg, name, length) != 0) return true;
    if (arg[length] == '=') {
        matched = true;
        value = arg + length + 1;
        return true;
    }
    if (arg[length] != '\0') return true;
    matched = true;
    if (i + 1 >= argc) {
        error = std::string(name) + " needs a value";
        return false;
    }
    value = argv[++i];
    return true;
}

namespace {

// An option that takes one value, given again, is a mistake to tell, not
// a choice to make silently.  arg is "--name", "--name=VALUE" or another
// argument; the options that may be repeated (--null, --rename, the
// outputs) pass.
bool FirstTime(const std::string& arg, std::vector<std::string>& given, std::string& error) {
    static const char* const kOneValue[] = {
        "--schema",     "--encoding",   "--substitute",     "--date",        "--delimiter",
        "--skip-lines", "--select",     "--input-encoding", "--exclude",     "--layout-from",
        "--from",       "--text-dates", "--thousands",      "--date-format", "--comment"};
    const std::string name = arg.substr(0, arg.find('='));
    bool one_value = false;
    for (const char* option : kOneValue) one_value = one_value || name == option;
    if (!one_value) return true;
    for (const std::string& earlier : given) {
        if (earlier == name) {
            error = name + " is given twice; give it once";
            return false;
        }
    }
    given.push_back(name);
    return true;
}

bool ParseRename(const std::string& value, ConversionOptions& conversion, std::string& error) {
    const std::size_t equals = value.find('=');
    // OLD may be empty: R writes a header cell "" over its row names.
    if (equals == std::string::npos || equals + 1 == value.size()) {
        error = "--rename: \"" + value + "\" is not of the form OLD=NEW";
        return false;
    }
    conversion.renames.emplace_back(value.substr(0, equals), value.substr(equals + 1));
    return true;
}

// --substitute CHAR and --date YYYY-MM-DD.
bool TakeSubstituteOrDate(int argc, const char* const* argv, int& i, Options& options, std::string& error,
                          bool& matched) {
    std::string value;
    if (!TakeValue("--substitute", argc, argv, i, value, error, matched)) return false;
    if (matched) {
        if (value.size() != 1 || value[0] < 0x20 || value[0] > 0x7E) {
            error = "--substitute: \"" + value + "\" is not one printable ASCII character, such as ?";
            return false;
        }
        options.conversion.substitute = value[0];
        return true;
    }
    if (!TakeValue("--date", argc, argv, i, value, error, matched)) return false;
    return !matched || ParseHeaderDate(value, options.date, error);
}

// --text-dates us|iso: the form of dates in the text files.
bool TakeTextDates(int argc, const char* const* argv, int& i, Options& options, std::string& error,
                   bool& matched) {
    std::string value;
    if (!TakeValue("--text-dates", argc, argv, i, value, error, matched)) return false;
    if (!matched) return true;
    if (value != "us" && value != "iso") {
        error = "--text-dates: \"" + value +
                "\" is no form of dates; give --text-dates iso (YYYY-MM-DD) or --text-dates us (MM/DD/YYYY)";
        return false;
    }
    options.iso_text_dates = value == "iso";
    return true;
}

// --substitute stands in for the characters that a one-byte --encoding
// page lacks; without such a page every character is written, and it
// would do nothing.
bool CheckSubstitute(const ConversionOptions& conversion, std::string& error) {
    if (conversion.substitute == 0 || (conversion.encoding != nullptr && !conversion.encoding->utf8))
        return true;
    // The template's code page may be one: told once it is read.
    if (conversion.encoding == nullptr && conversion.layout_template.Given()) return true;
    error = std::string("--substitute needs --encoding with a one-byte code page, such as cp1252: ") +
            (conversion.encoding == nullptr ? "without --encoding" : "with --encoding utf-8") +
            " every character is written, as UTF-8";
    return false;
}

// --dbf, --csv and --txt, each of which may be given more than once.
bool TakeOutput(int argc, const char* const* argv, int& i, Options& options, std::string& error,
                bool& matched) {
    static const struct {
        const char* name;
        OutputKind kind;
    } kOutputs[] = {
        {"--dbf", OutputKind::kDbase}, {"--csv", OutputKind::kDelimited}, {"--txt", OutputKind::kColumns}};
    std::string value;
    for (const auto& output : kOutputs) {
        if (!TakeValue(output.name, argc, argv, i, value, error, matched)) return false;
        if (matched) {
            options.outputs.push_back({output.kind, value});
            if (output.kind == OutputKind::kDbase) options.conversion.dbase_output = true;
            return true;
        }
    }
    return true;
}

// The options that take a value; matched is false when argv[i] is none
// of them.
bool TakeOptionWithValue(int argc, const char* const* argv, int& i, Options& options, std::string& error,
                         bool& matched) {
    if (!TakeInputOption(argc, argv, i, options.conversion, error, matched)) return false;
    if (matched) return true;
    std::string value;
    if (!TakeValue("--schema", argc, argv, i, value, error, matched)) return false;
    if (matched) {
        if (!ParseSchema(value, options.conversion.schema, error)) {
            error = "--schema: " + error;
            return false;
        }
        options.conversion.has_schema = true;
        return true;
    }
    if (!TakeValue("--layout-from", argc, argv, i, value, error, matched)) return false;
    if (matched) {
        // The template is read before the input, which may be standard input.
        if (value.empty() || value == "-") {
            error = "--layout-from names a dBASE file whose layout the outputs take, such as template.dbf";
            return false;
        }
        options.conversion.layout_template.path = value;
        return true;
    }
    if (!TakeValue("--null", argc, argv, i, value, error, matched)) return false;
    if (matched) {
        options.conversion.null_texts.push_back(value);
        return true;
    }
    if (!TakeValue("--rename", argc, argv, i, value, error, matched)) return false;
    if (matched) return ParseRename(value, options.conversion, error);
    if (!TakeValue("--encoding", argc, argv, i, value, error, matched)) return false;
    if (matched) {
        options.conversion.encoding = FindCodePage(value);
        if (options.conversion.encoding == nullptr) {
            error = "--encoding: unknown code page " + value + "; the code pages are " + kCodePageList;
        } else if (options.conversion.encoding->input_only) {
            error = "--encoding: " + std::string(options.conversion.encoding->name) +
                    " is read (--input-encoding), not written; give --encoding cp936 for GBK or --encoding "
                    "utf-8 for every character";
            options.conversion.encoding = nullptr;
        }
        return options.conversion.encoding != nullptr;
    }
    if (!TakeSubstituteOrDate(argc, argv, i, options, error, matched)) return false;
    if (matched) return true;
    if (!TakeTextDates(argc, argv, i, options, error, matched)) return false;
    if (matched) return true;
    return TakeOutput(argc, argv, i, options, error, matched);
}

bool ParseConvert(int argc, const char* const* argv, Options& options, std::string& error) {
    bool have_input = false;
    bool options_ended = false;
    std::vector<std::string> given;  // the options of one value seen so far
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        if (options_ended || arg == "-" || arg.empty() || arg[0] != '-') {
            if (have_input) {
                error = "more than one input given: " + options.input + " and " + arg;
                return false;
            }
            options.input = arg;
            have_input = true;
            continue;
        }
        if (arg == "--") {
            options_ended = true;
            continue;
        }
        if (arg == "--help" || arg == "-h") {
            options.action = Options::Action::kHelp;
            return true;
        }
        if (arg == "--infer" || arg == "--all-text" || arg == "--join-lines" || arg == "--strict") {
            (arg == "--infer"      ? options.conversion.infer
             : arg == "--all-text" ? options.conversion.all_text
             : arg == "--strict"   ? options.strict
                                   : options.conversion.join_lines) = true;
            continue;
        }
        if (!FirstTime(arg, given, error)) return false;
        bool matched = false;
        if (!TakeOptionWithValue(argc, argv, i, options, error, matched)) return false;
        if (!matched) {
            error = "unknown option " + arg;
            return false;
        }
    }
    if (!have_input) {
        error = "no input given: name a CSV file or a dBASE table, or - for standard input";
        return false;
    }
    if (options.conversion.infer && options.conversion.all_text) {
        error =
            "--infer types the untyped fields by their values, --all-text makes them text; give one of them "
            "(the values type them by default)";
        return false;
    }
    if (options.conversion.has_schema && options.conversion.layout_template.Given()) {
        error =
            "--schema and --layout-from both give the layout; give one of them (a template's layout is "
            "pinned as --schema would pin it)";
        return false;
    }
    if (!SettleInputKind(options.input, given, options.conversion, error)) return false;
    if (!CheckSubstitute(options.conversion, error)) return false;
    // The reproducible-builds convention: the files of a build carry the
    // date of its sources, not of the day it ran.
    const char* epoch = std::getenv("SOURCE_DATE_EPOCH");
    if (!options.date.given && epoch != nullptr && *epoch != '\0' &&
        !HeaderDateFromEpoch(epoch, options.date, error))
        return false;
    return CheckOutputs(options, error);
}

}  // namespace

bool ParseCommandLine(int argc, const char* const* argv, Options& options, std::string& error) {
    if (argc < 2) {
        error = "no command given";
        return false;
    }
    const std::string command = argv[1];
    if (command == "--help" || command == "-h" || command == "help") {
        options.action = Options::Action::kHelp;
        return true;
    }
    if (command == "--version") {
        options.action = Options::Action::kVersion;
        return true;
    }
    if (command != "convert") {
        error = "unknown command " + command + " (the command is convert)";
        return false;
    }
    return ParseConvert(argc, argv, options, error);
}

}  // namespace dbfmt_cli
