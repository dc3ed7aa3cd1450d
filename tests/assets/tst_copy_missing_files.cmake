# cmake -DSCRIPT=<CopyMissingFiles.cmake> -DWORK=<scratch folder> -P tst_copy_missing_files.cmake
#
# The step that puts the sample files beside the program, run as the build runs it: it fills an empty
# folder, keeps what the operator changed when the sample is made anew, and brings back a file that was
# deleted.

function(ship)
    execute_process(COMMAND ${CMAKE_COMMAND} -DFROM=${WORK}/sample -DTO=${WORK}/dist -P ${SCRIPT}
                    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
    set(ship_result ${result} PARENT_SCOPE)
    set(ship_output "${output}" PARENT_SCOPE)
endfunction()

function(expect_file name expected)
    if(NOT EXISTS ${WORK}/dist/${name})
        message(FATAL_ERROR "${name} missing in dist")
    endif()
    file(READ ${WORK}/dist/${name} actual)
    if(NOT actual STREQUAL expected)
        message(FATAL_ERROR "${name} holds \"${actual}\", expected \"${expected}\"")
    endif()
endfunction()

function(expect_shipped)
    if(NOT ship_result EQUAL 0)
        message(FATAL_ERROR "the copy step failed: ${ship_output}")
    endif()
endfunction()

file(REMOVE_RECURSE ${WORK})
file(WRITE ${WORK}/sample/data.mdb "sample questions")
file(WRITE ${WORK}/sample/font.ini "[myset]\nq=30\n")
file(WRITE "${WORK}/sample/题 库.xls" "template")

# A fresh build: every sample file lands in the folder, which does not exist yet.
ship()
expect_shipped()
expect_file(data.mdb "sample questions")
expect_file(font.ini "[myset]\nq=30\n")
expect_file("题 库.xls" "template")

# The operator draws questions and sets a font size; the build then makes the sample anew (its maker
# relinked or the sample changed) and runs the step again.
file(WRITE ${WORK}/dist/data.mdb "drawn marks")
file(WRITE ${WORK}/dist/font.ini "[myset]\nq=44\n")
file(WRITE ${WORK}/sample/data.mdb "new sample questions")
file(WRITE ${WORK}/sample/font.ini "[myset]\nq=31\n")
ship()
expect_shipped()
expect_file(data.mdb "drawn marks")
expect_file(font.ini "[myset]\nq=44\n")

# Even an empty file is the operator's: only a missing one is replaced.
file(WRITE ${WORK}/dist/data.mdb "")
ship()
expect_shipped()
expect_file(data.mdb "")

# Deleting a file brings the sample back at the next build, with nothing else touched.
file(REMOVE ${WORK}/dist/font.ini)
ship()
expect_shipped()
expect_file(font.ini "[myset]\nq=31\n")
expect_file(data.mdb "")

file(GLOB leftovers LIST_DIRECTORIES true ${WORK}/dist/.*)
if(leftovers)
    message(FATAL_ERROR "temporary files left behind: ${leftovers}")
endif()

# A missing sample folder fails the build instead of shipping nothing.
file(REMOVE_RECURSE ${WORK}/sample)
ship()
if(ship_result EQUAL 0)
    message(FATAL_ERROR "the copy step succeeded without a sample folder")
endif()

file(REMOVE_RECURSE ${WORK})
