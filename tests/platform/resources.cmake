# The string table and the call that loads a string from it; the image table.
kelvo_test(resources_test LABEL platform SOURCES string_table_test.cpp images_test.cpp
    ../support/program_resources_environment.cpp
  LIBS kelvo_platform kelvo_resources)
