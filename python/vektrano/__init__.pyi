# SPDX-FileCopyrightText: 2026 Vektrano developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Types of the vektrano package. A field takes a number (typed as its shortest text) or a text
# as it stands; the studies take a range (FROM, TO, STEP) or a spread ("normal", MEAN, SD) in
# its place.
from dataclasses import dataclass
from typing import Any, Literal, Sequence, overload

import numpy as np
import numpy.typing as npt

Value = float | str
Range = tuple[Value, Value, Value]
SpreadSpec = tuple[str, Value, Value] | tuple[str, Value, Value, Value]
Names = str | Sequence[str]

DEFAULT_SEPARATOR: str

@dataclass(frozen=True)
class Field:
    keyword: str
    name: str
    caption: str
    english: str
    unit: str
    default: float
    default_text: str

@dataclass(frozen=True)
class ResultLabel:
    keyword: str
    name: str
    caption: str
    english: str

FIELDS: dict[str, Field]
RESULTS: dict[str, ResultLabel]

class Error(Exception):
    message: str
    result: Launch | None
    def __init__(self, message: str, result: Launch | None = ...) -> None: ...

class ConvertError(Error, ValueError): ...
class ZeroDivide(Error, ZeroDivisionError): ...
class InvalidOp(Error, ArithmeticError): ...
class Overflow(Error, OverflowError): ...
class StepLimit(Error): ...
class NoAnswer(Error): ...

class Launch:
    values: dict[str, float]
    texts: dict[str, str]
    inputs: dict[str, str]
    separator: str
    ascent_steps: int | None
    descent_steps: int | None
    tube_volume_m3: float
    energy_j: float
    launch_speed_m_s: float
    climb_height_m: float
    climb_time_s: float
    flight_time_s: float
    impact_speed_m_s: float
    def label_texts(self) -> dict[str, str]: ...

@dataclass
class Found:
    field: str
    value: float
    text: str
    result: Launch
    runs: int
    report: str
    details: dict[str, Any]

def shortest_text(value: float, separator: str = ...) -> str: ...
def table_text(value: float, separator: str = ...) -> str: ...
def launch(
    separator: str = ...,
    *,
    chamber_volume_l: Value = ...,
    tube_length_cm: Value = ...,
    tube_diameter_cm: Value = ...,
    pressure_bar: Value = ...,
    mass_g: Value = ...,
    air_density: Value = ...,
    drag_coefficient: Value = ...,
    rocket_diameter_cm: Value = ...,
    adiabatic_constant: Value = ...,
    gravity: Value = ...,
) -> Launch: ...
def trajectory(
    every: int = ...,
    as_frame: bool = ...,
    separator: str = ...,
    *,
    chamber_volume_l: Value = ...,
    tube_length_cm: Value = ...,
    tube_diameter_cm: Value = ...,
    pressure_bar: Value = ...,
    mass_g: Value = ...,
    air_density: Value = ...,
    drag_coefficient: Value = ...,
    rocket_diameter_cm: Value = ...,
    adiabatic_constant: Value = ...,
    gravity: Value = ...,
) -> Any: ...
@overload
def evaluate(
    X: npt.ArrayLike,
    fields: Names,
    outputs: Names | None = ...,
    jobs: int | None = ...,
    errors: Literal[False] = ...,
    separator: str = ...,
    *,
    chamber_volume_l: Value = ...,
    tube_length_cm: Value = ...,
    tube_diameter_cm: Value = ...,
    pressure_bar: Value = ...,
    mass_g: Value = ...,
    air_density: Value = ...,
    drag_coefficient: Value = ...,
    rocket_diameter_cm: Value = ...,
    adiabatic_constant: Value = ...,
    gravity: Value = ...,
) -> npt.NDArray[np.float64]: ...
@overload
def evaluate(
    X: npt.ArrayLike,
    fields: Names,
    outputs: Names | None = ...,
    jobs: int | None = ...,
    *,
    errors: Literal[True],
    separator: str = ...,
    chamber_volume_l: Value = ...,
    tube_length_cm: Value = ...,
    tube_diameter_cm: Value = ...,
    pressure_bar: Value = ...,
    mass_g: Value = ...,
    air_density: Value = ...,
    drag_coefficient: Value = ...,
    rocket_diameter_cm: Value = ...,
    adiabatic_constant: Value = ...,
    gravity: Value = ...,
) -> tuple[npt.NDArray[np.float64], npt.NDArray[np.object_]]: ...
def sweep(
    outputs: Names | None = ...,
    jobs: int | None = ...,
    texts: bool = ...,
    as_frame: bool = ...,
    separator: str = ...,
    *,
    chamber_volume_l: Value | Range = ...,
    tube_length_cm: Value | Range = ...,
    tube_diameter_cm: Value | Range = ...,
    pressure_bar: Value | Range = ...,
    mass_g: Value | Range = ...,
    air_density: Value | Range = ...,
    drag_coefficient: Value | Range = ...,
    rocket_diameter_cm: Value | Range = ...,
    adiabatic_constant: Value | Range = ...,
    gravity: Value | Range = ...,
) -> Any: ...
def spread(
    samples: int = ...,
    seed: int = ...,
    sample_range: tuple[int, int] | None = ...,
    outputs: Names | None = ...,
    jobs: int | None = ...,
    texts: bool = ...,
    as_frame: bool = ...,
    separator: str = ...,
    until: tuple[str, str, float] | None = ...,
    *,
    chamber_volume_l: Value | SpreadSpec = ...,
    tube_length_cm: Value | SpreadSpec = ...,
    tube_diameter_cm: Value | SpreadSpec = ...,
    pressure_bar: Value | SpreadSpec = ...,
    mass_g: Value | SpreadSpec = ...,
    air_density: Value | SpreadSpec = ...,
    drag_coefficient: Value | SpreadSpec = ...,
    rocket_diameter_cm: Value | SpreadSpec = ...,
    adiabatic_constant: Value | SpreadSpec = ...,
    gravity: Value | SpreadSpec = ...,
) -> Any: ...
def summary(data: Any, as_frame: bool = ...) -> Any: ...
def sensitivity(
    samples: int = ...,
    seed: int = ...,
    jobs: int | None = ...,
    as_frame: bool = ...,
    separator: str = ...,
    *,
    chamber_volume_l: Value | SpreadSpec = ...,
    tube_length_cm: Value | SpreadSpec = ...,
    tube_diameter_cm: Value | SpreadSpec = ...,
    pressure_bar: Value | SpreadSpec = ...,
    mass_g: Value | SpreadSpec = ...,
    air_density: Value | SpreadSpec = ...,
    drag_coefficient: Value | SpreadSpec = ...,
    rocket_diameter_cm: Value | SpreadSpec = ...,
    adiabatic_constant: Value | SpreadSpec = ...,
    gravity: Value | SpreadSpec = ...,
) -> Any: ...
def solve(
    field: str,
    label: str,
    target: float,
    range: tuple[Value, Value],
    jobs: int | None = ...,
    separator: str = ...,
    *,
    chamber_volume_l: Value = ...,
    tube_length_cm: Value = ...,
    tube_diameter_cm: Value = ...,
    pressure_bar: Value = ...,
    mass_g: Value = ...,
    air_density: Value = ...,
    drag_coefficient: Value = ...,
    rocket_diameter_cm: Value = ...,
    adiabatic_constant: Value = ...,
    gravity: Value = ...,
) -> Found: ...
def solve_all(
    field: str,
    label: str,
    target: float,
    range: tuple[Value, Value],
    jobs: int | None = ...,
    separator: str = ...,
    *,
    chamber_volume_l: Value = ...,
    tube_length_cm: Value = ...,
    tube_diameter_cm: Value = ...,
    pressure_bar: Value = ...,
    mass_g: Value = ...,
    air_density: Value = ...,
    drag_coefficient: Value = ...,
    rocket_diameter_cm: Value = ...,
    adiabatic_constant: Value = ...,
    gravity: Value = ...,
) -> list[Found]: ...
def maximize(
    label: str,
    field: str,
    range: tuple[Value, Value],
    grid_points: int = ...,
    jobs: int | None = ...,
    separator: str = ...,
    *,
    chamber_volume_l: Value = ...,
    tube_length_cm: Value = ...,
    tube_diameter_cm: Value = ...,
    pressure_bar: Value = ...,
    mass_g: Value = ...,
    air_density: Value = ...,
    drag_coefficient: Value = ...,
    rocket_diameter_cm: Value = ...,
    adiabatic_constant: Value = ...,
    gravity: Value = ...,
) -> Found: ...
def minimize(
    label: str,
    field: str,
    range: tuple[Value, Value],
    grid_points: int = ...,
    jobs: int | None = ...,
    separator: str = ...,
    *,
    chamber_volume_l: Value = ...,
    tube_length_cm: Value = ...,
    tube_diameter_cm: Value = ...,
    pressure_bar: Value = ...,
    mass_g: Value = ...,
    air_density: Value = ...,
    drag_coefficient: Value = ...,
    rocket_diameter_cm: Value = ...,
    adiabatic_constant: Value = ...,
    gravity: Value = ...,
) -> Found: ...

@dataclass
class MeasuredLog:
    points: np.ndarray
    description: str
    offset: float
    path: str
    time_offset: float | None
    @property
    def time(self) -> npt.NDArray[np.float64]: ...
    @property
    def height(self) -> npt.NDArray[np.float64]: ...

def read_log(path: Any, time_offset: float | None = ...) -> MeasuredLog: ...

@dataclass
class Fitted:
    values: dict[str, float]
    texts: dict[str, str]
    low: dict[str, float]
    high: dict[str, float]
    offset: float
    rms: float
    max_abs: float
    used: int
    runs: int
    result: Launch

def fit(
    log: Any,
    loss: str = ...,
    jobs: int | None = ...,
    separator: str = ...,
    *,
    chamber_volume_l: Value | tuple[Value, Value] = ...,
    tube_length_cm: Value | tuple[Value, Value] = ...,
    tube_diameter_cm: Value | tuple[Value, Value] = ...,
    pressure_bar: Value | tuple[Value, Value] = ...,
    mass_g: Value | tuple[Value, Value] = ...,
    air_density: Value | tuple[Value, Value] = ...,
    drag_coefficient: Value | tuple[Value, Value] = ...,
    rocket_diameter_cm: Value | tuple[Value, Value] = ...,
    adiabatic_constant: Value | tuple[Value, Value] = ...,
    gravity: Value | tuple[Value, Value] = ...,
) -> Fitted: ...
