# Include paths that hold only some folders of the source tree.
#
# Sources include each other by their path from the top of the tree
# ("engine/KDMacWinHandler.h", "platform/sim/Desktop.h"), so the top itself
# would put every folder, the simulated desktop included, on every library's
# include path. Each library instead gets a folder of the build tree that
# links just the source folders it may include.
#
#   quillane_include_tree(<name> <folder>...)  sets QUILLANE_INCLUDE_TREE_<name>
function(quillane_include_tree name)
  set(tree ${CMAKE_BINARY_DIR}/include/${name})
  foreach(folder ${ARGN})
    set(source ${CMAKE_SOURCE_DIR}/${folder})
    set(link ${tree}/${folder})
    if(IS_SYMLINK ${link})
      file(READ_SYMLINK ${link} current)
      if(current STREQUAL source)
        continue()
      endif()
      # Only the link goes; the folder it named is left alone.
      file(REMOVE ${link})
    elseif(EXISTS ${link})
      message(FATAL_ERROR "${link} is in the way of an include link to ${source}")
    endif()
    get_filename_component(parent ${link} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${source} ${link} SYMBOLIC)
  endforeach()
  set(QUILLANE_INCLUDE_TREE_${name} ${tree} PARENT_SCOPE)
endfunction()
