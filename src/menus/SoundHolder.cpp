/*
 * Keeps a table of clip names, filled by Load from a JSON object, and answers cues with a name
 * from it. ForCue sends three cues to lists, where Pick draws one clip at random, and looks up the
 * others as single names. An empty string means "no clip" throughout, so an unknown cue or an
 * empty list raises no error.
 */
#include "menus/SoundHolder.h"

#include <random>

#include <map>


SoundHolder::SoundHolder() { instnace = this; }

SoundHolder::~SoundHolder() {
    // A newer holder may have taken the pointer already, and must not lose it here.
    if (instnace == this) instnace = nullptr;
}

namespace {
void Read(const vm::Json& j, const char* key, std::string& out) {
    // A missing key or a value of another type keeps the old name, so a second Load changes just
    // what it carries.
    if (auto it = j.find(key); it != j.end() && it->is_string()) out = it->get<std::string>();
}
void Read(const vm::Json& j, const char* key, std::vector<std::string>& out) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_array()) return;
    // Cleared only once the value is known to be an array: an empty array empties the list, a
    // wrong type keeps it.
    out.clear();
    for (const auto& v : *it)
        if (v.is_string()) out.push_back(v.get<std::string>());
}
}  // namespace

void SoundHolder::Load(const vm::Json& j) {
    if (!j.is_object()) return;
    Read(j, "shuffleSound", shuffleSound);
    Read(j, "moneySounds", moneySounds);
    Read(j, "drawCardSounds", drawCardSounds);
    Read(j, "vpSounds", vpSounds);
    Read(j, "overlayOpen", overlayOpen);
    Read(j, "overlayClose", overlayClose);
    Read(j, "cardInkBaught", cardInkBaught);
    Read(j, "buyAdvert", buyAdvert);
    Read(j, "inkSound", inkSound);
    Read(j, "removerSound", removerSound);
    Read(j, "sweepSound", sweepSound);
    Read(j, "cardShifting", cardShifting);
    Read(j, "wordLiked", wordLiked);
    Read(j, "invalidWord", invalidWord);
    Read(j, "playerTurnScreen", playerTurnScreen);
    Read(j, "playerSummary", playerSummary);
    Read(j, "allButtons", allButtons);
    Read(j, "jailSound", jailSound);
    Read(j, "loseSound", loseSound);
    Read(j, "sceneChange", sceneChange);
    Read(j, "music", music);
}

std::string SoundHolder::Pick(const std::vector<std::string>& list) {
    if (list.empty()) return {};
    // A generator of its own: the table's generator deals the game, and a device that plays sounds
    // must deal the same game as one that does not (the server replays turns without sound).
    static thread_local std::minstd_rand sounds{std::random_device{}()};
    // Both bounds are inclusive: three clips give 0 to 2. For an empty list size() - 1 would wrap
    // to a huge index, hence the early return.
    return list[std::uniform_int_distribution<size_t>(0, list.size() - 1)(sounds)];
}

std::string SoundHolder::ForCue(const std::string& cue) const {
    // Lists are picked afresh on every cue.
    if (cue == "money") return GetMoneySound();
    if (cue == "draw") return GetDrawSound();
    if (cue == "prestige") return GetVPSound();
    // Built once for all holders: it stores pointers to members, not names, so clips loaded later
    // are found too. Cue and member can differ: "purchase" reads cardInkBaught.
    static const std::map<std::string, std::string SoundHolder::*> single{
        {"shuffle", &SoundHolder::shuffleSound},
        {"overlayOpen", &SoundHolder::overlayOpen},
        {"overlayClose", &SoundHolder::overlayClose},
        {"purchase", &SoundHolder::cardInkBaught},
        {"advert", &SoundHolder::buyAdvert},
        {"ink", &SoundHolder::inkSound},
        {"remover", &SoundHolder::removerSound},
        {"sweep", &SoundHolder::sweepSound},
        {"cardShifting", &SoundHolder::cardShifting},
        {"wordLiked", &SoundHolder::wordLiked},
        {"invalidWord", &SoundHolder::invalidWord},
        {"playerTurnScreen", &SoundHolder::playerTurnScreen},
        {"playerSummary", &SoundHolder::playerSummary},
        {"allButtons", &SoundHolder::allButtons},
        {"jail", &SoundHolder::jailSound},
    };
    auto it = single.find(cue);
    return it == single.end() ? std::string{} : this->*(it->second);
}
