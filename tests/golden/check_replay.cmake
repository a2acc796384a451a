# Replays SCRIPT twice with ship-replay --shots --draw: both runs must match
# each other and the expected text beside the script, byte for byte.
string(REGEX REPLACE "\\.script$" ".expected" expected "${SCRIPT}")
foreach(run 1 2)
  execute_process(COMMAND ${REPLAY} --shots --draw
    INPUT_FILE ${SCRIPT} OUTPUT_FILE ${OUT}.${run} ERROR_VARIABLE err RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "ship-replay exited ${rc}: ${err}")
  endif()
endforeach()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUT}.1 ${OUT}.2 RESULT_VARIABLE same)
if(NOT same EQUAL 0)
  message(FATAL_ERROR "two replays of ${SCRIPT} differ")
endif()
execute_process(COMMAND diff -u ${expected} ${OUT}.1 OUTPUT_VARIABLE diff RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  string(SUBSTRING "${diff}" 0 4000 diff)
  message(FATAL_ERROR "replay of ${SCRIPT} differs from the expected text:\n${diff}")
endif()
