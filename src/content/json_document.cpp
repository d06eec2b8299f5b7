/*
 * Turns JSON text into one flat array of values and looks up members in it. Parse copies the text
 * into a buffer the document owns, runs JsonParser over it, and links containers to their children
 * once the array has stopped growing. The parser keeps finished values on a stack beside their
 * siblings and moves them to the document when their container closes, so children come before
 * their parent and the root is last. Objects are sorted at that moment, and find relies on that
 * order. A refused text gives a null result.
 */
#include "content/json_document.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <limits>
#include <nlohmann/json.hpp>

namespace content {

// A value that is no number gives 0.0, so a caller needs is_number() to tell it from a real zero.
// Whole numbers beyond 2^53 may be rounded.
double JsonValue::number() const {
    switch (type_) {
        case Type::Integer:
            return static_cast<double>(integer_);
        case Type::Unsigned:
            return static_cast<double>(unsigned_);
        case Type::Float:
            return float_;
        default:
            return 0.0;
    }
}

const JsonValue* JsonValue::find(std::string_view key) const {
    if (type_ != Type::Object) return nullptr;
    // The search needs the key order that Close sets up. It stops at the first key not less than
    // the one wanted, so an absent key lands on a neighbour: "b" among "a" and "c" stops at "c",
    // and the equality test below turns that into null.
    const JsonValue* it = std::lower_bound(
        begin(), end(), key, [](const JsonValue& v, std::string_view k) { return v.key_ < k; });
    return it != end() && it->key_ == key ? it : nullptr;
}

// One pass over the text without recursion, so no nesting depth can exhaust
// the stack: the values of the containers still open wait on `pending_`, and
// a container's members move to the document, side by side, when it closes.
class JsonParser {
  public:
    // The text buffer must already be allocated and must stay where it is, as the cursor and the
    // string views point into it.
    JsonParser(JsonDocument& doc, std::size_t size) : doc_(doc), p_(doc.text_.get()) {
        end_ = p_ + size;
    }

    bool Run() {
        if (end_ - p_ >= 3 && std::memcmp(p_, "\xEF\xBB\xBF", 3) == 0) p_ += 3;
        // Each round reads one scalar or opens one container. The inner loop then hands finished
        // values upwards until a ',' calls for another value or the root is done.
        for (;;) {
            SkipSpace();
            JsonValue value;
            if (p_ == end_) return false;
            if (*p_ == '[' || *p_ == '{') {
                const bool object = *p_ == '{';
                ++p_;
                SkipSpace();
                // An empty container is whole at once and never goes on open_. A closing bracket
                // is looked for here but not after a ',', which is why "[1,]" is refused: the ']'
                // is then read as a number and fails.
                if (p_ != end_ && *p_ == (object ? '}' : ']')) {
                    ++p_;
                    value.type_ = object ? JsonValue::Type::Object : JsonValue::Type::Array;
                } else {
                    // The start is kept as an index because pending_ may reallocate while the
                    // members are pushed.
                    open_.push_back({static_cast<std::uint32_t>(pending_.size()), object, {}});
                    if (object && !ReadKey(open_.back().key)) return false;
                    continue;
                }
            } else if (!ReadScalar(value)) {
                return false;
            }
            // `value` is whole: it joins its container, which may close in turn.
            for (;;) {
                if (open_.empty()) {
                    SkipSpace();
                    // The general library takes a NUL byte for the end of the text.
                    if (p_ != end_ && *p_ != '\0') return false;
                    // The root is stored after all its descendants, which is what lets root() take
                    // the last value.
                    doc_.values_.push_back(value);
                    return true;
                }
                Open& open = open_.back();
                // In an array open.key stays empty. A container that has just closed comes back
                // from Close without a key and is given its own here on the next turn.
                value.key_ = open.key;
                pending_.push_back(value);
                SkipSpace();
                if (p_ == end_) return false;
                if (*p_ == ',') {
                    ++p_;
                    if (open.object && !ReadKey(open.key)) return false;
                    break;
                }
                if (*p_ != (open.object ? '}' : ']')) return false;
                ++p_;
                // Close pops open_, so the reference `open` must not be used after this call; the
                // next turn takes the new top.
                if (!Close(value)) return false;
            }
        }
    }

  private:
    struct Open {
        std::uint32_t first;  // its first member on pending_
        bool object;
        std::string_view key;  // the key of the member being read
    };

    void SkipSpace() {
        while (p_ != end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) ++p_;
    }

    // After '{' or ',' in an object: the key and its colon.
    bool ReadKey(std::string_view& key) {
        SkipSpace();
        if (p_ == end_ || *p_ != '"' || !ReadString(key)) return false;
        SkipSpace();
        if (p_ == end_ || *p_ != ':') return false;
        ++p_;
        return true;
    }

    // Moves the open container's members to the document; `value` becomes the container.
    bool Close(JsonValue& value) {
        // A copy, because pop_back destroys the element.
        Open open = open_.back();
        open_.pop_back();
        // Everything from here to the end of pending_ belongs to this container: inner containers
        // have already moved their members out and left one value each.
        auto first = pending_.begin() + open.first;
        if (open.object) {
            // In key order, a repeated key keeping the value written last.
            auto byKey = [](const JsonValue& a, const JsonValue& b) { return a.key_ < b.key_; };
            // Most objects are a few keys: a stable insertion sort needs no buffer.
            if (pending_.end() - first > 32) {
                // Both sorts must be stable, since the step below takes the last of several equal
                // keys to be the one written last.
                std::stable_sort(first, pending_.end(), byKey);
            } else {
                for (auto it = first + 1; it < pending_.end(); ++it)
                    for (auto at = it; at != first && byKey(*at, *(at - 1)); --at)
                        std::iter_swap(at, at - 1);
            }
            // Drops each entry that is followed by one with the same key. The members a:1, b:2,
            // a:3 sort to a:1, a:3, b:2; the first is skipped and a:3, b:2 remain, so the object's
            // size is 2.
            auto out = first;
            for (auto it = first; it != pending_.end(); ++it) {
                if (it + 1 != pending_.end() && (it + 1)->key_ == it->key_) continue;
                *out++ = *it;
            }
            pending_.erase(out, pending_.end());
        }
        // Indexes and counts are stored in 32 bits, so a document with too many values is refused
        // before the casts below could cut one short.
        if (doc_.values_.size() + (pending_.end() - first) >=
            std::numeric_limits<std::uint32_t>::max())
            return false;
        // `value` still holds the last member, which is already on pending_. Starting afresh keeps
        // its key and contents out of the container.
        value = JsonValue();
        value.type_ = open.object ? JsonValue::Type::Object : JsonValue::Type::Array;
        value.first_ = static_cast<std::uint32_t>(doc_.values_.size());
        value.count_ = static_cast<std::uint32_t>(pending_.end() - first);
        // first_ was taken before this insert and so names the first member. For [1,[2,3]] the
        // inner pair lands at 0 and 1, then the 1 and the inner array at 2 and 3, and the root at
        // 4.
        doc_.values_.insert(doc_.values_.end(), first, pending_.end());
        pending_.erase(first, pending_.end());
        return true;
    }

    bool ReadLiteral(std::string_view word) {
        // The length test comes first so that a cut-off "tru" is not compared past the end. What
        // follows the word is left to Run, which refuses "truex" at the 'x'.
        if (static_cast<std::size_t>(end_ - p_) < word.size() ||
            std::memcmp(p_, word.data(), word.size()) != 0)
            return false;
        p_ += word.size();
        return true;
    }

    bool ReadScalar(JsonValue& value) {
        // Run has made sure there is a byte to look at. The cases for false and null set less
        // because a fresh value is already Null with boolean_ false.
        switch (*p_) {
            case '"':
                value.type_ = JsonValue::Type::String;
                return ReadString(value.text_);
            case 't':
                value.type_ = JsonValue::Type::Bool;
                value.boolean_ = true;
                return ReadLiteral("true");
            case 'f':
                value.type_ = JsonValue::Type::Bool;
                return ReadLiteral("false");
            case 'n':
                return ReadLiteral("null");
            default:
                return ReadNumber(value);
        }
    }

    static bool IsDigit(char c) { return c >= '0' && c <= '9'; }

    // Walks the JSON grammar by hand and converts the span afterwards, because from_chars alone
    // would also take forms JSON forbids, such as "1." or "inf".
    bool ReadNumber(JsonValue& value) {
        const char* start = p_;
        if (p_ != end_ && *p_ == '-') ++p_;
        if (p_ == end_ || !IsDigit(*p_)) return false;
        // A leading zero stands alone: in "012" the number ends after the 0, and Run then refuses
        // the 1.
        if (*p_ == '0')
            ++p_;
        else
            while (p_ != end_ && IsDigit(*p_)) ++p_;
        const char* intEnd = p_;
        bool whole = true;
        if (p_ != end_ && *p_ == '.') {
            whole = false;
            ++p_;
            if (p_ == end_ || !IsDigit(*p_)) return false;
            while (p_ != end_ && IsDigit(*p_)) ++p_;
        }
        const char* mantissaEnd = p_;
        long long exponent = 0;
        if (p_ != end_ && (*p_ == 'e' || *p_ == 'E')) {
            whole = false;
            ++p_;
            bool negative = false;
            if (p_ != end_ && (*p_ == '+' || *p_ == '-')) negative = *p_++ == '-';
            if (p_ == end_ || !IsDigit(*p_)) return false;
            // The cap keeps a long run of exponent digits from overflowing. The number is used
            // just to tell too large from too small below; from_chars reads the exponent for
            // itself.
            for (; p_ != end_ && IsDigit(*p_); ++p_)
                exponent = std::min(exponent * 10 + (*p_ - '0'), 1'000'000'000LL);
            if (negative) exponent = -exponent;
        }
        // A fraction or an exponent makes a Float even when the amount is whole, so 2.0 and 1e3 do
        // not count as whole numbers.
        if (whole) {
            if (*start == '-') {
                std::int64_t n = 0;
                if (std::from_chars(start, p_, n).ec == std::errc()) {
                    value.type_ = JsonValue::Type::Integer;
                    value.integer_ = n;
                    return true;
                }
            } else {
                std::uint64_t n = 0;
                if (std::from_chars(start, p_, n).ec == std::errc()) {
                    // 9223372036854775807 is still Integer and 9223372036854775808 is Unsigned, so
                    // integer() holds for every value up to the signed limit.
                    if (n <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
                        value.type_ = JsonValue::Type::Integer;
                        value.integer_ = static_cast<std::int64_t>(n);
                    } else {
                        value.type_ = JsonValue::Type::Unsigned;
                        value.unsigned_ = n;
                    }
                    return true;
                }
            }
            // Past 64 bits a whole number is read as a double, as the general library does.
        }
        value.type_ = JsonValue::Type::Float;
        auto [ptr, ec] = std::from_chars(start, p_, value.float_);
        if (ec == std::errc::result_out_of_range) {
            // Beyond a double either way. Too large is refused, as the general
            // library refuses it ("number overflow"); too small is zero. The
            // leading digit's power of ten tells which.
            const char* digits = *start == '-' ? start + 1 : start;
            long long lead = 0;
            bool seen = false;
            // Counts the zeros before the first nonzero digit on both sides of the point. If there
            // is no such digit, `seen` stays false and the number is zero whatever its exponent.
            for (const char* c = digits; c != mantissaEnd; ++c) {
                if (*c == '.') continue;
                if (*c != '0') {
                    seen = true;
                    break;
                }
                ++lead;
            }
            const long long intDigits = intEnd - digits;
            // The sum is the power of ten of the first nonzero digit. For 1e400 it is 1 - 1 - 0 +
            // 400 = 400, which is refused; for 0.001e-400 it is 1 - 1 - 3 - 400 = -403, which is
            // read as zero.
            if (seen && intDigits - 1 - lead + exponent > 0) return false;
            value.float_ = *start == '-' ? -0.0 : 0.0;
        } else if (ec != std::errc() || ptr != p_) {
            return false;
        }
        return true;
    }

    // Continuation bytes of a UTF-8 sequence whose second byte lies in [lo, hi].
    bool ReadContinuation(int more, unsigned char lo, unsigned char hi) {
        // This covers every byte looked at below, and p_ moves on once they have all passed.
        if (end_ - p_ < more) return false;
        auto b = static_cast<unsigned char>(*p_);
        if (b < lo || b > hi) return false;
        for (int i = 1; i < more; ++i) {
            auto c = static_cast<unsigned char>(p_[i]);
            if (c < 0x80 || c > 0xBF) return false;
        }
        p_ += more;
        return true;
    }

    // One UTF-8 sequence starting at a byte >= 0x80 (already consumed as `lead`).
    bool ReadUtf8(unsigned char lead) {
        // The narrowed second bytes keep out overlong forms (after E0 and F0), surrogates (after
        // ED) and code points above 10FFFF (after F4). Stray continuation bytes and the leads C0,
        // C1 and F5 upwards match no case.
        if (lead >= 0xC2 && lead <= 0xDF) return ReadContinuation(1, 0x80, 0xBF);
        if (lead == 0xE0) return ReadContinuation(2, 0xA0, 0xBF);
        if ((lead >= 0xE1 && lead <= 0xEC) || lead == 0xEE || lead == 0xEF)
            return ReadContinuation(2, 0x80, 0xBF);
        if (lead == 0xED) return ReadContinuation(2, 0x80, 0x9F);
        if (lead == 0xF0) return ReadContinuation(3, 0x90, 0xBF);
        if (lead >= 0xF1 && lead <= 0xF3) return ReadContinuation(3, 0x80, 0xBF);
        if (lead == 0xF4) return ReadContinuation(3, 0x80, 0x8F);
        return false;
    }

    // Takes exactly four digits, the highest first: "00e9" gives 14 * 16 + 9 = 233. On a bad digit
    // p_ has already moved, which does no harm because a failure ends the whole parse.
    bool ReadHex4(unsigned& out) {
        if (end_ - p_ < 4) return false;
        out = 0;
        for (int i = 0; i < 4; ++i) {
            char c = *p_++;
            unsigned d;
            if (c >= '0' && c <= '9')
                d = static_cast<unsigned>(c - '0');
            else if (c >= 'a' && c <= 'f')
                d = static_cast<unsigned>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F')
                d = static_cast<unsigned>(c - 'A' + 10);
            else
                return false;
            out = out * 16 + d;
        }
        return true;
    }

    // Writes one code point as UTF-8 and moves write_ past it: 0xE9 becomes the bytes C3 A9. It
    // has no bounds check and relies on the escape being longer than its result: six characters
    // give at most three bytes, and a pair's twelve give four.
    void Put(unsigned cp) {
        char*& w = write_;
        if (cp < 0x80) {
            *w++ = static_cast<char>(cp);
        } else if (cp < 0x800) {
            *w++ = static_cast<char>(0xC0 | (cp >> 6));
            *w++ = static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            *w++ = static_cast<char>(0xE0 | (cp >> 12));
            *w++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            *w++ = static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            *w++ = static_cast<char>(0xF0 | (cp >> 18));
            *w++ = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            *w++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            *w++ = static_cast<char>(0x80 | (cp & 0x3F));
        }
    }

    // At the opening quote. A string without escapes is a view of the text;
    // one with escapes is decoded into the document's second buffer, which
    // is as long as the text since decoding never lengthens a string.
    bool ReadString(std::string_view& out) {
        ++p_;
        const char* start = p_;
        char* copy = nullptr;  // where the decoded string starts, once an escape is seen
        for (;;) {
            if (p_ == end_) return false;
            auto c = static_cast<unsigned char>(*p_);
            if (c == '"') break;
            // JSON wants control characters escaped, so a raw line break or tab inside the quotes
            // is refused.
            if (c < 0x20) return false;
            if (c == '\\') {
                if (!copy) {
                    // The buffer is allocated once, at the document's first escape, and never
                    // again, since earlier strings are views into it. write_ runs on from string
                    // to string.
                    if (!doc_.unescaped_) {
                        doc_.unescaped_ = std::make_unique_for_overwrite<char[]>(
                            static_cast<std::size_t>(end_ - doc_.text_.get()));
                        write_ = doc_.unescaped_.get();
                    }
                    copy = write_;
                    // The plain characters before the first escape were only passed over so far,
                    // so they are copied now; from here on each character is appended as it is
                    // read.
                    std::memcpy(write_, start, static_cast<std::size_t>(p_ - start));
                    write_ += p_ - start;
                }
                ++p_;
                if (p_ == end_) return false;
                char e = *p_++;
                switch (e) {
                    case '"':
                    case '\\':
                    case '/':
                        *write_++ = e;
                        break;
                    case 'b':
                        *write_++ = '\b';
                        break;
                    case 'f':
                        *write_++ = '\f';
                        break;
                    case 'n':
                        *write_++ = '\n';
                        break;
                    case 'r':
                        *write_++ = '\r';
                        break;
                    case 't':
                        *write_++ = '\t';
                        break;
                    case 'u': {
                        unsigned cp = 0;
                        if (!ReadHex4(cp)) return false;
                        // A low surrogate is valid only as the second half of a pair, which is
                        // read below.
                        if (cp >= 0xDC00 && cp <= 0xDFFF) return false;
                        if (cp >= 0xD800 && cp <= 0xDBFF) {
                            unsigned low = 0;
                            if (end_ - p_ < 2 || p_[0] != '\\' || p_[1] != 'u') return false;
                            p_ += 2;
                            if (!ReadHex4(low) || low < 0xDC00 || low > 0xDFFF) return false;
                            // Each half carries ten bits. D83D and DE00 give 0x10000 + (0x3D <<
                            // 10) + 0x200 = 0x1F600.
                            cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                        }
                        Put(cp);
                        break;
                    }
                    default:
                        return false;
                }
                continue;
            }
            // `from` marks the first byte, so that a sequence of several bytes is copied whole
            // once ReadUtf8 has checked it.
            const char* from = p_;
            ++p_;
            if (c >= 0x80 && !ReadUtf8(c)) return false;
            if (copy) {
                std::memcpy(write_, from, static_cast<std::size_t>(p_ - from));
                write_ += p_ - from;
            }
        }
        // Taken before the closing quote is passed, as p_ marks the end of an unescaped string.
        out = copy ? std::string_view(copy, static_cast<std::size_t>(write_ - copy))
                   : std::string_view(start, static_cast<std::size_t>(p_ - start));
        ++p_;
        return true;
    }

    JsonDocument& doc_;
    const char* p_;
    const char* end_;
    char* write_ = nullptr;
    std::vector<JsonValue> pending_;
    std::vector<Open> open_;
};

std::optional<JsonDocument> JsonDocument::Parse(std::string text, std::string* error) {
    JsonDocument doc;
    doc.text_ = std::make_unique_for_overwrite<char[]>(text.size() + 1);
    // Room for every value of a typical content file at once: about one value every 8 bytes.
    doc.values_.reserve(text.size() / 8 + 1);
    // The text is copied rather than taken over because the error path below parses `text` again.
    std::memcpy(doc.text_.get(), text.data(), text.size());
    if (JsonParser(doc, text.size()).Run()) {
        // While values were being added the array could reallocate, so children were known by
        // index. Now the addresses are final, and moving the document keeps them because the
        // vector's heap block moves along.
        for (JsonValue& v : doc.values_)
            if (v.type_ == JsonValue::Type::Array || v.type_ == JsonValue::Type::Object)
                v.children_ = doc.values_.data() + v.first_;
        return doc;
    }
    // The second parse is made only for a caller that wants a message. If the library accepts the
    // text after all, as it may when the limit on values was hit, the fixed message is used.
    if (error) {
        try {
            nlohmann::json accepted = nlohmann::json::parse(text);
            (void)accepted;
            *error = "parse error: the text could not be read";
        } catch (const nlohmann::json::exception& e) {
            // A syntax error, or a number past a double ("number overflow parsing '1e400'").
            // The library's message starts with its own error id in brackets; the rest says where.
            std::string_view what = e.what();
            if (size_t close = what.find("] ");
                what.rfind("[json.exception", 0) == 0 && close != std::string_view::npos)
                what.remove_prefix(close + 2);
            *error = std::string(what);
        }
    }
    return std::nullopt;
}

}  // namespace content
