// vellumark-save: looks into saved games and online payloads.
//   vellumark-save dump FILE [--base64]             prints the record graph as JSON
//   vellumark-save encode JSONFILE OUTFILE [--base64] writes a stream from that JSON form
//   vellumark-save check FILE [--base64]            says whether the game can read the file, or why not
//   vellumark-save turn                              reads an online payload (Base64) on standard input and
//                                                    prints its seats and turn pointer as JSON (the server's check)
//   vellumark-save start [--turn N] [--over]         reads a backend game object (JSON) on standard input and
//                                                    prints the Base64 payload of that game's starting record
//                                                    with the turn pointer at N (tests and load runs)
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <span>
#include <string>
#include <vector>

#include "GraphJson.h"
#include "persistence/Base64.h"
#include "persistence/LoginJson.h"
#include "persistence/SaveGame.h"
#include "persistence/SaveLobby.h"
#include "persistence/SoundSave.h"
#include "persistence/nrbf/Reader.h"
#include "persistence/nrbf/Writer.h"
#include "platform/Files.h"

namespace {

int Usage() {
    std::cerr << "usage: vellumark-save dump FILE [--base64]\n"
                 "       vellumark-save encode JSONFILE OUTFILE [--base64]\n"
                 "       vellumark-save check FILE [--base64]\n"
                 "       vellumark-save turn < PAYLOAD\n"
                 "       vellumark-save start [--turn N] [--over] < GAMEOBJECT\n"
                 "--base64 reads or writes the online payload form (Base64 text).\n";
    return 2;
}

bool ReadFile(const std::string& path, std::vector<uint8_t>& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// The stream in a file, or in a Base64 file; false after saying why.
bool ReadStream(const std::string& path, bool base64, std::vector<uint8_t>& bytes) {
    if (!ReadFile(path, bytes)) {
        std::cerr << "vellumark-save: cannot read " << path << "\n";
        return false;
    }
    if (base64) {
        std::string text(bytes.begin(), bytes.end());
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
        auto decoded = vm::Base64::Decode(text);
        if (!decoded) {
            std::cerr << "vellumark-save: " << path << " is not valid Base64\n";
            return false;
        }
        bytes = std::move(*decoded);
    }
    return true;
}

// Decodes the file as the record its root class names, as the game would.
int Check(const std::string& path, bool base64) {
    std::vector<uint8_t> bytes;
    if (!ReadStream(path, base64, bytes)) return 1;
    vm::nrbf::Graph g;
    std::string error;
    if (!vm::nrbf::Reader::Read(bytes, g, error)) {
        std::cerr << "vellumark-save: " << path << ": not readable: " << error << "\n";
        return 1;
    }
    const vm::nrbf::Object& root = g.objects[g.root];
    std::string name = root.kind == vm::nrbf::Object::Kind::Class ? g.classes[root.info].name : "";
    bool ok = false;
    std::string what;
    if (name == SaveGame::kClassName) {
        auto s = SaveGame::Load(bytes, &error);
        ok = s.has_value();
        if (ok) what = "a saved game of " + std::to_string(s->players.size()) + " seats";
        if (ok) {
            if (std::string odd = SaveGame::ImpossibleContents(*s); !odd.empty()) {
                std::cerr << "vellumark-save: " << path << ": impossible contents, which the game mends when it loads: " << odd
                          << "\n";
                return 1;
            }
        }
    } else if (name == LoginJson::kClassName) {
        ok = LoginJson::FromBytes(bytes, &error).has_value();
        what = "an account token file";
    } else if (name == SaveLobby::kClassName) {
        ok = SaveLobby::FromBytes(bytes, &error).has_value();
        what = "lobby settings";
    } else if (name == SoundSave::kClassName) {
        ok = SoundSave::FromBytes(bytes, &error).has_value();
        what = "sound settings";
    } else {
        error = "the root is " + (name.empty() ? std::string("not a class instance") : "class " + name) + ", no file of the game";
    }
    if (!ok) {
        std::cerr << "vellumark-save: " << path << ": not readable by the game: " << error << "\n";
        return 1;
    }
    std::cout << path << ": " << what << ", readable\n";
    return 0;
}

// The backend's check of an uploaded turn: the payload is decoded exactly as a client would decode it,
// and only what the server needs to place the turn is printed.
int Turn() {
    std::string text((std::istreambuf_iterator<char>(std::cin)), std::istreambuf_iterator<char>());
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    std::string error;
    auto g = SaveGame::StringToSave(text, &error);
    if (!g) {
        std::cerr << "not a saved game: " << error << "\n";
        return 1;
    }
    if (!g->saveGM) {
        std::cerr << "not a saved game: it has no turn pointer\n";
        return 1;
    }
    vm::Json seats = vm::Json::array();
    for (const SavePlayer& p : g->players)
        seats.push_back({{"name", p.playerName.value_or("")}, {"ai", p.ai}});
    vm::Json out = {{"seats", seats},
                    {"playerTurn", g->saveGM->playerTurn},
                    {"gameOver", g->saveGM->gameOver},
                    {"online", g->internet && g->internet->useInternet},
                    {"gameId", g->internet ? g->internet->gameID.value_or("") : std::string()}};
    std::cout << out.dump() << "\n";
    return 0;
}

int Start(int turn, bool over) {
    std::string text((std::istreambuf_iterator<char>(std::cin)), std::istreambuf_iterator<char>());
    vm::Json game = vm::Json::parse(text, nullptr, false);
    if (game.is_discarded()) {
        std::cerr << "vellumark-save: the game object is not valid JSON\n";
        return 1;
    }
    std::string error;
    auto g = SaveGame::JsonToSave(game, &error);
    if (!g) {
        std::cerr << "vellumark-save: " << error << "\n";
        return 1;
    }
    g->saveGM.emplace();
    g->saveGM->playerTurn = turn;
    g->saveGM->gameOver = over;
    std::cout << SaveGame::SaveToString(*g) << "\n";
    return 0;
}

int Dump(const std::string& path, bool base64) {
    std::vector<uint8_t> bytes;
    if (!ReadStream(path, base64, bytes)) return 1;
    vm::nrbf::Graph g;
    std::string error;
    if (!vm::nrbf::Reader::Read(bytes, g, error)) {
        std::cerr << "vellumark-save: " << path << ": " << error << "\n";
        return 1;
    }
    vm::Json j;
    if (!vm::GraphJson::ToJson(g, j, error)) {
        std::cerr << "vellumark-save: " << path << ": " << error << "\n";
        return 1;
    }
    std::cout << j.dump(2) << "\n";
    return 0;
}

int Encode(const std::string& jsonPath, const std::string& outPath, bool base64) {
    std::vector<uint8_t> text;
    if (!ReadFile(jsonPath, text)) {
        std::cerr << "vellumark-save: cannot read " << jsonPath << "\n";
        return 1;
    }
    vm::Json j = vm::Json::parse(text.begin(), text.end(), nullptr, false);
    if (j.is_discarded()) {
        std::cerr << "vellumark-save: " << jsonPath << " is not valid JSON\n";
        return 1;
    }
    vm::nrbf::Graph g;
    std::string error;
    std::vector<uint8_t> bytes;
    if (!vm::GraphJson::FromJson(j, g, error) || !vm::nrbf::Writer::Write(g, bytes, error)) {
        std::cerr << "vellumark-save: " << jsonPath << ": " << error << "\n";
        return 1;
    }
    std::string b64;
    std::span<const uint8_t> data(bytes);
    if (base64) {
        b64 = vm::Base64::Encode(bytes);
        data = std::span(reinterpret_cast<const uint8_t*>(b64.data()), b64.size());
    }
    // Replaced whole: an interrupted run or a full disk leaves the old file as it was.
    if (!vm::Files::WriteFileAtomic(outPath, data, &error)) {
        std::cerr << "vellumark-save: cannot write " << outPath << ": " << error << "\n";
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    bool base64 = false, over = false;
    int turn = 0;
    std::vector<std::string> rest;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--base64") base64 = true;
        else if (a == "--over") over = true;
        else if (a == "--turn" && i + 1 < args.size()) turn = std::atoi(args[++i].c_str());
        else rest.push_back(a);
    }
    if (rest.size() == 1 && rest[0] == "start") return Start(turn, over);
    if (rest.size() == 2 && rest[0] == "dump") return Dump(rest[1], base64);
    if (rest.size() == 2 && rest[0] == "check") return Check(rest[1], base64);
    if (rest.size() == 1 && rest[0] == "turn") return Turn();
    if (rest.size() == 3 && rest[0] == "encode") return Encode(rest[1], rest[2], base64);
    return Usage();
}
