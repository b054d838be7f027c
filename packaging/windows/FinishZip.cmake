# Run by CPack after it made the zip (CPACK_POST_BUILD_SCRIPTS, cmake/PackagingWindows.cmake):
# writes the zip again reproducibly and SHA256SUMS beside it (finish-zip.py says how).
execute_process(
    COMMAND ${CPACK_CORVANE_PYTHON3} ${CPACK_CORVANE_SOURCE_DIR}/packaging/windows/finish-zip.py
            ${CPACK_CORVANE_SOURCE_DIR} ${CPACK_PACKAGE_DIRECTORY} ${CPACK_PACKAGE_FILES}
    RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "finish-zip.py failed: ${result}")
endif()
