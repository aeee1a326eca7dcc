# The test clang_tidy: clang-tidy with the committed configuration (.clang-tidy, every warning an
# error) over every source of the tree in this build's compile database (the lint preset exports
# it). The sources include generated headers, which the build must have written first.
find_program(RUN_CLANG_TIDY_EXECUTABLE NAMES run-clang-tidy REQUIRED)
zudirod_add_test(clang_tidy LABELS lint TIMEOUT 1800
                 COMMAND ${RUN_CLANG_TIDY_EXECUTABLE} -p ${CMAKE_BINARY_DIR} -quiet
                         "${PROJECT_SOURCE_DIR}/(source|external|objects|tests|tools|bench|examples)/")
