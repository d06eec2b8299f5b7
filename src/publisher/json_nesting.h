#pragma once
// Limits on JSON that comes from outside the game (remote values, settings,
// automation lines). The JSON library parses deep nesting fine but walks it
// by recursion afterwards (writing it out, comparing, copying), so a document
// nested a hundred thousand deep overflows the stack; it is refused before
// parsing instead.
#include <string>
#include <string_view>

// Deeper than any document the game reads or writes.
constexpr int kMaxJsonNesting = 64;

// Empty when no array or object in `text` is nested deeper than `maxDepth`;
// otherwise "nested deeper than N levels at line L, column C". Brackets
// inside strings do not count. Only the nesting is checked, not the syntax.
std::string JsonNestingProblem(std::string_view text, int maxDepth = kMaxJsonNesting);

// The parser's message without the library's "[json.exception...] " id:
// "parse error at line 1, column 6: syntax error while parsing ...".
std::string JsonParseErrorText(std::string_view what);

// Empty when the objects in `text` hold `maxMembers` members or fewer between
// them; otherwise "more than N object members". A document that keeps its
// keys in order looks each new key up among the ones before it, so a line of
// many thousand keys takes seconds to parse: it is refused before parsing.
// Colons inside strings do not count.
std::string JsonMembersProblem(std::string_view text, int maxMembers);
