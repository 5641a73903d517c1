# Tests of the build itself: code of the platform families or of the
# application folders that reaches for the simulated desktop does not build,
# by whatever path it names the desktop's headers, and does not link when it
# calls the desktop without its headers. Each probe is a small library that
# takes the include paths, definitions and links of the library it stands
# in; its source lies in a folder of the build tree, from which a relative
# include climbs to the source tree as one from engine/ would. The probes
# are not part of the normal build; each test builds one and reads the
# compiler's or linker's answer. Builds in one tree must not overlap, hence
# the lock.
set(probe_root ${CMAKE_BINARY_DIR}/boundary)

# quillane_boundary_probe(<name> <context library> <library type> <source text> [<expected output>])
# Without an expected output the probe must build.
function(quillane_boundary_probe name context type text)
  set(source ${probe_root}/${name}/Probe.cpp)
  file(CONFIGURE OUTPUT ${source} CONTENT "${text}\n" @ONLY)
  add_library(boundary_probe_${name} ${type} EXCLUDE_FROM_ALL ${source})
  target_link_libraries(boundary_probe_${name} PRIVATE ${context})
  add_test(NAME build.boundary.${name}
           COMMAND ${CMAKE_COMMAND} --build ${CMAKE_BINARY_DIR} --target boundary_probe_${name})
  set_tests_properties(build.boundary.${name} PROPERTIES RESOURCE_LOCK quillane_build_tree)
  if(ARGC GREATER 4)
    set_tests_properties(build.boundary.${name} PROPERTIES PASS_REGULAR_EXPRESSION "${ARGV4}")
  endif()
endfunction()

set(guard "reachable only from app/, bench/, fuzz/ and tests/")
set(missing "(No such file or directory|file not found)")

# From engine/: the text an engineer might write to reach the desktop, and
# every header of the desktop, not only the ones that include another.
file(RELATIVE_PATH up ${probe_root}/engine_relative ${CMAKE_SOURCE_DIR})
quillane_boundary_probe(engine_plain quillane_app OBJECT "#include \"platform/sim/Desktop.h\"" "${missing}")
quillane_boundary_probe(engine_dotted quillane_app OBJECT "#include \"platform/./sim/Desktop.h\"" "${missing}")
quillane_boundary_probe(engine_relative quillane_app OBJECT "#include \"${up}/platform/sim/Desktop.h\"" "${guard}")
quillane_boundary_probe(engine_absolute quillane_app OBJECT
                        "#include \"${CMAKE_SOURCE_DIR}/platform/sim/Desktop.h\"" "${guard}")
quillane_boundary_probe(engine_front_header quillane_app OBJECT "#include \"app/ScriptRunner.h\"" "${missing}")
quillane_boundary_probe(engine_front_header_relative quillane_app OBJECT
                        "#include \"${up}/app/ScriptRunner.h\"" "${missing}|${guard}")
quillane_boundary_probe(engine_test_fixture quillane_app OBJECT
                        "#include \"tests/support/SimDesktopFixture.h\"" "${missing}")
quillane_boundary_probe(engine_test_fixture_relative quillane_app OBJECT
                        "#include \"${up}/tests/support/SimDesktopFixture.h\"" "${missing}|${guard}")
file(GLOB sim_headers CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR}/platform/sim ${CMAKE_SOURCE_DIR}/platform/sim/*.h)
foreach(header ${sim_headers})
  string(REGEX REPLACE "\\.h$" "" stem ${header})
  file(RELATIVE_PATH up ${probe_root}/engine_sim_${stem} ${CMAKE_SOURCE_DIR})
  quillane_boundary_probe(engine_sim_${stem} quillane_app OBJECT "#include \"${up}/platform/sim/${header}\"" "${guard}")
endforeach()

# The platform families stand below the desktop as well.
file(RELATIVE_PATH up ${probe_root}/platform_relative ${CMAKE_SOURCE_DIR})
quillane_boundary_probe(platform_relative quillane_platform OBJECT
                        "#include \"${up}/platform/sim/Desktop.h\"" "${guard}")

# What may build does: engine/ sees the platform and the application
# folders, and the simulator's users see the desktop.
quillane_boundary_probe(engine_own_headers quillane_app OBJECT
                        "#include \"engine/KDMacWinHandler.h\"\n#include \"platform/foundation/Geometry.h\"")
quillane_boundary_probe(front_desktop quillane_front OBJECT "#include \"platform/sim/Desktop.h\"")

# A call into the desktop that names it without its headers: the library
# of the application folders does not link the simulator, so as a shared
# library the call is left undefined and the link fails.
if(QUILLANE_SHARED_LIBS AND NOT (QUILLANE_SANITIZE AND CMAKE_CXX_COMPILER_ID MATCHES "Clang"))
  set(call "namespace sim { class Desktop { public: static Desktop& current(); }; }\nvoid probeReachesTheDesktop() { sim::Desktop::current(); }")
  quillane_boundary_probe(engine_call quillane_app SHARED "${call}" "undefined reference to .sim::Desktop::current\\(\\)")
  # The same call links where the simulator is a dependency, so the failure
  # above is the missing dependency and nothing else.
  quillane_boundary_probe(front_call quillane_front SHARED "${call}")
endif()

# The application folders stand on each other in one order; an include
# against it is refused unless cmake/FolderLayers.txt accepts it. The probe
# tree shows that a relative include counts by where it lands.
add_test(NAME build.layers
         COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR} -P ${CMAKE_SOURCE_DIR}/cmake/FolderLayers.cmake)
file(WRITE ${probe_root}/layers/engine/Probe.cpp "#include \"../shell/QuillaneAppDelegate.h\"\n")
file(WRITE ${probe_root}/layers/snapareas/Probe.h "#include \"shell/input/PTHotKeyCenter.h\"\n#include \"engine/KDHandlerHost.h\"\n")
add_test(NAME build.layers_relative
         COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${probe_root}/layers -P ${CMAKE_SOURCE_DIR}/cmake/FolderLayers.cmake)
set_tests_properties(build.layers_relative PROPERTIES
                     PASS_REGULAR_EXPRESSION "engine/Probe.cpp includes shell/QuillaneAppDelegate.h"
                     FAIL_REGULAR_EXPRESSION "snapareas/Probe.h includes")

# No function of the product is named for tests; the probe shows the check
# finds one.
add_test(NAME build.no_test_names
         COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR} -P ${CMAKE_SOURCE_DIR}/cmake/TestOnlyNames.cmake)
file(WRITE ${probe_root}/names/engine/Probe.h "void forgetEverythingForTesting();\n")
add_test(NAME build.no_test_names_probe
         COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${probe_root}/names -P ${CMAKE_SOURCE_DIR}/cmake/TestOnlyNames.cmake)
set_tests_properties(build.no_test_names_probe PROPERTIES
                     PASS_REGULAR_EXPRESSION "engine/Probe.h: void forgetEverythingForTesting")
