# Writes the level file from the drawings into OUT and fails unless it equals the shipped one.
execute_process(
  COMMAND ${AUTHOR} --out ${OUT} --drawings ${SOURCE}/tools/level_drawings.txt --design ${SOURCE}/tools/level_design.tsv
  WORKING_DIRECTORY ${SOURCE}
  RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "level_author failed (${rc})")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUT} ${SOURCE}/resources/Type_2.json RESULT_VARIABLE same)
if(NOT same EQUAL 0)
  message(FATAL_ERROR "resources/Type_2.json differs from what tools/level_drawings.txt and tools/level_design.tsv give: run build/release/level_author")
endif()
