#pragma once
// A language file: plain UTF-8 text, line n (from 0) is the text of line
// number n. Lines end at a line feed; the file's last line feed ends its last
// line rather than starting an empty one. Files live under the resource root
// as "Localization/<Language>.txt", English being the reference every other
// file is checked against.
#include <string>
#include <string_view>
#include <vector>

namespace language_file {

// The resource path of a language's file ("Localization/Turkish").
std::string ResourcePath(std::string_view language);
std::vector<std::string> SplitLines(std::string_view text);
// Whether `text` is well-formed UTF-8 (no overlong forms, surrogates or values past U+10FFFF).
bool IsUtf8(std::string_view text);

// What is wrong with the lines of `name`, one message each, measured against
// the English lines (pass `english` empty to check English itself): text that
// is not UTF-8, a carriage return, an empty line where English has text, a
// different number of lines, a "{0}" that English has and the file lacks or
// the other way round.
std::vector<std::string> Check(std::string_view name, const std::vector<std::string>& lines,
                               const std::vector<std::string>& english);

// The languages of the 37 slots that ship a file, English first.
std::vector<std::string> ShippedLanguages();
// Check() over every shipped file; a missing English file is itself a problem.
std::vector<std::string> CheckShipped();

}  // namespace language_file
