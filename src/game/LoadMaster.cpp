#include "game/LoadMaster.h"

#include <filesystem>
#include <system_error>

#include "game/Game_Single.h"
#include "game/SaveMaster.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "replay/ReplayMaster.h"

namespace {
constexpr size_t kMostSeats = 5;

// Renames the save file to "<name>.unreadable" (".unreadable.2" ... when that is taken). A hard
// link first, so an earlier set-aside file is never replaced, then the old name goes.
void SetAside() {
    auto path = vm::Files::Resolve(SaveGame::kSavePath);
    if (!path) return;
    std::error_code ec;
    for (int n = 1; n < 1000; ++n) {
        std::filesystem::path aside = *path;
        aside += LoadMaster::kUnreadableSuffix;
        if (n > 1) aside += "." + std::to_string(n);
        if (std::filesystem::exists(aside, ec)) continue;
        std::filesystem::create_hard_link(*path, aside, ec);
        if (ec) {
            if (std::filesystem::exists(aside)) continue;  // taken meanwhile
            vm::Log::Warning("the unreadable saved game could not be set aside: " + ec.message());
            return;
        }
        std::filesystem::remove(*path, ec);
        vm::Log::Info("LoadMaster: the unreadable saved game is kept as " + aside.filename().string());
        return;
    }
    vm::Log::Warning("the unreadable saved game could not be set aside: too many kept already");
}
}  // namespace

LoadMaster::LoadMaster() {}

LoadMaster::~LoadMaster() {
}

std::optional<std::string> LoadMaster::Problem(const SaveGame& g) {
    if (g.players.empty()) return "it has no seats";
    if (g.players.size() > kMostSeats) return "it has more seats than a table holds";
    return std::nullopt;
}

LoadMaster::LocalSave LoadMaster::ReadLocalSave() {
    LocalSave out;
    if (!vm::Files::Exists(SaveGame::kSavePath)) return out;
    std::optional<SaveGame> g = SaveGame::Load();
    std::optional<std::string> why;
    if (!g) {
        why = "it cannot be decoded";
    } else if (!g->deck) {
        why = "it holds no cards";
    } else {
        why = Problem(*g);
    }
    if (why) {
        vm::Log::Warning("the saved game cannot be continued: " + *why);
        // Only a file that is there but unreadable is set aside; a read error (permissions, a
        // busy disk) leaves it where it is for the next try.
        if (vm::Files::ReadBytes(SaveGame::kSavePath)) SetAside();
        out.message = kUnreadableMessage;
        return out;
    }
    out.game = std::move(g);
    return out;
}

bool LoadMaster::CanContinue() { return ReadLocalSave().game.has_value(); }

bool LoadMaster::PrepareContinue(std::string* message) {
    LocalSave s = ReadLocalSave();
    if (message) *message = s.message;
    if (!s.game) return false;
    Game_Single::useTutorial = false;
    Game_Single::LoadGame(std::make_shared<SaveGame>(std::move(*s.game)));
    return true;
}

void LoadMaster::LoadReplays(const std::optional<ReplaySave>& r) {
    if (ReplayMaster::instance) {
        ReplayMaster::instance->Load(r);
        return;
    }
    if (SaveMaster* sm = SaveMaster::instnace) sm->carriedReplays = r;
}
