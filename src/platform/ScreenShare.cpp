/*
 * Keeps one sharing package for the process, making the local one on first use.
 */
#include "platform/ScreenShare.h"

#include "platform/LocalScreenShare.h"

namespace vm {
namespace {
std::unique_ptr<ScreenShare>& installed() {
    static std::unique_ptr<ScreenShare> package;
    return package;
}
}  // namespace

ScreenShare& ScreenShare::Get() {
    if (!installed()) installed() = std::make_unique<LocalScreenShare>();
    return *installed();
}

// Destroys the previous package; after null, Get makes a local one.
void ScreenShare::Install(std::unique_ptr<ScreenShare> package) { installed() = std::move(package); }

}  // namespace vm
