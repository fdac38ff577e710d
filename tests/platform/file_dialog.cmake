# The standard file dialog: what the screen is asked to show, answers, help and the owner.
kelvo_test(file_dialog_test LABEL platform SOURCES file_dialog_test.cpp LIBS kelvo_scripted)
