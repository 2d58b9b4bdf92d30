// Rewrites one of the game's files over and over until it is killed, alternating between two
// contents, so that a test can kill it at random moments and look at what is left.
//   vm_write_loop DATAFOLDER save|lobby|sound|token
#include <cstdio>
#include <string>

#include "SampleGames.h"
#include "platform/Files.h"

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    vm::Files::SetDataFolder(argv[1]);
    std::string what = argv[2];
    SaveGame game = LateGame();
    // A few megabytes, so that a kill often lands inside a write.
    game.logs = std::vector<std::string>(20000, std::string(150, 'l'));
    SaveLobby lobby = SampleLobby();
    SoundSave sound = SampleSound();
    LoginJson login = SampleLogin();
    for (int n = 0;; ++n) {
        bool ok = true;
        if (what == "save") {
            game.saveGM->turnCount = n;
            ok = SaveGame::Save(game);
        } else if (what == "lobby") {
            lobby.rounds = n;
            ok = SaveLobby::Save(lobby);
        } else if (what == "sound") {
            sound.music = static_cast<float>(n % 100) / 100;
            ok = SoundSave::Save(sound);
        } else if (what == "token") {
            login.token = "r:" + std::to_string(n);
            ok = LoginJson::Save(login);
        } else {
            return 2;
        }
        if (!ok) return 1;
        if (n == 0) {
            std::puts("written");  // the file exists from here on
            std::fflush(stdout);
        }
    }
}
