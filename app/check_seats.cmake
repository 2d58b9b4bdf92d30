# `vellumark --seats`: two computer seats (who goes first is drawn, and a person first would wait
# for input). Their turns are played at once and show in the game log, which the save written
# after every turn holds; a wrong seat kind is refused with a clear message.
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT}/data)
execute_process(COMMAND ${CMAKE_COMMAND} -E env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
                        VELLUMARK_DATA_DIR=${OUT}/data
                        ${GAME} --seats hard,hard --frames 8 --screenshot ${OUT}/table.png
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "vellumark --seats hard,hard failed (${rc}): ${out} ${err}")
endif()
if(NOT EXISTS ${OUT}/table.png)
  message(FATAL_ERROR "no screenshot of the table")
endif()
file(GLOB saves ${OUT}/data/Save/*.vmSave)
if(NOT saves)
  message(FATAL_ERROR "no game saved after the computers' turns")
endif()
list(GET saves 0 save)
file(STRINGS ${save} lines REGEX "AI [12] : ")
foreach(want "AI [12] : Turn Start" "AI [12] : Word Spelt [A-Z]+" "AI [12] : Turn End")
  if(NOT lines MATCHES "${want}")
    message(FATAL_ERROR "the game log lacks \"${want}\": ${lines}")
  endif()
endforeach()

execute_process(COMMAND ${CMAKE_COMMAND} -E env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
                        VELLUMARK_DATA_DIR=${OUT}/data ${GAME} --seats human,robot --frames 1
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(rc EQUAL 0 OR NOT err MATCHES "unknown seat \"robot\"")
  message(FATAL_ERROR "a wrong seat kind was not refused (${rc}): ${err}")
endif()
