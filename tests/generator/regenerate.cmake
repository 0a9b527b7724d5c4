# Runs the generator GEN once more into OUT and requires the result to equal REF
# byte for byte.
execute_process(COMMAND ${GEN} ${OUT} RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${GEN} failed: ${rc}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUT} ${REF} RESULT_VARIABLE differ)
file(REMOVE ${OUT})
if(NOT differ EQUAL 0)
  message(FATAL_ERROR "a second run of the generator wrote a different file")
endif()
