# The HTML reference with this build's playground inside, in headless
# Chromium, opened as a file: every example's Run prints what the page shows
# as its output (reference_run_test), and the page fits windows wide and
# narrow (reference_page_test). Included by the build of the playground for
# WebAssembly, whose module the page holds.
add_test(NAME reference_run_test COMMAND sh ${PROJECT_SOURCE_DIR}/tests/release/reference_run_test.sh
  ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_BINARY_DIR}/reference_run_test $<TARGET_FILE:kaprel-host>)
add_test(NAME reference_page_test COMMAND sh ${PROJECT_SOURCE_DIR}/tests/release/reference_page_test.sh
  ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_BINARY_DIR}/reference_page_test)
set_tests_properties(reference_page_test PROPERTIES ENVIRONMENT KAPREL_WASM_MODULE=$<TARGET_FILE:kaprel-host>)
