#include <benchmark/benchmark.h>

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "components/EntryTable.h"

// Looking up 400 entry names by C text, as extensions ask for host entries: the entry
// table beside a standard hash map keyed by views of the same names, so that a lookup
// measures the text's length and hashes it but makes no string.

namespace {

constexpr int kNames = 400;

void Entry() {}

std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (int i = 0; i < kNames; ++i) names.push_back("JXXTreeGetEntryNumber" + std::to_string(i));
    return names;
}

void BM_EntryTableFindEntry(benchmark::State& state) {
    std::vector<std::string> names = Names();
    TEntryTable table(nullptr);
    for (const std::string& name : names)
        table.AddEntry(reinterpret_cast<KVEntry>(Entry), name.c_str());
    for (auto _ : state)
        for (const std::string& name : names)
            benchmark::DoNotOptimize(table.FindEntry(name.c_str()));
    state.SetItemsProcessed(state.iterations() * kNames);
}
BENCHMARK(BM_EntryTableFindEntry);

void BM_UnorderedMapFind(benchmark::State& state) {
    std::vector<std::string> names = Names();
    std::unordered_map<std::string_view, KVEntry> map;
    for (const std::string& name : names) map[name] = reinterpret_cast<KVEntry>(Entry);
    for (auto _ : state)
        for (const std::string& name : names) {
            auto found = map.find(std::string_view(name.c_str()));
            benchmark::DoNotOptimize(found != map.end() ? found->second : nullptr);
        }
    state.SetItemsProcessed(state.iterations() * kNames);
}
BENCHMARK(BM_UnorderedMapFind);

}  // namespace
