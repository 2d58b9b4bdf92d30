/*
 * Returns the browser call's own result, so the caller can react to failure.
 */
#include "menus/OpenURL.h"

#include "platform/SystemBrowser.h"

bool OpenURL::Open() const { return vm::SystemBrowser::Open(URL); }
