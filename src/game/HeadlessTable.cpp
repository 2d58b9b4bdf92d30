/*
 * Runs a complete table with nobody at it. The constructor sets the rules, registers a scene whose
 * builder makes the table, adds computer seats and upload hooks and starts the game, then fills
 * Game_Single and loads that scene. Prompt answers the table's questions on the spot, Touch holds
 * a targeting until Target is called, and Step moves the engine on. Rules and hand-over record are
 * thread-local, so a table is built, stepped and destroyed on one thread.
 */
#include "game/HeadlessTable.h"

#include <mutex>

#include "game/GameMaster.h"
#include "game/Game_Rules.h"
#include "game/Game_Single.h"
#include "game/LogMaster.h"
#include "game/MoveReplay.h"
#include "game/SaveMaster.h"
#include "game/TableBuilder.h"
#include "game/TurnMaster.h"
#include "persistence/SaveGame.h"
#include "game/TablePresentation.h"
#include "platform/Engine.h"
#include "platform/PartName.h"
#include "platform/Scene.h"

// The person at a headless table: answers every question at once, as told.
class HeadlessTable::Prompt : public IConfirmPrompt {
public:
    explicit Prompt(HeadlessTable& table) : table_(table) {}
    void SetupConfirm(std::function<void()> confirmCall, std::function<void()> cancelCall, const std::string& topText,
                      BaseCard*) override {
        // Count and text are stored before the callback runs, so it already sees them; a missing
        // callback leaves the question without effect.
        ++table_.questionsAsked;
        table_.lastQuestion = topText;
        if (table_.answer == Answer::Yes) {
            if (confirmCall) confirmCall();
        } else if (cancelCall) {
            cancelCall();
        }
    }

private:
    HeadlessTable& table_;
};

// The pointer at a headless table: the remover's targeting waits for Target.
class HeadlessTable::Touch : public MoveReplay::HeldTouch {};

namespace {
TableContext::Options ContextOptions(const HeadlessTable::Options& o) {
    TableContext::Options c;
    c.speed = o.speed;
    c.seed = o.seed;
    c.ownEngine = o.ownEngine;
    return c;
}

// Table starts take their turns; the hand-over record each fills is its own thread's.
std::mutex& HandOverMutex() {
    static std::mutex m;
    return m;
}
}  // namespace

HeadlessTable::HeadlessTable(const Options& o)
    : context_(ContextOptions(o)),
      prompt_(std::make_unique<Prompt>(*this)),
      promptName_(std::make_unique<vm::PartName<IConfirmPrompt>>(prompt_.get())),
      touch_(std::make_unique<Touch>()),
      touchName_(std::make_unique<vm::PartName<ITableTouch>>(touch_.get())) {
    // Must follow the construction of context_: a new table context puts the rules back to their
    // initial values.
    Game_Rules::Victory_Count = o.victoryTarget;
    if (o.roundLimit) Game_Rules::Round_Limit = *o.roundLimit;
    std::vector<std::optional<SaveLobbyPlayer>> slots;
    for (const SaveLobbyPlayer& s : o.seats) slots.emplace_back(s);
    if (slots.empty())
        slots = {SaveLobbyPlayer{"Player 1", 0, false, vm::AIDiff::Easy},
                 SaveLobbyPlayer{"Player 2", 1, false, vm::AIDiff::Easy}};
    TableLayout layout;
    layout.saveEveryTurn = o.saveEveryTurn || static_cast<bool>(o.upload);
    // The builder keeps copies of the options, because o only refers to the caller's object.
    vm::SceneManager::Register("HeadlessTable", [this, layout, computerSeats = o.computerSeats, upload = o.upload](vm::Scene& scene) {
        rules_ = BuildRulesTable(scene, layout);
        if (computerSeats) computerSeats(scene, *rules_);
        if (upload) {
            SaveMaster* saver = rules_->saveMaster;
            // A save passed to sendSave goes up as not final; uploadOnline takes a fresh save and
            // passes its own final flag on.
            saver->hooks.sendSave = [upload](const SaveGame& g) { upload(g, false); };
            rules_->turnMaster->hooks.uploadOnline = [upload, saver](bool final) { upload(saver->GetSave(), final); };
        }
        started_ = StartRulesTable(*rules_);
    });
    // Held until the constructor returns, so the filling of the record and the scene load of one
    // table finish before another's begin.
    std::lock_guard lock(HandOverMutex());
    Game_Single::Reset();
    Game_Single::seed = o.seed;
    Game_Single::lobbyPlayer = slots;
    Game_Single::currentLoad = o.load;
    if (!vm::SceneManager::LoadScene("HeadlessTable")) started_ = false;
}

HeadlessTable::~HeadlessTable() {
    // The scene goes first, while the prompt and pointer are still there for its parts; then each
    // name goes before the object it points to.
    vm::SceneManager::Unload();
    promptName_.reset();
    prompt_.reset();
    touchName_.reset();
    touch_.reset();
    Game_Single::currentLoad.reset();
}

bool HeadlessTable::Target(BaseCard* card) { return touch_->Target(card); }
bool HeadlessTable::Targeting() const { return touch_->Waiting(); }

bool HeadlessTable::Over() const { return GameMaster::instance && GameMaster::instance->gameOver; }

const std::vector<std::string>& HeadlessTable::Log() const { return LogMaster::instance->logList; }

void HeadlessTable::Step(int n) {
    vm::Engine::Get().Step(n);
    steps += n;
}
