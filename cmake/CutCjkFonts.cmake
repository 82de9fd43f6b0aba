# Script mode (cmake -P): cuts one Noto Sans CJK face per CJK locale, regular and
# bold, down to the characters the language tables draw in it, with hb-subset.
#   -DLANGUAGE_CSV=... -DFONTNAME_CSV=... -DREGULAR_TTC=... -DBOLD_TTC=...
#   -DHB_SUBSET=... -DOUT_DIR=...
# A face's characters are every cell of Language.csv whose cell in FontName.csv
# names that locale's face in either weight (a screen may draw one key's text in
# another key's font: the hard-mode guide, the starter pack's name on the purchase
# screen), plus printable ASCII, the no-break spaces, × and — (added to
# the text with "--unicodes+=": a bare "--unicodes=" would replace it).

cmake_minimum_required(VERSION 3.22)  # if() compares quoted texts as texts (CMP0054)

# The face of each file in Debian's collections (fc-query lists them: JP, KR, SC, TC, HK).
set(faces jp 0 kr 1 sc 2 tc 3)

# A table as cells: CELL_<row key>_<column index>. No cell holds a comma (the format
# has no quoting); ";" and brackets would split CMake lists, and ASCII is kept anyway.
function(read_table path prefix)
  file(READ "${path}" content)
  string(REGEX REPLACE "[][;\\\\\r]" "" content "${content}")
  string(REPLACE "\n" ";" lines "${content}")
  foreach(line IN LISTS lines)
    if(line STREQUAL "")
      continue()
    endif()
    string(REPLACE "," ";" cells "${line}")
    list(GET cells 0 key)
    list(LENGTH cells n)
    math(EXPR last "${n} - 1")
    foreach(i RANGE 1 ${last})
      list(GET cells ${i} cell)
      set(${prefix}_${key}_${i} "${cell}" PARENT_SCOPE)
    endforeach()
    set(keys "${keys};${key}")
  endforeach()
  set(${prefix}_KEYS "${keys}" PARENT_SCOPE)
endfunction()

read_table("${LANGUAGE_CSV}" TEXT)
read_table("${FONTNAME_CSV}" FONT)

file(MAKE_DIRECTORY "${OUT_DIR}")
list(LENGTH faces n)
math(EXPR pairs "${n} / 2 - 1")
foreach(p RANGE ${pairs})
  math(EXPR at "${p} * 2")
  math(EXPR at1 "${at} + 1")
  list(GET faces ${at} locale)
  list(GET faces ${at1} index)
  foreach(weight Regular Bold)
    set(file "NotoSansCJK${locale}-${weight}.otf")
    set(text "")
    foreach(key IN LISTS FONT_KEYS)
      if(key STREQUAL "" OR key STREQUAL "key")
        continue()
      endif()
      foreach(i RANGE 1 10)
        if(DEFINED FONT_${key}_${i} AND FONT_${key}_${i} MATCHES "^NotoSansCJK${locale}-")
          string(APPEND text "${TEXT_${key}_${i}}\n")
        endif()
      endforeach()
    endforeach()
    file(WRITE "${OUT_DIR}/${file}.txt" "${text}")
    if(weight STREQUAL "Bold")
      set(source "${BOLD_TTC}")
    else()
      set(source "${REGULAR_TTC}")
    endif()
    execute_process(
      COMMAND "${HB_SUBSET}" "--font-file=${source}" "--face-index=${index}"
              "--text-file=${OUT_DIR}/${file}.txt" "--unicodes+=20-7E,A0,D7,2014,202F"
              "--output-file=${OUT_DIR}/${file}"
      RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR "hb-subset could not cut ${file} from ${source}")
    endif()
    file(REMOVE "${OUT_DIR}/${file}.txt")
  endforeach()
endforeach()
