#!/usr/bin/env python3
"""Writes small Jet 4 (.mdb) files for the tests of the outside-database reader.

No Jet writer is packaged for Debian, so this one writes the few structures a reader needs:
the header page, the catalog table (MSysObjects on page 2), one definition page per table,
usage maps, data pages with rows (fixed and variable columns, Nulls, in-row memos) and index
definitions (names and key columns; no index pages, as none are read). The output is checked
with the mdbtools programs (mdb-tables, mdb-export) and read by the tests through libmdb.

    python3 make_jet.py            # writes the fixtures beside this script
    python3 make_jet.py --check    # exit 1 when a committed fixture differs from what it would write
    python3 make_jet.py --out DIR  # writes them into DIR
    python3 make_jet.py --big FILE MB  # a file of about MB megabytes of rows (benchmarks)
    python3 make_jet.py --older-big FOLDER N  # an older-layout install folder with N transaction cases

The output is deterministic: the same description gives the same bytes.
"""
import struct
import sys
from pathlib import Path

PAGE = 4096

BOOL, BYTE, INT, LONG, MONEY, FLOAT, DOUBLE, DATETIME, TEXT, OLE, MEMO = 1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 12
FIXED_SIZE = {BOOL: 0, BYTE: 1, INT: 2, LONG: 4, MONEY: 8, FLOAT: 4, DOUBLE: 8, DATETIME: 8}


def rc4(key, data):
    s = list(range(256))
    j = 0
    for i in range(256):
        j = (j + s[i] + key[i % len(key)]) & 0xFF
        s[i], s[j] = s[j], s[i]
    out = bytearray()
    i = j = 0
    for b in data:
        i = (i + 1) & 0xFF
        j = (j + s[i]) & 0xFF
        s[i], s[j] = s[j], s[i]
        out.append(b ^ s[(s[i] + s[j]) & 0xFF])
    return bytes(out)


def ucs2(text):
    return text.encode("utf-16-le")


class Column:
    def __init__(self, name, type_, size=0):
        self.name, self.type, self.size = name, type_, size  # size: characters for TEXT

    @property
    def fixed(self):
        return self.type in FIXED_SIZE


class Table:
    def __init__(self, name, columns, rows, indexes=(), system=False, flags=0):
        self.name, self.columns, self.rows = name, columns, rows
        self.indexes = list(indexes)  # (name, [column names], unique)
        self.system, self.flags = system, flags
        self.tdef_page = 0
        self.data_pages = []
        self.map_row = 0


def encode_fixed(col, value):
    t = col.type
    if value is None:
        return bytes(FIXED_SIZE[t])
    if t == BYTE:
        return struct.pack("<B", value)
    if t == INT:
        return struct.pack("<h", value)
    if t == LONG:
        return struct.pack("<I", value & 0xFFFFFFFF)
    if t == MONEY:
        return struct.pack("<q", round(value * 10000))
    if t == FLOAT:
        return struct.pack("<f", value)
    if t in (DOUBLE, DATETIME):
        return struct.pack("<d", value)
    return b""


def encode_var(col, value):
    data = ucs2(value) if isinstance(value, str) else bytes(value)
    if col.type == MEMO:
        # A memo held in the row: length with the in-row flag, then 8 bytes of page pointers.
        return struct.pack("<III", len(data) | 0x80000000, 0, 0) + data
    return data


def encode_row(table, values):
    cols = table.columns
    n = len(cols)
    fixed = b"".join(encode_fixed(c, v) for c, v in zip(cols, values) if c.fixed)
    mask = bytearray((n + 7) // 8)
    for i, (c, v) in enumerate(zip(cols, values)):
        on = bool(v) if c.type == BOOL else v is not None
        if on:
            mask[i // 8] |= 1 << (i % 8)
    var_cols = [(c, v) for c, v in zip(cols, values) if not c.fixed]
    row = bytearray(struct.pack("<H", n)) + fixed
    if not var_cols:
        return bytes(row + mask)
    offsets = []
    for c, v in var_cols:
        offsets.append(len(row))
        if v is not None:
            row += encode_var(c, v)
    eod = len(row)
    tail = struct.pack("<H", eod)
    for off in reversed(offsets):
        tail += struct.pack("<H", off)
    tail += struct.pack("<H", len(var_cols))
    return bytes(row + tail + mask)


def data_page(owner_page, rows):
    """One data page: header, the row offset table, rows stored from the end of the page."""
    page = bytearray(PAGE)
    page[0], page[1] = 0x01, 0x01
    struct.pack_into("<I", page, 4, owner_page)
    struct.pack_into("<H", page, 12, len(rows))
    end = PAGE
    for i, r in enumerate(rows):
        start = end - len(r)
        page[start:end] = r
        struct.pack_into("<H", page, 14 + 2 * i, start)
        end = start
    struct.pack_into("<H", page, 2, end - (14 + 2 * len(rows)))
    return page


def pack_rows(rows):
    """Rows into pages, each page as full as it goes."""
    pages, cur, used = [], [], 14
    for r in rows:
        if len(r) + 2 + used > PAGE:
            pages.append(cur)
            cur, used = [], 14
        cur.append(r)
        used += len(r) + 2
    if cur or not pages:
        pages.append(cur)
    return pages


def usage_map(pages, ref_page=None):
    """An inline map (type 0) for the first 472 pages; beyond, a reference map (type 1) naming one
    bitmap page that `ref_page` receives."""
    if ref_page is None:
        bitmap = bytearray(59)
        for p in pages:
            bitmap[p // 8] |= 1 << (p % 8)
        return bytes([0]) + struct.pack("<I", 0) + bytes(bitmap)
    number, page = ref_page
    for p in pages:
        page[4 + p // 8] |= 1 << (p % 8)
    return bytes([1]) + struct.pack("<I", number) + bytes(59)


def tdef_page(table):
    cols = table.columns
    page = bytearray(PAGE)
    page[0], page[1] = 0x02, 0x01
    num_var = sum(1 for c in cols if not c.fixed)
    idx = table.indexes
    struct.pack_into("<I", page, 12, len(table.rows))
    struct.pack_into("<I", page, 16, len(table.rows))
    page[40] = 0x53 if table.system else 0x4E
    struct.pack_into("<HHH", page, 41, len(cols), num_var, len(cols))
    struct.pack_into("<II", page, 47, len(idx), len(idx))
    map_ref = (1 << 8) | table.map_row
    struct.pack_into("<II", page, 55, map_ref, map_ref)
    pos = 63
    for _ in idx:  # physical index entries: unknown, row count, unknown
        struct.pack_into("<III", page, pos, 0, len(table.rows), 0)
        pos += 12
    fixed_off = 0
    var_no = 0
    for i, c in enumerate(cols):
        entry = bytearray(25)
        entry[0] = c.type
        struct.pack_into("<H", entry, 5, i)
        struct.pack_into("<H", entry, 7, 0 if c.fixed else var_no)
        struct.pack_into("<H", entry, 9, i)
        if c.type in (TEXT, MEMO):
            struct.pack_into("<H", entry, 11, 0x0411)  # Japanese sort order
        entry[15] = (0x01 if c.fixed else 0) | 0x02
        struct.pack_into("<H", entry, 21, fixed_off if c.fixed else 0)
        if c.fixed:
            struct.pack_into("<H", entry, 23, FIXED_SIZE[c.type])
            fixed_off += FIXED_SIZE[c.type]
        elif c.type == TEXT:
            struct.pack_into("<H", entry, 23, 2 * c.size)
        if not c.fixed:
            var_no += 1
        page[pos:pos + 25] = entry
        pos += 25
    for c in cols:
        name = ucs2(c.name)
        struct.pack_into("<H", page, pos, len(name))
        page[pos + 2:pos + 2 + len(name)] = name
        pos += 2 + len(name)
    names = {c.name: i for i, c in enumerate(cols)}
    for n, (_, keys, unique) in enumerate(idx):  # physical indexes: key columns, flags
        struct.pack_into("<I", page, pos, 0)
        pos += 4
        for k in range(10):
            if k < len(keys):
                struct.pack_into("<HB", page, pos, names[keys[k]], 1)
            else:
                struct.pack_into("<HB", page, pos, 0xFFFF, 0)
            pos += 3
        struct.pack_into("<IIB", page, pos, 0, 0, 0x01 if unique else 0)
        pos += 9 + 9
    for n, (iname, _, unique) in enumerate(idx):  # logical indexes
        struct.pack_into("<IIIBiIBBB", page, pos, 0, n, n, 0, -1, 0, 0, 0, 1 if n == 0 and unique else 0)
        pos += 28
    for iname, _, _ in idx:
        name = ucs2(iname)
        struct.pack_into("<H", page, pos, len(name))
        page[pos + 2:pos + 2 + len(name)] = name
        pos += 2 + len(name)
    struct.pack_into("<H", page, pos, 0xFFFF)
    pos += 2
    assert pos <= PAGE, f"definition of {table.name} beyond one page"
    struct.pack_into("<I", page, 8, pos - 8)
    struct.pack_into("<H", page, 2, PAGE - pos - 8)
    return page


def header_page():
    page = bytearray(PAGE)
    page[0:4] = b"\x00\x01\x00\x00"
    page[4:20] = b"Standard Jet DB\x00"
    struct.pack_into("<I", page, 0x14, 1)  # Jet 4
    plain = bytearray(128)
    struct.pack_into("<H", plain, 0x3C - 0x18, 0x04E4)
    struct.pack_into("<H", plain, 0x6E - 0x18, 0x0411)
    # No database key (0 means not encrypted); the area is masked with the fixed RC4 key.
    page[0x18:0x18 + 128] = rc4(struct.pack("<I", 0x6B39DAC7), bytes(plain))
    return page


def build(tables):
    catalog_cols = [Column("Id", LONG), Column("ParentId", LONG), Column("Name", TEXT, 128),
                    Column("Type", INT), Column("Flags", LONG), Column("LvProp", OLE)]
    catalog = Table("MSysObjects", catalog_cols, [], system=True, flags=0x80000002)
    # Page plan: 0 header, 1 usage maps, 2 catalog definition, then the catalog's data, then each
    # table's definition and data pages.
    everything = [catalog] + tables
    next_page = 3
    packed = {}
    for t in tables:
        t.tdef_page = next_page
        next_page += 1
        packed[t.name] = pack_rows([encode_row(t, r) for r in t.rows])
        t.data_pages = list(range(next_page, next_page + len(packed[t.name])))
        next_page += len(packed[t.name])
    catalog.tdef_page = 2
    catalog.rows = [[2, 0x0F000000, "MSysObjects", 1, 0x80000002, None]]
    catalog.rows += [[t.tdef_page, 0x0F000000, t.name, 1, t.flags, None] for t in tables]
    packed[catalog.name] = pack_rows([encode_row(catalog, r) for r in catalog.rows])
    assert len(packed[catalog.name]) == 1, "catalog beyond one page"
    # The catalog's data page goes last so the tables' pages keep their numbers.
    catalog.data_pages = [next_page]
    for i, t in enumerate(everything):
        t.map_row = i
    pages = {0: header_page()}
    if max(p for t in everything for p in t.data_pages) < 59 * 8:
        pages[1] = data_page(0, [usage_map(t.data_pages) for t in everything])
    else:
        maps = []
        for i, t in enumerate(everything):
            number = catalog.data_pages[0] + 1 + i
            page = bytearray(PAGE)
            page[0] = 0x05
            pages[number] = page
            maps.append(usage_map(t.data_pages, (number, page)))
        pages[1] = data_page(0, maps)
    pages[2] = tdef_page(catalog)
    pages[catalog.data_pages[0]] = data_page(2, packed[catalog.name][0])
    for t in tables:
        pages[t.tdef_page] = tdef_page(t)
        for p, rows in zip(t.data_pages, packed[t.name]):
            pages[p] = data_page(t.tdef_page, rows)
    last = max(pages)
    return b"".join(bytes(pages.get(i, bytearray(PAGE))) for i in range(last + 1))


def ole_day(y, m, d):
    import datetime
    return float((datetime.date(y, m, d) - datetime.date(1899, 12, 30)).days)


def fixtures():
    """The files the tests read: a price package with every column kind, and a larger table."""
    prices = Table(
        "地価公示",
        [Column("標準地番号", TEXT, 20), Column("所在", TEXT, 60), Column("価格", LONG),
         Column("地積", DOUBLE), Column("区分", BYTE), Column("順位", INT), Column("単価", MONEY),
         Column("比率", FLOAT), Column("基準日", DATETIME), Column("更地", BOOL), Column("備考", MEMO)],
        [
            ["中央-1", "東京都中央区銀座四丁目", 53000000, 132.25, 1, 1, 12345.6789, 0.5, ole_day(2024, 1, 1), True, "角地。駅から徒歩2分"],
            ["中央-2", "東京都中央区日本橋一丁目", 31200000, 250.5, 1, 2, 100.0, 1.25, ole_day(2024, 1, 1), False, None],
            ["中央-3", None, None, None, None, None, None, None, None, False, ""],
            ["港-1", "東京都港区赤坂'1丁目", -1, 0.0, 255, -32768, -0.0001, -2.5, ole_day(1999, 12, 31), True, "x" * 300],
        ],
        indexes=[("PrimaryKey", ["標準地番号"], True), ("IDX2", ["所在", "価格"], False)],
    )
    many = Table(
        "地点一覧",
        [Column("番号", LONG), Column("名称", TEXT, 40), Column("値", DOUBLE)],
        [[i, f"地点{i:04d}", i * 1.5] for i in range(1, 601)],
    )
    # Texts longer than their column's size, as older files written through another code page hold them.
    overlong = Table(
        "旧事例",
        [Column("管理名", TEXT, 4), Column("番号", LONG), Column("所在", TEXT, 10)],
        [["東京都千代田区", 1, "丸の内一丁目"], ["港", 2, "x" * 300], ["中央", 3, None]],
        indexes=[("IDX1", ["管理名", "番号"], True)],
    )
    files = {"price_package.mdb": build([prices, many]), "Kouki.mdb": kouki_package(), "overlong.mdb": build([overlong]),
             "Kouki_damaged.mdb": damaged_kouki_package()}
    files.update(older_installation())
    files.update(older_install())
    files.update(sibling_install())
    return files


def sibling_comparison_tables(tables):
    """HI_HJN.MDB of the sibling product: the three comparison-table tables, laid out as this
    system's SO_HJN.MDB. Each table: (zone, zone no, set, condition, item, condition no, category,
    digits, rounding, [(title, differential)], {(row, col): rate})."""
    key = [Column("用途区域", TEXT, 100), Column("比準表名", TEXT, 100), Column("条件", TEXT, 100), Column("項目名", TEXT, 100)]
    head = Table("主テーブル", [Column("用途区域", TEXT, 100), Column("用途区域番号", DOUBLE), Column("比準表名", TEXT, 100),
                                Column("条件番号", DOUBLE), Column("条件", TEXT, 100), Column("項目名", TEXT, 100),
                                Column("カテゴリー", DOUBLE), Column("表示桁数", DOUBLE), Column("端数処理", DOUBLE),
                                Column("見出最大行数", DOUBLE), Column("格差最大行数", DOUBLE), Column("格差最大列数", DOUBLE)],
                 [], indexes=[("IDX1", ["用途区域", "比準表名", "条件", "項目名"], True)])
    titles = Table("見出しテーブル", key + [Column("行番号", DOUBLE), Column("行タイトル", TEXT, 100), Column("格差", DOUBLE)], [],
                   indexes=[("IDX1", ["用途区域", "比準表名", "条件", "項目名", "行番号"], True)])
    cells = Table("格差テーブル", key + [Column("行番号", DOUBLE), Column("列番号", DOUBLE), Column("行タイトル", TEXT, 100),
                                          Column("列タイトル", TEXT, 100), Column("格差率", DOUBLE)], [],
                  indexes=[("IDX1", ["用途区域", "比準表名", "条件", "項目名", "行番号", "列番号"], True)])
    for zone, zone_no, name, cond, item, cond_no, category, digits, rounding, grades, rates in tables:
        n = len(grades)
        head.rows.append([zone, zone_no, name, cond_no, cond, item, category, digits, rounding, n, n, n + 2])
        k = [zone, name, cond, item]
        for i, (title, diff) in enumerate(grades, 1):
            titles.rows.append(k + [i, title, diff])
        for (r, c), v in sorted(rates.items()):
            cells.rows.append(k + [r, c, grades[r - 1][0], grades[c - 3][0], v])
    return build([head, titles, cells])


def sibling_factor_formats(formats):
    """HI_YOU_2.MDB of the sibling product: formats keyed by use zone and 比準表名, with their factor
    lines (condition, item, method) in 要因行 order."""
    head = Table("主テーブル", [Column("用途区域", TEXT, 100), Column("比準表名", TEXT, 100), Column("用途区域番号", DOUBLE)], [],
                 indexes=[("IDX1", ["用途区域", "比準表名"], True)])
    lines = Table("サブテーブル", [Column("用途区域", TEXT, 100), Column("比準表名", TEXT, 100), Column("要因行", DOUBLE),
                                  Column("要因条件名", TEXT, 100), Column("要因項目", TEXT, 100), Column("比準方法", TEXT, 100)], [],
                  indexes=[("IDX1", ["用途区域", "比準表名", "要因行"], True)])
    for zone, name, number, rows in formats:
        head.rows.append([zone, name, number])
        for i, (cond, item, method) in enumerate(rows, 1):
            lines.rows.append([zone, name, i, cond, item, method])
    return build([head, lines])


def sibling_install():
    """The sibling product's install folder: the public-price (KOUJI) and survey (COUSA) file lists
    and one data folder each with comparison tables and factor formats in the sibling's use zones."""
    def file_list(rows):
        return build([Table("ファイル選択", [Column("行番号", LONG), Column("タイトル", TEXT, 40), Column("和暦", TEXT, 4),
                                            Column("年", INT)], rows, indexes=[("IDX1", ["行番号"], True)])])

    width = [("4.0", 0), ("6.0", 2.5), ("8.0", 5)]
    width_rates = {(r, c): round((c - 2 - r) * 2.25, 2) for r in range(1, 4) for c in range(3, 6)}
    walk = [("500", 0), ("1000", -3)]
    walk_rates = {(1, 3): 0, (1, 4): -3, (2, 3): 3.09, (2, 4): 0}
    tables = [
        ("標準住宅地", 1, "鑑定", "街路条件", "幅員", 1, 2, 3, 3, width, width_rates),
        ("標準住宅地", 1, "鑑定", "交通条件", "駅距離", 2, 2, 2, 1, walk, walk_rates),
        ("優良住宅地", 2, "鑑定", "街路条件", "幅員", 1, 2, 1, 1, [("5.0", 0), ("7.0", 1)], {(1, 3): 0, (1, 4): 1, (2, 3): -1, (2, 4): 0}),
        ("普通商業地", 3, "鑑定", "街路条件", "幅員", 1, 1, 1, 1, [("狭い", 0), ("広い", 4)], {(1, 3): 0, (1, 4): 4, (2, 3): -3.85, (2, 4): 0}),
        ("標準住宅地", 1, "別表'A", "街路条件", "幅員", 1, 1, 1, 1, [("狭", 0)], {(1, 3): 0}),
    ]
    formats = [
        ("標準住宅地", "鑑定", 1, [("街路", "道路の幅員", "リニア"), ("街路", "角地", "マトリクス"), ("行政", "", "マトリクス")]),
        ("普通商業地", "鑑定", 3, [("街路", "道路の幅員", "リニア")]),
    ]
    survey = [("標準住宅地", 1, "鑑定", "街路条件", "幅員", 1, 2, 1, 1, [("3.0", 0), ("9.0", 6)], {(1, 3): 0, (1, 4): 6, (2, 3): -5.66, (2, 4): 0})]
    return {"sibling/KOUJI/KO_FILE.MDB": file_list([[1, "令和5年地価公示", "令和", 5], [2, "", None, 0]]),
            "sibling/KOUJI/0001/HI_HJN.MDB": sibling_comparison_tables(tables),
            "sibling/KOUJI/0001/HI_YOU_2.MDB": sibling_factor_formats(formats),
            "sibling/COUSA/CO_FILE.MDB": file_list([[3, "令和5年地価調査", "令和", 5]]),
            "sibling/COUSA/0003/HI_HJN.MDB": sibling_comparison_tables(survey)}


def older_installation():
    """Databases of an older installation, as its migration reads them: the file list, a title page
    and a master."""
    file_list = Table("ファイル選択", [Column("行番号", INT), Column("タイトル", TEXT, 40), Column("和暦", TEXT, 4),
                                   Column("年", INT)],
                      [[-1, "2", None, 0], [2, "旧の評価書", "平成", 30], [3, "", "", 0], [4, "年なし", "", 0]],
                      indexes=[("IDX1", ["行番号"], True)])
    title = Table("主テーブル", [Column("頁番号", INT), Column("タイトル", TEXT, 100), Column("価格和暦", TEXT, 4)],
                  [[1, "旧の評価書", "平成"]], indexes=[("IDX1", ["頁番号"], True)])
    values = Table("実数テーブル", [Column("頁番号", INT), Column("値番号", INT), Column("値", DOUBLE)],
                   [[1, 0, 30.0]], indexes=[("IDX1", ["頁番号", "値番号"], True)])
    master = Table("マスタ", [Column("行番号", LONG), Column("コード", TEXT, 10), Column("内容", TEXT, 60)],
                   [[1, "101", "千代田区"], [2, "102", "中央区"]], indexes=[("IDX1", ["行番号"], True)])
    return {"older_so_file.mdb": build([file_list]), "older_so_01.mdb": build([title, values]),
            "older_mst.mdb": build([master])}


def big_package(megabytes):
    """A larger file for the conversion benchmark: about `megabytes` of case rows."""
    rows = []
    target = megabytes * 1024 * 1024
    size, i = 0, 0
    while size < target:
        i += 1
        row = [i, f"事例{i:07d}", f"東京都千代田区丸の内{i % 97}丁目{i % 13}番", i * 1.25, ole_day(2000 + i % 24, 1 + i % 12, 1 + i % 28),
               i % 2 == 0, i % 1000000]
        rows.append(row)
        size += 4 + 2 * 12 + 2 * 24 + 8 + 8 + 4 + 12
    cases = Table("事例", [Column("番号", LONG), Column("管理名", TEXT, 20), Column("所在", TEXT, 60), Column("地積", DOUBLE),
                         Column("取引日", DATETIME), Column("更地", BOOL), Column("価格", LONG)], rows,
                  indexes=[("IDX1", ["番号"], True), ("IDX2", ["管理名"], False)])
    return build([cases])


def kouki_package():
    """A public land-price data package: the price and factor tables of both kinds."""
    def price_table(name, rows):
        return Table(name, [Column("市区町村コード", LONG), Column("市区町村名", TEXT, 20), Column("番号1", TEXT, 20),
                            Column("番号2", LONG), Column("番号3", LONG), Column("価格日付", DATETIME), Column("価格", LONG)],
                     rows)

    def factor_table(name, rows):
        cols = [Column("市区町村名", TEXT, 20), Column("番号１", TEXT, 20), Column("番号２", LONG), Column("番号３", LONG),
                Column("価格日付", DATETIME), Column("道路幅員", DOUBLE), Column("舗装状況", TEXT, 10),
                Column("道路種類", TEXT, 10), Column("最寄駅名", TEXT, 20), Column("最寄駅距離", TEXT, 10),
                Column("上水", TEXT, 4), Column("下水", TEXT, 4), Column("ガス", TEXT, 4), Column("都市計画域", TEXT, 10),
                Column("用途地区", TEXT, 10), Column("建ぺい率", LONG), Column("指定容積率", LONG),
                Column("基準容積率", LONG), Column("防火規制", TEXT, 10), Column("地積", DOUBLE), Column("形状", TEXT, 10)]
        return Table(name, cols, rows)

    jan23, jan22, jul23 = ole_day(2023, 1, 1), ole_day(2022, 1, 1), ole_day(2023, 7, 1)
    published = price_table("公示価格", [
        [102, "中央区", "京橋", 5, 1, jan23, 900000],
        [101, "千代田区", "中央", 5, 12, jan23, 250000],
        [101, "千代田区", "中央", 0, 3, jan23, 180000],
        [101, "千代田区", "中央", 5, 12, jan22, 240000],
        [101, "千代田区", "O'Brien", 1, 1, jan23, 100000],
    ])
    published_factors = factor_table("公示要因", [
        ["千代田区", "中央", 5, 12, jan23, 6.0, "舗装", "市道", "東京", "800", "有", "有", "有", "（都）", "1住居",
         60, 200, 200, "準防", 165.5, "台形"],
        ["千代田区", "中央", 0, 3, jan23, 4.5, "未舗装", "県道", "神田", "0", None, "無", "有", "調区", "",
         50, 100, 80, None, 99.0, None],
        ["千代田区", "O'Brien", 1, 1, jan23, 12.0, None, "私道", "大手町", "100m", "有", "有", "有", "都計外", None,
         80, 400, 400, "防火", 300.0, "不整形"],
    ])
    standard = price_table("基準価格", [[101, "千代田区", "中央", 5, 2, jul23, 300000]])
    standard_factors = factor_table("基準要因", [
        ["千代田区", "中央", 5, 2, jul23, 8.0, "舗装", "国道", "東京", "1200", "有", "有", "無", "「調区」", "",
         60, 200, 200, "無指定", 200.0, ""],
    ])
    return build([published, published_factors, standard, standard_factors])


OLDER_T1_TEXTS = ["類型", "事例番号", "所在地番", "地番", "郵便番号", "住居表示", "仮換地", "評価員", "土地の種別", "その他類型",
                  "契約日和暦", "取引和暦", "事情の有無", "事情の内容", "限定価格", "その他事情", "建築和暦", "路線価和暦1",
                  "路線価和暦2", "路線価和暦3", "街路方位", "街路駅前区分", "歩道の状態", "舗装の状態", "街路種類", "道路名",
                  "系統連続性", "最寄り駅線", "最寄り駅", "最寄り駅方位", "最寄り駅近接区分", "最寄りバス停", "最寄りバス停方位",
                  "最寄り公共施設", "最寄り商業施設", "最寄りその他", "水道", "下水道", "ガス", "嫌悪施設", "地質地盤地勢等",
                  "区域区分", "主たる用途地域", "防火地域", "地域地区1", "その他の時1", "地域地区高度1", "形状", "接面状況",
                  "接面方位1", "接面舗装1", "接面種類1", "画地その他", "構造", "その他構造", "用途", "路線価和暦", "路線価和暦見込", "地域の特性"]


def older_transactions(cases):
    """The three tables of an older-layout transaction database (KO_T01.MDB / CO_T01.MDB). Each case:
    (name, number, {text field: value}, 規模区分, 街路接面道路, {(page, value no): value}, {補正 field: value})."""
    key = [Column("管理１", TEXT, 20), Column("管理２", DOUBLE)]
    main_cols = key + [Column(n, MEMO if n == "画地その他" else TEXT, 60) for n in OLDER_T1_TEXTS] + \
        [Column("規模区分", INT), Column("街路接面道路", INT)]
    mains, values, fixes = [], [], []
    fix_names = [f"{p}{w}{i}" for p in ("", "見込地") for w in ("標準条件", "標準内容", "標準その他内容") for i in range(1, 13)]
    for name, number, texts, scale, no_road, vals, fix in cases:
        mains.append([name, number] + [texts.get(n) for n in OLDER_T1_TEXTS] + [scale, no_road])
        for (page, no), v in sorted(vals.items()):
            values.append([name, number, page, no, str(v)])
        if fix is not None:
            fixes.append([name, number] + [fix.get(n) for n in fix_names] + [fix.get("建付スラッシュ", 0)])
    t1 = Table("取引宅地１", main_cols, mains, indexes=[("IDX1", ["管理１", "管理２"], True)])
    t2 = Table("取引宅地２", key + [Column("頁番号", LONG), Column("値番号", LONG), Column("値", TEXT, 50)], values,
               indexes=[("IDX1", ["管理１", "管理２", "頁番号", "値番号"], True)])
    t3 = Table("取引宅地３", key + [Column("頁番号", LONG), Column("値番号", LONG), Column("値", DOUBLE)], [],
               indexes=[("IDX1", ["管理１", "管理２", "頁番号", "値番号"], True)])
    fx = Table("取引宅地補正", key + [Column(n, TEXT, 30) for n in fix_names] + [Column("建付スラッシュ", INT)], fixes,
               indexes=[("IDX1", ["管理１", "管理２"], True)])
    return build([t1, t2, t3, fx])


def older_rentals(cases):
    """The three rental tables of the older layout (KO_S05.MDB): (name, number, {field: value},
    {(page, value no): value}, {(page, value no): code})."""
    key = [Column("管理１", TEXT, 20), Column("管理２", DOUBLE)]
    texts = ["KEY和暦", "事例番号", "評価員", "所在地番", "住居表示", "ビルアパート名", "構造", "備考", "所在地番カナ", "EV"]
    numbers = [("事例区分", INT), ("緯度", DOUBLE), ("経度", DOUBLE), ("公開サイン", INT), ("事例区分公開", INT)]
    cols = key + [Column(n, TEXT, 60) for n in texts] + [Column("特記事項", MEMO)] + [Column(n, t) for n, t in numbers]
    mains, values, codes = [], [], []
    for name, number, fields, vals, cds in cases:
        mains.append([name, number] + [fields.get(n) for n in texts] + [fields.get("特記事項")] +
                     [fields.get(n) for n, _ in numbers])
        values += [[name, number, p, n, v] for (p, n), v in sorted(vals.items())]
        codes += [[name, number, p, n, v] for (p, n), v in sorted(cds.items())]
    value_cols = key + [Column("頁番号", LONG), Column("値番号", LONG), Column("値", DOUBLE)]
    idx = [("IDX1", ["管理１", "管理２", "頁番号", "値番号"], True)]
    return build([Table("賃貸事例１", cols, mains, indexes=[("IDX1", ["管理１", "管理２"], True)]),
                  Table("賃貸事例２", value_cols, values, indexes=idx), Table("賃貸事例３", value_cols, codes, indexes=idx)])


def older_developments():
    """The four development tables of the older layout (KO_Z01.MDB), one case."""
    key = [Column("管理１", TEXT, 20), Column("管理２", DOUBLE)]
    texts = ["KEY和暦", "事例番号", "所在地番", "団体名", "直接項目1"]
    main = Table("造成１", key + [Column(n, TEXT, 60) for n in texts] +
                 [Column("街路接面道路", INT), Column("事例区分公開", INT), Column("一般大規模区分", INT)],
                 [["造Z", 1, "令和", None, "八王子市館町１０９７番地", "館ヶ丘団地 ", "造成工事", 1, 1, 0]],
                 indexes=[("IDX1", ["管理１", "管理２"], True)])
    fix_names = [f"{w}{i}" for w in ("造成標準内容", "付帯標準内容") for i in range(1, 4)]
    fix = Table("造成補正", key + [Column(n, TEXT, 30) for n in fix_names],
                [["造Z", 1, "宅地造成", None, None, "付帯一", None, None]], indexes=[("IDX1", ["管理１", "管理２"], True)])
    value_cols = key + [Column("頁番号", LONG), Column("値番号", LONG), Column("値", DOUBLE)]
    idx = [("IDX1", ["管理１", "管理２", "頁番号", "値番号"], True)]
    values = {(1, 1): 3, (1, 4): 0, (1, 8): 5000, (4, 1012): 0, (4, 1013): 1500, (4, 1022): 1234, (4, 1142): 99, (5, 2): 0.3}
    two = Table("造成２", value_cols, [["造Z", 1, p, n, v] for (p, n), v in sorted(values.items())], indexes=idx)
    three = Table("造成３", value_cols, [["造Z", 1, 1, 1, 2.0]], indexes=idx)
    return build([main, fix, two, three])


def older_install(extra=0):
    """An install folder of the older record layout: KOUJI with its year list, one year folder with
    transaction cases and their drawing records, and COUSA with a year list only."""
    def year_list(rows):
        return build([Table("ファイル選択", [Column("行番号", LONG), Column("タイトル", TEXT, 40), Column("和暦", TEXT, 4),
                                            Column("年", INT)], rows, indexes=[("IDX1", ["行番号"], True)])])

    ordinary = ({"類型": "借地権", "所在地番": "千代田区神田三丁目５番地", "地番": "5-1", "評価員": "山田", "土地の種別": "住宅地",
                 "取引和暦": "令和", "事情の有無": "有", "事情の内容": "その他", "その他事情": "相続", "構造": "Ｗ",
                 "舗装の状態": "アスファルト", "系統連続性": "優", "最寄り駅": "神田", "水道": "水道", "下水道": "処理区域内",
                 "ガス": "無", "嫌悪施設": "特になし", "地質地盤地勢等": "平坦", "区域区分": "市街化区域",
                 "主たる用途地域": "準工", "防火地域": "準防", "地域地区1": "高度地区", "地域地区高度1": "最高",
                 "形状": "ほぼ長方形", "接面状況": "二方路", "画地その他": "a" * 95 + "bcdef", "用途": "住宅", "路線価和暦": "令和",
                 "地域の特性": "住宅地域 "},
                {(1, 2): 13, (1, 3): 101, (1, 4): 0, (1, 8): 300, (1, 9): 500, (1, 10): 20, (1, 11): 48000000, (1, 12): 100000,
                 (1, 14): 5000000, (1, 17): 1, (1, 22): 2, (1, 24): 3, (1, 25): 4, (1, 26): 5, (1, 27): -5,
                 (2, 0): 6, (2, 2): 800, (2, 7): 0, (3, 13): 20, (3, 18): 60, (3, 20): 200,
                 (4, 1): 100000, (4, 2): 95, (4, 3): 0.5, (4, 4): 102, (4, 6): 97, (4, 7): 110000,
                 (4, 14): 3, (4, 17): 80000, (4, 102): 101, (4, 105): -3, (4, 202): 1144, (4, 205): 2},
                {"標準条件1": "街路", "標準内容1": "幅員", "標準条件2": "画地", "標準内容2": "方位"})
    prospective = ({"土地の種別": "宅地見込地（森林）", "所在地番": "八王子市", "契約日和暦": "平成", "取引和暦": "令和",
                    "路線価和暦": "令和", "路線価和暦見込": "平成"},
                   {(1, 4): 0, (1, 8): 1000, (1, 24): 1, (1, 37): 7, (1, 38): 30, (1, 39): 9, (4, 1): 20000, (4, 5): 90,
                    (5, 3): 0.2, (5, 4): 101, (5, 5): 98, (5, 6): 21000, (5, 14): 30, (5, 102): 201, (5, 105): 4},
                   {"見込地標準条件1": "宅地化", "見込地標準内容1": "造成", "建付スラッシュ": 1})
    cases = [("公示A", 1, ordinary[0], 2, 0, ordinary[1], ordinary[2]),
             ("公示B", 2, prospective[0], 1, 1, prospective[1], prospective[2]),
             # A case with a public case number: listed hidden, never marked.
             ("公示C", 3, {"事例番号": "千代田", "所在地番": "千代田区"}, 1, 0, {(1, 4): 5}, None)]
    # Benchmarks: many ordinary cases under other keys.
    cases += [("多数", i, ordinary[0], 2, 0, ordinary[1], ordinary[2]) for i in range(1, extra + 1)]
    drawings = Table("図形１", [Column("事例区分", TEXT, 30), Column("管理番号", TEXT, 20), Column("管理番号１", DOUBLE),
                               Column("管理番号２", DOUBLE), Column("位置図", TEXT, 60), Column("地形図", TEXT, 60)],
                     [["取引(宅地・見込地)", "公示A", 1, 0, "MAP/A1.png", "../outside.png"],
                      ["取引(宅地・見込地)", "公示B", 2, 0, "MAP/B2.png", None]],
                     indexes=[("IDX1", ["事例区分", "管理番号", "管理番号１", "管理番号２"], True)])
    return {"older/KOUJI/KO_FILE.MDB": year_list([[0, "見出し", None, 0], [2020, "令和2年地価公示", "令和", 2],
                                                  [2021, "", None, 0]]),
            "older/KOUJI/2020/KO_T01.MDB": older_transactions(cases),
            "older/KOUJI/2020/KO_MAP.MDB": build([drawings]),
            "older/KOUJI/2020/KO_Z01.MDB": older_developments(),
            "older/KOUJI/2020/KO_S05.MDB": older_rentals([
                ("賃R", 1, {"KEY和暦": "令和 ", "所在地番": "千代田区神田三丁目５番地", "構造": "ＲＣ", "特記事項": "駅近\r\nｴﾚﾍﾞｰﾀｰ有",
                           "事例区分": 2, "所在地番カナ": "ｶﾝﾀﾞ", "緯度": 35.69, "経度": 139.77, "公開サイン": 1,
                           "事例区分公開": 5, "EV": "有"},
                 {(1, 1): 2, (1, 10): 50, (1, 17): 250000, (1, 18): 1, (2, 0): 8, (3, 5): 102}, {(1, 3): 7, (2, 2): 4}),
                ("賃S", 2, {"所在地番": "港区", "事例区分": None, "事例区分公開": None}, {}, {})]),
            "older/COUSA/CO_FILE.MDB": year_list([[2020, "令和2年地価調査", "令和", 2]])}


def damaged_kouki_package():
    """A package whose price table was damaged: one whole point beside points without a valid date
    (far beyond any calendar, before the eras) and without their price or key."""
    jan23 = ole_day(2023, 1, 1)
    cols = [Column("市区町村コード", LONG), Column("市区町村名", TEXT, 20), Column("番号1", TEXT, 20),
            Column("番号2", LONG), Column("番号3", LONG), Column("価格日付", DATETIME), Column("価格", LONG)]
    published = Table("公示価格", cols, [
        [101, "千代田区", "中央", 5, 12, jan23, 250000],
        [101, "千代田区", "中央", 5, 13, 1e235, 260000],
        [101, "千代田区", "中央", 5, 14, -1e9, 270000],
        [101, "千代田区", "中央", 5, 15, jan23, None],
        [101, "千代田区", None, 5, 16, jan23, 280000],
        [101, "千代田区", "中央", 5, 17, None, 290000],
    ])
    return build([published])


def main(argv):
    here = Path(__file__).resolve().parent
    out = here
    check = "--check" in argv
    if "--out" in argv:
        out = Path(argv[argv.index("--out") + 1])
    if "--older-big" in argv:
        folder = Path(argv[argv.index("--older-big") + 1])
        count = int(argv[argv.index("--older-big") + 2])
        for name, data in older_install(count).items():
            target = folder / name.split("/", 1)[1]
            target.parent.mkdir(parents=True, exist_ok=True)
            target.write_bytes(data)
        return 0
    if "--big" in argv:
        target = Path(argv[argv.index("--big") + 1])
        target.write_bytes(big_package(int(argv[argv.index("--big") + 2])))
        return 0
    stale = []
    for name, data in fixtures().items():
        target = out / name
        if check:
            if not target.exists() or target.read_bytes() != data:
                stale.append(name)
        else:
            target.parent.mkdir(parents=True, exist_ok=True)
            target.write_bytes(data)
    if stale:
        print("stale Jet fixtures (run make_jet.py):", ", ".join(stale))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
