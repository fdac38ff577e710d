# The settings notebook works with the program's windows and state: it is part of the program.
target_sources(kelvo_program PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/settings_notebook.cpp
  ${CMAKE_CURRENT_LIST_DIR}/setup_page.cpp
  ${CMAKE_CURRENT_LIST_DIR}/option_pages.cpp
  ${CMAKE_CURRENT_LIST_DIR}/page_controls.cpp
)
