# cmake -DFROM=<folder> -DTO=<folder> -P CopyMissingFiles.cmake
#
# Copies every file that lies directly in FROM into TO, but only where TO has no file of that name yet. The
# files beside the program (the database, the settings file, the pictures) are the operator's once they are
# there: a rebuild never writes over them, and deleting one brings the sample back at the next build.
if(NOT DEFINED FROM OR NOT DEFINED TO)
    message(FATAL_ERROR "usage: cmake -DFROM=<folder> -DTO=<folder> -P CopyMissingFiles.cmake")
endif()
if(NOT IS_DIRECTORY "${FROM}")
    message(FATAL_ERROR "no folder ${FROM}")
endif()

file(MAKE_DIRECTORY "${TO}")
file(GLOB names LIST_DIRECTORIES false RELATIVE "${FROM}" "${FROM}/*")
foreach(name IN LISTS names)
    set(target "${TO}/${name}")
    if(EXISTS "${target}" OR IS_SYMLINK "${target}")
        continue()
    endif()
    # Copied under a temporary name and renamed, so an interrupted build leaves no half file that a later
    # build would then keep as the operator's.
    set(partial "${TO}/.${name}.partial")
    file(COPY_FILE "${FROM}/${name}" "${partial}" RESULT failed)
    if(failed)
        file(REMOVE "${partial}")
        message(FATAL_ERROR "cannot copy ${FROM}/${name} to ${TO}: ${failed}")
    endif()
    file(RENAME "${partial}" "${target}" RESULT failed)
    if(failed)
        file(REMOVE "${partial}")
        message(FATAL_ERROR "cannot create ${target}: ${failed}")
    endif()
    message(STATUS "Shipped ${name} to ${TO}")
endforeach()
