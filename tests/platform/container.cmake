# The container control: records, order, emphasis, columns, and what the screen shows.
kelvo_test(container_test LABEL platform SOURCES container_test.cpp container_rows_test.cpp
  LIBS kelvo_scripted)
