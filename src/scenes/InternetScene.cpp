/*
 * Builds the online screen and wires its parts together; the behaviour itself lives in the masters
 * it creates. Widgets are made first, and their pointers are handed to LoginMaster,
 * InternetGameMAster and FriendMaster. Then come the hooks, through which these reach the loading
 * panel, the confirm question, the avatar chooser and each other without knowing the layout.
 * Button and field listeners follow, and LoginMaster's Start comes last, once everything it may
 * call is in place. The callbacks hold plain pointers to parts made in or owned by the scene, so
 * they must not be called after it is gone.
 */
#include "scenes/InternetScene.h"

#include <functional>
#include <string>
#include <vector>

#include "ui_kit/AndroidBackButtonMaster.h"
#include "menus/FriendList.h"
#include "menus/GamePanelMaster.h"
#include "menus/InternetCreateGAme.h"
#include "ui_kit/LoadingOverlay.h"
#include "menus/LobbySlotOverlay.h"
#include "ui_kit/MenuStyle.h"
#include "online/Backend.h"
#include "menus/FriendMaster.h"
#include "online/InstallationIDGenerator.h"
#include "menus/InternetChangeAvatar.h"
#include "menus/InternetGameMAster.h"
#include "menus/LoginMaster.h"
#include "online/RelayTokenGrabber.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/Input.h"
#include "platform/Label.h"
#include "platform/Scene.h"
#include "platform/ScrollView.h"
#include "platform/TextField.h"
#include "platform/Toggle.h"
#include "scenes/SceneCommon.h"
#include "table_ui/ConfirmOverlay.h"
#include "table_ui/IconMaster.h"

namespace vm {
namespace {
using MenuStyle::MakeButton;
using MenuStyle::MakeLabel;

// Shared look of the screen's text fields. The limit of 128 characters is a default that the
// display-name fields lower to 24 after the call.
TextField* field(Node* parent, const char* name, const char* placeholder, Vec3 pos, Vec2 size = {640, 76}) {
    auto* f = parent->AddChild<TextField>(name, placeholder);
    f->size = size;
    f->localPosition = pos;
    f->color = Color::White();
    f->outline = 3;
    f->outlineColor = MenuStyle::ink;
    f->characterLimit = 128;
    return f;
}
}  // namespace

void InternetScene::Build(Scene& scene) {
    SceneCommon::Start(scene);
    Node* root = scene.root();
    SceneCommon::Backdrop(root);
    float w = static_cast<float>(Screen::width), h = static_cast<float>(Screen::height);
    std::vector<std::string> icons = IconMaster::Current().playerIcons;
    // Turns an avatar number into a picture name, wrapping past the end: with 12 icons, number 14
    // gives icon 2. A negative number or an empty icon list gives an empty name. The icon list is
    // captured by value because the hooks that receive this lambda outlive Build.
    auto avatarPicture = [icons](int i) {
        return icons.empty() || i < 0 ? std::string() : icons[static_cast<size_t>(i) % icons.size()];
    };

    auto* lm = scene.Make<LoginMaster>();
    scene.Make<InstallationIDGenerator>()->Start();
    scene.Make<RelayTokenGrabber>()->Start();

    // The account bar along the top, the info line and the way back along the bottom.
    vm::Label* title = MakeLabel(root, "Title", "Vellumark Online", {400, h - 90, 0}, {640, 100}, 64, MenuStyle::parchment);
    title->wrap = false;
    title->face = vm::TextFace::Serif;
    // The account's avatar is also the button that changes it.
    auto* avatarButton = root->AddChild<Button>("AccountAvatar");
    avatarButton->raycastTarget = true;
    // The same node serves as the button and as the picture LoginMaster updates, so there is no
    // second image to keep in step.
    lm->accountAvatar = avatarButton;
    lm->accountAvatar->size = {110, 110};
    lm->accountAvatar->localPosition = {w / 2 - 200, h - 90, 0};
    lm->signedInText = MakeLabel(root, "SignedIn", LoginMaster::notLoggedIn, {w / 2 + 200, h - 90, 0}, {620, 80}, 44,
                                 MenuStyle::parchment);
    lm->logoutButton = MakeButton(root, "LogoutButton", "Sign Out", {w - 210, h - 90, 0}, {280, 96});
    lm->infoText = MakeLabel(root, "InfoText", "", {w / 2, 135, 0}, {1300, 70}, 40, MenuStyle::parchment);
    Button* menu = MakeButton(root, "MenuButton", "Menu", {200, 135, 0}, {240, 100});

    // The sign-in panel (also the new-account form).
    Image* login = MenuStyle::MakePanel(root, "LoginPanel", {w / 2, h / 2 + 10, 0}, {900, 700});
    lm->loginPanel = login;
    MakeLabel(login, "Heading", "Sign in", {0, 290, 0}, {800, 80}, 52);
    lm->emailInput = field(login, "EmailInput", "E-mail", {0, 195, 0});
    lm->passwordInput = field(login, "PasswordInput", "Password", {0, 100, 0});
    lm->passwordInput->password = true;
    lm->displayNameInput = field(login, "DisplayNameInput", "Display name", {-60, 5, 0}, {520, 76});
    // The same limit is set on the add and block fields further down, where other players' display
    // names are typed.
    lm->displayNameInput->characterLimit = 24;
    lm->avatarButton = MakeButton(login, "AvatarButton", "", {270, 5, 0}, {96, 96});
    // As with the account avatar, button and picture are one node; it starts on the first icon.
    lm->newAvatarImage = lm->avatarButton;
    lm->newAvatarImage->picture = avatarPicture(0);
    lm->createAccountToggle = MenuStyle::MakeToggle(login, "CreateAccountToggle", "Create a new account", {-190, -90, 0}, false);
    Button* submit = MakeButton(login, "LoginButton", "Sign In", {0, -190, 0}, {320, 90});
    Button* forgot = MakeButton(login, "ForgotButton", "Forgot password?", {0, -285, 0}, {400, 70}, 32);

    // The password-reset panel, over the sign-in panel and as large, on a shade of its own, so that
    // none of the sign-in fields shows through or takes a tap.
    Image* rshade = MenuStyle::MakeBlocker(root, "ResetBlocker");
    Image* reset = MenuStyle::MakePanel(rshade, "ResetPanel", {0, 10, 0}, {900, 700});
    // LoginMaster gets the shade, not the panel inside it, so showing or hiding it takes the shade
    // and the form together.
    lm->resetPanel = rshade;
    MakeLabel(reset, "Heading", "Reset your password", {0, 160, 0}, {800, 80}, 48);
    lm->resetEmailInput = field(reset, "ResetEmailInput", "E-mail", {0, 50, 0});
    Button* sendReset = MakeButton(reset, "ResetButton", "Send reset mail", {0, -70, 0}, {400, 90});
    Button* cancelReset = MakeButton(reset, "CancelResetButton", "Cancel", {0, -175, 0}, {260, 70}, 32);
    rshade->SetActive(false);

    // The game lists with their tabs, and the buttons beside the tabs.
    const float tabsY = h - 215;
    auto* igm = scene.Make<InternetGameMAster>();
    // The scene takes ownership, and the plain pointer it returns is what the callbacks below
    // capture.
    auto* panels = scene.Own(std::make_unique<GamePanelMaster>(root, Vec3{w / 2, 525, 0}, Vec2{1700, 580}, tabsY));
    igm->lists = panels;
    // Refresh, Create Game and Friends are children of the lists' root, not of the scene's, so
    // they belong to the lists and go with them when that root is switched off.
    igm->refreshButton = MakeButton(panels->root, "RefreshButton", "Refresh", {1180, tabsY, 0}, {220, 84}, 38);
    Button* create = MakeButton(panels->root, "CreateButton", "Create Game", {1450, tabsY, 0}, {280, 84}, 38);
    Button* friends = MakeButton(panels->root, "FriendsButton", "Friends", {1710, tabsY, 0}, {200, 84}, 38);

    auto* creator = scene.Make<InternetCreateGAme>(root);

    // The friends panel, with its add and block panels; it is also the friend chooser.
    auto* fm = scene.Make<FriendMaster>();
    Image* fshade = MenuStyle::MakeBlocker(root, "FriendsBlocker");
    // The shade is the panel's outermost node, so it stands for the whole friends view here and in
    // the refresh test below.
    fm->parent = fshade;
    Image* fpanel = MenuStyle::MakePanel(fshade, "FriendsPanel", {0, 0, 0}, {1000, 880});
    vm::Label* fheading = MakeLabel(fpanel, "Heading", "Friends", {0, 385, 0}, {900, 80}, 56);
    auto* fview = fpanel->AddChild<ScrollView>("FriendScroll");
    fview->size = {900, 540};
    fview->localPosition = {0, 60, 0};
    vm::Label* finfo = MakeLabel(fpanel, "FriendsInfo", "", {0, -240, 0}, {900, 60}, 30);
    fview->color = MenuStyle::parchmentDark;
    fview->raycastTarget = true;
    auto* flist = scene.Own(std::make_unique<FriendList>(fview));
    flist->avatarPicture = avatarPicture;
    // Rows are deleted by player name, which FriendMaster takes from here.
    flist->onDelete = [fm](const std::string& name) { fm->DeleteFriendRow(name); };
    fm->friendList = flist;
    Button* showAdd = MakeButton(fpanel, "AddFriendButton", "Add Friend", {-290, -330, 0}, {280, 90}, 38);
    Button* showBlock = MakeButton(fpanel, "BlockButton", "Block", {0, -330, 0}, {220, 90}, 38);
    Button* closeFriends = MakeButton(fpanel, "CloseFriendsButton", "Close", {270, -330, 0}, {220, 90}, 38);
    // Makes one small name form inside the friends panel and leaves it hidden. The field and both
    // buttons come back through the reference parameters, so `fm->addFriendInput` and
    // `fm->blockInput` are filled directly. Capturing by reference is fine because the lambda is
    // called only within Build.
    auto inputPanel = [&](const char* name, const char* heading, const char* action, TextField*& input, Button*& ok,
                          Button*& cancel) {
        Image* p = MenuStyle::MakePanel(fpanel, name, {0, 40, 0}, {820, 360});
        MakeLabel(p, "Heading", heading, {0, 120, 0}, {760, 70}, 44);
        input = field(p, "NameInput", "Display name", {0, 20, 0}, {640, 76});
        input->characterLimit = 24;
        ok = MakeButton(p, "OkButton", action, {-150, -110, 0}, {240, 84}, 38);
        cancel = MakeButton(p, "CancelButton", "Cancel", {150, -110, 0}, {240, 84}, 38);
        p->SetActive(false);
        return p;
    };
    Button *addOk = nullptr, *addCancel = nullptr, *blockOk = nullptr, *blockCancel = nullptr;
    fm->addFriend = inputPanel("AddFriendPanel", "Add a friend", "Add", fm->addFriendInput, addOk, addCancel);
    fm->blockUser = inputPanel("BlockPanel", "Block a player", "Block", fm->blockInput, blockOk, blockCancel);
    fshade->SetActive(false);
    // Choosing a friend for a seat: the panel is titled for it and only lists.
    flist->onChoosing = [fheading, showAdd, showBlock, closeFriends](bool choosing) {
        fheading->text = choosing ? "Choose a friend to invite" : "Friends";
        showAdd->SetActive(!choosing);
        showBlock->SetActive(!choosing);
        closeFriends->SetText(choosing ? "Cancel" : "Close");
        closeFriends->localPosition.x = choosing ? 0 : 270;
    };

    // The avatar chooser, a question and the loading panel draw above everything else.
    auto* chooser = scene.Make<LobbyIconOverlay>(root, icons);
    auto* confirm = scene.Make<ConfirmOverlay>(root);
    // Positions under the root count from the bottom left corner, so the middle of the screen is
    // given explicitly.
    confirm->panel->localPosition = {w / 2, h / 2, 0};
    auto* loading = scene.Make<LoadingOverlay>(root);

    lm->hooks.showLoading = [loading] { loading->Show(); };
    lm->hooks.hideLoading = [loading] { loading->Hide(); };
    lm->hooks.confirm = [confirm](const std::string& q, std::function<void()> yes) {
        // The question goes last here, after the yes callback and an empty second one.
        confirm->SetupConfirm(std::move(yes), nullptr, q);
    };
    lm->hooks.setBackAction = [lm](std::function<void()> a) {
        // The back action is registered with LoginMaster as owner. The create form and the friends
        // panel are given this same hook below, so theirs are registered under that owner too.
        AndroidBackButtonMaster::SetupBack(std::move(a), lm, "LoginMaster");
    };
    lm->hooks.chooseAvatar = [chooser](std::function<void(int)> chosen) { chooser->Setup(std::move(chosen)); };
    lm->hooks.avatarPicture = avatarPicture;
    lm->hooks.loadScene = [](const std::string& name) { SceneManager::LoadSceneAsync(name); };
    lm->hooks.noAnswer = [loading](const std::string& message, std::function<void()> retry) {
        loading->ShowFailure(message, std::move(retry));
    };
    // LoginMaster decides when the game lists run: these two hooks let it start and stop them
    // without knowing the class behind them.
    lm->hooks.startLists = [igm] { igm->SetupAllGames(); };
    lm->hooks.stopLists = [igm] { igm->Logout(); };

    // These are copies of the functions, not links to them. LoginMaster's hooks must therefore be
    // filled above this point, and changing one later would not reach the game lists.
    igm->hooks.showLoading = lm->hooks.showLoading;
    igm->hooks.hideLoading = lm->hooks.hideLoading;
    igm->hooks.loadScene = lm->hooks.loadScene;
    igm->hooks.noAnswer = lm->hooks.noAnswer;
    igm->hooks.message = [lm](const std::string& m) {
        // Game-list messages share the info line with the sign-in messages, so the newest one
        // replaces the last.
        if (lm->infoText) lm->infoText->text = m;
    };
    // Given before Start, so the lists have their confirm question from the beginning.
    panels->SetConfirm(lm->hooks.confirm);
    panels->Start();
    // The tab's number is dropped; PanelOpened takes no argument.
    panels->onTabPressed = [igm](int) { igm->PanelOpened(); };
    igm->refreshButton->onClick.Add([igm] { igm->GetOpenGames(); });

    auto backTo = lm->hooks.setBackAction;
    auto mainMenu = [lm] { lm->MainMenu(); };
    creator->hooks.setBackAction = backTo;
    creator->hooks.mainMenu = mainMenu;
    creator->hooks.create = [igm](const InternetCreateGAme::CreateGameInfo& info) { igm->CreateGAme(info); };
    // Each seat row of the create form borrows the friends panel as its chooser: `call` travels to
    // FriendMaster along with the request, and closeChooser hides the panel again.
    for (auto& seat : creator->slots) {
        seat->hooks.selectFriend = [fm](FriendCall call) { fm->SelectFriend(std::move(call)); };
        seat->hooks.closeChooser = [fm] { fm->Hide(); };
        seat->hooks.avatarPicture = avatarPicture;
    }
    create->onClick.Add([creator] { creator->Show(); });

    fm->hooks.setBackAction = backTo;
    fm->hooks.mainMenu = mainMenu;
    // One line under the list: the server's answers are short ("No player is called Zed.").
    fm->hooks.message = [finfo](const std::string& m) { finfo->text = Backend::Shown(m, 60); };
    friends->onClick.Add([fm] { fm->Show(); });
    closeFriends->onClick.Add([fm] { fm->Hide(); });
    showAdd->onClick.Add([fm] { fm->ShowAddFriend(); });
    showBlock->onClick.Add([fm] { fm->ShowBlock(); });
    addOk->onClick.Add([fm] { fm->AddFriend(); });
    addCancel->onClick.Add([fm] { fm->HideAddFriend(); });
    blockOk->onClick.Add([fm] { fm->BlockUser(); });
    blockCancel->onClick.Add([fm] { fm->HideBlock(); });

    // The automatic refresh also waits while a failure is up: the player chooses Retry or Close.
    igm->hooks.refreshPaused = [creator, fshade, loading] {
        return creator->parent->activeSelf() || fshade->activeSelf() || loading->Failed();
    };

    auto* changeAvatar = scene.Make<InternetChangeAvatar>();
    // The picture to change is the very button whose click starts the change, so the new avatar
    // appears where the player pressed.
    changeAvatar->picture = lm->accountAvatar;
    changeAvatar->hooks.chooseAvatar = lm->hooks.chooseAvatar;
    changeAvatar->hooks.avatarPicture = avatarPicture;
    avatarButton->onClick.Add([changeAvatar] { changeAvatar->ChangeAvatar(); });

    submit->onClick.Add([lm] { lm->SubmitLogin(); });
    forgot->onClick.Add([lm] { lm->ShowReset(); });
    sendReset->onClick.Add([lm] { lm->ResetPassword(); });
    cancelReset->onClick.Add([lm] { lm->HideReset(); });
    lm->logoutButton->onClick.Add([lm] { lm->Logout(); });
    lm->avatarButton->onClick.Add([lm] { lm->ChangePlayerIcon(); });
    lm->createAccountToggle->onValueChanged.Add([lm](bool b) { lm->CreateAccountTogg(b); });
    // The display name field has two listeners: this check and the general FieldsEdited added just
    // below for all three sign-in fields.
    lm->displayNameInput->onValueChanged.Add([lm](const std::string& t) { lm->CheckDisplayName(t); });
    for (TextField* f : {lm->emailInput, lm->passwordInput, lm->displayNameInput})
        f->onValueChanged.Add([lm](const std::string&) { lm->FieldsEdited(); });
    menu->onClick.Add([lm] { lm->MainMenu(); });

    // Kept last: starting earlier could call hooks that are still empty or use lists and fields
    // not yet connected.
    lm->Start();
}

}  // namespace vm
