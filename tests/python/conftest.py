# The tests run in the build folder (where STEAM.BIN and METHANOL.BIN are),
# with the build's package on PYTHONPATH; CTest sets the paths below.
import os
import shutil

import pytest


def _path(var):
    value = os.environ.get(var)
    if not value:
        pytest.fail(f"{var} is not set: run the tests through ctest")
    return value


@pytest.fixture(scope="session")
def calc():
    """The hydrix-calc program of the same build."""
    path = _path("HYDRIX_CALC")
    assert shutil.which(path), path
    return path


@pytest.fixture(scope="session")
def examples():
    return _path("HYDRIX_EXAMPLES")


@pytest.fixture(scope="session")
def rankine_reference():
    """The IFC-67 formulation's Rankine cycle program."""
    return _path("HYDRIX_RANKINE_REFERENCE")
