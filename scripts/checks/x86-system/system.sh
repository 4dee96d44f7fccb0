# The emulated 32-bit x86 system of scripts/checks/x86-system.sh: its root,
# initramfs, image and boots, and the job it runs. Sourced by the check,
# which sets directory, helpers, image, job and the guest_* settings first.
# shellcheck shell=bash

# recipe_of SUITE MIRROR PACKAGES...: what the image is made from; an image
# of another recipe is made afresh.
recipe_of() {
  { echo "$*"; cat "$helpers/make-root" "$helpers/initramfs-init" "$helpers/prefix-job"; } |
    sha256sum | cut -d' ' -f1
}

# qemu-i386-static from Debian's qemu-user-static, unpacked into the build
# directory: installing the package would register its emulators in the
# machine's binfmt_misc.
fetch_qemu_user() {
  qemu_user=$PWD/$directory/qemu/usr/bin/qemu-i386-static
  [ -x "$qemu_user" ] && return 0
  rm -rf "$directory/qemu" "$directory/debs"
  mkdir -p "$directory/qemu" "$directory/debs"
  (cd "$directory/debs" && apt-get -q -o APT::Sandbox::User=root download qemu-user-static) ||
    return 1
  dpkg-deb --fsys-tarfile "$directory"/debs/qemu-user-static_*.deb |
    tar -x -C "$directory/qemu" ./usr/bin/qemu-i386-static
  rm -rf "$directory/debs"
}

namespace_pid=""
# unshare waits out a SIGTERM for its child, the first process of the pid
# namespace, whose end ends every process in it.
# shellcheck disable=SC2317  # called by the library when the check ends
stop_namespace() {
  [ -n "$namespace_pid" ] || return 0
  local child
  child=$(cat "/proc/$namespace_pid/task/$namespace_pid/children" 2>/dev/null || true)
  # shellcheck disable=SC2086  # the one child, or none
  [ -n "$child" ] && kill -KILL $child 2>/dev/null
  wait "$namespace_pid" 2>/dev/null || true
  namespace_pid=""
}
at_exit stop_namespace

# start_in_private_namespace LOG COMMAND...: starts COMMAND, its output in
# LOG, as root of new user, mount and pid namespaces whose user and group ids
# 0 to 65535 are the machine's own (so that the files it makes belong to
# whom they would outside). Whatever it mounts or registers ends with it,
# and so does every process it leaves. wait_for_namespace waits for it.
# Status 4: the kernel refuses such a namespace.
start_in_private_namespace() {
  local log=$1 gate=$directory/namespace-gate
  shift
  rm -f "$gate"
  # The command waits for its ids to be mapped, which only a process outside
  # can do once unshare has entered the namespace.
  # shellcheck disable=SC2016  # the command's own words
  unshare --user --mount --pid --fork --kill-child --propagation private \
    bash -c 'for _ in $(seq 300); do [ -e "$0" ] && exec "$@"; sleep 0.1; done; exit 4' \
    "$gate" "$@" >"$log" 2>&1 &
  namespace_pid=$!
  local own entered=""
  own=$(readlink /proc/self/ns/user)
  for _ in $(seq 100); do
    entered=$(readlink "/proc/$namespace_pid/ns/user" 2>/dev/null || true)
    [ -n "$entered" ] && [ "$entered" != "$own" ] && break
    sleep 0.1
  done
  if [ "$entered" = "$own" ] || ! { echo "0 0 65536" >"/proc/$namespace_pid/uid_map" &&
    echo "0 0 65536" >"/proc/$namespace_pid/gid_map"; } 2>/dev/null; then
    stop_namespace
    echo "this kernel refuses a user namespace with the machine's ids mapped (unshare --user)" >>"$log"
    return 4
  fi
  touch "$gate"
}

wait_for_namespace() {
  local status=0
  wait "$namespace_pid" || status=$?
  namespace_pid=""
  rm -f "$directory/namespace-gate"
  return "$status"
}

# start_root SUITE MIRROR PACKAGES...: starts making the root in
# $directory/root, beside whatever the check does next; wait_for_root waits
# for it and explains a failure.
start_root() {
  rm -rf "$directory/root"
  # The registration must work before mmdebstrap relies on it: the 32-bit
  # program starts through it, or the kernel answers 126.
  local probe
  probe=$(build_dir i686)/intersect
  start_in_private_namespace "$directory/root.log" timeout "$root_limit" "$helpers/make-root" \
    "$qemu_user" "$probe" "$PWD/$directory/root" "$@"
}

wait_for_root() {
  local status=0
  wait_for_namespace || status=$?
  [ "$status" -eq 0 ] && return 0
  tail -n 30 "$directory/root.log"
  case $status in
    3) echo "no binfmt_misc of the check's own: the machine's is left alone (Linux 6.7 or later gives one)" ;;
    4) echo "no private namespace: the machine is left alone" ;;
    124) echo "mmdebstrap did not end within $root_limit s" ;;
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

# The initramfs: busybox, the drivers of the disk, of ext4 and of the share,
# and an init that mounts them and hands over to the share's init.
make_initramfs() {
  local root=$directory/root staging=$directory/initramfs
  local version
  version=$(basename "$(ls -d "$root"/lib/modules/*)")
  cp "$root/boot/vmlinuz-$version" "$directory/vmlinuz"
  rm -rf "$staging"
  mkdir -p "$staging/bin" "$staging/dev" "$staging/proc" "$staging/root"
  install -m 755 "$root/bin/busybox" "$staging/bin/busybox"
  install -m 755 "$helpers/initramfs-init" "$staging/init"
  local modules=$root/lib/modules/$version module
  module_load_order "$modules" virtio_pci virtio_blk crc32c_generic ext4 \
    9pnet_virtio 9p >"$staging/modules" || return 1
  while read -r module; do
    mkdir -p "$staging/$(dirname "$module")"
    cp "$modules/$module" "$staging/$module"
  done <"$staging/modules"
  (cd "$staging" && find . | cpio -o -H newc -R 0:0 --quiet) | gzip -1 >"$directory/initramfs.gz"
}

# The ext4 image of the root, with room for the wine prefix and the tests.
make_image() {
  local root=$directory/root megabytes
  megabytes=$(($(du -sm "$root" | cut -f1) + 1024))
  mke2fs -q -t ext4 -L intersect -d "$root" "$image" "${megabytes}M"
  rm -rf "$root"
}

vm_pid=""
# shellcheck disable=SC2317  # called by the library when the check ends
stop_vm() {
  [ -n "$vm_pid" ] || return 0
  kill "$vm_pid" 2>/dev/null || true
  wait "$vm_pid" 2>/dev/null || true
  vm_pid=""
}
at_exit stop_vm

# boot NAME LIMIT [QEMU OPTION...]: boots the system, which runs
# $helpers/NAME-job from the share job and powers itself off; waits at most
# LIMIT seconds for that. Its console is kept in $directory/NAME-console.log,
# the job's output and exit status in $job/out/.
boot() {
  local name=$1 limit=$2
  shift 2
  local console=$directory/$name-console.log
  mkdir -p "$job"
  install -m 755 "$helpers/guest-init" "$job/init"
  cp "$helpers/$name-job" "$job/run"
  rm -rf "$job/out"
  mkdir -p "$job/out"
  echo "boot $name (at most $limit s; console: $console)"
  qemu-system-i386 -accel tcg -cpu "$guest_cpu" -smp "$guest_cpus" -m "$guest_memory" \
    -nodefaults -no-user-config -display none -no-reboot \
    -kernel "$directory/vmlinuz" -initrd "$directory/initramfs.gz" \
    -append "console=ttyS0 panic=1" -serial "file:$console" \
    -drive "file=$image,format=raw,if=virtio,cache=unsafe" \
    -virtfs "local,path=$job,mount_tag=job,security_model=none,id=job" "$@" &
  vm_pid=$!
  local deadline=$((SECONDS + limit))
  while kill -0 "$vm_pid" 2>/dev/null && [ "$SECONDS" -lt "$deadline" ]; do sleep 1; done
  if kill -0 "$vm_pid" 2>/dev/null; then
    stop_vm
    tail -n 20 "$console"
    echo "the $name boot did not end within $limit s: stopped; its console: $console"
    return 1
  fi
  wait "$vm_pid" || true
  vm_pid=""
  [ -e "$job/out/status" ] && return 0
  tail -n 20 "$console"
  echo "the $name boot ended without its job's status; its console: $console"
  return 1
}

# stage_job SEED CASES: what the tests boot takes along in the share: the
# 32-bit programs, their test binaries and drivers, the probe of the x87's
# saved state, the differential run's cases, and the path of this tree.
stage_job() {
  local seed=$1 cases=$2 preset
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
  rm -rf "$job/cases-of"
  mkdir -p "$job/cases-of"
  python3 tests/differential/runner.py --print-cases --seed "$seed" --cases "$cases" >"$job/cases"
}

# choose_cases PART PRESET CTEST_OPTION...: the cases that the suite PART of
# the tests boot runs, those that ctest chooses with the options in the
# build of PRESET, as a --gtest_filter in the share.
choose_cases() {
  local part=$1 preset=$2
  shift 2
  gtest_filter_of "$(build_dir "$preset")" "$@" >"$job/cases-of/$part"
}

# part_status PART: the exit status of a part of the tests boot, or "none".
part_status() {
  cat "$job/out/$1.status" 2>/dev/null || echo none
}

# probe_says PROBE WHAT: the place that the probe's line WHAT names
# ("the division", "the wait", "none", ...).
probe_says() {
  sed -n "s/^$2: 0x[0-9A-F]* (\(.*\))\$/\1/p" "$job/out/probe-$1.log" 2>/dev/null
}

# What the emulator keeps of an x87 trap, from the probe: shown, and named
# where it differs from a processor (tests/x86-system/x87_state.cc shows a
# processor's on this machine, built for x86-64).
report_probe() {
  echo "--- the x87's record of a trap in the emulated system, natively:"
  cat "$job/out/probe-linux.log" 2>/dev/null || true
  echo "--- and under wine32:"
  cat "$job/out/probe-wine32.log" 2>/dev/null || true
  if [ "$(probe_says linux 'fpregs->ipoff')" = none ]; then
    echo "named: this emulator saves no x87 instruction pointer (its FXSAVE image holds 0 where" \
      "fnstenv holds the instruction): the reports of x87 traps name the instruction that took the" \
      "trap, the signal's on Linux and the thread's on Windows (wine, as Windows, fills the" \
      "exception's address from the same empty record)"
  fi
  if [ "$(probe_says linux si_addr)" = "the wait" ]; then
    echo "masked: $(cat "$job/cases-of/i686-late-traps") of the i686 x87 suite, run apart:" \
      "this emulator takes a pending" \
      "x87 trap only at a wait, where a processor takes it at the next x87 instruction"
  fi
  if [ "$(probe_says linux 'register stack overflow')" = "nothing flagged" ]; then
    echo "masked: $(cat "$job/cases-of/i686-stack-faults") of both i686 suites, run apart:" \
      "this emulator's unit flags" \
      "no overflow of its register stack, where a processor flags an invalid operation with the" \
      "stack fault"
  fi
}

# masked_by_probe PART: whether the probe shows that the emulator lacks what
# PART, a test run apart, asks of a processor.
masked_by_probe() {
  case $1 in
    i686-late-traps) [ "$(probe_says linux si_addr)" = "the wait" ] ;;
    *-stack-faults) [ "$(probe_says linux 'register stack overflow')" = "nothing flagged" ] ;;
    *) return 1 ;;
  esac
}

# The suites of the tests boot, each judged by its exit status and shown by
# the summary of its log, or by its end when it failed. The tests run apart
# are judged only where the emulator gives what they ask of a processor.
report_suites() {
  local part log
  for part in i686 i686-soft wine32 i686-late-traps i686-stack-faults i686-soft-stack-faults; do
    log=$job/out/$part.log
    echo "--- $part: $(grep -E '^\[(==========|  PASSED  |  SKIPPED |  FAILED  )\]' "$log" 2>/dev/null |
      tr '\n' ' ')"
    [ "$(part_status "$part")" = 0 ] && continue
    tail -n 40 "$log" 2>/dev/null || true
    if masked_by_probe "$part"; then
      echo "(masked: the probe shows that this emulator lacks what it asks of a processor, above)"
      continue
    fi
    part_failed "the suites of $part in the emulated system (status $(part_status "$part"); the whole log: $log)"
  done
}

# allowances PROGRAM: what the model allows the driver of PROGRAM, named.
# The x87 programs take their double arguments through the x87 (the 32-bit
# calling convention), and the emulator may take a trap only at a wait.
allowances() {
  [ "$1" = i686-soft ] && return 0
  echo "--allow doubles-through-x87"
  [ "$(probe_says linux si_addr)" = "the wait" ] && echo "--allow traps-at-wait"
  return 0
}

# check_differential SEED CASES: each driver's answers to the cases against
# the exact model, side by side; answers equal byte for byte to others are
# judged once.
check_differential() {
  local seed=$1 cases=$2 program other judged=() pids=() allowed
  # The same sources for the same processor: Linux's and Windows's x87
  # drivers must answer alike.
  cmp -s "$job/out/answers-i686" "$job/out/answers-wine32" ||
    part_failed "the wine32 driver's answers differ from the i686 driver's ($job/out/answers-*)"
  for program in i686 i686-soft wine32; do
    if [ "$(part_status "differential-$program")" != 0 ]; then
      part_failed "the differential driver of $program in the emulated system ($job/out/differential-$program.log)"
      continue
    fi
    for other in "${judged[@]}"; do
      if cmp -s "$job/out/answers-$program" "$job/out/answers-$other"; then
        echo "--- differential, $program: the same answers as $other, byte for byte"
        continue 2
      fi
    done
    allowed=$(allowances "$program")
    # shellcheck disable=SC2086  # the options, or none
    python3 tests/differential/runner.py --seed "$seed" --cases "$cases" $allowed \
      --driver "the $program driver in the emulated system" --answers "$job/out/answers-$program" \
      >"$job/out/model-$program.log" 2>&1 &
    pids+=($!)
    judged+=("$program")
  done
  local i
  for i in "${!judged[@]}"; do
    program=${judged[$i]}
    echo "--- differential, $program: its answers against the model $(allowances "$program" | tr '\n' ' ')"
    if wait "${pids[$i]}"; then
      grep -E 'cases,|^differential:' "$job/out/model-$program.log"
    else
      cat "$job/out/model-$program.log"
      part_failed "the $program driver and the exact model disagree (above)"
    fi
  done
}
