"""What the built program calls: the references of its machine code (the executable and the modules
it loads), each traced back through the line tables to the source lines that make it.

The program is read as it was built, not as its text spells a call: a call found through a
using-declaration, an alias, argument-dependent lookup or a macro, a constant kept in a variable, a
function reached through a pointer, a virtual or a std::function, all come out as what the machine
code does. check-file-replacing.py judges what is found here.

Tools: objdump (the machine code), llvm-symbolizer (the line tables), c++filt (names)."""
import bisect
import json
import os
import re
import struct
import subprocess

# ---------------------------------------------------------------------------------------------
# ELF files: sections, symbols, dynamic relocations and the bytes at an address.

SHT_SYMTAB, SHT_RELA, SHT_NOBITS, SHT_DYNSYM = 2, 4, 8, 11
STT_FUNC, STT_GNU_IFUNC = 2, 10
R_X86_64_64, R_X86_64_GLOB_DAT, R_X86_64_JUMP_SLOT, R_X86_64_RELATIVE = 1, 6, 7, 8


class Section:
    def __init__(self, name, type_, flags, addr, offset, size, link, info, entsize):
        self.name, self.type, self.flags, self.addr, self.offset = name, type_, flags, addr, offset
        self.size, self.link, self.info, self.entsize = size, link, info, entsize


class Symbol:
    __slots__ = ("name", "value", "size", "type", "bind", "shndx")

    def __init__(self, name, value, size, type_, bind, shndx):
        self.name, self.value, self.size, self.type, self.bind, self.shndx = name, value, size, type_, bind, shndx


class Elf:
    def __init__(self, path):
        self.path = path
        with open(path, "rb") as f:
            data = f.read()
        if data[:4] != b"\x7fELF" or data[4] != 2 or data[5] != 1:
            raise ValueError(path + ": not a 64-bit little-endian ELF file")
        self.data = data
        (shoff,) = struct.unpack_from("<Q", data, 0x28)
        shentsize, shnum, shstrndx = struct.unpack_from("<HHH", data, 0x3A)
        raw = [struct.unpack_from("<IIQQQQIIQQ", data, shoff + i * shentsize) for i in range(shnum)]
        names = raw[shstrndx][4]
        self.sections = [Section(self._cstr(names + r[0]), r[1], r[2], r[3], r[4], r[5], r[6], r[7], r[9]) for r in raw]
        self.symbols = self._symbols(SHT_SYMTAB)
        self.dynsyms = self._symbols(SHT_DYNSYM)
        self.by_section = {s.name: s for s in self.sections}

    def _cstr(self, off):
        end = self.data.index(b"\0", off)
        return self.data[off:end].decode("utf-8", "replace")

    def _symbols(self, kind):
        for s in self.sections:
            if s.type == kind:
                strtab = self.sections[s.link].offset
                out = []
                for off in range(s.offset, s.offset + s.size, 24):
                    name, info, _, shndx, value, size = struct.unpack_from("<IBBHQQ", self.data, off)
                    out.append(Symbol(self._cstr(strtab + name), value, size, info & 15, info >> 4, shndx))
                return out
        return []

    def relocations(self):
        """(offset, type, symbol or None, addend) of the dynamic relocations."""
        out = []
        for s in self.sections:
            if s.type != SHT_RELA or s.flags & 2 == 0:  # allocated: the dynamic ones
                continue
            syms = self.dynsyms
            for off in range(s.offset, s.offset + s.size, 24):
                where, info, addend = struct.unpack_from("<QQq", self.data, off)
                k = info >> 32
                out.append((where, info & 0xFFFFFFFF, syms[k] if k else None, addend))
        return out

    def section_at(self, addr):
        for s in self.sections:
            if s.addr and s.addr <= addr < s.addr + s.size:
                return s
        return None

    def read(self, addr, n):
        s = self.section_at(addr)
        if s is None or s.type == SHT_NOBITS:
            return None
        start = s.offset + addr - s.addr
        return self.data[start : min(start + n, s.offset + s.size)]

    def cstring(self, addr, limit=256):
        b = self.read(addr, limit)
        if b is None or b"\0" not in b:
            return None
        return b[: b.index(b"\0")].decode("latin-1")


def demangle(names):
    """name -> demangled name, for the names given (c++filt, once)."""
    names = sorted(set(n for n in names if n))
    if not names:
        return {}
    out = subprocess.run(["c++filt"], input="\n".join(names) + "\n", capture_output=True, text=True, check=True).stdout
    return dict(zip(names, out.split("\n")))


OPERATOR = re.compile(r"operator\s*(<<=|>>=|<=>|<<|>>|<=|>=|->\*|->|<|>)")
OPERATOR_NAMES = {"<<=": "operator<<=", ">>=": "operator>>=", "<=>": "operator<=>", "<<": "operator<<", ">>": "operator>>",
                  "<=": "operator<=", ">=": "operator>=", "->*": "operator->*", "->": "operator->", "<": "operator<",
                  ">": "operator>"}
SPELLED = {k: "operator\x01%d" % i for i, k in enumerate(OPERATOR_NAMES)}


def top_level_name(demangled):
    """The qualified name of a demangled function without its parameters and template arguments:
    "QFile::open(QFlags<...>)" -> "QFile::open"."""
    if "operator" in demangled:
        # Its angle brackets are not a template's.
        spelled = OPERATOR.sub(lambda m: SPELLED[m.group(1)], demangled)
        out = _top_level_name(spelled.replace("(anonymous namespace)", "{anonymous}"))
        for k, v in SPELLED.items():
            out = out.replace(v, OPERATOR_NAMES[k])
        return out.replace("{anonymous}", "(anonymous namespace)")
    return _top_level_name(demangled.replace("(anonymous namespace)", "{anonymous}")).replace("{anonymous}", "(anonymous namespace)")


def _top_level_name(demangled):
    depth = 0
    cut = len(demangled)
    for i, c in enumerate(demangled):
        if c in "<(":
            if c == "(" and depth == 0 and not demangled[:i].rstrip().endswith("operator"):
                cut = i
                break
            depth += 1 if c == "<" else 0
        elif c == ">":
            depth -= 1
    head = demangled[:cut]
    out, depth = [], 0
    for c in head:
        if c == "<":
            depth += 1
        elif c == ">":
            depth -= 1
        elif depth == 0:
            out.append(c)
    name = "".join(out).strip()
    # A return type written before the name (templates): the last word.
    if " " in name and not name.startswith(("operator", "non-virtual", "virtual", "vtable", "typeinfo", "VTT", "guard")):
        name = name.split(" ")[-1]
    return name


def parameters(demangled):
    """The parameter list of a demangled function, as written ("" when there is none)."""
    depth = 0
    for i, c in enumerate(demangled):
        if c == "<":
            depth += 1
        elif c == ">":
            depth -= 1
        elif c == "(" and depth == 0 and not demangled[:i].rstrip().endswith("operator"):
            j = demangled.rfind(")")
            return demangled[i + 1 : j]
    return ""


# ---------------------------------------------------------------------------------------------
# The machine code.

INSTRUCTION = re.compile(r"^\s+([0-9a-f]+):\t(.*)$")
HEADER = re.compile(r"^([0-9a-f]+) <(.+)>:$")
DIRECT = re.compile(r"^(?:(?:bnd|notrack)\s+)?(call|jmp|j[a-z]+)\s+([0-9a-f]+) <([^>]+)>")
RIP = re.compile(r"# ([0-9a-f]+) <([^>]+)>")
INDIRECT_CALL = re.compile(r"^(?:(?:bnd|notrack)\s+)?call[a-z]*\s+\*")
INDIRECT_JUMP = re.compile(r"^(?:(?:bnd|notrack)\s+)?jmp[a-z]*\s+\*")


class Function:
    __slots__ = ("elf", "start", "end", "names", "text", "_instrs", "_preds")

    def __init__(self, elf, start, end, names):
        self.elf, self.start, self.end, self.names = elf, start, end, names
        self.text = None  # (start, end) offsets of its lines in the disassembly
        self._instrs = None
        self._preds = None

    @property
    def name(self):
        # The name a reader knows it by: the plain one over a clone's or an alias's.
        return sorted(self.names, key=lambda n: (bool(re.search(r"\.(?:cold|part|constprop|isra|lto_priv|localalias)", n)), len(n)))[0]

    def instructions(self):
        """[(address, mnemonic, operands, annotation address or None)] of the function."""
        if self._instrs is None:
            out = []
            dis = self.elf.disassembly
            for line in dis[self.text[0] : self.text[1]].split("\n"):
                m = INSTRUCTION.match(line)
                if not m:
                    continue
                body = m.group(2)
                rip = RIP.search(body)
                body = body.split("#", 1)[0].rstrip()
                parts = body.split(None, 1)
                if not parts:
                    continue
                mnem = parts[0]
                ops = parts[1] if len(parts) > 1 else ""
                while mnem in ("rep", "repz", "repnz", "repe", "repne", "lock", "notrack", "bnd", "data16", "cs", "ds", "rex.W", "rex"):
                    p = ops.split(None, 1)
                    if not p:
                        break
                    mnem, ops = mnem + " " + p[0], p[1] if len(p) > 1 else ""
                out.append((int(m.group(1), 16), mnem, ops, int(rip.group(1), 16) if rip else None))
            self._instrs = out
        return self._instrs


class Reference:
    """A reference of the machine code: kind "call" (a call or a jump to it), "address" (its address
    taken in the code), "data" (its address kept in the program's data: a table, a virtual's table,
    the start-up list)."""
    __slots__ = ("elf", "site", "kind", "fn", "where")

    def __init__(self, elf, site, kind, fn, where=None):
        self.elf, self.site, self.kind, self.fn, self.where = elf, site, kind, fn, where


class Binary:
    """One ELF file of the program: its functions and every reference its code and data make."""

    def __init__(self, path):
        self.path = path
        self.elf = Elf(path)
        self.disassembly = subprocess.run(["objdump", "-d", "--no-show-raw-insn", "-w", path], capture_output=True,
                                          text=True, check=True).stdout
        self.plt = [s for s in self.elf.sections if s.name in (".plt", ".plt.sec", ".plt.got")]
        starts = {}
        for s in self.elf.symbols:
            if s.type in (STT_FUNC, STT_GNU_IFUNC) and s.shndx != 0 and s.value:
                starts.setdefault(s.value, []).append((s.name, s.size))
        self.functions = []
        for addr in sorted(starts):
            size = max(sz for _, sz in starts[addr])
            self.functions.append(Function(self, addr, addr + size if size else addr + 1, [n for n, _ in starts[addr]]))
        for k in range(len(self.functions) - 1):
            f = self.functions[k]
            if f.end <= f.start + 1:
                f.end = self.functions[k + 1].start
        self.starts = [f.start for f in self.functions]
        self.by_name = {}
        for f in self.functions:
            for n in f.names:
                self.by_name.setdefault(n, f)
        self.got = {}  # slot address -> (symbol name or None, target address or None)
        self.data_refs = []  # (location, symbol name or None, target address or None)
        for where, type_, sym, addend in self.elf.relocations():
            if type_ == R_X86_64_RELATIVE:
                target = (None, addend)
            elif type_ in (R_X86_64_64, R_X86_64_GLOB_DAT, R_X86_64_JUMP_SLOT) and sym is not None:
                target = (sym.name, sym.value + addend if sym.shndx else None) if sym.shndx else (sym.name, None)
                if sym.shndx == 0:
                    target = (sym.name, None)
            else:
                continue
            sec = self.elf.section_at(where)
            if sec is not None and sec.name in (".got", ".got.plt"):
                self.got[where] = target
            elif type_ != R_X86_64_JUMP_SLOT:
                self.data_refs.append((where, target[0], target[1]))
        self.objects = sorted((s.value, s.value + max(s.size, 1), s.name) for s in self.elf.symbols
                              if s.type == 1 and s.shndx != 0 and s.value)
        self.object_starts = [o[0] for o in self.objects]
        self._parse()

    def function_at(self, addr):
        k = bisect.bisect_right(self.starts, addr) - 1
        if k >= 0 and self.functions[k].start <= addr < self.functions[k].end:
            return self.functions[k]
        return None

    def object_at(self, addr):
        k = bisect.bisect_right(self.object_starts, addr) - 1
        if k >= 0 and self.objects[k][0] <= addr < self.objects[k][1]:
            return self.objects[k][2]
        return None

    def in_plt(self, addr):
        return any(s.addr <= addr < s.addr + s.size for s in self.plt)

    def _parse(self):
        """Every reference: self.calls (site, kind, caller, ("fn", Function) or ("ext", name))."""
        text = self.disassembly
        self.refs = []
        current = None
        pos = 0
        n = len(text)
        while pos < n:
            nl = text.find("\n", pos)
            if nl < 0:
                nl = n
            line = text[pos:nl]
            if line and line[0] != " ":
                m = HEADER.match(line)
                if m:
                    f = self.function_at(int(m.group(1), 16))
                    if f is not current:
                        if current is not None and current.text is not None:
                            current.text = (current.text[0], pos)
                        current = f
                        if f is not None and f.text is None:
                            f.text = (nl + 1, nl + 1)
            elif current is not None and ("<" in line or "*" in line):
                m = INSTRUCTION.match(line)
                if m:
                    self._instruction(current, int(m.group(1), 16), m.group(2))
            elif current is not None and ("syscall" in line or "sysenter" in line or "int    $0x80" in line):
                # A system call made by the code itself, not through the C library: which one, the
                # reading cannot tell.
                m = INSTRUCTION.match(line)
                if m and m.group(2).split()[0] in ("syscall", "sysenter", "int"):
                    self.refs.append((int(m.group(1), 16), "call", current, ("ext", "syscall")))
            pos = nl + 1
        if current is not None and current.text is not None:
            current.text = (current.text[0], n)

    def _instruction(self, fn, addr, body):
        d = DIRECT.match(body)
        if d:
            target = int(d.group(2), 16)
            if fn.start <= target < fn.end:
                return
            kind = "call"
            name = d.group(3)
            if self.in_plt(target) or name.endswith("@plt"):
                self.refs.append((addr, kind, fn, ("ext", name.split("@")[0])))
                return
            g = self.function_at(target)
            if g is not None:
                self.refs.append((addr, kind, fn, ("fn", g)))
            return
        r = RIP.search(body)
        if not r:
            return
        target = int(r.group(1), 16)
        is_call = INDIRECT_CALL.match(body) is not None or INDIRECT_JUMP.match(body) is not None
        if target in self.got:
            name, value = self.got[target]
            g = self.function_at(value) if value is not None else None
            if g is not None and g.start == value:
                self.refs.append((addr, "call" if is_call else "address", fn, ("fn", g)))
            elif name is not None and value is None:
                self.refs.append((addr, "call" if is_call else "address", fn, ("ext", name)))
            return
        g = self.function_at(target)
        if g is not None and g.start == target and not is_call:
            self.refs.append((addr, "address", fn, ("fn", g)))


# ---------------------------------------------------------------------------------------------
# The line tables.


class Frame:
    """One of the inlined calls at an address: where the line tables put it, and where the function
    it lies in begins (`start_file`, `start_line`: its head)."""
    __slots__ = ("file", "line", "column", "function", "start_file", "start_line")

    def __init__(self, file, line, column, function, start_file="", start_line=0):
        self.file, self.line, self.column, self.function = file, line, column, function
        self.start_file, self.start_line = start_file, start_line

    def __repr__(self):
        return f"{self.function}@{self.file}:{self.line}"


class Symbolizer:
    """The inlined calls at an address, innermost first, from the binary's line tables: one
    llvm-symbolizer kept running, asked an address at a time."""

    def __init__(self, path):
        self.path = path
        self.cache = {}
        self.proc = None

    def _ask(self, addr):
        if self.proc is None:
            self.proc = subprocess.Popen(["llvm-symbolizer", "--obj=" + self.path, "--inlining", "--output-style=JSON",
                                          "--functions=linkage", "--no-demangle"],
                                         stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True, bufsize=1)
        self.proc.stdin.write("0x%x\n" % addr)
        self.proc.stdin.flush()
        d = json.loads(self.proc.stdout.readline())
        return [Frame(os.path.normpath(s["FileName"]) if s["FileName"] else "", s["Line"], s["Column"], s["FunctionName"],
                      os.path.normpath(s["StartFileName"]) if s.get("StartFileName") else "", s.get("StartLine") or 0)
                for s in d.get("Symbol", [])]

    def frames(self, addrs):
        for a in addrs:
            if a not in self.cache:
                self.cache[a] = self._ask(a)
        return {a: self.cache[a] for a in addrs}

    def close(self):
        if self.proc is not None:
            self.proc.stdin.close()
            self.proc.wait()
            self.proc = None


# ---------------------------------------------------------------------------------------------
# A register's value at an instruction: what a constant argument is, read back from the code
# that loads it.

FAMILIES = {}
for _fam, _names in {
    "rax": "rax eax ax al ah", "rbx": "rbx ebx bx bl bh", "rcx": "rcx ecx cx cl ch", "rdx": "rdx edx dx dl dh",
    "rsi": "rsi esi si sil", "rdi": "rdi edi di dil", "rbp": "rbp ebp bp bpl", "rsp": "rsp esp sp spl",
}.items():
    for _n in _names.split():
        FAMILIES[_n] = _fam
for _k in range(8, 16):
    for _suffix in ("", "d", "w", "b"):
        FAMILIES[f"r{_k}{_suffix}"] = f"r{_k}"
# The names that write a whole register (a 32-bit write clears the upper half).
FULL = {"rax", "rbx", "rcx", "rdx", "rsi", "rdi", "rbp", "rsp", "eax", "ebx", "ecx", "edx", "esi", "edi", "ebp", "esp"} | {
    f"r{k}" for k in range(8, 16)} | {f"r{k}d" for k in range(8, 16)}
ARGUMENTS = ["rdi", "rsi", "rdx", "rcx", "r8", "r9"]
# What writes a register without naming it.
IMPLICIT = {
    "rdx": ("cltd", "cqto", "cwtd", "mul", "div", "idiv", "rdtsc", "rdtscp", "cpuid", "xgetbv", "rdpid"),
    "rax": ("cltq", "cwtl", "cbtw", "mul", "div", "idiv", "rdtsc", "rdtscp", "cpuid", "xgetbv", "lods", "scas", "cmpxchg", "syscall"),
    "rcx": ("rep", "repz", "repnz", "repe", "repne", "loop", "cpuid", "rdtscp", "syscall"),
    "rsi": ("movs", "cmps", "lods", "outs"),
    "rdi": ("movs", "cmps", "stos", "scas", "ins"),
    "rbx": ("cpuid",),
    "r11": ("syscall",),
}
REGISTER = re.compile(r"%([a-z0-9]+)")


def split_operands(ops):
    out, depth, cur = [], 0, ""
    for c in ops:
        if c == "(":
            depth += 1
        elif c == ")":
            depth -= 1
        if c == "," and depth == 0:
            out.append(cur.strip())
            cur = ""
        else:
            cur += c
    if cur.strip():
        out.append(cur.strip())
    return out


def _immediate(op):
    if not op.startswith("$"):
        return None
    try:
        return int(op[1:], 16) if op[1:].startswith("0x") else int(op[1:])
    except ValueError:
        return None


class Value:
    """What a register holds, bit by bit: `bits` known set, `mask` the bits of argument `argument`
    as the function was given it, `unknown` bits the code does not show; the rest known clear."""
    __slots__ = ("argument", "mask", "bits", "unknown")

    def __init__(self, argument, mask, bits, unknown=0):
        if argument is None:
            unknown |= mask
            mask = 0
        self.argument, self.mask, self.bits, self.unknown = argument, mask, bits & ~(mask | unknown), unknown & ~mask

    def key(self):
        return (self.argument, self.mask, self.bits, self.unknown)

    def __eq__(self, o):
        return isinstance(o, Value) and self.key() == o.key()

    def __hash__(self):
        return hash(self.key())

    @property
    def constant(self):
        return self.argument is None and not self.unknown

    def merge(self, o):
        """What a register holds where two paths meet."""
        if self.argument != o.argument:
            a, b = Value(None, 0, self.bits, self.unknown | self.mask), Value(None, 0, o.bits, o.unknown | o.mask)
            return a.merge(b)
        arg = self.mask & o.mask
        ones = self.bits & o.bits
        zeros = ~(self.mask | self.unknown | self.bits) & ~(o.mask | o.unknown | o.bits)
        return Value(self.argument, arg, ones, ~(arg | ones | zeros) & ALL)

    def __repr__(self):
        return "Value(arg=%s mask=%#x bits=%#x unknown=%#x)" % (self.argument, self.mask, self.bits, self.unknown)


ALL = 0xFFFFFFFFFFFFFFFF
CALLER_SAVED = {"rax", "rcx", "rdx", "rsi", "rdi", "r8", "r9", "r10", "r11"}
_NONE = object()  # a path already being followed (a loop): it adds nothing


def _falls_through(instr):
    base = instr[1].split()[-1] if instr[1].split()[0] in ("rep", "repz", "repnz", "lock", "notrack", "bnd") else instr[1].split()[0]
    return not (base.startswith(("jmp", "ret", "ud2", "hlt")) or base in ("iret", "sysret"))


def predecessors(fn):
    """index -> indices of the instructions that jump to it; None where the function jumps through
    a table the reading cannot follow."""
    if fn._preds is not None:
        return None if fn._preds is False else fn._preds
    instrs = fn.instructions()
    index = {a[0]: k for k, a in enumerate(instrs)}
    preds = {}
    opaque = False
    for k, (addr, mnem, ops, rip) in enumerate(instrs):
        words = mnem.split()
        base = words[-1] if words[0] in ("notrack", "bnd") else words[0]
        if base.startswith("j") or base.startswith("loop") or base == "jrcxz":
            m = re.match(r"([0-9a-f]+)\b", ops)
            if m:
                t = int(m.group(1), 16)
                if t in index:
                    preds.setdefault(index[t], []).append(k)
            elif ops.startswith("*"):
                targets = _table_targets(fn, instrs, k, index)
                if targets is None:
                    opaque = True
                else:
                    for t in targets:
                        preds.setdefault(t, []).append(k)
    fn._preds = False if opaque else preds
    return None if opaque else preds


def _table_targets(fn, instrs, k, index):
    """The targets of a jump through a switch's table of offsets (lea table; movslq (table,i,4); add
    table; jmp), read from the table while they fall inside the function; None if not that shape."""
    m = re.fullmatch(r"\*%([a-z0-9]+)", instrs[k][2].strip())
    if not m:
        return None
    reg = m.group(1)
    table = None
    for j in range(k - 1, max(-1, k - 8), -1):
        addr, mnem, ops, rip = instrs[j]
        if mnem.startswith("lea") and rip is not None and "(%rip)" in ops:
            table = rip
            break
    if table is None:
        return None
    out = set()
    for e in range(4096):
        raw = fn.elf.elf.read(table + 4 * e, 4)
        if raw is None or len(raw) < 4:
            break
        t = (table + struct.unpack("<i", raw)[0]) & ALL
        if t not in index:
            break
        out.add(index[t])
    return out or None


def register_value(fn, index, family):
    """What `family` (e.g. "rsi") holds just before instruction `index` of fn, over every path that
    reaches it, or None where the code does not show it: from memory, from arithmetic the reading
    does not follow, clobbered by a call, different on two paths."""
    instrs = fn.instructions()
    preds = predecessors(fn)
    if preds is None:
        return None
    memo = {}
    steps = [0]

    def before(idx, fam, stack):
        key = (idx, fam)
        if key in memo:
            return memo[key]
        if key in stack:
            return _NONE
        steps[0] += 1
        if steps[0] > 20000:
            return None
        stack.add(key)
        found = []
        if idx == 0:
            found.append(Value(ARGUMENTS.index(fam), ALL, 0) if fam in ARGUMENTS else None)
        for p in preds.get(idx, ()):
            found.append(after(p, fam, stack))
        if idx > 0 and _falls_through(instrs[idx - 1]):
            found.append(after(idx - 1, fam, stack))
        stack.discard(key)
        known = [v for v in found if v is not _NONE]
        if not known:
            out = _NONE
        elif any(v is None for v in known):
            out = None
        else:
            out = known[0]
            for v in known[1:]:
                out = out.merge(v)
        if out is not _NONE:
            memo[key] = out
        return out

    def after(idx, fam, stack):
        """What fam holds once instruction idx has run."""
        addr, mnem, ops, rip = instrs[idx]
        words = mnem.split()
        base = words[-1] if words[0] in ("notrack", "bnd", "lock") else words[0]
        if base.startswith("call"):
            return None if fam in CALLER_SAVED else before(idx, fam, stack)
        if any(base.startswith(p) or words[0] == p for p in IMPLICIT.get(fam, ())):
            return None
        operands = split_operands(ops)
        regs = {FAMILIES.get(r) for r in REGISTER.findall(ops)}
        if base.startswith(("xchg", "xadd", "cmpxchg")) and fam in regs:
            return None
        dest = operands[-1] if operands else ""
        dm = re.fullmatch(r"%([a-z0-9]+)", dest)
        writes = dm is not None and FAMILIES.get(dm.group(1)) == fam and not base.startswith(
            ("cmp", "test", "bt", "push", "ucomi", "comi", "j"))
        if not writes:
            return before(idx, fam, stack)
        dest_reg = dm.group(1)
        if dest_reg not in FULL:
            return None
        width = 0xFFFFFFFF if dest_reg.startswith("e") or dest_reg.endswith("d") else ALL
        src = operands[0] if len(operands) >= 2 else None
        if base in ("mov", "movl", "movq", "movabs", "movabsq") and src is not None:
            imm = _immediate(src)
            if imm is not None:
                return Value(None, 0, imm & width)
            sm = re.fullmatch(r"%([a-z0-9]+)", src)
            if sm and sm.group(1) in FULL:
                v = before(idx, FAMILIES[sm.group(1)], stack)
                if v is None or v is _NONE:
                    return v
                return Value(v.argument, v.mask & width, v.bits & width, v.unknown & width)
            return None
        if base.startswith(("xor", "sub")) and src is not None and src == dest:
            return Value(None, 0, 0)
        if base.startswith("cmov") and src is not None:
            sm = re.fullmatch(r"%([a-z0-9]+)", src)
            if not sm or sm.group(1) not in FULL:
                return None
            kept, moved = before(idx, fam, stack), before(idx, FAMILIES[sm.group(1)], stack)
            if kept is None or moved is None:
                return None
            if kept is _NONE or moved is _NONE:
                return moved if kept is _NONE else kept
            both = kept.merge(moved)
            return Value(both.argument, both.mask & width, both.bits & width, both.unknown & width)
        if base.startswith("lea") and rip is not None and "(%rip)" in (src or ""):
            return Value(None, 0, rip)
        if base.startswith(("or", "and")) and src is not None and _immediate(src) is not None:
            v = before(idx, fam, stack)
            if v is None or v is _NONE:
                return v
            imm = _immediate(src) & width
            if base.startswith("or"):
                return Value(v.argument, v.mask & width & ~imm, (v.bits | imm) & width, v.unknown & width & ~imm)
            return Value(v.argument, v.mask & imm, v.bits & imm, v.unknown & imm)
        return None

    v = before(index, family, set())
    return None if v is _NONE else v


def decide(value, relevant, judge):
    """What a judged argument does: ("harmless",), ("lets go", what) (what None where the code does
    not show the value) or ("depends", value) when it turns on an argument the function was given."""
    if value is None:
        return ("lets go", None)
    if value.constant:
        what = judge(value.bits)
        return ("harmless",) if what is None else ("lets go", what)
    given = [1 << b for b in range(64) if (value.mask & relevant) >> b & 1]
    unseen = [1 << b for b in range(64) if (value.unknown & relevant) >> b & 1]
    if len(given) + len(unseen) > 10:
        return ("lets go", None) if unseen else ("depends", value)
    answers = {}
    for g in range(1 << len(given)):
        for u in range(1 << len(unseen)):
            v = value.bits
            for k, bit in enumerate(given):
                v |= bit if g >> k & 1 else 0
            for k, bit in enumerate(unseen):
                v |= bit if u >> k & 1 else 0
            answers.setdefault(g, set()).add(judge(v))
    every = set().union(*answers.values())
    if every == {None}:
        return ("harmless",)
    if None not in every:
        return ("lets go", sorted(every)[0] if not unseen else None)
    if any(len(a) > 1 for a in answers.values()):
        return ("lets go", None)  # turns on bits the code does not show
    return ("depends", value)


# ---------------------------------------------------------------------------------------------
# What a library function does to files. Every function of a library that the program calls is
# named here, by its name or its class: a call of one that is not fails the check until it says
# what the function does (a new call is judged, not passed for want of a rule).

class Rule:
    """kind: "harmless"; "lets go" (removes, renames, truncates or writes over a file, or starts
    another program, whatever its arguments); "opens" (judged by the constant of an argument:
    `judge(value)` gives what it does, None when it only reads or never takes a name that is there;
    a value the code does not show counts as writing); "mode" (a stdio mode string); "engine" (the
    database engine: reached only through the database layer, whose guard judges each statement)."""

    def __init__(self, kind, what="", argument=None, judge=None, relevant=ALL):
        self.kind, self.what, self.argument, self.judge, self.relevant = kind, what, argument, judge, relevant


HARMLESS = Rule("harmless")


def lets_go(what):
    return Rule("lets go", what)


O_ACCMODE, O_CREAT, O_EXCL, O_TRUNC = 3, 0o100, 0o200, 0o1000
OPEN_BITS = O_ACCMODE | O_CREAT | O_EXCL | O_TRUNC


def open_flags(flags):
    if flags & O_CREAT and flags & O_EXCL:
        return None  # a new file, never one that is there
    if flags & O_TRUNC:
        return "opens a file truncated (flags %#o)" % flags
    if flags & O_CREAT and not flags & O_EXCL:
        return "opens a file that may be there to write (O_CREAT without O_EXCL, flags %#o)" % flags
    if flags & O_ACCMODE and not flags & O_CREAT:
        return "opens a file that is there to write in place (flags %#o)" % flags
    return None


def stream_mode(mode):  # std::ios_base::openmode: app 1, out 16, trunc 32
    return "opens a file to write (open mode %#x)" % mode if mode & (1 | 16 | 32) else None


def qt_mode(mode):  # QIODevice: WriteOnly 2, Append 4, Truncate 8, NewOnly 0x40
    return None if not mode & (2 | 4 | 8) or mode & 0x40 else "opens a file to write (open mode %#x)" % mode


def copy_options(options):  # std::filesystem::copy_options: overwrite_existing 2, update_existing 4
    return "copies over a file that is there (copy options %#x)" % options if options & (2 | 4) else None


def opens(argument, judge, relevant=ALL):
    return Rule("opens", "opens a file to write", argument, judge, relevant)


STDIO_MODE = Rule("mode", "opens a file to write", 1)
ENGINE = Rule("engine", "runs statements on a database or opens one")
STARTS = lets_go("starts another program")

C_FUNCTIONS = {
    # The C library: what lets a file go, writes over it or starts a program.
    "unlink": lets_go("removes a file"), "unlinkat": lets_go("removes a file"), "remove": lets_go("removes a file"),
    "rmdir": lets_go("removes a folder"), "rename": lets_go("renames a file over any there"),
    "renameat": lets_go("renames a file over any there"), "renameat2": lets_go("renames a file"),
    "truncate": lets_go("truncates a file"), "truncate64": lets_go("truncates a file"),
    "ftruncate": lets_go("truncates a file"), "ftruncate64": lets_go("truncates a file"),
    "link": lets_go("gives a file another name"), "linkat": lets_go("gives a file another name"),
    "copy_file_range": lets_go("writes one file's bytes into another"), "creat": lets_go("makes a file over any there"),
    "creat64": lets_go("makes a file over any there"),
    "fallocate": opens(1, lambda mode: "punches or collapses a file's bytes (mode %#x)" % mode if mode else None),
    "fallocate64": opens(1, lambda mode: "punches or collapses a file's bytes (mode %#x)" % mode if mode else None),
    "open": opens(1, open_flags, OPEN_BITS), "open64": opens(1, open_flags, OPEN_BITS),
    "__open_2": opens(1, open_flags, OPEN_BITS), "__open64_2": opens(1, open_flags, OPEN_BITS),
    "openat": opens(2, open_flags, OPEN_BITS), "openat64": opens(2, open_flags, OPEN_BITS),
    "__openat_2": opens(2, open_flags, OPEN_BITS), "__openat64_2": opens(2, open_flags, OPEN_BITS),
    "fopen": STDIO_MODE, "fopen64": STDIO_MODE, "freopen": STDIO_MODE, "freopen64": STDIO_MODE,
    "system": STARTS, "popen": STARTS, "execl": STARTS, "execle": STARTS, "execlp": STARTS, "execv": STARTS,
    "execve": STARTS, "execvp": STARTS, "execvpe": STARTS, "fexecve": STARTS, "execveat": STARTS,
    "posix_spawn": STARTS, "posix_spawnp": STARTS,
    "posix_spawn_file_actions_addopen": opens(3, open_flags, OPEN_BITS),
    "syscall": lets_go("makes a system call by its number, which the check cannot tell"),
    "dlopen": lets_go("loads code into the program"), "dlmopen": lets_go("loads code into the program"),
    "dlsym": lets_go("finds a function by its name, whose calls are hidden"),
    "dlvsym": lets_go("finds a function by its name, whose calls are hidden"),
    # The libraries' own that write a named file.
    "workbook_new": lets_go("writes a workbook over its file when it is closed"),
    "workbook_new_opt": lets_go("writes a workbook over its file when it is closed"),
    "zip_open": opens(1, lambda flags: None if flags & 16 else "opens an archive that its closing writes over (flags %#x)" % flags, 16),
    "zip_source_file": lets_go("a source that writes back over its file"),
    "zip_source_file_create": lets_go("a source that writes back over its file"),
    "zip_source_filep": lets_go("a source that writes back over its file"),
    "zip_source_filep_create": lets_go("a source that writes back over its file"),
    "archive_write_open_filename": lets_go("writes an archive over a file"),
    "archive_write_open_filename_w": lets_go("writes an archive over a file"),
    "archive_write_open_file": lets_go("writes an archive over a file"),
    "archive_write_disk_new": lets_go("writes an archive's files over what is on the disk"),
    "archive_read_extract": lets_go("writes an archive's files over what is on the disk"),
    "archive_read_extract2": lets_go("writes an archive's files over what is on the disk"),
    "EGifOpenFileName": lets_go("writes a picture over a file"), "DGifOpenFileName": HARMLESS,
    "mdb_open": opens(1, lambda flags: "opens a Jet file to write (flags %#x)" % flags if flags & 1 else None, 1),
    "cupsSetDests2": lets_go("writes the user's printer options file"),
    "cupsSetDests": lets_go("writes the user's printer options file"),
    "curl_easy_setopt": opens(1, lambda option: "makes the transfer write a file (option %d)" % option
                              if option in (10082, 10287, 10300) else None),
}
for _name in ("sqlite3_open", "sqlite3_open_v2", "sqlite3_open16", "sqlite3_exec", "sqlite3_prepare", "sqlite3_prepare_v2",
              "sqlite3_prepare_v3", "sqlite3_prepare16", "sqlite3_prepare16_v2", "sqlite3_prepare16_v3",
              "sqlite3_set_authorizer", "sqlite3_deserialize", "sqlite3_blob_open", "sqlite3_backup_init",
              "sqlite3_backup_step",
              # What hands out the engine's own tables of functions (its file system's delete and open,
              # an open file's truncate and write): their calls are hidden.
              "sqlite3_vfs_find", "sqlite3_vfs_register", "sqlite3_file_control"):
    C_FUNCTIONS[_name] = ENGINE
C_HARMLESS = set("""
_Exit abort exit atexit _exit _ITM_deregisterTMCloneTable _ITM_registerTMCloneTable _Unwind_Resume __gmon_start__
__gxx_personality_v0 __libc_single_threaded __libc_start_main __once_proxy __register_atfork __stack_chk_fail
__tls_get_addr __errno_location __divmodti4 __divti3 __udivti3 __umodti3 __modti3 __fixdfti __floattidf __fixunsdfti
__floatuntidf __dynamic_cast __isoc99_sscanf __isoc23_sscanf __fprintf_chk __snprintf_chk __sprintf_chk __vsnprintf_chk
__memcpy_chk __memmove_chk __memset_chk __strcpy_chk __strcat_chk __realpath_chk __printf_chk __read_chk
__cxa_allocate_exception __cxa_atexit __cxa_bad_cast __cxa_begin_catch __cxa_end_catch __cxa_finalize
__cxa_free_exception __cxa_guard_abort __cxa_guard_acquire __cxa_guard_release __cxa_init_primary_exception
__cxa_pure_virtual __cxa_rethrow __cxa_thread_atexit __cxa_throw __cxa_bad_typeid __cxa_deleted_virtual
access faccessat aligned_alloc malloc calloc realloc free posix_memalign
atan atan2 cos sin sincos tan sqrt pow exp log log10 floor ceil fmod hypot round lround llround nearbyint trunc
rint lrint fabs modf frexp ldexp fegetround fesetround
chmod fchmod fchmodat chown fchown fchownat lchown utimensat futimens umask
clock_gettime time localtime localtime_r gmtime_r mktime strftime nanosleep sleep usleep
close closedir opendir fdopendir readdir rewinddir dirfd dup dup2 fcntl flock fstat fstatat fstatfs stat lstat statfs
statvfs fstatvfs statx pathconf fpathconf readlink readlinkat realpath getcwd mkdir mkdirat mkstemps mkstemp mkostemp
mkdtemp symlink symlinkat
read pread write pwrite fsync fdatasync syncfs sync_file_range posix_fadvise
fclose fdopen ferror fflush fputc fputs fread fwrite setvbuf fileno fgets fgetc getc putc feof
fnmatch getenv setenv unsetenv environ geteuid getuid getgid getegid getgrgid getpwuid getpwuid_r getpid getppid
gethostname getrandom sysconf kill waitpid signal sigaction sigemptyset sigfillset sigaddset
iconv iconv_open iconv_close newlocale freelocale uselocale
isalnum isalpha isdigit isxdigit isspace isupper islower tolower toupper
memchr memcmp memcpy memmove memset strcmp strncmp strcasecmp strncasecmp strlen strnlen strchr strrchr strstr
strerror strtod strtol strtoll strtoul strtoull vsnprintf snprintf printf fprintf sprintf
stderr stdout stdin
pthread_cond_clockwait pthread_cond_wait pthread_cond_signal pthread_cond_broadcast pthread_mutex_init
pthread_mutex_lock pthread_mutex_unlock pthread_mutex_destroy pthread_once pthread_self pthread_create pthread_join
dlerror dlclose
posix_spawn_file_actions_addchdir_np posix_spawn_file_actions_adddup2 posix_spawn_file_actions_addclose
posix_spawn_file_actions_destroy posix_spawn_file_actions_init posix_spawnattr_destroy posix_spawnattr_init
posix_spawnattr_setflags posix_spawnattr_setpgroup posix_spawnattr_setsigdefault posix_spawnattr_setsigmask
qt_version_tag
EGifCloseFile EGifOpen EGifOpenFileHandle EGifPutImageDesc EGifPutLine EGifPutScreenDesc GifFreeMapObject GifMakeMapObject
EVP_CIPHER_CTX_ctrl EVP_CIPHER_CTX_free EVP_CIPHER_CTX_new EVP_DecryptFinal_ex EVP_DecryptInit_ex EVP_DecryptUpdate
EVP_Digest EVP_DigestFinal_ex EVP_DigestInit_ex EVP_DigestUpdate EVP_EncryptFinal_ex EVP_EncryptInit_ex
EVP_EncryptUpdate EVP_MD_CTX_copy_ex EVP_MD_CTX_free EVP_MD_CTX_new EVP_aes_256_gcm EVP_sha256 PKCS5_PBKDF2_HMAC RAND_bytes
EVP_MD_fetch EVP_MD_free EVP_DigestInit_ex2
archive_entry_filetype archive_entry_free archive_entry_is_encrypted archive_entry_mtime archive_entry_mtime_is_set
archive_entry_new archive_entry_pathname archive_entry_set_filetype archive_entry_set_mtime archive_entry_set_pathname
archive_entry_set_perm archive_entry_set_size archive_entry_size archive_entry_size_is_set archive_error_string
archive_format archive_read_add_passphrase archive_read_data archive_read_data_skip archive_read_free archive_read_new
archive_read_next_header archive_read_open_fd archive_read_set_options archive_read_support_filter_none
archive_read_support_format_lha archive_read_support_format_zip archive_write_close archive_write_data
archive_write_free archive_write_header archive_write_new archive_write_open_fd archive_write_set_format_zip
archive_write_set_options archive_write_set_passphrase
cupsAddIntegerOption cupsAddOption cupsCheckDestSupported cupsCopyDestInfo cupsDoRequest cupsFindDestSupported
cupsFreeDestInfo cupsFreeDests cupsFreeOptions cupsGetDest cupsGetDests2 cupsGetOption cupsGetPPD2 cupsLastErrorString
cupsLocalizeDestValue cupsPrintFile2 cupsRemoveOption ippAddString ippDelete ippFindAttribute ippGetCount ippGetString
ippNewRequest ppdClose ppdFindOption ppdOpenFile
curl_easy_cleanup curl_easy_getinfo curl_easy_init curl_easy_perform curl_easy_strerror curl_global_init
curl_slist_append curl_slist_free_all
lxw_strerror lxw_workbook_free workbook_add_worksheet workbook_close workbook_define_name worksheet_write_number
worksheet_write_string
mdb_bind_column mdb_close mdb_fetch_row mdb_free_tabledef mdb_is_system_table mdb_open_buffer mdb_read_catalog
mdb_read_columns mdb_read_indices mdb_read_table mdb_rewind_table mdb_set_bind_size mdb_set_boolean_fmt_numbers
mecab_destroy mecab_dictionary_info mecab_new2 mecab_sparse_tonode2 mecab_strerror
sane_cancel sane_close sane_control_option sane_exit sane_get_devices sane_get_option_descriptor sane_get_parameters
sane_init sane_open sane_read sane_start
zip_close zip_discard zip_error_init zip_error_fini zip_error_strerror zip_fclose zip_file_add zip_fopen_index zip_fread
zip_get_num_entries zip_open_from_source zip_source_buffer zip_source_buffer_create zip_source_close zip_source_free
zip_source_keep zip_source_open zip_source_read zip_source_stat zip_stat_index zip_strerror zip_get_error zip_error_code_zip
""".split())
for _name in ("bind_double bind_int bind_int64 bind_null bind_parameter_count bind_text bind_blob bind_value busy_handler "
              "busy_timeout changes clear_bindings close close_v2 column_bytes column_count column_decltype column_double "
              "column_int column_int64 column_name column_text column_type column_value column_blob commit_hook "
              "create_collation create_function db_filename db_handle errmsg errstr extended_errcode "
              "extended_result_codes finalize free get_autocommit key last_insert_rowid malloc reset "
              "result_double result_error result_int result_null result_text sleep snprintf sql step stmt_readonly "
              "system_errno total_changes update_hook value_blob value_bytes value_double value_int value_int64 "
              "value_text value_type libversion trace_v2 rollback_hook progress_handler "
              "interrupt").split():
    C_HARMLESS.add("sqlite3_" + _name)
C_HARMLESS |= {"qAddPostRoutine", "qt_message_output", "qInstallMessageHandler", "qEnvironmentVariableIsSet",
               "qt_QMetaEnum_debugOperator", "qt_QMetaEnum_flagDebugOperator", "qHash", "qgetenv", "qputenv",
               "qstrcmp", "qBadAlloc", "qt_assert", "qt_assert_x", "qt_check_pointer", "qEnvironmentVariable",
               "qt_qFindChildren_helper", "qt_qFindChild_helper", "qRegisterResourceData", "qUnregisterResourceData",
               "qFloatDistance", "qt_error_string", "qWarning", "qDebug"}

# Families of a library none of whose functions takes a file by its name: the cipher and digest
# functions of the crypto library, the scanner's interface, the print system's requests.
C_HARMLESS_FAMILIES = ("EVP_", "RAND_", "PKCS5_", "sane_", "ipp")

# C++: rules by qualified name (parameters told apart where the overloads differ), then whole
# classes and namespaces that never touch a file.
QUALIFIED = [
    # (qualified name, a text the parameters hold or None, rule)
    ("std::filesystem::remove", None, lets_go("removes a file")),
    ("std::filesystem::remove_all", None, lets_go("removes a folder and all it holds")),
    ("std::filesystem::rename", None, lets_go("renames a file over any there")),
    ("std::filesystem::resize_file", None, lets_go("truncates a file")),
    ("std::filesystem::create_hard_link", None, lets_go("gives a file another name")),
    ("std::filesystem::copy_file", "copy_options", opens(2, copy_options, 2 | 4)),
    ("std::filesystem::copy", "copy_options", opens(2, copy_options, 2 | 4)),
    ("std::filesystem::copy_file", None, HARMLESS),
    ("std::filesystem::copy", None, HARMLESS),
    ("std::basic_filebuf::open", None, opens(2, stream_mode, 1 | 16 | 32)),
    ("std::__basic_file::open", None, opens(2, stream_mode, 1 | 16 | 32)),
    ("std::basic_ofstream::basic_ofstream", "char const*", lets_go("writes its file")),
    ("std::basic_ofstream::basic_ofstream", "basic_string", lets_go("writes its file")),
    ("std::basic_ofstream::basic_ofstream", "path", lets_go("writes its file")),
    ("std::basic_ofstream::open", None, lets_go("writes its file")),
    ("std::basic_fstream::basic_fstream", "char const*", opens(2, stream_mode, 1 | 16 | 32)),
    ("std::basic_fstream::basic_fstream", "basic_string", opens(2, stream_mode, 1 | 16 | 32)),
    ("std::basic_fstream::basic_fstream", "path", opens(2, stream_mode, 1 | 16 | 32)),
    ("std::basic_fstream::open", None, opens(2, stream_mode, 1 | 16 | 32)),
    ("std::basic_ifstream::basic_ifstream", "char const*", opens(2, stream_mode, 1 | 16 | 32)),
    ("std::basic_ifstream::basic_ifstream", "basic_string", opens(2, stream_mode, 1 | 16 | 32)),
    ("std::basic_ifstream::basic_ifstream", "path", opens(2, stream_mode, 1 | 16 | 32)),
    ("std::basic_ifstream::open", None, opens(2, stream_mode, 1 | 16 | 32)),
    ("QFile::remove", None, lets_go("removes a file")),
    ("QFile::rename", None, lets_go("renames a file")),
    ("QFile::copy", None, lets_go("copies a file")),
    ("QFile::link", None, lets_go("gives a file another name")),
    ("QFile::moveToTrash", None, lets_go("moves a file to the trash")),
    ("QFile::resize", None, lets_go("truncates a file")),
    ("QFileDevice::resize", None, lets_go("truncates a file")),
    ("QFile::QFile", "QString", lets_go("names a file that any opening of its base may write")),
    ("QFile::setFileName", None, lets_go("names a file that any opening of its base may write")),
    ("QFile::open", "QFlags<QIODeviceBase::OpenModeFlag>, QFlags<QFileDevice::Permission>", opens(1, qt_mode, 2 | 4 | 8 | 0x40)),
    ("QFile::open", "int, ", HARMLESS),
    ("QFile::open", "_IO_FILE", HARMLESS),
    ("QFile::open", None, opens(1, qt_mode, 2 | 4 | 8 | 0x40)),
    ("QSaveFile::QSaveFile", "QString", lets_go("takes the name of the file it replaces")),
    ("QSaveFile::setFileName", None, lets_go("takes the name of the file it replaces")),
    ("QSaveFile::commit", None, lets_go("takes the name of the file it replaces")),
    ("QSaveFile::open", None, lets_go("takes the name of the file it replaces")),
    ("QTemporaryFile::rename", None, lets_go("renames a file")),
    ("QDir::remove", None, lets_go("removes a file")),
    ("QDir::rename", None, lets_go("renames a file")),
    ("QDir::rmdir", None, lets_go("removes a folder")),
    ("QDir::rmpath", None, lets_go("removes folders")),
    ("QDir::removeRecursively", None, lets_go("removes a folder and all it holds")),
    ("QLockFile::QLockFile", None, lets_go("makes and removes a lock file by its name")),
    ("QSettings::QSettings", None, lets_go("writes its settings file over")),
    ("QImage::save", "QString", lets_go("writes a picture over a file")),
    ("QPixmap::save", "QString", lets_go("writes a picture over a file")),
    ("QPicture::save", "QString", lets_go("writes a picture over a file")),
    ("QImageWriter::QImageWriter", "QString", lets_go("writes a picture over a file")),
    ("QImageWriter::setFileName", None, lets_go("writes a picture over a file")),
    ("QPdfWriter::QPdfWriter", "QString", lets_go("writes a document over a file")),
    ("QPrinter::setOutputFileName", None, lets_go("prints over a file")),
    ("QTextDocumentWriter::QTextDocumentWriter", "QString", lets_go("writes a document over a file")),
    ("QTextDocumentWriter::setFileName", None, lets_go("writes a document over a file")),
    ("QWebEnginePage::printToPdf", "QString", lets_go("writes a document over a file")),
    ("QWebEnginePage::save", None, lets_go("writes a page over a file")),
    ("QWebEngineView::printToPdf", "QString", lets_go("writes a document over a file")),
    ("QWebEngineProfile::QWebEngineProfile", "QString", lets_go("keeps the engine's files on the disk under its name")),
    # Its virtuals (setData, dropMimeData) and its readOnly property rename, move and remove files.
    ("QFileSystemModel::QFileSystemModel", None, lets_go("lets its views and virtuals rename and remove files")),
    ("QWebEngineProfile::setPersistentStoragePath", None, lets_go("keeps the engine's files in a folder")),
    ("QWebEngineProfile::setCachePath", None, lets_go("keeps the engine's files in a folder")),
    ("QWebEngineProfile::setDownloadPath", None, lets_go("downloads into a folder")),
    ("QWebEngineDownloadRequest::accept", None, lets_go("downloads into a file")),
    ("QFileSystemModel::remove", None, lets_go("removes a file")),
    ("QFileSystemModel::rmdir", None, lets_go("removes a folder")),
    ("QFileSystemModel::setReadOnly", None, lets_go("lets the view rename and remove files")),
    ("QFileSystemModel::setData", None, lets_go("renames a file")),
    ("QProcess::start", None, STARTS), ("QProcess::startDetached", None, STARTS),
    ("QProcess::execute", None, STARTS), ("QProcess::startCommand", None, STARTS), ("QProcess::open", None, STARTS),
    ("QDesktopServices::openUrl", None, STARTS),
    ("QLibrary::load", None, lets_go("loads code into the program")),
    ("QLibrary::resolve", None, lets_go("finds a function by its name, whose calls are hidden")),
    ("QPluginLoader::load", None, lets_go("loads code into the program")),
    ("QPluginLoader::instance", None, lets_go("loads code into the program")),
    ("pugi::xml_document::save_file", None, lets_go("writes a document over a file")),
]
# Classes and namespaces the rules above do not name that never remove, rename or write a file by
# name nor start a program (a class named above keeps its other members here).
HARMLESS_SCOPES = set("""
Json QtPrivate QtSharedPointer Qt QtWebEngineQuick QtGlobalStatic QTypeInfo
std::__cxx11 std::basic_ostream std::basic_istream std::basic_ios std::basic_iostream std::basic_streambuf std::ios_base
std::locale std::ctype std::codecvt std::numpunct std::runtime_error std::logic_error std::domain_error
std::invalid_argument std::length_error std::out_of_range std::overflow_error std::underflow_error std::range_error
std::bad_alloc std::bad_weak_ptr std::bad_cast std::bad_function_call std::bad_array_new_length std::exception
std::system_error std::future_error std::thread std::condition_variable std::mutex std::recursive_mutex std::chrono
std::_V2 std::random_device std::__detail std::__exception_ptr std::__future_base std::__atomic_futex_unsigned_base
std::filesystem::__cxx11 std::__basic_file std::basic_filebuf std::basic_ifstream std::basic_ofstream std::basic_fstream
std::error_category std::__sso_string std::_Sp_make_shared_tag std::__shared_count std::_Sp_counted_base
pugi __cxxabiv1 __gnu_cxx
""".split())
HARMLESS_STD_FUNCTIONS = set("""
std::to_chars std::from_chars std::terminate std::rethrow_exception std::current_exception std::future_category
std::generic_category std::system_category std::_Hash_bytes std::_Fnv_hash_bytes std::_Rb_tree_increment
std::_Rb_tree_decrement std::_Rb_tree_rebalance_for_erase std::_Rb_tree_insert_and_rebalance std::nothrow std::cerr
std::cout std::clog std::__once_callable std::__once_call std::__glibcxx_assert_fail std::uncaught_exceptions
std::filesystem::status std::filesystem::symlink_status std::filesystem::equivalent std::filesystem::weakly_canonical
std::filesystem::canonical std::filesystem::absolute std::filesystem::relative std::filesystem::proximate
std::filesystem::is_empty std::filesystem::file_size std::filesystem::create_directories
std::filesystem::create_directory std::filesystem::last_write_time std::filesystem::permissions
std::filesystem::current_path std::filesystem::temp_directory_path std::filesystem::space std::filesystem::exists
std::filesystem::read_symlink std::filesystem::hard_link_count std::filesystem::create_symlink
std::filesystem::create_directory_symlink std::__ostream_insert std::ws std::getline std::operator>> std::operator<<
""".split())
HARMLESS_STD_FUNCTIONS |= {"std::__throw_" + n for n in (
    "bad_cast bad_alloc logic_error future_error length_error out_of_range system_error invalid_argument "
    "out_of_range_fmt bad_function_call bad_array_new_length runtime_error overflow_error range_error "
    "domain_error bad_optional_access bad_variant_access").split()}
# Qt's classes the program calls that touch no file by name (the file classes' other members too).
HARMLESS_QT = set("""
QAbstractButton QAbstractItemDelegate QAbstractItemModel QAbstractItemView QAbstractProxyModel QAbstractScrollArea
QAbstractSlider QAbstractSpinBox QAbstractTableModel QAbstractListModel QAction QApplication QArrayData QBasicMutex
QBoxLayout QBrush QBuffer QByteArray QByteArrayView QChar QCheckBox QClipboard QColor QColorDialog QComboBox
QCoreApplication QCursor QDataStream QDebug QDialog QDir QElapsedTimer QEventLoop QEventPoint QEvent QFile
QFileDevice QFileDialog QFileIconProvider QFileInfo QFileSystemModel QFocusEvent QFont QFontMetrics QFontMetricsF
QFrame QGridLayout QGroupBox QGuiApplication QHBoxLayout QHashSeed QHeaderView QIODevice QIODeviceBase QIcon
QIdentityProxyModel QImage QImageReader QImageWriter QInputDialog QItemSelection QItemSelectionModel QJsonArray
QJsonDocument QJsonObject QJsonParseError QJsonValue QJsonValueConstRef QJsonValueRef QKeyEvent QKeySequence QLabel
QLayout QLibraryInfo QLineEdit QListView QListWidget QListWidgetItem QLocale QMainWindow QMdiArea QMdiSubWindow QMenu
QMenuBar QMessageBox QMessageLogger QMetaObject QMetaType QMimeData QObject QObjectData QPageLayout QPageRanges
QPageSize QPagedPaintDevice QPaintDevice QPainter QPainterPath QPalette QPdfWriter QPen QPersistentModelIndex QPixmap
QPlainTextEdit QPointerEvent QProgressBar QPushButton QQuickWidget QQuickWindow QRadioButton QRect QRectF
QRegularExpression QRegularExpressionMatch QScreen QScrollArea QScrollBar QSize QSizeF QSplitter QStackedWidget
QString QStringView QStyleHints QStyleOption QStyledItemDelegate QTabBar QTabWidget QTableView QTextDocument QThread
QTimer QToolBar QToolButton QTranslator QTreeView QTreeWidget QTreeWidgetItem QUrl QVBoxLayout QValidator QVariant
QWebChannel QWebEngineLoadingInfo QWebEnginePage QWebEngineProfile QWebEngineUrlRequestInfo
QWebEngineUrlRequestInterceptor QWebEngineUrlRequestJob QWebEngineUrlScheme QWebEngineUrlSchemeHandler
QWebEngineView QWheelEvent QWindow QWidget QEnterEvent QActionEvent QTabletEvent QMouseEvent QResizeEvent QPaintEvent QShowEvent QHideEvent QCloseEvent
QContextMenuEvent QInputMethodEvent QDragEnterEvent QDragMoveEvent QDropEvent QTimerEvent QMoveEvent QStyle
QStyleOptionViewItem QModelIndex QPoint QPointF QLine QLineF QRegion QTransform QTextOption QTemporaryFile
QTemporaryDir QSaveFile QStandardPaths QSharedMemory QMutex QReadWriteLock QSemaphore QWaitCondition QPrinter
QPrinterInfo QPrintDialog QSpinBox QDoubleSpinBox QSlider QDateTime QDate QTime QTimeZone QAbstractEventDispatcher
QSocketNotifier QMetaMethod QMetaProperty QMetaEnum QStringList QListData QHashData QMapDataBase QBitArray
QPlatformSurface QSurface QOpenGLContext QSyntaxHighlighter QTextCursor QTextBlock QTextEdit QTextFormat
QTextCharFormat QStatusBar QDockWidget QSizePolicy QSpacerItem QWidgetItem QLayoutItem QFormLayout QButtonGroup
QCompleter QStringListModel QStandardItemModel QStandardItem QSortFilterProxyModel QDrag QAccessible QMovie
QImageIOHandler QColorSpace QGradient QLinearGradient QRadialGradient QPolygon QPolygonF QBitmap QPicture
QFontDatabase QFontInfo QRawFont QGlyphRun QTextLayout QTextLine QStaticText QRunnable QThreadPool QPropertyAnimation
QAbstractAnimation QVariantAnimation QEasingCurve QSettings QProcess QLockFile QDesktopServices QLibrary QPluginLoader
QTextDocumentWriter
""".split())


def classify(mangled, demangled):
    """The rule for an external function or data symbol of the libraries, or None when the table does
    not know it."""
    if not mangled.startswith("_Z"):
        if mangled in C_FUNCTIONS:
            return C_FUNCTIONS[mangled]
        return HARMLESS if mangled in C_HARMLESS or mangled.startswith(C_HARMLESS_FAMILIES) else None
    d = demangled
    for lead in ("non-virtual thunk to ", "virtual thunk to ", "covariant return thunk to "):
        if d.startswith(lead):
            d = d[len(lead):]
    if d.startswith(("vtable for ", "typeinfo for ", "typeinfo name for ", "VTT for ", "construction vtable for ",
                     "guard variable for ", "TLS init function for ", "TLS wrapper function for ")):
        return HARMLESS  # data: what its functions do is judged where they are called
    if d.startswith(("operator new", "operator delete")):
        return HARMLESS
    if "::operator " in d and "(" in d.split("::operator ", 1)[1][:2] + "(":
        # A conversion operator ("pugi::xml_node::operator bool() const"): judged by its class.
        head = d.split("::operator ", 1)[0]
        return HARMLESS if top_level_name(head + "::x()").rsplit("::", 1)[0] in HARMLESS_SCOPES | HARMLESS_QT or \
            top_level_name(head + "::x()").split("::")[0] in HARMLESS_SCOPES | HARMLESS_QT else None
    name = top_level_name(d)
    params = parameters(d)
    for qualified, holds, rule in QUALIFIED:
        if name == qualified and (holds is None or holds in params):
            return rule
    scope = name.rsplit("::", 1)[0] if "::" in name else name
    parts = name.split("::")
    for k in range(len(parts) - 1, 0, -1):
        if "::".join(parts[:k]) in HARMLESS_SCOPES:
            return HARMLESS
    if name in HARMLESS_STD_FUNCTIONS:
        return HARMLESS
    if parts[0] in HARMLESS_QT or scope in HARMLESS_QT:
        return HARMLESS
    if name in C_HARMLESS:
        return HARMLESS
    return None
