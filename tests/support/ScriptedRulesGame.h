#pragma once
#include "ai/ComputerSeats.h"
#include "game/TableBuilder.h"
#include "platform/Scene.h"
#include "support/RulesTableFixture.h"
#include "support/ScriptedTableGame.h"

// Made before the game's table, which sets it.
struct QuestionPanelHolder {
    QuestionPanel* questions_ = nullptr;
};

// A seeded local game on a rules table with computer seats, in a scene of its own and no
// presentation, played by ScriptedPlayer; its questions are answered on a question panel.
class ScriptedRulesGame : private QuestionPanelHolder, public ScriptedTableGame {
public:
    explicit ScriptedRulesGame(const Options& o)
        : ScriptedTableGame(
              o,
              [this] {
                  vm::SceneManager::Register("Main", [this](vm::Scene& s) {
                      RulesTable* t = BuildRulesTable(s);
                      questions_ = s.Make<QuestionPanel>();
                      AddComputerSeats(s, *t);
                      t->gameMaster->Start();
                  });
                  return vm::SceneManager::LoadScene("Main");
              },
              [this] {
                  if (questions_ && questions_->Showing()) questions_->Confirm();
              }) {}
};
