# The menus, accelerator table and dialog templates against the program's description.
kelvo_test(templates_test LABEL platform SOURCES templates_test.cpp
  ../support/program_resources_environment.cpp LIBS kelvo_platform kelvo_resources)
