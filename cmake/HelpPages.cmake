# Run at build time (cmake -P) after showpic is linked: the man pages and
# the bash completion of showpic, both made from its --help texts, so that
# neither can drift from the options the command takes.
#
#   -DSHOWPIC=path/to/showpic -DVERSION=1.0 -DOUT=dir [-DHELP2MAN=help2man]
#
# OUT/man1/showpic.1 and showpic-SUBCOMMAND.1 (help2man, from `showpic
# --help` and `showpic SUBCOMMAND --help`), OUT/completions/showpic (bash,
# in bash-completion's conventions: subcommands, options, and the values
# an option takes where its help lists them as {a,b,c}).
cmake_minimum_required(VERSION 3.25)

function(help_of out)
  execute_process(COMMAND "${SHOWPIC}" ${ARGN} --help OUTPUT_VARIABLE text RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "showpic ${ARGN} --help failed (${status})")
  endif()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

help_of(top)
# The subcommands and their one-line summaries, from the Subcommands section.
string(REGEX REPLACE ".*\nSubcommands:\n" "" section "${top}")
string(REGEX MATCHALL "(^|\n)  [a-z]+ +[^\n]*" lines "${section}")
set(commands "")
foreach(line IN LISTS lines)
  string(REGEX MATCH "^\n?  ([a-z]+) +(.*)$" _ "${line}")
  list(APPEND commands "${CMAKE_MATCH_1}")
  set(summary_${CMAKE_MATCH_1} "${CMAKE_MATCH_2}")
endforeach()
if(NOT commands)
  message(FATAL_ERROR "showpic --help lists no subcommands")
endif()

file(REMOVE_RECURSE "${OUT}")
file(MAKE_DIRECTORY "${OUT}/man1" "${OUT}/completions" "${OUT}/wrappers")

# --- Man pages ---------------------------------------------------------------
if(HELP2MAN)
  # help2man names a page after the program it runs: a subcommand's page is
  # made by running showpic-SUBCOMMAND, a wrapper that is showpic SUBCOMMAND.
  file(WRITE "${OUT}/see-showpic.h2m" "[SEE ALSO]\nshowpic(1)\n")
  foreach(command IN LISTS commands)
    set(wrapper "${OUT}/wrappers/showpic-${command}")
    file(WRITE "${wrapper}" "#!/bin/sh\nexec \"${SHOWPIC}\" ${command} \"$@\"\n")
    file(CHMOD "${wrapper}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ
                                        WORLD_EXECUTE)
    string(SUBSTRING "${summary_${command}}" 0 1 first)
    string(TOLOWER "${first}" first)
    string(REGEX REPLACE "^." "${first}" name "${summary_${command}}")
    execute_process(COMMAND "${HELP2MAN}" --no-info "--version-string=${VERSION}"
                            "--name=${name}" "--include=${OUT}/see-showpic.h2m" -o "${OUT}/man1/showpic-${command}.1" "${wrapper}"
                    RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
      message(FATAL_ERROR "help2man failed for showpic ${command}")
    endif()
  endforeach()
  list(TRANSFORM commands PREPEND "showpic-" OUTPUT_VARIABLE pages)
  list(JOIN pages "(1), " see_also)
  file(WRITE "${OUT}/see-also.h2m" "[SEE ALSO]\n${see_also}(1)\n")
  execute_process(COMMAND "${HELP2MAN}" --no-info "--version-string=${VERSION}"
                          "--name=self-displaying pictures for MS-DOS PCs" "--include=${OUT}/see-also.h2m"
                          -o "${OUT}/man1/showpic.1" "${SHOWPIC}"
                  RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "help2man failed for showpic")
  endif()
endif()

# --- Bash completion -----------------------------------------------------------
# Per subcommand: every option name, the options that take a value, and
# the values of those that list them. A value of type TEXT without a list
# is a file name (_filedir); numbers and other text get no completion.
string(REPLACE ";" " " command_words "${commands}")
set(cases "")
foreach(command IN LISTS commands)
  help_of(help ${command})
  string(REGEX MATCHALL "\n  -[^\n]*" option_lines "${help}")
  set(names "")
  set(value_cases "")
  set(file_options "")
  set(other_options "")
  foreach(line IN LISTS option_lines)
    string(REGEX MATCH "^\n  (-[^ ]+)( ([A-Z]+)(:\\{([^}]*)\\})?)?" _ "${line}")
    string(REPLACE "," ";" option_names "${CMAKE_MATCH_1}")
    set(type "${CMAKE_MATCH_3}")
    set(values "${CMAKE_MATCH_5}")
    list(APPEND names ${option_names})
    string(REPLACE ";" "|" pattern "${option_names}")
    if(values)
      string(REPLACE "," " " values "${values}")
      string(APPEND value_cases "        ${pattern}) COMPREPLY=(\$(compgen -W '${values}' -- \"\$cur\")); return ;;\n")
    elseif(type STREQUAL "TEXT")
      list(APPEND file_options ${option_names})
    elseif(type)
      list(APPEND other_options ${option_names})
    endif()
  endforeach()
  if(file_options)
    string(REPLACE ";" "|" pattern "${file_options}")
    string(APPEND value_cases "        ${pattern}) _filedir; return ;;\n")
  endif()
  if(other_options)
    string(REPLACE ";" "|" pattern "${other_options}")
    string(APPEND value_cases "        ${pattern}) return ;;\n")
  endif()
  string(REPLACE ";" " " names "${names}")
  string(APPEND cases "    ${command})\n      case \$prev in\n${value_cases}      esac\n"
                      "      options='${names}'\n      ;;\n")
endforeach()

file(WRITE "${OUT}/completions/showpic" "# bash completion for showpic -*- shell-script -*-
# Made from showpic's --help texts when showpic was built.

_showpic()
{
    local cur prev words cword
    _init_completion || return

    if ((cword == 1)); then
        COMPREPLY=(\$(compgen -W '${command_words} --help --version' -- \"\$cur\"))
        return
    fi
    local options=''
    case \${words[1]} in
${cases}    *) return ;;
    esac
    if [[ \$cur == -* ]]; then
        COMPREPLY=(\$(compgen -W \"\$options\" -- \"\$cur\"))
    else
        _filedir
    fi
} &&
    complete -F _showpic showpic

# ex: filetype=sh
")
