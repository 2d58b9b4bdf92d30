/*
 * Takes the avatar the player chooses, shows it at once and sends it to the server. The token file
 * is written only after the server accepts, and the account in memory follows the file. request_
 * holds the latest request, or 0 before the first, and the destructor cancels it.
 */
#include "menus/InternetChangeAvatar.h"

#include "online/Backend.h"
#include "menus/LoginMaster.h"
#include "platform/HttpClient.h"
#include "platform/Image.h"
#include "platform/Log.h"

InternetChangeAvatar::~InternetChangeAvatar() {
    if (request_) vm::HttpClient::Cancel(request_);
}

bool InternetChangeAvatar::Busy() const { return request_ && vm::HttpClient::IsPending(request_); }

void InternetChangeAvatar::ChangeAvatar() {
    if (!hooks.chooseAvatar) return;
    hooks.chooseAvatar([this](int index) { Chosen(index); });
}

void InternetChangeAvatar::Chosen(int index) {
    if (picture && hooks.avatarPicture) picture->picture = hooks.avatarPicture(index);
    // The handler captures the index alone and reaches the account through LoginMaster, so it does
    // not depend on this object.
    request_ = Backend::Function("userSet", {{"avatar", index}}, [index](const Backend::Result& r) {
        if (!r.ok) {
            vm::Log::Info("InternetChangeAvatar: the avatar was not stored: " + r.message);
            return;
        }
        // The account may be empty by the time the answer comes, and then there is nothing to
        // update.
        if (!LoginMaster::login) return;
        LoginJson changed = *LoginMaster::login;
        changed.icon = index;
        // The file is replaced whole; the account in memory follows only once it is written.
        if (LoginJson::Save(changed))
            LoginMaster::login = changed;
        else
            vm::Log::Warning("InternetChangeAvatar: the token file could not be written");
    });
}
