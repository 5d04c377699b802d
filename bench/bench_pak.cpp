// Building the tag index over a generated pack of 10,000 stored entries plus 1,000 loose
// files (a tenth of them overriding pack entries), against the floor of merely listing the
// same folders.
#include "F_TagTypes.h"
#include "F_Zip.h"
#include "Kit_Files.h"
#include "U_Pak.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {
constexpr int kPackEntries = 10000;
constexpr int kLooseFiles = 1000;
constexpr int kOverrides = 100;

const F_TagType& Type(int i) { return kF_TagTypes[i % kF_TagType_Count]; }

// Four distinct characters for each number.
std::string ID(char inFirst, int n)
{
    const char* digits = "abcdefghijklmnopqrstuvwxyz0123456789";
    return std::string(1, inFirst) + digits[n / 1296 % 36] + digits[n / 36 % 36] + digits[n % 36];
}

void Write(const std::string& inPath, const std::string& inBytes)
{
    std::ofstream out(inPath, std::ios::binary | std::ios::trunc);
    out << inBytes;
}

// A data folder in a fresh temporary application folder, which becomes the current directory.
class BenchData {
public:
    BenchData()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "corvane-bench-XXXXXX").string();
        fPath = ::mkdtemp(pattern.data());
        std::filesystem::current_path(fPath);
        F_Zip_Writer pack;
        for (int i = 0; i < kPackEntries; ++i) {
            const std::string name = F_ID_Text(Type(i).type) + "/Resource " + std::to_string(i) + "[" + ID('p', i) +
                                     "]" + Type(i).packSuffix;
            const std::string data(64 + i % 200, static_cast<char>('a' + i % 26));
            pack.AddEntry(name, reinterpret_cast<const uint8_t*>(data.data()), data.size());
        }
        std::filesystem::create_directories(" Data/Paks");
        const F_Bytes zip = pack.Finish();
        Write(" Data/Paks/Bench.zip", std::string(zip.begin(), zip.end()));
        for (int i = 0; i < kLooseFiles; ++i) {
            const std::string folder = " Data/Local/" + F_ID_Text(Type(i).type);
            std::filesystem::create_directories(folder);
            // The first loose files take the identifiers of pack entries of their type.
            const std::string id = i < kOverrides ? ID('p', i) : ID('l', i);
            Write(folder + "/Loose " + std::to_string(i) + "[" + id + "]" + Type(i).packSuffix, std::string(100, 'x'));
        }
    }
    ~BenchData()
    {
        std::filesystem::current_path(std::filesystem::temp_directory_path());
        std::filesystem::remove_all(fPath);
    }

private:
    std::string fPath;
};

void BM_BuildTagIndex(benchmark::State& state)
{
    BenchData data;
    for (auto _ : state)
        U_Pak_BuildTagIndex(false, false);
    if (U_Pak_GetNumTags() != kPackEntries + kLooseFiles - kOverrides)
        state.SkipWithError("the index does not hold every tag");
    state.counters["tags"] = U_Pak_GetNumTags();
}
BENCHMARK(BM_BuildTagIndex)->Unit(benchmark::kMillisecond);

// The floor: listing the same folders, without opening anything.
void BM_ListFolders(benchmark::State& state)
{
    BenchData data;
    std::vector<std::string> names;
    for (auto _ : state) {
        for (const F_TagType& type : kF_TagTypes)
            Kit_ListFolder("./ Data/Local/" + F_ID_Text(type.type), names);
        Kit_ListFolder("./ Data/Paks", names);
        benchmark::DoNotOptimize(names.data());
    }
}
BENCHMARK(BM_ListFolders)->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();
