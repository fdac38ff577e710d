# The help manager: panels by id, menu items and windows through the help table, the help library.
kelvo_test(help_test LABEL platform SOURCES help_test.cpp LIBS kelvo_scripted kelvo_resources)
