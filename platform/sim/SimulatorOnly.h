#pragma once
// Every header of the simulated desktop includes this one first, by its
// name beside them, so that it is found however they were reached. The
// simulator's library gives QUILLANE_SIMULATED_DESKTOP to itself and to what
// links it (the program's front end, the tests, the benchmarks and the fuzz
// targets); the platform families and the application folders do not link
// it, so a path that reaches these headers from there anyway (relative,
// absolute, or through a header of app/ or tests/) stops the build here.
#ifndef QUILLANE_SIMULATED_DESKTOP
#error "the simulated desktop (platform/sim) is reachable only from app/, bench/, fuzz/ and tests/: call the platform's interface, whose backends the desktop implements"
#endif
