# contest_add_test(NAME <name> SOURCES <files...> LIBS <libs...> [GUI] [X11] [XLS_READER] [ENV <VAR=value>...])
# The test's folder is available to CMake as ${<name>_DIR} after the call.
#
# XLS_READER tests read workbooks: as the program, they find the reader beside themselves, where a link to
# the built one is put (contest_link_xls_reader).
#
# One test executable per test file. GUI tests run on the offscreen platform; X11 tests need a real
# X server (DISPLAY is provided by the runner script), carry the label "x11" and call requireXServer
# (tests/support/X11TestSupport.h) from their initMain().
# Puts a link to the built reader program beside the executable `target`, which finds its reader there as
# the program finds its own beside itself.
function(contest_link_xls_reader target)
    add_dependencies(${target} contest-draw-xls-reader)
    add_custom_command(TARGET ${target} POST_BUILD
        COMMAND ${CMAKE_COMMAND} -E create_symlink $<TARGET_FILE:contest-draw-xls-reader>
                $<TARGET_FILE_DIR:${target}>/$<TARGET_FILE_NAME:contest-draw-xls-reader>
        VERBATIM)
endfunction()

function(contest_add_test)
    cmake_parse_arguments(T "GUI;X11;XLS_READER" "NAME" "SOURCES;LIBS;ENV" ${ARGN})
    add_executable(${T_NAME} ${T_SOURCES})
    target_link_libraries(${T_NAME} PRIVATE Qt6::Test ${T_LIBS})
    # Each test gets a folder of its own as its program directory, for the files it keeps beside itself.
    set_target_properties(${T_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests/${T_NAME})
    target_compile_definitions(${T_NAME} PRIVATE
        CONTEST_TEST_DATA_DIR="${CMAKE_SOURCE_DIR}/tests/data"
        CONTEST_SCHEMA_FILE="${CMAKE_SOURCE_DIR}/assets/data/schema.sql")
    add_test(NAME ${T_NAME} COMMAND ${T_NAME})
    set(${T_NAME}_DIR ${CMAKE_BINARY_DIR}/tests/${T_NAME} PARENT_SCOPE)
    # No session bus: Qt's accessibility bridge would otherwise have libdbus fork and exec dbus-launch to
    # start one. Under AddressSanitizer that forked copy can hang in malloc before its exec, for ever, holding
    # the program's X connection, so its windows and key grabs outlive it and upset the tests after it.
    set(env ${T_ENV} "DBUS_SESSION_BUS_ADDRESS=unix:path=${CMAKE_BINARY_DIR}/no-session-bus")
    if(T_XLS_READER)
        contest_link_xls_reader(${T_NAME})
    endif()
    if(CONTEST_SANITIZE)
        # The programs a test starts inherit these too. Leaks of system libraries are listed in lsan.supp.
        # intercept_tls_get_addr=0: GCC 12's runtime misrecords the thread-local blocks of a library loaded at
        # run time (libjpeg, under Qt's JPEG plugin) once the pool threads that decoded pictures have ended,
        # and the leak check at exit then crashes on a bogus range ("Tracer caught signal 11") instead of
        # reporting. Without the interception those blocks are ordinary heap blocks to the leak check.
        list(APPEND env "ASAN_OPTIONS=detect_stack_use_after_return=1:intercept_tls_get_addr=0"
             "UBSAN_OPTIONS=print_stacktrace=1"
             "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/cmake/lsan.supp:print_suppressions=0")
    endif()
    set(labels unit)
    if(T_GUI)
        list(APPEND env QT_QPA_PLATFORM=offscreen)
        set(labels gui)
    endif()
    if(T_X11)
        list(APPEND env QT_QPA_PLATFORM=xcb)
        set(labels x11)
    endif()
    set_tests_properties(${T_NAME} PROPERTIES LABELS "${labels}" ENVIRONMENT "${env}" TIMEOUT 120)
    if(T_X11)
        # Key grabs on the one test display must not overlap. Without a display the test skips itself with
        # these words (requireXServer), and CTest reports it as not run rather than passed.
        set_tests_properties(${T_NAME} PROPERTIES RUN_SERIAL TRUE SKIP_REGULAR_EXPRESSION "needs an X server")
    endif()
endfunction()
