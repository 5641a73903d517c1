/*
 * Turns script text into commands that are ready to run, or into a list of errors. The text is cut
 * into lines, each line into tokens, the leading tokens are looked up in the registry and the rest
 * are bound to that command's arguments. A bad line adds one error and parsing goes on, so a
 * single pass reports the first problem of each bad line. The parsed commands keep pointers into
 * the registry, which therefore has to outlive them.
 */
#include "app/Script.h"

#include "platform/foundation/FileSystem.h"

namespace quillane {

namespace {

// A carriage return counts as a space, so lines ending in "\r\n" parse like those ending in "\n".
// The newline itself is absent because parseScript has already split on it.
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

// For a text of nothing but spaces, b runs up to e and the result is empty.
std::string trimmed(std::string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && isSpace(s[b])) ++b;
    while (e > b && isSpace(s[e - 1])) --e;
    return std::string(s.substr(b, e - b));
}

} // namespace

std::string ScriptError::text() const {
    return line > 0 ? file + ":" + std::to_string(line) + ": " + message : file + ": " + message;
}

// The line focus "A # B" # note gives the tokens focus and A # B, and the source focus "A # B".
// The source pointer may be null; tokens and error may not. After a failure, tokens holds what was
// read before the bad spot and source is left as it was.
bool tokenizeLine(std::string_view line, std::vector<ScriptToken>* tokens, std::string* source,
                  std::string* error) {
    tokens->clear();
    size_t i = 0, end = line.size();
    while (i < line.size()) {
        const char c = line[i];
        if (isSpace(c)) {
            ++i;
            continue;
        }
        if (c == '#') {
            // Reached just between tokens, so a "#" inside a string does not cut the line. The
            // position is kept to leave the comment out of the source.
            end = i;
            break;
        }
        ScriptToken tok;
        if (c == '"') {
            const size_t start = i;
            // Set apart from the text so that "" still gives a token, an empty one, and so that a
            // quoted word is not taken for a command name in the error messages.
            tok.quoted = true;
            ++i;
            bool closed = false;
            while (i < line.size()) {
                const char d = line[i++];
                if (d == '"') {
                    closed = true;
                    break;
                }
                // Just these two pairs are escapes. In "a\nb" the backslash and the n both stay as
                // typed, and a backslash that ends the line is kept as text, leaving the string
                // open.
                if (d == '\\' && i < line.size() && (line[i] == '"' || line[i] == '\\')) {
                    tok.text += line[i++];
                    continue;
                }
                tok.text += d;
            }
            if (!closed) {
                *error = "string not closed: " + std::string(line.substr(start));
                return false;
            }
            // Without this check "a"b would split into two tokens with no space between them. A
            // comment may follow the closing quote directly.
            if (i < line.size() && !isSpace(line[i]) && line[i] != '#') {
                *error = "expected a space after the string \"" + tok.text + "\"";
                return false;
            }
        } else {
            // A "#" ends a word even without a space before it: wait 1#x gives the tokens wait and
            // 1.
            while (i < line.size() && !isSpace(line[i]) && line[i] != '#') {
                if (line[i] == '"') {
                    *error = "quote inside a word: " + tok.text + "\"";
                    return false;
                }
                tok.text += line[i++];
            }
        }
        tokens->push_back(std::move(tok));
    }
    if (source) *source = trimmed(line.substr(0, end));
    return true;
}

ParsedScript parseScript(std::string_view text, const std::string& file, const CommandRegistry& registry) {
    ParsedScript result;
    result.script.file = file;
    // A UTF-8 byte order mark would otherwise become part of the first word and make that command
    // unknown.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    int number = 0;
    size_t pos = 0;
    // Setting pos to one past the size ends the loop after the last line. For "a\nb", of size 3,
    // pos goes 0, 2, 4. A text that ends in a newline yields one more, empty line, which is
    // skipped.
    while (pos <= text.size()) {
        const size_t nl = text.find('\n', pos);
        const std::string_view line = text.substr(pos, nl == std::string_view::npos ? nl : nl - pos);
        pos = nl == std::string_view::npos ? text.size() + 1 : nl + 1;
        ++number;
        // Captures the line number by reference, so each error carries the number of the line in
        // hand. The caller still has to continue to the next line itself.
        auto fail = [&](std::string message) { result.errors.push_back({file, number, std::move(message)}); };

        if (line.find('\0') != std::string_view::npos) {
            fail("NUL character in line");
            continue;
        }
        std::vector<ScriptToken> tokens;
        std::string source, why;
        if (!tokenizeLine(line, &tokens, &source, &why)) {
            fail(why);
            continue;
        }
        if (tokens.empty()) continue;

        size_t words = 0;
        // A command name can be more than one word, as "print windows" is; words receives how many
        // tokens it took, and the arguments start after them.
        const CommandSpec* spec = registry.find(tokens, &words);
        if (!spec) {
            if (tokens[0].quoted) {
                fail("expected a command, got the string \"" + tokens[0].text + "\"");
                continue;
            }
            // If the first word begins known commands, the whole line is quoted together with
            // their names, since the mistake is then likely to be in a later word.
            const auto longer = registry.startingWith(tokens[0].text);
            if (!longer.empty()) {
                std::string names;
                for (const auto* s : longer) names += (names.empty() ? "" : ", ") + s->name;
                fail("unknown command \"" + source + "\" (known: " + names + ")");
            } else {
                fail("unknown command \"" + tokens[0].text + "\"");
            }
            continue;
        }
        const std::vector<ScriptToken> args(tokens.begin() + static_cast<std::ptrdiff_t>(words), tokens.end());
        ScriptCommand cmd;
        // Bound and checked now, so a wrong argument is found before the script's first command
        // runs.
        if (!CommandRegistry::bind(*spec, args, &cmd.args, &why)) {
            fail(why);
            continue;
        }
        cmd.spec = spec;
        cmd.line = number;
        cmd.source = std::move(source);
        result.script.commands.push_back(std::move(cmd));
    }
    return result;
}

ParsedScript loadScript(const std::string& path, const CommandRegistry& registry) {
    // Scripts are typed by hand; anything this large is not one.
    constexpr size_t kMaxScriptBytes = 16 * 1024 * 1024;
    const ns::FileContents file = ns::readFile(path, kMaxScriptBytes, ns::FileKinds::PipesToo);
    if (file.status != ns::ReadStatus::Ok) {
        ParsedScript r;
        r.script.file = path;
        r.errors.push_back({path, 0, "cannot read the script: " + (file.status == ns::ReadStatus::Missing
                                                                        ? std::string("no such file")
                                                                        : file.error)});
        return r;
    }
    return parseScript(file.bytes, path, registry);
}

} // namespace quillane
