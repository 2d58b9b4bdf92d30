# `vellumark --seats`: a computer seat first and a person second. The computer's turn is played at
# once and shows in the game log, which the save written after the turn holds; a wrong seat kind
# is refused with a clear message.
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT}/data)
execute_process(COMMAND ${CMAKE_COMMAND} -E env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
                        VELLUMARK_DATA_DIR=${OUT}/data
                        ${GAME} --seats hard,human --frames 90 --screenshot ${OUT}/table.png
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "vellumark --seats hard,human failed (${rc}): ${out} ${err}")
endif()
if(NOT EXISTS ${OUT}/table.png)
  message(FATAL_ERROR "no screenshot of the table")
endif()
file(GLOB saves ${OUT}/data/Save/*.vmSave)
if(NOT saves)
  message(FATAL_ERROR "no game saved after the computer's turn")
endif()
list(GET saves 0 save)
file(STRINGS ${save} lines REGEX "AI 1 : ")
foreach(want "AI 1 : Turn Start" "AI 1 : Word Spelt " "AI 1 : Turn End")
  string(FIND "${lines}" "${want}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the game log lacks \"${want}\": ${lines}")
  endif()
endforeach()

execute_process(COMMAND ${CMAKE_COMMAND} -E env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
                        VELLUMARK_DATA_DIR=${OUT}/data ${GAME} --seats human,robot --frames 1
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(rc EQUAL 0 OR NOT err MATCHES "unknown seat \"robot\"")
  message(FATAL_ERROR "a wrong seat kind was not refused (${rc}): ${err}")
endif()
