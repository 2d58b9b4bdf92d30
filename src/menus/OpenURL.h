#pragma once
#include <string>

// A button's web link: Open() shows `URL` in the system's browser.
class OpenURL {
public:
    std::string URL;
    bool Open() const;
};
