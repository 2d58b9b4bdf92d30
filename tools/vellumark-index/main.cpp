// vellumark-index: builds the game's word data from plain word lists.
//
//   vellumark-index [--quiet] WORDLIST INDEXFILE      word index (13-byte trie records)
//   vellumark-index --dict WORDLIST DICTFILE          comma-terminated dictionary asset
//   vellumark-index lookup INDEXFILE LETTERS          the words the computer's search finds for
//                                                     a hand of those letters (one card each),
//                                                     one a line, a letter that a card turned
//                                                     wild stands for in brackets: "c[a]t"
//
// Exit status 0 on success, 1 on any failure (with a message on standard error), 2 on bad usage.
#include <algorithm>
#include <cerrno>
#include <exception>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/Files.h"
#include "platform/Log.h"
#include "words/AIWordLookup.h"
#include "words/VellumarkFinder.h"
#include "words/index/NodeCache.h"
#include "words/index/WordIndexError.h"
#include "words/index/RandomLibraryBuilder.h"

namespace {

int Usage() {
    std::cerr << "usage: vellumark-index [--quiet] WORDLIST INDEXFILE\n"
                 "       vellumark-index --dict WORDLIST DICTFILE\n"
                 "       vellumark-index lookup INDEXFILE LETTERS\n";
    return 2;
}

// The search the computer seats run, on any index file.
int Lookup(const std::string& indexPath, std::string_view letters) {
    std::vector<std::string> cards;
    for (char c : letters) cards.emplace_back(1, c);
    std::unique_ptr<vm::VellumarkFinder> finder;
    try {
        finder = std::make_unique<vm::VellumarkFinder>(std::make_unique<vm::NodeCache>(indexPath));
    } catch (const vm::WordIndexError& e) {
        std::cerr << "vellumark-index: " << e.what() << '\n';
        return 1;
    }
    // The search reports a damaged index to the log and finds nothing; say so here.
    bool failed = false;
    uint64_t hook = vm::Log::messageReceived().Add([&](vm::LogType type, const std::string&, const std::string&) {
        if (type == vm::LogType::Error) failed = true;
    });
    auto words = vm::AIWordLookup::ExhustaveWordFinder(cards, finder.get());
    vm::Log::DeliverPending();
    vm::Log::messageReceived().RemoveId(hook);
    if (failed) return 1;  // the message is on standard error already
    for (const auto& w : words) {
        std::string line;
        for (size_t k = 0; k < w.letters.size(); ++k)
            line += k < w.wild.size() && w.wild[k] ? "[" + w.letters[k] + "]" : w.letters[k];
        std::cout << line << '\n';
    }
    return 0;
}

// The dictionary asset holds the same words the index builder would use, each followed by a comma;
// the empty line (which the index treats as a word) is left out. They are written in byte order,
// each once, so that the game looks them up in the file as it stands, with no sorting at start.
void WriteDict(const std::string& wordsPath, const std::string& dictPath) {
    errno = 0;
    std::ifstream in(wordsPath, std::ios::binary);
    if (!in) throw std::system_error(errno ? errno : EIO, std::generic_category(), "cannot open word list '" + wordsPath + "'");
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) throw std::system_error(EIO, std::generic_category(), "cannot read word list '" + wordsPath + "'");
    std::vector<std::string> words;
    vm::WordListReader reader(std::move(text));
    std::string word;
    while (reader.Next(word))
        if (!word.empty()) words.push_back(word);
    std::sort(words.begin(), words.end());
    words.erase(std::unique(words.begin(), words.end()), words.end());
    std::string dict;
    for (const std::string& w : words) {
        dict += w;
        dict += ',';
    }
    std::string error;
    if (!vm::Files::WriteFileAtomic(dictPath, std::span(reinterpret_cast<const uint8_t*>(dict.data()), dict.size()), &error))
        throw std::system_error(EIO, std::generic_category(), "cannot write '" + dictPath + "': " + error);
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string_view> args(argv + 1, argv + argc);
    if (!args.empty() && args[0] == "lookup") {
        if (args.size() != 3) return Usage();
        return Lookup(std::string(args[1]), args[2]);
    }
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
