#include "scenes/InternetScene.h"

#include <functional>
#include <memory>
#include <string>

#include "online/InstallationIDGenerator.h"
#include "online/LoginMaster.h"
#include "online/RelayTokenGrabber.h"
#include "platform/Behaviour.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/Input.h"
#include "platform/Label.h"
#include "platform/Scene.h"
#include "platform/TextField.h"
#include "platform/Toggle.h"
#include "table_ui/ConfirmOverlay.h"
#include "table_ui/IconMaster.h"

namespace vm {
namespace {
constexpr Color parchment{236, 226, 198, 255};
constexpr Color ink{52, 38, 30, 255};
constexpr Color leather{70, 48, 40, 255};
constexpr Color shade{30, 20, 16, 200};

Button* button(Node* parent, const char* name, const char* caption, Vec2 size, Vec3 pos, int font = 40) {
    auto* b = parent->AddChild<Button>(name, caption);
    b->size = size;
    b->localPosition = pos;
    b->color = parchment;
    b->outline = 3;
    b->outlineColor = ink;
    b->label->fontSize = font;
    b->label->color = ink;
    return b;
}

TextField* field(Node* parent, const char* name, const char* placeholder, Vec3 pos) {
    auto* f = parent->AddChild<TextField>(name, placeholder);
    f->size = {640, 76};
    f->localPosition = pos;
    f->color = Color::White();
    f->outline = 3;
    f->outlineColor = ink;
    f->characterLimit = 128;
    return f;
}

Label* label(Node* parent, const char* name, const std::string& text, int font, Vec2 size, Vec3 pos, Color c) {
    auto* l = parent->AddChild<Label>(name, text, font);
    l->size = size;
    l->localPosition = pos;
    l->color = c;
    return l;
}

Image* panel(Node* parent, const char* name, Vec2 size, Vec3 pos, Color c) {
    auto* p = parent->AddChild<Image>(name);
    p->size = size;
    p->localPosition = pos;
    p->color = c;
    return p;
}

// The device back key (Escape on a desktop) runs whatever the screen last bound to it.
class BackKey : public Behaviour {
public:
    std::function<void()> action;
    void LateUpdate() override {
        if (action && Input::GetKeyDown(KeyCode::Escape)) action();
    }
};

// Avatars to choose from, one button each; choosing closes the chooser.
class AvatarChooser {
public:
    AvatarChooser(Node* root, const std::vector<std::string>& pictures) {
        float w = static_cast<float>(Screen::width), h = static_cast<float>(Screen::height);
        blocker_ = panel(root, "AvatarChooser", {w, h}, {w / 2, h / 2, 0}, shade);
        Image* box = panel(blocker_, "Panel", {1000, 820}, {0, 0, 0}, parchment);
        box->outline = 4;
        box->outlineColor = ink;
        label(box, "Title", "Choose your picture", 48, {900, 80}, {0, 350, 0}, ink);
        const int perRow = 5;
        for (size_t i = 0; i < pictures.size(); ++i) {
            float x = (static_cast<float>(i % perRow) - 2.0f) * 170.0f;
            float y = 220.0f - static_cast<float>(i / perRow) * 140.0f;
            auto* b = box->AddChild<Button>("Avatar" + std::to_string(i));
            b->picture = pictures[i];
            b->size = {120, 120};
            b->localPosition = {x, y, 0};
            int index = static_cast<int>(i);
            b->onClick.Add([this, index] { Choose(index); });
        }
        Button* cancel = button(box, "Cancel", "Cancel", {260, 80}, {0, -360, 0});
        cancel->onClick.Add([this] { Close(); });
        blocker_->SetActive(false);
    }
    void Open(std::function<void(int)> chosen) {
        chosen_ = std::move(chosen);
        blocker_->SetActive(true);
    }
    void Close() {
        chosen_ = nullptr;
        blocker_->SetActive(false);
    }
    bool open() const { return blocker_->activeSelf(); }

private:
    void Choose(int index) {
        auto chosen = std::move(chosen_);
        Close();
        if (chosen) chosen(index);
    }
    Image* blocker_ = nullptr;
    std::function<void(int)> chosen_;
};
}  // namespace

void InternetScene::Build(Scene& scene) {
    Node* root = scene.root();
    float w = static_cast<float>(Screen::width), h = static_cast<float>(Screen::height);
    IconMaster& icons = IconMaster::Current();
    auto avatarPicture = [&icons](int i) {
        const auto& p = icons.playerIcons;
        return p.empty() ? std::string() : p[static_cast<size_t>(i) % p.size()];
    };

    Image* background = panel(root, "Background", {w, h}, {w / 2, h / 2, 0}, leather);
    background->raycastTarget = false;

    auto* lm = scene.Make<LoginMaster>();
    auto* back = scene.Make<BackKey>();
    scene.Make<InstallationIDGenerator>()->Start();
    scene.Make<RelayTokenGrabber>()->Start();

    // The account bar along the top.
    label(root, "Title", "Vellumark Online", 64, {700, 100}, {420, h - 80, 0}, parchment)->wrap = false;
    lm->signedInText = label(root, "SignedIn", LoginMaster::notLoggedIn, 44, {700, 80}, {w / 2 + 180, h - 80, 0}, parchment);
    lm->accountAvatar = root->AddChild<Image>("AccountAvatar");
    lm->accountAvatar->size = {110, 110};
    lm->accountAvatar->localPosition = {w / 2 - 240, h - 80, 0};
    lm->logoutButton = button(root, "LogoutButton", "Sign Out", {260, 90}, {w - 190, h - 80, 0});
    Button* menu = button(root, "MenuButton", "Menu", {220, 90}, {w - 190, 80, 0});
    lm->infoText = label(root, "InfoText", "", 40, {1500, 70}, {w / 2, 90, 0}, parchment);

    // The sign-in panel.
    Image* login = panel(root, "LoginPanel", {900, 720}, {w / 2, h / 2 - 20, 0}, parchment);
    login->outline = 4;
    login->outlineColor = ink;
    lm->loginPanel = login;
    label(login, "Heading", "Sign in", 52, {800, 80}, {0, 300, 0}, ink);
    lm->emailInput = field(login, "EmailInput", "E-mail", {0, 200, 0});
    lm->passwordInput = field(login, "PasswordInput", "Password", {0, 105, 0});
    lm->passwordInput->password = true;
    lm->displayNameInput = field(login, "DisplayNameInput", "Display name", {-60, 10, 0});
    lm->displayNameInput->size = {520, 76};
    lm->displayNameInput->characterLimit = 24;
    lm->avatarButton = button(login, "AvatarButton", "", {96, 96}, {270, 10, 0});
    lm->newAvatarImage = lm->avatarButton;
    lm->newAvatarImage->picture = avatarPicture(0);
    lm->createAccountToggle = login->AddChild<Toggle>("CreateAccountToggle", "Create a new account");
    lm->createAccountToggle->size = {640, 70};
    lm->createAccountToggle->localPosition = {0, -85, 0};
    Button* submit = button(login, "LoginButton", "Sign In", {320, 90}, {0, -190, 0}, 44);
    Button* forgot = button(login, "ForgotButton", "Forgot password?", {400, 70}, {0, -290, 0}, 32);

    // The password-reset panel, over the sign-in panel.
    Image* reset = panel(root, "ResetPanel", {900, 460}, {w / 2, h / 2 - 20, 0}, parchment);
    reset->outline = 4;
    reset->outlineColor = ink;
    lm->resetPanel = reset;
    label(reset, "Heading", "Reset your password", 48, {800, 80}, {0, 160, 0}, ink);
    lm->resetEmailInput = field(reset, "ResetEmailInput", "E-mail", {0, 50, 0});
    Button* sendReset = button(reset, "ResetButton", "Send reset mail", {400, 90}, {0, -70, 0});
    Button* cancelReset = button(reset, "CancelResetButton", "Cancel", {260, 70}, {0, -175, 0}, 32);
    reset->SetActive(false);

    // A question, a chooser and the loading veil draw above everything else.
    auto* chooser = scene.Own(std::make_unique<AvatarChooser>(root, icons.playerIcons));
    auto* confirm = scene.Make<ConfirmOverlay>(root);
    confirm->panel->localPosition = {w / 2, h / 2, 0};
    Image* loading = panel(root, "Loading", {w, h}, {w / 2, h / 2, 0}, shade);
    label(loading, "Text", "Loading...", 64, {800, 120}, {0, 0, 0}, parchment);
    loading->SetActive(false);

    lm->hooks.showLoading = [loading] { loading->SetActive(true); };
    lm->hooks.hideLoading = [loading] { loading->SetActive(false); };
    lm->hooks.confirm = [confirm](const std::string& q, std::function<void()> yes) {
        confirm->SetupConfirm(std::move(yes), nullptr, q);
    };
    lm->hooks.setBackAction = [back](std::function<void()> a) { back->action = std::move(a); };
    lm->hooks.chooseAvatar = [chooser](std::function<void(int)> chosen) { chooser->Open(std::move(chosen)); };
    lm->hooks.avatarPicture = avatarPicture;
    lm->hooks.loadScene = [](const std::string& name) { SceneManager::LoadSceneAsync(name); };

    submit->onClick.Add([lm] { lm->SubmitLogin(); });
    forgot->onClick.Add([lm] { lm->ShowReset(); });
    sendReset->onClick.Add([lm] { lm->ResetPassword(); });
    cancelReset->onClick.Add([lm] { lm->HideReset(); });
    lm->logoutButton->onClick.Add([lm] { lm->Logout(); });
    lm->avatarButton->onClick.Add([lm] { lm->ChangePlayerIcon(); });
    lm->createAccountToggle->onValueChanged.Add([lm](bool b) { lm->CreateAccountTogg(b); });
    lm->displayNameInput->onValueChanged.Add([lm](const std::string& t) { lm->CheckDisplayName(t); });
    menu->onClick.Add([lm] { lm->MainMenu(); });

    lm->Start();
}

}  // namespace vm
