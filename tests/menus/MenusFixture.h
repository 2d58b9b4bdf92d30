/*
 * Gives each test a data folder of its own and puts the process-wide engine, input, rules, game,
 * random and volume state back to known values, because these are shared statics that outlive a
 * single test. Tests then open a scene by name, look up nodes by name in the active scene and step
 * the engine by hand, so frames run when a helper asks for them. Derived fixtures run this setup
 * before their own, since it also registers the scenes that loading by name relies on.
 */
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "game/Game_Rules.h"
#include "game/Game_Single.h"
#include "menus/GameSound.h"
#include "menus/MenuButtonAnimations.h"
#include "menus/SoundMaster.h"
#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/Files.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "scenes/Scenes.h"
#include "table_ui/ConfirmOverlay.h"

// A clean process state for scene tests: own data folder, default rules, no intro watched yet.
class MenusTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The folder is named after suite and test, for example
        // "SoundTest.RandomPicksCoverTheListFromTheSharedGenerator", so two tests running in
        // separate processes do not share files.
        dataDir = std::filesystem::path(::testing::TempDir()) / "vellumark-menus" /
                  (std::string(info->test_suite_name()) + "." + info->name());
        // Clears what a run that ended before TearDown may have left behind, such as a saved sound
        // file that would change the starting volumes.
        std::filesystem::remove_all(dataDir);
        std::filesystem::create_directories(dataDir);
        vm::Files::SetDataFolder(dataDir);
        vm::Engine::Get().Reset();
        vm::Input::Reset();
        Game_Rules::Reset();
        Game_Single::Reset();
        vm::Random::InitState(99);
        MenuButtonAnimations::videoWatched = false;
        SoundMaster::Music_Volume = SoundMaster::Sound_Volume = 0.5f;
        vm::RegisterScenes();
    }
    void TearDown() override {
        vm::SceneManager::Unload();
        GameSound::Stop();
        vm::Engine::Get().Reset();
        vm::Input::Reset();
        Game_Rules::Reset();
        Game_Single::Reset();
        std::filesystem::remove_all(dataDir);
    }

    static std::string SceneName() { return vm::SceneManager::Active() ? vm::SceneManager::Active()->name : ""; }
    template <class T = vm::Node>
    static T* Find(const std::string& name) {
        auto* s = vm::SceneManager::Active();
        // Null covers three cases: no active scene, no node of that name, or a node that is not a
        // T.
        return s ? dynamic_cast<T*>(s->root()->Find(name)) : nullptr;
    }
    static vm::Button* Btn(const std::string& name) { return Find<vm::Button>(name); }
    // Frames of 1/30 s, as the capped game runs.
    static void Frames(int n) { vm::Engine::Get().Step(n, 1.0 / 30); }
    static void Press(vm::KeyCode k) {
        // The key is down for one whole frame and up for another, so code that polls input sees
        // both the press and the release.
        vm::Input::PressKey(k);
        Frames(1);
        vm::Input::ReleaseKey(k);
        Frames(1);
    }
    static bool Asking(const std::string& question) {
        auto* c = ConfirmOverlay::instance;
        return c && c->Showing() && c->topText->text == question;
    }
    // Loads a scene by name and lets its first frames run.
    static void Open(const std::string& scene) {
        // A failed load ends this helper but not the calling test, as with any fatal assertion in
        // a function that is called.
        ASSERT_TRUE(vm::SceneManager::LoadScene(scene));
        Frames(2);
    }

    std::filesystem::path dataDir;
};
