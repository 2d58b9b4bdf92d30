#pragma once

namespace vm {

class Scene;

// The online screen: the account panel (sign in, create an account, reset a password, sign out)
// above the signed-in account's game lists.
class InternetScene {
public:
    static void Build(Scene& scene);
};

}  // namespace vm
