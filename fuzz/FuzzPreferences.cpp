// The save file: whatever lies in prefs.json, opening never crashes, and what is saved
// afterwards reads back the same.
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "FuzzTarget.h"
#include "platform/core/Log.h"
#include "platform/services/PreferenceStore.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::filesystem::path folder = [] {
        platform::Log::SetSink([](const platform::LogLine&) {});
        std::string pattern = (std::filesystem::temp_directory_path() / "fuzz-prefs-XXXXXX").string();
        return std::filesystem::path(::mkdtemp(pattern.data()));
    }();
    for (const auto& e : std::filesystem::directory_iterator(folder)) std::filesystem::remove_all(e.path());
    std::ofstream(folder / "prefs.json", std::ios::binary).write(reinterpret_cast<const char*>(data),
                                                                 static_cast<std::streamsize>(size));
    platform::PreferenceStore store(folder);
    const int count = store.AddInt("GAMES_PLAYED", 1);
    const float money = store.GetFloat("Wallet.MONEY") + 1.5f;
    store.SetFloat("Wallet.MONEY", money);
    const std::string name = store.GetString("Name", "x");
    if (!store.Save()) return 0;  // only a file left in place refuses saves; nothing to compare
    const platform::PreferenceStore again(folder);
    if (again.GetReadState() != platform::PreferenceStore::ReadState::Loaded || again.GetInt("GAMES_PLAYED") != count ||
        (std::isfinite(money) && again.GetFloat("Wallet.MONEY") != money) || again.GetString("Name", "x") != name)
        std::abort();  // a save that does not read back is a lost save
    return 0;
}
