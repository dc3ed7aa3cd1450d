# The question bank's Excel import: the copy from worksheet 1 into the grid and its helpers, apart from
# the window, which hands its grid in through ImportGrid.
add_library(contest_question_bank_import STATIC
    ${CMAKE_CURRENT_LIST_DIR}/ExcelImport.cpp ${CMAKE_CURRENT_LIST_DIR}/ExcelImport.h
    ${CMAKE_CURRENT_LIST_DIR}/QuestionColumns.h
)
target_link_libraries(contest_question_bank_import PUBLIC contest_core contest_workbook)
