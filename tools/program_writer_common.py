"""What the program data writers of tools/ (mes_writer.py, program_*_writer.py) share:
numbers as their descriptions give them, and writing a set of files into a folder."""
import gzip
from pathlib import Path


def number(value):
    """A description's number: a JSON number or a string such as "0x3958"."""
    return int(value, 0) if isinstance(value, str) else int(value)


def write_files(files, out_dir, compress=False):
    """Writes {file name: bytes} into out_dir (made when missing), each gzip-compressed
    with ".gz" added to its name under `compress` (the game reads NAME.gz where NAME is
    absent); answers the names written."""
    out = Path(out_dir)
    out.mkdir(parents=True, exist_ok=True)
    written = []
    for name, data in files.items():
        if compress:
            name, data = name + ".gz", gzip.compress(data, 9, mtime=0)
        (out / name).write_bytes(data)
        written.append(name)
    return written
