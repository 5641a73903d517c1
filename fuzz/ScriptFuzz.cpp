// The script: commands or errors, and the commands as echoed read back as
// the same commands.

#include "app/Script.h"
#include "app/ScriptCommands.h"
#include "fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::beginInput();
    const auto& commands = quillane::scriptCommands();
    const auto parsed = quillane::parseScript(fuzz::text(data, size), "t.qls", commands);
    // A parse that fails has to name a reason for each error.
    for (const auto& e : parsed.errors) FUZZ_CHECK(!e.message.empty(), e.text());
    if (!parsed.ok()) return 0;
    std::string echoed;
    // Each source goes on its own line, so sources a and b echo as "a\nb\n" and parse as two
    // commands again.
    for (const auto& c : parsed.script.commands) {
        FUZZ_CHECK(c.spec != nullptr, c.source);
        echoed += c.source + "\n";
    }
    const auto again = quillane::parseScript(echoed, "t.qls", commands);
    FUZZ_CHECK(again.ok(), again.errors.front().text());
    // The counts are compared first, because the loop below indexes both lists with one i.
    FUZZ_CHECK(again.script.commands.size() == parsed.script.commands.size(), echoed);
    for (size_t i = 0; i < again.script.commands.size(); ++i) {
        // Both parses used the same command table, so equal commands share one spec pointer.
        FUZZ_CHECK(again.script.commands[i].spec == parsed.script.commands[i].spec, echoed);
        FUZZ_CHECK(again.script.commands[i].source == parsed.script.commands[i].source, echoed);
    }
    return 0;
}
