#!/usr/bin/env bash
# The 32-bit x86 programs where this machine may not run them: builds a
# whole 32-bit x86 system from Debian's packages, boots it under
# qemu-system-i386, and there runs the suites of the table
# scripts/checks/x86-system/suites (the Windows x86 program under wine32,
# the i686 programs of either arithmetic natively) and the differential
# drivers of all three, whose answers are judged here against the exact
# model. Everything it makes stays in build-x86-system/. Why a whole system,
# how it is made, what it proves and what the emulator cannot give: the
# README, "The emulated 32-bit x86 system".
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/lib/check.sh

# The emulated system, named once: the root's contents and the machine.
suite=bookworm
mirror=http://deb.debian.org/debian
guest_packages=(linux-image-686 wine wine32 busybox-static)
# With SMAP, wine crashed the guest kernel under TCG.
machine=(-cpu "max,-smap" -smp 2 -m 2048)
# Limits against a hang, with room for a busy machine: on an idle one the
# root takes about 5 minutes, the prefix 2 and the tests 2.
root_limit=1500   # seconds for mmdebstrap
prefix_limit=600  # seconds for the boot that makes the wine prefix
job_limit=900     # seconds for the boot that runs the tests
differential_cases=${X86_SYSTEM_CASES:-20000}

directory=$(build_dir x86-system)
mkdir -p "$directory"
source scripts/lib/x86_system.sh

stage_started=$SECONDS
stage_times=()
# stage_done NAME: the time since the last stage ended was NAME's.
stage_done() {
  stage_times+=("$1 $((SECONDS - stage_started)) s")
  stage_started=$SECONDS
}

recipe=$(recipe_of "$suite" "$mirror" "${guest_packages[@]}")
reuse=0
system_of_recipe "$directory" "$recipe" && reuse=1

echo "--- the 32-bit programs"
# The Linux program first: the root's making starts it through qemu-i386.
build i686 intersect || check_failed "the i686 program does not build"
if [ "$reuse" -eq 0 ]; then
  forget_system "$directory"
  qemu_user=$(fetch_qemu_user "$directory") ||
    check_failed "qemu-i386-static cannot be had from Debian's qemu-user-static (above)"
  echo "--- the root of the emulated system ($suite i386: ${guest_packages[*]}), beside the builds"
  start_root "$directory" "$qemu_user" "$(build_dir i686)/intersect" "$root_limit" \
    "$suite" "$mirror" "${guest_packages[@]}" || {
    cat "$directory/root.log"
    check_failed "the root of the emulated system (above)"
  }
fi
build i686 intersect_tests differential_driver || check_failed "the i686 build does not build"
build i686-soft intersect intersect_tests differential_driver ||
  check_failed "the i686-soft build does not build"
build win32 intersect start_without_handle differential_driver ||
  check_failed "the win32 build does not build"
stage_done builds

job_out=$directory/job/out
if [ "$reuse" -eq 1 ]; then
  echo "--- the emulated system: the image of the same recipe, $directory/system.img"
else
  wait_for_root "$directory" || check_failed "the root of the emulated system (above)"
  grep '^make-root:' "$directory/root.log" || true
  stage_done "root, after the builds"
  make_initramfs "$directory" || check_failed "the initramfs (above)"
  make_image "$directory" || check_failed "the image (above)"
  stage_done image
  boot "$directory" prefix "$prefix_limit" "${machine[@]}" ||
    check_failed "the boot that makes the wine prefix (above)"
  [ "$(cat "$job_out/status")" = 0 ] || {
    cat "$job_out/job.log"
    check_failed "wine made no prefix in the emulated system (above)"
  }
  keep_recipe "$directory" "$recipe"
  stage_done "prefix boot"
fi

echo "--- the tests in the emulated system"
seed=${DIFFERENTIAL_SEED:-$RANDOM$RANDOM}
stage_job "$directory" "$seed" "$differential_cases"
choose_cases "$directory" || check_failed "the cases of the suites could not be chosen by their labels"
boot "$directory" tests "$job_limit" "${machine[@]}" -snapshot ||
  check_failed "the boot that runs the tests (above)"
cat "$job_out/job.log"
stage_done "tests boot"

facts=$(probe_facts "$directory")
report_probe "$directory" "$facts"
report_suites "$directory" "$facts"
check_differential "$directory" "$seed" "$differential_cases" "$facts"
stage_done "model"

echo "--- time by stage: $(printf '%s, ' "${stage_times[@]}" | sed 's/, $//')"
echo "--- disk: $(du -sh "$directory" | cut -f1) in $directory"
finish "the win32 program under wine32 and both i686 programs natively pass their suites" \
  "in an emulated 32-bit x86 system, and their drivers match the model (seed $seed)"
