// The server's turn checker: a long-lived process that reads one JSON request per line on standard
// input and writes one JSON answer per line on standard output (game/TurnCheck.h gives both).
// Each request replays an uploaded online turn with the game's own rules on a table without a
// window and accepts it only when it gives the uploaded save. Diagnostics go to standard error.
#include <cstdio>
#include <iostream>
#include <string>

#include "ai/ComputerSeats.h"
#include "game/TableBuilder.h"
#include "game/TurnCheck.h"
#include "platform/Json.h"

namespace {
// A request is a saved game and its moves; anything this long is not one.
constexpr size_t MaxLine = 16u << 20;

void Answer(const vm::Json& a) {
    std::fputs((a.dump() + "\n").c_str(), stdout);
    std::fflush(stdout);
}
}  // namespace

int main(int argc, char** argv) {
    bool play = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--play") {
            play = true;
            continue;
        }
        std::fprintf(stderr,
                     "usage: vellumark-check [--play] < requests\n"
                     "  reads one JSON request per line, answers one JSON line each (see game/TurnCheck.h)\n"
                     "  --play  needs no uploaded save and answers with the save the moves make\n");
        return a == "--help" ? 0 : 2;
    }
    std::ios::sync_with_stdio(false);
    std::string line;
    while (std::getline(std::cin, line)) {
        if (line.empty()) continue;
        if (line.size() > MaxLine) {
            Answer({{"id", nullptr}, {"ok", false}, {"code", "bad-request"}, {"message", TurnCheck::RefusedMessage},
                    {"detail", "the request is too long"}});
            continue;
        }
        vm::Json request = vm::Json::parse(line, nullptr, false);
        if (request.is_discarded()) {
            Answer({{"id", nullptr}, {"ok", false}, {"code", "bad-request"}, {"message", TurnCheck::RefusedMessage},
                    {"detail", "the request is not JSON"}});
            continue;
        }
        try {
            Answer(play ? TurnCheck::Play(request, AddComputerSeats) : TurnCheck::Check(request, AddComputerSeats));
        } catch (const std::exception& e) {
            // One bad request must not take the checker down for every game.
            Answer({{"id", request.is_object() && request.contains("id") ? request["id"] : vm::Json()},
                    {"ok", false},
                    {"code", "check-failed"},
                    {"message", TurnCheck::RefusedMessage},
                    {"detail", std::string("the check failed: ") + e.what()}});
        }
    }
    return 0;
}
