# Builds tests/content into test_content until the top-level CMakeLists lists the folder:
#   cmake ... -DCMAKE_PROJECT_INCLUDE=<repo>/tests/content/ContentTests.cmake
# The module call is deferred to the end of the top-level file, where tiptoe_game exists.
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR}
               CALL tiptoe_module content DIRS content DEPS tiptoe_game)
