# The display texts and status-event data of the viewer's windows, without
# any window: built here for the viewer, and by the unit tests on their own
# when the windows are not built.
add_library(zel_util STATIC
  ${CMAKE_CURRENT_LIST_DIR}/zel_util.h ${CMAKE_CURRENT_LIST_DIR}/zel_util.cpp
  ${CMAKE_CURRENT_LIST_DIR}/event_tables.h ${CMAKE_CURRENT_LIST_DIR}/event_tables.cpp
  ${CMAKE_CURRENT_LIST_DIR}/status_event_log.h ${CMAKE_CURRENT_LIST_DIR}/status_event_log.cpp)
target_include_directories(zel_util PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(zel_util PUBLIC zel_icd zel_platform Qt6::Core Qt6::Gui)
