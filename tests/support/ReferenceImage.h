#pragma once
// Compares a screenshot with its reference picture under tests/reference, with a tolerance: both
// are reduced to a quarter of their size (4x4 pixel averages, which smooths out font rasterisation
// noise), then a pixel differs when a channel is off by more than `channelThreshold`, and the
// comparison fails when more than `maxDifferingFraction` of the pixels differ. On failure the
// actual (reduced) picture and a diff picture (differing pixels red over a grey copy) are written
// next to the screenshot, and the message names them.
//
// When the look is meant to change, refresh the references with scripts/refresh-screenshots
// (it runs the screenshot tests with VELLUMARK_REFRESH_SCREENSHOTS=1, which writes each reduced
// screenshot as its new reference); review the new PNGs and commit them.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace reference_image {

// The offscreen software renderer draws the same pixels run after run (no pixel differed at 0/0
// over repeated runs beside a loaded ctest -j), so the defaults only leave room for rounding on
// another processor: a changed label or card letter still fails.
struct Tolerance {
    int channelThreshold = 8;
    double maxDifferingFraction = 0.0005;
};

struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
};

inline bool Load(const std::filesystem::path& file, Picture& out) {
    SDL_Surface* loaded = IMG_Load(file.c_str());
    if (!loaded) return false;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) return false;
    out.width = rgba->w;
    out.height = rgba->h;
    out.rgba.resize(static_cast<size_t>(out.width) * out.height * 4);
    for (int y = 0; y < out.height; ++y) {
        const auto* row = static_cast<const uint8_t*>(rgba->pixels) + static_cast<ptrdiff_t>(y) * rgba->pitch;
        std::copy(row, row + out.width * 4, out.rgba.begin() + static_cast<ptrdiff_t>(y) * out.width * 4);
    }
    SDL_FreeSurface(rgba);
    return true;
}

inline bool Save(const Picture& p, const std::filesystem::path& file) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(p.rgba.data()), p.width, p.height, 32,
                                                        p.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) return false;
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    const bool ok = IMG_SavePNG(s, file.c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
}

// 4x4 averages.
inline Picture Reduce(const Picture& p) {
    Picture r;
    r.width = p.width / 4;
    r.height = p.height / 4;
    r.rgba.resize(static_cast<size_t>(r.width) * r.height * 4);
    for (int y = 0; y < r.height; ++y)
        for (int x = 0; x < r.width; ++x)
            for (int c = 0; c < 4; ++c) {
                int sum = 0;
                for (int dy = 0; dy < 4; ++dy)
                    for (int dx = 0; dx < 4; ++dx)
                        sum += p.rgba[(static_cast<size_t>(y * 4 + dy) * p.width + (x * 4 + dx)) * 4 + c];
                r.rgba[(static_cast<size_t>(y) * r.width + x) * 4 + c] = static_cast<uint8_t>(sum / 16);
            }
    return r;
}

inline std::filesystem::path ReferenceFile(const std::string& name) {
    return std::filesystem::path(VELLUMARK_REFERENCE_DIR) / (name + ".png");
}

// Empty when the screenshot matches its reference (or the reference was refreshed); else what
// went wrong and where the pictures are.
inline std::string Compare(const std::filesystem::path& screenshot, const std::string& name, Tolerance t = {}) {
    Picture shot;
    if (!Load(screenshot, shot)) return "cannot read the screenshot " + screenshot.string();
    const Picture actual = Reduce(shot);
    const std::filesystem::path reference = ReferenceFile(name);
    if (const char* refresh = std::getenv("VELLUMARK_REFRESH_SCREENSHOTS"); refresh && *refresh && *refresh != '0') {
        if (!Save(actual, reference)) return "cannot write the reference " + reference.string();
        return {};
    }
    const std::filesystem::path actualFile = screenshot.parent_path() / (name + ".actual.png");
    const std::filesystem::path diffFile = screenshot.parent_path() / (name + ".diff.png");
    Picture expected;
    if (!Load(reference, expected)) {
        Save(actual, actualFile);
        return "no reference picture " + reference.string() + " (actual: " + actualFile.string() +
               "); run scripts/refresh-screenshots to make it";
    }
    if (expected.width != actual.width || expected.height != actual.height) {
        Save(actual, actualFile);
        return "the reference " + reference.string() + " is " + std::to_string(expected.width) + "x" +
               std::to_string(expected.height) + ", the screenshot reduces to " + std::to_string(actual.width) + "x" +
               std::to_string(actual.height) + " (actual: " + actualFile.string() + ")";
    }
    Picture diff = actual;
    long differing = 0;
    const long pixels = static_cast<long>(actual.width) * actual.height;
    for (long i = 0; i < pixels; ++i) {
        const size_t o = static_cast<size_t>(i) * 4;
        int worst = 0;
        for (int c = 0; c < 3; ++c) worst = std::max(worst, std::abs(actual.rgba[o + c] - expected.rgba[o + c]));
        const bool off = worst > t.channelThreshold;
        differing += off ? 1 : 0;
        const auto grey = static_cast<uint8_t>((actual.rgba[o] + actual.rgba[o + 1] + actual.rgba[o + 2]) / 6);
        diff.rgba[o] = off ? 255 : grey;
        diff.rgba[o + 1] = off ? 0 : grey;
        diff.rgba[o + 2] = off ? 0 : grey;
        diff.rgba[o + 3] = 255;
    }
    const double fraction = static_cast<double>(differing) / static_cast<double>(pixels);
    if (fraction <= t.maxDifferingFraction) {
        // Pictures of an earlier failure would tell of a fault that is gone.
        std::error_code ec;
        std::filesystem::remove(actualFile, ec);
        std::filesystem::remove(diffFile, ec);
        return {};
    }
    Save(actual, actualFile);
    Save(diff, diffFile);
    return name + " differs from its reference in " + std::to_string(differing) + " of " + std::to_string(pixels) +
           " pixels (" + std::to_string(fraction * 100) + "%, at most " + std::to_string(t.maxDifferingFraction * 100) +
           "% allowed): actual " + actualFile.string() + ", diff " + diffFile.string() + ", reference " +
           reference.string() + ". If the look is meant to change, run scripts/refresh-screenshots.";
}

}  // namespace reference_image
