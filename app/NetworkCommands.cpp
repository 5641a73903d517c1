/*
 * Lets a script play the web for the program: it sets what the desktop's server answers for an
 * address, switches the network on or off, and lists what came of the program's news request. The
 * serving commands all end in one helper that hands the desktop a document with its body, delay
 * and outcome. The news listing changes nothing; it reads the address from the running delegate
 * and the rest from the desktop's records.
 */
#include "app/NetworkCommands.h"

#include "app/ScriptRunner.h"
#include "platform/foundation/FileSystem.h"
#include "platform/foundation/RunLoop.h"
#include "shell/QuillaneAppDelegate.h"

namespace quillane {

namespace {

// Checks a delay and returns the complaint, or empty text when it is acceptable. Both ends are
// allowed: 0 and 86400 (24 * 60 * 60) pass, -1 and 86401 do not. The value must hold a double, or
// std::get throws, so this fits Number arguments only.
std::string seconds(const ArgValue& v) {
    const double d = std::get<double>(v);
    return d < 0 || d > 24 * 60 * 60 ? "expected 0 to 86400 seconds" : "";
}

ArgSpec delayArg() { return {"S", ArgKind::Number, true, {}, seconds}; }

void serve(ScriptRunner& r, const std::string& url, ns::Data body, double delay, bool fails) {
    sim::Desktop::ServedDocument document;
    document.body = std::move(body);
    document.delay = delay;
    document.fails = fails;
    r.desktop().serveURL(url, std::move(document));
}

void serveCommand(ScriptRunner& r, const ScriptArgs& a) {
    const std::string& text = a.text(1);
    // The body is the bytes of the text alone, without a terminating zero.
    serve(r, a.text(0), ns::Data(text.begin(), text.end()), a.number(2), false);
}

void serveFileCommand(ScriptRunner& r, const ScriptArgs& a) {
    // A served document is a page or a download, never the size of a disk.
    constexpr size_t kMaxServedFileBytes = 64 * 1024 * 1024;
    const auto path = r.resolvePath(a.text(1));
    const ns::FileContents file = ns::readFile(path, kMaxServedFileBytes);
    // Nothing is served unless the whole read succeeded. A missing file gets its own wording, and
    // other failures pass on the reader's error.
    if (file.status != ns::ReadStatus::Ok) {
        r.fail("cannot read " + path.string() + ": " +
               (file.status == ns::ReadStatus::Missing ? std::string("no such file") : file.error));
        return;
    }
    serve(r, a.text(0), ns::Data(file.bytes.begin(), file.bytes.end()), a.number(2), false);
}

// With no body argument the delay is argument 1 here, not 2 as in the other two serving commands.
void serveFailureCommand(ScriptRunner& r, const ScriptArgs& a) { serve(r, a.text(0), {}, a.number(1), true); }

// Any word but "online" would take the network down; the choice list at registration limits the
// words to the two.
void networkCommand(ScriptRunner& r, const ScriptArgs& a) { r.desktop().setNetworkOnline(a.text(0) == "online"); }

// The news address, each request for it, each notice shown with the button
// taken, and every address handed to the browser.
void printNewsCommand(ScriptRunner& r, const ScriptArgs&) {
    QuillaneAppDelegate* delegate = QuillaneAppDelegate::shared();
    if (!delegate) {
        r.fail("Quillane is not running");
        return;
    }
    const std::string url = delegate->newsURL();
    r.print("news " + url);
    int requests = 0;
    for (const std::string& requested : r.desktop().requestedURLs())
        if (requested == url) ++requests;
    r.print("requested " + std::to_string(requests) + (requests == 1 ? " time" : " times"));
    for (const sim::AlertRecord& alert : sim::Desktop::current().user().shownAlerts()) {
        // The user's record holds alerts of other kinds too, and the icon name is what marks a
        // news notice.
        if (alert.iconName != QuillaneAppDelegate::kNewsIconName) continue;
        std::string line = "notice " + ScriptRunner::quoted(alert.title) + " " + ScriptRunner::quoted(alert.message);
        for (const std::string& button : alert.buttons) line += " [" + button + "]";
        // The answer is left out of the line when none is recorded.
        if (!alert.answer.empty()) line += " answered " + ScriptRunner::quoted(alert.answer);
        r.print(line);
    }
    // Lists whatever was opened, not just addresses reached from a notice.
    for (const std::string& opened : r.desktop().openedURLs()) r.print("opened " + opened);
}

} // namespace

void registerNetworkCommands(CommandRegistry& reg) {
    // The handlers read their arguments by position, so the order of the specs here must stay in
    // step with the indexes they use.
    reg.add({"serve", {{"URL", ArgKind::Text}, {"TEXT", ArgKind::Text}, delayArg()},
             "the desktop's web server answers URL with the text, S seconds after a request", serveCommand});
    reg.add({"serve file", {{"URL", ArgKind::Text}, {"FILE", ArgKind::Path}, delayArg()},
             "the desktop's web server answers URL with the file's bytes, S seconds after a request",
             serveFileCommand});
    reg.add({"serve failure", {{"URL", ArgKind::Text}, delayArg()},
             "a request for URL fails S seconds after it was made", serveFailureCommand});
    reg.add({"network", {{"", ArgKind::Choice, false, {"online", "offline"}}},
             "the desktop's network comes up or goes away", networkCommand});
    reg.add({"print news", {},
             "the news address, how often it was requested, each notice shown with the button taken, the addresses opened",
             printNewsCommand});
}

} // namespace quillane
