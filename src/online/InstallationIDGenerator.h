#pragma once
#include <string>

// The installation identifier sent with sign-in and sign-up: made once per launch from the
// platform's random generator, twelve hex groups in the pattern 2-1-1-1-3.
class InstallationIDGenerator {
public:
    static inline std::string installationID;

    // When the object starts: makes the identifier unless this launch already has one.
    void Start();
    static std::string Generate();
};
