# Solves a built-in level with its plan and checks that the run found wins it in the game.
#   cmake -DSOLVE=delvaro-solve -DSIM=delvaro-sim -DLEVEL=N -DPLAN=levelN.plan -DWORK=dir
#         -DCHECK=check_winning_run.cmake -P solve_and_replay.cmake
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
execute_process(COMMAND "${SOLVE}" ${LEVEL} --plan "${PLAN}" --jobs 2 --quiet --output "${WORK}/run.sim"
  WORKING_DIRECTORY "${WORK}" ERROR_VARIABLE err RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "delvaro-solve ended with status ${status}: ${err}")
endif()
set(RUN "${WORK}/run.sim")
set(WORK "${WORK}/replay")
include("${CHECK}")
