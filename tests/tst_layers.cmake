# Checks the include lines of the program's own folders: every project header is named by its path from the
# source root, and each folder includes only the layers it may (docs/DESIGN.md):
#   core          core, and platform/failure (the one result type, Qt Core only)
#   platform      core, platform
#   assets        assets, core
#   scoreboard    core, platform, assets, scoreboard
#   question_bank core, platform, question_bank
#   settings      core, platform, settings
#   contest       core, platform, assets, contest and the three windows it opens
#   app           every folder of the program
#   tests, bench, fuzz: any folder, by its path from the root
#   cmake -DSOURCE_DIR=<the source root> -P tst_layers.cmake
cmake_minimum_required(VERSION 3.25)
set(allowed_core core)
set(allowed_platform core platform)
set(allowed_assets assets core)
set(allowed_scoreboard core platform assets scoreboard)
set(allowed_question_bank core platform question_bank)
set(allowed_settings core platform settings)
set(allowed_contest core platform assets contest scoreboard question_bank settings)
set(allowed_app core platform assets contest scoreboard question_bank settings)
set(roots core platform assets scoreboard question_bank settings contest app tests bench fuzz)

set(faults "")
foreach(layer core platform assets scoreboard question_bank settings contest app tests bench fuzz)
    file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/${layer}/*.cpp ${SOURCE_DIR}/${layer}/*.h)
    foreach(source ${sources})
        file(STRINGS ${SOURCE_DIR}/${source} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
        foreach(line ${lines})
            string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" included "${line}")
            if(included MATCHES "\\.moc$")
                continue() # made by the build beside the test
            endif()
            string(REGEX MATCH "^[^/]+" top "${included}")
            if(NOT top IN_LIST roots OR NOT EXISTS ${SOURCE_DIR}/${included})
                list(APPEND faults "${source}: \"${included}\" is not named by its path from the source root")
            elseif(layer STREQUAL "core" AND included MATCHES "^platform/failure/")
                # Every layer reports its failures in the one result type, core's files and settings file too.
            elseif(DEFINED allowed_${layer} AND NOT top IN_LIST allowed_${layer})
                list(APPEND faults "${source}: ${layer}/ may not include ${top}/ (\"${included}\")")
            endif()
        endforeach()
    endforeach()
endforeach()

if(faults)
    list(JOIN faults "\n" text)
    message(FATAL_ERROR "Include lines out of place:\n${text}")
endif()
message(STATUS "Every include line names its header from the source root and reaches an allowed layer.")
