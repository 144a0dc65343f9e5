# orvanta_add_test(<name> SOURCES ... [LIBS ...] [GUI] [MLT] [TIMEOUT s] [COST s])
#
# COST is the test's usual run time in seconds on a two-core machine, given
# for the long ones: CTest starts the costliest tests first, so that none of
# them starts last and runs alone while the other cores idle. (It learns
# the times of earlier runs in the same build folder; a fresh clone has
# none.)
#
# One Qt Test executable registered with CTest. Every test process gets its
# own HOME and XDG folders from the test support library, so no test sees
# another's settings, data or log. Tests without GUI run on the offscreen
# platform; each GUI test runs on an X display of its own (a private Xvfb
# started by scripts/with-xvfb), with Mesa's software OpenGL, so that tests
# run in parallel never take the keyboard focus from one another. MLT tests
# find MLT's data and modules in the build's application tree, as the
# program does.
function(orvanta_add_test name)
    cmake_parse_arguments(T "GUI;MLT" "TIMEOUT;COST" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${T_SOURCES})
    target_link_libraries(${name} PRIVATE orvanta_testsupport Qt5::Test ${T_LIBS})
    set_target_properties(${name} PROPERTIES
        RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/tests/bin")
    if(T_GUI)
        add_test(NAME ${name} COMMAND ${CMAKE_SOURCE_DIR}/scripts/with-xvfb $<TARGET_FILE:${name}>)
    else()
        add_test(NAME ${name} COMMAND ${name})
    endif()
    set(env "SDL_AUDIODRIVER=dummy" "MLT_PROFILE=" "QT_LOGGING_RULES=qt.qpa.*=false")
    if(T_GUI)
        list(APPEND env "LIBGL_ALWAYS_SOFTWARE=1")
        set_tests_properties(${name} PROPERTIES LABELS gui)
    else()
        list(APPEND env "QT_QPA_PLATFORM=offscreen")
    endif()
    if(T_MLT)
        list(APPEND env "MLT_DATA=${ORVANTA_MLT_DATA}" "MLT_REPOSITORY=${ORVANTA_MLT_REPOSITORY}")
        add_dependencies(${name} mlt_tree)
    endif()
    if(NOT T_TIMEOUT)
        set(T_TIMEOUT 300)
    endif()
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${env}" TIMEOUT ${T_TIMEOUT})
    if(T_COST)
        set_tests_properties(${name} PROPERTIES COST ${T_COST})
    endif()
    # What orvanta_add_soak needs to run the same program again.
    set_target_properties(${name} PROPERTIES ORVANTA_TEST_ENVIRONMENT "${env}"
        ORVANTA_TEST_GUI "${T_GUI}")
endfunction()

# orvanta_add_soak(<name> TEST <test target> [ENVIRONMENT var=value ...]
#                  [ARGS ...] [TIMEOUT s])
#
# A long run of a test program, for `make soak` only: registered in the
# "Soak" configuration, which a plain `ctest` leaves out, and labelled
# "soak". It runs in the environment of the test's own CTest entry, with
# the given variables added (the sizes of the long run).
function(orvanta_add_soak name)
    cmake_parse_arguments(S "" "TEST;TIMEOUT" "ENVIRONMENT;ARGS" ${ARGN})
    get_target_property(env ${S_TEST} ORVANTA_TEST_ENVIRONMENT)
    get_target_property(gui ${S_TEST} ORVANTA_TEST_GUI)
    if(gui)
        add_test(NAME ${name} CONFIGURATIONS Soak
            COMMAND ${CMAKE_SOURCE_DIR}/scripts/with-xvfb $<TARGET_FILE:${S_TEST}> ${S_ARGS})
    else()
        add_test(NAME ${name} CONFIGURATIONS Soak COMMAND ${S_TEST} ${S_ARGS})
    endif()
    if(NOT S_TIMEOUT)
        set(S_TIMEOUT 3600)
    endif()
    list(APPEND env ${S_ENVIRONMENT})
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${env}" TIMEOUT ${S_TIMEOUT} LABELS soak)
endfunction()
