#!/usr/bin/env python3
"""Prints the ratio table of a zudirod_bench run from its JSON output, in Markdown.

    zudirod_bench --benchmark_out=run.json --benchmark_out_format=json ...
    bench/ratio_table.py run.json
    bench/ratio_table.py x86-64=host.json i686=host32.json
    bench/ratio_table.py x86-64=host1.json,host2.json,host3.json i686=...

    bench/ratio_table.py x86-64=counts:counted.json,shipped1.json,shipped2.json ...

Given several runs, each as LABEL=FILE (or FILE, labelled by its name), it prints the tables
with the runs side by side, for example the same program built for two ABIs; the MB/s columns
are left out there.

Cases are named "<case>:<implementation>[/<size>]"; "ours" is the component, every other
implementation a baseline of the same case and size. Times are nanoseconds per unit (value
formatted, call, value streamed, device examined, entry), from the items rate the program
reports; with repetitions the median is used. Given one run with repetitions, each ratio is the
median of the repetitions' ratios (the n-th repetition of ours against the n-th of the
baseline), followed by their spread, the least and the greatest; given several runs of one
build (FILE,FILE,...), the median of the runs' ratios and their spread. A verdict whose spread
reaches across its target says "(flips)": it would come out otherwise in some repetition or
run. The first table sets ours beside each baseline,
the second shows how ours grows with the size of its work, and the third gives what ours asks
of the outside libraries per unit (the counters the program reports beside its times: calls
into the broker, the platform layer and the status library, atomic operations, allocations).
A FILE written "counts:FILE" gives only its counters: the times then come from the other files
of its build (the program built against the libraries as they ship, which count nothing), the
counts from it (the program built with test control); a case only it holds keeps its time.
"""

import json
import re
import statistics
import sys
from collections import defaultdict

# (case pattern, baseline, largest ratio ours / baseline, build labels or None for every build);
# the first row that matches a case, a baseline and the run's label holds.
TARGETS = [
    (r"^x?itoa_u(32|64)_b(10|16)_", "to_chars", 1.0, None),
    (r"^x?itoa_u(32|64)_b7_", "divide_reverse", 1.0, None),
    (r"^convert_f64_", "snprintf_widened", 1.1, None),
    (r"^record_i32$", "vector_push_back", 2.0, None),
    (r"^stream_i32$", "protobuf", 0.7, None),
    (r"^stream_wstr$", "protobuf", 1.0, None),
    (r"^conflicting_(set|copy|clone)$", "polymorphic_vector", 2.3, ("x86-64",)),
    (r"^conflicting_stream$", "polymorphic_vector", 3.0, ("x86-64",)),
    (r"^conflicting_(set|copy|clone)$", "polymorphic_vector", 2.0, None),
    (r"^conflicting_stream$", "polymorphic_vector", 2.5, None),
    (r"^conflicting_(set|copy|clone)$", "floor", 1.25, None),
    (r"^conflicting_stream$", "floor", 1.15, None),
    (r"^device_lookup$", "walk_by_hand", 1.2, None),
]

# Growth: ours per unit at its largest size against its smallest.
LARGEST_GROWTH = 1.5

# The counters of ours, in the order the counts table shows them, with their column titles.
COUNTS = [
    ("broker_calls", "broker calls"),
    ("platform_calls", "platform calls"),
    ("status_calls", "status calls"),
    ("atomics", "atomics"),
    ("allocations", "allocations"),
]

UNITS = [
    (r"^x?itoa_|^convert_f64_|^stream_", "value"),
    (r"^record_", "call"),
    (r"^device_lookup", "device"),
    (r"^conflicting_", "entry"),
]


def unit_of(case):
    for pattern, unit in UNITS:
        if re.search(pattern, case):
            return unit
    return "iteration"


def target_of(case, baseline, label=None):
    for pattern, name, ratio, labels in TARGETS:
        if name == baseline and re.search(pattern, case) and (labels is None or label in labels):
            return ratio
    return None


def parse_name(run_name):
    head, *sizes = run_name.split("/")
    sizes = [s for s in sizes if not s.startswith("real_time")]
    case, _, implementation = head.rpartition(":")
    return case, implementation, int(sizes[0]) if sizes else None


def counts_of(run):
    return {name: run[name] for name, _ in COUNTS if name in run}


def collect(runs):
    """{(case, size): {implementation: (ns per unit, MB/s or None, {counter: per unit},
    [ns per unit of each repetition, or of each run when several runs are merged])}}"""
    medians, samples = {}, defaultdict(list)
    for run in runs:
        if "error_occurred" in run and run["error_occurred"]:
            continue
        name = run.get("run_name", run["name"])
        if run.get("run_type") == "aggregate":
            if run.get("aggregate_name") == "median":
                medians[name] = run
        else:
            samples[name].append(run)
    results = defaultdict(dict)
    for name in set(medians) | set(samples):
        if name in medians:
            items = medians[name].get("items_per_second")
            rate = medians[name].get("bytes_per_second")
            counts = counts_of(medians[name])
        else:
            items = statistics.median(r["items_per_second"] for r in samples[name])
            rates = [r["bytes_per_second"] for r in samples[name] if "bytes_per_second" in r]
            rate = statistics.median(rates) if rates else None
            counts = counts_of(samples[name][0])
        if not items:
            continue
        case, implementation, size = parse_name(name)
        repetitions = [1e9 / r["items_per_second"] for r in samples[name] if r.get("items_per_second")]
        results[(case, size)][implementation] = (
            1e9 / items,
            rate / 1e6 if rate else None,
            counts,
            repetitions if len(repetitions) > 1 else [],
        )
    return results


def merge(runs):
    """One result from several runs of a build: the median of each time, every run's time kept."""
    merged = defaultdict(dict)
    for key in set().union(*runs):
        for implementation in set().union(*(run.get(key, {}) for run in runs)):
            measured = [run[key][implementation] for run in runs if implementation in run.get(key, {})]
            times = [m[0] for m in measured]
            rates = [m[1] for m in measured if m[1] is not None]
            merged[key][implementation] = (
                statistics.median(times),
                statistics.median(rates) if rates else None,
                measured[0][2],
                times if len(times) > 1 else [],
            )
    return merged


def ratio_text(ours, base, target):
    """The ratio, with the spread of the runs' (or one run's repetitions') ratios, and its
    verdict."""
    paired = [o / b for o, b in zip(ours[3], base[3])]
    ratio = statistics.median(paired) if len(paired) > 1 else ours[0] / base[0]
    missed = target is not None and ratio > target
    met = "" if target is None else ("**no**" if missed else "yes")
    if len(paired) < 2:
        return f"{ratio:.2f}", met, missed
    low, high = min(paired), max(paired)
    if target is not None and low <= target < high:
        met += " (flips)"
    return f"{ratio:.2f} ({low:.2f}–{high:.2f})", met, missed


def count_cell(value):
    return f"{value:.2f}" if value < 10 else f"{value:.1f}"


def counts_table(runs):
    """Ours' counts per unit, each run's side by side; only cases that report counts."""
    labels = [label for label, _ in runs]
    header = "| case | unit | " + " | ".join(
        f"{label} {title}" for label in labels for _, title in COUNTS
    )
    lines = [header + " |", "|---|---|" + "--:|" * (len(labels) * len(COUNTS))]
    keys = {key for _, results in runs for key in results}
    for key in sorted(keys, key=sort_key):
        cells, any_counts = [], False
        for _, results in runs:
            counts = results.get(key, {}).get("ours", (None, None, {}))[2]
            any_counts = any_counts or bool(counts)
            cells += [count_cell(counts[name]) if name in counts else "" for name, _ in COUNTS]
        if any_counts:
            lines.append(f"| {case_label(*key)} | {unit_of(key[0])} | " + " | ".join(cells) + " |")
    return lines


def number(value):
    if value is None:
        return ""
    if value >= 100:
        return f"{value:,.0f}"
    if value >= 10:
        return f"{value:.1f}"
    return f"{value:.2f}"


def case_label(case, size):
    return f"{case}/{size}" if size is not None else case


def sort_key(key):
    case, size = key
    return (case, size or 0)


def ratio_table(results):
    lines = [
        "| case | unit | baseline | ours ns | baseline ns | ratio | target | met? | ours MB/s | baseline MB/s |",
        "|---|---|---|--:|--:|--:|--:|---|--:|--:|",
    ]
    missed = 0
    for key in sorted(results, key=sort_key):
        case, size = key
        by_implementation = results[key]
        if "ours" not in by_implementation:
            continue
        ours = by_implementation["ours"]
        for baseline in sorted(b for b in by_implementation if b != "ours"):
            base = by_implementation[baseline]
            target = target_of(case, baseline)
            ratio, met, row_missed = ratio_text(ours, base, target)
            missed += row_missed
            lines.append(
                f"| {case_label(case, size)} | {unit_of(case)} | {baseline} | {number(ours[0])} "
                f"| {number(base[0])} | {ratio} | {'' if target is None else f'≤ {target}'} "
                f"| {met} | {number(ours[1])} | {number(base[1])} |"
            )
    return lines, missed


def growth_table(results):
    sizes = defaultdict(dict)
    for (case, size), by_implementation in results.items():
        if size is not None and "ours" in by_implementation:
            sizes[case][size] = by_implementation["ours"][0]
    lines = [
        "| case | unit | ours ns per unit at each size | largest / smallest | "
        f"within {LARGEST_GROWTH}×? |",
        "|---|---|---|--:|---|",
    ]
    missed = 0
    for case in sorted(sizes):
        ordered = sorted(sizes[case].items())
        if len(ordered) < 2:
            continue
        growth = ordered[-1][1] / ordered[0][1]
        flat = growth <= LARGEST_GROWTH
        missed += not flat
        steps = ", ".join(f"{number(ns)} @ {size:,}" for size, ns in ordered)
        lines.append(
            f"| {case} | {unit_of(case)} | {steps} | {growth:.2f} | {'yes' if flat else '**no**'} |"
        )
    return lines, missed


def ratio_cells(by_implementation, baseline, target):
    """ours ns, baseline ns, ratio and met? of one run, or empty cells; and whether missed."""
    if "ours" not in by_implementation or baseline not in by_implementation:
        return ["", "", "", ""], False
    ours, base = by_implementation["ours"], by_implementation[baseline]
    ratio, met, missed = ratio_text(ours, base, target)
    return [number(ours[0]), number(base[0]), ratio, met], missed


def side_by_side_ratio_table(runs):
    labels = [label for label, _ in runs]
    header = "| case | unit | baseline | target | " + " | ".join(
        f"{label} ours ns | {label} baseline ns | {label} ratio | {label} met?" for label in labels
    )
    lines = [header + " |", "|---|---|---|--:|" + "--:|--:|--:|---|" * len(labels)]
    missed = {label: 0 for label in labels}
    keys = {key for _, results in runs for key in results}
    for key in sorted(keys, key=sort_key):
        case, size = key
        baselines = sorted(
            {b for _, results in runs for b in results.get(key, {}) if b != "ours"}
        )
        for baseline in baselines:
            targets = [target_of(case, baseline, label) for label, _ in runs]
            cells = []
            for (label, results), target in zip(runs, targets):
                run_cells, run_missed = ratio_cells(results.get(key, {}), baseline, target)
                cells += run_cells
                missed[label] += run_missed
            shown = sorted({t for t in targets if t is not None}, reverse=True)
            target_cell = " / ".join(f"≤ {t}" for t in shown)
            lines.append(
                f"| {case_label(case, size)} | {unit_of(case)} | {baseline} "
                f"| {target_cell} | " + " | ".join(cells) + " |"
            )
    return lines, missed


def side_by_side_growth_table(runs):
    labels = [label for label, _ in runs]
    lines = [
        "| case | unit | "
        + " | ".join(f"{label} ns per unit at each size | {label} largest / smallest" for label in labels)
        + " |",
        "|---|---|" + "---|--:|" * len(labels),
    ]
    missed = {label: 0 for label in labels}
    growth = {label: dict(growth_of(results)) for label, results in runs}
    for case in sorted({case for label in labels for case in growth[label]}):
        cells = []
        for label in labels:
            if case not in growth[label]:
                cells += ["", ""]
                continue
            steps, ratio = growth[label][case]
            flat = ratio <= LARGEST_GROWTH
            missed[label] += not flat
            cells += [steps, f"{ratio:.2f}" + ("" if flat else " **no**")]
        lines.append(f"| {case} | {unit_of(case)} | " + " | ".join(cells) + " |")
    return lines, missed


def growth_of(results):
    """[(case, (steps text, largest / smallest))] for every case measured at several sizes."""
    sizes = defaultdict(dict)
    for (case, size), by_implementation in results.items():
        if size is not None and "ours" in by_implementation:
            sizes[case][size] = by_implementation["ours"][0]
    growth = []
    for case in sorted(sizes):
        ordered = sorted(sizes[case].items())
        if len(ordered) >= 2:
            steps = ", ".join(f"{number(ns)} @ {size:,}" for size, ns in ordered)
            growth.append((case, (steps, ordered[-1][1] / ordered[0][1])))
    return growth


def load(argument):
    label, _, paths = argument.rpartition("=")
    paths = paths.split(",")
    counted = [p[len("counts:"):] for p in paths if p.startswith("counts:")]
    paths = [p for p in paths if not p.startswith("counts:")]
    if not label:
        label = re.sub(r"\.json$", "", paths[0].rsplit("/", 1)[-1])
    runs = []
    for path in paths:
        with open(path) as source:
            runs.append(collect(json.load(source)["benchmarks"]))
    results = runs[0] if len(runs) == 1 else merge(runs)
    for path in counted:
        with open(path) as source:
            with_counts = collect(json.load(source)["benchmarks"])
        for key, by_implementation in with_counts.items():
            for implementation, measured in by_implementation.items():
                timed = results.setdefault(key, {}).get(implementation)
                if timed is None:
                    results[key][implementation] = measured
                elif measured[2]:
                    results[key][implementation] = timed[:2] + (measured[2],) + timed[3:]
    return label, results


def main():
    if len(sys.argv) > 2 or (len(sys.argv) == 2 and ("," in sys.argv[1] or "=" in sys.argv[1])):
        runs = [load(argument) for argument in sys.argv[1:]]
        ratios, missed_ratios = side_by_side_ratio_table(runs)
        growth, missed_growth = side_by_side_growth_table(runs)
        print("\n".join(ratios))
        print()
        print("\n".join(growth))
        print()
        print("\n".join(counts_table(runs)))
        print()
        for label, _ in runs:
            print(
                f"Targets missed ({label}): {missed_ratios[label]} of the ratios, "
                f"{missed_growth[label]} of the growth checks."
            )
        return
    source = open(sys.argv[1]) if len(sys.argv) > 1 else sys.stdin
    with source:
        results = collect(json.load(source)["benchmarks"])
    ratios, missed_ratios = ratio_table(results)
    growth, missed_growth = growth_table(results)
    print("\n".join(ratios))
    print()
    print("\n".join(growth))
    print()
    print("\n".join(counts_table([("ours", results)])))
    print()
    print(f"Targets missed: {missed_ratios} of the ratios, {missed_growth} of the growth checks.")


if __name__ == "__main__":
    main()
