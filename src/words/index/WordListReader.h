#pragma once

#include <cstddef>
#include <string>

namespace vm {

// Splits UTF-8 text into trimmed lines the way the builder reads them (LF, CR or CR LF end a
// line; a leading byte-order mark is skipped; invalid bytes become U+FFFD; Unicode white space
// is trimmed). Returns only the lines made of a-z (or empty), as the builder would use them.
// Shared with the dictionary asset generator so both agree on what a word is.
class WordListReader {
public:
    explicit WordListReader(std::string text);
    // False at the end of the text; `word` is a valid, trimmed line otherwise.
    bool Next(std::string& word);

private:
    std::string text;
    std::size_t pos = 0;
};

}  // namespace vm
