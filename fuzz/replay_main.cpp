// Runs saved fuzz inputs without libFuzzer: each argument is a file or a
// folder of files, each run once as the target's input.  Any compiler
// builds it, so the corpus also runs under g++, valgrind and the sanitizer
// builds.  A path that names nothing, a folder without a file and a file
// that cannot be read are errors: replayed as empty inputs they would
// pass and the corpus would not have run.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

namespace fs = std::filesystem;

// Adds the inputs that argument names to inputs; false, with a message,
// when it names none.
bool CollectInputs(const fs::path& argument, std::vector<fs::path>& inputs) {
    std::error_code error;
    const fs::file_status status = fs::status(argument, error);
    if (!fs::exists(status)) {
        std::fprintf(stderr, "replay: %s: no such file or folder\n", argument.string().c_str());
        return false;
    }
    if (fs::is_regular_file(status)) {
        inputs.push_back(argument);
        return true;
    }
    if (!fs::is_directory(status)) {
        std::fprintf(stderr, "replay: %s: not a file or a folder\n", argument.string().c_str());
        return false;
    }
    std::size_t found = 0;
    for (fs::directory_iterator entry(argument, error), end; !error && entry != end; entry.increment(error)) {
        if (entry->is_regular_file()) {
            inputs.push_back(entry->path());
            ++found;
        }
    }
    if (error) {
        std::fprintf(stderr, "replay: %s: %s\n", argument.string().c_str(), error.message().c_str());
        return false;
    }
    if (found == 0) {
        std::fprintf(stderr, "replay: %s: the folder holds no input file\n", argument.string().c_str());
        return false;
    }
    return true;
}

// Runs the file's bytes once; false, with a message, when they cannot be read.
bool Replay(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "replay: %s: cannot be opened\n", path.string().c_str());
        return false;
    }
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) {
        std::fprintf(stderr, "replay: %s: cannot be read\n", path.string().c_str());
        return false;
    }
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FILE-OR-FOLDER...\n", argv[0]);
        return 2;
    }
    std::vector<fs::path> inputs;
    bool named_all = true;
    for (int i = 1; i < argc; ++i) named_all = CollectInputs(argv[i], inputs) && named_all;
    if (!named_all) return 2;
    std::sort(inputs.begin(), inputs.end());
    for (const auto& input : inputs) {
        if (!Replay(input)) return 1;
    }
    std::printf("replayed %zu inputs\n", inputs.size());
    return 0;
}
