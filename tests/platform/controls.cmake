# The standard controls: buttons, statics, entry fields, list boxes, multi-line fields.
kelvo_test(controls_test LABEL platform SOURCES controls_test.cpp slider_test.cpp
  spin_button_test.cpp notebook_test.cpp LIBS kelvo_scripted)
