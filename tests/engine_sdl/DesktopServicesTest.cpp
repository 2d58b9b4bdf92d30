/*
 * Exercises the desktop versions of services around the game: push messages, video, the web
 * browser and screen sharing. Most results are not delivered inside the call that asks for them
 * but by a later Engine step, so the tests call, check that nothing has happened yet, step frames
 * and check again. The engine and the scene manager are shared by the whole process, which is why
 * the fixture resets the engine on both sides of a test and unloads the scene first when cleaning
 * up.
 */
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>

#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/Files.h"
#include "platform/LocalPushMessaging.h"
#include "platform/LocalScreenShare.h"
#include "platform/Log.h"
#include "platform/Renderer.h"
#include "platform/Scene.h"
#include "platform/SystemBrowser.h"
#include "platform/VideoPlayer.h"
#include "platform/Window.h"

namespace fs = std::filesystem;
using namespace vm;

namespace {

class DesktopServicesTest : public ::testing::Test {
protected:
    void SetUp() override { Engine::Get().Reset(); }
    void TearDown() override {
        SceneManager::Unload();
        Engine::Get().Reset();
    }
};

TEST_F(DesktopServicesTest, PushTokenIsAPlaceholderDeliveredLaterToEachStart) {
    LocalPushMessaging push;
    std::vector<std::string> tokens;
    push.tokenReceived.Add([&](const std::string& t) { tokens.push_back(t); });
    push.Start();
    EXPECT_TRUE(tokens.empty());  // not inside the call
    Engine::Get().Step(1);
    ASSERT_EQ(tokens.size(), 1u);
    EXPECT_EQ(tokens[0], LocalPushMessaging::placeholderToken);
    EXPECT_EQ(push.token(), LocalPushMessaging::placeholderToken);
    // Starting again announces the token again, so the count goes from 1 to 2 even though the
    // token is the same.
    push.Start();
    Engine::Get().Step(1);
    EXPECT_EQ(tokens.size(), 2u);

    std::string from, body;
    push.messageReceived.Add([&](const std::string& f, const std::string& b) {
        from = f;
        body = b;
    });
    push.Deliver("friend", "your turn");
    Engine::Get().Step(1);
    EXPECT_EQ(from, "friend");
    EXPECT_EQ(body, "your turn");
    // The shared PushMessaging instance is this local kind too, not only the one built by the
    // test.
    EXPECT_NE(dynamic_cast<LocalPushMessaging*>(&PushMessaging::Get()), nullptr);
}

TEST_F(DesktopServicesTest, PushClientGoneBeforeDeliveryDeliversNothing) {
    int calls = 0;
    {
        // The inner scope destroys the client while its token is still waiting for a frame; the
        // counter lives outside so that a late call would be noticed.
        LocalPushMessaging push;
        push.tokenReceived.Add([&](const std::string&) { ++calls; });
        push.Start();
    }
    Engine::Get().Step(2);
    EXPECT_EQ(calls, 0);
}

TEST_F(DesktopServicesTest, VideoEndsAtTheNextFrameUnlessStopped) {
    VideoPlayer video;
    int ended = 0;
    video.ended.Add([&] { ++ended; });
    video.Play();
    // Without a length set, the video does not count as playing even right after Play; its end
    // still waits for the next frame.
    EXPECT_FALSE(video.isPlaying());
    Engine::Get().Step(1);
    EXPECT_EQ(ended, 1);
    Engine::Get().Step(3);
    EXPECT_EQ(ended, 1);

    video.Play();
    // Stopping before the frame drops the waiting end, so the count stays at 1 from the first run.
    video.Stop();
    Engine::Get().Step(2);
    EXPECT_EQ(ended, 1);
}

TEST_F(DesktopServicesTest, TimedClipPlaysForItsLengthThenEnds) {
    VideoPlayer video;
    video.length = 0.5;
    int ended = 0;
    video.ended.Add([&] { ++ended; });
    video.Play();
    // 15 frames of 0.02 s make 0.3 s, short of the 0.5 s length; the next 15 bring the total to
    // 0.6 s, past the end.
    Engine::Get().Step(15, 0.02);
    EXPECT_TRUE(video.isPlaying());
    EXPECT_NEAR(video.time(), 0.3, 1e-6);
    Engine::Get().Step(15, 0.02);
    EXPECT_FALSE(video.isPlaying());
    EXPECT_EQ(ended, 1);
}

TEST_F(DesktopServicesTest, BrowserOpensOnlyWebAddresses) {
    LogCapture log;
    // Covers an empty string, two other schemes, text shaped like a command-line option and a
    // plain file path.
    for (const char* bad : {"", "javascript:alert(1)", "ftp://example.org/", "--help", "/etc/passwd"})
        EXPECT_FALSE(SystemBrowser::Open(bad)) << bad;
    EXPECT_TRUE(log.Contains("not a web address"));
}

TEST_F(DesktopServicesTest, ScreenshotIsSavedInTheDataFolderAndShareButtonFollowsTheScene) {
    fs::path data = fs::absolute("share-data");
    // Files left by an earlier run must not be taken for this run's screenshot.
    fs::remove_all(data);
    setenv("VELLUMARK_DATA_DIR", data.c_str(), 1);

    LocalScreenShare share;
    EXPECT_FALSE(share.TakeScreenshot());  // no window yet

    {
        Window window("Vellumark share", 640, 360);
        Renderer renderer(window);
        SceneManager::Register("Plain", [](Scene& s) {
            auto* i = s.root()->AddChild<Image>("Fill");
            i->localPosition = {960, 540, 0};
            i->size = {1920, 1080};
            i->color = Color::Blue();
        });
        ASSERT_TRUE(SceneManager::LoadScene("Plain"));
        Engine::Get().Step(1);

        ASSERT_TRUE(share.TakeScreenshot());
        fs::path shot = share.lastScreenshot();
        EXPECT_EQ(shot.parent_path(), data / "Screenshots");
        SDL_Surface* s = IMG_Load(shot.c_str());
        ASSERT_NE(s, nullptr);
        // The picture has the size of the 1920x1080 design area, not of the 640x360 window.
        EXPECT_EQ(s->w, 1920);
        EXPECT_EQ(s->h, 1080);
        SDL_FreeSurface(s);

        EXPECT_FALSE(share.shareButtonVisible());
        share.ShowShareButton();
        EXPECT_TRUE(share.shareButtonVisible());
        ASSERT_NE(share.shareButton(), nullptr);
        EXPECT_EQ(SceneManager::Active()->root()->Find("ShareButton"), share.shareButton());
        share.HideShareButton();
        EXPECT_FALSE(share.shareButtonVisible());
        // Shown once more so that the scene change below has a visible button to drop.
        share.ShowShareButton();

        // A new scene does not carry the old scene's button.
        ASSERT_TRUE(SceneManager::LoadScene("Plain"));
        EXPECT_FALSE(share.shareButtonVisible());
        EXPECT_EQ(share.shareButton(), nullptr);
        // Unloaded inside the block, while the renderer and the window still exist.
        SceneManager::Unload();
    }
    unsetenv("VELLUMARK_DATA_DIR");
}

}  // namespace
