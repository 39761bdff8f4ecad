"""A copy of the program in a folder of its own, as a portable copy runs: the settings file the
benchmark writes beside it is the one it reads."""

import os
import shutil


def copy_program(program, program_dir):
    """The program in `program_dir`, with its modules beside it where it has them."""
    copy = os.path.join(program_dir, "dorvane")
    shutil.copy2(program, copy)
    modules = os.path.join(os.path.dirname(os.path.abspath(program)), "dorvane-modules")
    if os.path.isdir(modules):
        shutil.copytree(modules, os.path.join(program_dir, "dorvane-modules"))
    return copy
