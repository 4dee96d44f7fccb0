# The emulated 32-bit x86 system of scripts/checks/x86-system.sh: its root,
# initramfs, image and boots, the job it runs, and the judgement of what
# comes back. Sourced by the check after scripts/lib/check.sh:
#   source scripts/lib/x86_system.sh
# The functions that make or boot the system take its directory first
# (build-x86-system), and keep there:
#   root/, root.log          the root while it is made, and mmdebstrap's log
#   qemu/                    qemu-i386-static, for the root's making
#   vmlinuz, initramfs.gz    what a boot starts
#   system.img, system.recipe  the image of the root and what it was made of
#   NAME-console.log         the console of the boot NAME
#   job/                     the share of a boot: what the job takes along
#                            (job/tree, job/cases, job/cases-of/SUITE, job/
#                            suites) and, in job/out/, what it gives back:
#                            job.log and status, and PART.log, PART.status
#                            for each part of the tests boot
# shellcheck shell=bash

# The guest's own scripts, and the table of the tests boot's suites.
x86_system_helpers=$(dirname "${BASH_SOURCE[0]}")/../checks/x86-system
x86_system_suites=$x86_system_helpers/suites

# recipe_of SUITE MIRROR PACKAGES...: what the image is made from; an image
# of another recipe is made afresh.
recipe_of() {
  local helpers=$x86_system_helpers
  { echo "$*"; cat "$helpers/make-root" "$helpers/initramfs-init" "$helpers/prefix-job"; } |
    sha256sum | cut -d' ' -f1
}

# system_of_recipe DIRECTORY RECIPE: whether DIRECTORY holds a system made
# from RECIPE, its prefix included. keep_recipe DIRECTORY RECIPE records
# that once the system is whole; forget_system DIRECTORY, before it is made
# afresh, that none is.
system_of_recipe() {
  [ "$(cat "$1/system.recipe" 2>/dev/null)" = "$2" ] && [ -e "$1/system.img" ] &&
    [ -e "$1/vmlinuz" ] && [ -e "$1/initramfs.gz" ]
}

keep_recipe() {
  echo "$2" >"$1/system.recipe"
}

forget_system() {
  rm -f "$1/system.recipe" "$1/system.img"
}

# fetch_qemu_user DIRECTORY: the path of qemu-i386-static, from Debian's
# qemu-user-static, unpacked into DIRECTORY: installing the package would
# register its emulators in the machine's binfmt_misc.
fetch_qemu_user() {
  local directory=$1
  local qemu=$PWD/$directory/qemu/usr/bin/qemu-i386-static
  if [ ! -x "$qemu" ]; then
    rm -rf "$directory/qemu" "$directory/debs"
    mkdir -p "$directory/qemu" "$directory/debs"
    (cd "$directory/debs" && apt-get -q -o APT::Sandbox::User=root download qemu-user-static) >&2 ||
      return 1
    dpkg-deb --fsys-tarfile "$directory"/debs/qemu-user-static_*.deb |
      tar -x -C "$directory/qemu" ./usr/bin/qemu-i386-static
    rm -rf "$directory/debs"
  fi
  echo "$qemu"
}

# The process that holds the private namespaces, while there is one.
x86_system_namespace_pid=""
# unshare waits out a SIGTERM for its child, the first process of the pid
# namespace, whose end ends every process in it.
# shellcheck disable=SC2317  # called by the library when the check ends
stop_namespace() {
  local pid=$x86_system_namespace_pid
  [ -n "$pid" ] || return 0
  local child
  child=$(cat "/proc/$pid/task/$pid/children" 2>/dev/null || true)
  # shellcheck disable=SC2086  # the one child, or none
  [ -n "$child" ] && kill -KILL $child 2>/dev/null
  wait "$pid" 2>/dev/null || true
  x86_system_namespace_pid=""
}
at_exit stop_namespace

# start_in_private_namespace DIRECTORY LOG COMMAND...: starts COMMAND, its
# output in LOG, as root of new user, mount and pid namespaces whose user
# and group ids 0 to 65535 are the machine's own (so that the files it makes
# belong to whom they would outside). Whatever it mounts or registers ends
# with it, and so does every process it leaves. wait_for_namespace waits for
# it. Status 4: the kernel refuses such a namespace.
start_in_private_namespace() {
  local gate=$1/namespace-gate log=$2
  shift 2
  rm -f "$gate"
  # The command waits for its ids to be mapped, which only a process outside
  # can do once unshare has entered the namespace.
  # shellcheck disable=SC2016  # the command's own words
  unshare --user --mount --pid --fork --kill-child --propagation private \
    bash -c 'for _ in $(seq 300); do [ -e "$0" ] && exec "$@"; sleep 0.1; done; exit 4' \
    "$gate" "$@" >"$log" 2>&1 &
  local pid=$! own entered=""
  x86_system_namespace_pid=$pid
  own=$(readlink /proc/self/ns/user)
  for _ in $(seq 100); do
    entered=$(readlink "/proc/$pid/ns/user" 2>/dev/null || true)
    [ -n "$entered" ] && [ "$entered" != "$own" ] && break
    sleep 0.1
  done
  if [ "$entered" = "$own" ] || ! { echo "0 0 65536" >"/proc/$pid/uid_map" &&
    echo "0 0 65536" >"/proc/$pid/gid_map"; } 2>/dev/null; then
    stop_namespace
    echo "this kernel refuses a user namespace with the machine's ids mapped (unshare --user)" >>"$log"
    return 4
  fi
  touch "$gate"
}

# wait_for_namespace DIRECTORY: the exit status of the command in it.
wait_for_namespace() {
  local status=0
  wait "$x86_system_namespace_pid" || status=$?
  x86_system_namespace_pid=""
  rm -f "$1/namespace-gate"
  return "$status"
}

# start_root DIRECTORY QEMU PROBE LIMIT SUITE MIRROR PACKAGES...: starts
# making the root in DIRECTORY/root, beside whatever the check does next,
# with QEMU (qemu-i386-static) for its i386 programs, for at most LIMIT
# seconds. The registration must work before mmdebstrap relies on it: the
# 32-bit program PROBE starts through it, or the kernel answers 126.
# wait_for_root waits for it and explains a failure.
start_root() {
  local directory=$1 qemu=$2 probe=$3 limit=$4
  shift 4
  rm -rf "$directory/root"
  start_in_private_namespace "$directory" "$directory/root.log" timeout "$limit" \
    "$x86_system_helpers/make-root" "$qemu" "$probe" "$PWD/$directory/root" "$@"
}

wait_for_root() {
  local directory=$1 status=0
  wait_for_namespace "$directory" || status=$?
  [ "$status" -eq 0 ] && return 0
  tail -n 30 "$directory/root.log"
  case $status in
    3) echo "no binfmt_misc of the check's own: the machine's is left alone (Linux 6.7 or later gives one)" ;;
    4) echo "no private namespace: the machine is left alone" ;;
    124) echo "mmdebstrap did not end within its time limit" ;;
  esac
  echo "the whole log: $directory/root.log"
  return 1
}

# module_load_order MODULES_DIR NAME...: the files of the modules NAME and of
# those they need, each after what it needs (modules.dep lists every module's
# whole closure, the ones to load first last).
module_load_order() {
  local modules=$1
  shift
  local name line
  for name in "$@"; do
    line=$(grep -E "(^|/)$name\.ko:" "$modules/modules.dep") || {
      echo "no module $name in $modules/modules.dep" >&2
      return 1
    }
    # shellcheck disable=SC2046  # the list of a module's dependencies, split into words
    printf '%s\n' $(echo "${line#*:}" | tr ' ' '\n' | tac) "${line%%:*}"
  done | awk '!seen[$0]++'
}

# make_initramfs DIRECTORY: busybox, the drivers of the disk, of ext4 and of
# the share, and an init that mounts them and hands over to the share's
# init; and the root's kernel beside it.
make_initramfs() {
  local directory=$1
  local root=$directory/root staging=$directory/initramfs
  local version
  version=$(basename "$(ls -d "$root"/lib/modules/*)")
  cp "$root/boot/vmlinuz-$version" "$directory/vmlinuz"
  rm -rf "$staging"
  mkdir -p "$staging/bin" "$staging/dev" "$staging/proc" "$staging/root"
  install -m 755 "$root/bin/busybox" "$staging/bin/busybox"
  install -m 755 "$x86_system_helpers/initramfs-init" "$staging/init"
  local modules=$root/lib/modules/$version module
  module_load_order "$modules" virtio_pci virtio_blk crc32c_generic ext4 \
    9pnet_virtio 9p >"$staging/modules" || return 1
  while read -r module; do
    mkdir -p "$staging/$(dirname "$module")"
    cp "$modules/$module" "$staging/$module"
  done <"$staging/modules"
  (cd "$staging" && find . | cpio -o -H newc -R 0:0 --quiet) | gzip -1 >"$directory/initramfs.gz"
}

# make_image DIRECTORY: the ext4 image of the root, with room for the wine
# prefix and the tests; the root itself goes.
make_image() {
  local directory=$1
  local root=$directory/root megabytes
  megabytes=$(($(du -sm "$root" | cut -f1) + 1024))
  mke2fs -q -t ext4 -L intersect -d "$root" "$directory/system.img" "${megabytes}M"
  rm -rf "$root"
}

# The emulator, while it runs.
x86_system_vm_pid=""
# shellcheck disable=SC2317  # called by the library when the check ends
stop_vm() {
  [ -n "$x86_system_vm_pid" ] || return 0
  kill "$x86_system_vm_pid" 2>/dev/null || true
  wait "$x86_system_vm_pid" 2>/dev/null || true
  x86_system_vm_pid=""
}
at_exit stop_vm

# boot DIRECTORY NAME LIMIT [QEMU OPTION...]: boots the system (the machine
# as the options give it), which runs the guest's NAME-job from the share
# job and powers itself off; waits at most LIMIT seconds for that. Status 0
# when the job ended, whatever its own status (DIRECTORY/job/out/status).
boot() {
  local directory=$1 name=$2 limit=$3
  shift 3
  local job=$directory/job console=$directory/$name-console.log
  mkdir -p "$job"
  install -m 755 "$x86_system_helpers/guest-init" "$job/init"
  cp "$x86_system_helpers/$name-job" "$job/run"
  rm -rf "$job/out"
  mkdir -p "$job/out"
  echo "boot $name (at most $limit s; console: $console)"
  qemu-system-i386 -accel tcg -nodefaults -no-user-config -display none -no-reboot \
    -kernel "$directory/vmlinuz" -initrd "$directory/initramfs.gz" \
    -append "console=ttyS0 panic=1" -serial "file:$console" \
    -drive "file=$directory/system.img,format=raw,if=virtio,cache=unsafe" \
    -virtfs "local,path=$job,mount_tag=job,security_model=none,id=job" "$@" &
  x86_system_vm_pid=$!
  local deadline=$((SECONDS + limit))
  while kill -0 "$x86_system_vm_pid" 2>/dev/null && [ "$SECONDS" -lt "$deadline" ]; do sleep 1; done
  if kill -0 "$x86_system_vm_pid" 2>/dev/null; then
    stop_vm
    tail -n 20 "$console"
    echo "the $name boot did not end within $limit s: stopped; its console: $console"
    return 1
  fi
  wait "$x86_system_vm_pid" || true
  x86_system_vm_pid=""
  [ -e "$job/out/status" ] && return 0
  tail -n 20 "$console"
  echo "the $name boot ended without its job's status; its console: $console"
  return 1
}

# suite_rows: the table's rows, without its comments:
#   SUITE LANE LIMIT BUILD PROGRAM LABELS WITHOUT MASKED
suite_rows() {
  grep -vE '^(#|$)' "$x86_system_suites"
}

# stage_job DIRECTORY SEED CASES: what the tests boot takes along in the
# share: the 32-bit programs, their test binaries and drivers, the probe of
# the x87's saved state, the table of the suites, the differential run's
# cases, and the path of this tree.
stage_job() {
  local job=$1/job seed=$2 cases=$3 preset
  local files=(tests/data/worked_examples.tsv tests/data/dialogue.txt)
  for preset in i686 i686-soft; do
    files+=("$(build_dir "$preset")"/{intersect,tests/intersect_tests,tests/differential/differential_driver})
  done
  files+=("$(build_dir win32)"/{intersect,start_without_handle,tests/differential/differential_driver}.exe)
  rm -rf "$job/tree"
  mkdir -p "$job/tree/tests/x86-system"
  cp --parents "${files[@]}" "$job/tree/"
  local probe=tests/x86-system/x87_state
  i686-linux-gnu-g++ -std=c++20 -O1 -static -fno-pie -no-pie -o "$job/tree/${probe}_linux" "$probe.cc"
  i686-w64-mingw32-g++ -std=c++20 -O1 -static -o "$job/tree/${probe}_windows.exe" "$probe.cc"
  echo "$PWD" >"$job/repo"
  suite_rows >"$job/suites"
  python3 tests/differential/runner.py --print-cases --seed "$seed" --cases "$cases" >"$job/cases"
}

# choose_cases DIRECTORY: for each suite, the cases that ctest chooses by
# its labels in the build of its test binary, as a --gtest_filter in the
# share (job/cases-of/SUITE).
choose_cases() {
  local chosen=$1/job/cases-of
  local suite build labels without options
  rm -rf "$chosen"
  mkdir -p "$chosen"
  while read -r suite _ _ build _ labels without _ <&3; do
    options=()
    [ "$labels" = - ] || options+=(-L "^($labels)\$")
    [ "$without" = - ] || options+=(-LE "^($without)\$")
    gtest_filter_of "$build" "${options[@]}" >"$chosen/$suite" || return 1
  done 3< <(suite_rows)
}

# probe_facts DIRECTORY: what the probe shows of the emulated x87, natively,
# where it differs from a processor, as named facts, one a line:
#   no-saved-x87-pointer  the signal's saved state holds no x87 instruction
#   traps-at-wait         a pending trap is taken only at a wait
#   no-stack-fault-flag   an overflow of the register stack is not flagged
# (tests/x86-system/x87_state.cc, built for x86-64, shows a processor's.)
probe_facts() {
  awk '
    /^fpregs->ipoff: .*\(none\)$/ { print "no-saved-x87-pointer" }
    /^si_addr: .*\(the wait\)$/ { print "traps-at-wait" }
    /^register stack overflow: .*\(nothing flagged\)$/ { print "no-stack-fault-flag" }
  ' "$1/job/out/probe-linux.log" 2>/dev/null || true
}

# fact_in_words FACT: what it means for the program and its tests.
fact_in_words() {
  case $1 in
    no-saved-x87-pointer)
      echo "this emulator saves no x87 instruction pointer (its FXSAVE image holds 0 where" \
        "fnstenv holds the instruction): the reports of x87 traps name the instruction that took the" \
        "trap, the signal's on Linux and the thread's on Windows (wine, as Windows, fills the" \
        "exception's address from the same empty record)" ;;
    traps-at-wait)
      echo "this emulator takes a pending x87 trap only at a wait, where a processor takes it at" \
        "the next x87 instruction" ;;
    no-stack-fault-flag)
      echo "this emulator's unit flags no overflow of its register stack, where a processor flags" \
        "an invalid operation with the stack fault" ;;
  esac
}

# report_probe DIRECTORY FACTS: the probe's output, natively and under
# wine32, and each fact in words, with the suites it masks.
report_probe() {
  local out=$1/job/out facts=$2 fact masks suite masked
  echo "--- the x87's record of a trap in the emulated system, natively:"
  cat "$out/probe-linux.log" 2>/dev/null || true
  echo "--- and under wine32:"
  cat "$out/probe-wine32.log" 2>/dev/null || true
  for fact in $facts; do
    masks=()
    while read -r suite _ _ _ _ _ _ masked; do
      [ "$masked" = "$fact" ] && masks+=("$(cat "$1/job/cases-of/$suite") in $suite")
    done < <(suite_rows)
    if [ ${#masks[@]} -eq 0 ]; then
      echo "named: $(fact_in_words "$fact")"
    else
      echo "masked, run apart: $(printf '%s; ' "${masks[@]}" | sed 's/; $//'): $(fact_in_words "$fact")"
    fi
  done
}

# part_status DIRECTORY PART: the exit status of a part of the tests boot,
# or "none".
part_status() {
  cat "$1/job/out/$2.status" 2>/dev/null || echo none
}

# report_suites DIRECTORY FACTS: each suite of the tests boot judged by its
# exit status and shown by the summary of its log, or by its end when it
# failed. A suite with a mask is judged only where the probe shows no fact
# of its mask.
report_suites() {
  local directory=$1 facts=$2 log status suite masked
  while read -r suite _ _ _ _ _ _ masked <&3; do
    log=$directory/job/out/$suite.log
    status=$(part_status "$directory" "$suite")
    echo "--- $suite: $(grep -E '^\[(==========|  PASSED  |  SKIPPED |  FAILED  )\]' "$log" 2>/dev/null |
      tr '\n' ' ')"
    [ "$status" = 0 ] && continue
    tail -n 40 "$log" 2>/dev/null || true
    if [ "$masked" != - ] && grep -qx "$masked" <<<"$facts"; then
      echo "(masked: the probe shows that this emulator lacks what it asks of a processor, above)"
      continue
    fi
    part_failed "the suites of $suite in the emulated system (status $status; the whole log: $log)"
  done 3< <(suite_rows)
}

# allowances PROGRAM FACTS: what the model allows the driver of PROGRAM,
# named. The x87 programs take their double arguments through the x87 (the
# 32-bit calling convention), and the emulator may take a trap only at a
# wait.
allowances() {
  [ "$1" = i686-soft ] && return 0
  echo "--allow doubles-through-x87"
  grep -qx traps-at-wait <<<"$2" && echo "--allow traps-at-wait"
  return 0
}

# check_differential DIRECTORY SEED CASES FACTS: each driver's answers to
# the cases against the exact model, side by side; answers equal byte for
# byte to others are judged once.
check_differential() {
  local out=$1/job/out seed=$2 cases=$3 facts=$4 program other judged=() pids=() allowed
  # The same sources for the same processor: Linux's and Windows's x87
  # drivers must answer alike.
  cmp -s "$out/answers-i686" "$out/answers-wine32" ||
    part_failed "the wine32 driver's answers differ from the i686 driver's ($out/answers-*)"
  for program in i686 i686-soft wine32; do
    if [ "$(part_status "$1" "differential-$program")" != 0 ]; then
      part_failed "the differential driver of $program in the emulated system ($out/differential-$program.log)"
      continue
    fi
    for other in "${judged[@]}"; do
      if cmp -s "$out/answers-$program" "$out/answers-$other"; then
        echo "--- differential, $program: the same answers as $other, byte for byte"
        continue 2
      fi
    done
    allowed=$(allowances "$program" "$facts")
    # shellcheck disable=SC2086  # the options, or none
    python3 tests/differential/runner.py --seed "$seed" --cases "$cases" $allowed \
      --driver "the $program driver in the emulated system" --answers "$out/answers-$program" \
      >"$out/model-$program.log" 2>&1 &
    pids+=($!)
    judged+=("$program")
  done
  local i
  for i in "${!judged[@]}"; do
    program=${judged[$i]}
    echo "--- differential, $program: its answers against the model $(allowances "$program" "$facts" | tr '\n' ' ')"
    if wait "${pids[$i]}"; then
      grep -E 'cases,|^differential:' "$out/model-$program.log"
    else
      cat "$out/model-$program.log"
      part_failed "the $program driver and the exact model disagree (above)"
    fi
  done
}
