#!/usr/bin/env bash
# The program on its home platform, run: Windows on 32-bit x86 (the preset
# win32) under wine32, and the 32-bit x86 Linux programs with either
# arithmetic (i686, i686-soft) natively, in a whole 32-bit x86 system under
# full emulation (qemu-system-i386, TCG), built here from Debian's packages.
# A machine of this kind may run no 32-bit program itself, and qemu's user mode delivers
# no x87 trap and cannot carry wine32 through an exception; a whole system
# does both. In it:
#   - the end-to-end suites against intersect.exe under wine32, with
#     Windows's expectations where the systems differ, every fault and its
#     report, the x87 traps included (the terminal cases are wine's console's,
#     as in windows.sh);
#   - the whole suite of each i686 test binary natively, the terminal cases
#     and the x87 trap cases that the qemu-user check (i686.sh) leaves out
#     included (two labels ask of the unit what only a processor gives:
#     see scripts/checks/x86-system/suites);
#   - the differential run's cases on the driver of each program, compared
#     with the exact model here, and the two x87 drivers' answers, Linux's
#     and Windows's, byte for byte with each other.
# What the emulator cannot give is named where it shows (the probe below).
# The emulated x87 is qemu's, not a processor's: the unit itself is proven by
# the x86-64 and i686 builds on this processor and the differential runs.
#
# The system: a Debian i386 root made by mmdebstrap, whose i386 maintainer
# scripts run under qemu-i386 (unpacked from Debian's qemu-user-static)
# registered only in the binfmt_misc of a user namespace of the check's own
# (scripts/checks/x86-system/make-root); an ext4 image of it, with a wine
# prefix made on its first boot; a small initramfs with the disk's drivers.
# Everything stays in build-x86-system/; the image is reused while its recipe
# is unchanged (delete the directory for a fresh one). Each boot has a time
# limit and keeps its console in the directory.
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
