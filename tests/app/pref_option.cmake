# Runs the game with --pref: a malformed pair must stop it with a message naming
# the pair, and good pairs must be in the store before the first scene (the coin
# counter and a power-up's stock show them).
#   cmake -DGAME=<neonvolley> -DWORK=<scratch folder> -P pref_option.cmake
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")

foreach(bad "coin=abc" "coin=" "=5" "coin" "coin=99999999999" "coin=5x")
  execute_process(COMMAND "${GAME}" --headless --frames 1 --data-dir "${WORK}/data" --pref "${bad}"
    RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(code EQUAL 0)
    message(FATAL_ERROR "--pref ${bad} was accepted")
  endif()
  string(FIND "${err}" "'${bad}'" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "--pref ${bad}: the error does not name the pair:\n${err}")
  endif()
endforeach()

execute_process(COMMAND "${GAME}" --headless --frames 60 --data-dir "${WORK}/data" --level 0 --quiet
  --pref coin=1234 --pref patlayanTop_Count=3 --pref coin=4321 --dump "${WORK}/scene.json"
  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "good --pref pairs failed (${code}):\n${err}")
endif()
file(READ "${WORK}/scene.json" dump)
foreach(shown "\"4321\"" "\"x3\"")
  string(FIND "${dump}" "${shown}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the scene does not show ${shown} after --pref")
  endif()
endforeach()
string(FIND "${dump}" "\"1234\"" at)
if(NOT at EQUAL -1)
  message(FATAL_ERROR "a repeated key must keep its last value")
endif()
