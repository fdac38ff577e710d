# Profiles: the readable INI file behind the Prf* calls.
kelvo_test(profile_test LABEL platform SOURCES profile_test.cpp LIBS kelvo_platform)
