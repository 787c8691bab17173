# Runs one delvaro-sim scenario in a fresh directory and compares what it prints with the expected text.
#
#   cmake -DSIM=delvaro-sim -DMAP=delvaro-map -DSCRIPT=dir/NAME.sim -DWORK=dir -P run_scenario.cmake
#
# Beside NAME.sim:
#   NAME.out           the expected standard output (required)
#   NAME.status        the expected exit status (default 0)
#   NAME.err           the expected standard error (default: nothing at all)
#   NAME.levelN.txt    a level in the text form, converted to levelN.bmp (16 colours)
#   NAME.levelN.24.txt the same, converted to a 24-bit levelN.bmp
#   NAME.levelN.bmp    copied as levelN.bmp unchanged, for files the text form cannot
#                      express (a picture of the wrong size, a damaged file)
# N is copied as written, so NAME.level01.txt gives level01.bmp.
#
# With -DUPDATE=ON the expected files are rewritten from this run instead of compared
# (tests/update_scenarios.sh does that on purpose; the test suite never passes it).

foreach(var SIM MAP SCRIPT WORK)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "run_scenario.cmake needs -D${var}=...")
  endif()
endforeach()

get_filename_component(dir "${SCRIPT}" DIRECTORY)
get_filename_component(name "${SCRIPT}" NAME_WE)
set(expected_out "${dir}/${name}.out")
set(expected_status "${dir}/${name}.status")
set(expected_err "${dir}/${name}.err")

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")

# ---- the level files ------------------------------------------------------------------
file(GLOB level_files LIST_DIRECTORIES false "${dir}/${name}.level*")
foreach(file IN LISTS level_files)
  get_filename_component(base "${file}" NAME)
  string(LENGTH "${name}." prefix_length)
  string(SUBSTRING "${base}" ${prefix_length} -1 level_name)
  if(level_name MATCHES "^(level[0-9]+)(\\.24)?\\.txt$")
    set(target "${WORK}/${CMAKE_MATCH_1}.bmp")
    set(depth)
    if(CMAKE_MATCH_2)
      set(depth --24)
    endif()
    execute_process(COMMAND "${MAP}" bmp "${file}" "${target}" ${depth}
      RESULT_VARIABLE map_status ERROR_VARIABLE map_error)
    if(NOT map_status EQUAL 0)
      message(FATAL_ERROR "${base}: delvaro-map could not convert it (${map_status}): ${map_error}")
    endif()
  elseif(level_name MATCHES "^(level[0-9]+)\\.bmp$")
    configure_file("${file}" "${WORK}/${level_name}" COPYONLY)
  else()
    message(FATAL_ERROR "${base}: not a level file name (NAME.levelN.txt, NAME.levelN.24.txt or NAME.levelN.bmp)")
  endif()
endforeach()

# ---- the run ----------------------------------------------------------------------------
execute_process(COMMAND "${SIM}" "${SCRIPT}"
  WORKING_DIRECTORY "${WORK}"
  OUTPUT_VARIABLE actual_out
  ERROR_VARIABLE actual_err
  RESULT_VARIABLE actual_status)
file(WRITE "${WORK}/stdout.txt" "${actual_out}")
file(WRITE "${WORK}/stderr.txt" "${actual_err}")

if(UPDATE)
  file(WRITE "${expected_out}" "${actual_out}")
  if(actual_status STREQUAL "0")
    file(REMOVE "${expected_status}")
  else()
    file(WRITE "${expected_status}" "${actual_status}\n")
  endif()
  if(actual_err STREQUAL "")
    file(REMOVE "${expected_err}")
  else()
    file(WRITE "${expected_err}" "${actual_err}")
  endif()
  message(STATUS "${name}: expected output rewritten (status ${actual_status})")
  return()
endif()

# ---- the comparison ---------------------------------------------------------------------
find_program(DIFF_TOOL diff)

# Prints the difference between an expected file and what the run gave.
function(show_difference label expected_file actual_text)
  set(actual_file "${WORK}/${label}.actual")
  file(WRITE "${actual_file}" "${actual_text}")
  if(DIFF_TOOL)
    execute_process(COMMAND "${DIFF_TOOL}" -u "${expected_file}" "${actual_file}"
      OUTPUT_VARIABLE difference)
    message("${label} differs from ${expected_file}:\n${difference}")
  else()
    file(READ "${expected_file}" expected_text)
    message("${label} differs from ${expected_file}.\n--- expected\n${expected_text}\n--- actual\n${actual_text}")
  endif()
endfunction()

set(failed FALSE)

if(NOT EXISTS "${expected_out}")
  message(FATAL_ERROR "${name}: no expected output ${expected_out} (tests/update_scenarios.sh writes one)")
endif()
file(READ "${expected_out}" want_out)
if(NOT actual_out STREQUAL want_out)
  show_difference(stdout "${expected_out}" "${actual_out}")
  set(failed TRUE)
endif()

set(want_status 0)
if(EXISTS "${expected_status}")
  file(READ "${expected_status}" want_status)
  string(STRIP "${want_status}" want_status)
endif()
if(NOT actual_status STREQUAL want_status)
  message("exit status ${actual_status}, expected ${want_status}")
  set(failed TRUE)
endif()

if(EXISTS "${expected_err}")
  file(READ "${expected_err}" want_err)
  if(NOT actual_err STREQUAL want_err)
    show_difference(stderr "${expected_err}" "${actual_err}")
    set(failed TRUE)
  endif()
elseif(NOT actual_err STREQUAL "")
  message("unexpected standard error:\n${actual_err}")
  set(failed TRUE)
endif()

if(failed)
  message(FATAL_ERROR "scenario ${name} failed (its output is in ${WORK})")
endif()
