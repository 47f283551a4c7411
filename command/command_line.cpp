#include "command_line.h"

#include <cstdlib>

#include "common/nearest_names.h"
#include "common/problems.h"
#include "encodings/code_pages.h"
#include "input_options.h"
#include "option_table.h"
#include "output/dbase_patches.h"
#include "output_checks.h"

namespace dbfmt_cli {

namespace {

// The option of the table that a word of the command line names: "--dbf",
// "--dbf=OUT", or -h for --help; nullptr for any other word.
const OptionSpec* OptionOf(const std::string& word) {
    if (word == "-h") return FindOption("--help");
    if (word.size() < 2 || word[0] != '-') return nullptr;
    return FindOption(std::string_view(word).substr(0, word.find('=')));
}

// "unknown option --dfb", with the option of the table nearest to it, if
// one is near enough, or the one option it begins.
std::string UnknownOption(const std::string& word) {
    const std::string name = word.substr(0, word.find('='));
    const OptionSpec* nearest = nullptr;
    std::size_t nearest_distance = 0;
    std::size_t beginning = 0;
    const OptionSpec* begun = nullptr;
    for (std::size_t i = 0; i < kOptionCount; ++i) {
        const OptionSpec& option = kOptionTable[i];
        const std::size_t distance = EditDistance(name, option.name);
        if (NearEnough(name, option.name) && (nearest == nullptr || distance < nearest_distance)) {
            nearest = &option;
            nearest_distance = distance;
        }
        if (name.size() > 3 && std::string_view(option.name).substr(0, name.size()) == name) {
            begun = &option;
            ++beginning;
        }
    }
    if (nearest == nullptr && beginning == 1) nearest = begun;
    std::string error = "unknown option " + name;
    if (nearest != nullptr) error += "; did you mean " + std::string(nearest->name) + "?";
    return error;
}

// A second name where the input was given: one that ends as an output's
// would be the output meant.
std::string SecondName(const std::string& input, const std::string& name) {
    static const struct {
        const char* ending;
        const char* option;
    } kOutputEndings[] = {{".dbf", "--dbf"}, {".csv", "--csv"}, {".txt", "--txt"}};
    std::string error = "more than one input given: " + input + " and " + name;
    std::string ending = name.size() > 4 ? name.substr(name.size() - 4) : std::string();
    for (char& c : ending) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    for (const auto& output : kOutputEndings) {
        if (ending == output.ending)
            return error + "; to write " + name + ", give " + output.option + " " + ShellWord(name);
    }
    return error + "; dbfmt convert reads one input";
}

// The value of option, given as word ("--null=NA", or "--null" and the
// next word); i advances past it.  A next word that is itself an option
// is taken for a missing value, and the form that passes it is named.
bool ValueOf(const OptionSpec& option, const std::string& word, int argc, const char* const* argv, int& i,
             std::string& value, std::string& error) {
    const std::size_t equals = word.find('=');
    if (equals != std::string::npos) {
        if (option.value == nullptr) {
            error = std::string(option.name) + " takes no value; give " + option.name + " alone";
            return false;
        }
        value = word.substr(equals + 1);
        return true;
    }
    value.clear();
    if (option.value == nullptr) return true;
    if (i + 1 >= argc) {
        error = std::string(option.name) + " needs a value (" + option.value + ")";
        return false;
    }
    const std::string next = argv[i + 1];
    if (OptionOf(next) != nullptr) {
        error = std::string(option.name) + " needs a value (" + option.value + "), but " + next +
                " after it is an option; to give the text " + next + " as its value, write " +
                ShellWord(std::string(option.name) + "=" + next);
        return false;
    }
    value = next;
    ++i;
    return true;
}

// An option that takes one value, given again, is a mistake to refuse, not
// a choice to make silently; given holds the options seen so far.
bool FirstTime(const OptionSpec& option, std::vector<std::string>& given, std::string& error) {
    for (const std::string& earlier : given) {
        if (earlier == option.name && !option.repeatable) {
            error = earlier + " is given twice; give it once";
            return false;
        }
    }
    given.emplace_back(option.name);
    return true;
}

// --substitute stands in for the characters that a one-byte --encoding
// page lacks; without such a page every character is written, and it
// would do nothing.
bool CheckSubstitute(const ConversionOptions& conversion, std::string& error) {
    if (conversion.substitute == 0 || (conversion.encoding != nullptr && !conversion.encoding->utf8))
        return true;
    // The template's code page may be one: judged once it is read.
    if (conversion.encoding == nullptr && conversion.layout_template.Given()) return true;
    error = std::string("--substitute needs --encoding with a one-byte code page, such as cp1252: ") +
            (conversion.encoding == nullptr ? "without --encoding" : "with --encoding utf-8") +
            " every character is written, as UTF-8";
    return false;
}

// Once every option is read: the options that exclude each other, the
// input's kind, the header's date and the outputs.
bool CheckConvert(const std::vector<std::string>& given, Options& options, std::string& error) {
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

bool ParseConvert(int argc, const char* const* argv, Options& options, std::string& error) {
    bool have_input = false;
    bool options_ended = false;
    std::vector<std::string> given;  // the options seen so far
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        if (options_ended || arg == "-" || arg.empty() || arg[0] != '-') {
            if (have_input) {
                error = SecondName(options.input, arg);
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
        const OptionSpec* option = OptionOf(arg);
        if (option == nullptr) {
            error = UnknownOption(arg);
            return false;
        }
        std::string value;
        if (!FirstTime(*option, given, error) || !ValueOf(*option, arg, argc, argv, i, value, error) ||
            !option->take(value, options, error))
            return false;
        // --help and --version leave the rest of the line unread.
        if (options.action != Options::Action::kConvert) return true;
    }
    if (!have_input) {
        error = "no input given: name a CSV file or a dBASE table, or - for standard input";
        return false;
    }
    return CheckConvert(given, options, error);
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
        error = "unknown command " + command + " (the command is convert";
        error += OptionOf(command) != nullptr
                     ? ", and its options follow it: dbfmt convert INPUT " + command + " ...)"
                     : ")";
        return false;
    }
    return ParseConvert(argc, argv, options, error);
}

}  // namespace dbfmt_cli
