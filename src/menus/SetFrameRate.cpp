/*
 * Writes to the shared engine object, so the latest one constructed decides the rate.
 */
#include "menus/SetFrameRate.h"

#include "platform/Engine.h"

SetFrameRate::SetFrameRate(int target) { vm::Engine::Get().targetFrameRate = target; }
