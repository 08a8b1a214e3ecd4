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

# The layer of a path of ours, into $layer: its longest folder; none for tests, benchmarks and the rest.
layer_of() {
    local best="" entry folder
    layer=""
    for entry in "${folders[@]}"; do
        folder="${entry% *}"
        if [[ "$1" == "$folder"* && ${#folder} -gt ${#best} ]]; then best="$folder" layer="${entry#* }"; fi
    done
}
may_see() { [[ " ${sees[$1]} " == *" $2 "* ]]; }

# The dependency file: "object: dep dep \" lines, a space in a name written "\ ".
deps=()
while IFS= read -r dep; do
    [ -n "$dep" ] && deps+=("$dep")
done < <(sed -e ':a' -e '/\\$/{N;s/\\\n/ /;ba' -e '}' "$depfile" | sed -e 's/^[^:]*: *//' -e 's/\\ /\x01/g' \
         | tr ' ' '\n' | tr '\001' ' ')
# Our files among them, by their real paths (the include trees are links), with the path the compiler used.
ours=() used=()
if [ ${#deps[@]} -gt 0 ]; then
    mapfile -t reals < <(readlink -f -- "${deps[@]}")
    declare -A seen_file
    for i in "${!deps[@]}"; do
        real="${reals[$i]:-}"
        [[ "$real" == "$root"/* ]] || continue
        [ -n "${seen_file[$real]:-}" ] && continue
        seen_file[$real]=1
        ours+=("${real#"$root"/}") used+=("${deps[$i]}")
    done
fi

# Every include of our files, resolved the way the compiler does: next to the file (quoted), then the folders.
faults=() froms=() shows=() founds=()
for i in "${!ours[@]}"; do
    rel="${ours[$i]}"
    layer_of "$rel"
    from="$layer"
    [ -n "$from" ] && [ "$from" != std ] || continue
    here="${used[$i]%/*}"
    [ "$here" = "${used[$i]}" ] && here=.
    while IFS= read -r line; do
        [[ "$line" =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*([\"\<])([^\"\>]*)[\"\>] ]] || continue
        kind="${BASH_REMATCH[1]}" name="${BASH_REMATCH[2]}"
        shown="\"$name\""; [ "$kind" = "<" ] && shown="<$name>"
        if [[ "$name" =~ (^|/)SDL[^/]*\.h$ ]]; then
            may_see "$from" SDL || faults+=("$rel: includes $shown, but only platform/sdl/ includes SDL")
            continue
        fi
        if [[ "$name" =~ ^emscripten ]]; then
            may_see "$from" emscripten || faults+=("$rel: includes $shown, but only the browser's backend and app include emscripten")
            continue
        fi
        search=("${dirs[@]}")
        [ "$kind" = '"' ] && search=("$here" "${quoted[@]}" "${dirs[@]}")
        for dir in "${search[@]}"; do
            if [ -f "$dir/$name" ]; then
                froms+=("$rel") shows+=("$shown") founds+=("$dir/$name")
                break
            fi
        done
    done < "$root/$rel"
done

if [ ${#founds[@]} -gt 0 ]; then
    mapfile -t targets < <(readlink -f -- "${founds[@]}")
    for i in "${!founds[@]}"; do
        target="${targets[$i]:-}"
        [[ "$target" == "$root"/* ]] || continue
        target="${target#"$root"/}" rel="${froms[$i]}"
        layer_of "$rel"
        from="$layer"
        layer_of "$target"
        [ -z "$layer" ] || may_see "$from" "$layer" && continue
        for exception in "${exceptions[@]}"; do
            [[ "$rel" == "${exception%>*}"* && "$target" == "${exception#*>}"* ]] && continue 2
        done
        faults+=("$rel: includes ${shows[$i]} ($target), which the $from layer may not see")
    done
fi

[ ${#faults[@]} -eq 0 ] && exit 0
printf 'error: include against the layers: %s\n' "${faults[@]}" >&2
[ -n "$object" ] && rm -f -- "$object"
exit 1
