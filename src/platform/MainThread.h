#pragma once

namespace vm {
// The thread that first touched the engine is the main thread; all game logic runs there.
bool IsMainThread();
void MarkMainThread();
}
