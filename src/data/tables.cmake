# The static tables: tavoril_table_gen turns catalogue.txt into the row types, the table types and
# their readers at build time (build/src/data/tbl.{h,cpp}).
add_executable(tavoril_table_gen ${CMAKE_CURRENT_SOURCE_DIR}/data/gen/table_gen.cpp)
set(TBL_CATALOGUE ${CMAKE_CURRENT_SOURCE_DIR}/data/catalogue.txt)
set(TBL_OUT ${CMAKE_CURRENT_BINARY_DIR}/data)
add_custom_command(
  OUTPUT ${TBL_OUT}/tbl.h ${TBL_OUT}/tbl.cpp
  COMMAND tavoril_table_gen ${TBL_CATALOGUE} ${TBL_OUT}
  DEPENDS tavoril_table_gen ${TBL_CATALOGUE}
  COMMENT "Generating the static table types from catalogue.txt")
target_sources(tavoril PRIVATE ${TBL_OUT}/tbl.h ${TBL_OUT}/tbl.cpp)
# Where the generator and its output live, for the test that runs it on a changed catalogue.
file(GENERATE OUTPUT ${TBL_OUT}/table_gen_paths.h CONTENT
"#pragma once
#define TAVORIL_TABLE_GEN \"$<TARGET_FILE:tavoril_table_gen>\"
#define TAVORIL_TABLE_CATALOGUE \"${TBL_CATALOGUE}\"
#define TAVORIL_TABLE_GENERATED_DIR \"${TBL_OUT}\"
")
