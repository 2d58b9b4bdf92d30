# Plays one seeded game with the headless program, twice: it must end, give the same game both
# times, and the program must not load SDL or curl.
foreach(run a b)
  execute_process(COMMAND ${PROGRAM} --seed 3 RESULT_VARIABLE rc OUTPUT_VARIABLE out_${run} ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "vellumark-headless failed (${rc}): ${out_${run}} ${err}")
  endif()
endforeach()
if(NOT out_a MATCHES "game over after [0-9]+ turns")
  message(FATAL_ERROR "the game did not end: ${out_a}")
endif()
if(NOT out_a MATCHES "Player 1" OR NOT out_a MATCHES "Player 2")
  message(FATAL_ERROR "no game log of both seats: ${out_a}")
endif()
# The timing differs between runs; the game does not.
string(REGEX REPLACE "[0-9.]+ ms per turn" "" a "${out_a}")
string(REGEX REPLACE "[0-9.]+ ms per turn" "" b "${out_b}")
if(NOT a STREQUAL b)
  message(FATAL_ERROR "the same seed played two different games")
endif()

include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/check_no_sdl.cmake)
check_no_sdl(${PROGRAM})
