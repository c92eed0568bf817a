# velmora_resources(target output source.r...)
#
# Compiles the sources (relative to the calling folder) into the resource file `output` at
# build time, under a target that is built by default. The file is rebuilt whenever the
# compiler or any .r file in the sources' folders changes, which covers the files they
# include without tracking each include. The calling folder is on the include path.
function(velmora_resources target output)
  set(sources)
  set(depends)
  foreach(source ${ARGN})
    get_filename_component(path ${source} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    get_filename_component(folder ${path} DIRECTORY)
    file(GLOB folder_sources CONFIGURE_DEPENDS ${folder}/*.r)
    list(APPEND sources ${path})
    list(APPEND depends ${folder_sources})
  endforeach()
  list(REMOVE_DUPLICATES depends)
  get_filename_component(output_folder ${output} DIRECTORY)
  file(MAKE_DIRECTORY ${output_folder})
  add_custom_command(
    OUTPUT ${output}
    COMMAND rescomp -I ${CMAKE_CURRENT_SOURCE_DIR} -o ${output} ${sources}
    DEPENDS rescomp ${depends}
    COMMENT "Compiling resources into ${output}"
    VERBATIM)
  add_custom_target(${target} ALL DEPENDS ${output})
endfunction()
