// vellumark-index: builds the game's word data from plain word lists.
//
//   vellumark-index [--quiet] WORDLIST INDEXFILE      word index (13-byte trie records)
//   vellumark-index --dict WORDLIST DICTFILE          comma-terminated dictionary asset
//
// Exit status 0 on success, 1 on any failure (with a message on standard error), 2 on bad usage.
#include <cerrno>
#include <exception>
#include <fstream>
#include <iostream>
#include <iterator>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/Files.h"
#include "words/index/RandomLibraryBuilder.h"

namespace {

int Usage() {
    std::cerr << "usage: vellumark-index [--quiet] WORDLIST INDEXFILE\n"
                 "       vellumark-index --dict WORDLIST DICTFILE\n";
    return 2;
}

// The dictionary asset holds the same words the index builder would use, in list order, each
// followed by a comma; the empty line (which the index treats as a word) is left out.
void WriteDict(const std::string& wordsPath, const std::string& dictPath) {
    errno = 0;
    std::ifstream in(wordsPath, std::ios::binary);
    if (!in) throw std::system_error(errno ? errno : EIO, std::generic_category(), "cannot open word list '" + wordsPath + "'");
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) throw std::system_error(EIO, std::generic_category(), "cannot read word list '" + wordsPath + "'");
    std::string dict;
    vm::WordListReader reader(std::move(text));
    std::string word;
    while (reader.Next(word)) {
        if (word.empty()) continue;
        dict += word;
        dict += ',';
    }
    std::string error;
    if (!vm::Files::WriteFileAtomic(dictPath, std::span(reinterpret_cast<const uint8_t*>(dict.data()), dict.size()), &error))
        throw std::system_error(EIO, std::generic_category(), "cannot write '" + dictPath + "': " + error);
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string_view> args(argv + 1, argv + argc);
    bool quiet = false, dict = false;
    while (!args.empty() && args.front().starts_with("--")) {
        if (args.front() == "--quiet") quiet = true;
        else if (args.front() == "--dict") dict = true;
        else return Usage();
        args.erase(args.begin());
    }
    if (args.size() != 2) return Usage();
    try {
        if (dict) {
            WriteDict(std::string(args[0]), std::string(args[1]));
        } else {
            std::ofstream discard;  // never opened: swallows the progress lines
            std::ostream& progress = quiet ? static_cast<std::ostream&>(discard) : std::cout;
            vm::RandomLibraryBuilder builder(progress);
            builder.Build(std::string(args[0]), std::string(args[1]));
        }
    } catch (const std::exception& e) {
        std::cout.flush();
        std::cerr << "vellumark-index: error: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
