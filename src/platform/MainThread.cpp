#include "platform/MainThread.h"

#include <thread>

namespace vm {
namespace {
// Static initialisation runs on the thread that starts the program.
std::thread::id mainId = std::this_thread::get_id();
}
bool IsMainThread() { return std::this_thread::get_id() == mainId; }
void MarkMainThread() { mainId = std::this_thread::get_id(); }
}
