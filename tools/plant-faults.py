#!/usr/bin/python3
"""Plants single faults in a scratch copy of the tree, one at a time, and
runs the linux-x64 tests against each: a fault the tests notice (a failing,
crashing or hanging test) is caught, one they pass is a survivor.

    /usr/bin/python3 tools/plant-faults.py --scratch /tmp/znv-faults [--rev main]
        [--faults tools/planted-faults.txt] [--only F01,F07] [--jobs 4]

The scratch folder receives the tree (from `git archive REV` when it holds
none yet) and its own build; the working tree is never touched. The fault
list is a plain file: each fault is a header line `[ID] folder: what`, then
`file = PATH`, `find = TEXT` and `repl = TEXT`, where TEXT is one line with
`<br>` for a line break; TEXT must occur exactly once in the file. A line
`or` starts another place of the same fault, for code that has moved: the
first place whose text is found is planted, and the output names any but
the first.
"""
import argparse
import os
import re
import signal
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)


def read_faults(path):
    faults, current = [], None
    with open(path, encoding="utf-8") as handle:
        for number, line in enumerate(handle, 1):
            line = line.rstrip("\n")
            if not line.strip() or line.startswith("#"):
                continue
            header = re.match(r"^\[(\w+)\]\s*(.*)$", line)
            if header:
                current = {}
                faults.append({"id": header.group(1), "what": header.group(2), "places": [current]})
                continue
            if line.strip() == "or" and current is not None:
                current = {}
                faults[-1]["places"].append(current)
                continue
            field = re.match(r"^(file|find|repl)\s*=\s?(.*)$", line)
            if not field or current is None:
                sys.exit(f"{path}:{number}: cannot read: {line}")
            value = field.group(2)
            if field.group(1) != "file":
                value = value.replace("<br>", "\n")
            current[field.group(1)] = value
    for fault in faults:
        for place in fault["places"]:
            for key in ("file", "find", "repl"):
                if key not in place:
                    sys.exit(f"{path}: fault {fault['id']} has a place with no {key}")
    return faults


def run(command, cwd, timeout, log):
    """The command's exit code, or None when it ran past `timeout` seconds."""
    with open(log, "w") as out:
        process = subprocess.Popen(command, cwd=cwd, stdout=out, stderr=subprocess.STDOUT, start_new_session=True)
        try:
            return process.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            os.killpg(process.pid, signal.SIGKILL)
            process.wait()
            return None


def failed_tests(log):
    names, listing = [], False
    with open(log, errors="replace") as handle:
        for line in handle:
            if line.startswith("The following tests FAILED"):
                listing = True
            elif listing:
                match = re.match(r"^\s+\d+ - (\S+)", line)
                if match:
                    names.append(match.group(1))
    return names


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--scratch", required=True, help="folder of the tree copy and its build")
    parser.add_argument("--rev", default="HEAD", help="revision copied into an empty scratch folder")
    parser.add_argument("--faults", default=os.path.join(HERE, "planted-faults.txt"))
    parser.add_argument("--only", default="", help="comma-separated fault ids")
    parser.add_argument("--jobs", type=int, default=4)
    parser.add_argument("--test-timeout", type=int, default=300, help="seconds for one test")
    parser.add_argument("--suite-timeout", type=int, default=900, help="seconds for the whole suite")
    parser.add_argument("--no-baseline", action="store_true", help="skip the unplanted run")
    args = parser.parse_args()

    faults = read_faults(args.faults)
    if args.only:
        wanted = set(args.only.split(","))
        faults = [f for f in faults if f["id"] in wanted]
    scratch = os.path.abspath(args.scratch)
    tree = os.path.join(scratch, "tree")
    build = os.path.join(tree, "build", "linux-x64")
    logs = os.path.join(scratch, "logs")
    os.makedirs(logs, exist_ok=True)
    if not os.path.exists(os.path.join(tree, "CMakeLists.txt")):
        os.makedirs(tree, exist_ok=True)
        archive = subprocess.Popen(["git", "-C", ROOT, "archive", args.rev], stdout=subprocess.PIPE)
        subprocess.check_call(["tar", "-x", "-C", tree], stdin=archive.stdout)
        if archive.wait() != 0:
            sys.exit(f"git archive {args.rev} failed")
    if not os.path.exists(os.path.join(build, "build.ninja")):
        subprocess.check_call(["cmake", "--preset", "linux-x64", "-DZNV_WERROR=ON", "-DZNV_BUILD_BENCH=OFF"],
                              cwd=tree, stdout=subprocess.DEVNULL)

    build_command = ["cmake", "--build", build, f"-j{args.jobs}"]
    test_command = ["ctest", "--test-dir", build, f"-j{args.jobs}", "--timeout", str(args.test_timeout),
                    "--stop-on-failure"]

    def suite(tag):
        """'build-error', 'caught' (with the failing tests) or 'survived'."""
        if run(build_command, tree, 3600, os.path.join(logs, tag + ".build.log")) != 0:
            return "build-error", []
        log = os.path.join(logs, tag + ".test.log")
        code = run(test_command, tree, args.suite_timeout, log)
        if code is None:
            return "caught", ["(suite timed out)"]
        return ("caught", failed_tests(log) or [f"(ctest exit {code})"]) if code != 0 else ("survived", [])

    if not args.no_baseline:
        outcome, tests = suite("baseline")
        if outcome != "survived":
            sys.exit(f"the unplanted tree does not pass ({outcome} {' '.join(tests)}); see {logs}")
        print("baseline: passes", flush=True)

    tally = {"caught": 0, "survived": 0, "build-error": 0, "not-found": 0}
    survivors = []
    for fault in faults:
        started = time.time()
        chosen, original, path = None, "", ""
        for number, place in enumerate(fault["places"]):
            candidate = os.path.join(tree, place["file"])
            try:
                with open(candidate, encoding="utf-8") as handle:
                    text = handle.read()
            except OSError:
                continue
            if text.count(place["find"]) == 1:
                chosen, original, path = place, text, candidate
                moved = f" (moved: {place['file']})" if number > 0 else ""
                break
        if chosen is None:
            outcome, tests, moved = "not-found", ["no place of the fault found exactly once"], ""
        else:
            with open(path, "w", encoding="utf-8") as handle:
                handle.write(original.replace(chosen["find"], chosen["repl"]))
            try:
                outcome, tests = suite(fault["id"])
            finally:
                with open(path, "w", encoding="utf-8") as handle:
                    handle.write(original)
        tally[outcome] += 1
        if outcome == "survived":
            survivors.append(fault)
        detail = ", ".join(tests[:6]) + (" ..." if len(tests) > 6 else "")
        print(f"{fault['id']:5} {outcome:11} {time.time() - started:5.0f}s  {fault['what']}{moved}"
              + (f"  [{detail}]" if detail else ""), flush=True)

    planted = tally["caught"] + tally["survived"]
    print(f"\ncaught {tally['caught']} of {planted} planted faults; survived {tally['survived']}; "
          f"not built {tally['build-error']}; not found {tally['not-found']}")
    for fault in survivors:
        print(f"  survivor {fault['id']}: {fault['what']}")
    # Leave the tree built as it was, so that the next run starts incremental.
    run(build_command, tree, 3600, os.path.join(logs, "restore.build.log"))


if __name__ == "__main__":
    main()
