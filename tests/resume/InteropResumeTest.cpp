// A save written by a real table is read by the .NET reference formatter, which writes it again; the
// reference's stream resumes a table that saves exactly the game's own bytes.
#include "ResumeFixture.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "game/Game_Rules.h"

namespace {

namespace fs = std::filesystem;

class InteropResume : public ResumeTest {};

TEST_F(InteropResume, TheReferenceFormattersRewriteResumesTheSameTable) {
    Game_Rules::LiteraryDisabled = false;
    NewGame({"human", "hard", "med"}, 616);
    for (int i = 0; i < 7; ++i) PlayOneTurn();
    const std::vector<uint8_t> ours = Bytes();

    const fs::path dir = fs::temp_directory_path() / ("vm_resume_interop_" + std::to_string(getpid()));
    fs::create_directories(dir);
    std::ofstream(dir / "ours.bin", std::ios::binary)
        .write(reinterpret_cast<const char*>(ours.data()), static_cast<std::streamsize>(ours.size()));
    const std::string command = std::string(VM_MONO) + " " + VM_INTEROP_EXE + " rewrite " + (dir / "ours.bin").string() +
                                " " + (dir / "theirs.bin").string();
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    std::ifstream in(dir / "theirs.bin", std::ios::binary);
    const std::vector<uint8_t> theirs{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    fs::remove_all(dir);
    ASSERT_FALSE(theirs.empty());
    EXPECT_NE(theirs, ours) << "the reference writer lays the stream out its own way";

    Resume(theirs);
    EXPECT_EQ(Bytes(), ours);
    PlayOneTurn();  // and the game goes on from it
}

}  // namespace
