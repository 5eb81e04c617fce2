# The speed dialog; the hall-of-fame windows and the drug message are listed in their own folders.
target_sources(zarn_qt PRIVATE ${CMAKE_CURRENT_LIST_DIR}/TFormVel.cpp)
