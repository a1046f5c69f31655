# SPDX-FileCopyrightText: 2026 Vektrano developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""Bad input: the wrong keyword, type or shape is refused before anything runs."""

import numpy as np
import pytest

import vektrano


def test_an_unknown_keyword_is_a_type_error_naming_it_and_the_known_names():
    with pytest.raises(TypeError) as caught:
        vektrano.launch(presure_bar=10)
    message = str(caught.value)
    assert "'presure_bar'" in message
    for keyword in vektrano.FIELDS:
        assert keyword in message
    with pytest.raises(TypeError, match="'mass'"):
        vektrano.evaluate(np.ones((1, 1)), "mass_g", mass=3)


@pytest.mark.parametrize("value", [None, [1], {"a": 1}, True, b"10", 1j])
def test_a_value_that_is_no_number_or_text_is_a_type_error(value):
    with pytest.raises(TypeError, match="pressure_bar: wanted a number or a text"):
        vektrano.launch(pressure_bar=value)


def test_a_value_that_is_not_finite_is_refused():
    with pytest.raises(ValueError, match="not a finite number"):
        vektrano.launch(mass_g=float("nan"))
    with pytest.raises(ValueError, match=r"X\[1, 0\] is not a finite number"):
        vektrano.evaluate([[1.0], [float("inf")]], "mass_g")


@pytest.mark.parametrize("shape", [(3,), (3, 1), (2, 3, 2), (0,)])
def test_an_array_of_the_wrong_shape_is_a_value_error_naming_it(shape):
    with pytest.raises(ValueError, match=r"X has shape " + str(shape).replace("(", r"\(")
                       .replace(")", r"\)") + r", wanted \(rows, 2\)"):
        vektrano.evaluate(np.ones(shape), ["mass_g", "pressure_bar"])


def test_an_array_of_texts_is_a_type_error():
    with pytest.raises(TypeError, match="not numbers"):
        vektrano.evaluate([["a"]], "mass_g")


def test_unknown_fields_and_results_name_the_known_ones():
    with pytest.raises(ValueError, match="unknown field 'Edit11'.*pressure_bar"):
        vektrano.evaluate(np.ones((1, 1)), "Edit11")
    with pytest.raises(ValueError, match="unknown result 'height'.*climb_height_m"):
        vektrano.evaluate(np.ones((1, 1)), "Edit5", outputs="height")


def test_study_usage_errors_carry_the_batch_tools_message():
    with pytest.raises(ValueError, match="the step is zero"):
        vektrano.sweep(mass_g=(10, 300, 0))
    with pytest.raises(ValueError):
        vektrano.spread(mass_g=("normal", 50, -1))
    with pytest.raises(ValueError, match="wanted a spread"):
        vektrano.spread(mass_g=("gauss", 50, 1))
    with pytest.raises(ValueError, match="jobs must be at least 1"):
        vektrano.evaluate(np.ones((1, 1)), "mass_g", jobs=0)
