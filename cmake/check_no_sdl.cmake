# check_no_sdl(program [ALLOW_CURL]): fails when the program's shared libraries include SDL, or curl
# unless it is allowed (a program that speaks HTTP but draws nothing).
function(check_no_sdl program)
  cmake_parse_arguments(C "ALLOW_CURL" "" "" ${ARGN})
  find_program(LDD ldd REQUIRED)
  execute_process(COMMAND ${LDD} ${program} RESULT_VARIABLE rc OUTPUT_VARIABLE libs ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "ldd ${program} failed: ${err}")
  endif()
  string(TOLOWER "${libs}" lower)
  if(lower MATCHES "libsdl" OR (NOT C_ALLOW_CURL AND lower MATCHES "libcurl"))
    message(FATAL_ERROR "${program} loads SDL or curl:\n${libs}")
  endif()
endfunction()
