# cmake -DTEMPLATE=<shipped database> -DSTAGE=<program folder> -P StageDatabase.cmake
# Puts the shipped database into the program folder as Template/RADUZU.mdb, and copies it to
# Data/RADUZU.mdb only when that does not exist. An existing working database is never written.

function(copy_whole from to)
    # Under a work name until complete: an interrupted copy never passes for a database.
    set(work "${to}.staging")
    file(COPY_FILE "${from}" "${work}")
    file(RENAME "${work}" "${to}")
endfunction()

file(MAKE_DIRECTORY "${STAGE}/Template" "${STAGE}/Data")
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${TEMPLATE}" "${STAGE}/Template/RADUZU.mdb"
                RESULT_VARIABLE differs OUTPUT_QUIET ERROR_QUIET)
if(differs)
    copy_whole("${TEMPLATE}" "${STAGE}/Template/RADUZU.mdb")
endif()
if(NOT EXISTS "${STAGE}/Data/RADUZU.mdb" AND NOT IS_SYMLINK "${STAGE}/Data/RADUZU.mdb")
    copy_whole("${TEMPLATE}" "${STAGE}/Data/RADUZU.mdb")
    message(STATUS "New working database ${STAGE}/Data/RADUZU.mdb from the shipped one")
endif()
