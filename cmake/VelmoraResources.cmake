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
    # The source itself too, which a generated source needs to be made first.
    list(APPEND depends ${path} ${folder_sources})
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

# velmora_module_resources(library source.r...)
#
# Compiles the sources into a module resource table and links it into the shared library
# as its ".rsrc" section, which the system's resource functions read from the file. The
# shared layouts of resources/ (such as the dialog templates') are on the include path.
function(velmora_module_resources library)
  set(sources)
  foreach(source ${ARGN})
    get_filename_component(path ${source} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    list(APPEND sources ${path})
  endforeach()
  set(table ${CMAKE_CURRENT_BINARY_DIR}/${library}.rsrc)
  set(assembly ${CMAKE_CURRENT_BINARY_DIR}/${library}-rsrc.S)
  add_custom_command(
    OUTPUT ${table}
    COMMAND rescomp -I ${CMAKE_CURRENT_SOURCE_DIR} -I ${PROJECT_SOURCE_DIR}/resources --module-table
            -o ${table} ${sources}
    DEPENDS rescomp ${sources}
    COMMENT "Compiling the resource table of ${library}"
    VERBATIM)
  file(WRITE ${assembly}.in
       "    .section .rsrc, \"a\"\n    .incbin \"${table}\"\n    .section .note.GNU-stack, \"\", @progbits\n")
  configure_file(${assembly}.in ${assembly} COPYONLY)
  set_source_files_properties(${assembly} PROPERTIES OBJECT_DEPENDS ${table})
  target_sources(${library} PRIVATE ${assembly})
endfunction()
