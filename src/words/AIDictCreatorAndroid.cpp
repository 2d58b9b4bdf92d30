/*
 * Copies each word index asset to writable storage under its own name, and goes on after a failure
 * so that every file that fails gets its own log line. Run guards the copy with two static flags.
 */
#include "words/AIDictCreatorAndroid.h"

#include <string>

#include "platform/Files.h"
#include "platform/Log.h"
#include "words/AIWordLookup.h"

namespace vm {

bool AIDictCreatorAndroid::loaded = false;
#ifdef __ANDROID__
bool AIDictCreatorAndroid::androidPlatform = true;
#else
bool AIDictCreatorAndroid::androidPlatform = false;
#endif

void AIDictCreatorAndroid::Run() {
    if (loaded || !androidPlatform) return;
    CopyIndexes();
    // Set whatever CopyIndexes returns, so a failed copy is not tried again by a later Run.
    loaded = true;
}

bool AIDictCreatorAndroid::CopyIndexes() {
    bool ok = true;
    for (const char* name : {AIWordLookup::HardIndex, AIWordLookup::EasyIndex, AIWordLookup::MedIndex}) {
        auto bytes = Files::ReadAsset(name);
        std::string error;
        if (!bytes) {
            Log::Error(std::string("Word index ") + name + " is missing from the game's files");
            ok = false;
        } else if (!Files::WriteBytes(std::string("/") + name, *bytes, &error)) {
            Log::Error(std::string("Cannot copy word index ") + name + ": " + error);
            ok = false;
        }
    }
    return ok;
}

}  // namespace vm
