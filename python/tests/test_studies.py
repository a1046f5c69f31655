# SPDX-FileCopyrightText: 2026 Vektrano developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""The studies: the same rows, pieces, summaries and answers as the batch tool's, to the bit."""

import numpy as np
import pytest

import vektrano

SPREADS = dict(drag_coefficient=("normal", 0.33, 0.03), mass_g=("normal", 50, 2),
               pressure_bar=("triangular", 9, 10, 11))
SPREAD_OPTIONS = ["--spread", "Edit7=normal:0,33:0,03", "--spread", "Edit5=normal:50:2",
                  "--spread", "Edit4=triangular:9:10:11"]


def tsv(table, header):
    """A text table of spread()/sweep(texts=True) as the batch tool writes it."""
    names = table.dtype.names
    lines = ["\t".join(header)] + ["\t".join(row[n] for n in names) for row in table]
    return ("\n".join(lines) + "\n").encode()


def header(fields):
    return [vektrano.FIELDS[f].name for f in fields] + [r.name for r in
                                                        vektrano.RESULTS.values()] + ["Error"]


def test_sweep_rows_are_the_batch_tools_bytes(batch):
    table = vektrano.sweep(pressure_bar=(5, 7, 0.5), mass_g=(40, 60, 10), texts=True, jobs=2)
    out = batch("--separator", ",", "--vary", "Edit4=5:7:0,5", "--vary", "Edit5=40:60:10",
                "--inputs")
    assert tsv(table, header(["pressure_bar", "mass_g"])) == out
    values = vektrano.sweep(pressure_bar=(5, 7, 0.5), mass_g=(40, 60, 10))
    assert list(values["pressure_bar"][::3]) == [5, 5.5, 6, 6.5, 7]


def test_spread_rows_and_pieces_are_the_batch_tools_bytes(batch):
    out = batch("--separator", ",", *SPREAD_OPTIONS, "--samples", "200", "--inputs")
    whole = vektrano.spread(samples=200, texts=True, **SPREADS)
    assert tsv(whole, header(SPREADS)) == out
    pieces = np.concatenate([vektrano.spread(samples=200, sample_range=r, texts=True, **SPREADS)
                             for r in [(0, 70), (70, 100), (170, 30)]])
    assert tsv(pieces, header(SPREADS)) == out


def statistic_text(value, count):
    if np.isnan(value):
        return ""
    return str(int(value)) if count else vektrano.table_text(value)


def test_summary_is_the_batch_tools_to_the_bit(batch):
    out = batch("--separator", ",", *SPREAD_OPTIONS, "--samples", "300", "--summary").decode()
    table = vektrano.summary(vektrano.spread(samples=300, **SPREADS))
    lines = out.splitlines()[1:]
    assert len(lines) == len(table) == 7
    for line, row in zip(lines, table):
        mine = [vektrano.RESULTS[row["label"]].name] + [
            statistic_text(row[c], c in ("n", "failed")) for c in table.dtype.names[1:]]
        assert "\t".join(mine) == line


def test_failed_samples_are_counted():
    table = vektrano.spread(samples=200, mass_g=("uniform", -50, 50))
    failed = sum(1 for e in table["error"] if e)
    row = vektrano.summary(table)[3]
    assert row["label"] == "climb_height_m"
    assert 0 < failed < 200 and row["failed"] == failed and row["n"] == 200 - failed


def test_sensitivity_is_the_batch_tools(batch):
    out = batch("--separator", ",", *SPREAD_OPTIONS, "--samples", "100", "--sensitivity",
                "-j", "2").decode().splitlines()[1:]
    table = vektrano.sensitivity(samples=100, jobs=3, **SPREADS)
    assert len(out) == len(table)
    for line, row in zip(out, table):
        mine = [vektrano.FIELDS[row["field"]].name, vektrano.RESULTS[row["label"]].name] + [
            statistic_text(row[c], False) for c in table.dtype.names[2:]]
        assert "\t".join(mine) == line


def test_solve_and_optimize_find_the_batch_tools_values(batch):
    out = batch("--separator", ",", "--solve", "Edit5", "--target", "Label14=150",
                "--range", "10:300").decode().splitlines()
    found = vektrano.solve("mass_g", "climb_height_m", 150, (10, 300))
    assert found.text == out[1].split("\t")[0]
    assert found.result.texts["climb_height_m"] == out[1].split("\t")[4]
    out = batch("--separator", ",", "--maximize", "Label14", "--over",
                "Edit5=10:300").decode().splitlines()
    best = vektrano.maximize("climb_height_m", "mass_g", (10, 300))
    assert best.text == out[1].split("\t")[0]
    with pytest.raises(vektrano.NoAnswer, match="does not reach"):
        vektrano.solve("mass_g", "climb_height_m", 5000, (10, 300))


# Each best value as the batch tool finds it: its field's text and the label texts of its run.
BEST = [(vektrano.maximize, "--maximize", "climb_height_m", "mass_g", (10, 300), "Edit5=10:300"),
        (vektrano.minimize, "--minimize", "impact_speed_m_s", "tube_diameter_cm", (1, 10),
         "Edit3=1:10")]


@pytest.mark.parametrize("function,option,label,field,over,range_option", BEST)
def test_best_values_are_the_batch_tools_rows(batch, function, option, label, field, over,
                                              range_option):
    out = batch("--separator", ",", option, vektrano.RESULTS[label].name, "--over",
                range_option).decode().splitlines()
    found = function(label, field, over, jobs=2)
    assert "\t".join([found.text, *found.result.texts.values(), ""]) == out[1]


def test_the_defaults_are_the_batch_tools(batch):
    # No --samples and no --seed: the same 1000 samples of the same seed.
    out = batch("--separator", ",", *SPREAD_OPTIONS, "--inputs")
    assert tsv(vektrano.spread(texts=True, **SPREADS), header(SPREADS)) == out
    out = batch("--separator", ",", "--maximize", "Label14", "--over", "Edit3=1:10")
    assert vektrano.maximize("climb_height_m", "tube_diameter_cm", (1, 10)).text == \
        out.decode().splitlines()[1].split("\t")[0]


def test_solve_all_gives_every_crossing_the_batch_tool_writes(batch):
    # The climb height rises and falls with the mass: 150 m is reached twice in the range.
    out = batch("--separator", ",", "--solve", "Edit5", "--target", "Label14=150",
                "--range", "10:300").decode().splitlines()[1:]
    found = vektrano.solve_all("mass_g", "climb_height_m", 150, (10, 300), jobs=2)
    assert [f.text for f in found] == [line.split("\t")[0] for line in out]
    assert [f.details["crossing"] for f in found] == [1, 2]
    assert all(f.details["crossings"] == 2 for f in found)
    assert found[0].text == vektrano.solve("mass_g", "climb_height_m", 150, (10, 300)).text
    assert "2 crossings of Label14=150" in found[0].report
    with pytest.raises(vektrano.NoAnswer, match="does not reach"):
        vektrano.solve_all("mass_g", "climb_height_m", 5000, (10, 300))


def test_fit_to_a_log_is_the_batch_tools(batch, tmp_path):
    # A log made from the model itself at Cw 0,41, with a fixed pattern of noise and a clock
    # that started 5 s early.
    steps = vektrano.trajectory(every=100, drag_coefficient=0.41)
    noise = [((i * 37) % 7 - 3) / 2 for i in range(len(steps))]
    lines = ["Time (s);Height (m)"] + [f"{t + 5:.3f};{h + n:.3f}".replace(".", ",")
                                       for t, h, n in zip(steps["time"], steps["height"], noise)]
    path = tmp_path / "log.csv"
    path.write_text("\n".join(lines) + "\n")
    log = vektrano.read_log(path)
    assert "columns separated by ';'" in log.description
    assert 0.9 * len(steps) < len(log.points) <= len(steps)
    fitted = vektrano.fit(log, drag_coefficient=(0.2, 0.8))
    assert fitted.low["drag_coefficient"] <= fitted.values["drag_coefficient"] <= \
        fitted.high["drag_coefficient"]
    assert abs(fitted.values["drag_coefficient"] - 0.41) < 0.02
    done = batch("--separator", ",", "--fit", "Edit7", "--range", "0,2:0,8", "--measured",
                 str(path), check=False)
    assert done.decode().splitlines()[1].split("\t")[0] == fitted.texts["drag_coefficient"]
    with pytest.raises(vektrano.NoAnswer, match="lies on the end of its range 0,5:0,8"):
        vektrano.fit(log, drag_coefficient=(0.5, 0.8))
    with pytest.raises(ValueError, match="measured flight"):
        bad = tmp_path / "bad.csv"
        bad.write_text("Time (s);Height (m)\n0;1\n")
        vektrano.read_log(bad)
    with pytest.raises(OSError):
        vektrano.read_log(tmp_path / "missing.csv")


def test_until_draws_the_batch_tools_samples(batch):
    out = batch("--separator", ",", *SPREAD_OPTIONS, "--samples", "3000", "--inputs",
                "--until", "Label14:P50±2")
    rows = vektrano.spread(samples=3000, texts=True, until=("climb_height_m", "p50", 2), jobs=3,
                           **SPREADS)
    assert 100 < len(rows) < 3000
    assert tsv(rows, header(SPREADS)) == out
    assert len(vektrano.spread(samples=300, until=("Label14", "mean", 1e-4), **SPREADS)) == 300
    with pytest.raises(ValueError, match="the statistic is one of"):
        vektrano.spread(until=("climb_height_m", "p25", 1), **SPREADS)
    with pytest.raises(ValueError, match="sample_range does not go with it"):
        vektrano.spread(until=("climb_height_m", "p50", 1), sample_range=(0, 10), **SPREADS)
