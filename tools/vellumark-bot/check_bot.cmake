# Wrong arguments give a clear message and exit 2 before anything is sent; the program loads no SDL
# (it speaks HTTP, so curl is allowed).
set(cases
  "--app-id|x|--email|e|--password|p" "--server is required"
  "--server|ftp://h|--app-id|x|--email|e|--password|p" "needs an http:// or https:// address"
  "--server|http://127.0.0.1:9|--app-id|x|--email|e" "--password is required"
  "--server|http://127.0.0.1:9|--app-id|x|--email|e|--password|p|--difficulty|insane" "easy, med or hard"
  "--server|http://127.0.0.1:9|--app-id|x|--email|e|--password|p|--turns|0" "whole number above 0"
  "--server|http://127.0.0.1:9|--app-id|x|--email|e|--password|p|--wait|soon" "number of seconds"
  "--server|http://127.0.0.1:9|--app-id|x|--email|e|--password|p|--bogus|1" "unknown option --bogus"
  "--server|http://127.0.0.1:9|--app-id|x|--email|e|--password" "missing the value of --password")
list(LENGTH cases n)
math(EXPR last "${n} - 1")
foreach(i RANGE 0 ${last} 2)
  list(GET cases ${i} args)
  math(EXPR j "${i} + 1")
  list(GET cases ${j} expected)
  string(REPLACE "|" ";" args "${args}")
  execute_process(COMMAND ${PROGRAM} ${args} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 2 OR NOT err MATCHES "usage: vellumark-bot")
    message(FATAL_ERROR "vellumark-bot ${args}: exit ${rc}, no usage: ${err}")
  endif()
  string(FIND "${err}" "${expected}" at)
  if(at LESS 0)
    message(FATAL_ERROR "vellumark-bot ${args}: says\n${err}\nnot \"${expected}\"")
  endif()
endforeach()

# No server there: signing in fails with the reason and exit 1.
execute_process(COMMAND ${PROGRAM} --server http://127.0.0.1:9 --app-id x --email e --password p
                RESULT_VARIABLE rc ERROR_VARIABLE err OUTPUT_VARIABLE out)
if(NOT rc EQUAL 1 OR NOT err MATCHES "signing in as e failed")
  message(FATAL_ERROR "an unreachable server: exit ${rc}: ${err}")
endif()

include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/check_no_sdl.cmake)
check_no_sdl(${PROGRAM} ALLOW_CURL)
