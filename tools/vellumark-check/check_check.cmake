# The checker answers a line it cannot read with a refusal and goes on; it loads neither SDL nor curl.
file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/check_requests.txt "not json\n{\"id\": 7}\n")
execute_process(COMMAND ${PROGRAM} INPUT_FILE ${CMAKE_CURRENT_BINARY_DIR}/check_requests.txt
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "vellumark-check failed (${rc}): ${out} ${err}")
endif()
if(NOT out MATCHES "\"code\":\"bad-request\".*\n.*\"id\":7.*\"code\":\"bad-request\"")
  message(FATAL_ERROR "unexpected answers: ${out}")
endif()
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/check_no_sdl.cmake)
check_no_sdl(${PROGRAM})
