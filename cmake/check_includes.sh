#!/usr/bin/env bash
# The compiler launcher of every layer's target: runs the compile, then reads the
# files it included (its dependency file) and, for the source and each header of
# ours among them, resolves every #include the way the compiler does (next to the
# file, then the include folders) and fails, naming file and include, when it
# reaches a layer the file's own layer may not see. Checking each file's own
# includes catches every spelling ("x", <x>, "../x") and a header included twice.
#   check_includes.sh ROOT LAYERS_CONF -- COMPILER ARGS...
set -uo pipefail
root="$1" conf="$2"
shift 3
"$@" || exit $?

source "$conf"
depfile="" object="" dirs=() quoted=() next=""
for arg in "$@"; do
    case "$next" in
        MF) depfile="$arg" ;; o) object="$arg" ;; I) dirs+=("$arg") ;; Q) quoted+=("$arg") ;;
    esac
    [ -n "$next" ] && { next=""; continue; }
    case "$arg" in
        -MF) next=MF ;; -o) next=o ;; -I|-isystem|-idirafter) next=I ;; -iquote) next=Q ;;
        -isystem?*) dirs+=("${arg#-isystem}") ;; -iquote?*) quoted+=("${arg#-iquote}") ;;
        -I?*) dirs+=("${arg#-I}") ;;
    esac
done
[ -n "$depfile" ] && [ -f "$depfile" ] || { echo "check_includes: no dependency file (-MF) for $object" >&2; exit 1; }

# The layer a path of ours belongs to: its longest folder; none for tests, benchmarks and the rest.
layer_of() {
    local path="$1" best="" layer="" entry folder
    for entry in "${folders[@]}"; do
        folder="${entry% *}"
        if [[ "$path" == "$folder"* && ${#folder} -gt ${#best} ]]; then best="$folder" layer="${entry#* }"; fi
    done
    printf '%s' "$layer"
}

# The dependency file: "object: dep dep \" lines, a space in a name written "\ ".
files=()
while IFS= read -r dep; do
    [ -n "$dep" ] && files+=("$dep")
done < <(sed -e ':a' -e '/\\$/{N;s/\\\n/ /;ba' -e '}' "$depfile" | sed -e 's/^[^:]*: *//' -e 's/\\ /\x01/g' \
         | tr ' ' '\n' | tr '\001' ' ')

faults=()
declare -A done_files
for dep in "${files[@]}"; do
    real="$(readlink -f -- "$dep")" || continue
    [[ "$real" == "$root"/* ]] || continue
    rel="${real#"$root"/}"
    [ -n "${done_files[$rel]:-}" ] && continue
    done_files[$rel]=1
    layer="$(layer_of "$rel")"
    [ -n "$layer" ] && [ "$layer" != std ] || continue
    here="$(dirname -- "$dep")"
    while IFS= read -r line; do
        [[ "$line" =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*([\"\<])([^\"\>]*)[\"\>] ]] || continue
        kind="${BASH_REMATCH[1]}" name="${BASH_REMATCH[2]}"
        shown="\"$name\""; [ "$kind" = "<" ] && shown="<$name>"
        if [[ "$name" =~ (^|/)SDL[^/]*\.h$ ]]; then
            [[ " ${sees[$layer]} " == *" SDL "* ]] || faults+=("$rel: includes $shown, but only platform/sdl/ includes SDL")
            continue
        fi
        if [[ "$name" =~ ^emscripten ]]; then
            [[ " ${sees[$layer]} " == *" emscripten "* ]] || faults+=("$rel: includes $shown, but only the browser's backend and app include emscripten")
            continue
        fi
        search=("${dirs[@]}")
        [ "$kind" = '"' ] && search=("$here" "${quoted[@]}" "${dirs[@]}")
        found=""
        for dir in "${search[@]}"; do
            [ -f "$dir/$name" ] && { found="$(readlink -f -- "$dir/$name")"; break; }
        done
        [[ "$found" == "$root"/* ]] || continue
        target="${found#"$root"/}"
        to="$(layer_of "$target")"
        [ -z "$to" ] || [[ " ${sees[$layer]} " == *" $to "* ]] && continue
        for exception in "${exceptions[@]}"; do
            [[ "$rel" == "${exception%>*}"* && "$target" == "${exception#*>}"* ]] && continue 2
        done
        faults+=("$rel: includes $shown ($target), which the $layer layer may not see")
    done < "$real"
done

[ ${#faults[@]} -eq 0 ] && exit 0
printf 'error: include against the layers: %s\n' "${faults[@]}" >&2
[ -n "$object" ] && rm -f -- "$object"
exit 1
