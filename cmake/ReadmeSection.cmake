# What the package tells the clerk of the working database, taken from README.md when the package
# is built, so that the installed program carries the README's own words and never a copy that
# drifts from them: the section "## The working database" with its subsections, up to the next
# section. Run as a script (cmake -P) by cmake/Package.cmake:
#
#   -DREADME=<README.md> -DVERSION=<x.y.z> -DDOC=<out.md> -DMAN_IN=<page> -DMAN=<out page>
#
# DOC gets the section as README gives it; MAN gets the manual page MAN_IN with the section, in the
# manual page's own markup, in place of its comment line ".\" The working database: ...". A README
# without the section, or without its subsection "Going back to an earlier release" (the steps an
# administrator follows to install an earlier release again), fails the build.

cmake_minimum_required(VERSION 3.25)

set(heading "## The working database")
# The README's lines, each with nothing lost: its semicolons stand aside while the text is a list.
set(semicolon "@RW_SEMICOLON@")
file(READ "${README}" text)
string(REPLACE ";" "${semicolon}" text "${text}")
string(REGEX MATCHALL "[^\n]*\n" lines "${text}")
set(section "")
set(inside FALSE)
foreach(line IN LISTS lines)
    string(REGEX REPLACE "\n$" "" line "${line}")
    if(line STREQUAL heading)
        set(inside TRUE)
    elseif(inside AND line MATCHES "^## ")
        break()
    endif()
    if(inside)
        # An empty line stays an element of its own.
        list(APPEND section "${line} ")
    endif()
endforeach()
if(NOT section)
    message(FATAL_ERROR "${README} has no section \"${heading}\": the package's account of the "
                        "working database is taken from it")
endif()
if(NOT "### Going back to an earlier release " IN_LIST section)
    message(FATAL_ERROR "${README}: \"${heading}\" has no subsection \"### Going back to an "
                        "earlier release\", the steps back to an earlier release")
endif()

# ---- The package's document: the section as README gives it.
string(CONCAT doc "# Rollwerk ${VERSION}: the working database\n\n"
       "From README.md of the release; the program folder of the installed program is\n"
       "~/.local/share/Rollwerk (\$XDG_DATA_HOME/Rollwerk when XDG_DATA_HOME is set).\n\n")
foreach(line IN LISTS section)
    string(REGEX REPLACE " $" "" line "${line}")
    string(APPEND doc "${line}\n")
endforeach()
string(REPLACE "${semicolon}" ";" doc "${doc}")
file(WRITE "${DOC}" "${doc}")

# ---- The manual page's markup of the same text.
# A text of the README as the manual page's words: inline code in bold with its hyphens as
# minus signs and its words never hyphenated (so that a path or an option can be copied), a link as
# its text, backslashes kept.
function(roff_text text out)
    string(REPLACE "\\" "\\e" text "${text}")
    set(result "")
    while(text MATCHES "^([^`]*)`([^`]*)`(.*)$")
        set(before "${CMAKE_MATCH_1}")
        set(code "${CMAKE_MATCH_2}")
        set(text "${CMAKE_MATCH_3}")
        string(REPLACE "-" "\\-" code "${code}")
        # Never hyphenated at a line's end: each of its words as it is to be typed.
        string(REPLACE " " " \\%" code "${code}")
        string(APPEND result "${before}\\fB\\%${code}\\fR")
    endwhile()
    string(APPEND result "${text}")
    string(REGEX REPLACE "\\[([^]]*)\\]\\([^)]*\\)" "\\1" result "${result}")
    # A line the formatter would take for a request.
    if(result MATCHES "^[.']")
        set(result "\\&${result}")
    endif()
    set(${out} "${result}" PARENT_SCOPE)
endfunction()

set(roff "")
set(paragraph "")
set(kind "")  # of the paragraph being gathered: text, item or code
macro(flush)
    if(NOT paragraph STREQUAL "")
        if(kind STREQUAL "code")
            string(APPEND roff ".PP\n.RS 4\n.nf\n${paragraph}.fi\n.RE\n")
        else()
            roff_text("${paragraph}" said)
            if(kind STREQUAL "item")
                string(APPEND roff ".IP ${mark} 4\n${said}\n")
            else()
                string(APPEND roff ".PP\n${said}\n")
            endif()
        endif()
    endif()
    set(paragraph "")
    set(kind "")
endmacro()

set(first TRUE)
foreach(line IN LISTS section)
    string(REGEX REPLACE " $" "" line "${line}")
    if(first)
        set(first FALSE)
        continue()  # the section's own heading: the manual page's .SH below
    endif()
    if(line MATCHES "^### (.*)$")
        flush()
        roff_text("${CMAKE_MATCH_1}" said)
        string(APPEND roff ".SS \"${said}\"\n")
    elseif(line MATCHES "^[ \t]*$")
        flush()
    elseif(line MATCHES "^    (.*)$" AND NOT kind STREQUAL "text" AND NOT kind STREQUAL "item")
        # A block of commands, line for line.
        if(NOT kind STREQUAL "code")
            flush()
            set(kind "code")
        endif()
        roff_text("${CMAKE_MATCH_1}" said)
        string(APPEND paragraph "${said}\n")
    elseif(line MATCHES "^ *(- |[0-9]+\\. )(.*)$")
        flush()
        set(kind "item")
        # A numbered step keeps its number; any other item is a bullet.
        if(CMAKE_MATCH_1 STREQUAL "- ")
            set(mark "\\(bu")
        else()
            string(STRIP "${CMAKE_MATCH_1}" mark)
        endif()
        set(paragraph "${CMAKE_MATCH_2}")
    else()
        string(STRIP "${line}" line)
        if(paragraph STREQUAL "")
            if(kind STREQUAL "")
                set(kind "text")
            endif()
            set(paragraph "${line}")
        else()
            string(APPEND paragraph " ${line}")
        endif()
    endif()
endforeach()
flush()

file(READ "${MAN_IN}" page)
set(placeholder ".\\\" The working database: README.md's section, put here by the build.\n")
string(FIND "${page}" "${placeholder}" at)
if(at LESS 0)
    message(FATAL_ERROR "${MAN_IN} has no line \"${placeholder}\" for the working database's "
                        "section")
endif()
string(REPLACE "${semicolon}" ";" roff "${roff}")
string(REPLACE "${placeholder}" ".SH \"THE WORKING DATABASE\"\n${roff}" page "${page}")
file(WRITE "${MAN}" "${page}")
