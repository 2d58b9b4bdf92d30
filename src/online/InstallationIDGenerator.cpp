/*
 * Builds an identifier from random hex groups and keeps it in a static string, so later Start
 * calls find it and leave it alone.
 */
#include "online/InstallationIDGenerator.h"

#include <cmath>
#include <cstdio>

#include "platform/Random.h"

namespace {
// floor(u * 65536 + 1) in lower-case hex without leading zeros: "1" to "10000".
std::string group() {
    // A random value of 0.5 gives 32769, so the group is "8001".
    auto v = static_cast<unsigned>(std::floor(vm::Random::value() * 65536.0 + 1.0));
    char buf[16];
    std::snprintf(buf, sizeof buf, "%x", v);
    return buf;
}
}  // namespace

std::string InstallationIDGenerator::Generate() {
    return group() + group() + "-" + group() + "-" + group() + "-" + group() + "-" + group() + group() + group();
}

void InstallationIDGenerator::Start() {
    if (installationID.empty()) installationID = Generate();
}
