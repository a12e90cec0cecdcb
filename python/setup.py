"""Builds the extension module through the project's CMake, from the
repository this folder sits in, so that the engine is compiled with the
project's own flags (-ffp-contract=off, never fast-math) and without Qt.

    /usr/bin/python3 -m venv --system-site-packages ENV
    ENV/bin/pip install --no-build-isolation ./python
"""

import os
import subprocess
import sys
from pathlib import Path

from setuptools import Extension, setup
from setuptools.command.build_ext import build_ext

HERE = Path(__file__).resolve().parent
REPOSITORY = HERE.parent


class CMakeExtension(Extension):
    def __init__(self, name):
        super().__init__(name, sources=[])


class CMakeBuild(build_ext):
    def build_extension(self, ext):
        if not (REPOSITORY / "src" / "engine" / "pair_run.h").exists():
            sys.exit("polychoric_bayes is built from the polychoric-bayes repository: "
                     f"{REPOSITORY} holds no src/engine.")
        output = Path(self.get_ext_fullpath(ext.name)).resolve().parent
        build = Path(self.build_temp).resolve() / "cmake"
        build.mkdir(parents=True, exist_ok=True)
        jobs = os.environ.get("POLYCHORIC_BUILD_JOBS", str(min(len(os.sched_getaffinity(0)), 6)))
        subprocess.run(
            ["cmake", "-S", str(REPOSITORY), "-B", str(build),
             "-DCMAKE_BUILD_TYPE=Release",
             "-DCMAKE_POSITION_INDEPENDENT_CODE=ON",
             "-DPOLYCHORIC_BUILD_GUI=OFF",
             "-DPOLYCHORIC_BUILD_BENCH=OFF",
             "-DBUILD_TESTING=OFF",
             "-DPOLYCHORIC_BUILD_PYTHON=ON",
             f"-DPython3_EXECUTABLE={sys.executable}",
             f"-DPOLYCHORIC_PYTHON_OUTPUT={output}"],
            check=True)
        subprocess.run(["cmake", "--build", str(build), "--target", "_engine", "-j", jobs], check=True)


setup(
    name="polychoric_bayes",
    version="0.1.0",
    description="The polychoric correlation with its Bayesian posterior, over the polychoric-bayes engine",
    packages=["polychoric_bayes"],
    ext_modules=[CMakeExtension("polychoric_bayes._engine")],
    cmdclass={"build_ext": CMakeBuild},
    python_requires=">=3.9",
    install_requires=["numpy", "pandas"],
    zip_safe=False,
)
