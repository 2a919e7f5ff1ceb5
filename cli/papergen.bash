# bash completion for papergen: its commands and options, the methods by name and caption,
# and the sheets of the workbook on the line (read through `papergen dump BOOK --sheets`).
# Needs nothing but bash; the bash-completion package loads it on demand.

_papergen() {
  local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]}
  local program=${COMP_WORDS[0]} command=${COMP_WORDS[1]}
  local IFS=$'\n'
  COMPREPLY=()

  if ((COMP_CWORD == 1)); then
    COMPREPLY=($(compgen -W $'new\nrun\nset\nfill\ndump\nmethods\nhelp\n--help\n--version' -- "$cur"))
    return
  fi

  # The operands so far, and the workbook among them (the first operand).
  local -a operands=()
  local i word
  for ((i = 2; i < COMP_CWORD; i++)); do
    word=${COMP_WORDS[i]}
    case $word in
      --sheet|--cell|--answer|--transcript|--at|--encoding|--range) ((i++)) ;;
      -*) ;;
      *) operands+=("$word") ;;
    esac
  done
  local book=${operands[0]}
  book=${book/#\~/$HOME}

  _papergen_sheets() {
    [[ -f $book ]] || return
    "$program" dump "$book" --sheets 2>/dev/null
  }
  # Folders, and files whose names match the regular expression $1.
  _papergen_files() {
    compopt -o filenames 2>/dev/null
    local f
    while IFS= read -r f; do
      [[ -d $f || $f =~ $1 ]] && COMPREPLY+=("$f")
    done < <(compgen -f -- "$cur")
  }
  # In single quotes where the shell would otherwise split or expand the name.
  _papergen_quote() {
    if [[ $1 == *[[:space:]\'\"\$\`\\\!\&\;\|\<\>\(\)\*\?\[\#~]* ]]; then
      printf "'%s'" "${1//\'/\'\\\'\'}"
    else
      printf '%s' "$1"
    fi
  }
  _papergen_quoted() {
    local candidate
    while IFS= read -r candidate; do
      [[ $candidate == "${cur#\'}"* ]] && COMPREPLY+=("$(_papergen_quote "$candidate")")
    done
  }

  case $prev in
    --sheet) _papergen_quoted < <(_papergen_sheets); return ;;
    --transcript) compopt -o filenames 2>/dev/null; COMPREPLY=($(compgen -f -- "$cur")); return ;;
    --encoding) COMPREPLY=($(compgen -W $'UTF-8\nUTF-16\nGBK\nGB18030' -- "$cur")); return ;;
    --answer) COMPREPLY=($(compgen -W $'OK\nCancel\nYes\nNo' -- "$cur")); return ;;
    --cell|--at|--range) return ;;
  esac

  if [[ $cur == -* ]]; then
    local options
    case $command in
      run) options=$'--sheet\n--cell\n--answer\n--yes\n--no\n--transcript\n--force\n--help' ;;
      set) options=$'--force\n--help' ;;
      fill) options=$'--at\n--encoding\n--force\n--help' ;;
      dump) options=$'--sheet\n--range\n--formulas\n--formats\n--sheets\n--help' ;;
      *) options=$'--help' ;;
    esac
    COMPREPLY=($(compgen -W "$options" -- "$cur"))
    return
  fi

  local n=${#operands[@]}
  case $command in
    help) ((n == 0)) && COMPREPLY=($(compgen -W $'new\nrun\nset\nfill\ndump\nmethods' -- "$cur")) ;;
    new|dump) ((n == 0)) && _papergen_files '\.(xlsx|xlt)$' ;;
    run)
      if ((n == 0)); then
        _papergen_files '\.(xlsx|xlt)$'
        COMPREPLY+=($(compgen -W $'-\n帮助\nxinjian' -- "$cur"))
      elif ((n == 1)); then
        # Names and captions, from the one method table.
        local methods
        methods=$("$program" methods 2>/dev/null | cut -f2,4 | tr '\t' '\n' | grep -v -e '^reserved$' -e '^$')
        COMPREPLY=($(compgen -W "$methods" -- "$cur"))
      fi
      ;;
    fill)
      case $n in
        0) _papergen_files '\.(xlsx|xlt)$' ;;
        1) _papergen_quoted < <(_papergen_sheets) ;;
        2) _papergen_files '\.(csv|CSV|txt)$' ;;
      esac
      ;;
    set)
      case $n in
        0) _papergen_files '\.(xlsx|xlt)$' ;;
        1)
          # The sheet as a reference, its "!" escaped from the shell's history; the cell follows.
          local sheet
          while IFS= read -r sheet; do
            [[ "'$sheet'" == "$cur"* || $sheet == "$cur"* ]] && COMPREPLY+=("'${sheet//\'/\'\\\'\'}'\\!")
          done < <(_papergen_sheets)
          compopt -o nospace 2>/dev/null
          ;;
      esac
      ;;
  esac
} && complete -F _papergen papergen
