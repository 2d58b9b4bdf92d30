/*
 * Turns what is typed into the account panel into server requests, and the stored login into what
 * the panel shows. SubmitLogin checks the fields and goes on to SignIn or Register; Register
 * itself ends in SignIn, and a successful SignIn saves the session before CheckLogin loads it back
 * and switches the panel, the avatar and the game lists over. Logout goes the same way round: it
 * deletes the stored login and lets CheckLogin find none. Requests are tracked in requests_, and
 * their answers come back in callbacks that use this object.
 */
#include "menus/LoginMaster.h"

#include <algorithm>

#include "online/Backend.h"
#include "online/RelayTokenGrabber.h"
#include "platform/Button.h"
#include "platform/HttpClient.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/Log.h"
#include "platform/TextField.h"
#include "platform/Toggle.h"

namespace {
// A missing field reads as empty, so the checks in SubmitLogin treat it like one left blank.
std::string text(const vm::TextField* f) { return f ? f->text() : std::string(); }
void show(vm::Node* n, bool on) {
    if (n) n->SetActive(on);
}
// A member that is absent or not a string gives an empty string, so callers need no check of their
// own.
std::string member(const vm::Json& j, const char* name) {
    auto it = j.find(name);
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}
}  // namespace

LoginMaster::LoginMaster() { instnace = this; }

LoginMaster::~LoginMaster() {
    // Another panel may have registered itself since; its pointer must survive this one's end.
    if (instnace == this) instnace = nullptr;
}

bool LoginMaster::Busy() const { return requests_.Busy(); }

void LoginMaster::Info(const std::string& t) {
    if (infoText) infoText->text = t;
}

void LoginMaster::Start() {
    if (hooks.setBackAction) hooks.setBackAction([this] { MainMenu(); });
    Info("");
    // The form follows the toggle's present state; without a toggle it starts as plain sign-in.
    CreateAccountTogg(createAccountToggle ? createAccountToggle->isOn() : false);
    CheckLogin();
}

void LoginMaster::CheckLogin() {
    // Loaded anew on each call, so whoever saves or deletes the login calls this afterwards. A
    // login without a name, or with an empty one, counts as signed out. The signed-in branch
    // leaves the info line alone, which keeps the "Logged In!" set by SignIn visible.
    login = LoginJson::Load();
    if (login && login->username && !login->username->empty()) {
        show(logoutButton, true);
        if (signedInText) signedInText->text = Backend::Shown(*login->username, Backend::nameChars);
        show(loginPanel, false);
        if (accountAvatar) {
            if (hooks.avatarPicture) accountAvatar->picture = hooks.avatarPicture(login->icon);
            show(accountAvatar, true);
        }
        if (hooks.startLists) hooks.startLists();
        SendPushToken();
    } else {
        show(logoutButton, false);
        if (signedInText) signedInText->text = notLoggedIn;
        Info("");
        show(loginPanel, true);
        show(accountAvatar, false);
        if (hooks.stopLists) hooks.stopLists();
    }
}

void LoginMaster::SubmitLogin() {
    std::string email = text(emailInput), password = text(passwordInput);
    if (createAccount) {
        std::string name = text(displayNameInput);
        if (!email.empty() && !password.empty() && !name.empty())
            Register(email, password, name);
        else
            Info(needEmailNamePassword);
    } else if (!email.empty() && !password.empty()) {
        SignIn(email, password);
    } else {
        Info(needEmailPassword);
    }
}

// The message goes to the info line; without an answer from the server the loading panel also
// offers to try again.
void LoginMaster::Failed(const Backend::Result& r, std::function<void()> retry) {
    // With no noAnswer hook the retry is dropped and the loading display is merely hidden.
    Info(r.message);
    if (r.noAnswer && hooks.noAnswer)
        hooks.noAnswer(r.message, std::move(retry));
    else if (hooks.hideLoading)
        hooks.hideLoading();
}

// The callback holds copies of the address and password, so a retry sends what was first submitted
// even if the fields were edited since. `registered` is passed on too, so a retry still recognises
// the unconfirmed-address answer.
void LoginMaster::SignIn(const std::string& email, const std::string& password, bool registered) {
    if (hooks.showLoading) hooks.showLoading();
    vm::Json body = {{"username", email}, {"password", password}};
    requests_.Track(Backend::Post("/parse/login", body, Backend::Installation, [this, email, password, registered](const Backend::Result& r) {
        // A new account the server keeps from signing in until its address is confirmed.
        auto code = r.json.is_object() ? r.json.find("code") : r.json.end();
        // Code 205 right after Register means the account exists but is unconfirmed, so the player
        // gets an instruction instead of an error. On an ordinary sign-in the same code goes to
        // Failed.
        if (!r.ok && registered && code != r.json.end() && *code == emailNotVerified) {
            if (hooks.hideLoading) hooks.hideLoading();
            return Info(std::string(confirmEmail) + email + ", then sign in.");
        }
        if (!r.ok) return Failed(r, [this, email, password, registered] { SignIn(email, password, registered); });
        if (hooks.hideLoading) hooks.hideLoading();
        LoginJson l;
        l.email = member(r.json, "username");
        l.token = member(r.json, "sessionToken");
        auto avatar = r.json.find("avatar");
        // An avatar that is missing or not a whole number becomes icon 0.
        l.icon = avatar != r.json.end() && avatar->is_number_integer() ? avatar->get<int>() : 0;
        l.username = member(r.json, "displayName");
        l.objectID = member(r.json, "objectId");
        // Leaves before Save, so an answer without a token does not replace the stored login.
        if (l.token->empty()) {
            Info("The server's answer holds no session.");
            return;
        }
        // Must come before CheckLogin, which reads the stored login and knows nothing of `l`.
        LoginJson::Save(l);
        Info(loggedInText);
        if (createAccountToggle) createAccountToggle->SetIsOn(false);
        // Called directly as well because the toggle may be missing. It clears only the two
        // fill-in requests, so the text just set stays.
        CreateAccountTogg(false);
        CheckLogin();
        // CheckLogin sent it already; a second one covers a token that changed meanwhile.
        SendPushToken();
    }));
}

void LoginMaster::Register(const std::string& email, const std::string& password, const std::string& name) {
    if (hooks.showLoading) hooks.showLoading();
    vm::Json body = {{"username", email}, {"password", password}, {"displayName", name}, {"avatar", playerAvatar}};
    requests_.Track(Backend::Post("/parse/users", body, Backend::Installation, [this, email, password, name](const Backend::Result& r) {
        if (!r.ok) return Failed(r, [this, email, password, name] { Register(email, password, name); });
        if (createAccountToggle) createAccountToggle->SetIsOn(false);
        CreateAccountTogg(false);
        // The sign-up answers without a session (alike for a new address and a taken one): the
        // player is signed in with what was typed, and the account is kept as the server stored it.
        SignIn(email, password, true);
    }));
}

void LoginMaster::CreateAccountTogg(bool b) {
    // SubmitLogin reads this flag to choose between Register and SignIn.
    createAccount = b;
    // The request named the fields of the other form.
    if (infoText && (infoText->text == needEmailPassword || infoText->text == needEmailNamePassword)) Info("");
    show(displayNameInput, b);
    show(avatarButton, b);
}

void LoginMaster::ChangePlayerIcon() {
    if (!hooks.chooseAvatar) return;
    hooks.chooseAvatar([this](int index) {
        // Kept even when no picture can be shown; the next Register sends it as the account's
        // avatar.
        playerAvatar = index;
        if (newAvatarImage && hooks.avatarPicture) newAvatarImage->picture = hooks.avatarPicture(index);
    });
}

void LoginMaster::Logout() {
    auto yes = [this] {
        LoginJson::Delete();
        CheckLogin();
    };
    if (hooks.confirm)
        hooks.confirm(logoutQuestion, yes);
    else
        yes();
}

void LoginMaster::ShowReset() {
    show(resetPanel, true);
    // While the reset panel is open the back key closes it; HideReset points the key at the main
    // menu again.
    if (hooks.setBackAction) hooks.setBackAction([this] { HideReset(); });
}

void LoginMaster::HideReset() {
    show(resetPanel, false);
    if (hooks.setBackAction) hooks.setBackAction([this] { MainMenu(); });
}

void LoginMaster::ResetPassword() {
    vm::Json body = {{"email", text(resetEmailInput)}};
    requests_.Track(Backend::Post("/parse//requestPasswordReset", body, Backend::None, [this](const Backend::Result& r) {
        Info(r.ok ? std::string(resetSent) : r.response->error);
        HideReset();
    }));
}

void LoginMaster::OpenLogin() { show(loginPanel, true); }
void LoginMaster::GoBack() { show(loginPanel, false); }

void LoginMaster::MainMenu() {
    if (hooks.showLoading) hooks.showLoading();
    if (hooks.loadScene) hooks.loadScene("Menu");
}

void LoginMaster::CheckDisplayName(const std::string&) {}

void LoginMaster::FieldsEdited() {
    if (!infoText) return;
    const std::string& shown = infoText->text;
    // Each request is matched with its own fields: with the address and password typed but the
    // name blank, the plain sign-in request goes, while the one that also asks for a name stays.
    const bool filled = !text(emailInput).empty() && !text(passwordInput).empty();
    if ((shown == needEmailPassword && filled) || (shown == needEmailNamePassword && filled && !text(displayNameInput).empty()))
        Info("");
}

void LoginMaster::SendPushToken() {
    vm::Json body = {{"deviceToken", RelayTokenGrabber::relayToken}, {"pushType", "gcm"}};
    // Failures change nothing: the token is sent again at the next sign-in.
    requests_.Track(Backend::Function("storePushToken", body, [](const Backend::Result& r) {
        if (!r.ok) vm::Log::Info("push token not stored: " + r.message);
    }));
}
