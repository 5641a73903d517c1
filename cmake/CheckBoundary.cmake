# Fails the build when code outside the simulator reaches into it: the
# platform families (platform/ without sim) and the application folders talk
# to the system only through the platform's own headers and backends.
# Run as a script: cmake -DSOURCE_DIR=... -DDIRS=platform,engine,... -P CheckBoundary.cmake
string(REPLACE "," ";" dirs "${DIRS}")
set(offenders)
foreach(dir ${dirs})
  file(GLOB_RECURSE files ${SOURCE_DIR}/${dir}/*.h ${SOURCE_DIR}/${dir}/*.cpp)
  foreach(file ${files})
    string(FIND "${file}" "${SOURCE_DIR}/platform/sim/" in_sim)
    if(in_sim EQUAL 0)
      continue()
    endif()
    file(STRINGS ${file} hits REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]platform/sim/")
    if(hits)
      file(RELATIVE_PATH rel ${SOURCE_DIR} ${file})
      list(APPEND offenders "${rel}")
    endif()
  endforeach()
endforeach()
if(offenders)
  list(JOIN offenders "\n  " text)
  message(FATAL_ERROR "Platform boundary broken: only app/, bench/, fuzz/ and tests/ may include platform/sim. "
                      "These files include it:\n  ${text}\n"
                      "Call the platform's interface instead; the simulated desktop implements its backends.")
endif()
