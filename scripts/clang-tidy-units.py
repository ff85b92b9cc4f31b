#!/usr/bin/python3
"""clang-tidy over the program's translation units, each result kept in a cache keyed by what the
analysis reads, so that a unit is analysed again only when something it reads has changed.

    clang-tidy-units.py ROOT JOBS CACHE BUILD...

BUILD is a build folder with a compile_commands.json; the units are those of ROOT/src and
ROOT/platform in it. A unit's key is the SHA-256 of clang-tidy's version, every .clang-tidy from
the unit's folder up to ROOT, the unit's compile command and the path and bytes of every file
its compilation reads (the preprocessor's list of them, as clang++ finds them with that command:
the unit, our headers, the compiler's and the system's). A unit found clean is stored under its
key; a unit with findings is not, so its findings are shown again on every run. Paths under ROOT
are keyed relative to it, so clones of the same sources share a cache.

Prints every finding, then one line of counts. Exits non-zero on any finding, on a unit that
clang-tidy or clang++ could not read, or when a build lists none of the program's units.
"""

import concurrent.futures
import hashlib
import json
import os
import shlex
import subprocess
import sys
import tempfile
import time

HEADER_FILTER = "^{root}/(src|platform)/"


def units_of(root, build):
    with open(os.path.join(build, "compile_commands.json"), encoding="utf-8") as f:
        entries = json.load(f)
    units = []
    seen = set()
    for e in entries:
        path = os.path.normpath(os.path.join(e["directory"], e["file"]))
        rel = os.path.relpath(path, root)
        if rel.split(os.sep)[0] not in ("src", "platform") or path in seen:
            continue
        seen.add(path)
        args = e["arguments"] if "arguments" in e else shlex.split(e["command"])
        units.append({"build": build, "dir": e["directory"], "file": path, "args": args})
    return units


def dependency_args(args, deps_file):
    """The unit's compile command made to list the files it reads and compile nothing: clang++ as
    the driver (as clang-tidy parses it), no object file, the list written to deps_file."""
    out = ["clang++"]
    skip = False
    for a in args[1:]:
        if skip:
            skip = False
            continue
        if a == "-o":
            skip = True
            continue
        if a == "-c" or a.startswith("-o"):
            continue
        out.append(a)
    return out + ["-M", "-MF", deps_file, "-w"]


def read_deps(deps_file):
    with open(deps_file, encoding="utf-8") as f:
        text = f.read().replace("\\\n", " ")
    _, _, files = text.partition(": ")
    names = []
    token = ""
    for part in files.split(" "):
        # A space inside a path is written as "\ ".
        if part.endswith("\\"):
            token += part[:-1] + " "
            continue
        token += part
        if token.strip():
            names.append(token.strip())
        token = ""
    return names


def file_digest(path, memo):
    if path not in memo:
        with open(path, "rb") as f:
            memo[path] = hashlib.sha256(f.read()).hexdigest()
    return memo[path]


def key_of(unit, root, common, memo):
    def rel(p):
        return p.replace(root, "<root>")

    with tempfile.TemporaryDirectory() as tmp:
        deps_file = os.path.join(tmp, "deps")
        r = subprocess.run(dependency_args(unit["args"], deps_file), cwd=unit["dir"],
                           capture_output=True, text=True, check=False)
        if r.returncode != 0:
            return None, r.stdout + r.stderr
        deps = read_deps(deps_file)
    h = hashlib.sha256(common.encode())
    h.update(("\0".join(rel(a) for a in unit["args"]) + "\0" + rel(unit["dir"])).encode())
    folder = os.path.dirname(unit["file"])
    while True:
        cfg = os.path.join(folder, ".clang-tidy")
        if os.path.exists(cfg):
            h.update(("\0cfg " + rel(cfg) + " " + file_digest(cfg, memo)).encode())
        if folder == root or folder == os.path.dirname(folder):
            break
        folder = os.path.dirname(folder)
    for d in sorted(set(os.path.normpath(os.path.join(unit["dir"], d)) for d in deps)):
        h.update(("\0dep " + rel(d) + " " + file_digest(d, memo)).encode())
    return h.hexdigest(), ""


def analyse(unit, root, common, cache, memo):
    """Returns (state, text, seconds): state is "cached", "clean" or "findings"; seconds is how
    long clang-tidy took, 0 when it did not run."""
    key, err = key_of(unit, root, common, memo)
    if key is None:
        return "findings", "clang++ could not list what %s reads:\n%s" % (unit["file"], err), 0
    entry = os.path.join(cache, key[:2], key)
    if os.path.exists(entry):
        return "cached", "", 0
    began = time.monotonic()
    r = subprocess.run(["clang-tidy", "-p", unit["build"], "--quiet",
                        "--header-filter=" + HEADER_FILTER.format(root=root), unit["file"]],
                       capture_output=True, text=True, check=False)
    text = r.stdout + r.stderr
    seconds = time.monotonic() - began
    # clang-tidy tells how many warnings it left out of system headers; only findings matter.
    if r.returncode != 0 or "warning:" in text or "error:" in text:
        return "findings", text, seconds
    os.makedirs(os.path.dirname(entry), exist_ok=True)
    with tempfile.NamedTemporaryFile("w", dir=os.path.dirname(entry), delete=False) as f:
        f.write(os.path.relpath(unit["file"], root) + "\n")
    os.replace(f.name, entry)
    return "clean", "", seconds


def main():
    began = time.monotonic()
    root = os.path.realpath(sys.argv[1])
    jobs = int(sys.argv[2])
    cache = sys.argv[3]
    builds = [os.path.realpath(b) for b in sys.argv[4:]]
    version = subprocess.run(["clang-tidy", "--version"], capture_output=True, text=True,
                             check=True).stdout
    common = version + "\0" + HEADER_FILTER
    units = []
    for b in builds:
        found = units_of(root, b)
        if not found:
            print("clang-tidy.sh: no sources of src/ or platform/ in " + b)
            return 1
        units += found
    # The largest first, so that the longest analysis does not start last.
    units.sort(key=lambda u: (-os.path.getsize(u["file"]), u["file"], u["build"]))
    memo = {}
    counts = {"cached": 0, "clean": 0, "findings": 0}
    failed = []
    took = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        results = pool.map(lambda u: analyse(u, root, common, cache, memo), units)
        for unit, (state, text, seconds) in zip(units, results):
            counts[state] += 1
            if seconds > 0:
                took.append((seconds, os.path.relpath(unit["build"], root) + " " +
                             os.path.relpath(unit["file"], root)))
            if state == "findings":
                sys.stdout.write(text)
                failed.append(os.path.relpath(unit["build"], root) + " " + unit["file"])
    if failed:
        print("clang-tidy.sh: findings in:")
        for f in failed:
            print("  " + f)
    print("clang-tidy: %d translation units checked in %.0f s, %d of them analysed now, %d "
          "unchanged since found clean (cache %s)" % (len(units), time.monotonic() - began,
                                                      counts["clean"] + counts["findings"],
                                                      counts["cached"], cache))
    if took:
        took.sort(reverse=True)
        print("clang-tidy: the longest: " +
              ", ".join("%s %.0f s" % (name, seconds) for seconds, name in took[:3]))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
