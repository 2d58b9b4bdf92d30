#pragma once
// A screenshot test's one step: the last drawn frame saved as screenshots/NAME.png under the
// test's working folder (for a person to look at) and compared with tests/reference/NAME.png.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/Renderer.h"
#include "support/ReferenceImage.h"

namespace reference_image {

inline std::filesystem::path ScreenshotFile(const std::string& name) {
    return std::filesystem::absolute("screenshots") / (name + ".png");
}

// Non-fatal on a differing picture, so that every shot of a test gets its actual and diff files.
inline void ShootAndCompare(vm::Renderer& renderer, const std::string& name, Tolerance t = {}) {
    const std::filesystem::path file = ScreenshotFile(name);
    std::string error;
    ASSERT_TRUE(renderer.Screenshot(file, &error)) << error;
    EXPECT_EQ(Compare(file, name, t), "");
}

}  // namespace reference_image
