// Runs a fuzz target without libFuzzer (g++ builds): every file given (or every file in a
// folder given) is fed to the target as it is, then `-runs=N` times mutated with a seeded
// generator, so a short run of the seed corpus fits in the test command. With clang and
// -DCARTBRAWL_FUZZ=ON the targets link libFuzzer's own main instead.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// Feeds inputs to the fuzz target linked with it and reports how many ran. main sorts the
// arguments into options and files, reads the whole corpus into memory, runs each entry unchanged
// and then runs mutated copies. Next supplies the random numbers both for choosing an entry and
// for the edits in Mutate, so the same seed and corpus order repeat the same run. A crash ends the
// process, so the closing line is reached only when no input caused one.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

// Must never be 0, because shifting and xoring zero gives zero forever.
std::uint64_t g_state = 0x9E3779B97F4A7C15ull;
std::uint64_t Next() {
    g_state ^= g_state << 13;
    g_state ^= g_state >> 7;
    g_state ^= g_state << 17;
    return g_state;
}

// Values that have broken loaders before, spliced into inputs.
const char* const kTokens[] = {"1e39",  "-1e30", "4294967306", "2147483647", "-2147483649", "1e400", "null",
                               "[]",    "{}",    "\"\"",       "true",       "0",           "-0.0",  "1e-45",
                               "\"ref\"", "{\"ref\": 1}", "\"asset\"", "\"template\"", "\"objects\"", "[[[[[[[["};

// Applies one to four edits, each to the result of the one before; s is a copy, so the corpus
// stays as read.
std::string Mutate(std::string s) {
    const int edits = 1 + static_cast<int>(Next() % 4);
    for (int e = 0; e < edits; ++e) {
        // The position may equal the size, which means appending. The edits that need an existing
        // byte check for that.
        const std::size_t at = s.empty() ? 0 : Next() % (s.size() + 1);
        switch (Next() % 6) {
            case 0:
                if (!s.empty() && at < s.size()) s[at] = static_cast<char>(s[at] ^ (1 << (Next() % 8)));
                break;
            case 1: s.insert(at, 1, static_cast<char>(Next() % 256)); break;
            case 2: {
                // Limited to what is left: with 10 bytes and position 7, between 1 and 3 are
                // erased.
                const std::size_t n = at < s.size() ? 1 + Next() % std::min<std::size_t>(16, s.size() - at) : 0;
                s.erase(at, n);
                break;
            }
            case 3: {
                const std::size_t n = at < s.size() ? 1 + Next() % std::min<std::size_t>(32, s.size() - at) : 0;
                // Doubles a stretch in place: "abcd" with position 1 and length 2 becomes
                // "abcbcd".
                s.insert(at, s.substr(at, n));
                break;
            }
            // Takes both remaining draws, 4 and 5, so a token goes in about a third of the time.
            default: s.insert(at, kTokens[Next() % (sizeof kTokens / sizeof *kTokens)]); break;
        }
    }
    return s;
}

// Binary mode keeps the bytes as they are. A file that cannot be opened gives an empty string,
// which still runs as an input.
std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

int main(int argc, char** argv) {
    long runs = 0;
    std::vector<std::filesystem::path> inputs;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "-runs=", 6) == 0) {
            runs = std::strtol(argv[i] + 6, nullptr, 10);
        } else if (std::strncmp(argv[i], "-seed=", 6) == 0) {
            // Setting the lowest bit keeps the state from being 0; it also makes seeds 6 and 7 the
            // same run.
            g_state = std::strtoull(argv[i] + 6, nullptr, 10) | 1;
        } else if (std::filesystem::is_directory(argv[i])) {
            // Folders are listed in no fixed order, so a seed may pick other entries on another
            // machine.
            for (const auto& e : std::filesystem::recursive_directory_iterator(argv[i]))
                if (e.is_regular_file()) inputs.push_back(e.path());
        } else {
            inputs.emplace_back(argv[i]);
        }
    }
    // Also keeps the corpus from being empty, which the modulo by its size relies on.
    if (inputs.empty()) {
        std::fprintf(stderr, "usage: %s [-runs=N] [-seed=S] FILE|DIR...\n", argv[0]);
        return 2;
    }
    std::vector<std::string> corpus;
    for (const auto& f : inputs) corpus.push_back(ReadAll(f));
    const auto start = std::chrono::steady_clock::now();
    long executed = 0;
    for (const std::string& seed : corpus) {
        LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(seed.data()), seed.size());
        ++executed;
    }
    for (long r = 0; r < runs; ++r) {
        // Starts from an original entry each time, so mutations do not pile up from run to run.
        const std::string input = Mutate(corpus[Next() % corpus.size()]);
        LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
        ++executed;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%ld inputs (%zu seeds, %ld mutated) in %.2f s, no crash\n", executed, corpus.size(), runs, seconds);
    return 0;
}
