#pragma once
#include "online/Backend.h"
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "online/OnlineAccount.h"

namespace vm {
class Button;
class Image;
class Label;
class Node;
class TextField;
class Toggle;
}  // namespace vm

// The account panel of the online screen: signing in, creating an account, password reset and
// signing out. The signed-in account lives in `login` and in the token file, so the next launch
// starts signed in; every other online part reads it from there (`OnlineAccount`, the client's).
class LoginMaster : public OnlineAccount {
public:
    static inline LoginMaster* instnace = nullptr;

    // Texts the panel shows.
    static constexpr const char* notLoggedIn = "Not Logged in.";
    static constexpr const char* loggedInText = "Logged In!";
    // After registering, when the server wants the address confirmed first (followed by the address):
    // its sign-in refuses with "email not verified".
    static constexpr int emailNotVerified = 205;
    static constexpr const char* confirmEmail = "Account created. Confirm it with the link in the e-mail sent to ";
    static constexpr const char* needEmailPassword = "Please Input a Email and Password";
    static constexpr const char* needEmailNamePassword = "Please Input a Email, Username and Password";
    static constexpr const char* resetSent = "Password Reset, Check Email";
    static constexpr const char* logoutQuestion = "Logout?";

    int playerAvatar = 0;
    bool createAccount = false;

    // The panel's elements, placed by the scene; any may be missing.
    vm::TextField* emailInput = nullptr;
    vm::TextField* passwordInput = nullptr;
    vm::TextField* displayNameInput = nullptr;
    vm::TextField* resetEmailInput = nullptr;
    vm::Toggle* createAccountToggle = nullptr;
    vm::Button* avatarButton = nullptr;     // the new account's avatar (opens the chooser)
    vm::Image* newAvatarImage = nullptr;
    vm::Button* logoutButton = nullptr;
    vm::Label* infoText = nullptr;          // the info line
    vm::Label* signedInText = nullptr;      // the signed-in name, or "Not Logged in."
    vm::Image* accountAvatar = nullptr;     // the signed-in account's avatar
    vm::Node* loginPanel = nullptr;
    vm::Node* resetPanel = nullptr;

    // What the panel asks of the rest of the screen; each may be empty.
    struct Hooks {
        std::function<void()> showLoading, hideLoading;
        std::function<void(const std::string& question, std::function<void()> yes)> confirm;
        std::function<void(std::function<void()>)> setBackAction;  // the device back key
        std::function<void()> startLists;  // the online game lists (signed in)
        std::function<void()> stopLists;   // hide and clear them, stop their requests
        std::function<void(std::function<void(int)>)> chooseAvatar;  // the avatar chooser; the index chosen
        std::function<std::string(int)> avatarPicture;                // avatar index → picture
        std::function<void(const std::string&)> loadScene;
        // A request got no answer from the server: say so, offering `retry`.
        std::function<void(const std::string& message, std::function<void()> retry)> noAnswer;
    } hooks;

    LoginMaster();
    ~LoginMaster();
    LoginMaster(const LoginMaster&) = delete;
    LoginMaster& operator=(const LoginMaster&) = delete;

    // When the online screen opens.
    void Start();
    void CheckLogin();
    void SubmitLogin();
    void CreateAccountTogg(bool b);
    void ChangePlayerIcon();
    void Logout();
    void ShowReset();
    void HideReset();
    void ResetPassword();
    void OpenLogin();
    void GoBack();
    void MainMenu();
    void CheckDisplayName(const std::string& text);
    // A field of the sign-in form was edited: a request to fill the fields goes once they are filled.
    void FieldsEdited();
    void SendPushToken();

    // Requests still in flight (tests wait on them).
    bool Busy() const;

private:
    void SignIn(const std::string& email, const std::string& password, bool registered = false);
    void Register(const std::string& email, const std::string& password, const std::string& name);
    void Info(const std::string& text);
    void Failed(const Backend::Result& r, std::function<void()> retry);
    BackendRequests requests_;
};
