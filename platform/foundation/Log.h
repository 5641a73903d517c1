#pragma once
// The system log: plain lines without levels. Every line is kept so tests can
// read what was logged, and an echo (the quillane program's output) may watch.

#include <functional>
#include <string>
#include <vector>

namespace ns {

void log(const std::string& line);

std::vector<std::string> logLines();
// True when some logged line contains the text.
bool logContains(const std::string& text);
void clearLog();

using LogEcho = std::function<void(const std::string&)>;
void setLogEcho(LogEcho echo); // empty function turns the echo off

} // namespace ns
