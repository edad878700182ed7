# The resource library tovrin.dll is built from assets/manifest.txt. Generators are
# build-time tools run as `<tool> <output-folder>`; their outputs land in QB_GEN_DIR,
# which the manifest names as $GEN.
set(QB_GEN_DIR ${CMAKE_BINARY_DIR}/gen)
set(QB_TOOLS_BIN_DIR ${CMAKE_BINARY_DIR}/tool-bin)
file(MAKE_DIRECTORY ${QB_GEN_DIR})

# Build-time tools stay out of bin/, which holds what the program ships with.
function(qb_tool target)
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${QB_TOOLS_BIN_DIR})
  qb_warnings(${target})
endfunction()

# qb_asset_generator(<tool-target> OUTPUTS <file> ...): runs the tool into QB_GEN_DIR
# whenever the tool changes, and makes tovrin.dll wait for (and depend on) its outputs.
function(qb_asset_generator tool)
  cmake_parse_arguments(ARG "" "" "OUTPUTS" ${ARGN})
  if(NOT ARG_OUTPUTS)
    message(FATAL_ERROR "qb_asset_generator(${tool}) needs OUTPUTS")
  endif()
  set(outputs)
  foreach(file ${ARG_OUTPUTS})
    list(APPEND outputs ${QB_GEN_DIR}/${file})
  endforeach()
  add_custom_command(OUTPUT ${outputs}
    COMMAND ${tool} ${QB_GEN_DIR}
    DEPENDS ${tool}
    COMMENT "Generating assets with ${tool}"
    VERBATIM)
  add_custom_target(${tool}_assets DEPENDS ${outputs})
  set_property(GLOBAL APPEND PROPERTY QB_ASSET_TARGETS ${tool}_assets)
  set_property(GLOBAL APPEND PROPERTY QB_ASSET_OUTPUTS ${outputs})
endfunction()
