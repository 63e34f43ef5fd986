# zel_add_test(NAME name LABEL unit|gui|net [QT] SOURCES ... LIBS ...
#              [DEFINITIONS ...] [DEPENDS target ...])
# One executable per test folder; GoogleTest for unit and net tests (under a
# Qt application when QT is given), Qt Test (offscreen) for gui. Unit-only
# builds skip everything but unit tests.
find_package(GTest REQUIRED)
include(GoogleTest)

function(zel_add_test)
  cmake_parse_arguments(T "QT" "NAME;LABEL" "SOURCES;LIBS;DEFINITIONS;DEPENDS" ${ARGN})
  if(ZEL_UNIT_ONLY AND NOT T_LABEL STREQUAL "unit")
    return()
  endif()
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS})
  if(T_DEFINITIONS)
    target_compile_definitions(${T_NAME} PRIVATE ${T_DEFINITIONS})
  endif()
  if(T_DEPENDS)
    # Programs the test runs: built before it.
    add_dependencies(${T_NAME} ${T_DEPENDS})
  endif()
  if(T_LABEL STREQUAL "gui")
    target_link_libraries(${T_NAME} PRIVATE Qt6::Test)
    add_test(NAME ${T_NAME} COMMAND ${T_NAME})
    set_tests_properties(${T_NAME} PROPERTIES LABELS ${T_LABEL}
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
    return()
  endif()
  if(T_QT)
    # QApplication offscreen, settings in a temporary folder (tests/support).
    target_link_libraries(${T_NAME} PRIVATE zel_test_main GTest::gtest)
  else()
    target_link_libraries(${T_NAME} PRIVATE GTest::gtest GTest::gtest_main)
  endif()
  gtest_discover_tests(${T_NAME} PROPERTIES LABELS ${T_LABEL} DISCOVERY_TIMEOUT 60
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()
