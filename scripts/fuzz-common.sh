# What scripts/fuzz.sh and scripts/fuzz-merge.sh share: which real inputs seed a target and which
# dictionary it takes. Sourced, not run.

# Real statement files that seed each target, by file extension.
declare -A realworld_extensions=(
  [csv_reader]="csv utf16"
  [ofx_reader]="ofx qfx qbo sgml ofc xml"
  [qif_reader]="qif txt"
  [iif_reader]="iif"
  [pdf_text_reader]="txt utf16"
  [pdf_template]="txt"
  [structured_request]="csv utf16 ofx qfx qbo sgml ofc xml qif txt iif"
)

# Made by fuzz_seed_maker from the real files.
declare -A made_seeds=(
  [request_json]=request_json
  [bug_bundle_json]=bug_bundle_json
)

declare -A dictionaries=(
  [ofx_reader]="ofx"
  [request_json]="json"
  [bug_bundle_json]="json"
  [command_channel]="json"
  [pdf_template]="regex"
  [structured_request]="json regex ofx"
)

# Fills <build dir>/real-seeds/<target>/ afresh with the target's real inputs.
real_seeds() {
  local name=$1 build_dir=$2 ext
  local into="$build_dir/real-seeds/$name"
  rm -rf "$into"
  mkdir -p "$into"
  for ext in ${realworld_extensions[$name]:-}; do
    find tests/fixtures/realworld -type f -iname "*.$ext" -exec cp -f {} "$into/" \;
  done
  if [[ -n ${made_seeds[$name]:-} ]]; then
    cp -f "$build_dir/made-seeds/${made_seeds[$name]}"/* "$into/"
  fi
}

# The -dict option for a target, its dictionaries joined into one file; nothing without one.
dictionary_option() {
  local name=$1 build_dir=$2 dict
  [[ -n ${dictionaries[$name]:-} ]] || return 0
  local joined="$build_dir/dicts/$name.dict"
  mkdir -p "$build_dir/dicts"
  : >"$joined"
  for dict in ${dictionaries[$name]}; do
    cat "fuzz/dicts/$dict.dict" >>"$joined"
  done
  echo "-dict=$joined"
}
