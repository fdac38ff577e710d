# The platform services: command splitter, archiver runs, Dos* calls.
kelvo_test(services_test LABEL platform
  SOURCES command_line_test.cpp tool_pipe_test.cpp tool_run_test.cpp dos_test.cpp
    event_semaphore_test.cpp shown_text_test.cpp staging_folders_test.cpp
  LIBS kelvo_platform)
