/*
 * Scans raw JSON text byte by byte, without parsing it, so that too deep or too large a document
 * can be refused before the parser sees it; a third function shortens the parser's own messages.
 * The two scans keep the same pair of flags, inString and escaped, so that brackets and colons in
 * quoted text are passed over.
 */
#include "publisher/json_nesting.h"

std::string JsonNestingProblem(std::string_view text, int maxDepth) {
    int depth = 0, line = 1, column = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        ++column;
        if (c == '\n') {
            ++line;
            column = 0;
        }
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > maxDepth)
                return "nested deeper than " + std::to_string(maxDepth) + " levels at line " +
                       std::to_string(line) + ", column " + std::to_string(column);
        } else if ((c == ']' || c == '}') && depth > 0) {
            // The depth > 0 test keeps stray closing brackets from driving the count negative,
            // which would allow extra nesting later.
            --depth;
        }
    }
    return {};
}

std::string JsonMembersProblem(std::string_view text, int maxMembers) {
    int members = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == ':' && ++members > maxMembers) {
            return "more than " + std::to_string(maxMembers) + " object members";
        }
    }
    return {};
}

std::string JsonParseErrorText(std::string_view what) {
    if (what.rfind("[json.exception", 0) == 0) {
        size_t close = what.find("] ");
        if (close != std::string_view::npos) what.remove_prefix(close + 2);
    }
    return std::string(what);
}
