#!/usr/bin/env python3
"""Takes the entries of the system's own folders out of a Debian package made by cpack.

cpack lists every folder above the package's files as the package's own (./opt/ among them), and
dpkg removes a folder it has noted as only this package's once that package goes and the folder is
empty: removing Merovin then removed a root's /opt that stood there before it. The package keeps
the entries of its own folders (/opt/merovin and below) and those of the folders other packages
list as well (/usr and below); /opt, which no package of the system lists, is left out, and the
package's preinst makes it where a system has none.
  python3 packaging/leave_system_folders.py <package.deb>
The package is rewritten in place, the same package for the same input (no time stamps added).
"""
import gzip
import io
import sys
import tarfile

SYSTEM_FOLDERS = {"./opt/", "./opt"}


def read_ar(data):
    if not data.startswith(b"!<arch>\n"):
        raise SystemExit("not a Debian package (no ar archive)")
    members, at = [], 8
    while at < len(data):
        header = data[at:at + 60]
        name, size = header[:16], int(header[48:58].decode().strip())
        body = data[at + 60:at + 60 + size]
        members.append((header, name.decode().strip(), body))
        at += 60 + size + (size % 2)
    return members


def ar_member(header, body):
    size = str(len(body)).encode().ljust(10)
    out = header[:48] + size + header[58:60] + body
    return out + (b"\n" if len(body) % 2 else b"")


def without_system_folders(body):
    source = tarfile.open(fileobj=io.BytesIO(gzip.decompress(body)), mode="r:")
    out = io.BytesIO()
    with tarfile.open(fileobj=out, mode="w:", format=tarfile.GNU_FORMAT) as target:
        for member in source.getmembers():
            if member.isdir() and member.name in SYSTEM_FOLDERS:
                continue
            target.addfile(member, source.extractfile(member) if member.isfile() else None)
    packed = io.BytesIO()
    with gzip.GzipFile(fileobj=packed, mode="wb", compresslevel=9, mtime=0, filename="") as z:
        z.write(out.getvalue())
    return packed.getvalue()


def main():
    if len(sys.argv) != 2:
        raise SystemExit(__doc__)
    path = sys.argv[1]
    with open(path, "rb") as f:
        members = read_ar(f.read())
    rebuilt = b"!<arch>\n"
    found = False
    for header, name, body in members:
        if name.rstrip("/") == "data.tar.gz":
            body, found = without_system_folders(body), True
        rebuilt += ar_member(header, body)
    if not found:
        raise SystemExit("the package has no data.tar.gz")
    with open(path + ".new", "wb") as f:
        f.write(rebuilt)
    import os
    os.replace(path + ".new", path)


if __name__ == "__main__":
    main()
