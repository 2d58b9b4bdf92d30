// Saved games come from other players' devices: whatever stream decodes must make a table that
// refuses or mends it and plays on, never one that crashes. Each input opens a headless table of
// scene "Main" at instant speed on the decoded record, lets its first turn start and steps a little.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include <unistd.h>

#include "game/Game_Single.h"
#include "game/LoadMaster.h"
#include "game/TableContext.h"
#include "persistence/SaveGame.h"
#include "platform/Engine.h"
#include "platform/Files.h"
#include "platform/Scene.h"
#include "scenes/Scenes.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    // The table saves after turns: into a folder of the harness's own, removed when it ends.
    static const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("vellumark-fuzz-resume-" + std::to_string(getpid()));
    vm::Files::SetDataFolder(folder);
    std::atexit([] {
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    });
    vm::RegisterScenes();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::optional<SaveGame> g = SaveGame::Load(std::span<const uint8_t>(data, size));
    if (!g) return 0;
    TableContext table(TableContext::Options{PresentationSpeed::Instant, std::nullopt, false});
    Game_Single::Reset();
    Game_Single::LoadGame(std::make_shared<SaveGame>(std::move(*g)));
    if (!vm::SceneManager::LoadScene("Main")) std::abort();
    // A refused record sends the table back to the menu; a mended one plays (computer seats at once).
    vm::Engine::Get().Step(30);
    vm::SceneManager::Unload();
    Game_Single::Reset();
    return 0;
}
